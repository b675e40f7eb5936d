#pragma once
// The plan editor's floating panels on the main window: the element palette (Elementpanel), the
// element settings panel (SettingsPanel) and the two number pickers of the painting modes
// (NrAuswahlGroupBox for contact numbers, MagnetArtNrAuswahlGroupBox for accessory numbers). The
// main window creates one of each under these names and shows and hides them; the ECoS 2
// accessory list inside the settings panel and the accessory picker is a view the main window
// binds to the station window's list model.
//
// Every panel and dialog of the editor is moved with the mouse by one routine (PanelZiehbar): a
// left press on the panel itself (not on a child control) and a move drag it.
//
// Threading: main thread only.

#include <QFrame>
#include <QGroupBox>
#include <QPointer>
#include <functional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeView;
class TGleisBildElement;

// Drags Panel with the left mouse button pressed on the panel itself; NachBewegen runs after each
// move (the palette repaints the plan's background). With Erlaubt, a press starts a drag only
// while it gives true (the turntable miniature: the editor's move mode).
void PanelZiehbar(QWidget *Panel, std::function<void()> NachBewegen = {}, std::function<bool()> Erlaubt = {});

// The key filter of the editor's number edits: true when the key may reach the edit (a digit, or a
// key that types no character: Delete, the arrows, Tab, shortcuts with Ctrl or Alt); Ziffer tells
// a digit. Every other typed character is dropped, Backspace and Enter too.
bool ZifferOderTaste(const QKeyEvent *Taste, bool &Ziffer);

// ---- The palette ----
class TElementpanel : public QFrame {
  Q_OBJECT
public:
  explicit TElementpanel(QWidget *Eltern);
  // 1 until the items are made (at the first paint), then 0.
  int Tag = 1;
  // Makes the items (once) and clears every selection frame.
  void ElementeErzeugen();
  void AuswahlAufheben();

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;

private:
  void ElementHinzufuegen(int Nr, int Links, int Oben, const QString &Hinweis);
};

// ---- The element settings panel ----
class TSettingsPanel : public QFrame {
  Q_OBJECT
public:
  explicit TSettingsPanel(QWidget *Eltern);

  QPointer<TGleisBildElement> Element;
  QPointer<QToolButton> SignalTaste; // Tag 0 left signal, 1 right signal
  bool SignalModus = false;

  QLabel *KontaktNr_Label, *MagnetArtikelNr_Label, *Ablaufsteuerung_Label, *MagnetArtVSTListeLabel;
  QLineEdit *KontaktNrEdit, *MagnetArtikelNrEdit, *AblaufsteuerungEdit;
  QCheckBox *CheckboxRichtungtauschen;
  QToolButton *LoesschenSpeedBtn;
  QPushButton *LoesschenBtn, *AblaufsteuerungOKBtn, *MagnetArtVSTOKBtn;
  // The ECoS 2 accessory list (bound by the main window; shown in the large layout).
  QTreeView *MagnetArtVST;

  // Sizes the panel for its element: 500 x 500 with the station's list (ECoS 2 and a turnout,
  // level crossing, signal, double slip or a block-display signal), else 170 x 90.
  void GroesseSetzen();
  // Fills and lays out the controls for Element (or its signal).
  void Anzeigen();
  void KontaktNrEditExit();
  void MagnetArtikelNrEditExit();
  void RichtungtauschenClick();
  void LoesschenClick();
  // The program list (AblaufsteuerungPanel, through TGleisBildDienst::AblaufListeZeigen) for
  // Element, placed beside this panel; nothing opens without a frame to show it.
  void AblaufsteuerungEditClick();
  void AblaufsteuerungOKBtnClick();
  void MagnetArtVSTOKBtnClick();
  void AblaufProgrammSetzen(const QString &Name);

protected:
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  // A digit was typed into one of the edits: what they hold now is stored (one key behind).
  void ZifferVorher();
};

// ---- The number pickers of modes 5 and 6 ----
class TNrAuswahlGroupBox : public QGroupBox {
  Q_OBJECT
public:
  // Wert: the variable the picker sets; Maximum: its upper limit when asked.
  TNrAuswahlGroupBox(QWidget *Eltern, qint32 &Wert, std::function<qint32()> Maximum);
  QLineEdit *NrAuswahlEdit;
  QToolButton *SpeedBNrAuswahlUp, *SpeedBNrAuswahlDown;
  void SpeedBNrAuswahlUpClick();
  void SpeedBNrAuswahlDownClick();
  void NrAuswahlEditChange(const QString &Text);

protected:
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  // The edit's number; false (and an error box) when it holds none.
  bool Zahl(qint32 &n);
  qint32 &FWert;
  std::function<qint32()> FMaximum;
};

class TKontaktNrAuswahlGroupBox : public TNrAuswahlGroupBox {
  Q_OBJECT
public:
  explicit TKontaktNrAuswahlGroupBox(QWidget *Eltern);
};

class TMagnetArtNrAuswahlGroupBox : public TNrAuswahlGroupBox {
  Q_OBJECT
public:
  explicit TMagnetArtNrAuswahlGroupBox(QWidget *Eltern);
  QLabel *AuswahlListe;
  // The ECoS 2 accessory list (bound by the main window; shown in ECoS 2 projects).
  QTreeView *MagnetArtVST;
};
