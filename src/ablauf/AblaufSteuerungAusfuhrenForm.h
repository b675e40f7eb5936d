#pragma once
// The sequence executor's window (AblaufSteuerungAusfuhrenForm, caption "AblaufSteuerung", always
// on top, made at start-up and only shown and hidden): the program list, per slot a task pane and
// a log (read-only rich-text views of the slot's two documents), the program label, the repeat
// box and the error box, the menus "Programme" and "Einstelungen", the tool panel and the pane
// pop-up menus.
//
// The window is a view over the executor (ablauf/AblaufAusfuehrung.h): every command calls the
// executor's operation for each selected slot and then AusfuehrenStatusAnzeigen; the executor
// tells the window after each step and each watcher's line (AnzeigeGeaendert, the panes, labels,
// error boxes and list are shown anew) and where the command states change without a command of
// the window (StatusAnzeigen). A pane line is a text block, its colour (1 green, 2 blue, 3 red)
// and style (1 red and struck through) set on the whole block.
//
// The narrow view (KompaktAnsicht, 490 wide) shows the logs only; the full view is 980 wide.
// Hidden, the window's slots keep running; showing it again while a slot runs changes nothing.
//
// Threading: main thread only.

#include "ablauf/AblaufSlot.h"
#include "core/Nachrichten.h"

#include <QColor>
#include <QList>
#include <QPixmap>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTextEdit;
class QToolButton;
class TAblaufAusfuehrung;

class TAblaufSteuerungAusfuhrenForm : public TFenster {
  Q_OBJECT
public:
  TAblaufSteuerungAusfuhrenForm();
  ~TAblaufSteuerungAusfuhrenForm() override;

  // ---- Controls
  QMenuBar *MainMenu1;
  QMenu *AblaufsteuerungProgrammeMenu, *EinstelungenMenu;
  QAction *AblaufsteuerungProgrammeLoeschenMenu, *AblaufsteuerungProgrammeStartenMenu,
      *AblaufsteuerungProgrammePauseMenu, *AblaufsteuerungProgrammeAbbrechenMenu,
      *AblaufsteuerungProgrammeBearbeitenMenu, *AblaufsteuerungBeendenMenu;
  QAction *EinstelungenMenuWartezeit, *EinstelungenMenuWartenBeiFehler, *EinstelungenMenuWartenBisZuKontakt;
  QFrame *AblaufSteuerungAusfuhrenMenuPanel;
  QToolButton *AblaufSteuerungAusfuhrenLoeschenBitBtn, *AblaufSteuerungAusfuhrenStartenBitBtn,
      *AblaufSteuerungAusfuhrenPauseBitBtn, *AblaufSteuerungAusfuhrenAbbrechenBitBtn,
      *AblaufSteuerungAusfuhrenEditSpeedB, *AblaufSteuerungAusfuhrenResizeSpeedB,
      *AblaufSteuerungAusfuhrenHilfeSpeedB, *AblaufSteuerungAusfuhrenExitSpeedB;
  QLabel *AblaufSteuerungAusfuhrenProgrammeListBoxLabel; // "Programme"
  QLabel *AblaufSteuerungAusfuhrenLogbuchLabel;          // "Logbuch"
  QLabel *AblaufSteuerungAusfuhrenProgrammeLabel1, *AblaufSteuerungAusfuhrenProgrammeLabel2;
  QListWidget *AblaufSteuerungAusfuhrenProgrammeListBox;
  QTextEdit *AufgabeRichEdit1, *AufgabeRichEdit2;
  QTextEdit *AblaufSteuerungAusfuhrenProgrammeRichEdit1, *AblaufSteuerungAusfuhrenProgrammeRichEdit2;
  QCheckBox *WiederholenCheckBox1, *WiederholenCheckBox2;
  // The pane pop-up menus (on AufgabeRichEdit1 / 2) and their items "&Löschen", "&Starten",
  // "&Pause", "&Abbrechen"; index 0 slot 1, 1 slot 2.
  QMenu *RicheEdit1PopupMenu, *RicheEdit2PopupMenu;
  QAction *PopupLoeschen[2], *PopupStarten[2], *PopupPause[2], *PopupAbbrechen[2];
  // The error boxes and their buttons "Warten", "Abbrechen", "Lok Loeschen".
  QGroupBox *FehlerGroupBox1, *FehlerGroupBox2;
  QPushButton *FehlerWartenBtn1, *FehlerAbrechenBtn1, *FehlerLokLoeschenBtn1;
  QPushButton *FehlerWartenBtn2, *FehlerAbrechenBtn2, *FehlerLokLoeschenBtn2;
  // The view button's pictures: 0 full view (shown there), 1 narrow view.
  QPixmap AblaufSteuerungImageList[2];

  bool KompaktAnsicht = false;

  // ---- Commands (each on every selected slot, then AusfuehrenStatusAnzeigen)
  void AblaufsteuerungProgrammeLoeschenMenuClick();
  void AblaufsteuerungProgrammeStartenMenuClick();
  void AblaufsteuerungProgrammePauseMenuClick();
  void AblaufsteuerungProgrammeAbbrechenMenuClick();
  void AblaufsteuerungProgrammeBearbeitenMenuClick();
  // Asks about the slots that hold a program ("Programm 1 Lauft ", "Programm 2 Lauft ",
  // "Programm 1 + 2 Laufen ", each + line break + "Beenden ?"); Yes aborts them. Then the window
  // closes (hides) in every case.
  void AblaufsteuerungBeendenMenuClick();
  void AblaufSteuerungAusfuhrenResizeSpeedBClick();
  void AblaufSteuerungAusfuhrenHilfeSpeedBClick();
  void EinstelungenMenuWartezeitClick();
  void EinstelungenMenuWartenBeiFehlerClick();
  void EinstelungenMenuWartenBisZuKontaktClick();
  void AblaufSteuerungAusfuhrenProgrammeListBoxClick();
  void AufgabeRichEdit1MouseDown();
  void AufgabeRichEdit2MouseDown();
  void FehlerWartenBtn1Click();
  void FehlerAbrechenBtn1Click();
  void FehlerLokLoeschenBtn1Click();
  void FehlerWartenBtn2Click();
  void FehlerAbrechenBtn2Click();
  void FehlerLokLoeschenBtn2Click();

  // First disables every command but the exit, then enables by each selected slot's state;
  // a selected slot without a loaded program has its panes cleared, one with a program both
  // panes in PanelFarbe.
  void AusfuehrenStatusAnzeigen();
  // The program list refilled from the executor, then shown.
  void ProgrammListeFuellen();
  // The executor's documents, labels, error boxes and program list shown as they stand.
  void Anzeigen();

  // ---- Window events
  void FormShow();
  void FormResize();
  void FormClose();

  // The colours of the panes.
  QColor FensterFarbe() const { return FFensterFarbe; }

protected:
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  // The full or the narrow view (which leaves the controls right of the logs out).
  QSize InhaltMindestGroesse() const override;
  void closeEvent(QCloseEvent *e) override;
  bool eventFilter(QObject *Objekt, QEvent *e) override;

private:
  // The executor, with this window's hooks installed.
  TAblaufAusfuehrung &Ausfuehrung();
  void ZeilenZeigen(QTextEdit *Pane, const QList<TAblaufZeile> &Zeilen, QList<TAblaufZeile> &Gezeigt);
  void PaneFaerben(QTextEdit *Pane, const QColor &Farbe);
  void LogsPlatzieren();
  void MenusBauen();
  void WerkzeugPanelBauen();
  void ListenUndPanesBauen();
  void PopupsBauen();
  QGroupBox *FehlerBox(const char *Name, QPushButton *&Warten, QPushButton *&Abbrechen, QPushButton *&Loeschen,
                       const char *NWarten, const char *NAbbrechen, const char *NLoeschen);
  void FehlerBoxenBauen();
  void FehlerBoxZeigen(int Nummer);
  QTextEdit *Aufgaben(int Nummer) const { return Nummer == 2 ? AufgabeRichEdit2 : AufgabeRichEdit1; }
  QTextEdit *Log(int Nummer) const {
    return Nummer == 2 ? AblaufSteuerungAusfuhrenProgrammeRichEdit2 : AblaufSteuerungAusfuhrenProgrammeRichEdit1;
  }

  QColor FFensterFarbe;
  QList<TAblaufZeile> FGezeigt[4]; // task pane 1, log 1, task pane 2, log 2 as shown
};

extern TAblaufSteuerungAusfuhrenForm *AblaufSteuerungAusfuhrenForm;
