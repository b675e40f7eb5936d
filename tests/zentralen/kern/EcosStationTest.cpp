// The ECoS station kernel on its own, without any window, against the fake station: the whole
// log-on (station, locomotives, accessories, feedback modules, power on at the end), what the
// kernel asks of its window on the way, and the disconnect in its order.
//
// The target records what the kernel shows and broadcasts; the kernel's own imports fill its lists.

#include "BusMitschrift.h"
#include "core/Ablehnungen.h"
#include "EcosStationTestZugang.h"
#include "FakeEcos.h"
#include "LogBuchRekorder.h"
#include "plattform/Meldungen.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/EcosMagnetListe.h"
#include "zentralen/ecos/EcosStation.h"

#include "plattform/Pfade.h"
#include "zentralen/ecos/EcosLokListe.h"
#include "zentralen/TcpLeitung.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

class TZiel : public TEcosStationsZiel {
public:
  TZiel() {
    Bus.BeiEmpfang = [this](const TNachricht &N) { Gehoert(N); };
  }
  TEcosStation *Station = nullptr;
  // The bus where the window would be; what the kernel broadcasts.
  TBusKernRekorder Bus{QStringLiteral("EcosFenster")};
  QStringList Ereignisse; // what the kernel asked of the window and broadcast, in order
  QStringList Infos;
  QStringList Genommen; // the taken-lines log
  QList<QPair<bool, int>> Power;
  QString Centrale;
  QHash<int, QStringList> Listen; // captured lines by TEcosListe
  QStringList Anzeigen;           // the count and status lines shown
  QStringList Fahrt;              // the driving reports of the list's locomotives (by address)
  QStringList Magnet;             // the reports on the accessories' switching
  QStringList Verbindung;         // connected, disconnected, the attempts failed
  bool AnmeldungBeimVerbinden = true;
  // The window's one bus loop of its own: the single locomotive data lines go back into the list.
  bool LokZeilenAnwenden = false;
  std::function<void()> NachLokdaten; // what the program's windows answer to the protocol report
  QHash<QString, qint32> ZugAdressen;  // the trains' addresses the window knows, by loco id

  void Gehoert(const TNachricht &N) {
    switch (N.Msg) {
    case WM_RECIEVE_POWERON:
    case WM_RECIEVE_POWEROFF: {
      const bool An = N.Msg == WM_RECIEVE_POWERON;
      Power << qMakePair(An, int(N.WParam));
      Ereignisse << (An ? QStringLiteral("Power an") : QStringLiteral("Power aus"));
      break;
    }
    // The window's handler of WM_VERBUNDEN of its station starts the log-on.
    case WM_VERBUNDEN:
      Verbindung << QStringLiteral("verbunden");
      if (AnmeldungBeimVerbinden && N.WParam == Station->Variante().Nummer) Station->VerbundenGemeldet();
      break;
    case WM_GETRENNT: Verbindung << QStringLiteral("getrennt"); break;
    // (0, 0) when the attempts are given up; the ECoS 2's report of a refused attempt carries its
    // interface number.
    case WM_VERBINDENERROR:
      Verbindung << (N.WParam ? QStringLiteral("fehlgeschlagen %1").arg(N.WParam) : QStringLiteral("fehlgeschlagen"));
      break;
    case WM_LOKSPEED_CHANGE: Fahrt << QStringLiteral("speed %1 %2").arg(N.WParam).arg(N.LParam); break;
    case WM_LOKDIR_CHANGE: Fahrt << QStringLiteral("dir %1 %2").arg(N.WParam).arg(N.LParam); break;
    case WM_LOK_ABGELEHNT: Fahrt << QStringLiteral("abgelehnt %1 %2").arg(N.WParam).arg(N.Text); break;
    case WM_LOKFUNK_CHANGE:
      Fahrt << QStringLiteral("func %1 %2 %3").arg(N.WParam).arg(N.LParam / 65536).arg(N.LParam % 65536);
      break;
    case WM_LOCOADDR:
      if (LokZeilenAnwenden && N.WParam == Station->Variante().Nummer) Station->LokAdresseGemeldet(N.Text);
      break;
    case WM_LOCONAME:
      if (LokZeilenAnwenden && N.WParam == Station->Variante().Nummer) Station->LokNameGemeldet(N.Text);
      break;
    case WM_LOCOPROTOCOL:
      if (LokZeilenAnwenden && N.WParam == Station->Variante().Nummer) Station->LokProtokollGemeldet(N.Text);
      break;
    case WM_LOCODESC:
      if (LokZeilenAnwenden && N.WParam == Station->Variante().Nummer) Station->LokBeschreibungGemeldet(N.Text);
      break;
    case WM_LOK_DATEN_CHANGE_2:
      Ereignisse << QStringLiteral("Lokdaten");
      if (NachLokdaten) NachLokdaten();
      break;
    case WM_MAG_DATEN_OK: Ereignisse << QStringLiteral("Magnetdaten"); break;
    case WM_MAG_CHANGE: Magnet << QStringLiteral("change %1 %2").arg(N.WParam).arg(N.LParam); break;
    case WM_MAG_ABGELEHNT:
      Magnet << QStringLiteral("abgelehnt %1 %2 %3").arg(N.WParam).arg(N.LParam).arg(N.Text);
      break;
    case WM_MAG_ANGENOMMEN: Magnet << QStringLiteral("angenommen %1 %2").arg(N.WParam).arg(N.LParam); break;
    case WM_S88_DATEN_OK: Ereignisse << QStringLiteral("S88 fertig"); break;
    default: break;
    }
  }

  // A flood of lines is counted, not kept: the taken lines and the information lines that begin
  // with Zaehlen (the rest is kept), and the most lines the parser's queue held at once.
  QString Zaehlen;
  qint64 GenommenGezaehlt = 0, InfosGezaehlt = 0;
  int MeisteInWarteschlange = 0;
  void ZeileGenommen(const QString &Zeile) override {
    if (!Zaehlen.isEmpty() && Zeile.startsWith(Zaehlen)) ++GenommenGezaehlt;
    else Genommen << Zeile;
  }
  void Info(const QString &Text) override {
    if (!Zaehlen.isEmpty() && Text.startsWith(Zaehlen)) ++InfosGezaehlt;
    else Infos << Text;
  }
  void StationsFehler(const QString &Text) override { Infos << Text; }
  void WarteschlangeAngehaengt(const QString &) override {
    MeisteInWarteschlange = qMax(MeisteInWarteschlange, Station->Parser().AnzahlZeilen());
  }
  void CentraleInfo(const QString &Name, const QString &Pv, const QString &Av, const QString &Hv) override {
    Centrale = Name + QLatin1Char('/') + Pv + QLatin1Char('/') + Av + QLatin1Char('/') + Hv;
  }
  void CentraleUnbekannt() override { Centrale.clear(); }
  void LokEinlesenFertig(bool HinweisAus) override {
    Ereignisse << (HinweisAus ? QStringLiteral("Einlesen fertig, Hinweis aus") : QStringLiteral("Einlesen fertig"));
  }
  void VerbindungVerloren() override { Verbindung << QStringLiteral("verloren"); }
  void VerbindungZeigen(bool An) override { Verbindung << (An ? QStringLiteral("zeigen an") : QStringLiteral("zeigen aus")); }
  void VerbindungGemeldetZeigen(bool An) override {
    Verbindung << (An ? QStringLiteral("gemeldet an") : QStringLiteral("gemeldet aus"));
  }
  qint32 LokMeldeAdresse(const TZentraleLokEintrag &Lok) override {
    return Lok.Adresse != 0 ? Lok.Adresse : ZugAdressen.value(Lok.ID);
  }
  void ListeAngehaengt(TEcosListe Liste, const QString &Zeile) override {
    if (Zaehlen.isEmpty() || !Zeile.startsWith(Zaehlen)) Listen[int(Liste)] << Zeile;
  }
  void ListeGeleert(TEcosListe Liste) override { Listen[int(Liste)].clear(); }
  void LoksMitZuegenVergleichen() override { Ereignisse << QStringLiteral("Vergleichen"); }
  void MagnetAnzahlZeigen(const QString &Text) override { Anzeigen << Text; }
  void RueckmeldeLampenStarten() override { Ereignisse << QStringLiteral("Lampen"); }
  void LokAnzahlZeigen(const QString &Text) override { Anzeigen << Text; }
  void S88ModuleGelesen(const QString &Status) override { Anzeigen << Status; }
  // The connect and disconnect reports without the views around them.
  QStringList VerbindungsMeldungen() const {
    QStringList L;
    for (const QString &V : Verbindung)
      if (!V.startsWith(QLatin1String("zeigen")) && !V.startsWith(QLatin1String("gemeldet"))) L << V;
    return L;
  }
};

// Lists compared as one line each, so that a failure reads.
std::string Text(const QStringList &L) { return L.join(QStringLiteral(" | ")).toStdString(); }

struct TAufbau {
  TAufbau(const TEcosVariante &V) : Station(V, Ziel) {
    // The list files go into a project folder of a program folder of its own.
    EXPECT_TRUE(Ordner.isValid());
    ProgrammPfadSetzen(Ordner.path());
    Station.ProjektNameSetzen(QStringLiteral("Anlage"));
    Ziel.Station = &Station;
    EXPECT_TRUE(Fake.Starten());
    Fake.Loks = {{"1000", 3, "BR 01", "DCC28"}, {"1001", 20, "V 200", "MM14"}};
    Fake.Magnetartikel = {{"20000", "5", "Weiche 5", false}, {"20001", "6", "Signal 6", false}};
    Fake.Module = {{100, 16}, {101, 16}};
  }
  bool Bis(const std::function<bool()> &Bedingung, qint64 Max = 60000) {
    return BisMitStation(&Fake, Bedingung, Max);
  }
  // Connects as WM_VERBINDEN does: the first attempt at 3 s, the log-on on the connect report.
  bool Verbinden() {
    Station.IpSetzen(QStringLiteral("127.0.0.1"));
    Station.PortSetzen(Fake.Port());
    Station.Verbinden();
    return Bis([&] { return Station.Verbunden() && Fake.Verbunden(); }, 4000);
  }
  bool Angemeldet() {
    return Bis([&] { return Station.Anmeldeschritt() == 11 && !Station.RegistrierenTimerAktiv(); });
  }
  ~TAufbau() {
    Station.ListenSchreibenAbwarten();
    ProgrammPfadSetzen(QString());
  }
  // A list file as it is once the writes asked for are done.
  QByteArray Datei(const char *Name) {
    Station.ListenSchreibenAbwarten();
    QFile F(Ordner.path() + QStringLiteral("/Projekte/Anlage/") + QString::fromLatin1(Name));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  }
  QTemporaryDir Ordner;
  TFakeEcos Fake;
  TZiel Ziel;
  TEcosStation Station;
};

} // namespace

TEST(EcosStation, GanzeAnmeldungUndTrennenOhneFenster) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  S.LoksImmerEinlesenSetzen(true);
  S.MagnetArtImmerEinlesenSetzen(true);
  S.PowerOnByStartSetzen(true);
  // The program's trains answer the protocol import's report: a train is linked with loco 1000.
  A.Ziel.NachLokdaten = [&] {
    for (TZentraleLokEintrag &E : TEcosStationTestZugang::LokListe(S))
      if (E.ID == "1000") E.InDatenbank = true;
  };
  // Nothing leaves before the connection.
  S.Senden("get(1, info)");
  ASSERT_TRUE(A.Verbinden());
  EXPECT_EQ(Text(A.Fake.Befehle()), "");
  ASSERT_TRUE(A.Angemeldet());
  ASSERT_TRUE(A.Bis([&] { return S.Verbindung().Unbeantwortet() == 0 && S.Verbindung().Ausstehend() == 0; }, 4000));

  // Every command of the log-on in its order: the ECoS 2 asks control of each accessory as its
  // address line is read and again for the whole list; each module is viewed and set to 16 ports,
  // then the power state and each module's contacts are asked.
  EXPECT_EQ(Text(A.Fake.Befehle()),
            Text({"request(1, view)", "get(1, info)", "set(1, stop)", "request(10, view)",
                  "queryObjects(10, addr, name)", "queryObjects(10, protocol)", "request(11, view)",
                  "queryObjects(11, addr)", "request(20000, control, force)", "request(20001, control, force)",
                  "request(20000, control, force)", "request(20001, control, force)", "queryObjects(11, name1)",
                  "request(26, view)", "queryObjects(26,ports)", "request(100, view)", "set(100, ports[16])",
                  "request(101, view)", "set(101, ports[16])", "get(1, status)", "get(100, state)",
                  "get(101, state)", "set(1, go)", "request(1000, view)", "get(1000, dir, speed)"}));
  // What the window hears, in order: power off after step 2; the reports of the protocol, the
  // accessory name and the module imports; power off as the status question's reply says; power
  // on after step 8; then the lamps start.
  EXPECT_EQ(Text(A.Ziel.Ereignisse),
            Text({"Power aus", "Lokdaten", "Magnetdaten", "S88 fertig", "Power aus", "Power an", "Lampen"}));
  // On the bus the import reports come in that order, and the log-on's end right behind the modules'.
  const TBusMitschrift &Bus = A.Ziel.Bus;
  EXPECT_EQ(Bus.Nur({WM_VERBUNDEN, WM_LOK_DATEN_CHANGE_2, WM_MAG_DATEN_OK, WM_S88_DATEN_OK, WM_VERBINDENFERTIG}),
            (QList<TBusMitschrift::TEintrag>{{WM_VERBUNDEN, 3, 0},
                                             {WM_LOK_DATEN_CHANGE_2, 0, 0},
                                             {WM_MAG_DATEN_OK, 0, 0},
                                             {WM_S88_DATEN_OK, 0, 0},
                                             {WM_VERBINDENFERTIG, 0, 0}}));
  EXPECT_EQ(Bus.Index(WM_VERBINDENFERTIG), Bus.Index(WM_S88_DATEN_OK) + 1);
  EXPECT_EQ(Text(A.Ziel.Anzeigen),
            Text({"Loks eingelesen : 2", "S88 eingelesen : S88 Module : 2 Gleiskontakte : 32"}));
  EXPECT_EQ(A.Ziel.Centrale, "ECoS2/0.5/4.2.9/2.0");

  // The imported locomotives (protocols translated), accessories (the table by number) and modules.
  ASSERT_EQ(S.LokListe().size(), 2);
  EXPECT_EQ(S.LokListe()[0].ID, "1000");
  EXPECT_EQ(S.LokListe()[0].Adresse, 3);
  EXPECT_EQ(S.LokListe()[0].Name, "BR 01");
  EXPECT_EQ(S.LokListe()[0].Protokoll, "DCC");
  EXPECT_EQ(S.LokListe()[0].Fahrstufen, 28);
  EXPECT_EQ(S.LokListe()[1].ID, "1001");
  EXPECT_EQ(S.LokListe()[1].Adresse, 20);
  EXPECT_EQ(S.LokListe()[1].Name, "V 200");
  EXPECT_EQ(S.LokListe()[1].Protokoll, "MOTOROLA");
  EXPECT_EQ(S.LokListe()[1].Fahrstufen, 14);
  ASSERT_EQ(S.MagnetArtListe().size(), 2);
  EXPECT_EQ(S.MagnetArtListe()[0].ID, "20000");
  EXPECT_EQ(S.MagnetArtListe()[0].Adresse, 5);
  EXPECT_EQ(S.MagnetArtListe()[0].Name, "Weiche 5");
  EXPECT_EQ(S.MagnetArtListe()[1].ID, "20001");
  EXPECT_EQ(S.MagnetArtListe()[1].Adresse, 6);
  EXPECT_EQ(S.MagnetArtListe()[1].Name, "Signal 6");
  EXPECT_EQ(S.MagnetArtTabelle(5).ID, "20000");
  EXPECT_EQ(S.MagnetArtTabelle(6).ID, "20001");
  EXPECT_EQ(S.MagnetArtTabelle(7).ID, "00000");
  EXPECT_EQ(A.Fake.Kontrollen(), (QSet<QString>{"20000", "20001"}));
  ASSERT_EQ(S.S88ModulAnzahl(), 2);
  EXPECT_EQ(S.S88ModulTabelle(0).ID, "100");
  EXPECT_EQ(S.S88ModulTabelle(1).ID, "101");
  EXPECT_EQ(S.S88ModulTabelle(1).KontaktNr[1], 17);
  EXPECT_EQ(S.S88ModulTabelle(1).KontaktNr[16], 32);
  EXPECT_TRUE(S.LokAdressenEingelesen() && S.LokProtokolleEingelesen() && S.MagAdressenEingelesen() &&
              S.MagNamenEingelesen() && S.S88ModuleEingelesen());
  // The kernel's models show the imported lists.
  EXPECT_EQ(S.LokModell().rowCount(), 2);
  EXPECT_EQ(S.LokModell().data(S.LokModell().index(1, 1)).toString(), "V 200");
  EXPECT_EQ(S.LokModell().data(S.LokModell().index(0, 3)).toString(), "DCC");
  EXPECT_TRUE(S.LokModell().data(S.LokModell().index(0, 0), TEcosLokModell::InDatenbankRolle).toBool());
  EXPECT_FALSE(S.LokModell().data(S.LokModell().index(1, 0), TEcosLokModell::InDatenbankRolle).toBool());
  EXPECT_EQ(S.MagnetModell().rowCount(), 2);
  EXPECT_EQ(S.MagnetModell().data(S.MagnetModell().index(0, 2)).toString(), "Weiche 5");
  EXPECT_EQ(S.MagnetModell().data(S.MagnetModell().index(1, 1)).toString(), "6");
  // Both list files hold the imported lists (saved after the last import that changed them).
  QList<TZentraleLokEintrag> LokDatei;
  ASSERT_TRUE(EcosLokListeLesen(A.Datei("ECOS2Loks.lda"), 28, LokDatei));
  ASSERT_EQ(LokDatei.size(), 2);
  EXPECT_EQ(LokDatei[0].Name, "BR 01");
  EXPECT_EQ(LokDatei[1].Protokoll, "MOTOROLA");
  EXPECT_EQ(LokDatei[1].Fahrstufen, 14);
  QList<TEcosMagRecord> MagDatei;
  ASSERT_TRUE(MagnetArtListeLesen(A.Datei("ECOS2MagnetArt.ma2"), MagDatei));
  ASSERT_EQ(MagDatei.size(), 2);
  EXPECT_EQ(MagDatei[1].ID, "20001");
  EXPECT_EQ(MagDatei[1].Name, "Signal 6");

  // Power: the station went from stop to go; only the linked locomotive is viewed at the end.
  EXPECT_TRUE(A.Fake.PowerAn);
  // The reply to set(1, stop), the status question's reply (as the station's event), set(1, go).
  EXPECT_EQ(A.Ziel.Power, (QList<QPair<bool, int>>{{false, 3}, {false, 0}, {true, 3}}));
  EXPECT_TRUE(A.Fake.Ansichten().contains("1000"));
  EXPECT_FALSE(A.Fake.Ansichten().contains("1001"));
  EXPECT_TRUE(S.LokListe()[0].Angemeldet);
  EXPECT_FALSE(S.LokListe()[1].Angemeldet);
  EXPECT_EQ(S.LetzteLokID(), "1001");
  EXPECT_EQ(A.Ziel.Genommen.filter("AlleLoksAnmelden").value(0), "AlleLoksAnmelden EC2LOKSLetztelocodesc 1001");
  // The captured lines of the locomotives, accessories and modules reached the parser's lists (the
  // locomotives' list also keeps the two lines of the linked locomotive's direction and speed).
  EXPECT_EQ(A.Ziel.Listen.value(int(TEcosListe::LokMemo)).size(), 4);
  EXPECT_EQ(A.Ziel.Listen.value(int(TEcosListe::MagnetArtAdresseMemo)).size(), 2);
  EXPECT_EQ(A.Ziel.Listen.value(int(TEcosListe::MagnetArtNameMemo)).size(), 2);
  EXPECT_FALSE(A.Ziel.Listen.value(int(TEcosListe::S88ModuleMemo)).isEmpty());
  EXPECT_TRUE(A.Ziel.Infos.filter("Anmeldung wartet").isEmpty());

  // The linked locomotive's direction and speed as the station has them (dir[0] is the program's 1),
  // on the bus with its address.
  EXPECT_EQ(Text(A.Ziel.Fahrt), Text({"dir 3 1", "speed 3 0"}));

  // The kernel keeps the station's view mark of the locomotive it asked for, and hands the
  // station's driving events of a listed locomotive to the window (dir[1] is the program's 0).
  EXPECT_TRUE(S.LokListe()[0].View);
  EXPECT_FALSE(S.LokListe()[1].View);
  A.Ziel.Fahrt.clear();
  A.Fake.Event("1000", {"1000 speed[40]", "1000 dir[1]"});
  A.Fake.Event("1002", {"1002 speed[10]"});
  ASSERT_TRUE(A.Bis([&] { return A.Ziel.Fahrt.size() >= 2; }, 4000));
  A.Bis([] { return false; }, 500);
  EXPECT_EQ(Text(A.Ziel.Fahrt), Text({"speed 3 40", "dir 3 0"}));

  // A handheld switches the power off: the kernel's window hears it.
  A.Ziel.Power.clear();
  A.Fake.PowerEvent(false);
  ASSERT_TRUE(A.Bis([&] { return !A.Ziel.Power.isEmpty(); }, 4000));
  EXPECT_FALSE(A.Ziel.Power.first().first);

  // The disconnect in its order; the power-off report goes to the window once; the link closes.
  A.Fake.AufzeichnungLeeren();
  A.Ziel.Power.clear();
  TEcosStationTestZugang::LokListe(S)[0].View = true;
  TEcosStationTestZugang::LokListe(S)[1].Control = true;
  S.Trennen();
  EXPECT_FALSE(S.Verbunden());
  EXPECT_FALSE(S.ClientThread().Laeuft());
  EXPECT_FALSE(S.RegistrierenTimerAktiv());
  EXPECT_EQ(A.Ziel.Power, (QList<QPair<bool, int>>{{false, 3}}));
  for (const TZentraleLokEintrag &E : S.LokListe()) {
    EXPECT_FALSE(E.View);
    EXPECT_FALSE(E.Control);
  }
  ASSERT_TRUE(A.Bis([&] { return !A.Fake.Verbunden(); }, 4000));
  EXPECT_EQ(Text(A.Fake.Befehle()),
            Text({"release(1000, control)", "release(1001, control)", "release(10, view)",
                         "release(20000, control)", "release(20001, control)", "release(11, view)",
                         "release(20, view)", "release(100, view)", "release(101, view)", "release(26, view)",
                         "set(1, stop)", "release(1, view)"}));
  // After the disconnect nothing is sent.
  S.Senden("get(1, info)");
  EXPECT_EQ(S.Verbindung().Ausstehend(), 0);
}

// Without the imports the log-on skips them; a step that waits reports itself once after 30 s.
TEST(EcosStation, OhneImporteUndWartenderSchritt) {
  TAufbau A(EcosVarianteCS1());
  TEcosStation &S = A.Station;
  A.Fake.NichtAntworten("queryObjects(26,ports)");
  ASSERT_TRUE(A.Verbinden());
  ASSERT_TRUE(A.Bis([&] { return S.Anmeldeschritt() == 8; }, 20000));
  EXPECT_TRUE(S.LokAdressenEingelesen() && S.LokProtokolleEingelesen() && S.MagAdressenEingelesen() &&
              S.MagNamenEingelesen());
  ASSERT_TRUE(A.Bis([&] { return !A.Ziel.Infos.filter("Anmeldung wartet").isEmpty(); },
                    TEcosStation::AnmeldeWarnungMs + 5000));
  A.Bis([] { return false; }, 3000);
  EXPECT_EQ(Text(A.Ziel.Infos.filter("Anmeldung wartet")),
            Text({"Anmeldung wartet seit 30 s bei Schritt 8 auf : S88 Module"}));
  EXPECT_EQ(S.Anmeldeschritt(), 8);
  // The CS1 saves the locomotive list at step 5 and the accessory list only at step 6, which the
  // log-on skips without the accessory import.
  EXPECT_EQ(Text(A.Ziel.Ereignisse), Text({"Power aus"}));
  EXPECT_FALSE(A.Datei("CS1Loks.lda").isEmpty());
  EXPECT_TRUE(A.Datei("CS1MagnetArt.ma2").isEmpty());
  EXPECT_EQ(Text(A.Fake.Befehle()),
            Text({"request(1, view)", "get(1, info)", "set(1, stop)", "request(10, view)",
                         "request(11, view)", "request(26, view)", "queryObjects(26,ports)"}));
}

// Connecting: a refused port is tried at 3 s and 6 s and reported as failed at 9 s, once; a
// connection lost after the log-on stops the worker and the log-on and clears the import flags.
TEST(EcosStation, VerbindungsVersucheUndVerloreneVerbindung) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  quint16 Frei = 0;
  {
    QTcpServer Server;
    ASSERT_TRUE(Server.listen(QHostAddress::LocalHost, 0));
    Frei = Server.serverPort();
  }
  S.IpSetzen(QStringLiteral("127.0.0.1"));
  S.PortSetzen(Frei);
  const qint64 T0 = TZeitBasis::Instanz().Jetzt();
  S.Verbinden();
  EXPECT_EQ(S.Parser().Warteschlange(), QStringList{"MessageVERBINDEN WM_ECOS2_PROTOKOL"});
  ASSERT_TRUE(A.Bis([&] { return TZeitBasis::Instanz().Jetzt() >= T0 + 2990; }));
  EXPECT_EQ(S.AnmeldeVersuche(), 0);
  ASSERT_TRUE(A.Bis([&] { return S.AnmeldeVersuche() == 2; }, 6000));
  // Each refused attempt of the ECoS 2 is reported with its interface number.
  ASSERT_TRUE(A.Bis([&] { return A.Ziel.Verbindung.size() == 2; }, 2000));
  EXPECT_EQ(Text(A.Ziel.Verbindung), "fehlgeschlagen 3 | fehlgeschlagen 3");
  EXPECT_TRUE(S.AnmeldenTimerAktiv());
  ASSERT_TRUE(A.Bis([&] { return S.AnmeldeVersuche() == 3; }, 4000));
  EXPECT_GE(TZeitBasis::Instanz().Jetzt(), T0 + 9000);
  EXPECT_EQ(Text(A.Ziel.Verbindung), "fehlgeschlagen 3 | fehlgeschlagen 3 | fehlgeschlagen");
  EXPECT_FALSE(S.AnmeldenTimerAktiv());
  EXPECT_FALSE(S.Verbunden());

  // Now with the station there.
  A.Ziel.Verbindung.clear();
  ASSERT_TRUE(A.Verbinden());
  ASSERT_TRUE(A.Angemeldet());
  // The window shows the link just before the report and just after it.
  EXPECT_EQ(Text(A.Ziel.Verbindung), "zeigen an | verbunden | gemeldet an");
  EXPECT_FALSE(S.AnmeldenTimerAktiv());
  EXPECT_TRUE(S.ClientThread().Laeuft());
  A.Fake.Trennen();
  ASSERT_TRUE(A.Bis([&] { return !S.Verbunden(); }, 4000));
  // Lost, not closed: the window hears that before the disconnect report.
  EXPECT_EQ(Text(A.Ziel.VerbindungsMeldungen()), "verbunden | verloren | getrennt");
  EXPECT_EQ(Text(A.Ziel.Verbindung.mid(3)), "verloren | zeigen aus | getrennt | gemeldet aus");
  // On the bus: this station's number with the connect report, 3 for the ECoS 2's disconnect.
  EXPECT_EQ(A.Ziel.Bus.Paare({WM_VERBUNDEN, WM_GETRENNT}), (QList<QPair<int, int>>{{3, 0}, {3, 0}}));
  EXPECT_FALSE(S.ClientThread().Laeuft());
  EXPECT_FALSE(S.RegistrierenTimerAktiv());
  EXPECT_FALSE(S.LokAdressenEingelesen() || S.LokProtokolleEingelesen() || S.MagAdressenEingelesen() ||
               S.MagNamenEingelesen() || S.S88ModuleEingelesen());
  EXPECT_EQ(S.Parser().Warteschlange().value(S.Parser().AnzahlZeilen() - 1), "Nicht verbunden");
}

// The command texts of the bus requests, each as the station receives it; nothing leaves for an id
// that would change the command, for an accessory number without a station id, or unconnected.
TEST(EcosStation, BefehleDerBusAnfragen) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  A.Ziel.AnmeldungBeimVerbinden = false;
  TZentraleLokEintrag L;
  L.ID = "1000";
  L.InDatenbank = true;
  TEcosStationTestZugang::LokListe(S) = {L};
  MagnetArtTabelleEintragen(TEcosStationTestZugang::MagnetArtTabelle(S), 5, "20000");
  struct TFall {
    const char *Was;
    std::function<void()> Tun;
    QStringList Befehle;
  };
  const QList<TFall> Faelle = {
      {"Power an", [&] { S.PowerSetzen(true); }, {"set(1, go)"}},
      {"Power aus", [&] { S.PowerSetzen(false); }, {"set(1, stop)"}},
      {"Fahrstufe", [&] { S.LokSpeedSenden("1000", 40); }, {"request(1000, control, force)", "set(1000, speed[40])"}},
      {"Richtung vorwärts", [&] { S.LokDirSenden("1000", 1); }, {"request(1000, control, force)", "set(1000 , dir[0])"}},
      {"Funktion", [&] { S.LokFunkSenden("1000", 3 * 65536 + 1); },
       {"request(1000, control, force)", "set(1000, func[3, 1])"}},
      {"fremde Lok-ID", [&] { S.LokSpeedSenden("1000, stop); set(1", 0); }, {}},
      {"Magnetartikel", [&] { S.MagnetSchalten(5, 1); }, {"request(20000, control)", "set(20000, state[1])"}},
      {"Magnetartikel ohne ID", [&] { S.MagnetSchalten(7, 1); }, {}},
      {"Funktionen 1-2", [&] { EXPECT_TRUE(S.LokFunktionenAbfragen(1, 2)); },
       {"get(1000, funcexists[1])", "get(1000, funcexists[2])"}},
  };
  for (const TFall &F : Faelle) { // unconnected: nothing
    F.Tun();
    EXPECT_EQ(S.Verbindung().Ausstehend(), 0) << F.Was;
  }
  ASSERT_TRUE(A.Verbinden());
  for (const TFall &F : Faelle) {
    A.Fake.AufzeichnungLeeren();
    F.Tun();
    A.Bis([&] { return S.Verbindung().Unbeantwortet() == 0 && S.Verbindung().Ausstehend() == 0; }, 2000);
    A.Bis([] { return false; }, 50);
    EXPECT_EQ(Text(A.Fake.Befehle()), Text(F.Befehle)) << F.Was;
  }
}

// A station whose command handling hangs while its events go on: a click and the disconnect behind
// it wait for the answer deadline once per chunk, not for ever; the link closes.
TEST(EcosStation, StationMitEventsOhneAntwortenHaeltDasTrennenNichtAuf) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  S.MagnetArtImmerEinlesenSetzen(true);
  ASSERT_TRUE(A.Verbinden());
  ASSERT_TRUE(A.Angemeldet());
  ASSERT_TRUE(A.Bis([&] { return S.Verbindung().Unbeantwortet() == 0 && S.Verbindung().Ausstehend() == 0; }, 4000));
  A.Fake.Stumm = true;
  A.Fake.AufzeichnungLeeren();
  S.MagnetSchalten(5, 1);
  S.Trennen();
  const qint64 T0 = TZeitBasis::Instanz().Jetzt();
  // Feedback events every 300 ms while the disconnect's commands wait.
  qint64 Takt = T0;
  ASSERT_TRUE(A.Bis([&] {
    if (TZeitBasis::Instanz().Jetzt() >= Takt + 300 && A.Fake.Verbunden()) {
      Takt = TZeitBasis::Instanz().Jetzt();
      A.Fake.ModulMeldung(100, quint32(Takt / 300) & 1);
    }
    return !A.Fake.Verbunden() && A.Ziel.Verbindung.contains("getrennt");
  }, 20000)) << Text(A.Fake.Befehle());
  // The click's first command waited for nothing; the rest went after one deadline, as the
  // station had left a chunk unanswered.
  EXPECT_LE(TZeitBasis::Instanz().Jetzt() - T0, 2 * TEcosVerbindung::AntwortFristMs);
  const QStringList B = A.Fake.Befehle();
  ASSERT_GE(B.size(), 3);
  EXPECT_EQ(Text(B.mid(0, 2)), Text({"request(20000, control)", "set(20000, state[1])"}));
  EXPECT_EQ(B.last(), "release(1, view)");
  EXPECT_FALSE(A.Ziel.Verbindung.contains("verloren"));
}

// A connection that breaks off in a locomotive import leaves the list and its file as they were:
// the log-on's (cut in its protocol reply; or its address reply refused and the connection cut in
// a later step) and the whole-list import (cut after half the locos).
TEST(EcosStation, AbgebrochenesLokEinlesenLaesstListeUndDateiStehen) {
  struct TFall {
    const char *Was;
    bool LogOnImport;     // the log-on imports the locomotives
    bool AdressenFehler;  // the station refuses the log-on's address query
    const char *Trennen;  // the reply the station breaks off in
    int NachZeile;        // after this data line
  };
  const TFall Faelle[] = {
      {"Anmeldung, Protokolle", true, false, "queryObjects(10, protocol)", 1},
      {"Anmeldung, Adressen abgelehnt, Magnetartikel", true, true, "queryObjects(11, addr)", 1},
      {"Alle Loks einlesen", false, false, "get(1001, name)", 1},
  };
  for (const TFall &F : Faelle) {
    TAufbau A(EcosVarianteEC2());
    TEcosStation &S = A.Station;
    A.Ziel.LokZeilenAnwenden = true;
    // The project's list as the station had it before, with protocols and steps.
    TZentraleLokEintrag L0, L1;
    L0.ID = "1000", L0.Adresse = 3, L0.Name = "Alte 01", L0.Protokoll = "DCC", L0.Fahrstufen = 28;
    L1.ID = "1001", L1.Adresse = 20, L1.Name = "Alte 200", L1.Protokoll = "MOTOROLA", L1.Fahrstufen = 14;
    TEcosStationTestZugang::LokListe(S) = {L0, L1};
    S.Save_LokListe();
    const QByteArray Vorher = A.Datei("ECOS2Loks.lda");
    ASSERT_FALSE(Vorher.isEmpty()) << F.Was;
    A.Fake.Loks = {{"1000", 4, "BR 01", "DCC128"}, {"1001", 21, "V 200", "MM27"}};
    A.Fake.TrennenInAntwort(QString::fromLatin1(F.Trennen), F.NachZeile);
    if (F.AdressenFehler) A.Fake.Fehler(QStringLiteral("queryObjects(10, addr, name)"), 15, QStringLiteral("unknown option"));
    S.LoksImmerEinlesenSetzen(F.LogOnImport);
    S.MagnetArtImmerEinlesenSetzen(true);
    ASSERT_TRUE(A.Verbinden()) << F.Was;
    if (!F.LogOnImport) {
      ASSERT_TRUE(A.Angemeldet()) << F.Was;
      S.AlleLokDatenAbfragen();
      S.LetzteLokMerken();
    }
    ASSERT_TRUE(A.Bis([&] { return !S.Verbunden(); }, 20000)) << F.Was;
    EXPECT_TRUE(A.Fake.Befehle().contains(QString::fromLatin1(F.Trennen))) << F.Was;
    EXPECT_EQ(A.Datei("ECOS2Loks.lda"), Vorher) << F.Was;
    EXPECT_EQ(EcosLokListeSchreiben(S.LokListe(), 28), Vorher) << F.Was;
    EXPECT_FALSE(S.LokEinlesenLaeuft()) << F.Was;
    // A log-on without the import saves the list at step 5: still the list from before.
    A.Fake.SkriptLeeren();
    S.LoksImmerEinlesenSetzen(false);
    ASSERT_TRUE(A.Verbinden()) << F.Was;
    ASSERT_TRUE(A.Angemeldet()) << F.Was;
    EXPECT_EQ(A.Datei("ECOS2Loks.lda"), Vorher) << F.Was;
    // The import run to its end writes the station's data.
    S.AlleLokDatenAbfragen();
    S.LetzteLokMerken();
    ASSERT_TRUE(A.Bis([&] { return !S.LokEinlesenLaeuft(); }, 20000)) << F.Was;
    EXPECT_NE(A.Datei("ECOS2Loks.lda"), Vorher) << F.Was;
    ASSERT_EQ(S.LokListe().size(), 2) << F.Was;
    EXPECT_EQ(S.LokListe()[1].Name, "V 200") << F.Was;
    EXPECT_EQ(S.LokListe()[1].Adresse, 21) << F.Was;
  }
}

// What the kernel broadcasts names its station: the interface number with the connect report and
// the disconnect's power-off, 3 with the ECoS 2's disconnect report and 0 with the others'; a
// locomotive that reports addr[0] drives on the bus with the address the window knows of its train.
TEST(EcosStation, BusMeldungenNennenIhreStation) {
  struct TFall {
    const TEcosVariante &V;
    int Getrennt;
  };
  const TFall Faelle[] = {{EcosVarianteCS1(), 0}, {EcosVarianteEC1(), 0}, {EcosVarianteEC2(), 3}};
  for (const TFall &F : Faelle) {
    const char *Was = F.V.ProtokolName;
    TAufbau A(F.V);
    TEcosStation &S = A.Station;
    TZentraleLokEintrag L;
    L.ID = "1000";
    L.InDatenbank = true; // linked with a train: viewed and asked at the log-on's end
    TEcosStationTestZugang::LokListe(S) = {L};
    A.Ziel.ZugAdressen.insert("1000", 78);
    ASSERT_TRUE(A.Verbinden()) << Was;
    ASSERT_TRUE(A.Angemeldet()) << Was;
    ASSERT_TRUE(A.Bis([&] { return !A.Ziel.Fahrt.isEmpty(); }, 4000)) << Was;
    for (const QString &Z : A.Ziel.Fahrt) EXPECT_EQ(Z.section(' ', 1, 1), "78") << Was << " " << Z.toStdString();
    EXPECT_EQ(A.Ziel.Bus.Paare(WM_VERBUNDEN), (QList<QPair<int, int>>{{F.V.Nummer, 0}})) << Was;
    A.Ziel.Bus.Liste.clear();
    S.Trennen();
    ASSERT_TRUE(A.Bis([&] { return A.Ziel.Bus.Anzahl(WM_GETRENNT) == 1; }, 4000)) << Was;
    EXPECT_EQ(A.Ziel.Bus.Paare({WM_RECIEVE_POWEROFF, WM_GETRENNT}),
              (QList<QPair<int, int>>{{F.V.Nummer, 0}, {F.Getrennt, 0}}))
        << Was;
  }
}

// The station answers in the order of the commands: the reply to a question for a locomotive's
// direction and speed shows the values from before every command sent after the question. Such a
// reply takes back no newer step of that locomotive; the values no newer command set still come.
TEST(EcosStation, SpaeteAntwortNimmtKeinenNeuerenFahrbefehlZurueck) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  S.LoksImmerEinlesenSetzen(true);
  ASSERT_TRUE(A.Verbinden());
  ASSERT_TRUE(A.Angemeldet());
  for (TZentraleLokEintrag &E : TEcosStationTestZugang::LokListe(S)) E.InDatenbank = E.ID == "1000";
  auto Frage = [&] { S.AlleLoksAnmelden(); }; // request(1000, view), get(1000, dir, speed)
  struct TFall {
    const char *Was;
    std::function<void()> Tun;
    QStringList Fahrt; // the driving reports of locomotives 1000 (address 3) and 1001 (20)
  };
  const QList<TFall> Faelle = {
      {"no command after the question: both values as the station has them", [&] { Frage(); },
       {"dir 3 1", "speed 3 0"}},
      {"a step right after the question: the step stays, the direction comes",
       [&] { Frage(); S.LokSpeedSenden("1000", 60); }, {"dir 3 1"}},
      {"the step before the question: the reply knows it",
       [&] { S.LokSpeedSenden("1000", 60); Frage(); }, {"dir 3 1", "speed 3 60"}},
      {"a change of direction right after the question: the direction stays, the speed comes",
       [&] { Frage(); S.LokDirSenden("1000", 0); }, {"speed 3 0"}},
      {"a step of another locomotive", [&] { Frage(); S.LokSpeedSenden("1001", 50); }, {"dir 3 1", "speed 3 0"}},
      {"a function after the question", [&] { Frage(); S.LokFunkSenden("1000", 65536 + 1); },
       {"dir 3 1", "speed 3 0"}},
      {"two questions with a step between: the first reply is late, the second current",
       [&] { Frage(); S.LokSpeedSenden("1000", 60); Frage(); }, {"dir 3 1", "dir 3 1", "speed 3 60"}},
      {"a turn, more questions than are kept, a step: the oldest reply matches none kept and counts as "
       "older than every command, so it takes back neither; the others know the turn",
       [&] {
         S.LokDirSenden("1000", 1);
         for (int i = 0; i <= TEcosStation::LokAbfragenMax; ++i) Frage();
         S.LokSpeedSenden("1000", 60);
       },
       QStringList(TEcosStation::LokAbfragenMax, QStringLiteral("dir 3 1"))},
  };
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Was);
    for (TFakeEcos::TLok &L : A.Fake.Loks) L.Speed = L.Richtung = 0;
    A.Ziel.Fahrt.clear();
    A.Fake.AufzeichnungLeeren();
    F.Tun();
    ASSERT_TRUE(A.Bis([&] {
      return S.Verbindung().Unbeantwortet() == 0 && S.Verbindung().Ausstehend() == 0 && S.Parser().AnzahlZeilen() == 0;
    }, 4000));
    A.Bis([] { return false; }, 100);
    EXPECT_EQ(Text(A.Ziel.Fahrt), Text(F.Fahrt)) << Text(A.Fake.Befehle());
  }
}

// A participant beside the program (a handheld) holds a turnout: the station refuses the control
// request and the set (error 25) and keeps the turnout where it was. The refusal of the newest set
// goes out with the position the station has as far as the kernel knows it; the log book names the
// accessory once until a set of it is carried out again, and the control request's error belongs
// to the set: the log book has it only when the set was carried out all the same. A control
// request that no set follows (the log-on's) has its error in the log book as before.
TEST(EcosStation, GehaltenerMagnetartikelWirdAlsAbgelehntGemeldet) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  S.MagnetArtImmerEinlesenSetzen(true);
  TLogBuchRekorder Log;
  A.Fake.Fehler("request(20001, control, force)", 25, "NERROR_NOCONTROL");
  ASSERT_TRUE(A.Verbinden());
  ASSERT_TRUE(A.Angemeldet());
  auto Anfragefehler = [&] { return int(Log.Zeilen().filter("NERROR_NOCONTROL").size()); };
  const int AnmeldungFehler = Anfragefehler();
  EXPECT_GE(AnmeldungFehler, 1) << Text(Log.Zeilen());
  EXPECT_EQ(AnmeldungFehler, Log.Zeilen().filter("auf request(20001, control, force)").size()) << Text(Log.Zeilen());
  auto Fertig = [&] {
    return A.Bis([&] {
      return S.Verbindung().Unbeantwortet() == 0 && S.Verbindung().Ausstehend() == 0 && S.Parser().AnzahlZeilen() == 0;
    }, 4000);
  };
  auto Schalten = [&](std::initializer_list<std::pair<int, int>> Befehle) {
    A.Ziel.Magnet.clear();
    for (const auto &[Nr, Stellung] : Befehle) S.MagnetSchalten(Nr, Stellung);
    EXPECT_TRUE(Fertig());
    return Text(A.Ziel.Magnet);
  };
  auto Logzeilen = [&](const QString &Artikel) {
    return int(Log.Zeilen().filter("Magnetartikel " + Artikel + " nicht geschaltet").size());
  };
  const std::string Gehalten5 = "change 5 1 | abgelehnt 5 1 25 (controlled by somebody else)";

  EXPECT_EQ(Schalten({{5, 1}}), "angenommen 5 1");
  ASSERT_TRUE(A.Fake.Halten("20000"));
  EXPECT_EQ(Schalten({{5, 0}}), Gehalten5);
  EXPECT_EQ(A.Fake.Artikel("20000")->Zustand, 1);
  EXPECT_EQ(Schalten({{5, 0}}), Gehalten5);
  EXPECT_EQ(Logzeilen("5 (20000)"), 1) << Text(Log.Zeilen());
  EXPECT_TRUE(Log.Zeilen().filter("25 (controlled by somebody else)").size() == 1) << Text(Log.Zeilen());
  EXPECT_EQ(Anfragefehler(), AnmeldungFehler) << Text(Log.Zeilen());
  // not switched since the log-on: the station's position is not known
  ASSERT_TRUE(A.Fake.Halten("20001"));
  EXPECT_EQ(Schalten({{6, 1}}), "abgelehnt 6 -1 25 (controlled by somebody else)");
  // the hold ends: the next command switches; held again, the log book tells it again
  ASSERT_TRUE(A.Fake.Halten("20000", false));
  EXPECT_EQ(Schalten({{5, 0}}), "angenommen 5 0");
  EXPECT_EQ(A.Fake.Artikel("20000")->Zustand, 0);
  ASSERT_TRUE(A.Fake.Halten("20000"));
  EXPECT_EQ(Schalten({{5, 1}}), "change 5 0 | abgelehnt 5 0 25 (controlled by somebody else)");
  EXPECT_EQ(Logzeilen("5 (20000)"), 2) << Text(Log.Zeilen());
  // a refused set with a newer one on its way: only the newest counts
  ASSERT_TRUE(A.Fake.Halten("20000", false));
  A.Fake.Fehler("set(20000, state[1])", 25, "controlled by somebody else");
  EXPECT_EQ(Schalten({{5, 1}, {5, 0}}), "angenommen 5 0");
  // the control request alone refused, the set carried out: switched
  A.Fake.SkriptLeeren();
  A.Fake.Fehler("request(20000, control)", 25, "NERROR_NOCONTROL");
  EXPECT_EQ(Schalten({{5, 1}}), "angenommen 5 1");
  EXPECT_EQ(A.Fake.Befehle().filter("set(20000").size(), A.Fake.Befehle().filter("request(20000, control)").size());
  EXPECT_EQ(Anfragefehler(), AnmeldungFehler + 1) << Text(Log.Zeilen());
  EXPECT_EQ(Log.Zeilen().filter("auf request(20000, control)").size(), 1) << Text(Log.Zeilen());
}

// A driving set the station refuses (error 21 for a step it does not take) is reported back as the value the station has: the panel goes
// back to the last step and direction the station accepted, and the refusal goes out for the
// locomotive's address (WM_LOK_ABGELEHNT) as any refused set does. Nothing more is sent.
TEST(EcosStation, AbgelehnterFahrbefehlMeldetDenWertDerStation) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  S.LoksImmerEinlesenSetzen(true);
  ASSERT_TRUE(A.Verbinden());
  ASSERT_TRUE(A.Angemeldet());
  for (TZentraleLokEintrag &E : TEcosStationTestZugang::LokListe(S)) E.InDatenbank = E.ID == "1000";
  auto Fertig = [&] {
    return A.Bis([&] {
      return S.Verbindung().Unbeantwortet() == 0 && S.Verbindung().Ausstehend() == 0 && S.Parser().AnzahlZeilen() == 0;
    }, 4000);
  };
  auto Tun = [&](const std::function<void()> &Was) {
    A.Ziel.Fahrt.clear();
    Was();
    EXPECT_TRUE(Fertig());
    return Text(A.Ziel.Fahrt);
  };
  // the log-on's question: the station has speed 0, forward
  EXPECT_EQ(Tun([&] { S.AlleLoksAnmelden(); }), "dir 3 1 | speed 3 0");
  EXPECT_EQ(Tun([&] { S.LokSpeedSenden("1000", 40); }), "");
  A.Fake.Fehler("set(1000, speed[64])", 21, "integer out of range at 16");
  EXPECT_EQ(Tun([&] { S.LokSpeedSenden("1000", 64); }), "speed 3 40 | abgelehnt 3 21 (integer out of range at 16)");
  // a question sent before the refused step: its reply counts once the step is refused
  A.Fake.Fehler("set(1000, speed[70])", 21, "integer out of range at 16");
  EXPECT_EQ(Tun([&] {
    S.AlleLoksAnmelden();
    S.LokSpeedSenden("1000", 70);
  }), "dir 3 1 | speed 3 40 | abgelehnt 3 21 (integer out of range at 16)");
  A.Fake.Fehler("set(1000 , dir[1])", 21, "integer out of range at 15");
  EXPECT_EQ(Tun([&] { S.LokDirSenden("1000", 0); }), "dir 3 1 | abgelehnt 3 21 (integer out of range at 15)");
  // a refused step with a newer one on its way: the newer one decides
  A.Fake.SkriptLeeren();
  A.Fake.Fehler("set(1000, speed[50])", 21, "integer out of range at 16");
  EXPECT_EQ(Tun([&] {
    S.LokSpeedSenden("1000", 50);
    S.LokSpeedSenden("1000", 30);
  }), "");
  EXPECT_EQ(A.Fake.Lok("1000")->Speed, 30);
}

// Another participant drives a locomotive and the station keeps it against the program's force
// (error 25): each refused speed set puts the panel back to the station's speed and goes out as
// WM_LOK_ABGELEHNT for the locomotive's address; the log book has it once per refusal episode, the
// control request's error belonging to it; a set carried out ends the episode.
TEST(EcosStation, FremdGefahreneLokWirdAlsAbgelehntGemeldet) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  S.LoksImmerEinlesenSetzen(true);
  ASSERT_TRUE(A.Verbinden());
  ASSERT_TRUE(A.Angemeldet());
  TLogBuchRekorder Log;
  auto Fahren = [&](int Speed) {
    A.Ziel.Fahrt.clear();
    S.LokSpeedSenden("1000", Speed);
    EXPECT_TRUE(A.Bis([&] {
      return S.Verbindung().Unbeantwortet() == 0 && S.Verbindung().Ausstehend() == 0 && S.Parser().AnzahlZeilen() == 0;
    }, 4000));
    return Text(A.Ziel.Fahrt);
  };
  auto Gesagt = [&] { return int(Log.Zeilen().filter("Lok 1000 nicht gefahren, die Zentrale lehnt ab : 25").size()); };
  const std::string Abgelehnt = "speed 3 40 | abgelehnt 3 25 (controlled by somebody else)";

  EXPECT_EQ(Fahren(40), "");
  ASSERT_TRUE(A.Fake.Halten("1000", true, true));
  EXPECT_EQ(Fahren(50), Abgelehnt);
  EXPECT_EQ(Fahren(60), Abgelehnt);
  EXPECT_TRUE(LokIstAbgelehnt(3));
  EXPECT_EQ(Gesagt(), 1) << Text(Log.Zeilen());
  EXPECT_TRUE(Log.Zeilen().filter("request(1000").isEmpty()) << Text(Log.Zeilen());
  EXPECT_EQ(A.Fake.Lok("1000")->Speed, 40);
  // the hold ends: carried out; held again, a new episode
  ASSERT_TRUE(A.Fake.Halten("1000", false));
  EXPECT_EQ(Fahren(40), "");
  EXPECT_FALSE(LokIstAbgelehnt(3));
  ASSERT_TRUE(A.Fake.Halten("1000", true, true));
  EXPECT_EQ(Fahren(20), Abgelehnt);
  EXPECT_EQ(Gesagt(), 2) << Text(Log.Zeilen());
}

// Whatever the station's error for a refused speed set (11 for an option it does not know, 21 for
// a step out of range, 25 for a locomotive another participant controls), the panel stepping its
// speed gives one log-book line per refusal episode: ten steps one by one, then ten at once (the
// older sets of the burst refused too); every reply is in the station window, each refused newest
// set goes out as WM_LOK_ABGELEHNT. A set carried out ends the episode, and the next refusal is
// told again.
TEST(EcosStation, AbgelehnteFahrstufenJedesFehlersEinmalGesagt) {
  const struct {
    int Code;
    const char *Text;
  } Faelle[] = {{11, "unknown option at 9"}, {21, "integer out of range at 16"}, {25, "controlled by somebody else"}};
  for (const auto &Fall : Faelle) {
    SCOPED_TRACE(Fall.Code);
    AblehnungenVergessen(); // the case before ended in a refusal
    TAufbau A(EcosVarianteEC2());
    TEcosStation &S = A.Station;
    S.LoksImmerEinlesenSetzen(true);
    ASSERT_TRUE(A.Verbinden());
    ASSERT_TRUE(A.Angemeldet());
    TLogBuchRekorder Log;
    auto Fertig = [&] {
      return A.Bis([&] {
        return S.Verbindung().Unbeantwortet() == 0 && S.Verbindung().Ausstehend() == 0 && S.Parser().AnzahlZeilen() == 0;
      }, 4000);
    };
    const QString Grund = QStringLiteral("%1 (%2)").arg(Fall.Code).arg(QString::fromLatin1(Fall.Text));
    const QString Zeile = QStringLiteral("Lok 1000 nicht gefahren, die Zentrale lehnt ab : ") + Grund;
    auto Gesagt = [&] { return int(Log.Zeilen().filter(QStringLiteral("Lok 1000")).size()); };
    auto Abgelehnt = [&] { return int(A.Ziel.Fahrt.filter(QStringLiteral("abgelehnt 3 ") + Grund).size()); };
    S.LokSpeedSenden("1000", 40);
    ASSERT_TRUE(Fertig());
    for (int Speed = 41; Speed <= 60; ++Speed) A.Fake.Fehler(QStringLiteral("set(1000, speed[%1])").arg(Speed), Fall.Code, Fall.Text);
    A.Ziel.Infos.clear();
    A.Ziel.Fahrt.clear();
    for (int Speed = 41; Speed <= 50; ++Speed) {
      S.LokSpeedSenden("1000", Speed);
      ASSERT_TRUE(Fertig());
    }
    EXPECT_EQ(Abgelehnt(), 10) << Text(A.Ziel.Fahrt);
    for (int Speed = 51; Speed <= 60; ++Speed) S.LokSpeedSenden("1000", Speed);
    ASSERT_TRUE(Fertig());
    EXPECT_TRUE(LokIstAbgelehnt(3));
    EXPECT_EQ(Text(Log.Zeilen()), Text({QStringLiteral("ECOS 2 : ") + Zeile}));
    EXPECT_EQ(A.Ziel.Infos.filter(Zeile).size(), 20) << Text(A.Ziel.Infos);
    EXPECT_EQ(Abgelehnt(), 11) << Text(A.Ziel.Fahrt);
    // carried out: the episode ends; refused again, a new one
    S.LokSpeedSenden("1000", 30);
    ASSERT_TRUE(Fertig());
    EXPECT_FALSE(LokIstAbgelehnt(3));
    S.LokSpeedSenden("1000", 45);
    ASSERT_TRUE(Fertig());
    EXPECT_EQ(Gesagt(), 2) << Text(Log.Zeilen());
  }
}

// The protocol replies of the whole-list import find their locomotive by its id, also after the
// list was sorted or replaced, and every node with that id gets it.
TEST(EcosStation, ProtokollAntwortTrifftIhreLokAuchNachSortierenUndNeuerListe) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  auto Lok = [](const char *Id, const char *Name) {
    TZentraleLokEintrag E;
    E.ID = QString::fromLatin1(Id);
    E.Name = QString::fromLatin1(Name);
    E.Protokoll = QStringLiteral("DCC");
    return E;
  };
  auto Protokolle = [&] {
    QStringList L;
    for (const TZentraleLokEintrag &E : S.LokListe()) L << E.ID + QLatin1Char(':') + E.Protokoll + QString::number(E.Fahrstufen);
    return L.join(QLatin1Char(' ')).toStdString();
  };
  TEcosStationTestZugang::LokListe(S) = {Lok("1000", "C"), Lok("1001", "A"), Lok("1002", "B"), Lok("1001", "D")};
  S.LokProtokol_Einfugen("1001", "MM14");
  EXPECT_EQ(Protokolle(), "1000:DCC0 1001:MOTOROLA14 1002:DCC0 1001:MOTOROLA14");
  S.LokListeSortieren(1, false); // A B C D
  S.LokProtokol_Einfugen("1000", "MMFKT");
  S.LokProtokol_Einfugen("1002", "DCC128");
  S.LokProtokol_Einfugen("1003", "MM14"); // not in the list: nothing
  S.LokProtokol_Einfugen("1001", "unbekannt"); // no such protocol: nothing
  EXPECT_EQ(Protokolle(), "1001:MOTOROLA14 1002:DCC128 1000:MFX128 1001:MOTOROLA14");
  // The example list replaces it (same length, other ids).
  S.LoksVSTDummy();
  S.LokProtokol_Einfugen("1078", "DCC28");
  EXPECT_EQ(S.LokListe().at(1).ID, "1078");
  EXPECT_EQ(S.LokListe().at(1).Protokoll, "DCC");
  EXPECT_EQ(S.LokListe().at(1).Fahrstufen, 28);
}

// The log-on's protocol reply sets each locomotive's protocol and speed steps as its lines come,
// parser step by parser step: with many locomotives, a reply in another order than the list and
// one pass per step, the list ends complete and right, and a view that reads again only the cells
// it hears of (all of them on a reset) shows every row's final protocol and steps.
TEST(EcosStation, AnmeldungSetztDieProtokolleVielerLoksStueckweise) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  TEcosStationTestZugang::Parser(S).SchrittBudgetSetzen(0);
  const struct {
    const char *Wort, *Protokoll;
    int Fahrstufen;
  } Arten[] = {{"DCC28", "DCC", 28}, {"MM14", "MOTOROLA", 14}, {"MMFKT", "MFX", 128}, {"DCC128", "DCC", 128}};
  const int Anzahl = 1500;
  A.Fake.Loks.clear();
  QStringList Antwort;
  for (int i = 0; i < Anzahl; ++i)
    A.Fake.Loks.append({QString::number(1000 + i), i + 1, QStringLiteral("Lok %1").arg(i), QString::fromLatin1(Arten[i % 4].Wort)});
  // Odd ids first, each half from the back; an id the list lacks and a word no protocol has.
  for (int Rest : {1, 0})
    for (int i = Anzahl - 1; i >= 0; --i)
      if (i % 2 == Rest) Antwort << QStringLiteral("%1 protocol[%2]").arg(1000 + i).arg(QString::fromLatin1(Arten[i % 4].Wort));
  Antwort.insert(Anzahl / 2, QStringLiteral("9999 protocol[DCC28]"));
  Antwort.insert(Anzahl / 3, QStringLiteral("1003 protocol[keins]")); // 1003 keeps the word read before it
  A.Fake.Antwort(QStringLiteral("queryObjects(10, protocol)"), Antwort);
  S.LoksImmerEinlesenSetzen(true);

  // What a view shows of columns "Protocol" (3) and "Fahrstufen" (4): a cell is read again only
  // when the view hears of it (a reset, or a change whose range holds its row and its column).
  QList<QString> Gezeigt[2];
  const auto Zelle = [&](int Zeile, int Spalte) {
    const TEcosLokModell &M = S.LokModell();
    return M.data(M.index(Zeile, Spalte)).toString();
  };
  QObject Kontext; // gone before the station
  const auto Neu = [&] {
    for (int Spalte : {3, 4}) {
      Gezeigt[Spalte - 3].clear();
      for (int i = 0; i < S.LokModell().rowCount(); ++i) Gezeigt[Spalte - 3] << Zelle(i, Spalte);
    }
  };
  QObject::connect(&S.LokModell(), &QAbstractItemModel::modelReset, &Kontext, Neu);
  QObject::connect(&S.LokModell(), &QAbstractItemModel::rowsInserted, &Kontext, Neu);
  QObject::connect(&S.LokModell(), &QAbstractItemModel::dataChanged, &Kontext,
                   [&](const QModelIndex &Von, const QModelIndex &Bis) {
                     for (int Spalte : {3, 4}) {
                       if (Spalte < Von.column() || Spalte > Bis.column()) continue;
                       ASSERT_LT(Bis.row(), Gezeigt[Spalte - 3].size());
                       for (int i = Von.row(); i <= Bis.row(); ++i) Gezeigt[Spalte - 3][i] = Zelle(i, Spalte);
                     }
                   });
  const auto GezeigtIn = [&](int i) { return Gezeigt[0].value(i) + QLatin1Char('/') + Gezeigt[1].value(i); };
  ASSERT_TRUE(A.Verbinden());
  // Checked as the import ends: later steps of the log-on tell the views of every row anyway.
  ASSERT_TRUE(A.Bis([&] { return S.Anmeldeschritt() >= 5 && S.LokProtokolleEingelesen(); }));
  ASSERT_EQ(S.LokListe().size(), Anzahl);
  ASSERT_EQ(Gezeigt[0].size(), Anzahl);
  ASSERT_EQ(Gezeigt[1].size(), Anzahl);
  int Falsch = 0;
  for (int i = 0; i < Anzahl; ++i) {
    const TZentraleLokEintrag &E = S.LokListe().at(i);
    const QString Soll = QString::fromLatin1(Arten[i % 4].Protokoll) + QLatin1Char('/') + QString::number(Arten[i % 4].Fahrstufen);
    EXPECT_EQ(E.ID, QString::number(1000 + i));
    if (E.Protokoll + QLatin1Char('/') + QString::number(E.Fahrstufen) != Soll || GezeigtIn(i) != Soll)
      if (++Falsch <= 5)
        ADD_FAILURE() << "Zeile " << i << ": Liste " << E.Protokoll.toStdString() << '/' << E.Fahrstufen << ", gezeigt "
                      << GezeigtIn(i).toStdString() << ", soll " << Soll.toStdString();
  }
  EXPECT_EQ(Falsch, 0);
  // The file has them too.
  ASSERT_TRUE(A.Angemeldet());
  EXPECT_EQ(A.Datei("ECOS2Loks.lda"), EcosLokListeSchreiben(S.LokListe(), 28));
}

// The nodes of a long address-and-name reply are built in pieces after its end line, the list
// from before shown meanwhile; the list and its views change once, when the last node is built. A
// connection lost before that leaves the list from before, a list file opened before that gives
// the file's list, and nothing of the reply comes later.
TEST(EcosStation, KnotenEinerLangenAntwortEntstehenStueckweise) {
  enum class TDazwischen { Nichts, Trennen, DateiOeffnen };
  for (const TDazwischen Was : {TDazwischen::Nichts, TDazwischen::Trennen, TDazwischen::DateiOeffnen}) {
    const bool Trennen = Was == TDazwischen::Trennen;
    SCOPED_TRACE(Trennen ? "connection lost meanwhile" : Was == TDazwischen::DateiOeffnen ? "list file opened meanwhile" : "built to the end");
    TAufbau A(EcosVarianteEC2());
    TEcosStation &S = A.Station;
    TZentraleLokEintrag L0, L1;
    L0.ID = "1000", L0.Adresse = 3, L0.Name = "Alte 01", L0.Protokoll = "DCC", L0.Fahrstufen = 28;
    L1.ID = "1001", L1.Adresse = 20, L1.Name = "Alte 200", L1.Protokoll = "MOTOROLA", L1.Fahrstufen = 14;
    TEcosStationTestZugang::LokListe(S) = {L0, L1};
    S.LokModell().Aktualisieren();
    const QByteArray Vorher = EcosLokListeSchreiben(S.LokListe(), 28);
    TEcosParser &P = TEcosStationTestZugang::Parser(S);
    P.SchrittBudgetSetzen(0);
    const QString Abfrage = EcosSammelBefehl(TEcosErfassung::LokNamen);
    P.SammelAbfrageGesendet(TEcosErfassung::LokNamen);
    QStringList Antwort{QStringLiteral("<REPLY ") + Abfrage + QLatin1Char('>')};
    for (int i = 0; i < 50; ++i) Antwort << QStringLiteral("%1 name[\"Lok %2\"] addr[%3]").arg(1050 + i).arg(i).arg(i + 1);
    Antwort << QStringLiteral("<END 0 (OK)>");
    P.StationsZeilen(Antwort);
    QSignalSpy Neu(&S.LokModell(), &QAbstractItemModel::modelReset);
    for (int n = 0; n < 1000 && P.AnzahlZeilen() > 0; ++n) P.MeldungenAuswerten();
    ASSERT_EQ(P.AnzahlZeilen(), 0);
    ASSERT_FALSE(S.LokAdressenEingelesen());
    EXPECT_EQ(EcosLokListeSchreiben(S.LokListe(), 28), Vorher) << "the list changed before its nodes were built";
    EXPECT_EQ(Neu.count(), 0);
    if (Trennen) S.ClientSocketDisconnect();
    // the project's list file, one locomotive the reply does not have
    TZentraleLokEintrag L2;
    L2.ID = "1077", L2.Adresse = 77, L2.Name = "Aus der Datei", L2.Protokoll = "DCC", L2.Fahrstufen = 28;
    const QByteArray Datei = EcosLokListeSchreiben({L2}, 28);
    if (Was == TDazwischen::DateiOeffnen) {
      ASSERT_TRUE(QDir().mkpath(A.Ordner.path() + QStringLiteral("/Projekte/Anlage")));
      QFile D(A.Ordner.path() + QStringLiteral("/Projekte/Anlage/ECOS2Loks.lda"));
      ASSERT_TRUE(D.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(D.write(Datei), Datei.size());
      D.close();
      S.Open_LokListe();
      ASSERT_EQ(EcosLokListeSchreiben(S.LokListe(), 28), Datei);
    }
    for (int n = 0; n < 100; ++n) TZeitBasis::Instanz().Vorruecken(0);
    if (Was == TDazwischen::DateiOeffnen) {
      EXPECT_EQ(EcosLokListeSchreiben(S.LokListe(), 28), Datei) << "the reply's nodes replaced the opened list";
      EXPECT_EQ(S.LokModell().rowCount(), 1);
      EXPECT_FALSE(S.LokAdressenEingelesen());
    } else if (Trennen) {
      EXPECT_EQ(EcosLokListeSchreiben(S.LokListe(), 28), Vorher);
      EXPECT_FALSE(S.LokEinlesenLaeuft());
      EXPECT_EQ(Neu.count(), 0);
    } else {
      EXPECT_TRUE(S.LokAdressenEingelesen());
      EXPECT_TRUE(S.LokEinlesenLaeuft()); // the protocols are still to come
      ASSERT_EQ(S.LokListe().size(), 50);
      for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(S.LokListe()[i].ID, QString::number(1050 + i));
        EXPECT_EQ(S.LokListe()[i].Adresse, i + 1);
      }
      EXPECT_EQ(Neu.count(), 1);
      EXPECT_EQ(S.LokModell().rowCount(), 50);
    }
  }
}

// The log-on's protocol reply sets the rows of the station's list as its lines come, but ends with
// an error: the list from before is put back, each row and what the views show of it as before,
// and the file is not written.
TEST(EcosStation, ProtokollAntwortMitFehlerendeLaesstDieAlteListe) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  TZentraleLokEintrag L0, L1;
  L0.ID = "1000", L0.Adresse = 3, L0.Name = "Alte 01", L0.Protokoll = "DCC", L0.Fahrstufen = 28;
  L1.ID = "1001", L1.Adresse = 20, L1.Name = "Alte 200", L1.Protokoll = "MOTOROLA", L1.Fahrstufen = 14;
  TEcosStationTestZugang::LokListe(S) = {L0, L1};
  S.Save_LokListe();
  const QByteArray Vorher = A.Datei("ECOS2Loks.lda");
  ASSERT_EQ(Vorher, EcosLokListeSchreiben(S.LokListe(), 28));
  S.LokModell().Aktualisieren();
  A.Fake.Antwort(QStringLiteral("queryObjects(10, protocol)"),
                 {QStringLiteral("1001 protocol[DCC128]"), QStringLiteral("1000 protocol[MMFKT]"),
                  QStringLiteral("1001 protocol[MM27]")},
                 15, QStringLiteral("unknown option"));
  S.LoksImmerEinlesenSetzen(true);
  ASSERT_TRUE(A.Verbinden());
  ASSERT_TRUE(A.Bis([&] { return S.Anmeldeschritt() >= 5 && S.LokProtokolleEingelesen(); }));
  EXPECT_TRUE(A.Fake.Befehle().contains(QStringLiteral("queryObjects(10, protocol)")));
  EXPECT_EQ(EcosLokListeSchreiben(S.LokListe(), 28), Vorher);
  const TEcosLokModell &M = S.LokModell();
  EXPECT_EQ(M.data(M.index(0, 1)).toString() + M.data(M.index(0, 3)).toString() + M.data(M.index(0, 4)).toString(),
            "Alte 01DCC28");
  EXPECT_EQ(M.data(M.index(1, 1)).toString() + M.data(M.index(1, 3)).toString() + M.data(M.index(1, 4)).toString(),
            "Alte 200MOTOROLA14");
  ASSERT_TRUE(A.Angemeldet());
  EXPECT_EQ(A.Datei("ECOS2Loks.lda"), Vorher);
}

// The log-on's address query failed (its reply past the capture's cap, refused, or without a line
// that reads): the list that stays is not the station's, so the later steps of that log-on leave it
// and its file alone byte for byte (no protocol of the station's other locomotive 1002 lands on the
// kept 1002), the log-on goes on to its end, and the log book tells of the failure once.
TEST(EcosStation, GescheiterteAdressAbfrageLaesstListeUndDateiInDenSpaeterenSchritten) {
  enum class TArt { UeberDerGrenze, Abgelehnt, Unlesbar };
  struct TFall {
    const char *Was;
    TArt Art;
    const char *Zeile; // the log-book line of the failure holds this
  };
  for (const TFall F : {TFall{"past the cap", TArt::UeberDerGrenze, "Loks nicht eingelesen"},
                        TFall{"refused", TArt::Abgelehnt, "Loks nicht eingelesen"},
                        TFall{"no line reads", TArt::Unlesbar, "keine Lok der Antwort lesbar"}}) {
    SCOPED_TRACE(F.Was);
    TAufbau A(EcosVarianteEC2());
    TEcosStation &S = A.Station;
    TZentraleLokEintrag L0, L1;
    L0.ID = "1000", L0.Adresse = 3, L0.Name = "V 60", L0.Protokoll = "DCC", L0.Fahrstufen = 28;
    L1.ID = "1002", L1.Adresse = 12, L1.Name = QString::fromUtf8("Köf II"), L1.Protokoll = "DCC", L1.Fahrstufen = 14;
    TEcosStationTestZugang::LokListe(S) = {L0, L1};
    S.Save_LokListe();
    const QByteArray Vorher = A.Datei("ECOS2Loks.lda");
    ASSERT_EQ(Vorher, EcosLokListeSchreiben(S.LokListe(), 28));
    // The station's locomotive 1002 is another one, of another protocol.
    A.Fake.Loks = {{"1000", 3, "V 60", "DCC28"}, {"1002", 44, "BR 44", "MMFKT"}};
    const QString Abfrage = EcosSammelBefehl(TEcosErfassung::LokNamen);
    if (F.Art == TArt::UeberDerGrenze) {
      QStringList Zeilen;
      for (int i = 0; i <= TEcosParser::ErfassungMaxZeilen; ++i)
        Zeilen << QStringLiteral("%1 name[\"Lok %2\"] addr[%3]").arg(1000 + i % 9000).arg(i).arg(i % 9999 + 1);
      A.Fake.Antwort(Abfrage, Zeilen);
    } else if (F.Art == TArt::Abgelehnt) {
      A.Fake.Fehler(Abfrage, 11, QStringLiteral("unknown option at 18"));
    } else {
      A.Fake.Antwort(Abfrage, {QStringLiteral("1000 addr[3]"), QStringLiteral("1002 name[\"BR 44\"] addr[x]")});
    }
    TLogBuchRekorder Log;
    S.LoksImmerEinlesenSetzen(true);
    S.MagnetArtImmerEinlesenSetzen(true);
    ASSERT_TRUE(A.Verbinden());
    ASSERT_TRUE(A.Angemeldet());
    EXPECT_TRUE(S.S88ModuleEingelesen()); // the steps after the locomotives ran
    ASSERT_EQ(S.LokListe().size(), 2);
    EXPECT_EQ(S.LokListe()[1].Protokoll, "DCC");
    EXPECT_EQ(S.LokListe()[1].Fahrstufen, 14);
    EXPECT_EQ(EcosLokListeSchreiben(S.LokListe(), 28), Vorher);
    EXPECT_EQ(A.Datei("ECOS2Loks.lda"), Vorher);
    const QStringList Lokliste = Log.Zeilen().filter(QStringLiteral("Lok"));
    ASSERT_EQ(Lokliste.filter(QStringLiteral("Lokliste")).size(), 1) << Text(Log.Zeilen());
    EXPECT_TRUE(Lokliste.filter(QStringLiteral("Lokliste"))[0].contains(QString::fromUtf8(F.Zeile))) << Text(Log.Zeilen());
    EXPECT_TRUE(Lokliste.filter(QStringLiteral("Protokoll")).isEmpty()) << Text(Log.Zeilen());
    // The cap's reason once, in the import's line, not in the parser's too.
    if (F.Art == TArt::UeberDerGrenze) {
      EXPECT_EQ(Log.Zeilen().filter(QStringLiteral("Antwort mehr als")).size(), 1) << Text(Log.Zeilen());
    }
  }
}

// A list save refused (the list file is a link) gives one log-book line, the writer's, which names
// the file and the reason; the file the link points at stays as it was.
TEST(EcosStation, AbgelehntesSpeichernDerListeGibtEineZeile) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  const QString Draussen = A.Ordner.path() + QStringLiteral("/anderswo.lda");
  {
    QFile F(Draussen);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("FREMD");
  }
  ASSERT_TRUE(QDir().mkpath(A.Ordner.path() + QStringLiteral("/Projekte/Anlage")));
  const QString Datei = A.Ordner.path() + QStringLiteral("/Projekte/Anlage/ECOS2Loks.lda");
  ASSERT_TRUE(QFile::link(Draussen, Datei));
  // The user sees the log book of both: the platform's lines reach it through the frame.
  struct TWeiter : TMeldungDienst {
    void LogBuchZeile(const QString &Text) override { LogBuchEintrag(Text, 1); }
  } Weiter;
  TMeldungDienst *Vorher = MeldungDienstSetzen(&Weiter);
  TLogBuchRekorder Log;
  S.LoksVSTDummy();
  S.Save_LokListe();
  S.ListenSchreibenAbwarten();
  MeldungDienstSetzen(Vorher);
  const QStringList Zeilen = Log.Zeilen().filter(QStringLiteral("ECOS2Loks.lda"));
  ASSERT_EQ(Zeilen.size(), 1) << Text(Log.Zeilen());
  EXPECT_TRUE(Zeilen[0].contains(QString::fromUtf8("symbolische Verknüpfung"))) << Zeilen[0].toStdString();
  QFile F(Draussen);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), "FREMD");
}

// The view and control marks are columns of the list: the views hear of each row whose marks the
// station's replies or the disconnect change, and of no other.
TEST(EcosStation, SichtUndSteuerMarkenErreichenDieAnsichten) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  QList<TZentraleLokEintrag> Liste;
  for (const char *Id : {"1000", "1001", "1002", "1001"}) {
    TZentraleLokEintrag E;
    E.ID = QString::fromLatin1(Id);
    Liste << E;
  }
  TEcosStationTestZugang::LokListe(S) = Liste;
  S.LokModell().Geaendert();
  QSignalSpy Spy(&S.LokModell(), &QAbstractItemModel::dataChanged);
  // The rows each notification names (every one a single row).
  const auto Zeilen = [&] {
    QStringList L;
    for (const QList<QVariant> &Args : std::as_const(Spy)) {
      const QModelIndex Von = Args.at(0).toModelIndex(), Bis = Args.at(1).toModelIndex();
      L << (Von.row() == Bis.row() ? QString::number(Von.row()) : QStringLiteral("%1-%2").arg(Von.row()).arg(Bis.row()));
    }
    Spy.clear();
    return L.join(QLatin1Char(' ')).toStdString();
  };
  const auto Spalte = [&](int Zeile) { return S.LokModell().data(S.LokModell().index(Zeile, 7)).toString().toStdString(); };
  struct TFall {
    const char *Was;
    std::function<void()> Aktion;
    const char *Zeilen;
    const char *Marken; // column "View" of the four rows
  };
  const TFall Faelle[] = {
      {"view granted", [&] { S.SetzeLokAlsView("1001", true); }, "1 3", "**** View **** View"},
      {"view again", [&] { S.SetzeLokAlsView("1001", true); }, "", "**** View **** View"},
      {"control taken", [&] { S.SetzeLokAlsControl("1000", true); }, "0", "Control View **** View"},
      {"control lost", [&] { S.SetzeLokAlsControl("1000", false); }, "0", "**** View **** View"},
      {"control of a viewed one", [&] { S.SetzeLokAlsControl("1001", true); }, "1 3", "**** Control **** Control"},
      {"unknown id", [&] { S.SetzeLokAlsView("1099", true); }, "", "**** Control **** Control"},
      {"disconnect", [&] { S.Trennen(); }, "1 3", "**** **** **** ****"},
  };
  for (const TFall &F : Faelle) {
    F.Aktion();
    EXPECT_EQ(Zeilen(), F.Zeilen) << F.Was;
    EXPECT_EQ(Spalte(0) + " " + Spalte(1) + " " + Spalte(2) + " " + Spalte(3), F.Marken) << F.Was;
  }
}

namespace {
// Lets the program and the fake station work in real time for Ms milliseconds (the parser's worker
// on its real 30 ms tick), then the virtual clock again.
void EchtLaufen(qint64 Ms, const std::function<bool()> &Fertig = {}) {
  TZeitBasis::Instanz().VirtuellSetzen(false);
  QElapsedTimer Uhr;
  Uhr.start();
  while (Uhr.elapsed() < Ms && !(Fertig && Fertig()))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  TZeitBasis::Instanz().VirtuellSetzen(true);
}
} // namespace

// A station that sends lines the program does not know faster than the parser takes them (the
// parser held to one line a step until the bound is reached, then at its own pace): the parser's
// queue never holds more than its bound (and one portion of the link), every line is taken in its
// order, none is lost, and an event sent after the flood is taken as soon as the lines before it
// are. The flood is counted in lines, so the pace of the machine does not matter.
TEST(EcosStation, UnbekannteZeilenMitVollerGeschwindigkeitBleibenBeschraenkt) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  ASSERT_TRUE(A.Verbinden());
  ASSERT_TRUE(A.Angemeldet());
  ASSERT_TRUE(A.Bis([&] { return S.Parser().AnzahlZeilen() == 0 && S.Verbindung().Unbeantwortet() == 0; }, 4000));
  A.Ziel.Zaehlen = QStringLiteral("unbekannte Zeile");
  A.Ziel.MeisteInWarteschlange = 0;
  A.Ziel.Power.clear();
  QByteArray Block;
  const int ZeilenJeBlock = 1000;
  for (int i = 0; i < ZeilenJeBlock; ++i) Block += "unbekannte Zeile " + QByteArray::number(100000 + i) + "\n";
  // two and a half times the bound
  const qint64 Bloecke = 5 * TEcosStation::EmpfangMaxZeilen / ZeilenJeBlock / 2;
  const qint64 Gesendet = Bloecke * ZeilenJeBlock;
  TEcosParser &P = TEcosStationTestZugang::Parser(S);
  P.SchrittBudgetSetzen(0);
  A.Fake.Fluten(Block, Bloecke);
  EchtLaufen(30000, [&] { return A.Ziel.MeisteInWarteschlange >= TEcosStation::EmpfangMaxZeilen; });
  ASSERT_GE(A.Ziel.MeisteInWarteschlange, TEcosStation::EmpfangMaxZeilen) << "the flood did not reach the bound";
  P.SchrittBudgetSetzen(TEcosParser::StandardSchrittBudgetMs);
  EchtLaufen(60000, [&] { return A.Fake.FlutBloecke() == Bloecke; });
  ASSERT_EQ(A.Fake.FlutBloecke(), Bloecke);
  A.Fake.PowerEvent(true);
  EchtLaufen(60000, [&] { return !A.Ziel.Power.isEmpty(); });
  ASSERT_FALSE(A.Ziel.Power.isEmpty()) << "the event after the flood did not arrive";
  EXPECT_TRUE(A.Ziel.Power.last().first);
  // A portion of the link holds at most this many of these lines.
  const int Portion = int(TTcpLeitung::EmpfangsPortion / (Block.size() / ZeilenJeBlock)) + 1;
  EXPECT_LE(A.Ziel.MeisteInWarteschlange, TEcosStation::EmpfangMaxZeilen + Portion);
  EXPECT_EQ(A.Ziel.GenommenGezaehlt, Gesendet);
  EXPECT_EQ(A.Ziel.InfosGezaehlt, Gesendet);
  EXPECT_EQ(S.Parser().AnzahlZeilen(), 0);
  EXPECT_FALSE(S.Verbindung().EmpfangAngehalten());
}

// A bulk query whose reply never ends, the station sending its lines at full speed, and then the
// disconnect (the main menu's): the parser no longer takes lines, yet the queue stays within its
// bound, the disconnect's commands leave once the reply's time is up, and the link closes.
TEST(EcosStation, TrennenWaehrendEinerAntwortOhneEndeBleibtBeschraenkt) {
  TAufbau A(EcosVarianteEC2());
  TEcosStation &S = A.Station;
  ASSERT_TRUE(A.Verbinden());
  ASSERT_TRUE(A.Angemeldet());
  ASSERT_TRUE(A.Bis([&] { return S.Parser().AnzahlZeilen() == 0 && S.Verbindung().Unbeantwortet() == 0; }, 4000));
  const QString Befehl = EcosSammelBefehl(TEcosErfassung::LokNamen);
  A.Fake.NichtAntworten(Befehl);
  S.Senden(Befehl);
  ASSERT_TRUE(A.Bis([&] { return A.Fake.Befehle().contains(Befehl); }, 4000));
  A.Fake.AufzeichnungLeeren();
  A.Fake.Roh("<REPLY " + Befehl.toUtf8() + ">\n");
  QByteArray Block;
  for (int i = 0; i < 1000; ++i) Block += QByteArray::number(1000 + i % 9000) + " name[\"Zug " + QByteArray::number(i) + "\"] addr[" + QByteArray::number(i % 9999 + 1) + "]\n";
  A.Ziel.Zaehlen = QStringLiteral("1");
  A.Ziel.MeisteInWarteschlange = 0;
  A.Fake.Fluten(Block);
  EchtLaufen(1000);
  S.Trennen();
  EchtLaufen(30000, [&] { return !S.Verbindung().IstVerbunden() && !A.Fake.Verbunden(); });
  A.Fake.FlutBeenden();
  EXPECT_FALSE(S.Verbindung().IstVerbunden()) << "the disconnect did not end while the reply went on";
  const int Portion = int(TTcpLeitung::EmpfangsPortion / (Block.size() / 1000)) + 1;
  EXPECT_LE(A.Ziel.MeisteInWarteschlange, TEcosStation::EmpfangMaxZeilen + Portion);
  // The disconnect's commands reached the station, the last one too.
  EXPECT_TRUE(A.Fake.Befehle().contains(QStringLiteral("release(1, view)"))) << Text(A.Fake.Befehle());
}

}  // namespace KALVATRON_DATEI
