// The ECoS text protocol without a window: field helpers, line assembly, and the reply parser's
// rules, driven through a recording target.

#include "plattform/Spalten.h"
#include "zentralen/ecos/EcosFelder.h"
#include "zentralen/ecos/EcosParser.h"
#include "zentralen/ecos/EcosZeilen.h"

#include <functional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Records everything the parser does, as short texts in order.
class TRecorder : public TEcosParserZiel {
public:
  QStringList E;       // events
  QStringList Memo1;   // taken lines
  QStringList InfoMemo;
  QString FunktionLok = QStringLiteral("0000");
  QString FunktionNr;
  const TEcosParser *P = nullptr;
  QStringList ImportZeilen; // the capture list handed to the last import

  void ZeileGenommen(const QString &Z) override { Memo1 << Z; }
  void Info(const QString &T) override { InfoMemo << T; }
  void StationsFehler(const QString &T) override { E << QStringLiteral("fehler:") + T; }
  void Senden(const QString &B) override { E << QStringLiteral("senden:") + B; }
  void PowerGemeldet(bool An, int W) override { E << QStringLiteral("power:%1:%2").arg(An ? 1 : 0).arg(W); }
  void S88Gemeldet(int M, quint32 Z) override {
    E << QStringLiteral("s88:%1:%2").arg(M).arg(Z);
    if (BeiS88) BeiS88();
  }
  std::function<void()> BeiS88; // runs inside the step, after a module report
  void LokZeile(TEcosLokMeldung A, const QString &Z) override { E << QStringLiteral("lok%1:").arg(int(A)) + Z; }
  void FunktionenBatchFertig() override { E << QStringLiteral("batch"); }
  void CentraleInfo(const QString &N, const QString &P1, const QString &A, const QString &H) override {
    E << QStringLiteral("info:%1|%2|%3|%4").arg(N, P1, A, H);
  }
  void LokSpeed_Setzen(const QString &Id, int S) override { E << QStringLiteral("speed:%1:%2").arg(Id).arg(S); }
  void LokDir_Setzen(const QString &Id, int D) override { E << QStringLiteral("dir:%1:%2").arg(Id).arg(D); }
  void LokFunc_Setzen(const QString &Id, int F, int W) override {
    E << QStringLiteral("func:%1:%2:%3").arg(Id).arg(F).arg(W);
  }
  void SetzeLokAlsView(const QString &Id, bool An) override { E << QStringLiteral("view:%1:%2").arg(Id).arg(An); }
  void SetzeLokAlsControl(const QString &Id, bool An) override {
    E << QStringLiteral("control:%1:%2").arg(Id).arg(An);
  }
  void LokProtokol_Einfugen(const QString &Id, const QString &Pr) override {
    E << QStringLiteral("protokoll:%1:%2").arg(Id, Pr);
  }
  bool ErfassungBeendet(TEcosErfassung A, const TEcosEnde &Ende) override {
    static const TEcosListe L[] = {TEcosListe::LokMemo, TEcosListe::ProtocolMemo, TEcosListe::MagnetArtAdresseMemo,
                                   TEcosListe::MagnetArtNameMemo, TEcosListe::S88ModuleMemo};
    ImportZeilen = P->Liste(L[int(A)]);
    E << QStringLiteral("import:%1:%2:%3").arg(int(A)).arg(Ende.Code).arg(ImportZeilen.join(QLatin1Char('|')));
    return ImportSagtFehler;
  }
  bool ImportSagtFehler = false; // what ErfassungBeendet answers
  QString LetzteFunktionLokID() const override { return FunktionLok; }
  QString LetzteFunktionNr() const override { return FunktionNr; }
};

struct TUmgebung {
  explicit TUmgebung(const TEcosVariante &V = EcosVarianteEC2()) : P(V, R) {
    R.P = &P;
    P.UhrSetzen([this] { return Zeit; });
    // The step budget runs on the machine's own clock: the cases here say which lines one step
    // takes, so they get a budget no machine runs out of (a sanitizer on a loaded machine ran out
    // of the standard 5 ms). The budget's own test sets its budget itself.
    P.SchrittBudgetSetzen(60000);
  }
  // The kernel asks for every bulk reply it is given (unless Gefragt is off).
  void Zeilen(const QStringList &Z) {
    if (Gefragt)
      for (const QString &L : Z)
        for (TEcosErfassung A : {TEcosErfassung::LokNamen, TEcosErfassung::LokProtokolle, TEcosErfassung::MagAdressen,
                                 TEcosErfassung::MagNamen, TEcosErfassung::S88})
          if (L == QStringLiteral("<REPLY ") + EcosSammelBefehl(A) + QLatin1Char('>')) P.SammelAbfrageGesendet(A);
    P.StationsZeilen(Z);
  }
  bool Gefragt = true;
  // Runs steps until the queue is empty (or nothing moves any more).
  void Alles(int Max = 1000) {
    for (int i = 0; i < Max && P.AnzahlZeilen() > 0; ++i) P.MeldungenAuswerten();
  }
  TRecorder R;
  TEcosParser P;
  qint64 Zeit = 0;
};

} // namespace

// ------------------------------------------------------------------ field helpers

TEST(EcosFelder, KlammerWerteTabelle) {
  struct TFall {
    const char *Zeile, *Klammer, *Zweiter, *ZweiterOhne, *Text;
  };
  const TFall Faelle[] = {
      {"1000 addr[3]", "3", "", "", ""},
      {"1000 name[\"BR 01\"] addr[3]", "\"BR 01\"", "3", "", "BR 01"},
      {"1000 addr[3] name[\"BR 01\"]", "3", "\"BR 01\"", "BR 01", ""},
      // a name holding "]" and "," and a doubled quote is read whole
      {"1000 name[\"Lok ]A[, \"\"B\"\"\"] addr[7]", "\"Lok ]A[, \"B\"\"", "7", "", "Lok ]A[, \"B\""},
      {"1000 addr[12] name[\"Gl]eis\"]", "12", "\"Gl]eis\"", "Gl]eis", ""},
      {"kein Wert", "", "", "", ""},
      {"abc]def", "abc", "", "", "b"},
      {"a]b[c]", "", "c", "", ""},
      {"1000 addr[3", "", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const TFall &F : Faelle) {
    const QString Z = QString::fromUtf8(F.Zeile);
    EXPECT_EQ(KlammerWert(Z), QString::fromUtf8(F.Klammer)) << F.Zeile;
    EXPECT_EQ(ZweiterKlammerWert(Z, false), QString::fromUtf8(F.Zweiter)) << F.Zeile;
    EXPECT_EQ(ZweiterKlammerWert(Z, true), QString::fromUtf8(F.ZweiterOhne)) << F.Zeile;
    EXPECT_EQ(KlammerText(Z), QString::fromUtf8(F.Text)) << F.Zeile;
  }
  EXPECT_EQ(KlammerText(QString::fromUtf8("1001 name[\"Güterzug Öl\"] addr[20]")), QString::fromUtf8("Güterzug Öl"));
}

TEST(EcosFelder, VorKommaHexUndAttribute) {
  EXPECT_EQ(VorKomma("3, 1"), "3");
  EXPECT_EQ(VorKomma("31"), "");
  EXPECT_EQ(HexZuInt("0x1F"), 31u);
  EXPECT_EQ(HexZuInt("0xFFFF"), 65535u);
  EXPECT_EQ(HexZuInt("0x8001"), 32769u);
  EXPECT_EQ(HexZuInt("0x5a22"), 0x5a22u);
  EXPECT_EQ(HexZuInt("0x0"), 0u);
  EXPECT_EQ(HexZuInt(""), 0u);
  EXPECT_EQ(HexZuInt("zz"), 0u);
  // over-long: only the low 32 bits, no overflow
  EXPECT_EQ(HexZuInt("0x123456789ABCDEF"), 0x89ABCDEFu);
  EXPECT_EQ(HexZuInt(QString(200, QLatin1Char('F'))), 0xFFFFFFFFu);
  bool Da = false;
  EXPECT_EQ(AttributWert("1005 speedstep[2] speed[12]", "speed", &Da), "12");
  EXPECT_TRUE(Da);
  EXPECT_EQ(AttributWert("1005 speedstep[2]", "speed", &Da), "");
  EXPECT_FALSE(Da);
  EXPECT_EQ(AttributWert("1005 name[\"x speed[9]\"] dir[1]", "speed", &Da), "");
  EXPECT_FALSE(Da);
  EXPECT_EQ(AttributWert("1005 name[\"x speed[9]\"] dir[1]", "dir"), "1");
  EXPECT_EQ(Spalten("abc", 2, 5), "bc");
  EXPECT_EQ(Spalten("abc", 9, 5), "");
}

TEST(EcosFelder, EndeZeileNachNummer) {
  struct TFall {
    const char *Zeile;
    int Code;
  };
  const TFall Faelle[] = {{"<END 0 (OK)>", 0},
                          {"<END 0 (OK, but obsolete attribute at 53)>", 0},
                          {"<END 15 (unknown object at 11)>", 15},
                          {"<END 25 (controlled by somebody else)>", 25},
                          {"<END (OK)>", -1},
                          {"<END", -1},
                          {"<END 99999999999999 (x)>", -1}};
  for (const TFall &F : Faelle) EXPECT_EQ(EcosEndeLesen(F.Zeile).Code, F.Code) << F.Zeile;
  EXPECT_EQ(EcosEndeLesen("<END 25 (controlled by somebody else)>").Text, "controlled by somebody else");
}

// ------------------------------------------------------------------ line assembly

TEST(EcosZeilen, JederSchnittGibtDieselbenZeilen) {
  const QByteArray Strom = QString::fromUtf8("<REPLY queryObjects(10, addr, name)>\r\n1000 name[\"Bär ]1\"] addr[3]\n"
                                             "1001 name[\"Öl\"\"zug\"] addr[4]\r\n<END 0 (OK)>\n")
                               .toUtf8();
  TEcosZeilenSammler Ganz;
  const QStringList Erwartet = Ganz.Hinzufuegen(Strom);
  ASSERT_EQ(Erwartet.size(), 4);
  EXPECT_EQ(Erwartet.at(1), QString::fromUtf8("1000 name[\"Bär ]1\"] addr[3]"));
  for (int a = 0; a <= Strom.size(); ++a) {
    for (int b = a; b <= Strom.size(); b += 7) {
      TEcosZeilenSammler S;
      QStringList Z = S.Hinzufuegen(Strom.left(a));
      Z += S.Hinzufuegen(Strom.mid(a, b - a));
      Z += S.Hinzufuegen(Strom.mid(b));
      EXPECT_EQ(Z, Erwartet) << "Schnitte " << a << " " << b;
      EXPECT_FALSE(S.HatRest());
    }
  }
}

TEST(EcosZeilen, RestBleibtBisZeilenendeUndWirdGeleert) {
  TEcosZeilenSammler S;
  EXPECT_TRUE(S.Hinzufuegen("<EVENT 1").isEmpty());
  EXPECT_TRUE(S.HatRest());
  S.Leeren();
  EXPECT_EQ(S.Hinzufuegen("00>\n"), QStringList{"00>"});
}

// ------------------------------------------------------------------ parser rules

namespace {

struct TRegelFall {
  const char *Name;
  QStringList Zeilen;
  QStringList Ereignisse;
  QStringList Info = {}; // expected InfoMemo (empty list: not checked)
  int Rest = 0;          // lines left in the queue
};

void FallPruefen(const TRegelFall &F, const TEcosVariante &V = EcosVarianteEC2()) {
  TUmgebung U(V);
  U.Zeilen(F.Zeilen);
  U.Alles();
  EXPECT_EQ(U.R.E, F.Ereignisse) << F.Name;
  if (!F.Info.isEmpty()) {
    EXPECT_EQ(U.R.InfoMemo, F.Info) << F.Name;
  }
  EXPECT_EQ(U.P.AnzahlZeilen(), F.Rest) << F.Name;
  EXPECT_EQ(U.P.Erfassung(), TEcosErfassung::Keine) << F.Name;
}

} // namespace

TEST(EcosParser, RegelnEcos2) {
  const TRegelFall Faelle[] = {
      {"station stop", {"<EVENT 1>", "1 status2[NONE]", "1 status[STOP]", "<END 0 (OK)>"}, {"power:0:0"}, {"STOP"}},
      {"station go", {"<EVENT 1>", "1 status[GO]", "<END 0 (OK)>"}, {"power:1:0"}, {"GO"}},
      {"station shutdown", {"<EVENT 1>", "1 status[SHUTDOWN]", "<END 0 (OK)>"}, {"power:0:0"}, {"SHUTDOWN"}},
      {"control lost im stationsevent",
       {"<EVENT 1>", "1005 msg[CONTROL_LOST]", "<END 0 (OK)>"},
       {"senden:request(1005, view)", "control:1005:0", "view:1005:0"}},
      {"modul", {"<EVENT 100>", "100 state[0x8001]", "<END 0 (OK)>"}, {"s88:1:32769"}},
      {"modul 32 frei", {"<EVENT 131>", "131 state[0x0]", "<END 0 (OK)>"}, {"s88:32:0"}},
      {"speedstep wird übergangen",
       {"<EVENT 1005>", "1005 speedstep[2]", "1005 speed[12]", "<END 0 (OK)>"},
       {"speed:1005:12"}},
      {"speed und speedstep auf einer zeile", {"<EVENT 1005>", "1005 speed[64] speedstep[14]", "<END 0 (OK)>"},
       {"speed:1005:64"}},
      {"richtung", {"<EVENT 1005>", "1005 dir[1]", "<END 0 (OK)>"}, {"dir:1005:1"}},
      {"funktion", {"<EVENT 1005>", "1005 func[3, 1]", "<END 0 (OK)>"}, {"func:1005:3:1"}},
      {"funktion alte firmware", {"<EVENT 1005>", "1005 func[0, 0]", "<END 0 (OK)>"}, {"func:1005:0:0"}},
      {"funktion unlesbar", {"<EVENT 1005>", "1005 func[3, x]", "<END 0 (OK)>"}, {}},
      {"control lost der lok",
       {"<EVENT 1005>", "1005 msg[CONTROL_LOST]", "<END 0 (OK)>"},
       {"senden:request(1005, view)", "control:1005:0", "view:1005:0"}},
      {"lokmanager", {"<EVENT 10>", "10 msg[LIST_CHANGED]", "<END 0 (OK)>"}, {}},
      {"zubehör event", {"<EVENT 20000>", "20000 state[1]", "<END 0 (OK)>"}, {}, {"20000 state[1]"}},
      {"eigene IP-zeile", {"IP 127.0.0.1 verbunden"}, {}, {"IP 127.0.0.1 verbunden"}},
      {"set stop", {"<REPLY set(1, stop)>", "<END 0 (OK)>"}, {"power:0:3"}, {"STOP"}},
      {"set go", {"<REPLY set(1, go)>", "<END 0 (OK)>"}, {"power:1:3"}, {"GO"}},
      {"set go fehler",
       {"<REPLY set(1, go)>", "<END 25 (controlled by somebody else)>"},
       {"fehler:Zentrale meldet Fehler 25 (controlled by somebody else) auf set(1, go)"}},
      {"info",
       {"<REPLY get(1, info)>", "1 ECoS2", "1 ProtocolVersion[0.5]", "1 ApplicationVersion[4.2.9]",
        "1 HardwareVersion[2.0]", "<END 0 (OK)>"},
       {"info:ECoS2|0.5|4.2.9|2.0"},
       {"Info"}},
      {"get protocol",
       {"<REPLY get(1005, protocol)>", "1005 protocol[MM28]", "<END 0 (OK)>"},
       {"protokoll:1005:MM28"}},
      {"get dir", {"<REPLY get(1005, dir)>", "1005 dir[0]", "<END 0 (OK)>"}, {"dir:1005:0"}},
      {"get addr als einzelzeile", {"<REPLY get(1005, addr)>", "1005 addr[3]", "<END 0 (OK)>"}, {"lok0:1005 addr[3]"}},
      {"einzelzeilen",
       {"1005 name[\"BR 01\"]", "1005 protocol[DCC28]", "1005 locodesc[LOCO_TYPE_E,IMAGE_TYPE_INT,2]",
        "1005 funcdesc[3,38,moment]", "1005 funcexists[3,25]"},
       {"lok1:1005 name[\"BR 01\"]", "lok2:1005 protocol[DCC28]", "lok3:1005 locodesc[LOCO_TYPE_E,IMAGE_TYPE_INT,2]",
        "lok4:1005 funcdesc[3,38,moment]", "lok5:1005 funcexists[3,25]"}},
      {"request control",
       {"<REPLY request(1005, control, force)>", "<END 0 (OK)>"},
       {"control:1005:1"}},
      {"request view", {"<REPLY request(1005, view)>", "<END 0 (OK)>"}, {"view:1005:1"}},
      {"angemeldet", {"<REPLY request(1, view)>", "<END 0 (OK)>"}, {}, {"ECOS 2 ANGEMELDET"}},
      {"request abgelehnt",
       {"<REPLY request(1005, control, force)>", "<END 15 (unknown object at 9)>"},
       {"fehler:Zentrale meldet Fehler 15 (unknown object at 9) auf request(1005, control, force)"}},
      {"fehler einer anderen antwort",
       {"<REPLY set(1005, speed[12])>", "<END 25 (controlled by somebody else)>"},
       {"fehler:Zentrale meldet Fehler 25 (controlled by somebody else) auf set(1005, speed[12])"}},
      {"obsolet ist erfolg", {"<REPLY set(1005, speed[12])>", "<END 0 (OK, but obsolete attribute at 53)>"}, {}},
      {"leerzeichen und klammer", {" 1 foo", "(xyz"}, {}, {}},
      {"unbekannt", {"Hallo Welt", "12"}, {}, {"Hallo Welt", "12"}},
  };
  for (const TRegelFall &F : Faelle) FallPruefen(F);
}

TEST(EcosParser, GenommeneZeilenUndStillEntfernte) {
  TUmgebung U;
  U.Zeilen({" blank", "(klammer", "<REPLY foo(1)>", "<END 0 (OK)>", "Text"});
  U.Alles();
  EXPECT_EQ(U.R.Memo1, QStringList{"Text"}); // removed lines do not enter the taken-lines log
  EXPECT_EQ(U.R.InfoMemo, QStringList{"Text"});
  U.P.MeldungenAuswerten(); // empty queue: nothing
  EXPECT_TRUE(U.R.E.isEmpty());
}

TEST(EcosParser, VariantenCs1UndEcos1) {
  // Central Station 1: symbol and funcsymbol lines, no funcexists rule, its own log-on line.
  FallPruefen({"cs1 symbol", {"1005 symbol[3]", "1005 funcsymbol[2,7]", "1005 funcexists[3,25]"},
               {"lok3:1005 symbol[3]", "lok4:1005 funcsymbol[2,7]"}, {"1005 funcexists[3,25]"}},
              EcosVarianteCS1());
  FallPruefen({"cs1 angemeldet", {"<REPLY request(1, view)>", "<END 0 (OK)>"}, {}, {"CS1 ANGEMELDET"}},
              EcosVarianteCS1());
  FallPruefen({"cs1 set stop", {"<REPLY set(1, stop)>", "<END 0 (OK)>"}, {"power:0:1"}}, EcosVarianteCS1());

  // ECoS 1: function lines are collected; the batch ends at the last locomotive's last function.
  TUmgebung U(EcosVarianteEC1());
  U.R.FunktionLok = "1002";
  U.R.FunktionNr = "4";
  U.Zeilen({"1001 funcdesc[1,3]", "1001 funcexists[4,1]", "1002 funcexists[3,1]", "1002 funcexists[4,1]"});
  U.Alles();
  EXPECT_EQ(U.R.E, QStringList{"batch"});
  EXPECT_EQ(U.P.FunktionenMemo(), QStringList{"1001 funcdesc[1,3]"});
  EXPECT_EQ(U.P.FunktionenExistMemo().size(), 3);
  TUmgebung U2(EcosVarianteEC1());
  U2.R.FunktionLok = "1002";
  U2.R.FunktionNr = "16";
  U2.Zeilen({"1002 funcexists[1,1]", "1002 funcexists[16,1]"});
  U2.Alles();
  EXPECT_EQ(U2.R.E, QStringList{"batch"});
}

TEST(EcosParser, ErfassungMitEventUndFehler) {
  // An event block between the data lines of a bulk reply is handled as an event, and only the
  // reply's own end line ends the capture.
  TUmgebung U;
  U.Zeilen({"<REPLY queryObjects(10, addr, name)>", "1000 name[\"BR 01\"] addr[3]", "<EVENT 100>",
            "100 state[0x1]", "<END 0 (OK)>", "1001 name[\"V 200\"] addr[20]", "<END 0 (OK)>"});
  U.Alles();
  EXPECT_EQ(U.R.E, (QStringList{"s88:1:1", "import:0:0:1000 name[\"BR 01\"] addr[3]|1001 name[\"V 200\"] addr[20]"}));
  EXPECT_EQ(U.R.InfoMemo,
            (QStringList{"LOK Adressen und Namen einlesen", "Einlesen Lok Namen und Adressen Beendet"}));

  // An error end line is handed to the import; it is also logged.
  TUmgebung F;
  F.Zeilen({"<REPLY queryObjects(10, addr, name)>", "<END 15 (unknown object at 13)>"});
  F.Alles();
  ASSERT_EQ(F.R.E.size(), 2);
  EXPECT_EQ(F.R.E.at(0), "fehler:Zentrale meldet Fehler 15 (unknown object at 13) auf queryObjects(10, addr, name)");
  EXPECT_EQ(F.R.E.at(1), "import:0:15:");

  // Every capture kind, each with its list.
  const struct {
    const char *Kopf, *Zeile;
    int Art;
  } Arten[] = {{"<REPLY queryObjects(10, protocol)>", "1000 protocol[DCC28]", 1},
               {"<REPLY queryObjects(11, addr)>", "20001 addrext[6g,6r]", 2},
               {"<REPLY queryObjects(11, name1)>", "20000 name1[\"Weiche ]5\"]", 3},
               {"<REPLY queryObjects(26,ports)>", "100 ports[16]", 4}};
  for (const auto &A : Arten) {
    TUmgebung K;
    K.Zeilen({A.Kopf, A.Zeile, "<END 0 (OK)>"});
    K.Alles();
    EXPECT_EQ(K.R.E, QStringList{QStringLiteral("import:%1:0:%2").arg(A.Art).arg(QString::fromUtf8(A.Zeile))}) << A.Kopf;
  }
}

// One step takes every line that was queued when it began: a bulk reply and the feedback event
// behind it in one step. It ends early at a held block or an unreadable number.
TEST(EcosParser, EinSchrittNimmtAlleWartendenZeilen) {
  const struct {
    const char *Name;
    QList<QStringList> Neu;       // lines queued before step i
    QList<QStringList> Ereignisse; // the events after step i
    QList<int> Rest;               // lines left after step i
  } Faelle[] = {
      {"bulk reply with an event behind it",
       {{"<REPLY queryObjects(26,ports)>", "100 ports[16]", "101 ports[16]", "102 ports[16]", "<END 0 (OK)>",
         "<EVENT 100>", "100 state[0x1]", "<END 0 (OK)>"}},
       {{"import:4:0:100 ports[16]|101 ports[16]|102 ports[16]", "s88:1:1"}},
       {0}},
      {"ten replies and an event",
       {{"<REPLY set(20000, state[1])>", "<END 0 (OK)>", "<REPLY set(20001, state[1])>", "<END 0 (OK)>",
         "<REPLY set(20002, state[1])>", "<END 0 (OK)>", "<REPLY set(20003, state[1])>", "<END 0 (OK)>",
         "<REPLY set(20004, state[1])>", "<END 0 (OK)>", "<REPLY set(20005, state[1])>", "<END 0 (OK)>",
         "<REPLY set(20006, state[1])>", "<END 0 (OK)>", "<REPLY set(20007, state[1])>", "<END 0 (OK)>",
         "<REPLY set(20008, state[1])>", "<END 0 (OK)>", "<REPLY set(20009, state[1])>", "<END 0 (OK)>",
         "<EVENT 101>", "101 state[0x4]", "<END 0 (OK)>"}},
       {{"s88:2:4"}},
       {0}},
      {"an unfinished block in front holds the event behind it until its end line",
       {{"<EVENT 1005>", "1005 speed[12]"}, {"<END 0 (OK)>", "<EVENT 100>", "100 state[0x1]", "<END 0 (OK)>"}},
       {{}, {"speed:1005:12", "s88:1:1"}},
       {2, 0}},
      {"an unreadable number ends the step; the rest comes in the next",
       {{"<EVENT 1005>", "1005 speed[x]", "<END 0 (OK)>", "<EVENT 100>", "100 state[0x1]", "<END 0 (OK)>"}, {}},
       {{}, {"s88:1:1"}},
       {5, 0}},
  };
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Name);
    TUmgebung U;
    for (int i = 0; i < F.Neu.size(); ++i) {
      U.Zeilen(F.Neu[i]);
      U.P.MeldungenAuswerten();
      EXPECT_EQ(U.R.E, F.Ereignisse[i]) << "step " << i;
      EXPECT_EQ(U.P.AnzahlZeilen(), F.Rest[i]) << "step " << i;
      U.R.E.clear();
    }
  }

  // the unfinished block's 2 s hold: the step that judges it goes on with the lines behind it
  TUmgebung H;
  H.Zeilen({"<EVENT 1005>", "1005 dir[1]"});
  H.P.MeldungenAuswerten();
  H.Zeit = 2000;
  H.P.MeldungenAuswerten();
  EXPECT_EQ(H.R.E.size(), 2);
  EXPECT_EQ(H.P.AnzahlZeilen(), 0);

  // a line queued during a step waits for the next step
  TUmgebung W;
  W.R.BeiS88 = [&W] {
    W.R.BeiS88 = nullptr;
    W.P.StationsZeilen({"<EVENT 101>", "101 state[0x2]", "<END 0 (OK)>"});
  };
  W.Zeilen({"<EVENT 100>", "100 state[0x1]", "<END 0 (OK)>"});
  W.P.MeldungenAuswerten();
  EXPECT_EQ(W.R.E, QStringList{"s88:1:1"});
  EXPECT_EQ(W.P.AnzahlZeilen(), 3);
  W.P.MeldungenAuswerten();
  EXPECT_EQ(W.R.E, (QStringList{"s88:1:1", "s88:2:2"}));

  // a lost connection in the middle of a capture: nothing of the capture survives
  TUmgebung U;
  U.Zeilen({"<REPLY queryObjects(26,ports)>"});
  U.P.MeldungenAuswerten();
  EXPECT_TRUE(U.P.S88Erfassen());
  U.Zeilen({"100 ports[16]", "101 ports[16]", "<END 0 (OK)>"});
  U.P.ZustandZuruecksetzen();
  EXPECT_FALSE(U.P.S88Erfassen());
  U.Alles();
  EXPECT_TRUE(U.R.E.isEmpty()); // the rest is judged in normal mode: no import is called
}

TEST(EcosParser, UnvollstaendigerBlockWartetHoechstensZweiSekunden) {
  TUmgebung U;
  U.Zeilen({"<EVENT 1005>", "1005 speed[12]"});
  U.P.MeldungenAuswerten();
  U.P.MeldungenAuswerten();
  EXPECT_TRUE(U.R.E.isEmpty());
  EXPECT_EQ(U.P.AnzahlZeilen(), 2);
  U.Zeilen({"<END 0 (OK)>"});
  U.P.MeldungenAuswerten();
  EXPECT_EQ(U.R.E, QStringList{"speed:1005:12"});
  EXPECT_EQ(U.P.AnzahlZeilen(), 0);

  // Without its end line the block is judged line by line after 2 s, with a log line.
  TUmgebung W;
  W.Zeilen({"<EVENT 1005>", "1005 dir[1]"});
  W.P.MeldungenAuswerten();
  W.Zeit = 1999;
  W.P.MeldungenAuswerten();
  EXPECT_TRUE(W.R.E.isEmpty());
  W.Zeit = 2000;
  W.P.MeldungenAuswerten();
  ASSERT_EQ(W.R.E.size(), 2);
  EXPECT_TRUE(W.R.E.at(0).startsWith("fehler:Antwort ohne Ende"));
  EXPECT_EQ(W.R.E.at(1), "dir:1005:1");
  W.Zeilen({"<END 0 (OK)>"});
  W.Alles();
  EXPECT_EQ(W.P.AnzahlZeilen(), 0);

  // A request reply whose end line has not come yet stays first; it is not removed silently with the lines no rule takes.
  TUmgebung R;
  R.Zeilen({"<REPLY request(1005, view)>"});
  R.P.MeldungenAuswerten();
  EXPECT_EQ(R.P.AnzahlZeilen(), 1);
  R.Zeilen({"<END 0 (OK)>"});
  R.P.MeldungenAuswerten();
  EXPECT_EQ(R.R.E, QStringList{"view:1005:1"});
  EXPECT_EQ(R.R.Memo1, (QStringList{"<REPLY request(1005, view)>", "<END 0 (OK)>"}));
}

TEST(EcosParser, UnlesbareZahlEndetDenSchritt) {
  TUmgebung U;
  U.Zeilen({"<EVENT 1005>", "1005 speed[12]", "1005 speed[x]", "1005 dir[0]", "<END 0 (OK)>"});
  U.P.MeldungenAuswerten();
  EXPECT_EQ(U.R.E, QStringList{"speed:1005:12"});
  EXPECT_EQ(U.P.Warteschlange().first(), "1005 speed[x]");
  U.Alles();
  EXPECT_EQ(U.R.InfoMemo.last(), "1005 dir[0]");
  EXPECT_TRUE(U.R.InfoMemo.contains("1005 speed[x]"));
  EXPECT_EQ(U.P.AnzahlZeilen(), 0);
}

TEST(EcosParser, MuellZeilen) {
  TUmgebung U;
  U.Zeilen({"<EVENT 1", "x", "<EVENT 1>", "1", "<END 0 (OK)>", "<EVENT 100>", "1 state[0xFFFFFFFFFFFFFFFFFF]",
            "abc state[0x1]", "<END 0 (OK)>", "<REPLY get(1, info)>", "<END 0 (OK)>", "\xC3", "1005 addr"});
  U.Zeit = 10000;
  for (int i = 0; i < 200 && U.P.AnzahlZeilen() > 0; ++i) {
    U.P.MeldungenAuswerten();
    U.Zeit += 3000;
  }
  EXPECT_EQ(U.P.AnzahlZeilen(), 0);
}

// A mixed stream split at every byte offset reaches the parser as the same lines: nothing is
// lost or doubled.
TEST(EcosParser, StromAnJedemByteGeteilt) {
  const QByteArray Strom =
      QString::fromUtf8("<REPLY request(1, view)>\n<END 0 (OK)>\n"
                        "<REPLY get(1, info)>\n1 ECoS2\n1 ProtocolVersion[0.5]\n1 ApplicationVersion[4.2.9]\n"
                        "1 HardwareVersion[2.0]\n<END 0 (OK)>\n"
                        "<REPLY queryObjects(10, addr, name)>\n1000 name[\"Bär \"\"01\"\" ]x\"] addr[3]\n"
                        "<EVENT 100>\n100 state[0x1]\n<END 0 (OK)>\n1001 name[\"Öl, Zug\"] addr[4]\n<END 0 (OK)>\n"
                        "<EVENT 1005>\n1005 speed[7]\n<END 0 (OK)>\n"
                        "<REPLY set(1, go)>\r\n<END 0 (OK)>\r\n<EVENT 1>\n1 status[STOP]\n<END 0 (OK)>\n")
          .toUtf8();
  auto Lauf = [&](int Schnitt) {
    TUmgebung U;
    TEcosZeilenSammler S;
    U.Zeilen(S.Hinzufuegen(Strom.left(Schnitt)));
    for (int i = 0; i < 50; ++i) U.P.MeldungenAuswerten();
    U.Zeilen(S.Hinzufuegen(Strom.mid(Schnitt)));
    U.Alles();
    return std::make_pair(U.R.E, U.R.InfoMemo);
  };
  const auto Ganz = Lauf(int(Strom.size()));
  ASSERT_EQ(Ganz.first,
            (QStringList{"info:ECoS2|0.5|4.2.9|2.0", "s88:1:1",
                         QString::fromUtf8("import:0:0:1000 name[\"Bär \"\"01\"\" ]x\"] addr[3]|1001 name[\"Öl, Zug\"] addr[4]"),
                         "speed:1005:7", "power:1:3", "power:0:0"}));
  for (int k = 0; k <= Strom.size(); ++k) EXPECT_EQ(Lauf(k), Ganz) << "Schnitt bei " << k;
}

// A reply with an event block inside it, its bytes cut at every offset inside the event over two
// reads, the parser stepping between them: the reply waits for its end line whole, and the event
// is handled where it stands, as when the bytes come in one read.
TEST(EcosParser, AntwortMitEventImInnernUeberZweiLesungenGeteilt) {
  const struct {
    const char *Antwort;
    QStringList Ereignisse;
  } Faelle[] = {
      {"<REPLY get(1000, dir, speed)>\n1000 dir[0]\n<EVENT 100>\n100 state[0x1]\n<END 0 (OK)>\n1000 speed[5]\n"
       "<END 0 (OK)>\n",
       {"dir:1000:0", "s88:1:1", "speed:1000:5"}},
      {"<REPLY get(1, status)>\n<EVENT 1005>\n1005 speed[7]\n<END 0 (OK)>\n1 status[GO]\n<END 0 (OK)>\n",
       {"speed:1005:7", "power:1:0"}},
      {"<REPLY get(1, info)>\n1 ECoS2\n<EVENT 100>\n100 state[0x4]\n<END 0 (OK)>\n1 ProtocolVersion[0.5]\n"
       "<END 0 (OK)>\n",
       {"s88:1:4", "info:ECoS2|0.5||"}},
      {"<REPLY request(1000, view)>\n<EVENT 100>\n100 state[0x2]\n<END 0 (OK)>\n<END 0 (OK)>\n",
       {"view:1000:1", "s88:1:2"}},
      {"<REPLY queryObjects(10, protocol)>\n1000 protocol[DCC28]\n<EVENT 1005>\n1005 dir[1]\n<END 0 (OK)>\n"
       "1001 protocol[MM14]\n<END 0 (OK)>\n",
       {"dir:1005:1", "import:1:0:1000 protocol[DCC28]|1001 protocol[MM14]"}},
  };
  for (const auto &F : Faelle) {
    const QByteArray Strom(F.Antwort);
    SCOPED_TRACE(Strom.left(Strom.indexOf('\n')).toStdString());
    const int Von = int(Strom.indexOf("<EVENT"));
    const int Bis = int(Strom.indexOf("<END", Von)) + int(QByteArray("<END 0 (OK)>\n").size());
    ASSERT_GT(Von, 0);
    for (int Schnitt = Von; Schnitt <= Bis; ++Schnitt) {
      TUmgebung U;
      TEcosZeilenSammler S;
      U.Zeilen(S.Hinzufuegen(Strom.left(Schnitt)));
      for (int i = 0; i < 5; ++i) U.P.MeldungenAuswerten();
      const QStringList Vorher = U.R.E;
      U.Zeilen(S.Hinzufuegen(Strom.mid(Schnitt)));
      U.Alles();
      EXPECT_EQ(U.R.E.join(" | ").toStdString(), F.Ereignisse.join(" | ").toStdString()) << "cut at " << Schnitt;
      // Before the second read nothing of the reply itself was taken as done.
      EXPECT_TRUE(Vorher.isEmpty() || F.Ereignisse.mid(0, int(Vorher.size())) == Vorher) << "cut at " << Schnitt;
      EXPECT_TRUE(U.R.InfoMemo.filter("1000").isEmpty() && U.R.InfoMemo.filter("100 ").isEmpty())
          << U.R.InfoMemo.join(" | ").toStdString() << " cut at " << Schnitt;
      EXPECT_EQ(U.P.AnzahlZeilen(), 0) << "cut at " << Schnitt;
    }
  }
}

// The replies to the log-on's questions for the power state and a module's contacts take the
// paths of the station's status event and the module's state event; an error reply reports
// itself and changes nothing.
TEST(EcosParser, AntwortenAufStatusUndZustandsFragen) {
  const struct {
    QStringList Zeilen;
    QStringList Ereignisse;
    QStringList Info;
  } Faelle[] = {
      {{"<REPLY get(1, status)>", "1 status[STOP]", "<END 0 (OK)>"}, {"power:0:0"}, {"STOP"}},
      {{"<REPLY get(1, status)>", "1 status[GO]", "<END 0 (OK)>"}, {"power:1:0"}, {"GO"}},
      {{"<REPLY get(100, state)>", "100 state[0x804]", "<END 0 (OK)>"}, {"s88:1:2052"}, {}},
      {{"<REPLY get(102, state)>", "102 state[0x0]", "<END 0 (OK)>"}, {"s88:3:0"}, {}},
      {{"<REPLY get(105, state)>", "<END 15 (unknown object at 4)>"},
       {"fehler:Zentrale meldet Fehler 15 (unknown object at 4) auf get(105, state)"}, {}},
  };
  for (const auto &F : Faelle) {
    TUmgebung U;
    U.Zeilen(F.Zeilen);
    U.Alles();
    EXPECT_EQ(U.R.E.join(" | ").toStdString(), F.Ereignisse.join(" | ").toStdString())
        << F.Zeilen.join(" | ").toStdString();
    EXPECT_EQ(U.R.InfoMemo.join(" | ").toStdString(), F.Info.join(" | ").toStdString())
        << F.Zeilen.join(" | ").toStdString();
    EXPECT_EQ(U.P.AnzahlZeilen(), 0);
  }
}

// A bulk reply that the kernel did not ask for is read to its end and dropped: no list is emptied
// or filled and no import runs; an event inside it is still handled, and the lines after its end
// by the ordinary rules. A reply that was asked is captured, one capture per query sent.
TEST(EcosParser, NurGefragteSammelantwortenWerdenErfasst) {
  TUmgebung U;
  U.Gefragt = false;
  U.P.SammelAbfrageGesendet(TEcosErfassung::S88);
  U.Zeilen({"<REPLY queryObjects(26,ports)>", "100 ports[16]", "<END 0 (OK)>"});
  U.Alles();
  ASSERT_EQ(U.R.E, QStringList{"import:4:0:100 ports[16]"});
  U.R.E.clear();
  U.Zeilen({"<REPLY queryObjects(10, addr, name)>", "1000 name[\"BR 01\"] addr[3]", "<EVENT 100>", "100 state[0x1]",
            "<END 0 (OK)>", "1001 name[\"V 200\"] addr[20]", "<END 0 (OK)>", "<REPLY queryObjects(26,ports)>",
            "101 ports[16]", "<END 0 (OK)>", "<EVENT 1005>", "1005 speed[4]", "<END 0 (OK)>"});
  U.Alles();
  EXPECT_EQ(U.R.E, (QStringList{"fehler:Antwort ohne Anfrage, verworfen : <REPLY queryObjects(10, addr, name)>",
                                "s88:1:1",
                                "fehler:Antwort ohne Anfrage, verworfen : <REPLY queryObjects(26,ports)>",
                                "speed:1005:4"}));
  EXPECT_EQ(U.P.S88ModuleMemo(), QStringList{"100 ports[16]"});
  EXPECT_TRUE(U.P.LokMemo().isEmpty());
  EXPECT_FALSE(U.P.Verwirft());
  EXPECT_EQ(U.P.AnzahlZeilen(), 0);
}

// A capture holds at most its cap of lines and bytes: past either, the import ends as failed
// (its list emptied, the lists it would replace are the kernel's to keep), the rest of the reply
// is dropped up to its end line, and what follows is read as usual. The failure is told once: by
// the import where it tells it itself, else by the parser.
TEST(EcosParser, ErfassungUeberDerGrenzeEndetAlsFehlschlag) {
  const struct {
    const char *Name;
    int Zeilen;
    int Laenge; // characters of each data line
  } Faelle[] = {{"one line too many", TEcosParser::ErfassungMaxZeilen + 1, 30},
                {"just at the line cap", TEcosParser::ErfassungMaxZeilen, 30},
                {"too many bytes", int(TEcosParser::ErfassungMaxBytes / 2000) + 1, 1999}};
  for (const auto &F : Faelle) {
    for (const bool sagtSelbst : {false, true}) {
      SCOPED_TRACE(std::string(F.Name) + (sagtSelbst ? ", the import tells it" : ", the parser tells it"));
      TUmgebung U;
      U.R.ImportSagtFehler = sagtSelbst;
      QStringList Z{"<REPLY queryObjects(10, addr, name)>"};
      for (int i = 0; i < F.Zeilen; ++i) {
        QString L = QStringLiteral("%1 name[\"BR %2\"] addr[3]").arg(1000 + i % 9000).arg(i);
        Z << L.leftJustified(F.Laenge, QLatin1Char('x'));
      }
      Z << "<END 0 (OK)>" << "<EVENT 100>" << "100 state[0x2]" << "<END 0 (OK)>";
      U.Zeilen(Z);
      U.Alles(100000);
      EXPECT_EQ(U.P.AnzahlZeilen(), 0);
      EXPECT_FALSE(U.P.Verwirft());
      ASSERT_EQ(U.R.E.size(), F.Zeilen == TEcosParser::ErfassungMaxZeilen || sagtSelbst ? 2 : 3);
      EXPECT_EQ(U.R.E.last(), "s88:1:2");
      if (F.Zeilen == TEcosParser::ErfassungMaxZeilen) {
        EXPECT_TRUE(U.R.E.at(0).startsWith("import:0:0:"));
        EXPECT_EQ(U.R.ImportZeilen.size(), F.Zeilen);
        continue;
      }
      EXPECT_EQ(U.R.E.at(0), "import:0:-1:");
      if (!sagtSelbst) {
        EXPECT_TRUE(U.R.E.at(1).startsWith("fehler:queryObjects(10, addr, name) : Antwort mehr als"))
            << U.R.E.at(1).toStdString();
      }
      EXPECT_TRUE(U.P.LokMemo().isEmpty());
    }
  }
}

// A step keeps to its budget: with none it takes one pass over the front and says that lines are
// left; the steps that follow take the rest in order, and the last one says nothing is left.
TEST(EcosParser, SchrittMitBudgetGibtDenRestDemNaechsten) {
  TUmgebung U;
  U.P.SchrittBudgetSetzen(0);
  U.Zeilen({"<REPLY queryObjects(26,ports)>", "100 ports[16]", "101 ports[16]", "<END 0 (OK)>", "<EVENT 100>",
            "100 state[0x1]", "<END 0 (OK)>"});
  QList<int> Rest;
  bool Weiter = true;
  for (int i = 0; i < 20 && Weiter; ++i) {
    Weiter = U.P.MeldungenAuswerten();
    Rest << U.P.AnzahlZeilen();
  }
  EXPECT_EQ(Rest, (QList<int>{6, 5, 4, 3, 0}));
  EXPECT_EQ(U.R.E, (QStringList{"import:4:0:100 ports[16]|101 ports[16]", "s88:1:1"}));
  // with a budget they all fit in, the same lines go in one step
  TUmgebung G;
  G.Zeilen({"<REPLY queryObjects(26,ports)>", "100 ports[16]", "101 ports[16]", "<END 0 (OK)>"});
  EXPECT_FALSE(G.P.MeldungenAuswerten());
  EXPECT_EQ(G.P.AnzahlZeilen(), 0);
}

}  // namespace KALVATRON_DATEI
