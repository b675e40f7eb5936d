// The sequence executor's window offscreen on the virtual clock: the program list and loading,
// the command states over the slot states, the commands through menus, tool buttons and pane
// pop-ups, the panes as coloured rich text, closing with its questions, the setting toggles, the
// narrow view and help.

#include "AblaufTestHilfe.h"
#include "GleisBildDienstProtokoll.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/AblaufSteuerungAusfuhrenForm.h"
#include "plattform/Hilfe.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

namespace KALVATRON_DATEI {

namespace {

// The lines a pane shows, with the colour and style read back from its document.
QList<TAblaufZeile> Gezeigt(const QTextEdit *e) {
  QList<TAblaufZeile> l;
  const QTextDocument *d = e->document();
  if (d->isEmpty()) return l;
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
    const QTextCharFormat f = b.text().isEmpty() ? b.charFormat() : b.begin().fragment().charFormat();
    const QColor c = f.foreground().color();
    qint32 Farbe = AblaufFarbeKeine;
    if (c == QColor(0, 128, 0)) Farbe = AblaufFarbeGruen;
    else if (c == QColor(0, 0, 255)) Farbe = AblaufFarbeBlau;
    else if (c == QColor(255, 0, 0)) Farbe = AblaufFarbeRot;
    l << TAblaufZeile{b.text(), Farbe, f.fontStrikeOut() ? 1 : 0};
  }
  return l;
}

QStringList Eintraege(const QListWidget *l) {
  QStringList s;
  for (int i = 0; i < l->count(); ++i) s << l->item(i)->text();
  return s;
}

class AblaufAusfuehrenForm : public TAblaufWelt {
public:
  void SetUp() override {
    TAblaufWelt::SetUp();
    AblaufUhrzeit = [] { return QStringLiteral("12:00:00"); };
    AblaufEinstellungen = TAblaufEinstellungen();
    FahrplanAblaufLauft = false;
    Zug(3);
    F = std::make_unique<TAblaufSteuerungAusfuhrenForm>();
    AblaufSteuerungAusfuhrenForm = F.get();
  }
  void TearDown() override {
    F.reset();
    AblaufSteuerungAusfuhrenForm = nullptr;
    AblaufAusfuehrungFreigeben();
    TZeitBasis::Instanz().Vorruecken(20000);
    for (int k = 1; k <= 96; ++k) GleisKontaktListe.SetBelegt(k, false);
    AblaufEinstellungen = TAblaufEinstellungen();
    TAblaufWelt::TearDown();
  }

  // A program in the editor's tree: "reverse train 3" tasks after the given delays.
  TAblaufKnoten *Programm(const QString &Name, const QList<qint32> &Delays) {
    TAblaufBaum &b = AblaufSteuerungEditor.Baum;
    TAblaufKnoten *p = b.Anhaengen(nullptr);
    p->Daten.Name = Name;
    p->Daten.ProgrammNr = ++ProgrammNummer;
    for (int i = 0; i < Delays.size(); ++i) {
      TAblaufKnoten *k = b.Anhaengen(p);
      k->Daten.Name = QStringLiteral("%1.%2").arg(Name).arg(i + 1);
      k->Daten.ProgrammNr = p->Daten.ProgrammNr;
      k->Daten.AufgabeTyp = AufgabeZugWenden;
      k->Daten.LokAdresse = 3;
      k->Daten.Delay = Delays[i];
    }
    return p;
  }
  TAblaufSlot &S(int n) { return AblaufAusfuehrung().Slot(n); }
  void Sekunden(int n) { TZeitBasis::Instanz().Vorruecken(qint64(n) * 1000); }
  void Klicken(const QString &Name) {
    const auto l = F->AblaufSteuerungAusfuhrenProgrammeListBox->findItems(Name, Qt::MatchExactly);
    ASSERT_FALSE(l.isEmpty()) << Name.toStdString();
    F->AblaufSteuerungAusfuhrenProgrammeListBox->setCurrentItem(l.first());
    F->AblaufSteuerungAusfuhrenProgrammeListBoxClick();
  }
  void Druecken(QTextEdit *e) {
    QMouseEvent m(QEvent::MouseButtonPress, QPointF(5, 5), e->viewport()->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e->viewport(), &m);
  }
  QColor Grund(const QTextEdit *e) const { return e->palette().color(QPalette::Base); }

  std::unique_ptr<TAblaufSteuerungAusfuhrenForm> F;
  qint32 ProgrammNummer = 0;
};

// The list offers every program that no slot holds; a click loads into slot 1, then slot 2, then
// nowhere; a slot whose watcher still waits takes nothing; a program with failing tasks shows one
// box per task and loads nothing.
TEST_F(AblaufAusfuehrenForm, ProgrammListeLaedtInDenErstenFreienSlot) {
  Programm("A", {0, 0});
  Programm("B", {0});
  Programm("C", {0});
  TAblaufKnoten *Schlecht = Programm("Schlecht", {0, 0, 0});
  Schlecht->Kind(0)->Daten.LokAdresse = 77;
  Schlecht->Kind(2)->Daten.LokAdresse = 0;
  F->show();
  QListWidget *L = F->AblaufSteuerungAusfuhrenProgrammeListBox;
  EXPECT_EQ(Eintraege(L), QStringList({"A", "B", "C", "Schlecht"}));

  Dialoge.Erwarte("Aufgabe Schlecht.1\n").Erwarte("Aufgabe Schlecht.3\n");
  Klicken("Schlecht");
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(Dialoge.Gezeigt().size(), 2);
  EXPECT_FALSE(S(1).AblaufProgramm);
  EXPECT_FALSE(S(2).AblaufProgramm);
  EXPECT_EQ(Eintraege(L), QStringList({"A", "B", "C", "Schlecht"}));

  // slot 2's watcher waits: A goes to slot 1, B to nowhere until the watcher is over
  S(2).WaechterStarten(9, 0, [] {});
  Klicken("A");
  EXPECT_EQ(S(1).AblaufProgramm->Name, "A");
  EXPECT_TRUE(S(1).SlotAusgewaehlt);
  EXPECT_EQ(Eintraege(L), QStringList({"B", "C", "Schlecht"}));
  EXPECT_TRUE(F->AblaufSteuerungAusfuhrenProgrammeLabel1->isVisibleTo(F.get()));
  EXPECT_EQ(F->AblaufSteuerungAusfuhrenProgrammeLabel1->text(), "A");
  EXPECT_EQ(Gezeigt(F->AufgabeRichEdit1), (QList<TAblaufZeile>{{"A.1", 0, 0}, {"A.2", 0, 0}}));
  Klicken("B");
  EXPECT_FALSE(S(2).AblaufProgramm);
  EXPECT_EQ(Eintraege(L), QStringList({"B", "C", "Schlecht"}));
  S(2).WaechterAbbrechen = true;
  Sekunden(1);
  ASSERT_EQ(S(2).WaechterAnzahl, 0);

  Klicken("B");
  EXPECT_EQ(S(2).AblaufProgramm->Name, "B");
  EXPECT_TRUE(S(2).SlotAusgewaehlt);
  EXPECT_FALSE(S(1).SlotAusgewaehlt);
  EXPECT_EQ(F->AblaufSteuerungAusfuhrenProgrammeLabel1->text(), "A") << "slot 1's label stays";
  EXPECT_TRUE(F->AblaufSteuerungAusfuhrenProgrammeLabel1->isVisibleTo(F.get()));
  EXPECT_EQ(F->AblaufSteuerungAusfuhrenProgrammeLabel2->text(), "B");
  EXPECT_EQ(Eintraege(L), QStringList({"C", "Schlecht"}));
  Klicken("C");
  EXPECT_EQ(S(1).AblaufProgramm->Name, "A");
  EXPECT_EQ(S(2).AblaufProgramm->Name, "B");
  EXPECT_EQ(Eintraege(L), QStringList({"C", "Schlecht"}));
}

// The command states over the slot states of slot 1 (slot 2 unselected and empty).
TEST_F(AblaufAusfuehrenForm, BefehlsZustaendeNachSlotZustand) {
  Programm("A", {5, 5});
  struct TFall {
    const char *Name;
    std::function<void(AblaufAusfuehrenForm *)> Herstellen;
    // enabled: unload, start, pause, abort (menu item, slot 1's pop-up item and tool button alike);
    // the captions stay as the last state that enabled the start set them
    bool Loeschen, Starten, Pause, Abbrechen;
    const char *StartText; // caption of the start menu item afterwards
    const char *StartHinweis;
    bool PanelFarbe;
  };
  const QList<TFall> Faelle = {
      {"nicht gewaehlt", [](AblaufAusfuehrenForm *t) {
         t->Klicken("A");
         t->S(1).SlotAusgewaehlt = false;
       }, false, false, false, false, "&Starten", "Programm Starten", false},
      {"gewaehlt ohne Programm", [](AblaufAusfuehrenForm *t) { t->S(1).SlotAusgewaehlt = true; },
       false, false, false, false, "Programm Starten", "Programm Starten", false},
      {"geladen", [](AblaufAusfuehrenForm *t) { t->Klicken("A"); },
       true, true, false, false, "&Starten", "Programm Starten", true},
      {"laeuft", [](AblaufAusfuehrenForm *t) {
         t->Klicken("A");
         t->F->AblaufsteuerungProgrammeStartenMenuClick();
       }, false, false, true, true, "&Starten", "Programm Starten", true},
      {"laeuft pausiert", [](AblaufAusfuehrenForm *t) {
         t->Klicken("A");
         t->F->AblaufsteuerungProgrammeStartenMenuClick();
         t->F->AblaufsteuerungProgrammePauseMenuClick();
       }, false, true, false, true, "&Weiter", "Weiter", true},
      {"steht, Waechter wartet", [](AblaufAusfuehrenForm *t) {
         t->Klicken("A");
         t->S(1).WaechterStarten(9, 0, [] {});
       }, false, false, false, true, "&Starten", "Programm Starten", true},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    TearDown();
    SetUp();
    Programm("A", {5, 5});
    F->show();
    f.Herstellen(this);
    F->AusfuehrenStatusAnzeigen();
    const std::array<bool, 4> Erwartet{f.Loeschen, f.Starten, f.Pause, f.Abbrechen};
    const std::array<QAction *, 4> Menu{F->AblaufsteuerungProgrammeLoeschenMenu, F->AblaufsteuerungProgrammeStartenMenu,
                                        F->AblaufsteuerungProgrammePauseMenu, F->AblaufsteuerungProgrammeAbbrechenMenu};
    const std::array<QAction *, 4> Popup{F->PopupLoeschen[0], F->PopupStarten[0], F->PopupPause[0], F->PopupAbbrechen[0]};
    const std::array<QAction *, 4> Popup2{F->PopupLoeschen[1], F->PopupStarten[1], F->PopupPause[1], F->PopupAbbrechen[1]};
    const std::array<QToolButton *, 4> Knopf{F->AblaufSteuerungAusfuhrenLoeschenBitBtn, F->AblaufSteuerungAusfuhrenStartenBitBtn,
                                             F->AblaufSteuerungAusfuhrenPauseBitBtn, F->AblaufSteuerungAusfuhrenAbbrechenBitBtn};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Menu[i]->isEnabled(), Erwartet[i]);
      EXPECT_EQ(Popup[i]->isEnabled(), Erwartet[i]);
      EXPECT_FALSE(Popup2[i]->isEnabled()) << "slot 2 is not selected";
      EXPECT_EQ(Knopf[i]->isEnabled(), Erwartet[i]);
    }
    EXPECT_TRUE(F->AblaufsteuerungBeendenMenu->isEnabled());
    EXPECT_TRUE(F->AblaufSteuerungAusfuhrenExitSpeedB->isEnabled());
    EXPECT_EQ(F->AblaufsteuerungProgrammeStartenMenu->text(), QString::fromUtf8(f.StartText));
    EXPECT_EQ(F->AblaufSteuerungAusfuhrenStartenBitBtn->toolTip(), QString::fromUtf8(f.StartHinweis));
    const QColor Erwartete = f.PanelFarbe ? PanelFarbeAlsQColor() : F->FensterFarbe();
    EXPECT_EQ(Grund(F->AufgabeRichEdit1), Erwartete);
    EXPECT_EQ(Grund(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1), Erwartete);
    EXPECT_EQ(Grund(F->AufgabeRichEdit2), F->FensterFarbe());
  }
}

// Start, pause, continue, abort and unload through the tool buttons, the pane pop-up and the
// menu; the panes show the slot's documents with their colours.
TEST_F(AblaufAusfuehrenForm, StartenPauseWeiterAbbrechenUndLoeschen) {
  Programm("A", {0, 0, 0, 0, 0, 0});
  F->show();
  Klicken("A");
  F->AblaufSteuerungAusfuhrenStartenBitBtn->click();
  EXPECT_TRUE(S(1).ProgrammLaeuft);
  EXPECT_EQ(Gezeigt(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1),
            (QList<TAblaufZeile>{{"12:00:00 Ablaufsteuerung : A gestartet", 0, 0}}));
  Sekunden(1);
  EXPECT_EQ(Gezeigt(F->AufgabeRichEdit1)[0].Farbe, AblaufFarbeGruen);
  EXPECT_EQ(Gezeigt(F->AufgabeRichEdit1)[1].Farbe, AblaufFarbeKeine);
  Sekunden(1);
  EXPECT_EQ(Gezeigt(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1), S(1).Logbuch);
  EXPECT_EQ(Gezeigt(F->AufgabeRichEdit1), S(1).AufgabenZeilen);

  // pause through slot 1's pop-up: nothing moves while paused
  ASSERT_TRUE(F->PopupPause[0]->isEnabled());
  F->PopupPause[0]->trigger();
  EXPECT_TRUE(S(1).ProgrammPause);
  const qsizetype Vorher = S(1).AufgabenListe.size();
  Sekunden(3);
  EXPECT_EQ(S(1).AufgabenListe.size(), Vorher);
  EXPECT_EQ(F->PopupStarten[0]->text(), "&Weiter");

  // continue through the menu: the two continue lines, green and upright
  F->AblaufsteuerungProgrammeStartenMenu->trigger();
  EXPECT_FALSE(S(1).ProgrammPause);
  const QList<TAblaufZeile> Log = Gezeigt(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1);
  ASSERT_GE(Log.size(), 4);
  EXPECT_EQ(Log[Log.size() - 2], (TAblaufZeile{"12:00:00 AblaufSteuerung 1 - Weiter nach Pause durch Benutzer", 1, 0}));
  EXPECT_EQ(Log.last(), (TAblaufZeile{" " + QString(54, '*'), 1, 0}));
  Sekunden(1);
  EXPECT_EQ(S(1).AufgabenListe.size(), Vorher - 1);

  // abort through the tool button: panes window-coloured, label hidden, program back in the list
  F->AblaufSteuerungAusfuhrenAbbrechenBitBtn->click();
  EXPECT_FALSE(S(1).ProgrammLaeuft);
  EXPECT_FALSE(S(1).AblaufProgramm);
  EXPECT_EQ(Grund(F->AufgabeRichEdit1), F->FensterFarbe());
  EXPECT_EQ(Grund(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1), F->FensterFarbe());
  EXPECT_FALSE(F->AblaufSteuerungAusfuhrenProgrammeLabel1->isVisibleTo(F.get()));
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAusfuhrenProgrammeListBox), QStringList({"A"}));
  EXPECT_FALSE(F->AblaufSteuerungAusfuhrenStartenBitBtn->isEnabled());
  Sekunden(5);
  EXPECT_TRUE(S(1).AufgabenListe.isEmpty()) << "the aborting slot dropped its tasks";

  // load again and unload through the pop-up: both panes empty
  Klicken("A");
  EXPECT_EQ(Gezeigt(F->AufgabeRichEdit1).size(), 6);
  ASSERT_TRUE(F->PopupLoeschen[0]->isEnabled());
  F->PopupLoeschen[0]->trigger();
  EXPECT_FALSE(S(1).AblaufProgramm);
  EXPECT_TRUE(Gezeigt(F->AufgabeRichEdit1).isEmpty());
  EXPECT_TRUE(Gezeigt(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1).isEmpty());
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAusfuhrenProgrammeListBox), QStringList({"A"}));
}

// A program that ends by itself leaves "Ablaufsteuerung beendet" in the log, its task pane
// cleared and the label hidden; the slot then offers start and unload.
TEST_F(AblaufAusfuehrenForm, ProgrammEndeLaesstDasLogbuchStehen) {
  Programm("A", {0, 0});
  F->show();
  Klicken("A");
  F->AblaufsteuerungProgrammeStartenMenuClick();
  Sekunden(2);
  ASSERT_FALSE(S(1).ProgrammLaeuft);
  const QList<TAblaufZeile> Log = Gezeigt(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1);
  ASSERT_FALSE(Log.isEmpty());
  EXPECT_EQ(Log.last().Text, "Ablaufsteuerung beendet");
  EXPECT_EQ(Log, S(1).Logbuch);
  EXPECT_TRUE(Gezeigt(F->AufgabeRichEdit1).isEmpty());
  EXPECT_FALSE(F->AblaufSteuerungAusfuhrenProgrammeLabel1->isVisibleTo(F.get()));
  EXPECT_TRUE(F->AblaufsteuerungProgrammeLoeschenMenu->isEnabled());
  EXPECT_FALSE(F->AblaufsteuerungProgrammeAbbrechenMenu->isEnabled());
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAusfuhrenProgrammeListBox), QStringList({"A"}));
  F->AblaufsteuerungProgrammeLoeschenMenuClick();
  EXPECT_TRUE(Gezeigt(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1).isEmpty());

  // with the repeat box ticked the program starts again from its first line
  Klicken("A");
  F->WiederholenCheckBox1->setChecked(true);
  EXPECT_TRUE(S(1).Wiederholen);
  F->AblaufsteuerungProgrammeStartenMenuClick();
  Sekunden(2);
  EXPECT_TRUE(S(1).ProgrammLaeuft);
  EXPECT_EQ(Gezeigt(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1),
            (QList<TAblaufZeile>{{"12:00:00 Ablaufsteuerung : A gestartet", 0, 0}}))
      << "the restart clears the log and starts from the first task";
  EXPECT_EQ(S(1).AufgabenListe.size(), 2);
  EXPECT_TRUE(F->AblaufsteuerungProgrammePauseMenu->isEnabled());
}

// A press on a task pane selects that slot only, and starts nothing.
TEST_F(AblaufAusfuehrenForm, MausDruckWaehltNurSeinenSlot) {
  Programm("A", {0});
  Programm("B", {0});
  F->show();
  Klicken("A");
  Klicken("B");
  ASSERT_TRUE(S(2).SlotAusgewaehlt);
  Druecken(F->AufgabeRichEdit1);
  EXPECT_TRUE(S(1).SlotAusgewaehlt);
  EXPECT_FALSE(S(2).SlotAusgewaehlt);
  EXPECT_TRUE(F->PopupStarten[0]->isEnabled());
  EXPECT_FALSE(F->PopupStarten[1]->isEnabled());
  EXPECT_EQ(Grund(F->AufgabeRichEdit1), PanelFarbeAlsQColor());
  EXPECT_EQ(Grund(F->AufgabeRichEdit2), F->FensterFarbe());
  Druecken(F->AufgabeRichEdit2);
  EXPECT_FALSE(S(1).SlotAusgewaehlt);
  EXPECT_TRUE(S(2).SlotAusgewaehlt);
  EXPECT_FALSE(S(1).ProgrammLaeuft);
  EXPECT_FALSE(S(2).ProgrammLaeuft);
  // the pop-up of slot 2 starts slot 2 only
  F->PopupStarten[1]->trigger();
  EXPECT_FALSE(S(1).ProgrammLaeuft);
  EXPECT_TRUE(S(2).ProgrammLaeuft);
}

// Closing: the question names the slots that hold a program; Yes aborts them, No hides the window
// with them running; showing it again changes nothing while a slot runs; the close writes the
// main window's mode text.
TEST_F(AblaufAusfuehrenForm, SchliessenFragtNachDenLaufendenProgrammen) {
  struct TFall {
    bool Slot1, Slot2;
    const char *Frage;
    int Antwort;
  };
  const QList<TFall> Faelle = {{true, false, "Programm 1 Lauft \nBeenden ?", mrYes},
                               {false, true, "Programm 2 Lauft \nBeenden ?", mrYes},
                               {true, true, "Programm 1 + 2 Laufen \nBeenden ?", mrYes},
                               {true, true, "Programm 1 + 2 Laufen \nBeenden ?", mrNo},
                               {false, false, nullptr, mrNo}};
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(std::string(f.Frage ? f.Frage : "keins") + (f.Antwort == mrYes ? " Ja" : " Nein"));
    TearDown();
    SetUp();
    TGleisBildDienstProtokoll<> Plan;
    TGleisBildDienst *Vorher = GleisBildDienstSetzen(&Plan);
    Programm("A", {5, 5, 5});
    Programm("B", {5, 5, 5});
    F->show();
    Klicken("A");
    Klicken("B");
    // start only the slots of the case
    AblaufAusfuehrung().SlotWaehlen(1);
    if (f.Slot1) F->AblaufsteuerungProgrammeStartenMenuClick();
    else F->AblaufsteuerungProgrammeLoeschenMenuClick();
    AblaufAusfuehrung().SlotWaehlen(2);
    if (f.Slot2) F->AblaufsteuerungProgrammeStartenMenuClick();
    else F->AblaufsteuerungProgrammeLoeschenMenuClick();
    ASSERT_EQ(S(1).ProgrammLaeuft, f.Slot1);
    ASSERT_EQ(S(2).ProgrammLaeuft, f.Slot2);
    if (f.Frage) Dialoge.Erwarte(QString::fromUtf8(f.Frage), f.Antwort);
    const qsizetype Boxen = Dialoge.Gezeigt().size();
    F->AblaufsteuerungBeendenMenu->trigger();
    EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
    if (f.Frage) {
      ASSERT_EQ(Dialoge.Gezeigt().size(), Boxen + 1);
      EXPECT_EQ(Dialoge.Gezeigt().last().Text, QString::fromUtf8(f.Frage));
    } else {
      EXPECT_EQ(Dialoge.Gezeigt().size(), Boxen);
    }
    EXPECT_FALSE(F->isVisible());
    EXPECT_FALSE(S(1).SlotAusgewaehlt);
    EXPECT_FALSE(S(2).SlotAusgewaehlt);
    EXPECT_TRUE(Plan.Aufrufe.contains("StatuszeileModus(1,Modus : Betrieb)")) << Plan.Aufrufe.join('|').toStdString();
    const bool Weiter = f.Antwort == mrNo;
    EXPECT_EQ(S(1).ProgrammLaeuft, f.Slot1 && Weiter);
    EXPECT_EQ(S(2).ProgrammLaeuft, f.Slot2 && Weiter);
    if (Weiter && f.Slot1) {
      // hidden, the slots go on; shown again, nothing changes while a slot runs
      Sekunden(7);
      EXPECT_EQ(S(1).AufgabenListe.size(), 2);
      const QList<TAblaufZeile> Aufgaben = Gezeigt(F->AufgabeRichEdit1);
      F->KompaktAnsicht = true;
      F->show();
      EXPECT_TRUE(F->KompaktAnsicht);
      EXPECT_EQ(Gezeigt(F->AufgabeRichEdit1), Aufgaben);
      EXPECT_EQ(S(1).AblaufProgramm->Name, "A");
      EXPECT_TRUE(S(1).ProgrammLaeuft);
    }
    GleisBildDienstSetzen(Vorher);
  }
}

// Each setting toggle flips its setting and shows the caption and hint of its new state.
TEST_F(AblaufAusfuehrenForm, EinstellungenSchaltenMitTextUndHinweis) {
  struct TFall {
    QAction *TAblaufSteuerungAusfuhrenForm::*Eintrag;
    bool TAblaufEinstellungen::*Wert;
    const char *Anfang;
    const char *AusText, *AusHinweis, *AnText, *AnHinweis;
  };
  const QList<TFall> Faelle = {
      {&TAblaufSteuerungAusfuhrenForm::EinstelungenMenuWartezeit, &TAblaufEinstellungen::WarteZeitAbwarten,
       "Wartezeit - AN", "WarteZeit - Einschalten", "Wartezeit in Bahnhof ignorieren, nächste Aufgabe gleich ausführen",
       "WarteZeit - Ausschalten", "Wartezeit in Bahnhof abwarten für nächste Aufgabe"},
      {&TAblaufSteuerungAusfuhrenForm::EinstelungenMenuWartenBeiFehler, &TAblaufEinstellungen::WartenBeiFehler,
       "Warten bei Fehler - AN", "Warten bei Fehler - Einschalten", "Bei Fehler in der Aufgabe - Aufgabe weiter ausführen",
       "Warten bei Fehler - Ausschalten", "Bei Fehler in der Aufgabe - Fehlermeldung anzeigen"},
      {&TAblaufSteuerungAusfuhrenForm::EinstelungenMenuWartenBisZuKontakt, &TAblaufEinstellungen::WartenBisZuKontakt,
       "Warten bis Zug an Kontakt", "Nicht Warten bis Zug an Kontakt", "Warten bis Zug an Kontakt - Gleich nächste Aufgabe",
       "Warten bis Zug an Kontakt", "Warten bis Zug an Kontakt - Dann nächste Aufgabe"},
  };
  for (const TFall &f : Faelle) {
    QAction *a = (*F).*(f.Eintrag);
    SCOPED_TRACE(f.Anfang);
    EXPECT_EQ(a->text(), QString::fromUtf8(f.Anfang));
    EXPECT_TRUE(AblaufEinstellungen.*(f.Wert));
    a->trigger();
    EXPECT_FALSE(AblaufEinstellungen.*(f.Wert));
    EXPECT_EQ(a->text(), QString::fromUtf8(f.AusText));
    EXPECT_EQ(a->toolTip(), QString::fromUtf8(f.AusHinweis));
    a->trigger();
    EXPECT_TRUE(AblaufEinstellungen.*(f.Wert));
    EXPECT_EQ(a->text(), QString::fromUtf8(f.AnText));
    EXPECT_EQ(a->toolTip(), QString::fromUtf8(f.AnHinweis));
  }
  EXPECT_EQ(F->EinstelungenMenuWartezeit->toolTip(), QString::fromUtf8("Wartezeit in Bahnhof abwarten für nächste Aufgabe"));
}

// The narrow view shows the logs only, at the left edge, and disables the three menus; the full
// view brings everything back. Help asks for context 8002.
TEST_F(AblaufAusfuehrenForm, KompaktUndVollAnsichtUndHilfe) {
  Programm("A", {0});
  F->show();
  Klicken("A");
  EXPECT_EQ(F->width(), 980);
  QWidget *Weg[] = {F->AblaufSteuerungAusfuhrenProgrammeListBoxLabel, F->AufgabeRichEdit1, F->AufgabeRichEdit2,
                    F->AblaufSteuerungAusfuhrenProgrammeLabel1, F->AblaufSteuerungAusfuhrenProgrammeLabel2,
                    F->AblaufSteuerungAusfuhrenLogbuchLabel};
  const QImage Voll = F->AblaufSteuerungAusfuhrenResizeSpeedB->icon().pixmap(20, 20).toImage();
  F->AblaufSteuerungAusfuhrenResizeSpeedB->click();
  EXPECT_TRUE(F->KompaktAnsicht);
  EXPECT_EQ(F->width(), 490);
  for (QWidget *w : Weg) EXPECT_FALSE(w->isVisibleTo(F.get())) << w->objectName().toStdString();
  EXPECT_EQ(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1->x(), 2);
  EXPECT_EQ(F->AblaufSteuerungAusfuhrenProgrammeRichEdit2->x(), 2);
  EXPECT_TRUE(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1->isVisibleTo(F.get()));
  EXPECT_FALSE(F->AblaufsteuerungProgrammeMenu->menuAction()->isEnabled());
  EXPECT_FALSE(F->EinstelungenMenu->menuAction()->isEnabled());
  EXPECT_FALSE(F->AblaufsteuerungProgrammeBearbeitenMenu->isEnabled());
  EXPECT_EQ(F->AblaufSteuerungAusfuhrenHilfeSpeedB->x(), F->AblaufSteuerungAusfuhrenExitSpeedB->x() - 25);
  EXPECT_LE(F->AblaufSteuerungAusfuhrenExitSpeedB->geometry().right(), F->width());
  EXPECT_NE(F->AblaufSteuerungAusfuhrenResizeSpeedB->icon().pixmap(20, 20).toImage(), Voll) << "image 1";

  F->AblaufSteuerungAusfuhrenResizeSpeedB->click();
  EXPECT_FALSE(F->KompaktAnsicht);
  EXPECT_EQ(F->width(), 980);
  for (QWidget *w : Weg)
    if (w != F->AblaufSteuerungAusfuhrenProgrammeLabel2) {
      EXPECT_TRUE(w->isVisibleTo(F.get())) << w->objectName().toStdString();
    }
  EXPECT_FALSE(F->AblaufSteuerungAusfuhrenProgrammeLabel2->isVisibleTo(F.get())) << "slot 2 holds no program";
  EXPECT_EQ(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1->x(), 470);
  EXPECT_TRUE(F->AblaufsteuerungProgrammeMenu->menuAction()->isEnabled());
  EXPECT_TRUE(F->EinstelungenMenu->menuAction()->isEnabled());
  EXPECT_EQ(F->AblaufSteuerungAusfuhrenResizeSpeedB->icon().pixmap(20, 20).toImage(), Voll);

  F->AblaufSteuerungAusfuhrenHilfeSpeedB->click();
  EXPECT_EQ(LetzteHilfeAnfrage().Kontext, 8002);
}

// What changes without a command of the window shows at once: a start by name (the plan's start
// button), a program's end, the last watcher of a stopped slot ending.
TEST_F(AblaufAusfuehrenForm, AenderungenOhneBefehlWerdenGezeigt) {
  Programm("A", {0, 0});
  F->show();
  ASSERT_TRUE(AblaufAusfuehrung().ProgrammStarten("A"));
  EXPECT_TRUE(S(1).ProgrammLaeuft);
  EXPECT_TRUE(F->AblaufsteuerungProgrammePauseMenu->isEnabled());
  EXPECT_FALSE(F->AblaufsteuerungProgrammeStartenMenu->isEnabled());
  EXPECT_EQ(F->AblaufSteuerungAusfuhrenProgrammeLabel1->text(), "A");
  EXPECT_TRUE(F->AblaufSteuerungAusfuhrenProgrammeLabel1->isVisibleTo(F.get()));
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAusfuhrenProgrammeListBox), QStringList());
  EXPECT_EQ(Gezeigt(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1).size(), 1);

  Sekunden(1);
  EXPECT_EQ(Gezeigt(F->AblaufSteuerungAusfuhrenProgrammeRichEdit1), S(1).Logbuch) << "each step is shown";
  Sekunden(1);
  ASSERT_FALSE(S(1).ProgrammLaeuft);
  EXPECT_FALSE(F->AblaufsteuerungProgrammePauseMenu->isEnabled());
  EXPECT_TRUE(F->AblaufsteuerungProgrammeStartenMenu->isEnabled());
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAusfuhrenProgrammeListBox), QStringList({"A"}));
  EXPECT_FALSE(F->AblaufSteuerungAusfuhrenProgrammeLabel1->isVisibleTo(F.get()));

  // a watcher of the ended slot still waits: abort only, until it has switched
  int Geschaltet = 0;
  S(1).WaechterStarten(9, 0, [&] { ++Geschaltet; });
  F->AusfuehrenStatusAnzeigen();
  EXPECT_TRUE(F->AblaufsteuerungProgrammeAbbrechenMenu->isEnabled());
  EXPECT_FALSE(F->AblaufsteuerungProgrammeStartenMenu->isEnabled());
  GleisKontaktListe.SetBelegt(9, true);
  Sekunden(1);
  EXPECT_EQ(Geschaltet, 1);
  EXPECT_FALSE(F->AblaufsteuerungProgrammeAbbrechenMenu->isEnabled());
  EXPECT_TRUE(F->AblaufsteuerungProgrammeStartenMenu->isEnabled());
  EXPECT_TRUE(F->AblaufsteuerungProgrammeLoeschenMenu->isEnabled());
}

// "&Programme bearbeiten" marks the editor as opened from here; showing this window clears it.
TEST_F(AblaufAusfuehrenForm, ProgrammeBearbeitenSetztDieMarke) {
  F->AblaufsteuerungProgrammeBearbeitenMenu->trigger();
  EXPECT_TRUE(AblaufSteuerungEditor.EditorAusAusfuehren);
  F->show();
  EXPECT_FALSE(AblaufSteuerungEditor.EditorAusAusfuehren);
}

// The error box shows the slot's error state; its buttons give the slot's answers.
TEST_F(AblaufAusfuehrenForm, FehlerBoxZeigtZustandUndAntwortet) {
  Programm("A", {0, 0});
  F->show();
  Klicken("A");
  F->AblaufsteuerungProgrammeStartenMenuClick();
  struct TFall {
    QPushButton *TAblaufSteuerungAusfuhrenForm::*Knopf;
    qint32 Zustand;
    bool Abbrechen;
  };
  const QList<TFall> Faelle = {{&TAblaufSteuerungAusfuhrenForm::FehlerWartenBtn1, 1, false},
                               {&TAblaufSteuerungAusfuhrenForm::FehlerLokLoeschenBtn1, 3, false},
                               {&TAblaufSteuerungAusfuhrenForm::FehlerAbrechenBtn1, 2, true}};
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Zustand);
    // halted on a report, as the route task leaves the slot
    S(1).Timer.SetEnabled(false);
    S(1).FehlerBox = {true, QStringLiteral("Fehler - andere Lok in Ziel Haltestelle"), true};
    F->Anzeigen();
    ASSERT_TRUE(F->FehlerGroupBox1->isVisibleTo(F.get()));
    EXPECT_FALSE(F->FehlerGroupBox2->isVisibleTo(F.get()));
    EXPECT_EQ(F->FehlerGroupBox1->title(), "Fehler - andere Lok in Ziel Haltestelle");
    EXPECT_TRUE(F->FehlerLokLoeschenBtn1->isVisibleTo(F.get()));
    ((*F).*(f.Knopf))->click();
    EXPECT_EQ(S(1).FehlerZustand, f.Zustand);
    EXPECT_FALSE(F->FehlerGroupBox1->isVisibleTo(F.get()));
    EXPECT_TRUE(S(1).Timer.Enabled());
    EXPECT_EQ(S(1).ProgrammAbbrechen, f.Abbrechen);
  }
  S(1).FehlerBox = {true, QStringLiteral("Fehler - Startgleis nicht besetzt"), false};
  F->Anzeigen();
  EXPECT_FALSE(F->FehlerLokLoeschenBtn1->isVisibleTo(F.get()));
}

} // namespace

}  // namespace KALVATRON_DATEI
