// The station locomotive list as plain code: station lines, protocol and function tables, the list
// file, sorting and the texts of the driving commands.

#include "plattform/BaumStrom.h"
#include "plattform/TextDatei.h"
#include "zentralen/ecos/EcosLokListe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

TZentraleLokEintrag BeispielLok() {
  TZentraleLokEintrag E;
  E.ID = QStringLiteral("1002");
  E.Adresse = 16;
  E.Name = QString::fromUtf8("Bär \"Ü\" €"); // € exists in Windows-1252
  E.Protokoll = QStringLiteral("MFX");
  E.Fahrstufen = 128;
  E.LokTyp = QStringLiteral("E-Lok");
  E.BildTyp = QStringLiteral("IMAGE_TYPE_INT");
  E.BildNr = 2;
  E.Angemeldet = true;
  E.View = true;
  E.Control = false;
  E.InDatenbank = true;
  E.FunktionVorhanden[3] = true;
  E.FunktionenName[3] = QStringLiteral("Horn");
  E.FunktionenName[5] = QStringLiteral("kept while absent");
  E.FunktionVorhanden[28] = true;
  return E;
}

} // namespace

TEST(EcosLokListe, StationsZeilenInJederReihenfolge) {
  struct TFall {
    const char *Zeile;
    bool Ok;
    const char *Id;
    int Adresse;
    const char *Name;
  } Faelle[] = {
      {"1000 name[\"BR 01\"] addr[3]", true, "1000", 3, "BR 01"},
      {"1001 addr[20] name[\"V 200\"]", true, "1001", 20, "V 200"},
      {"1003 name[\"Ein \"\"Zug\"\" ], mit [Klammer]\"] addr[0]", true, "1003", 0, "Ein \"Zug\" ], mit [Klammer]"},
      {"1004 name[\"Bär\"] protocol[MM14] addr[54]", true, "1004", 54, "Bär"},
      {"10x5 name[\"X\"] addr[5]", false, "", 0, ""},
      {"1006 name[\"ohne Adresse\"]", false, "", 0, ""},
      {"1007 name[\"X\"] addr[zwei]", false, "", 0, ""},
  };
  for (const TFall &F : Faelle) {
    TZentraleLokEintrag E;
    EXPECT_EQ(EcosLokZeileLesen(QString::fromUtf8(F.Zeile), E), F.Ok) << F.Zeile;
    if (!F.Ok) continue;
    EXPECT_EQ(E.ID, QString::fromLatin1(F.Id));
    EXPECT_EQ(E.Adresse, F.Adresse);
    EXPECT_EQ(E.Name, QString::fromUtf8(F.Name)) << F.Zeile;
    EXPECT_EQ(E.Protokoll, QStringLiteral("DCC"));
    EXPECT_EQ(E.Fahrstufen, 0);
  }
}

TEST(EcosLokListe, GeteilteZeileWirdBeimEcos2Zusammengefuegt) {
  const QStringList Zeilen = {"1000 name[\"BR", " 01\"] addr[7]", "1001 name[\"V 200\"] addr[20]"};
  const QList<TZentraleLokEintrag> Ec2 = EcosLokListeAusZeilen(Zeilen, true);
  ASSERT_EQ(Ec2.size(), 2);
  EXPECT_EQ(Ec2[0].ID, QStringLiteral("1000"));
  EXPECT_EQ(Ec2[0].Adresse, 7);
  EXPECT_EQ(Ec2[0].Name, QStringLiteral("BR 01"));
  EXPECT_EQ(Ec2[1].ID, QStringLiteral("1001"));
  // Without joining the first piece gives nothing, the second piece alone neither.
  EXPECT_EQ(EcosLokListeAusZeilen(Zeilen, false).size(), 1);
}

TEST(EcosLokListe, ProtokollTabelle) {
  struct TFall {
    const char *Wert;
    bool Ok;
    const char *Protokoll;
    int Fahrstufen;
  } Faelle[] = {{"MM14", true, "MOTOROLA", 14}, {"MM27", true, "MOTOROLA", 27}, {"MM28", true, "DCC", 28},
                {"DCC14", true, "DCC", 14},     {"DCC28", true, "DCC", 28},      {"DCC128", true, "DCC", 128},
                {"SX32", true, "SX32", 128},    {"MMFKT", true, "MFX", 128},     {"MFX", true, "MFX", 28},
                {"mfx", false, "", 0},          {"MM", false, "", 0},            {"", false, "", 0}};
  for (const TFall &F : Faelle) {
    QString P = QStringLiteral("alt");
    qint32 S = -1;
    EXPECT_EQ(EcosProtokollUebersetzen(QString::fromLatin1(F.Wert), P, S), F.Ok) << F.Wert;
    if (F.Ok) {
      EXPECT_EQ(P, QString::fromLatin1(F.Protokoll));
      EXPECT_EQ(S, F.Fahrstufen);
    } else {
      EXPECT_EQ(P, QStringLiteral("alt"));
      EXPECT_EQ(S, -1);
    }
  }
}

// The table read from its file takes its first 35 lines as the lines of the whole file give them
// (LF or CR LF, a short last line, Windows-1252 names), also when the file goes on far past them
// (padded with a long line and many short ones); a shorter file leaves the rest of the table empty.
TEST(EcosLokListe, FunktionstabelleAusDerDatei) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  QByteArray kopf;
  for (int i = 1; i <= 34; ++i) kopf += QByteArray::number(1000 + i) + (i % 2 ? " Funktion " : " Gr\xf6\xdf" "e ") + QByteArray::number(i) + (i % 3 ? "\r\n" : "\n");
  const struct {
    const char *Was;
    QByteArray Bytes;
  } Faelle[] = {
      {"35 lines", kopf + "0035 Letzte\r\n"},
      {"the last one without its end", kopf + "0035 Letzte"},
      {"padded far past them", kopf + "0035 Letzte\r\n" + QByteArray(1 << 20, 'x') + "\r\n" + QByteArray(4 << 20, '\n')},
      {"a short file", kopf.left(kopf.indexOf("1003"))},
      {"an empty file", QByteArray()},
  };
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Was);
    const QString Datei = d.filePath("Lokfuntion.ec2");
    {
      QFile f(Datei);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write(F.Bytes), F.Bytes.size());
    }
    TLokFunktionTabelle T;
    T[0].Code = QStringLiteral("vorher");
    QString Fehler;
    ASSERT_TRUE(LokFunktionTabelleLesen(TDateiPfad(Datei), T, &Fehler)) << Fehler.toStdString();
    const TLokFunktionTabelle Soll = LokFunktionTabelleAusZeilen(Win1252Zeilen(F.Bytes));
    for (size_t i = 0; i < T.size(); ++i) {
      EXPECT_EQ(T[i].Code, Soll[i].Code) << i;
      EXPECT_EQ(T[i].Name, Soll[i].Name) << i;
    }
    const bool Ganz = F.Bytes.contains("0035");
    EXPECT_EQ(T[1].Name, F.Bytes.isEmpty() ? QString() : QString::fromUtf8("Größe 2"));
    EXPECT_EQ(T[34].Code, Ganz ? QStringLiteral("0035") : QString());
    EXPECT_EQ(T[34].Name, Ganz ? QStringLiteral("Letzte") : QString());
  }
  // No file: false with the reason, the table as it was.
  TLokFunktionTabelle T;
  T[0].Code = QStringLiteral("vorher");
  QString Fehler;
  EXPECT_FALSE(LokFunktionTabelleLesen(TDateiPfad(d.filePath("fehlt.ec2")), T, &Fehler));
  EXPECT_FALSE(Fehler.isEmpty());
  EXPECT_EQ(T[0].Code, QStringLiteral("vorher"));
}

TEST(EcosLokListe, FunktionsMeldungen) {
  TLokFunktionTabelle T = LokFunktionTabelleAusZeilen({"0001 Licht", "0025 Horn", "0037 Pfeife", "0025 Signalhorn"});
  struct TFall {
    const char *Wert;
    int N;
    int f;
    bool Vorhanden;
    const char *Name;
  } Faelle[] = {
      {"3,25", 28, 3, true, "Signalhorn"}, // the last matching entry
      {"3,-1", 28, 3, false, "alt"},
      {"3,0", 28, 3, false, "alt"},
      {"3, 37, moment", 28, 3, true, "Pfeife"}, // blanks of older firmware
      {"3,99", 28, 3, true, "alt"},             // no entry: the name stays
      {"29,25", 28, 29, false, ""},
      {"17,25", 16, 17, false, "alt"},
      {"17,25", 28, 17, true, "Signalhorn"},
  };
  for (const TFall &F : Faelle) {
    TZentraleLokEintrag E;
    if (F.f <= TZentraleLokEintrag::MaxFunktionen) E.FunktionenName[size_t(F.f)] = QStringLiteral("alt");
    EcosFunktionAnwenden(E, F.N, T, QString::fromLatin1(F.Wert));
    if (F.f > TZentraleLokEintrag::MaxFunktionen) {
      for (int n = 1; n <= TZentraleLokEintrag::MaxFunktionen; ++n) EXPECT_FALSE(E.FunktionVorhanden[size_t(n)]);
      continue;
    }
    EXPECT_EQ(E.FunktionVorhanden[size_t(F.f)], F.Vorhanden) << F.Wert << " N " << F.N;
    EXPECT_EQ(E.FunktionenName[size_t(F.f)], QString::fromLatin1(F.Name)) << F.Wert << " N " << F.N;
  }
  // Without a table functions are marked present without names.
  TZentraleLokEintrag E;
  EcosFunktionAnwenden(E, 28, TLokFunktionTabelle{}, QStringLiteral("4,25"));
  EXPECT_TRUE(E.FunktionVorhanden[4]);
  EXPECT_TRUE(E.FunktionenName[4].isEmpty());
}

TEST(EcosLokListe, BeschreibungEndetAuchOhneZahlNichtImFehler) {
  TZentraleLokEintrag E;
  EXPECT_TRUE(EcosBeschreibungAnwenden(E, QStringLiteral("LOCO_TYPE_E,IMAGE_TYPE_INT,2")));
  EXPECT_EQ(E.LokTyp, QStringLiteral("E-Lok"));
  EXPECT_EQ(E.BildTyp, QStringLiteral("IMAGE_TYPE_INT"));
  EXPECT_EQ(E.BildNr, 2);
  EXPECT_FALSE(EcosBeschreibungAnwenden(E, QStringLiteral("LOCO_TYPE_STEAM,USER,x")));
  EXPECT_EQ(E.LokTyp, QStringLiteral("E-Lok"));
  EXPECT_TRUE(EcosBeschreibungAnwenden(E, QStringLiteral("LOCO_TYPE_OTHER,7")));
  EXPECT_EQ(E.LokTyp, QStringLiteral("E-Lok"));
  EXPECT_EQ(E.BildTyp, QString());
  EXPECT_EQ(E.BildNr, 7);
}

TEST(EcosLokListe, DateiRundreiseMarkenGeloescht) {
  const TZentraleLokEintrag E = BeispielLok();
  QList<TZentraleLokEintrag> Liste = {E, EcosLokBeispielListe().at(1)};
  const QByteArray Datei = EcosLokListeSchreiben(Liste, 28);
  QList<TZentraleLokEintrag> Gelesen;
  QString Fehler;
  ASSERT_TRUE(EcosLokListeLesen(Datei, 28, Gelesen, &Fehler)) << Fehler.toStdString();
  ASSERT_EQ(Gelesen.size(), 2);
  const TZentraleLokEintrag &G = Gelesen[0];
  EXPECT_EQ(G.ID, E.ID);
  EXPECT_EQ(G.Adresse, E.Adresse);
  EXPECT_EQ(G.Name, E.Name);
  EXPECT_EQ(G.Protokoll, E.Protokoll);
  EXPECT_EQ(G.Fahrstufen, E.Fahrstufen);
  EXPECT_EQ(G.LokTyp, E.LokTyp);
  EXPECT_EQ(G.BildTyp, E.BildTyp);
  EXPECT_EQ(G.BildNr, E.BildNr);
  EXPECT_EQ(G.FunktionVorhanden, E.FunktionVorhanden);
  EXPECT_EQ(G.FunktionenName, E.FunktionenName);
  EXPECT_FALSE(G.Angemeldet || G.View || G.Control || G.InDatenbank);
  // Written again, the list read gives the file of the list it came from, its marks cleared.
  QList<TZentraleLokEintrag> OhneMarken = Liste;
  for (TZentraleLokEintrag &L : OhneMarken) L.Angemeldet = L.View = L.Control = L.InDatenbank = false;
  EXPECT_EQ(EcosLokListeSchreiben(Gelesen, 28), EcosLokListeSchreiben(OhneMarken, 28));

  // The payload: fields in order, the fourth mark byte a copy of Angemeldet (not InDatenbank).
  TZentraleLokEintrag M;
  M.ID = QStringLiteral("1000");
  M.Angemeldet = true;
  M.InDatenbank = false;
  M.Control = true;
  const QByteArray P = EcosLokEintragSchreiben(M, 16);
  QByteArray Erwartet;
  auto U32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) Erwartet.append(char((v >> (8 * i)) & 0xFF)); };
  U32(4); Erwartet += "1000";
  U32(0);             // Adresse
  U32(0);             // Name
  U32(0);             // Protokoll
  U32(0);             // Fahrstufen
  Erwartet += QByteArray("\x01\x00\x01\x01", 4);
  U32(0); U32(0); U32(0); // LokTyp, BildTyp, BildNr
  for (int n = 0; n < 16; ++n) U32(0);
  U32(16); Erwartet += QByteArray(16, '0');
  EXPECT_EQ(P, Erwartet);
  // Station names are stored in Windows-1252; what it lacks becomes "?".
  TZentraleLokEintrag W;
  W.Name = QString::fromUtf8("Ä\u4e2d");
  const QByteArray PW = EcosLokEintragSchreiben(W, 16);
  EXPECT_EQ(PW.mid(8, 4), QByteArray("\x02\x00\x00\x00", 4));
  EXPECT_EQ(PW.mid(12, 2), QByteArray("\xC4?", 2));
}

TEST(EcosLokListe, BeschaedigteDateienWerdenAbgelehnt) {
  const QList<TZentraleLokEintrag> Liste = {BeispielLok()};
  const QByteArray Gut = EcosLokListeSchreiben(Liste, 28);
  const QList<TZentraleLokEintrag> Vorher = EcosLokBeispielListe();

  // A payload whose first text length is absurd, framed correctly.
  QByteArray Absurd = EcosLokEintragSchreiben(BeispielLok(), 28);
  Absurd[0] = char(0xFF); Absurd[1] = char(0xFF); Absurd[2] = char(0xFF); Absurd[3] = char(0x7F);
  TBaumKnoten K;
  K.Daten = Absurd;
  const QByteArray AbsurdeDatei = BaumStromSchreiben(BaumZentraleLoks, 128, {K});
  ASSERT_EQ(Gut.mid(8, 6), AbsurdeDatei.mid(8, 6)); // same header: version, kind and format

  struct TFall {
    const char *Was;
    QByteArray Bytes;
    int N;
  } Faelle[] = {
      {"abgeschnitten", Gut.left(Gut.size() - 3), 28},
      {"nur Kopf", Gut.left(10), 28},
      {"leer", QByteArray(), 28},
      {"absurde Länge", AbsurdeDatei, 28},
      {"andere Zentrale", Gut, 16},
      {"Müll", QByteArray("KVBAUM\r\n\x01\x00\x02\x00", 12) + QByteArray(40, '\xFF'), 28},
  };
  for (const TFall &F : Faelle) {
    QList<TZentraleLokEintrag> L = Vorher;
    QString Fehler;
    EXPECT_FALSE(EcosLokListeLesen(F.Bytes, F.N, L, &Fehler)) << F.Was;
    EXPECT_FALSE(Fehler.isEmpty()) << F.Was;
    ASSERT_EQ(L.size(), Vorher.size()) << F.Was;
    EXPECT_EQ(L[0].ID, Vorher[0].ID) << F.Was;
  }
}

TEST(EcosLokListe, SortierenAlsText) {
  QList<TZentraleLokEintrag> L = EcosLokBeispielListe();
  L[0].Adresse = 9;
  L[1].Adresse = 10;
  EcosLokListeSortieren(L, 2, false);
  EXPECT_EQ(L[0].Adresse, 10); // "10" before "29" before "55" before "9"
  EXPECT_EQ(L[3].Adresse, 9);
  EcosLokListeSortieren(L, 0, true);
  EXPECT_EQ(L[0].ID, QStringLiteral("1078"));
  EcosLokListeSortieren(L, 1, false);
  EXPECT_EQ(L[0].Name, QStringLiteral("Br 55")); // case-insensitive: "Br 55" < "DB 103"
}

TEST(EcosLokListe, FahrBefehleInDerSpracheDerStation) {
  EXPECT_EQ(EcosControlBefehl("1005"), QStringLiteral("request(1005, control, force)"));
  struct TSpeed {
    qint32 v;
    const char *Text;
  } Speeds[] = {{0, "set(1005, speed[0])"},     {1, "set(1005, speed[2])"},   {2, "set(1005, speed[2])"},
                {127, "set(1005, speed[127])"}, {128, "set(1005, speed[127])"}, {255, "set(1005, speed[127])"},
                {-5, "set(1005, speed[0])"}};
  for (const TSpeed &S : Speeds) EXPECT_EQ(EcosSpeedBefehl("1005", S.v), QString::fromLatin1(S.Text)) << S.v;
  // The program's Richtung 1 is forward, the station's dir[0].
  EXPECT_EQ(EcosDirBefehl("1005", 1), QStringLiteral("set(1005 , dir[0])"));
  EXPECT_EQ(EcosDirBefehl("1005", 0), QStringLiteral("set(1005 , dir[1])"));
  EXPECT_EQ(EcosRichtungGemeldet(0), 1);
  EXPECT_EQ(EcosRichtungGemeldet(1), 0);
  EXPECT_EQ(EcosFuncBefehl("1005", (3 << 16) | 1), QStringLiteral("set(1005, func[3, 1])"));
  EXPECT_EQ(EcosFuncBefehl("1005", 0x7F0000 | 0x1100 | 0), QStringLiteral("set(1005, func[127, 0])"));
}

}  // namespace KALVATRON_DATEI
