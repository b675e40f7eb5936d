/*
 * Checks how the stops and routes loaders react to damaged files. Each case copies the lines of a
 * golden file, edits a few of them, writes the result into the test project, and scripts or counts
 * the message boxes before the loader runs. The checks compare the loader's result, the load-error
 * flags, the texts shown in order, and what is left in HaltestelleListe or found by
 * FahrstrasseSuchen. One test records the list size at each box, to pin down when a message
 * appears relative to the stops already read.
 */
#include "HaltestellenTestHilfe.h"

namespace KALVATRON_DATEI {

namespace {

QStringList GoldeneZeilen(const QString &Name) {
  QStringList z;
  EXPECT_TRUE(TextDateiLesen(GoldenOrdner() + Name, z));
  return z;
}

// Replaces the Nummer-th line (0-based) that equals Alt after line Ab.
void Ersetzen(QStringList &Zeilen, const QString &Alt, const QString &Neu, int Ab = 0) {
  // indexOf searches from Ab inclusive, so only the first match at or after Ab is replaced. An Ab
  // past the last line finds nothing.
  const int i = int(Zeilen.indexOf(Alt, Ab));
  // An ASSERT inside a void helper ends only this helper, not the calling test. The streamed text
  // names the line that was not found.
  ASSERT_GE(i, 0) << Alt.toStdString();
  Zeilen[i] = Neu;
}

const QString CR = "\r";

} // namespace

// Damaged stops files: the labelled texts in the order they are found, the message boxes, the
// error flag, and whether the project load may go on.
TEST_F(THaltestellenWelt, BeschaedigteHaltestellenDateien) {
  struct TFall {
    const char *Was;
    std::function<void(QStringList &)> Aendern;
    QStringList Meldungen;
    bool Ergebnis;
    int Haltestellen;
  };
  const QString kopf = "Haltestellen können nicht geladen werden. ! " + CR;
  const QString fuss = CR + " Fehler im Haltestellen Datei.  ";
  const TFall Faelle[] = {
      {"Anzahl keine Zahl", [](QStringList &z) { z[6] = "Anzahl Haltestellen : x02"; },
       {kopf + "*2* Anzahl Anzahl Haltestellen : x02" + fuss}, false, 0},
      {"Anzahl fehlt", [](QStringList &z) { z[6] = "Anzahl Haltestellen"; },
       {kopf + "*2* Anzahl Anzahl Haltestellen" + fuss}, false, 0},
      {"Felder einer Haltestelle",
       [](QStringList &z) {
         // All three bad fields of one stop land in a single box, each labelled *5*, in file
         // order, with no separator between them.
         z[9] = "ab9HaltestelleSoundOrt";
         z[11] = "12a45";
         z[13] = "lang";
       },
       {"Haltestelle kann nicht geladen werden. ! *5* HaltestelleSoundOrt ab9*5* HaltestelleWarteZeit "
        "12a45*5* HaltestelleSoundDateiLange lang" +
        CR + " Fehler im Haltestelle.  "},
       true, 2},
      {"Fehler in beiden Haltestellen",
       [](QStringList &z) {
         z[11] = "1234x";
         z[7 + 15 + 6] = "zwei";
       },
       {"Haltestelle kann nicht geladen werden. ! *5* HaltestelleWarteZeit 1234x" + CR + " Fehler im Haltestelle.  ",
        "Haltestelle kann nicht geladen werden. ! *5* HaltestelleSoundDateiLange zwei" + CR +
            " Fehler im Haltestelle.  "},
       true, 2},
      {"weniger Haltestellen als angegeben", [](QStringList &z) { z[6] = "Anzahl Haltestellen : 900"; },
       {kopf + "*2* Anzahl Anzahl Haltestellen : 900" + fuss}, false, 2},
  };
  // Each case starts from an unedited golden copy and a new dialog script, so neither edits nor
  // expected boxes carry over between cases.
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Was);
    QStringList z = GoldeneZeilen("Haltestellen.hs2");
    f.Aendern(z);
    Schreiben("Projekte/Test/Test.hs2", Datei(z));
    TDialogSkript skript;
    for (const QString &m : f.Meldungen) skript.Erwarte(m);
    EXPECT_EQ(HaltestellenLaden(HaltestellenDateiPfad()), f.Ergebnis);
    EXPECT_TRUE(HaltestellenLadeFehler);
    EXPECT_EQ(skript.GezeigteTexte(), f.Meldungen);
    EXPECT_EQ(HaltestelleListe.size(), f.Haltestellen);
  }
  // Bad fields keep their defaults; the good ones are read.
  QStringList z = GoldeneZeilen("Haltestellen.hs2");
  // Outside the case loop no script is set, so every box is answered with OK and the load runs
  // through to the end.
  z[9] = "ab9HaltestelleSoundOrt";
  z[11] = "12a45";
  Schreiben("Projekte/Test/Test.hs2", Datei(z));
  Dialoge.AllesBeantworten(mrOk);
  ASSERT_TRUE(HaltestellenLaden(HaltestellenDateiPfad()));
  EXPECT_EQ(HaltestelleListe[0]->HaltestelleSoundOrt, 999);
  EXPECT_EQ(HaltestelleListe[0]->HaltestelleWarteZeit, 2000);
  EXPECT_EQ(HaltestelleListe[0]->HaltestelleSoundDateiLange, 2500);
  EXPECT_EQ(HaltestellenFehlerText, "*5* HaltestelleSoundOrt ab9*5* HaltestelleWarteZeit 12a45");
}

// Damaged routes files: one information box in the section-2 form with the labelled texts in
// order; the flag tells save-all not to write the file over.
TEST_F(TDateiWelt, BeschaedigteFahrstrassenDateien) {
  const QString R1 = "Fahrstrasse_Nach_Bf_Nord_1";
  const QString R2 = QString::fromUtf8("Fahrstrasse_Nach_Bf_Süd_1");
  struct TFall {
    const char *Was;
    std::function<void(QStringList &)> Aendern;
    QString Text;        // the labelled texts between the message's head and foot; empty: no box
    bool Fehler;         // FahrstrassenLadeFehler
    bool R1Aktiv, R2Aktiv; // false also when the route is missing
    bool R2Vorhanden;
  };
  // Errors in section 1 leave neither route active and R2 not loaded. Errors in the counts of
  // section 2 load R2 but keep it hidden. From the function count on, R1 stays active. An unknown
  // target stop is not a load failure: the loader returns true and the flag stays false, yet one
  // box is still shown and only the route naming that stop is hidden.
  const TFall Faelle[] = {
      {"Abschnitt 1: Element keine Zahl",
       [](QStringList &z) { Ersetzen(z, "002005099010100000001000", "0020050990101000z0001000"); },
       "*1* FahrstrasseElement 0020050990101000z0001000", true, false, false, false},
      {"Abschnitt 1: Anzahl Haltestellen", [](QStringList &z) { z[1] = "zz2 Haltestellen"; },
       "*1* HaltestelleListeCount zz2 Haltestellen", true, false, false, false},
      {"Abschnitt 1: Kontakte", [](QStringList &z) { Ersetzen(z, "001002", "0010y2"); },
       "*1* KontaktListe 0010y2", true, false, false, false},
      {"Abschnitt 2: Anzahl Haltestellen",
       [](QStringList &z) { Ersetzen(z, "002 Haltestellen", "ab2 Haltestellen", 2); },
       "*2* HaltestelleListeCount ab2 Haltestellen", true, false, false, true},
      {"Abschnitt 2: Anzahl ZugDaten", [](QStringList &z) { Ersetzen(z, "002 ZugDaten 0", "0a2 ZugDaten 0"); },
       "*6* ZugDatenListeCount 0a2 ZugDaten 0", true, false, false, true},
      {"Abschnitt 2: Anzahl Funktionen",
       [](QStringList &z) { Ersetzen(z, "002 Anzahl ZugDatenFunktionen", "x02 Anzahl ZugDatenFunktionen"); },
       "*12* AnzFunc x02 Anzahl ZugDatenFunktionen", true, true, false, true},
      {"Abschnitt 2: Felder der ZugDaten",
       [](QStringList &z) {
         Ersetzen(z, "001-00500-100", "001-005a0-100");
         Ersetzen(z, "002-015-2", "002-0q5-2");
       },
       "MyZugDaten.ZugDatenStartdelay 001-005a0-100MyZugDaten.ZugDatenFolgeMagnetArt1 002-0q5-2", true, true, false,
       true},
      {"unbekannte Zielhaltestelle",
       [](QStringList &z) { Ersetzen(z, "Bf_Nord", "Bf_Weg", int(z.indexOf("LokAnzeige_4_5")) + 2); },
       "*1* ZielHaltestelle Bf_Weg nicht gefunden (Fahrstrasse Fahrstrasse_Nach_Bf_Nord_1) ", false, false, true, true},
  };
  const QString kopf = "Fahrsrassen können nicht geladen werden. ! " + CR;
  const QString fuss = CR + " Fehler im Fahrplan.  ";
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Was);
    // The previous case's routes are freed and the lists emptied, so each load starts without
    // routes and FahrstrasseSuchen finds only what this load created.
    for (THaltestelle *h : HaltestelleListe) {
      qDeleteAll(h->Fahrstrassen());
      h->FahrstrasseListe.clear();
    }
    QStringList z = GoldeneZeilen("Fahrstrassen_027.Fs4");
    f.Aendern(z);
    Schreiben("Projekte/Test/Test.Fs4", Datei(z));
    TDialogSkript skript;
    const QString meldung = kopf + f.Text + fuss;
    if (!f.Text.isEmpty()) skript.Erwarte(meldung);
    // The expected result is the negation of the flag, so the unknown-target case returns true
    // although a box is shown.
    EXPECT_EQ(FahrstrassenLaden(FahrstrassenDateiPfad()), !f.Fehler);
    EXPECT_EQ(FahrstrassenLadeFehler, f.Fehler);
    EXPECT_EQ(skript.GezeigteTexte(), f.Text.isEmpty() ? QStringList() : QStringList{meldung});
    TFahrstrasse *r1 = FahrstrasseSuchen(QString::fromUtf8("Bf_Süd"), R1);
    TFahrstrasse *r2 = FahrstrasseSuchen("Bf_Nord", R2);
    EXPECT_EQ(r1 && !r1->FahrstrasseAusgeblendet, f.R1Aktiv);
    EXPECT_EQ(r2 != nullptr, f.R2Vorhanden);
    EXPECT_EQ(r2 && !r2->FahrstrasseAusgeblendet, f.R2Aktiv);
  }
}

// Uses the same edit as the last case above. The load succeeds, and the first route of the first
// stop has 999 as its target, which HaltestelleNachNr maps to no stop. The route is therefore
// hidden rather than tied to stop 0.
TEST_F(TDateiWelt, UnbekannteHaltestelleIstKeineHaltestelle0) {
  QStringList z = GoldeneZeilen("Fahrstrassen_027.Fs4");
  Ersetzen(z, "Bf_Nord", "Bf_Weg", int(z.indexOf("LokAnzeige_4_5")) + 2);
  Schreiben("Projekte/Test/Test.Fs4", Datei(z));
  Dialoge.AllesBeantworten(mrOk);
  ASSERT_TRUE(FahrstrassenLaden(FahrstrassenDateiPfad()));
  TFahrstrasse *f = HaltestelleListe[0]->Fahrstrasse(0);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->ZielHaltestelleNr, 999);
  EXPECT_EQ(HaltestelleNachNr(f->ZielHaltestelleNr), nullptr);
  EXPECT_TRUE(f->FahrstrasseAusgeblendet);
}

// The order of the apply step: each stop's panel is in the list before its message shows, and the
// next stop's is not; the stop count's message comes after the stops read before it.
TEST_F(THaltestellenWelt, MeldungenFolgenIhrenHaltestellen) {
  // Answers every box with OK and records the stop count at the moment each box is shown. This
  // tells the test which stops were already in the list when the message appeared.
  struct TZaehler : TDialogDienst {
    QList<qsizetype> Anzahl; // HaltestelleListe.size() at each box
    TDialogAntwort Zeigen(const TDialogAnfrage &) override {
      Anzahl.append(HaltestelleListe.size());
      TDialogAntwort a;
      a.Ergebnis = mrOk;
      return a;
    }
  };
  struct TFall {
    const char *Was;
    std::function<void(QStringList &)> Aendern;
    QList<qsizetype> Anzahl;
  };
  // In the first case, the first stop's box shows with one stop listed and the second stop's box
  // with two. In the second case the count claims three but only two stops follow: the first
  // stop's box still shows at one, and the count's box comes only after both stops are read.
  const TFall Faelle[] = {
      {"Fehler in beiden Haltestellen",
       [](QStringList &z) {
         z[11] = "1234x";
         z[7 + 15 + 6] = "zwei";
       },
       {1, 2}},
      {"Fehler in der ersten, dann zu wenige Haltestellen",
       [](QStringList &z) {
         z[6] = "Anzahl Haltestellen : 003";
         z[11] = "1234x";
       },
       {1, 2}},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Was);
    QStringList z = GoldeneZeilen("Haltestellen.hs2");
    f.Aendern(z);
    Schreiben("Projekte/Test/Test.hs2", Datei(z));
    TZaehler zaehler;
    // The previous service is put back right after the load, so later code uses it again.
    TDialogDienst *vorher = DialogDienstSetzen(&zaehler);
    HaltestellenLaden(HaltestellenDateiPfad());
    DialogDienstSetzen(vorher);
    EXPECT_EQ(zaehler.Anzahl, f.Anzahl);
  }
}

}  // namespace KALVATRON_DATEI
