// The plan file: golden files read and written back byte for byte, older forms, damaged files.

#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/KalvatronForm.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "gleisbild/GleisplanDatei.h"
#include "gleisbild/SchalterElement.h"
#include "gleisbild/TextElement.h"
#include "haltestellen/Haltestelle.h"
#include "plattform/Dialoge.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The leading "023" is the format version; Version22LiestNurDasErsteUmkehrFlag swaps it for "022".
const QString Kopf = "023****************** Gleisplan ********************";

// The lines are joined with CR LF, including one after the last line, and encoded with
// Win1252Kodieren, the same form the writer's output is compared with.
QByteArray Datei(const QStringList &Zeilen) { return Win1252Kodieren(Zeilen.join("\r\n") + "\r\n"); }

// One element record of 15 lines.
QStringList Satz(const QString &Name, int Nr, int Spalte, int Zeile, int Kontakt = 0, int Mag = 0,
                 int Halt = 999, const QString &Flags = "000", const QString &Reserve = QString(),
                 const QString &Programm = QString(), int Mag0 = 0, int Mag1 = 0, bool D0 = false,
                 bool D1 = false) {
  // The 15 record lines, in file order: name, reserve, program name, symbol, contact, magnet, a
  // fixed "0", three flag characters (StellungDrehen, NichtRelevant1, NichtRelevant2, as the
  // loaded switch shows) with a fixed text, stop, then the left flag and signal, the right flag
  // and signal, column and row.
  return {Name, Reserve, Programm, QString::number(Nr), QString::number(Kontakt), QString::number(Mag),
          "0", Flags + "StellungDrehen/NichtRelevant", QString::number(Halt), D0 ? "1" : "0",
          QString::number(Mag0), D1 ? "1" : "0", QString::number(Mag1), QString::number(Spalte),
          QString::number(Zeile)};
}

// The tail for a plan with no turntable, no labels and no switches, as the writer writes it.
const QStringList OhneRest = {"Keine Drehscheibe", "100", "100", "000 Anzahl texte", "000 Anzahl Schalter"};

QStringList Plan(const QList<QStringList> &Saetze, const QStringList &Rest = OhneRest) {
  // The element count is zero-padded to three digits, so 6 records give "006".
  QStringList z{Kopf, "Anzahl elemente : " + QString::number(Saetze.size()).rightJustified(3, '0')};
  for (const QStringList &s : Saetze) z += s;
  return z + Rest;
}

// Every element kind, a block display with its right signal and a stop, a label with umlauts,
// a push-button and an on/off switch, in the writer's own form.
QStringList Vollstaendig() {
  // One record for each of the six elements; symbol 101 is the layout 2 display with stop 1, its
  // right signal 33 and the right inversion flag set.
  QStringList z{Kopf, "Anzahl elemente : 006"};
  z += Satz("Element_Gleis_021_0002_0003", 21, 2, 3, 5);
  z += Satz("Element_Weiche_062_0003_0003", 62, 3, 3, 96, 12, 999, "110", "frei", QString());
  z += Satz("Element_Signal_001_0004_0003", 1, 4, 3, 0, 7, 999, "101");
  z += Satz("AblaufsteuerungTaste_016_0002_0008", 16, 2, 8, 0, 0, 999, "000", QString(), "Prog Süd");
  z += Satz("Bahnubergang_013_0006_0003", 13, 6, 3, 9, 44);
  z += Satz("Element_LokAnz_101_0010_0005", 101, 10, 5, 17, 0, 1, "000", QString(), QString(), 0, 33, false, true);
  // Two labels of 7 lines each, then two switches of 8 lines each, each group preceded by its
  // count line.
  z += QStringList{"Keine Drehscheibe", "100", "100", "002 Anzahl texte",
                   "00010000200008000020", "Bahnhof Süd – Gleis ä", "Arial", "010", "clRed", "TFTF", "clYellow",
                   "00300001000012000025", "Ohne", "Courier New", "012", "$00123456", "FFFF", "clBtnFace",
                   "002 Anzahl Schalter",
                   "0020000300", "201004012", "clBtnFace", "008", "clWindowText", "FFFF", "MS Sans Serif", "Licht",
                   "0025000310", "202006000", "clLime", "010", "clNavy", "TFFF", "Arial", "S"};
  return z;
}

// Notes whether the main window draws while a box is shown, and answers as the script does.
class TZeichnetBeiMeldung : public TDialogDienst {
public:
  // The constructor installs itself as the dialog service and keeps the previous one, and the
  // destructor puts that one back, so an instance must end before the next one is made.
  TZeichnetBeiMeldung() : FWeiter(DialogDienstSetzen(this)) {}
  ~TZeichnetBeiMeldung() override { DialogDienstSetzen(FWeiter); }
  // The main window's drawing state is recorded at the moment each box is shown; the answer then
  // comes from the previous service, that is, the script.
  TDialogAntwort Zeigen(const TDialogAnfrage &Anfrage) override {
    Zeichnet << KalvatronForm->updatesEnabled();
    return FWeiter->Zeigen(Anfrage);
  }
  QList<bool> Zeichnet;

private:
  TDialogDienst *FWeiter;
};

class GleisplanDateiTest : public ::testing::Test {
protected:
  // Two stops, numbered 0 and 1, so stop 1 is valid and stop 2, equal to the count, is not; Basis
  // is the number of boxes already shown before the test starts.
  void SetUp() override {
    HaltestelleListe.clear();
    for (int i = 0; i < 2; ++i) {
      auto *h = new THaltestelle();
      h->NameSetzen("Halt" + QString::number(i));
      h->HaltestelleName = "Halt" + QString::number(i);
      h->HaltestelleNr = i;
      HaltestelleListe << h;
    }
    QDir().mkpath(P.Pfad("Projekte/T"));
    Basis = P.Dialoge.Gezeigt().size();
  }
  // The plan is cleared before the stops are deleted.
  void TearDown() override {
    GleisplanLoeschen();
    for (THaltestelle *h : HaltestelleListe) delete h;
    HaltestelleListe.clear();
  }
  QString Pfad() const { return P.Pfad("Projekte/T/T.da2"); }
  void Schreiben(const QStringList &Z) { P.DateiSchreiben("Projekte/T/T.da2", Datei(Z)); }
  // The plan is written to a second file, so the input stays unchanged, and the bytes written are
  // returned.
  QByteArray Zurueck() {
    EXPECT_TRUE(Save_Gleisplan(P.Pfad("Projekte/T/aus.da2")));
    QByteArray b;
    EXPECT_TRUE(DateiLesen(P.Pfad("Projekte/T/aus.da2"), b));
    return b;
  }
  // Both helpers keep the order of the component list, so index 0 is the first label or switch
  // read.
  QList<TTextElement *> Texte() {
    QList<TTextElement *> r;
    for (QObject *o : KalvatronForm->Komponenten())
      if (auto *t = qobject_cast<TTextElement *>(o)) r << t;
    return r;
  }
  QList<TSchalterElement *> Schalter() {
    QList<TSchalterElement *> r;
    for (QObject *o : KalvatronForm->Komponenten())
      if (auto *s = qobject_cast<TSchalterElement *>(o)) r << s;
    return r;
  }
  TTestProgramm P;
  qsizetype Basis = 0;
};

} // namespace

TEST_F(GleisplanDateiTest, VollstaendigerPlanByteFuerByte) {
  // Reads the full plan, checks the decoded fields, and at the end writes it back and compares the
  // bytes.
  Schreiben(Vollstaendig());
  EXPECT_TRUE(Open_Gleisplan(Pfad()));
  EXPECT_FALSE(GleisplanLadeFehler);
  EXPECT_TRUE(GleisplanSicherGeladen());
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), Basis);
  const QList<TGleisBildElement *> e = GleisBildElemente();
  ASSERT_EQ(e.size(), 6);
  // e[1] is the second record, the switch at (3, 3), with flags "110".
  EXPECT_EQ(GleisBild[3][3], e[1]);
  EXPECT_TRUE(e[1]->StellungDrehen);
  EXPECT_TRUE(e[1]->NichtRelevant1);
  EXPECT_FALSE(e[1]->NichtRelevant2);
  EXPECT_EQ(e[1]->ReserveText, "frei");
  EXPECT_EQ(e[3]->AblaufProgrammName, QString::fromUtf8("Prog Süd"));
  TGleisBildElement *anz = e[5];
  // Symbol 101 is split on reading: GleisBildNr 99 and layout 101 - 99 = 2.
  EXPECT_EQ(anz->GleisBildNr, 99);
  EXPECT_EQ(anz->LokAnzeigeArt, 2);
  EXPECT_EQ(anz->HaltestelleNr, 1);
  EXPECT_EQ(anz->MagnetArtNr1, 33);
  EXPECT_TRUE(anz->StellungDrehen1);
  ASSERT_EQ(Texte().size(), 2);
  TTextElement *t = Texte()[0];
  EXPECT_EQ(t->Caption, QString::fromUtf8("Bahnhof Süd – Gleis ä"));
  // The first label's line "00010000200008000020" holds Left 10, Top 20, Width 80 and Height 20,
  // with Top placed below the window's client top.
  EXPECT_EQ(t->geometry(), QRect(10, 20 + KalvatronForm->ClientOben(), 80, 20));
  EXPECT_EQ(t->SchriftFarbe, clRed);
  EXPECT_EQ(t->SchriftStil, 1 | 4);
  EXPECT_EQ(Texte()[1]->SchriftFarbe, TColor(0x00123456));
  ASSERT_EQ(Schalter().size(), 2);
  TSchalterElement *taster = Schalter()[0], *anAus = Schalter()[1];
  EXPECT_EQ(taster->TasterSchalter, 201);
  EXPECT_EQ(taster->ANTaste->Tag, 3);
  // The push-button (201) hides its off key; the on/off switch (202) shows it.
  EXPECT_FALSE(taster->AUSTaste->isVisibleTo(taster));
  EXPECT_EQ(taster->ANTaste->Caption, "Licht");
  EXPECT_EQ(anAus->TasterSchalter, 202);
  EXPECT_TRUE(anAus->AUSTaste->isVisibleTo(anAus));
  // a loaded on/off switch shows the picture of its position, matching its keys (off)
  EXPECT_EQ(anAus->Stellung, 0);
  // A loaded on/off switch starts off: picture 6, the on key raised and the off key lowered.
  EXPECT_EQ(anAus->AngezeigtesBild(), 6);
  EXPECT_EQ(anAus->ANTaste->BevelInner, bvRaised);
  EXPECT_EQ(anAus->AUSTaste->BevelInner, bvLowered);
  // Writing back must give exactly the bytes that were read.
  EXPECT_EQ(Zurueck(), Datei(Vollstaendig()));
}

TEST_F(GleisplanDateiTest, ReserveZeilenUndAlteZaehlzeileWerdenInDieSchreibformGebracht) {
  // An older form: "Reserve" placeholders, a made-up name, "000" in the two numbers and "Anzahl
  // Texte" with a capital letter.
  QStringList alt = Plan({Satz("X", 21, 2, 3, 0, 0, 999, "000", "Reserve", "Reserve")},
                         {"Keine Drehscheibe", "000", "000", "000 Anzahl Texte", "000 Anzahl Schalter"});
  Schreiben(alt);
  EXPECT_TRUE(Open_Gleisplan(Pfad()));
  ASSERT_EQ(GleisBildElemente().size(), 1);
  EXPECT_TRUE(GleisBildElemente()[0]->ReserveText.isEmpty());
  EXPECT_TRUE(GleisBildElemente()[0]->AblaufProgrammName.isEmpty());
  // On writing, the name is regenerated from symbol and place, the reserve lines become empty, and
  // the tail takes the writer's own form.
  EXPECT_EQ(Zurueck(), Datei(Plan({Satz("Element_Gleis_021_0002_0003", 21, 2, 3)})));
}

TEST_F(GleisplanDateiTest, Version22LiestNurDasErsteUmkehrFlag) {
  // Version 022 takes only the first of the three flags: "111" loads StellungDrehen alone and is
  // written back as "100".
  QStringList z = Plan({Satz("Element_Weiche_062_0003_0003", 62, 3, 3, 0, 4, 999, "111")});
  z[0] = "022****************** Gleisplan ********************";
  Schreiben(z);
  EXPECT_TRUE(Open_Gleisplan(Pfad()));
  ASSERT_EQ(GleisBildElemente().size(), 1);
  TGleisBildElement *w = GleisBildElemente()[0];
  EXPECT_TRUE(w->StellungDrehen);
  EXPECT_FALSE(w->NichtRelevant1);
  EXPECT_FALSE(w->NichtRelevant2);
  EXPECT_EQ(Zurueck(), Datei(Plan({Satz("Element_Weiche_062_0003_0003", 62, 3, 3, 0, 4, 999, "100")})));
}

TEST_F(GleisplanDateiTest, FehlendeDateiWirdAlsStandardAngelegt) {
  // A missing file is not an error: the default plan is written in its place, with no box shown
  // and no element.
  EXPECT_TRUE(Open_Gleisplan(Pfad()));
  EXPECT_FALSE(GleisplanLadeFehler);
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), Basis);
  QByteArray b;
  ASSERT_TRUE(DateiLesen(Pfad(), b));
  EXPECT_EQ(b, Datei({Kopf, "Anzahl elemente : 000", "Keine Drehscheibe", "000", "000", "000 Anzahl Texte",
                      "000 Anzahl Schalter"}));
  EXPECT_TRUE(GleisBildElemente().isEmpty());
}

TEST_F(GleisplanDateiTest, ZahlenAusDerDateiWerdenGeprueft) {
  // stop number equal to the count, a negative one, contact above 96: loaded, no error
  Schreiben(Plan({Satz("A", 99, 2, 2, 120, 0, 2), Satz("B", 99, 2, 4, -3, 0, -5), Satz("C", 99, 2, 6, 0, 0, 1)}));
  // Contacts 120 and -3 become 0, stops 2 and -5 become 999 and stop 1 stays; no box and no load
  // error.
  EXPECT_TRUE(Open_Gleisplan(Pfad()));
  const QList<TGleisBildElement *> e = GleisBildElemente();
  ASSERT_EQ(e.size(), 3);
  EXPECT_EQ(e[0]->HaltestelleNr, 999);
  EXPECT_EQ(e[0]->GleisKontaktNr, 0);
  EXPECT_EQ(e[1]->HaltestelleNr, 999);
  EXPECT_EQ(e[1]->GleisKontaktNr, 0);
  EXPECT_EQ(e[2]->HaltestelleNr, 1);
  // saving an element with contact 120 writes 0 and changes the element
  e[2]->GleisKontaktNr = 120;
  // Saving an element whose contact is above the range writes 0 and also sets the element's own
  // contact to 0.
  const QByteArray b = Zurueck();
  EXPECT_EQ(e[2]->GleisKontaktNr, 0);
  EXPECT_FALSE(b.contains("\r\n120\r\n"));
}

TEST_F(GleisplanDateiTest, BeschaedigteDateien) {
  // Every box of a failed read ends with this text.
  const QString ende = "\r Fehler im Gleisplan.  ";
  const QStringList gut = Satz("G", 21, 5, 5);
  auto MitZeile = [](QStringList s, int Zeile, const QString &Text) {
    s[Zeile - 1] = Text;
    return s;
  };
  const QStringList schalter = {"0020000300", "201004012", "clBtnFace", "008", "clWindowText", "FFFF", "Arial", "A"};
  struct TFall {
    const char *Name;
    QStringList Zeilen;
    QStringList Meldungen;   // exact texts, in order
    int Elemente;            // track elements that survive
    int AnzahlSchalter;
    bool Fehler;
  };
  QStringList abgeschnitten = Plan({gut, Satz("Cut", 21, 6, 5)});
  // The header's 2 lines, one whole record and 7 lines of the second record, so the file ends
  // inside "Cut" while "G" still loads.
  abgeschnitten = abgeschnitten.mid(0, 2 + 15 + 7);
  QStringList schalterDefekt = Plan({gut}, {"Keine Drehscheibe", "100", "100", "000 Anzahl texte",
                                            "002 Anzahl Schalter"});
  schalterDefekt += MitZeile(schalter, 4, "x8");
  schalterDefekt += schalter;
  QStringList ohneZahl = Plan({gut});
  ohneZahl[1] = "Anzahl elemente : abc";
  QStringList texteOhneZahl = Plan({gut}, {"Keine Drehscheibe", "100", "100", "xx Anzahl texte", "000 Anzahl Schalter"});
  const TFall faelle[] = {
      {"Zeilen 4 und 6", Plan({MitZeile(MitZeile(Satz("Bad", 21, 2, 2), 4, "a4"), 6, "b6"), gut}),
       {"Element kann nicht geladen werden. ! Bad\r*8* MagnetArtNr *6* GleisBildNr a4b6" + ende}, 1, 0, true},
      {"PosX negativ", Plan({Satz("Neg", 21, -1, 2), gut}),
       {"Element kann nicht geladen werden. ! Neg\r*16* PosX -1" + ende}, 1, 0, true},
      {"PosX 61", Plan({Satz("Weit", 21, 61, 2), gut}),
       {"Element kann nicht geladen werden. ! Weit\r*16* PosX 61" + ende}, 1, 0, true},
      {"PosY 34", Plan({Satz("Tief", 21, 2, 34), gut}),
       {"Element kann nicht geladen werden. ! Tief\r*17* PosY 34" + ende}, 1, 0, true},
      {"mitten im Satz abgeschnitten", abgeschnitten,
       {"Gleisplan kann nicht geladen werden. ! Cut\rDie Datei endet vorzeitig." + ende}, 1, 0, true},
      {"Schalter Zeile 4", schalterDefekt, {"SchalterElement kann nicht geladen werden. ! " + ende}, 1, 1, true},
      {"Anzahl keine Zahl", ohneZahl,
       {"Gleisplan kann nicht geladen werden. ! \r*2* AnzahlElement Anzahl elemente : abc" + ende}, 0, 0, true},
      {"Textanzahl keine Zahl", texteOhneZahl,
       {"TextElemente können nicht geladen werden. ! \r*21* AnzahlElement xx Anzahl texte" + ende}, 1, 0, true},
      {"Stopnummer gleich Anzahl", Plan({Satz("H", 99, 2, 2, 0, 0, 2)}), {}, 1, 0, false},
  };
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    // Every box of the case is answered with OK.
    P.Dialoge.AllesBeantworten(mrOk);
    // Only the boxes shown by this case are compared.
    const int vorher = int(P.Dialoge.Gezeigt().size());
    Schreiben(f.Zeilen);
    EXPECT_EQ(Open_Gleisplan(Pfad()), !f.Fehler);
    EXPECT_EQ(GleisplanLadeFehler, f.Fehler);
    EXPECT_EQ(GleisplanSicherGeladen(), !f.Fehler);
    QStringList gezeigt = P.Dialoge.GezeigteTexte().mid(vorher);
    EXPECT_EQ(gezeigt, f.Meldungen);
    EXPECT_EQ(GleisBildElemente().size(), f.Elemente);
    EXPECT_EQ(Schalter().size(), f.AnzahlSchalter);
  }
}

TEST_F(GleisplanDateiTest, BeschaedigterTextZeigtSeineGanzeZeile) {
  // A sound label, then the damaged one, then another sound label: the damaged label is dropped,
  // its box names the field and shows the whole line that failed.
  const QStringList gut = {"00010000200008000020", "Gut", "Arial", "010", "clRed", "FFFF", "clYellow"};
  auto Texte3 = [&](const QString &Zeile1, const QString &Zeile4) {
    const QStringList kaputt = {Zeile1, "Kaputt", "Arial", Zeile4, "clRed", "FFFF", "clYellow"};
    return Plan({}, QStringList{"Keine Drehscheibe", "100", "100", "003 Anzahl texte"} + gut + kaputt + gut +
                        QStringList{"000 Anzahl Schalter"});
  };
  struct TFall {
    const char *Name;
    QString Zeile1, Zeile4, Fehler;
  };
  // The first line is read as four five-character fields, Left, Top, Width and Height; when two
  // are bad, the box names only the last one checked, Height.
  const TFall faelle[] = {
      {"Left", "0O019000520009000020", "010", "*22* TextElement.Left 0O019000520009000020"},
      {"Top", "0019000O520009000020", "010", "*22* TextElement.Top 0019000O520009000020"},
      {"Width", "001900005200O9000020", "010", "*22* TextElement.Width 001900005200O9000020"},
      {"Height", "001900005200090000-O", "010", "*22* TextElement.Height 001900005200090000-O"},
      {"Left und Height: das letzte Feld", "x0190000520009000O20", "010",
       "*22* TextElement.Height x0190000520009000O20"},
      {"Schriftgröße", "00190000520009000020", "1O2 Punkt", "*25* TextElement.Font.Size 1O2 Punkt"},
  };
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    const int vorher = int(P.Dialoge.Gezeigt().size());
    P.Dialoge.Erwarte("TextElement kann nicht geladen werden.");
    Schreiben(Texte3(f.Zeile1, f.Zeile4));
    EXPECT_FALSE(Open_Gleisplan(Pfad()));
    EXPECT_TRUE(GleisplanLadeFehler);
    EXPECT_EQ(P.Dialoge.GezeigteTexte().mid(vorher),
              QStringList{"TextElement kann nicht geladen werden. ! \r" + f.Fehler + "\r Fehler im Gleisplan. "});
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    // The damaged label is dropped and both sound ones, before and after it, still load.
    ASSERT_EQ(Texte().size(), 2);
    EXPECT_EQ(Texte()[0]->Caption, "Gut");
    EXPECT_EQ(Texte()[1]->Caption, "Gut");
  }
}

TEST_F(GleisplanDateiTest, UnlesbareDateiIstEinFehler) {
  QDir().mkpath(Pfad()); // a folder in the file's place cannot be read
  P.Dialoge.Erwarte("Gleisplan kann nicht geladen werden. ! ");
  // A read that fails returns false and marks the load as failed, even though no record was read.
  EXPECT_FALSE(Open_Gleisplan(Pfad()));
  EXPECT_TRUE(GleisplanLadeFehler);
  EXPECT_FALSE(GleisplanSicherGeladen());
}

TEST_F(GleisplanDateiTest, TextUndSchalterAnNegativemOrtUeberlebenSpeichernUndLaden) {
  Schreiben(Vollstaendig());
  ASSERT_TRUE(Open_Gleisplan(Pfad()));
  TTextElement *t = Texte()[0];
  TSchalterElement *s = Schalter()[0];
  GleisbildModus = 3;
  // Presses at (1, 1), moves by the distance from the widget's place to Nach, then releases.
  auto Ziehen = [](QWidget *w, QPoint Nach) {
    const QPoint start = w->mapToGlobal(QPoint(1, 1));
    QMouseEvent druck(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(start), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &druck);
    const QPoint ziel = start + (Nach - w->pos());
    QMouseEvent zug(QEvent::MouseMove, QPointF(1, 1), QPointF(ziel), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &zug);
    QMouseEvent los(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(ziel), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(w, &los);
  };
  const int oben = KalvatronForm->ClientOben();
  // A place left of the grid or above the client top is held at the edge: x becomes 0 and y the
  // client top.
  Ziehen(t, QPoint(-3, oben - 7));
  EXPECT_EQ(t->pos(), QPoint(0, oben));
  Ziehen(s, QPoint(-12, oben + 40));
  // The switch keeps its y and only x is held at 0.
  EXPECT_EQ(s->pos(), QPoint(0, oben + 40));
  EXPECT_TRUE(GleisplanGeaendert);
  GleisbildModus = 0;
  ASSERT_TRUE(Save_Gleisplan(Pfad()));
  ASSERT_TRUE(Open_Gleisplan(Pfad()));
  EXPECT_EQ(Texte().size(), 2);
  EXPECT_EQ(Schalter().size(), 2);
  EXPECT_EQ(Texte()[0]->pos(), QPoint(0, oben));
}

TEST_F(GleisplanDateiTest, LoeschenLeertPlanUndRaster) {
  Schreiben(Vollstaendig());
  ASSERT_TRUE(Open_Gleisplan(Pfad()));
  // Clearing removes elements, labels and switches, empties every grid cell and ends the plan's
  // safely loaded state.
  GleisplanLoeschen();
  EXPECT_TRUE(GleisBildElemente().isEmpty());
  EXPECT_TRUE(Texte().isEmpty());
  EXPECT_TRUE(Schalter().isEmpty());
  for (int i = 1; i <= GleisBildSpalten; ++i)
    for (int j = 1; j <= GleisBildZeilen; ++j) ASSERT_EQ(GleisBild[i][j], nullptr);
  EXPECT_FALSE(GleisplanSicherGeladen());
}

// A plan read over another: nothing of the old plan is left in the grid, the neighbour links, the
// contact lists or the component list; its elements are deleted at the next pass of the event
// loop, except those the accessory table still names, which wait for the table to be refilled.
TEST_F(GleisplanDateiTest, ErsetzterPlanLaesstNichtsZurueck) {
  Schreiben(Vollstaendig());
  ASSERT_TRUE(Open_Gleisplan(Pfad()));
  // Builds the contact list and the accessory table from the old plan, so that the reload below
  // has to remove old elements from both.
  GleisKontaktListe.ListeAufbauen();
  MagnetArtikelListe.Fuellen(KalvatronForm->Komponenten(), 50);
  // The QPointer list shows which old elements have been destroyed; the plain set is only compared
  // by address, never read through.
  QList<QPointer<TGleisBildElement>> alt;
  QSet<TGleisBildElement *> altSet;
  for (TGleisBildElement *e : GleisBildElemente()) {
    alt << e;
    altSet << e;
  }
  ASSERT_EQ(alt.size(), 6);
  QSet<TGleisBildElement *> inTabelle;
  // Old elements the accessory table names; the assertions make sure both parked and deleted
  // elements occur.
  for (int n = 1; n <= MagnetArtikelListe.Anzahl(); ++n)
    if (TGleisBildElement *e = MagnetArtikelListe.Element(n)) inTabelle << e;
  ASSERT_FALSE(inTabelle.isEmpty());
  ASSERT_LT(inTabelle.size(), alt.size());

  ASSERT_TRUE(Open_Gleisplan(Pfad()));
  const QList<TGleisBildElement *> neu = GleisBildElemente();
  ASSERT_EQ(neu.size(), 6);
  // Right after the reload each old element still exists, but it is marked as deleted, hidden, out
  // of the component list and without links.
  for (const QPointer<TGleisBildElement> &e : alt) {
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->IstGeloescht());
    EXPECT_FALSE(e->isVisible());
    EXPECT_FALSE(KalvatronForm->Komponenten().contains(e.data()));
    for (int d = 1; d <= 8; ++d) EXPECT_EQ(e->Nachbar(d), nullptr);
  }
  for (TGleisBildElement *e : TGleisBildElement::AlleElemente())
    for (int d = 1; d <= 8; ++d) EXPECT_FALSE(altSet.contains(e->Nachbar(d)));
  for (int i = 1; i <= GleisBildSpalten; ++i)
    for (int j = 1; j <= GleisBildZeilen; ++j) EXPECT_FALSE(altSet.contains(GleisBild[i][j]));
  for (int k = 1; k <= AnzahlKontakteMax; ++k)
    for (TGleisBildElement *e : GleisKontaktListe.Kontakt(k)->Elemente) EXPECT_FALSE(altSet.contains(e));
  // The new plan writes the same bytes, so nothing of the old plan leaks into it.
  EXPECT_EQ(Zurueck(), Datei(Vollstaendig()));

  // One pass of deferred deletion; the old elements not named by the table are gone after it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Exactly the ones the table names are still there.
  QSet<TGleisBildElement *> geparkt;
  for (const QPointer<TGleisBildElement> &e : alt)
    if (e) geparkt << e.data();
  EXPECT_EQ(geparkt, inTabelle);

  // Refilling the table from the new components and relinking frees the parked elements, so the
  // next pass destroys them.
  MagnetArtikelListe.Fuellen(KalvatronForm->Komponenten(), 50);
  GleisBildVerknuepfen();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const QPointer<TGleisBildElement> &e : alt) EXPECT_TRUE(e.isNull());
  for (TGleisBildElement *e : neu) EXPECT_FALSE(e->IstGeloescht());
}

// While a plan is read the main window may stop drawing, but every box of the reading sees it
// drawing, and afterwards it draws the new elements; a window that did not draw before the
// reading does not draw after it either.
TEST_F(GleisplanDateiTest, HauptfensterZeichnetBeiMeldungenUndDanach) {
  const QStringList schalter = {"0020000300", "201004012", "clBtnFace", "008", "clWindowText", "FFFF", "Arial", "A"};
  QStringList schalterDefekt =
      Plan({Satz("G", 21, 5, 5)}, {"Keine Drehscheibe", "100", "100", "000 Anzahl texte", "002 Anzahl Schalter"});
  QStringList schalterKaputt = schalter;
  schalterKaputt[3] = "x8";
  schalterDefekt += schalterKaputt;
  schalterDefekt += schalter;
  auto Defekt = [](QStringList s) {
    s[3] = "a4";
    return s;
  };
  struct TFall {
    const char *Name;
    QStringList Zeilen; // empty: a folder in the file's place
    int Meldungen;
    int Elemente;
  };
  const TFall faelle[] = {
      {"vollständig", Vollstaendig(), 0, 6},
      {"Element in der Mitte defekt", Plan({Satz("A", 21, 2, 2), Defekt(Satz("B", 21, 3, 2)), Satz("C", 21, 4, 2)}), 1, 2},
      {"Schalter defekt", schalterDefekt, 1, 1},
      {"unlesbar", {}, 1, 0},
  };
  // Each case runs twice: with the window drawing before the read, and with drawing switched off.
  for (bool vorherAus : {false, true}) {
    for (const TFall &f : faelle) {
      SCOPED_TRACE(std::string(f.Name) + (vorherAus ? ", window not drawing before" : ""));
      // Removes the folder left by the unreadable case; where the path is a file, rmdir fails and
      // nothing changes.
      QDir().rmdir(Pfad()); // the plan of the case before is replaced below
      if (f.Zeilen.isEmpty()) {
        QFile::remove(Pfad());
        QDir().mkpath(Pfad());
      } else {
        Schreiben(f.Zeilen);
      }
      P.Dialoge.AllesBeantworten(mrOk);
      // The drawing state before the read, which must also be the state after it.
      KalvatronForm->setUpdatesEnabled(!vorherAus);
      {
        // The block ends the witness, restoring the scripted service before the next case.
        TZeichnetBeiMeldung zeuge;
        Open_Gleisplan(Pfad());
        // One entry per box, each equal to the drawing state from before the read.
        EXPECT_EQ(zeuge.Zeichnet, QList<bool>(f.Meldungen, !vorherAus));
      }
      EXPECT_EQ(KalvatronForm->updatesEnabled(), !vorherAus);
      EXPECT_EQ(GleisBildElemente().size(), f.Elemente);
      for (TGleisBildElement *e : GleisBildElemente()) {
        EXPECT_TRUE(e->isVisible()) << e->Name().toStdString();
        EXPECT_EQ(e->updatesEnabled(), !vorherAus) << e->Name().toStdString();
      }
      // Drawing is switched back on, so the next case starts from a known state.
      KalvatronForm->setUpdatesEnabled(true);
    }
  }
  QDir().rmdir(Pfad());
}

TEST_F(GleisplanDateiTest, UnlesbareFarbeWirdZurStandardfarbe) {
  // Unreadable colours: the label's font colour "clNichts" and background "$zz", and the switch's
  // background "rot"; the switch's font colour clNavy is readable.
  Schreiben(Plan({}, {"Keine Drehscheibe", "100", "100", "001 Anzahl texte", "00010000200008000020", "T", "Arial",
                      "010", "clNichts", "FFFF", "$zz", "001 Anzahl Schalter", "0020000300", "202006000", "rot",
                      "010", "clNavy", "TFFF", "Arial", "S"}));
  EXPECT_TRUE(Open_Gleisplan(Pfad()));
  EXPECT_FALSE(GleisplanLadeFehler);
  ASSERT_EQ(Texte().size(), 1);
  // Each unreadable colour becomes clBtnFace, without a box or a load error.
  EXPECT_EQ(Texte()[0]->SchriftFarbe, clBtnFace);
  EXPECT_EQ(Texte()[0]->Farbe, clBtnFace);
  ASSERT_EQ(Schalter().size(), 1);
  EXPECT_EQ(Schalter()[0]->Farbe, clBtnFace);
  EXPECT_EQ(Schalter()[0]->SchriftFarbe, clNavy);
}

// A wrong-case name is resolved once per open, for the read and for the default file alike.
TEST_F(GleisplanDateiTest, FalschGeschriebenerPfadWirdEinmalAufgeloest) {
  Schreiben(Vollstaendig());
  // PfadAufloesungen counts path lookups; a wrongly cased path costs exactly one per open.
  quint64 n = PfadAufloesungen();
  EXPECT_TRUE(Open_Gleisplan(P.Pfad("PROJEKTE/t/t.DA2")));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_EQ(GleisBildElemente().size(), 6);

  n = PfadAufloesungen();
  // With no file present, the default plan is written through the one lookup into the existing
  // "Projekte" folder, and no second folder in another case is made.
  EXPECT_TRUE(Open_Gleisplan(P.Pfad("projekte/T/Neu.da2")));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  QByteArray b;
  ASSERT_TRUE(DateiLesen(P.Pfad("Projekte/T/Neu.da2"), b));
  EXPECT_EQ(b, Datei(GleisplanStandardZeilen()));
  EXPECT_EQ(QDir(P.Pfad(".")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter("rojekte", Qt::CaseInsensitive),
            QStringList{"Projekte"});
}

}  // namespace KALVATRON_DATEI
