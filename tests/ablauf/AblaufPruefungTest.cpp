#include "AblaufTestHilfe.h"

#include <functional>

namespace KALVATRON_DATEI {

namespace {

// The world of the checks: 10 accessories, trains with the addresses 3 and 5, the stop "Hs_A"
// with two routes, the stop "Hs_B" without routes, and one sound file.
class Pruefung : public TAblaufWelt {
protected:
  void SetUp() override {
    TAblaufWelt::SetUp();
    AnzahlMagnetArtikel = 10;
    CentraleTyp = 0;
    Zug(3);
    Zug(5);
    Haltestelle("Hs_A", {"Fs_A_1", "Fs_A_2"});
    Haltestelle("Hs_B");
    ASSERT_TRUE(QDir().mkpath(Pfad("Sounds")));
    Schreiben("Sounds/Pfiff.wav", "RIFF");
  }
};

struct TPruefFall {
  const char *Name;
  qint32 CentraleTyp;
  std::function<void(TAblaufSteuerungData &)> Setzen;
  QStringList Texte;
};

TAblaufSteuerungData Aufgabe(qint32 Typ) {
  TAblaufSteuerungData d;
  d.AufgabeTyp = Typ;
  return d;
}

} // namespace

TEST_F(Pruefung, ProblemTexteJeAufgabenTyp) {
  const QString nichtEingegeben = "Fahrstrasse (Haltestelle nicht eingegeben)";
  const QString haltFehlt = "Fahrstrasse (Haltestelle nicht gefunden)";
  const QString zahHalt = "Zug Auf Haltestelle (Haltestelle nicht gefunden)";
  const QList<TPruefFall> faelle = {
      {"Weiche Nr 0", 0, [](auto &d) { d.AufgabeTyp = 0; d.MagnetArtNr = 0; }, {"Magnetart (Nr = 0)"}},
      {"Weiche über Max", 0, [](auto &d) { d.AufgabeTyp = 0; d.MagnetArtNr = 11; }, {"Magnetart (Nr > Max Magnetartikel)"}},
      {"Weiche am Max", 0, [](auto &d) { d.AufgabeTyp = 0; d.MagnetArtNr = 10; }, {}},
      {"Fahrstrasse ohne alles, Intellibox", 0, [](auto &) {},
       {"Fahrstrasse (Lok Adresse = 0)", "Fahrstrasse (Lok nicht gefunden = 0)", nichtEingegeben, haltFehlt}},
      {"Fahrstrasse ohne alles, ECoS 1: kein Zugtest", 2, [](auto &) {}, {nichtEingegeben, haltFehlt}},
      {"Fahrstrasse unbekannte Lok, CS2", 4,
       [](auto &d) { d.LokAdresse = 9; d.HaltestelleIdx = 0; d.FahrstrasseIdx = 1; },
       {"Fahrstrasse (Lok nicht gefunden = 0)"}},
      {"Fahrstrasse vollständig", 0, [](auto &d) { d.LokAdresse = 3; d.HaltestelleIdx = 0; d.FahrstrasseIdx = 1; }, {}},
      {"Fahrstrasse ohne Fahrstrasse", 0,
       [](auto &d) { d.LokAdresse = 3; d.HaltestelleIdx = 0; d.FahrstrasseIdx = 999; }, {haltFehlt}},
      {"Fahrstrasse hinter der Liste", 0,
       [](auto &d) { d.LokAdresse = 3; d.HaltestelleIdx = 0; d.FahrstrasseIdx = 2; }, {"Fahrstrasse nicht gefunden"}},
      {"Fahrstrasse negativ", 0,
       [](auto &d) { d.LokAdresse = 3; d.HaltestelleIdx = 0; d.FahrstrasseIdx = -1; }, {"Fahrstrasse nicht gefunden"}},
      {"Fahrstrasse in Haltestelle ohne Fahrstrassen", 0,
       [](auto &d) { d.LokAdresse = 3; d.HaltestelleIdx = 1; d.FahrstrasseIdx = 0; }, {"Fahrstrasse nicht gefunden"}},
      {"Fahrstrasse Haltestelle hinter der Liste", 0,
       [](auto &d) { d.LokAdresse = 3; d.HaltestelleIdx = 2; d.FahrstrasseIdx = 0; }, {haltFehlt}},
      {"Fahrstrasse Haltestelle negativ", 0,
       [](auto &d) { d.LokAdresse = 3; d.HaltestelleIdx = -1; d.FahrstrasseIdx = 0; }, {haltFehlt}},
      {"Funktion Adresse 0", 0, [](auto &d) { d.AufgabeTyp = 2; },
       {"Zug funktion (Lok Adresse = 0)", "Zug funktion (Lok nicht gefunden)"}},
      {"Funktion unbekannte Lok", 0, [](auto &d) { d.AufgabeTyp = 2; d.LokAdresse = 9; },
       {"Zug funktion (Lok nicht gefunden)"}},
      {"Funktion bekannte Lok", 0, [](auto &d) { d.AufgabeTyp = 2; d.LokAdresse = 5; }, {}},
      {"Zu Kontakt ohne Kontakt und Tempo", 0, [](auto &d) { d.AufgabeTyp = 3; d.LokAdresse = 3; },
       {"Aufgabe Zug Zu Kontaktnr = 0", "Aufgabe Zug Zu Kontaktnr (ZugSpeed = 0="}},
      {"Zu Kontakt 97", 0, [](auto &d) { d.AufgabeTyp = 3; d.LokAdresse = 3; d.ZuKontaktNr = 97; d.Speed = 20; },
       {"Aufgabe Zug Zu Kontaktnr > Max Gleiskontakte"}},
      {"Zu Kontakt 96 ohne Lok", 0, [](auto &d) { d.AufgabeTyp = 3; d.ZuKontaktNr = 96; d.Speed = 20; },
       {"Zug nach kontakt (Lok Adresse = 0)", "Zug nach kontakt (Lok nicht gefunden)"}},
      {"Wenden unbekannte Lok", 0, [](auto &d) { d.AufgabeTyp = 4; d.LokAdresse = 4; },
       {"Zug wenden (Lok nicht gefunden)"}},
      {"Wenden Adresse 0", 0, [](auto &d) { d.AufgabeTyp = 4; },
       {"Zug wenden (Lok Adresse = 0)", "Zug wenden (Lok nicht gefunden)"}},
      {"Auf Haltestelle ohne Haltestelle: zweimal", 0, [](auto &d) { d.AufgabeTyp = 5; d.LokAdresse = 5; },
       {zahHalt, zahHalt}},
      {"Auf Haltestelle hinter der Liste: einmal", 0,
       [](auto &d) { d.AufgabeTyp = 5; d.LokAdresse = 5; d.HaltestelleIdx = 2; }, {zahHalt}},
      {"Auf Haltestelle gefunden", 0, [](auto &d) { d.AufgabeTyp = 5; d.LokAdresse = 5; d.HaltestelleIdx = 1; }, {}},
      {"Auf Haltestelle ohne Lok", 0, [](auto &d) { d.AufgabeTyp = 5; d.HaltestelleIdx = 0; },
       {"Zug Auf Haltestelle (Lok Adresse = 0)", "Zug Auf Haltestelle (Lok nicht gefunden)"}},
      {"Sound fehlt", 0, [](auto &d) { d.AufgabeTyp = 6; d.SoundDatei = "Sounds/Fehlt.wav"; },
       {"Sound Datei existiert nicht Sounds/Fehlt.wav"}},
      {"Sound ohne Datei", 0, [](auto &d) { d.AufgabeTyp = 6; }, {"Sound Datei existiert nicht "}},
      {"Sound Ordner statt Datei", 0, [](auto &d) { d.AufgabeTyp = 6; d.SoundDatei = "Sounds"; },
       {"Sound Datei existiert nicht Sounds"}},
      {"Sound vorhanden", 0, [](auto &d) { d.AufgabeTyp = 6; d.SoundDatei = "Sounds/Pfiff.wav"; }, {}},
      {"Vorfahren unbekannte Lok", 0, [](auto &d) { d.AufgabeTyp = 7; d.LokAdresse = 8; },
       {"Zug vorfahren (Lok nicht gefunden)"}},
      {"Vorfahren Adresse 0", 0, [](auto &d) { d.AufgabeTyp = 7; },
       {"Zug vorfahren (Lok Adresse = 0)", "Zug vorfahren (Lok nicht gefunden)"}},
      {"Unbekannter Typ", 0, [](auto &d) { d.AufgabeTyp = 8; }, {}},
  };
  for (const TPruefFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    CentraleTyp = f.CentraleTyp;
    TAblaufSteuerungData d = Aufgabe(AufgabeFahrstrasse); // the cases of other types set theirs
    f.Setzen(d);
    AufgabeFehlerListe = QStringList{"Rest einer früheren Prüfung"};
    EXPECT_EQ(IstProgramiert(d), !f.Texte.isEmpty());
    EXPECT_EQ(AufgabeFehlerListe, f.Texte);
  }
}

TEST_F(Pruefung, ProgrammKnotenFaelltImmerDurch) {
  // A program record is of type 0 with accessory 0: it never passes.
  EXPECT_TRUE(IstProgramiert(NeuerKnoten(0, 0)));
  EXPECT_EQ(AufgabeFehlerListe, QStringList{"Magnetart (Nr = 0)"});
}

namespace {
struct TAusfuehrbarFall {
  const char *Name;
  std::function<void(TAblaufSteuerungAufgabe &)> Setzen;
  bool Ergebnis;
};
} // namespace

TEST_F(Pruefung, AufgabeAusfuehrbarJeAufgabenTyp) {
  auto a = [](qint32 typ, qint32 adr) {
    return [=](TAblaufSteuerungAufgabe &x) { x.AufgabeTyp = typ; x.LokAdresse = adr; };
  };
  const QList<TAusfuehrbarFall> faelle = {
      {"Weiche 0", [](auto &x) { x.MagnetArtNr = 0; }, false},
      {"Weiche 1", [](auto &x) { x.MagnetArtNr = 1; }, true},
      {"Weiche Max", [](auto &x) { x.MagnetArtNr = 10; }, true},
      {"Weiche über Max", [](auto &x) { x.MagnetArtNr = 11; }, false},
      {"Weiche negativ", [](auto &x) { x.MagnetArtNr = -1; }, false},
      {"Fahrstrasse vollständig",
       [](auto &x) { x.AufgabeTyp = 1; x.LokAdresse = 3; x.HaltestelleIdx = 0; x.FahrstrasseIdx = 1; }, true},
      {"Fahrstrasse ohne Lok", [](auto &x) { x.AufgabeTyp = 1; x.HaltestelleIdx = 0; x.FahrstrasseIdx = 1; }, false},
      {"Fahrstrasse unbekannte Lok",
       [](auto &x) { x.AufgabeTyp = 1; x.LokAdresse = 7; x.HaltestelleIdx = 0; x.FahrstrasseIdx = 1; }, false},
      {"Fahrstrasse ohne Haltestelle", [](auto &x) { x.AufgabeTyp = 1; x.LokAdresse = 3; x.FahrstrasseIdx = 1; }, false},
      {"Fahrstrasse Haltestelle negativ",
       [](auto &x) { x.AufgabeTyp = 1; x.LokAdresse = 3; x.HaltestelleIdx = -2; x.FahrstrasseIdx = 0; }, false},
      {"Fahrstrasse 999", [](auto &x) { x.AufgabeTyp = 1; x.LokAdresse = 3; x.HaltestelleIdx = 0; }, false},
      {"Fahrstrasse hinter der Liste",
       [](auto &x) { x.AufgabeTyp = 1; x.LokAdresse = 3; x.HaltestelleIdx = 0; x.FahrstrasseIdx = 2; }, false},
      {"Fahrstrasse in Haltestelle ohne Fahrstrassen",
       [](auto &x) { x.AufgabeTyp = 1; x.LokAdresse = 3; x.HaltestelleIdx = 1; x.FahrstrasseIdx = 0; }, false},
      {"Funktion", a(2, 3), true},
      {"Funktion Adresse 0", a(2, 0), false},
      {"Wenden unbekannt", a(4, 6), false},
      {"Wenden", a(4, 5), true},
      {"Vorfahren", a(7, 5), true},
      {"Zu Kontakt", [](auto &x) { x.AufgabeTyp = 3; x.LokAdresse = 3; x.ZuKontaktNr = 96; x.Speed = 1; }, true},
      {"Zu Kontakt 0", [](auto &x) { x.AufgabeTyp = 3; x.LokAdresse = 3; x.Speed = 1; }, false},
      {"Zu Kontakt 97", [](auto &x) { x.AufgabeTyp = 3; x.LokAdresse = 3; x.ZuKontaktNr = 97; x.Speed = 1; }, false},
      {"Zu Kontakt ohne Tempo", [](auto &x) { x.AufgabeTyp = 3; x.LokAdresse = 3; x.ZuKontaktNr = 1; }, false},
      {"Auf Haltestelle", [](auto &x) { x.AufgabeTyp = 5; x.LokAdresse = 3; x.HaltestelleIdx = 1; }, true},
      {"Auf Haltestelle 999", [](auto &x) { x.AufgabeTyp = 5; x.LokAdresse = 3; }, false},
      {"Auf Haltestelle hinter der Liste", [](auto &x) { x.AufgabeTyp = 5; x.LokAdresse = 3; x.HaltestelleIdx = 2; }, false},
      {"Sound vorhanden", [](auto &x) { x.AufgabeTyp = 6; x.SoundDatei = "Sounds/Pfiff.wav"; }, true},
      {"Sound fehlt", [](auto &x) { x.AufgabeTyp = 6; x.SoundDatei = "Sounds/Fehlt.wav"; }, false},
      {"Unbekannter Typ", [](auto &x) { x.AufgabeTyp = 42; }, true},
  };
  for (const TAusfuehrbarFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    TAblaufSteuerungAufgabe t;
    f.Setzen(t);
    EXPECT_EQ(AufgabeAusfuehrbar(t), f.Ergebnis);
  }
  EXPECT_FALSE(AufgabeAusfuehrbar(nullptr));
}

TEST_F(Pruefung, LeereHaltestellenZelleMachtFahrstrasseUnausfuehrbar) {
  HaltestelleListe.append(nullptr); // index 2
  TAblaufSteuerungAufgabe t;
  t.AufgabeTyp = 1;
  t.LokAdresse = 3;
  t.HaltestelleIdx = 2;
  t.FahrstrasseIdx = 0;
  EXPECT_FALSE(AufgabeAusfuehrbar(t));
  TAblaufSteuerungData d = Aufgabe(1);
  d.LokAdresse = 3;
  d.HaltestelleIdx = 2;
  d.FahrstrasseIdx = 0;
  EXPECT_TRUE(IstProgramiert(d));
  EXPECT_EQ(AufgabeFehlerListe, QStringList{"Fahrstrasse nicht gefunden"});
  HaltestelleListe.removeLast();
}

}  // namespace KALVATRON_DATEI
