#pragma once
// The block-display panels of the main window: the block-display settings LokAnzeigeSettings (the
// stop a display stands for, its feedback contact, the loco-bar trains allowed to drive to that
// stop, deleting the display) and the stop picker HaltestelleAuswahl (links a display to a stop
// that has none yet). The main window creates one of each under these names, as its children, and
// shows and hides them; both are dragged by their background (PanelZiehbar).
//
// Element of each panel is a guarded pointer, and an element that has left the plan (deleted,
// parked until the accessory table lets go of it) counts as none: a display deleted through the
// panel or by any other path leaves nothing for the panels to act on.
//
// The trains file is written on every tick only over a file read safely in an open project
// (FahrzeugDienst().ZugdateiSicherGeladen); otherwise a red log-book line says so and the tick
// stays in memory.
//
// Threading: main thread only.

#include <QFrame>
#include <QList>
#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolButton;
class TGleisBildElement;
class THaltestelle;
class THaltestelleAuswahl;
class TZug;

// Two trains are one in a stop's allowed trains: with CentraleTyp 1, 2 or 3 (Central Station 1,
// ECoS) when their EcosID texts are equal, otherwise (0 Intellibox, 4 Central Station 2) when their
// Adresse is equal. Nothing is equal to nullptr.
bool GleicherZug(const TZug *A, const TZug *B);

// ---- The block-display settings ----
class TLokAnzeigeSettings : public QFrame {
  Q_OBJECT
public:
  explicit TLokAnzeigeSettings(QWidget *Eltern);

  QPointer<TGleisBildElement> Element;
  // The stop picker it opens (the frame connects the two).
  QPointer<THaltestelleAuswahl> HaltestelleAuswahl;

  QLabel *Haltestelle_Label, *LokAnzeigekontaktNr_Label, *Lokslabel;
  QLineEdit *HaltestelleEdit, *KontaktNrEdit;
  QToolButton *Haltestelle_aendern, *LoesschenSpeedBtn, *SchliessenSpeedBtn;
  QPushButton *LoesschenBtn, *SchliessenBtn;
  // One check box per loco-bar train ("AuswahlLoks" + i); built by Anzeigen for a display with a
  // stop, nullptr otherwise.
  QScrollArea *LoksScrollbox = nullptr;

  // The display, or nullptr when there is none or it has left the plan.
  TGleisBildElement *Anzeige() const;
  // The stop the display is linked to, nullptr when none.
  THaltestelle *Haltestelle() const;

  // Lays the panel out for Element and GleisbildModus: 200 x 80 without a stop, else 200 x 250
  // with the train list; delete buttons in design mode, close buttons otherwise.
  void Anzeigen();
  // The check box of LokLeisteListe[Tag] was ticked or cleared.
  void LokCheckBoxClick(int Tag, bool Angehakt);
  void KontaktNrEditExit();
  void LoesschenClick();
  void SchliessenClick();
  // Shows the stop picker beside this panel for Element and fills it.
  void HaltestelleAuswahlOeffnen();

protected:
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  void ButtonsOben(int Oben);
};

// ---- The stop picker ----
class THaltestelleAuswahl : public QFrame {
  Q_OBJECT
public:
  THaltestelleAuswahl(QWidget *Eltern, TLokAnzeigeSettings *Settings);

  QPointer<TGleisBildElement> Element;
  // The selected row: 0 "Keine Haltestelle", 999 none.
  qint32 AuswahlIndex = 999;

  QListWidget *HaltestelleListBox;
  QPushButton *OkButton, *BearbeitenBtn;

  TGleisBildElement *Anzeige() const;
  // "Keine Haltestelle" and every stop without a block display, in HaltestelleListe order; then
  // row 0 is selected for an unlinked display, or the rows named as the display's stop (so none
  // for a linked display, its own stop not being offered); without stops or without Element
  // nothing is selected. OK disabled, AuswahlIndex 999.
  void ListeFuellen();
  // A click on the list: AuswahlIndex and OK follow the selection.
  void HaltestelleListBoxClick();
  // Links the chosen row's stop (or none) to the display, taking a standing train off it without
  // a question; the picker and the element settings panel hide, the block-display settings show
  // the new link.
  void OkButtonClick();
  // Shows the stops editor HaltestellenForm.
  void BearbeitenBtnClick();

private:
  QPointer<TLokAnzeigeSettings> FSettings;
  // The stop of each row from 1 on (row 0 is "Keine Haltestelle").
  QList<QPointer<THaltestelle>> FZeilen;
  bool FFuellen = false;
};
