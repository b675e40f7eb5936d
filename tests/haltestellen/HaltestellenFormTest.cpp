// The stops-and-routes editor: the tree filled from the stops, the tree click with its save
// prompts, the command states, route check boxes, the stop panel, allowed trains, new stops,
// renaming and deleting routes, and that no command writes over a file that was never read.

#include "HaltestellenDienstProtokoll.h"
#include "HaltestellenTestHilfe.h"
#include "KlangProtokoll.h"
#include "FahrzeugDienstProtokoll.h"
#include "core/HauptfensterDaten.h"
#include "core/Sound.h"
#include "fahrzeuge/ZugDatei.h"
#include "gleisbild/GleisBildZustand.h"
#include "haltestellen/HaltestelleEditorElement.h"
#include "haltestellen/HaltestellenForm.h"
#include "haltestellen/ZugsteuerungForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace KALVATRON_DATEI {

namespace {

// Each test gets a new form, also published through the global HaltestellenForm. The filled and
// changed flags are cleared, a project is open, automatic mode is off and the diagram mode is 0.
class HaltestellenFormTest : public THaltestellenWelt {
protected:
  void SetUp() override {
    THaltestellenWelt::SetUp();
    Form = new THaltestellenForm;
    HaltestellenForm = Form;
    HaltestellenEditorGefuellt = false;
    ProjektAktiv = true;
    AutomaticAn = false;
    GleisbildModus = 0;
    HaltestellenGeaendert = ZugDatenGeaendert = false;
  }
  void TearDown() override {
    // The global pointer is cleared before the form is deleted, so it never points at a freed
    // form.
    THaltestellenWelt::TearDown();
    HaltestellenForm = nullptr;
    delete Form;
    HaltestellenEditorGefuellt = false;
    ProjektAktiv = false;
    AutomaticAn = false;
  }

  // A route of Von to Nach, active or not.
  TFahrstrasse *Route(THaltestelle *Von, THaltestelle *Nach, const QString &Name, bool Aktiv = true) {
    TFahrstrasse *f = FahrstrasseHinzufugen(Von, Name);
    f->FahrstrasseName = Name;
    f->StartHaltestelleNr = Von->HaltestelleNr;
    f->ZielHaltestelleNr = Nach->HaltestelleNr;
    // FahrstrasseAusgeblendet is the inverse of Aktiv. The start and target numbers are copied
    // from the two stops.
    f->FahrstrasseAusgeblendet = !Aktiv;
    return f;
  }
  // Stops A, B, C; A has routes A_B (active), A_C (inactive), A_B2 (active); B has B_A.
  void Anlage() {
    A = Haltestelle("A");
    B = Haltestelle("B");
    C = Haltestelle("C");
    // Only A gets a block display element, which is why B's node is expected to be marked and red
    // in TreeFillTable.
    A->HaltestelleElement = Element(2, 2);
    Route(A, B, "A_B");
    Route(A, C, "A_C", false);
    Route(A, B, "A_B2");
    Route(B, A, "B_A");
  }
  void Fuellen() {
    Form->show();
    Form->HaltestellenBaumFullen();
  }
  void Klick(QTreeWidgetItem *Knoten) {
    // BaumKlick takes no argument, so the node has to be made current before it runs.
    Form->HaltestellenVST->setCurrentItem(Knoten);
    Form->BaumKlick();
  }
  QString Routendatei() { return QString::fromLatin1(DateiBytes(FahrstrassenDateiPfad())); }
  QString Haltestellendatei() { return QString::fromLatin1(DateiBytes(HaltestellenDateiPfad())); }
  // Only log lines from Ab on are searched, so red lines written before a case do not count. Style
  // 1 is the red style.
  bool RoteZeile(const QString &Text, int Ab = 0) const {
    for (int i = Ab; i < LogBuch->Zeilen().size(); ++i)
      if (LogBuch->Zeilen()[i].contains(Text) && LogBuch->Stile()[i] == 1) return true;
    return false;
  }

  THaltestellenForm *Form = nullptr;
  THaltestelle *A = nullptr, *B = nullptr, *C = nullptr;
};

TEST_F(HaltestellenFormTest, TreeFillTable) {
  struct Fall {
    bool MitHaltestellen;
    QStringList Fortschritt; // the progress calls
    bool Gefuellt;
  };
  const Fall Faelle[] = {
      {false, {}, false},
      {true,
       {"BaumFortschritt(1/7)", "BaumFortschritt(2/7)", "BaumFortschritt(3/7)", "BaumFortschritt(4/7)",
        "BaumFortschritt(5/7)", "BaumFortschrittEnde"},
       true},
  };
  // The first case runs with no stops: nothing is filled and no progress call comes. The editor is
  // left unfilled, so the second case fills it again after Anlage.
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.MitHaltestellen);
    // The protocol records the service calls made while it lives, so each case sees only the calls
    // of its own fill.
    THaltestellenDienstProtokoll<> d;
    if (f.MitHaltestellen) Anlage();
    Fuellen();
    QStringList fortschritt;
    for (const QString &a : d.Aufrufe)
      if (a.startsWith("BaumFortschritt")) fortschritt << a;
    EXPECT_EQ(fortschritt, f.Fortschritt);
    EXPECT_EQ(HaltestellenEditorGefuellt, f.Gefuellt);
    EXPECT_EQ(Form->HaltestellenBaumBereit, f.Gefuellt);
    EXPECT_EQ(d.HaltestellenEditorGefuellt(), f.Gefuellt);
  }
  // The tree: stops in list order, routes below; active ticked and shown, inactive unticked and
  // hidden; a stop without a block display is marked.
  ASSERT_EQ(Form->HaltestellenVST->topLevelItemCount(), 3);
  THaltestellenEintrag *a = Form->HaltestellenKnotenVon(0);
  ASSERT_EQ(a->childCount(), 3);
  EXPECT_FALSE(a->Knoten.Markiert);
  EXPECT_TRUE(Form->HaltestellenKnotenVon(1)->Knoten.Markiert);
  EXPECT_EQ(a->data(0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
  EXPECT_EQ(Form->HaltestellenKnotenVon(1)->data(0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  const struct { int k; QString Text; bool Haken; } Kinder[] = {{0, "A_B", true}, {1, "A_C", false}, {2, "A_B2", true}};
  for (const auto &k : Kinder) {
    auto *n = static_cast<THaltestellenEintrag *>(a->child(k.k));
    EXPECT_EQ(n->text(0), k.Text);
    EXPECT_EQ(n->Angehakt(), k.Haken);
    EXPECT_EQ(n->isHidden(), !k.Haken);
    EXPECT_EQ(n->Knoten.FahrstrasseIndex, k.k);
    // A_C leads to C, which has number 2. The other two routes lead to B, which has number 1.
    EXPECT_EQ(n->Knoten.ZielIndex, k.Text == "A_C" ? 2 : 1);
    EXPECT_EQ(n->data(0, Qt::ForegroundRole).value<QColor>(), QColor(k.Haken ? Qt::black : Qt::blue));
  }
  // Once filled, a second call changes nothing.
  THaltestellenDienstProtokoll<> d;
  Haltestelle("D");
  Form->HaltestellenBaumFullen();
  EXPECT_EQ(Form->HaltestellenVST->topLevelItemCount(), 3);
  EXPECT_TRUE(d.Aufrufe.isEmpty());
  // Show and hide inactive routes.
  Form->NichtAktiveAnzeigenClick();
  EXPECT_FALSE(a->child(1)->isHidden());
  EXPECT_EQ(Form->NichtAktiveMenuItem->text(), QString::fromUtf8("&Nur aktive Fahrstraßen anzeigen"));
  Form->NichtAktiveAnzeigenClick();
  EXPECT_TRUE(a->child(1)->isHidden());
  EXPECT_EQ(Form->NichtAktiveMenuItem->text(), QString::fromUtf8("&Nicht aktive Fahrstraßen anzeigen"));
}

// Each case selects a stop node or a route node of A, marks both data sets changed, then clicks B;
// the prompt text depends on which panel was shown. Yes saves both files and No saves neither.
// Either way both flags are cleared and B's stop panel is shown.
TEST_F(HaltestellenFormTest, TreeClickPromptsTable) {
  struct Fall {
    const char *Name;
    bool VonRoute;  // the panel shown before is a route's, else a stop's
    int Antwort;    // mrYes / mrNo
    bool Gespeichert;
  };
  const Fall Faelle[] = {
      {"stop Yes", false, mrYes, true},
      {"stop No", false, mrNo, false},
      {"route Yes", true, mrYes, true},
      {"route No", true, mrNo, false},
  };
  Anlage();
  Fuellen();
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    THaltestellenDienstProtokoll<> d;
    QTreeWidgetItem *a = Form->HaltestellenKnotenVon(0);
    Klick(f.VonRoute ? a->child(0) : a);
    A->HaltestelleArt = "Bahnhof";
    // Only the stop cases choose a type in the panel. With Yes, the panel's choice is stored over
    // the Bahnhof that was set directly on A.
    if (!f.VonRoute) Form->HaltestelleArtListBox->setCurrentRow(2); // "Abstellgleis"
    HaltestellenGeaendert = true;
    ZugDatenGeaendert = true;
    Dialoge.Erwarte(f.VonRoute ? QString::fromUtf8("Fahrstraßen-Daten wurden geändert")
                               : QString::fromUtf8("Haltestellen-Daten wurden geändert"),
                    f.Antwort);
    d.Aufrufe.clear();
    // The calls are cleared so that only the saves triggered by the click on B are counted.
    Klick(Form->HaltestellenKnotenVon(1));
    EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(d.Aufrufe.contains("HaltestellenSpeichern(" + HaltestellenDateiPfad() + ")"), f.Gespeichert);
    EXPECT_EQ(d.Aufrufe.contains("FahrstrassenSpeichern(" + FahrstrassenDateiPfad() + ")"), f.Gespeichert);
    EXPECT_EQ(A->HaltestelleArt, (!f.VonRoute && f.Gespeichert) ? "Abstellgleis" : "Bahnhof");
    EXPECT_FALSE(HaltestellenGeaendert);
    EXPECT_FALSE(ZugDatenGeaendert);
    EXPECT_EQ(Form->GewaehlteHaltestelle, B);
    EXPECT_TRUE(Form->HaltestellePanel->isVisibleTo(Form));
  }
  // An unticked route node selects nothing and keeps the previous selection.
  Klick(Form->HaltestellenKnotenVon(0)->child(0));
  TFahrstrasse *vorher = Form->GewaehlteFahrstrasse;
  ASSERT_TRUE(vorher);
  // A_C is unticked and hidden, so clicking it keeps A_B selected and shows no route panel. The
  // four boxes counted below are the four cases' prompts; these clicks ask nothing.
  Klick(Form->HaltestellenKnotenVon(0)->child(1));
  EXPECT_EQ(Form->GewaehlteFahrstrasse, vorher);
  EXPECT_FALSE(Form->FahrstrassePanel->isVisibleTo(Form));
  EXPECT_EQ(Dialoge.Gezeigt().size(), 4);
}

TEST_F(HaltestellenFormTest, CommandStatesRowByRow) {
  using F = THaltestellenForm;
  Anlage();
  Fuellen();
  auto zeile = [this] {
    QString s;
    // One character per command, in TBefehl order, with 1 for enabled. A stop selection enables
    // the first five commands; a route selection enables the first, fourth, sixth and seventh.
    for (int b = 0; b < F::AnzahlBefehle; ++b) s += Form->BefehlAktiv(F::TBefehl(b)) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(zeile(), "1100000");                              // window shown
  Klick(Form->HaltestellenKnotenVon(0));
  EXPECT_EQ(zeile(), "1111100");                              // stop selected
  Klick(Form->HaltestellenKnotenVon(0)->child(0));
  EXPECT_EQ(zeile(), "1001011");                              // route selected
  Form->UmbenennenClick();
  // The rename panel enables only the first four commands. Cancelling it returns to a route state
  // that also enables the third.
  EXPECT_EQ(zeile(), "1111000");                              // rename panel opened
  Form->UmbenennenAbbrechenClick();
  EXPECT_EQ(zeile(), "1011011");                              // rename cancelled
  Form->NeueHaltestelleClick();
  // While the new-stop panel is open, every command stays disabled until the stop is inserted or
  // the panel is cancelled.
  EXPECT_EQ(zeile(), "0000000");                              // new-stop panel opened
  Form->AbbrechenClick();
  EXPECT_EQ(zeile(), "1111100");                              // new stop cancelled
  Form->NeueHaltestelleClick();
  Form->HaltestelleNameEdit->setText("D");
  Form->EinfuegenClick();
  EXPECT_EQ(zeile(), "1100000");                              // inserted: the rest unchanged
  // After the insert, the route click prompts because data changed, and No saves nothing. The
  // delete's confirmation is then answered with Yes.
  Dialoge.Erwarte(QString::fromUtf8("Fahrstraßen-Daten wurden geändert"), mrNo);
  Klick(Form->HaltestellenKnotenVon(0)->child(0));
  Dialoge.Erwarte("Fahrstrasse A_B", mrYes);
  Form->FahrstrasseLoeschenClick();
  EXPECT_EQ(zeile(), "1111000");                              // route deleted
}

TEST_F(HaltestellenFormTest, RouteCheckBoxWritesTheRoutesFile) {
  Anlage();
  // Before the tree is ready a tick writes nothing.
  THaltestellenDienstProtokoll<> d;
  Form->show();
  HaltestellenKnoten k;
  k.Ebene = 1;
  auto *frei = new THaltestellenEintrag(k);
  Form->HaltestellenVST->addTopLevelItem(frei);
  frei->setCheckState(0, Qt::Checked);
  EXPECT_FALSE(d.Aufrufe.contains("FahrstrassenSpeichern(" + FahrstrassenDateiPfad() + ")"));
  Form->HaltestellenBaumLeeren();

  Form->HaltestellenBaumFullen();
  auto *ac = static_cast<THaltestellenEintrag *>(Form->HaltestellenKnotenVon(0)->child(1));
  // Each tick change writes the routes file at once. The written file holds A_C only while it is
  // active, whereas A_B2 stays in it either way.
  ac->setCheckState(0, Qt::Checked);
  EXPECT_FALSE(A->Fahrstrasse(1)->FahrstrasseAusgeblendet);
  EXPECT_TRUE(Routendatei().contains("A_C"));
  ac->setCheckState(0, Qt::Unchecked);
  EXPECT_TRUE(A->Fahrstrasse(1)->FahrstrasseAusgeblendet);
  EXPECT_FALSE(Routendatei().contains("A_C"));
  EXPECT_TRUE(Routendatei().contains("A_B2"));
  // The tree keeps the route.
  EXPECT_EQ(Form->HaltestellenKnotenVon(0)->childCount(), 3);
}

TEST_F(HaltestellenFormTest, StopPanelSelectsNothingUnmatchedAndKeepsValues) {
  TKlangProtokoll klang(2);
  ASSERT_TRUE(SoundInitialisieren());
  Anlage();
  // Only outputs 5 and 6 are named here. The list shows just these two, and SoundOrtNummern keeps
  // their numbers in list order.
  SoundAusgabeName[5] = "Links";
  SoundAusgabeName[6] = "Rechts";
  Fuellen();
  // B is shown first with matching values, then A with values no entry has.
  B->HaltestelleWarteZeit = 3000;
  B->HaltestelleArt = "Schattenbahnhof";
  B->HaltestelleSoundOrt = 6;
  A->HaltestelleWarteZeit = 2500;
  A->HaltestelleArt = "Irgendwas";
  A->HaltestelleSoundOrt = 999;
  Klick(Form->HaltestellenKnotenVon(1));
  EXPECT_EQ(Form->WarteZeitListBox->currentItem()->text(), "3000");
  EXPECT_EQ(Form->SoundOrtListBox->count(), 2);
  EXPECT_EQ(Form->SoundOrtNummern, (QList<qint32>{5, 6}));
  EXPECT_EQ(Form->SoundOrtListBox->item(1)->text(), "Rechts");
  Klick(Form->HaltestellenKnotenVon(0));
  // A's wait time, type and output match no entry, so no list has a selection. Saving the panel
  // then leaves all three values as they were.
  for (QListWidget *l : {Form->WarteZeitListBox, Form->HaltestelleArtListBox, Form->SoundOrtListBox})
    EXPECT_TRUE(l->selectedItems().isEmpty()) << l->objectName().toStdString();
  Form->HaltestelleDatenSpeichern();
  EXPECT_EQ(A->HaltestelleWarteZeit, 2500);
  EXPECT_EQ(A->HaltestelleArt, "Irgendwas");
  EXPECT_EQ(A->HaltestelleSoundOrt, 999);
  SoundBeenden();
}

TEST_F(HaltestellenFormTest, OutputListWithoutStereoHoldsThePresentOutputs) {
  TKlangProtokoll klang(4);
  ASSERT_TRUE(SoundInitialisieren());
  Anlage();
  Fuellen();
  Klick(Form->HaltestellenKnotenVon(0));
  QList<qint32> erwartet;
  // The expected list is the outputs 1 to 4 that SoundKanalVorhanden marks present, in ascending
  // order. Without stereo, the form lists exactly these.
  for (int a = 1; a <= 4; ++a)
    if (SoundKanalVorhanden[a]) erwartet << a;
  EXPECT_FALSE(SoundStereo);
  EXPECT_FALSE(erwartet.isEmpty());
  EXPECT_EQ(Form->SoundOrtNummern, erwartet);
  SoundBeenden();
}

// A PCM WAV file of Ms milliseconds (8 kHz, 8 bit, mono).
QByteArray Wav(int Ms) {
  // At 8000 samples per second and one byte per sample, each millisecond takes 8 data bytes, so
  // Wav(1500) gives n = 12000.
  const quint32 n = quint32(8 * Ms);
  QByteArray b;
  auto u32 = [&b](quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&b](quint16 v) { b.append(char(v & 0xFF)); b.append(char(v >> 8)); };
  // The header follows the RIFF WAVE layout with little-endian fields: chunk size 36 + n, then a
  // 16-byte fmt chunk with PCM format 1, one channel, 8000 samples and 8000 bytes per second,
  // block align 1 and 8 bits. The data are all 0x80, the midpoint of unsigned 8-bit samples.
  b += "RIFF"; u32(36 + n); b += "WAVEfmt "; u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
  b += "data"; u32(n);
  b.append(QByteArray(int(n), char(0x80)));
  return b;
}

TEST_F(HaltestellenFormTest, SoundGroup) {
  TKlangProtokoll klang(6);
  ASSERT_TRUE(SoundInitialisieren());
  Anlage();
  Fuellen();
  Klick(Form->HaltestellenKnotenVon(0));
  // The open dialog is scripted to return gut.Wav, and its start folder is expected to be the
  // program's Sound folder.
  Schreiben("gut.Wav", Wav(1500));
  Schreiben("kaputt.Wav", "kein wav");
  TDialogAntwort ok;
  ok.Ergebnis = mrOk;
  ok.Wert = Pfad("gut.Wav");
  Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, ok);
  Form->SoundOeffnenClick();
  // 12000 data bytes at 8000 bytes per second make 1.5 seconds, shown as 1500 Msec.
  EXPECT_EQ(Form->HaltestelleSoundLangeLabel->text(), "1500 Msec");
  EXPECT_EQ(A->HaltestelleSoundDatei, Pfad("gut.Wav"));
  EXPECT_EQ(Dialoge.Gezeigt().last().Ordner, ProgrammPfad() + "Sound");
  // An unreadable WAV: its error is shown, the file stays, the label keeps its text.
  ok.Wert = Pfad("kaputt.Wav");
  // The unreadable file's path is still stored on the stop, while the length label keeps the last
  // good value.
  Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, ok).Erwarte("Open Failed");
  Form->SoundOeffnenClick();
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(Form->HaltestelleSoundLangeLabel->text(), "1500 Msec");
  EXPECT_EQ(A->HaltestelleSoundDatei, Pfad("kaputt.Wav"));
  // Play: nothing for a missing file, the stop's output for one that exists.
  A->HaltestelleSoundOrt = 1;
  A->HaltestelleSoundDatei = Pfad("fehlt.Wav");
  klang.Aufrufe.clear();
  Form->SoundAbspielenClick();
  EXPECT_FALSE(klang.Aufrufe.join(',').contains("Abspielen"));
  A->HaltestelleSoundDatei = Pfad("gut.Wav");
  Form->SoundAbspielenClick();
  EXPECT_TRUE(klang.Aufrufe.contains("Abspielen(1)"));
  // A right click empties the edit and marks the stop changed.
  HaltestellenGeaendert = false;
  // A right-button press is sent straight to the edit. It clears the sound file name and marks the
  // stops as changed.
  QMouseEvent rechts(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                     Qt::NoModifier);
  QApplication::sendEvent(Form->HaltestelleSoundEdit, &rechts);
  EXPECT_TRUE(Form->HaltestelleSoundEdit->text().isEmpty());
  EXPECT_TRUE(HaltestellenGeaendert);
  SoundBeenden();
}

TEST_F(HaltestellenFormTest, ClosingAfterATypeChangeWithYesWritesTheType) {
  Anlage();
  Fuellen();
  Klick(Form->HaltestellenKnotenVon(1));
  Form->HaltestelleArtListBox->setCurrentRow(3);
  // setCurrentRow does not emit itemClicked, so the signal is emitted by hand to run the handler
  // that marks the stop changed.
  emit Form->HaltestelleArtListBox->itemClicked(Form->HaltestelleArtListBox->item(3));
  EXPECT_TRUE(HaltestellenGeaendert);
  Dialoge.Erwarte(QString::fromUtf8("Haltestellen wurden geändert, Speichern?"), mrYes);
  Form->Schliessen();
  EXPECT_FALSE(Form->isVisible());
  // The stops file uses CRLF line ends. B's type is expected two lines below its name, holding the
  // entry of row 3 of the type list.
  const QStringList z = Haltestellendatei().split("\r\n");
  const int b = z.indexOf("B");
  ASSERT_GE(b, 0);
  EXPECT_EQ(z[b + 2], "Durchfahrtsgleis");
}

TEST_F(HaltestellenFormTest, AllowedTrainsByAddressWriteTheTrainsFile) {
  TFahrzeugDienstProtokoll<> f;
  f.BeiZugdateiSicherGeladen = [](const QString &) { return true; };
  int geschrieben = 0;
  f.BeiZugdateiSpeichern = [&](const QString &) { ++geschrieben; return true; };
  TZug *z1 = Zug(1), *z2 = Zug(2);
  z1->Adresse = 11;
  z2->Adresse = 22;
  Anlage();
  A->HaltestelleZuge = {z2};
  Fuellen();
  Klick(Form->HaltestellenKnotenVon(0));
  // The boxes follow the order of the trains, z1 then z2, and A allows only z2 at first.
  auto boxen = Form->LoksScrollbox->widget()->findChildren<QCheckBox *>();
  ASSERT_EQ(boxen.size(), 2);
  EXPECT_FALSE(boxen[0]->isChecked());
  EXPECT_TRUE(boxen[1]->isChecked());
  boxen[0]->click();
  // A tick appends the train at the end of the list and an untick removes it. Each of the two
  // clicks writes the trains file once.
  EXPECT_EQ(A->HaltestelleZuge, (QList<QPointer<TZug>>{z2, z1}));
  boxen[1]->click();
  EXPECT_EQ(A->HaltestelleZuge, (QList<QPointer<TZug>>{z1}));
  EXPECT_EQ(geschrieben, 2);
}

TEST_F(HaltestellenFormTest, NewStop) {
  Anlage();
  GleisbildModus = 2;
  Fuellen();
  // The protocol starts after the fill, so only calls made by the new-stop commands are recorded.
  THaltestellenDienstProtokoll<> d;
  // While automatic mode runs the command is refused.
  AutomaticAn = true;
  Dialoge.Erwarte(QString::fromUtf8("Kalvatron Automatic Aktiv\n\rHaltestelle erstellen nicht möglich"));
  Form->NeueHaltestelleClick();
  EXPECT_FALSE(Form->HaltestelleNeuPanel->isVisibleTo(Form));
  AutomaticAn = false;
  struct Fall {
    QString Name;
    int Warnungen;
    bool Erstellt;
    bool PanelOffen;
  };
  // The name holding two spaces gets two warnings and closes the panel. A name already taken, a
  // control character, or a letter outside the file's code page each get one warning and leave the
  // panel open for another try.
  const Fall Faelle[] = {
      {"zwei Leer zeichen", 2, false, false},
      {"A", 1, false, true},                 // exists already
      {QString("Tab\tu"), 1, false, true},   // a control character
      {QString::fromUtf8("Ω"), 1, false, true}, // not in the file's code page
      {"Neu", 0, true, false},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name.toStdString());
    Form->NeueHaltestelleClick();
    EXPECT_FALSE(Form->EinfuegenButton->isEnabled());
    Form->HaltestelleNameEdit->setText(f.Name);
    const int vorher = int(Dialoge.Gezeigt().size());
    Dialoge.AllesBeantworten(mrOk);
    const int anzahl = int(HaltestelleListe.size());
    Form->EinfuegenClick();
    EXPECT_EQ(int(Dialoge.Gezeigt().size()) - vorher, f.Warnungen);
    for (int i = vorher; i < Dialoge.Gezeigt().size(); ++i) EXPECT_EQ(Dialoge.Gezeigt()[i].Titel, "Haltestellen Name!");
    EXPECT_EQ(int(HaltestelleListe.size()), anzahl + (f.Erstellt ? 1 : 0));
    EXPECT_EQ(Form->HaltestelleNeuPanel->isVisibleTo(Form), f.PanelOffen);
    if (f.PanelOffen) Form->AbbrechenClick();
  }
  THaltestelle *neu = HaltestelleSuchen("Neu");
  ASSERT_TRUE(neu);
  // The new stop gets the next number, 3, after A, B and C. It is owned by the form and becomes
  // the current tree node.
  EXPECT_EQ(neu->HaltestelleNr, 3);
  EXPECT_EQ(neu->parent(), Form);
  EXPECT_EQ(static_cast<THaltestellenEintrag *>(Form->HaltestellenVST->currentItem())->Knoten.HaltestelleIndex, 3);
  EXPECT_TRUE(d.Aufrufe.contains("HaltestelleAuswahlFuellen"));
  EXPECT_TRUE(HaltestellenGeaendert);
  // A route of the new stop can be deleted.
  Route(neu, A, "Neu_A");
  // The route node is built by hand, with stop index 3 and the route's text, because the tree was
  // filled before the route existed.
  auto *k = new THaltestellenEintrag([] { HaltestellenKnoten r; r.Ebene = 1; r.HaltestelleIndex = 3; r.FahrstrasseText = "Neu_A"; return r; }());
  Form->HaltestellenKnotenVon(3)->addChild(k);
  k->setCheckState(0, Qt::Checked);
  Klick(k);
  Dialoge.Erwarte("Fahrstrasse Neu_A", mrYes);
  Form->FahrstrasseLoeschenClick();
  EXPECT_TRUE(neu->Fahrstrassen().isEmpty());
}

TEST_F(HaltestellenFormTest, RenameInPlaceAndByThePanel) {
  Anlage();
  Fuellen();
  auto *n = static_cast<THaltestellenEintrag *>(Form->HaltestellenKnotenVon(0)->child(0));
  Klick(n);
  // Editing a route node changes FahrstrasseName while Name() still gives A_B, and the route label
  // shows the new name between arrows.
  n->setData(0, Qt::EditRole, QString("Hauptgleis"));
  EXPECT_EQ(A->Fahrstrasse(0)->FahrstrasseName, "Hauptgleis");
  EXPECT_EQ(A->Fahrstrasse(0)->Name(), "A_B");
  EXPECT_EQ(Form->FahrstrasseLabel->text(), "--------> Hauptgleis -------->");
  EXPECT_TRUE(HaltestellenGeaendert);
  // Stop nodes are not renamed.
  Form->HaltestellenKnotenVon(1)->setData(0, Qt::EditRole, QString("X"));
  EXPECT_EQ(Form->HaltestellenKnotenVon(1)->text(0), "B");
  // The panel: an empty text changes nothing.
  for (const QString &t : {QString(), QString("Nebengleis")}) {
    Form->UmbenennenClick();
    EXPECT_EQ(Form->FahrstrasseNameAendernEdit->text(), n->Knoten.FahrstrasseText);
    EXPECT_FALSE(Form->AendernButton->isEnabled());
    Form->FahrstrasseNameAendernEdit->setText(t);
    Form->AendernClick();
    EXPECT_FALSE(Form->FahrstrasseNameAendernPanel->isVisibleTo(Form));
  }
  EXPECT_EQ(n->text(0), "Nebengleis");
  EXPECT_EQ(A->Fahrstrasse(0)->FahrstrasseName, "Nebengleis");
}

// References are planted on A_B2 through a command, on a display, and on a train whose last route
// is A_C. The checks after deleting A_C show how each reference is renumbered or reset.
TEST_F(HaltestellenFormTest, DeletingTheMiddleRouteRenumbersAndClearsReferences) {
  Anlage();
  TFahrstrasse *letzte = A->Fahrstrasse(2);
  auto befehl = NeuerFahrstrassenBefehl();
  befehl->HaltestelleNr = 0;
  befehl->FahrstrasseNr = 2;
  letzte->AbfahrtBefehlListe << befehl;
  TGleisBildElement *anzeige = Element(5, 5);
  anzeige->FahrstrasseHaltestelleNr0 = 0;
  anzeige->FahrstrasseNr0 = 2;
  anzeige->FahrstrasseHaltestelleNr1 = 1;
  anzeige->FahrstrasseNr1 = 0;
  TZug *z = Zug(3);
  z->LetzteHaltestelle = 0;
  z->LetzteFahrstrasse = 1;
  Fuellen();
  // A_C is inactive and hidden, so inactive routes are shown and A_C ticked before it can be
  // selected.
  Form->NichtAktiveAnzeigenClick();
  auto *mitte = Form->HaltestellenKnotenVon(0)->child(1);
  mitte->setCheckState(0, Qt::Checked);
  Klick(mitte);
  Dialoge.Erwarte(QString::fromUtf8("Fahrstrasse A_C lösschen"), mrYes);
  Form->FahrstrasseLoeschenClick();
  // Deleting index 1 keeps A_B2's object but moves it to index 1 with FahrstrasseNr 1, and the
  // stored command that named 2 follows it.
  ASSERT_EQ(A->FahrstrasseListe.size(), 2);
  EXPECT_EQ(A->Fahrstrasse(0)->Name(), "A_B");
  EXPECT_EQ(A->Fahrstrasse(1), letzte);
  EXPECT_EQ(letzte->FahrstrasseNr, 1);
  EXPECT_EQ(befehl->FahrstrasseNr, 1);
  QTreeWidgetItem *a = Form->HaltestellenKnotenVon(0);
  ASSERT_EQ(a->childCount(), 2);
  // The tree's route children are renumbered 0 and 1 to match the list.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(static_cast<THaltestellenEintrag *>(a->child(i))->Knoten.FahrstrasseIndex, i);
  // The display's reference to stop 0 is set to 999 in both fields, while its reference to stop 1
  // is kept. The train's last route, the deleted one, is reset to 999 in both fields as well.
  EXPECT_EQ(anzeige->FahrstrasseHaltestelleNr0, 999);
  EXPECT_EQ(anzeige->FahrstrasseNr0, 999);
  EXPECT_EQ(anzeige->FahrstrasseHaltestelleNr1, 1);
  EXPECT_EQ(z->LetzteHaltestelle, 999);
  EXPECT_EQ(z->LetzteFahrstrasse, 999);
  // The form records that a route was deleted and drops its route selection.
  EXPECT_TRUE(Form->FahrstrasseGeloescht);
  EXPECT_FALSE(Form->GewaehlteFahrstrasse);
}

TEST_F(HaltestellenFormTest, DeletionIsRefusedWhileTheStopIsNotAtRest) {
  TZugsteuerungForm steuerung;
  ZugsteuerungForm = &steuerung;
  Anlage();
  Fuellen();
  // A route of A can be busy in three ways: reserved, in state 1, or named by a queued command
  // with ZugOderMag 2. Each of these refuses the deletion of A_B, although the busy route is A_B2.
  enum Art { Reserviert, Gestellt, Wartend };
  for (Art art : {Reserviert, Gestellt, Wartend}) {
    SCOPED_TRACE(int(art));
    if (art == Reserviert) A->ReservierteFahrstrasse = A->Fahrstrasse(2);
    if (art == Gestellt) A->Fahrstrasse(2)->FahrstrasseZustand = 1;
    if (art == Wartend) {
      auto b = NeuerFahrstrassenBefehl();
      b->HaltestelleNr = 0;
      b->FahrstrasseNr = 2;
      b->ZugOderMag = 2;
      steuerung.AddFahrstrassenBefehl(b);
    }
    Klick(Form->HaltestellenKnotenVon(0)->child(0));
    Dialoge.Erwarte("kann jetzt nicht gelöscht werden");
    Form->FahrstrasseLoeschenClick();
    EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(A->FahrstrasseListe.size(), 3);
    // The busy state is undone after each case. Both priority lists are emptied, since the test
    // does not depend on which one the command went to.
    A->ReservierteFahrstrasse = nullptr;
    A->Fahrstrasse(2)->FahrstrasseZustand = 0;
    steuerung.ZugsteuerungHiPriorityListe.clear();
    steuerung.ZugsteuerungLoPriorityListe.clear();
  }
  ZugsteuerungForm = nullptr;
}

// Each case sets the project and load-error flags and writes marker files. It then runs save-all,
// an allowed-train tick, a tree click answered Yes, a route tick and a close answered Yes, and
// finally checks which files changed.
TEST_F(HaltestellenFormTest, NoWritingCommandWritesOverAFileNeverRead) {
  struct Fall {
    const char *Name;
    bool Projekt;
    bool HaltestellenFehler;
    bool FahrstrassenFehler;
  };
  const Fall Faelle[] = {{"no project", false, false, false},
                         {"damaged stops file", true, true, false},
                         {"damaged routes file", true, false, true}};
  Anlage();
  Zug(1)->Adresse = 1;
  Fuellen();
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    // Marker contents are written before every case, so any write by the editor shows up as
    // changed bytes.
    Schreiben("Projekte/Test/Test.hs2", "alt hs2");
    Schreiben("Projekte/Test/Test.Fs4", "alt Fs4");
    ProjektAktiv = f.Projekt;
    HaltestellenLadeFehler = f.HaltestellenFehler;
    FahrstrassenLadeFehler = f.FahrstrassenFehler;
    const int ab = int(LogBuch->Zeilen().size());
    Schreiben("Projekte/Test/Test.Zug", "alt Zug");
    Form->AllesSpeichern();
    Klick(Form->HaltestellenKnotenVon(0));
    // An allowed-train tick writes the trains file only in an open project.
    Form->LoksScrollbox->widget()->findChild<QCheckBox *>()->click();
    EXPECT_EQ(DateiBytes(Pfad("Projekte/Test/Test.Zug")) == QByteArray("alt Zug"), !f.Projekt);
    EXPECT_EQ(RoteZeile("Zugdatei nicht gespeichert", ab), !f.Projekt);
    HaltestellenGeaendert = true;
    Dialoge.Erwarte("Haltestellen-Daten", mrYes);
    Klick(Form->HaltestellenKnotenVon(1));
    auto *ac = Form->HaltestellenKnotenVon(0)->child(1);
    // The tick is flipped from whatever state the previous case left, so every case changes it.
    ac->setCheckState(0, ac->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    HaltestellenGeaendert = true;
    Dialoge.Erwarte("Haltestellen wurden", mrYes);
    Form->show();
    Form->Schliessen();
    // A file whose reading failed (or no project) stays byte for byte, with the red line; the
    // other file of a project is written.
    const bool hsSicher = f.Projekt && !f.HaltestellenFehler, fsSicher = f.Projekt && !f.FahrstrassenFehler;
    // A file is written only when a project is open and its own load did not fail. Otherwise it
    // stays byte for byte and a red log line names it.
    EXPECT_EQ(DateiBytes(Pfad("Projekte/Test/Test.hs2")) == QByteArray("alt hs2"), !hsSicher);
    EXPECT_EQ(DateiBytes(Pfad("Projekte/Test/Test.Fs4")) == QByteArray("alt Fs4"), !fsSicher);
    EXPECT_EQ(RoteZeile("Haltestellendatei nicht gespeichert", ab), !hsSicher);
    EXPECT_EQ(RoteZeile("Fahrstrassendatei nicht gespeichert", ab), !fsSicher);
  }
}

} // namespace

namespace {

FahrstrasseElement Stueck(int x, int y, qint32 Nr, qint32 Art, qint32 Kontakt, qint32 Layout = 0) {
  FahrstrasseElement e;
  e.PosX = x;
  e.PosY = y;
  e.GleisBildNr = Nr;
  e.Art = Art;
  e.GleisKontaktNr = Kontakt;
  e.LokAnzeigeArt = Layout;
  return e;
}

class FahrstrassenAnsichtTest : public HaltestellenFormTest {
protected:
  // Strips of the route panel as "kind:name@left", left to right.
  QStringList Streifen() const {
    QStringList l;
    // Only direct children of the panel are taken, in the order findChildren returns them.
    for (auto *s : Form->FahrstrassePanel->findChildren<THaltestelleEditorElement *>(QString(), Qt::FindDirectChildrenOnly))
      l << QStringLiteral("%1:%2@%3").arg(s->Art).arg(s->HaltestelleName).arg(s->x());
    return l;
  }
  // The texts of the boxes at a top, left to right.
  QStringList Kaesten(int Top) const {
    QList<QLabel *> k;
    // Boxes are labels with a panel frame at the given top, sorted by left edge so the result
    // reads left to right.
    for (auto *l : Form->FahrstrassePanel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
      if (l->y() == Top && l->frameShape() == QFrame::Panel) k << l;
    std::sort(k.begin(), k.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
    QStringList t;
    for (QLabel *l : k) t << QStringLiteral("%1/%2:%3").arg(l->x()).arg(l->width()).arg(l->text());
    return t;
  }
};

TEST_F(FahrstrassenAnsichtTest, RouteViewTable) {
  Anlage();
  // The accessory numbers 7 and 8 are what the turnout box and the signal box show in the switch
  // row.
  TGleisBildElement *mitteAnzeige = Element(10, 3);
  mitteAnzeige->HaltestelleNr = 2; // C
  Element(12, 3)->GleisBildNr = 63;  // a turnout
  GleisBild[12][3]->MagnetArtNr = 7;
  Element(13, 3)->GleisBildNr = 3;   // a signal
  GleisBild[13][3]->MagnetArtNr = 8;
  Element(14, 3)->GleisBildNr = 30;  // plain track: no box
  struct Fall {
    const char *Name;
    QList<FahrstrasseElement> Stuecke;
    QStringList Streifen;
    QStringList Kontakte;   // the boxes at top 40
    QStringList Schalter;   // the boxes at top 85
  };
  // Full-width strips start 130 apart, 125 wide plus 5: 120, 250, 380, and 275 then 405 in the
  // third case. A display cell with no element gets the hash name. In the third case the repeated
  // contacts 1 and 5 add no second box, and the plain track at (14,3) adds no switch box.
  const Fall Faelle[] = {
      {"two pieces", {Stueck(2, 2, 99, 10, 1, 1), Stueck(3, 2, 99, 10, 2, 2)}, {"1:A@120", "3:B@250"},
       {"120/125:1", "250/125:2"}, {}},
      {"an empty display cell", {Stueck(2, 2, 99, 10, 1, 1), Stueck(40, 30, 99, 10, 3, 2), Stueck(3, 2, 99, 10, 2, 1)},
       {"1:A@120", "2:##################@250", "1:B@380"}, {"120/125:1", "250/125:3", "380/125:2"}, {}},
      {"plain layouts, contacts without repeats, a display in between",
       {Stueck(2, 2, 99, 10, 1, 0), Stueck(11, 3, 21, 0, 1), Stueck(11, 4, 21, 0, 5), Stueck(11, 5, 21, 0, 5),
        Stueck(10, 3, 99, 10, 6, 3), Stueck(12, 3, 63, 2, 9), Stueck(13, 3, 3, 3, 0), Stueck(14, 3, 30, 0, 0),
        Stueck(3, 2, 99, 10, 9, 0)},
       {"10:A@120", "21:@250", "3:C@275", "10:B@405"},
       {"120/83:1", "250/20:5", "275/125:6", "405/83:9"},
       {"%1/20:7", "%2/20:8"}},
  };
  // The switch row starts at 150, or right of its title where the font in use makes that longer.
  auto SchaltLinks = [&] {
    // The row starts 8 past the right edge of its title, but never left of 150.
    for (auto *l : Form->FahrstrassePanel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
      if (l->text() == "Weichen und Signale") return qMax(150, l->geometry().right() + 8);
    ADD_FAILURE() << "no switch row title";
    return 150;
  };
  Fuellen();
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    A->Fahrstrasse(0)->FahrstrasseElementListe = f.Stuecke;
    // Clicking B first means every case reaches A_B from another node, so the route view is built
    // from that case's elements.
    Klick(Form->HaltestellenKnotenVon(1));
    Klick(Form->HaltestellenKnotenVon(0)->child(0));
    EXPECT_EQ(Streifen(), f.Streifen);
    EXPECT_EQ(Kaesten(40), f.Kontakte);
    QStringList schalter;
    // The expected switch boxes get their left edges from the measured row start, 30 apart.
    for (int i = 0; i < f.Schalter.size(); ++i) schalter << f.Schalter[i].arg(SchaltLinks() + 30 * i);
    EXPECT_EQ(Kaesten(85), schalter);
  }
  const int x = SchaltLinks();
  // The object names carry the element number and the left edge zero-padded to four digits. The
  // signal sits 30 to the right of the turnout.
  auto *weiche = Form->FahrstrassePanel->findChild<TGleisBildElement *>(QStringLiteral("Weiche_063_%1_0105").arg(x, 4, 10, QLatin1Char('0')));
  ASSERT_TRUE(weiche);
  EXPECT_EQ(weiche->findChild<QLabel *>("Nummer")->text(), "7");
  EXPECT_TRUE(Form->FahrstrassePanel->findChild<TGleisBildElement *>(
      QStringLiteral("Signal003_%1_0105").arg(x + 30, 4, 10, QLatin1Char('0'))));
}

TEST_F(FahrstrassenAnsichtTest, AccessoryLinesWrapAndTrainRowsCarryTheirSpeeds) {
  Anlage();
  TZug *z1 = Zug(1), *z2 = Zug(2), *z3 = Zug(3);
  z1->Adresse = 1; z2->Adresse = 2; z3->Adresse = 3;
  A->HaltestelleZuge = {z1, z2, z3};
  B->HaltestelleZuge = {z1, z3};   // z2 is not allowed at the destination
  TFahrstrasse *f = A->Fahrstrasse(0);
  f->FahrstrasseElementListe = {Stueck(2, 2, 99, 10, 1, 1), Stueck(11, 3, 21, 0, 4), Stueck(11, 4, 21, 0, 5),
                                Stueck(3, 2, 99, 10, 9, 1)};
  // Only z1's data carry the values checked below: start delay 500 at speed 80, brake contact 5 at
  // 30, and target delay 1200.
  TZugDaten *d1 = ZugDatenHinzufugen(f, z1);
  ZugDatenHinzufugen(f, z2);
  d1->ZugDatenStartdelay = 500;
  d1->ZugDatenStarttempo = 80;
  d1->ZugDatenBremskontakt1 = 5;
  d1->ZugDatenBremstempo1 = 30;
  d1->ZugDatenZieldelay = 1200;
  // z3 has no data on the route: no row. Fifteen lines wrap at panel width - 150.
  for (int i = 0; i < 15; ++i) f->FahrstrassenFurAlleZugeStringlist << QStringLiteral("%1-00000-012--1").arg(i, 3, 10, QLatin1Char('0'));
  Fuellen();
  Klick(Form->HaltestellenKnotenVon(0)->child(0));
  const int breite = Form->FahrstrassePanel->width();
  QList<QLabel *> zeilen;
  // The accessory-line labels are picked out by their 50 by 45 size. Each of the fifteen lines
  // names its index as the contact, 000 to 014.
  for (auto *l : Form->FahrstrassePanel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
    if (l->width() == 50 && l->height() == 45) zeilen << l;
  ASSERT_EQ(zeilen.size(), 15);
  int letzteReihe = 150;
  for (QLabel *l : zeilen) {
    EXPECT_LE(l->x(), breite - 150);
    letzteReihe = qMax(letzteReihe, l->y());
  }
  // The first line, with contact 000 and delay 00000, shows dashes for the contact, then 012->1,
  // then an empty delay line.
  EXPECT_EQ(zeilen[0]->text(), "-----\n012->1\n");
  EXPECT_GT(letzteReihe, 150); // wrapped
  // Rows: z1 only (position 0 in the start stop's list).
  EXPECT_TRUE(Form->FahrstrassePanel->findChild<QCheckBox *>("Aktiv000"));
  EXPECT_FALSE(Form->FahrstrassePanel->findChild<QCheckBox *>("Aktiv001"));
  EXPECT_FALSE(Form->FahrstrassePanel->findChild<QCheckBox *>("Aktiv002"));
  // The train rows begin 80 below the lowest accessory row.
  const int top = 80 + letzteReihe;
  QStringList tempo;
  QList<QLabel *> k;
  for (auto *l : Form->FahrstrassePanel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
    if (l->y() == top && l->frameShape() == QFrame::Panel) k << l;
  std::sort(k.begin(), k.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
  for (QLabel *l : k) tempo << QStringLiteral("%1/%2:%3").arg(l->x()).arg(l->width()).arg(l->text());
  // Boxes sit 5 apart. The start box at 205 is 125 wide, so the next box is at 205 + 125 + 5 = 335
  // for contact 4 with the start speed 80. Brake contact 5 with 30 follows at 360, and the target
  // delay at 385.
  EXPECT_EQ(tempo, (QStringList{"205/125: 500 Msec ->80", "335/20:80", "360/20:30", "385/125: 1200 MSec -> 0"}));
  // The "Aktiv" box switches the train's data and marks both changed.
  Form->FahrstrassePanel->findChild<QCheckBox *>("Aktiv000")->click();
  EXPECT_FALSE(d1->ZugDatenAktiv);
  EXPECT_TRUE(ZugDatenGeaendert);
  EXPECT_TRUE(HaltestellenGeaendert);
}

TEST(HaltestelleEditorElementTest, NameIsCentredWhenItFits) {
  struct Fall { qint32 Art; int TextBreite; int Links; };
  // Art 1 centres the name in 80 after a margin of 20. A width of 40 gives 20 + (80 − 40)/2 = 40,
  // and 81 gives 20 + (−1)/2 = 20, because integer division truncates toward zero. Widths of 125
  // and more fall back to 22.
  const Fall Faelle[] = {{1, 40, 40}, {1, 81, 20 + (80 - 81) / 2}, {1, 125, 22}, {1, 200, 22},
                         {10, 40, 20}, {10, 83, 2}, {21, 10, 35}, {21, 20, 2}};
  for (const Fall &f : Faelle)
    EXPECT_EQ(THaltestelleEditorElement::TextLinks(f.Art, f.TextBreite), f.Links) << f.Art << " " << f.TextBreite;
  const struct { qint32 Art; int Breite; int Knoepfe; } Arten[] = {{1, 125, 2}, {2, 125, 2}, {3, 125, 2}, {10, 83, 0}, {21, 20, 1}};
  for (const auto &a : Arten) {
    THaltestelleEditorElement s(nullptr, a.Art, "X");
    EXPECT_EQ(s.width(), a.Breite);
    EXPECT_EQ(s.height(), 20);
    EXPECT_EQ(s.findChildren<QToolButton *>().size(), a.Knoepfe);
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
