// The four menu states of the main window, checked by control name, and the carrying over of
// the properties that a state leaves unchanged.

#include "KalvatronFormTestHilfe.h"
#include "TestProgramm.h"

#include "gleisbild/GleisBildElement.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {
// Members are initialized in declaration order, so Gestartet starts the program with this
// fixture's Programm before any test body runs.
struct MenuTest : ::testing::Test {
  TTestProgramm Programm{{"Kalvatron"}, false};
  bool Gestartet = (KalvatronProgrammStarten(Programm), true);
};

// Enabled and visible of a control, a menu (its entry in the menu bar) or a menu item.
struct TEigenschaften {
  bool An;
  bool Sichtbar;
};

// Reads a named control's enabled and visible flags. An unknown name fails the test and yields
// both false.
TEigenschaften Lesen(const QString &Name) {
  QObject *o = KalvatronForm->Steuerelement(Name);
  EXPECT_NE(o, nullptr) << Name.toStdString();
  // A menu is judged by its menuAction, because that action's flags decide its entry in the menu
  // bar.
  if (auto *m = qobject_cast<QMenu *>(o)) o = m->menuAction();
  if (auto *a = qobject_cast<QAction *>(o)) return {a->isEnabled(), a->isVisible()};
  // isVisibleTo(KalvatronForm) checks visibility relative to the main window, so the result does
  // not depend on the window itself being on screen.
  if (auto *w = qobject_cast<QWidget *>(o)) return {w->isEnabled(), w->isVisibleTo(KalvatronForm)};
  return {false, false};
}

// These tool-bar buttons switch together: disabled when locked and in the editor, enabled when
// released and in operation.
const QStringList ErsteGruppe = {
    "SpeedBFahrzeugDatenbank", "SpeedBGleisbildEditor", "SpeedBHaltestellenEditor", "SpeedBLokPanelAnzeigen",
    "SpeedBAblaufsteuerung", "SpeedBCarSystem", "SpeedBGleisKontaktAnzeigen", "SpeedBMagnetArtikelNrAnzeigen",
    "SpeedBIconFurFunktionstasten", "SpeedBRMKontakte", "SpeedBAlleFahrstrassenLoesschen", "SpeedBAllesSpeichern",
    "SpeedBAutomatic", "SpeedBSystem", "SpeedBInterface", "SpeedBnLogbuch", "Speedzugverfolgung"};
// Items of the edit menu, shown outside the editor and hidden in it, as are those of Anzeige.
const QStringList Bearbeiten = {"FahrzeugdatenbankMenu", "GleisplanBearbeitenMenu", "HaltestellenEditorMenu",
                                "Systemmenu"};
const QStringList Anzeige = {"GleisKontaktAnzeigenMenu", "MagnetArtikelNrAnzeigenMenu",
                             "IconFurFunktionstastenMenu", "LokPanelMenu", "RuckmeldeMenu", "Logbuchmenu",
                             "CarsystemMenu"};
// The editor's own items behave the opposite way: they are shown only in the plan editor.
const QStringList EditorEintraege = {"GleisbildElementeanzeigenMenu", "GleiskontaktnummeraendernMenu",
                                     "MagnertArtikelnummereandernMenu"};

// Expectation of one property: 'E'/'D' enabled, 'S'/'H' visible.
void Pruefe(const QStringList &Namen, char Soll, const char *Zustand) {
  for (const QString &n : Namen) {
    const TEigenschaften e = Lesen(n);
    // 'E' or 'D' checks An, any other letter checks Sichtbar against 'S'. For example, 'H' expects
    // Sichtbar to be false.
    if (Soll == 'E' || Soll == 'D') EXPECT_EQ(e.An, Soll == 'E') << Zustand << " " << n.toStdString();
    else EXPECT_EQ(e.Sichtbar, Soll == 'S') << Zustand << " " << n.toStdString();
  }
}
void Pruefe(const QString &Name, char Soll, const char *Zustand) { Pruefe(QStringList{Name}, Soll, Zustand); }
} // namespace

TEST_F(MenuTest, SequenceLockedReleasedEditorOperationCarriesUnchangedCells) {
  // Locked.
  HauptmenuSperren();
  // When locked, every top-level menu is disabled.
  for (const char *m : {"BearbeitenMenu", "AnzeigeMenu", "AutomaticMenu", "FahrplanMenu", "AblaufsteuerungMenu",
                        "DrehscheibeMenu", "ZentraleMenu"})
    Pruefe(m, 'D', "Sperren");
  Pruefe(ErsteGruppe, 'D', "Sperren");
  Pruefe("SpeedBFahrplan", 'D', "Sperren");
  Pruefe("SpeedBKalvatronBeenden", 'D', "Sperren");
  // The power group is hidden when locked and in the editor, and shown when released and in
  // operation.
  Pruefe("GroupBoxPower", 'H', "Sperren");
  // Items keep what creation gave them (released state): shown.
  Pruefe(Bearbeiten + Anzeige, 'S', "Sperren");
  Pruefe(EditorEintraege, 'H', "Sperren");

  // Released.
  HauptmenuFreigeben();
  for (const char *m : {"BearbeitenMenu", "AnzeigeMenu", "AutomaticMenu", "AblaufsteuerungMenu", "ZentraleMenu"})
    Pruefe(m, 'E', "Freigeben");
  // Timetable and turntable menus stay disabled even when released.
  for (const char *m : {"FahrplanMenu", "DrehscheibeMenu"}) Pruefe(m, 'D', "Freigeben");
  Pruefe(Bearbeiten + Anzeige, 'S', "Freigeben");
  Pruefe(EditorEintraege, 'H', "Freigeben");
  EXPECT_EQ(KalvatronForm->KalvatronBeendenMenu->text(), "Kalvatron Beenden");
  Pruefe(QStringList{"MaxZugeInAutomaticUpSpeedB", "MaxZugeInAutomaticDownSpeedB"}, 'E', "Freigeben");
  Pruefe(ErsteGruppe, 'E', "Freigeben");
  Pruefe("SpeedBFahrplan", 'D', "Freigeben");
  Pruefe("SpeedBKalvatronBeenden", 'E', "Freigeben");
  Pruefe("GroupBoxPower", 'S', "Freigeben");
  // The tool-bar panels keep their state: the operation bar shown, the editor bar hidden.
  Pruefe("SpeedBtnKalvatronPanel", 'S', "Freigeben");
  Pruefe("SpeedBtnBearbeitenPanel", 'H', "Freigeben");

  // Plan editor.
  HauptmenuGleisbildEditor();
  // In the editor only the edit and view menus stay enabled, and the other menus are hidden.
  for (const char *m : {"BearbeitenMenu", "AnzeigeMenu"}) Pruefe(m, 'E', "Editor");
  for (const char *m : {"AutomaticMenu", "FahrplanMenu", "AblaufsteuerungMenu", "DrehscheibeMenu", "ZentraleMenu"})
    Pruefe(m, 'H', "Editor");
  // The editor swaps the item sets: normal items hidden, editor items shown.
  Pruefe(Bearbeiten + Anzeige, 'H', "Editor");
  Pruefe(EditorEintraege, 'S', "Editor");
  // The end item's text names the editor, because in this state ending leaves the editor rather
  // than the program.
  EXPECT_EQ(KalvatronForm->KalvatronBeendenMenu->text(), "Gleisbild-Editor Beenden");
  Pruefe(ErsteGruppe, 'D', "Editor");
  Pruefe("SpeedBFahrplan", 'D', "Editor");
  // The end button is the only button of the table that is enabled.
  Pruefe("SpeedBKalvatronBeenden", 'E', "Editor");
  Pruefe("SpeedBtnKalvatronPanel", 'H', "Editor");
  Pruefe("SpeedBtnBearbeitenPanel", 'S', "Editor");
  Pruefe("GroupBoxPower", 'H', "Editor");
  // Carried over from the released state.
  Pruefe(QStringList{"MaxZugeInAutomaticUpSpeedB", "MaxZugeInAutomaticDownSpeedB"}, 'E', "Editor");

  // Operation after the editor: the menus are shown again without changing whether they are
  // enabled, so the timetable menu is back but still disabled.
  HauptmenuBetrieb();
  for (const char *m : {"AutomaticMenu", "FahrplanMenu", "AblaufsteuerungMenu", "ZentraleMenu"})
    Pruefe(m, 'S', "Betrieb");
  for (const char *m : {"AutomaticMenu", "AblaufsteuerungMenu", "ZentraleMenu"}) Pruefe(m, 'E', "Betrieb");
  Pruefe("FahrplanMenu", 'D', "Betrieb");
  // Operation shows only four menus again, so the turntable menu stays as the editor left it:
  // hidden and disabled.
  Pruefe("DrehscheibeMenu", 'H', "Betrieb");
  Pruefe("DrehscheibeMenu", 'D', "Betrieb");
  Pruefe(Bearbeiten + Anzeige, 'S', "Betrieb");
  Pruefe(EditorEintraege, 'H', "Betrieb");
  EXPECT_EQ(KalvatronForm->KalvatronBeendenMenu->text(), "Kalvatron Beenden");
  Pruefe(ErsteGruppe, 'E', "Betrieb");
  Pruefe("SpeedBFahrplan", 'D', "Betrieb");
  Pruefe("SpeedBKalvatronBeenden", 'E', "Betrieb");
  Pruefe("SpeedBtnKalvatronPanel", 'S', "Betrieb");
  Pruefe("SpeedBtnBearbeitenPanel", 'H', "Betrieb");
  Pruefe("GroupBoxPower", 'S', "Betrieb");
}

TEST_F(MenuTest, LockedAfterEditorKeepsVisibilitiesAndTimetableIsNeverEnabled) {
  HauptmenuGleisbildEditor();
  // Disabled by hand before locking, so the check afterwards shows that locking leaves this button
  // as it was.
  KalvatronForm->MaxZugeInAutomaticUpSpeedB->setEnabled(false);
  HauptmenuSperren();
  // Dash cells: the editor's visibilities stay.
  Pruefe(Bearbeiten, 'H', "Sperren nach Editor");
  Pruefe(EditorEintraege, 'S', "Sperren nach Editor");
  Pruefe("MaxZugeInAutomaticUpSpeedB", 'D', "Sperren nach Editor");
  // Each state function is called in turn. Timetable button and menu, and the turntable menu, are
  // disabled after every one of them.
  for (auto *Zustand : {&HauptmenuFreigeben, &HauptmenuBetrieb, &HauptmenuGleisbildEditor, &HauptmenuSperren}) {
    (*Zustand)();
    Pruefe("FahrplanMenu", 'D', "jeder Zustand");
    Pruefe("SpeedBFahrplan", 'D', "jeder Zustand");
    Pruefe("DrehscheibeMenu", 'D', "jeder Zustand");
  }
}

TEST_F(MenuTest, GleisbildAnzeigenShowsPaintBoxAndElementsInComponentOrder) {
  QList<QObject *> gezeigt;
  // Records each watched object in the order it receives its Show event. Returning false lets the
  // event go on as usual.
  struct TBeobachter : QObject {
    QList<QObject *> *Liste;
    bool eventFilter(QObject *o, QEvent *e) override {
      if (e->type() == QEvent::Show) Liste->append(o);
      return false;
    }
  } beobachter;
  beobachter.Liste = &gezeigt;
  // Hidden first, so that GleisbildAnzeigen has to show it and a Show event is produced.
  KalvatronForm->HintergrundPaintBox->hide();
  KalvatronForm->HintergrundPaintBox->installEventFilter(&beobachter);
  QList<TGleisBildElement *> elemente;
  for (int i = 0; i < 3; ++i) {
    auto *e = new TGleisBildElement(KalvatronForm);
    e->hide();
    // Registered as components, which gives the order GleisbildAnzeigen is expected to follow.
    KalvatronForm->KomponenteHinzufuegen(e);
    e->installEventFilter(&beobachter);
    elemente << e;
  }
  elemente[0]->raise(); // reorders children(), not the components
  // A plain child that is not a component must stay hidden.
  auto *fremd = new QWidget(KalvatronForm);
  fremd->hide();
  GleisbildAnzeigen();
  // Exactly four Show events are expected: the paint box first, then the three elements in
  // component order, despite the raise.
  ASSERT_EQ(gezeigt.size(), 4);
  EXPECT_EQ(gezeigt[0], KalvatronForm->HintergrundPaintBox);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gezeigt[i + 1], elemente[i]);
  EXPECT_FALSE(fremd->isVisibleTo(KalvatronForm));
}

}  // namespace KALVATRON_DATEI
