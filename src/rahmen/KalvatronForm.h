#pragma once
// The main window. It owns the track elements, the locomotive panels and the other panels of the
// plan as child widgets and keeps "the components of the main window, in order": an explicit list
// in creation order (Qt's raise() reorders children(), so lookups never use children()). The list
// (core/Komponenten.h) and the picture lists (core/BildListen.h) are what the floors below reach.
//
// The frame is built here: menu bar, the five tool-bar panels, the status bar with its four
// panels, the power display, the loco-bar panel, the drawn image lists, the bus handlers of the
// main window, save-all, the end of the program and the restart. The plan editor's handlers are in
// rahmen/KalvatronEditor.cpp, its panels in gleisbild/EditorPanels.
//
// Coordinates: the menu bar sits above the client area. Every position the program gives "from the
// top of the window" is measured from the top of the client area, i.e. it is offset by
// ClientOben() (the height of the menu bar); RasterOben already includes that offset, so RasterPos
// and the background paint box are in the window's own widget coordinates.
//
// Threading: main thread only.

#include "core/BildListen.h"
#include "core/HauptfensterDaten.h"
#include "core/Komponenten.h"
#include "core/Nachrichten.h"
#include "gleisbild/GleisBildDienst.h"
#include "gleisbild/GleisBildZustand.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QToolButton>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QListWidget;
class QMenu;
class QMenuBar;
class QProgressBar;
class TAblaufsteuerungPanel;
class TElementpanel;
class THaltestelleAuswahl;
class TLokAnzeigeSettings;
class TGleisBildElement;
class TKontaktNrAuswahlGroupBox;
class TLokLeiste;
class TMagnetArtNrAuswahlGroupBox;
class TSchalterBildPanel;
class TSchalterDialog;
class TSettingsPanel;
class TTextAendernDialog;
class TUmkehrPanel;
class TZug;

// The main window's program-wide variables are in core/HauptfensterDaten.h, its picture lists in
// core/BildListen.h; GleisbildModus and the rest of the plan editor's state are kept in
// gleisbild/GleisBildZustand.h, GleisKontaktNrAnzeigen and MagnetArtikelNrAnzeigen in the settings
// store (core/Einstellungen.h).

// A label that reports a left click (the power labels, the info picture).
class TKalvatronKlickLabel : public QLabel {
  Q_OBJECT
public:
  // Plain text, as every label of the program (plattform/Klartext.h): it may show a project's name.
  explicit TKalvatronKlickLabel(QWidget *Eltern = nullptr) : QLabel(Eltern) { setTextFormat(Qt::PlainText); }
  explicit TKalvatronKlickLabel(const QString &Text, QWidget *Eltern = nullptr) : TKalvatronKlickLabel(Eltern) {
    setText(Text);
  }
signals:
  void Geklickt();

protected:
  void mousePressEvent(QMouseEvent *e) override;
};

// The status bar: four panels side by side; a left click on a panel is reported with its index.
class TKalvatronStatusBar : public QFrame {
  Q_OBJECT
public:
  explicit TKalvatronStatusBar(QWidget *Eltern);
  static constexpr int AnzahlPanels = 4;
  QLabel *Panel(int i) const { return (i >= 0 && i < AnzahlPanels) ? FPanels[i] : nullptr; }
  QString Text(int i) const;
  void TextSetzen(int i, const QString &Text);
  // Widths of the panels from the left; the panels are laid out again.
  void BreitenSetzen(const QList<int> &Breiten);
  int PanelBreite(int i) const;
signals:
  void PanelGeklickt(int Panel);

protected:
  void mousePressEvent(QMouseEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;

private:
  void Anordnen();
  QLabel *FPanels[AnzahlPanels];
  QList<int> FBreiten{300, 250, 100, 50};
};

// The background paint box of the drawing area. The plan editor and the operation view plug
// their painting and mouse handling in through the three hooks.
class TKalvatronPaintBox : public QWidget {
  Q_OBJECT
public:
  explicit TKalvatronPaintBox(QWidget *Eltern);
  std::function<void(QPainter &)> OnPaint;
  std::function<void(QMouseEvent *)> OnMouseDown;
  std::function<void(QMouseEvent *)> OnMouseMove;

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
};

// One item of the track-plan popup menu: what the menu shows, kept apart from the QMenu that
// renders it, so the items can be read without opening the menu.
struct TPopupEintrag {
  QString Text;
  qint32 Tag = 1;
  qint32 Bild = -1;   // picture of SpeedBtnPanelImageList, -1 none
  bool Aktiv = true;
  QList<TPopupEintrag> Unter;
};

// The main window's calls into the floors below go through the downward sections of their
// services (core/EinstellungenDienst.h, fahrzeuge/FahrzeugDienst.h, gleisbild/GleisBildDienst.h,
// haltestellen/HaltestellenDienst.h) and the shell (plattform/System.h), so that tests can record
// them; the rest are direct calls.

// ---- The main window ----
class TKalvatronForm : public TFenster {
  Q_OBJECT
public:
  TKalvatronForm();
  ~TKalvatronForm() override;

  // The component list (core/Komponenten.h), registered as HauptKomponenten() at the end of the
  // creation and taken back first in the destruction. The components in creation order.
  const QList<QObject *> &Komponenten() const { return FKomponenten.Komponenten(); }
  // Appends a component (its owner is the main window); a destroyed component leaves the list.
  void KomponenteHinzufuegen(QObject *Komponente) { FKomponenten.Hinzufuegen(Komponente); }
  // The component of that name (case-insensitive, as the window system compares), or nullptr.
  QObject *FindComponent(const QString &Name) const { return FKomponenten.FindComponent(Name); }
  // Any control, menu or menu item of the window by its name (menus, actions and tool-bar
  // buttons included), or nullptr.
  QObject *Steuerelement(const QString &Name) const { return FKomponenten.Steuerelement(Name); }
  QList<QObject *> Steuerelemente(const QStringList &Namen) const { return FKomponenten.Steuerelemente(Namen); }

  // Height of the menu bar: the client area begins below it.
  int ClientOben() const { return FKomponenten.ClientOben(); }
  // Places the tool bars, the status bar and the loco bar for the window's size.
  void Anordnen();

  // ---- Interfaces of the frame ----
  // Writes Text into status panel Panel (0..2) and, for panels 0 and 1, changes GleisbildModus.
  void UpdateStatusbar(qint32 Panel, qint32 Modus, const QString &Text);
  QString StatusText(int Panel) const;
  // 1: power shown as on, 0: as off; other values do nothing.
  void ZeigePower(qint32 Zustand);
  // Save-all of the current project. Nothing is written while no project is open, and each file
  // only when it was read successfully in this run. MitGleisplan false leaves the plan file out.
  // Gives false when nothing was saved because no project is open.
  bool AllesSpeichern(bool MitGleisplan = true);
  // True while the plan holds a change the user declined to save when he left the editor, and no
  // write of the plan followed: the end of the program leaves the plan file as it is.
  bool GleisplanAbgelehnt() const { return FGleisplanAbgelehnt; }
  // Restart: the system file names the current project, the program file is started again, the
  // main window closes without the end steps.
  void ProgrammNeuStarten();
  // The program's own close of the main window (no question, no save): ends the program.
  void DirektSchliessen();
  // The block displays' signal buttons for SignaleOhneMagnetArtNrAnzeigen (after opening, after
  // the editor, from the settings window): with the setting every signal goes red (sent) and its
  // button is enabled; without it a signal with no accessory number shows picture 46 and its
  // button is disabled.
  void SignalTastenAnpassen();
  // The caption for the current mode.
  QString Titel() const;
  void TitelAktualisieren();
  // The path of a file of the current project: ProgrammPfad + "Projekte/<p>/<p>" + Endung.
  static QString ProjektDateiPfad(const QString &Endung);

  // ---- The plan editor (rahmen/KalvatronEditor.cpp) ----
  void SpeedBGleisbildEditorClick();
  void SpeedBGleisplanSpeichernClick();
  void SpeedBElementeAnzeigenClick();
  void SpeedBVerschiebenClick();
  void SpeedBGleisKontaktAendernClick();
  void SpeedBMagnetArtikelNrAendernClick();
  void SpeedBGleisKontaktAnzeigenClick();
  void SpeedBMagnetArtikelNrAnzeigenClick();
  void HintergrundPaintBoxPaint(QPainter &p);
  void HintergrundPaintBoxMouseDown(QMouseEvent *e);
  void HintergrundPaintBoxMouseMove(QMouseEvent *e);
  // Inserts NeuesElementTyp at a point of the window (design popup for 0).
  void ElementEinfuegen(int X, int Y);
  void EinfuegeMarkeSetzen(int X, int Y);
  // The cell of a window point as a click reaches it (columns 1..59, rows 1..32); false beyond.
  static bool KlickZelle(int X, int Y, int &Spalte, int &Zeile);
  void LokanzeigeAuswahlPanelClick(int Tag);
  // The cells a block display of a layout takes from (Spalte, Zeile) are in the grid and empty.
  static bool LokanzeigerPlatzFrei(int Tag, int Spalte, int Zeile);
  // The track-plan popup: its items are built into GleisBildPopupEintraege, then rendered.
  void GleisBildPopupMenuPopup();
  void GleisBildPopupMenuItemClick(qint32 Tag);
  // Writes the plan (only a plan read safely, of an open project) and rebuilds the lists.
  void EditorGleisplanSpeichern();
  // Hides the editor's panels and dialogs; no text or switch element stays marked for editing.
  void EditorPanelsVerbergen();
  void SettingsPanelZeigen(TGleisBildElement *Element, QPoint Ort);
  void SignalTasteBearbeiten(TGleisBildElement *Element, int Tag);
  void ElementpanelAuswahlAufheben();
  // The block-display settings for a display at a point of the window: they take it, are laid
  // out for it and the mode, placed and shown. The one entry of the element's design click and of
  // the operation popup's "Züge die hier fahren können" (rahmen/KalvatronEditorPanels.cpp).
  void LokAnzeigeSettingsZeigen(TGleisBildElement *Element, QPoint Ort);
  // The stop picker refills its list (the stops editor made a stop in design mode).
  void HaltestelleAuswahlFuellen();
  // The program list AblaufsteuerungPanel for a start button, at Ort of the main window.
  void AblaufListeZeigen(TGleisBildElement *Element, QPoint Ort);
  // The renumbering notice shown (painted at once) or hidden.
  void KontaktNrAnpassenAnzeigen(bool Sichtbar);
  // The turntable-removal panel and the new-project box.
  void DrehscheibeLoschenOKButtonClick();
  void DrehscheibeLoschenCanselButtonClick();
  void NeuesProjektGleisplanBitBtnClick();
  void NeuesProjektOhneGleisplanBitBtnClick();

  // ---- The operation popups (rahmen/KalvatronPopup.cpp) ----
  // The stop popup of a block display: the items are built (the display's offered routes are
  // withdrawn, both its signals go red) and, when there are any, the menu opens at Ort.
  void GleisBildPopupOeffnen(QPoint Ort);
  // The operation items of a block display with a stop, in menu order. Building them withdraws
  // the display's offered routes and sets both its signals red (sent); the reasons against each
  // route of the stop go to the log book.
  QList<TPopupEintrag> BetriebPopupEintraege(TGleisBildElement *Anzeige);
  // The action of an operation item by its tag, on AktGleisBildElement.
  void BetriebPopupAktion(qint32 Tag);
  // Route k of the train's stop is reserved and set for the train on the display.
  void FahrstrasseWaehlen(TGleisBildElement *Anzeige, int k);
  // Train ZugListe[i] is put on the display (from another stop, or in place of the display's
  // train after the question); the stops file is written when it was read safely.
  void ZugEinsetzen(TGleisBildElement *Anzeige, int i);
  // The start-button popup with the items the element chose, at Ort.
  void AblaufPopupOeffnen(TGleisBildElement *Taste, const TAblaufPopupAuswahl &Auswahl, QPoint Ort);
  void AblaufSteuerungZuweisenPopupMenuClick();
  void AblaufSteuerungStartenPopupMenuClick();
  void AblaufSteuerungZuweisungloesschenPopupMenuClick();
  void AblaufSteuerungOffnenPopupMenuClick();
  void AblaufSteuerungHilfePopupMenuClick();
  void AblaufsteuerungOKBtnClick();
  void AblaufsteuerungLeerSpeedBtnClick();
  QMenu *AblaufsteuerungPopupMenu = nullptr;
  QAction *AblaufSteuerungZuweisenPopupMenu = nullptr, *AblaufSteuerungStartenPopupMenu = nullptr,
          *AblaufSteuerungZuweisungloesschenPopupMenu = nullptr, *AblaufSteuerungOffnenPopupMenu = nullptr,
          *AblaufSteuerungHilfePopupMenu = nullptr;
  QGroupBox *AblaufsteuerungGroupBox = nullptr;
  QListWidget *AblaufsteuerungListBox = nullptr;
  QPushButton *AblaufsteuerungOKBtn = nullptr;
  QToolButton *AblaufsteuerungLeerSpeedBtn = nullptr;

  qint32 PopupSpalte = 0, PopupZeile = 0;
  qint32 VorschauSpalte = 0, VorschauZeile = 0, VorschauSpalteAlt = 0, VorschauZeileAlt = 0;
  QList<TPopupEintrag> GleisBildPopupEintraege;
  QMenu *GleisBildPopupMenu = nullptr;

  // ---- Menu states (the state routines work on the controls by name) ----
  void MenuZustandAnwenden(int Spalte); // 0 Sperren, 1 Freigeben, 2 Betrieb, 3 GleisbildEditor

  // ---- Handlers of the frame's controls ----
  void SpeedBFahrzeugDatenbankClick();
  void SpeedBLokPanelAnzeigenClick();
  void SpeedBHaltestellenEditorClick();
  void SpeedBAblaufsteuerungClick();
  void SpeedBFahrplanClick();
  void SpeedBCarSystemClick();
  void SpeedBIconFurFunktionstastenClick();
  void IconFunktionsSpeedBClick(int Tag);
  // The icon set of the function pictures becomes Satz: the list cut again, every live panel
  // redrawn, the settings file written while a project is open (both icon-set button groups).
  void FunktionsIconSatzWechseln(qint32 Satz);
  void SpeedBRMKontakteClick();
  // Asks, then stops every train that moves, drops every route and withdraws every offered one.
  void SpeedBAlleFahrstrassenLoesschenClick();
  void SpeedBAllesSpeichernClick();
  void SpeedBAutomaticClick();
  void MaxZugeInAutomaticUpSpeedBClick();
  void MaxZugeInAutomaticDownSpeedBClick();
  void PowerOnClick();
  void PowerOffClick();
  void SpeedBHelpClick();
  void SpeedBSystemClick();
  void SpeedBInterfaceClick();
  void SpeedBnLogbuchClick();
  void SpeedBDebugClick();
  void SpeedzugverfolgungClick();
  void SpeedBnDiagnoseClick();
  void InfoImageClick();
  void SpeedBKalvatronBeendenClick();
  void StatusBarClick(int Panel);
  // Menu items without a tool button of their own.
  void AblaufsteuerungMenustartenClick();
  void FahrplanstartenMenuClick();
  void FahrplanEditorMenuClick();
  void CheckFahrstrasseClick();
  void DrehscheibeOffnenMenuClick();
  void InterfaceMenuClick();
  void VerbindenMenuClick();
  void LokPanelMenuClick();
  void KalvatronSicherungMenuClick();
  void HilfeMenuClick(int Kontext);

  // ---- Bus handlers ----
  void NachrichtEmpfangen(const TNachricht &N) override;
  void MessageRecieveVerbunden(const TNachricht &N);
  void MessageRecieveGetrennt(const TNachricht &N);
  void MessageRecievePowerOn(const TNachricht &N);
  void MessageRecievePowerOff(const TNachricht &N);
  void MessageVERBINDENFERTIG(const TNachricht &N);
  void MessageVERBINDENERROR(const TNachricht &N);
  void MessageRecieve_LOK_DATEN_CHANGE_1(const TNachricht &N);
  void MessageRecieve_LOK_DATEN_CHANGE_2(const TNachricht &N);
  void MessageRecieveMAG_CHANGE(const TNachricht &N);
  // A station refused the switching of an accessory: without the station's position its element
  // goes back to the one it showed before (with it, WM_MAG_CHANGE has set it already).
  void MessageRecieveMAG_ABGELEHNT(const TNachricht &N);
  void MessageRecieveMAG_DATEN_OK(const TNachricht &N);
  void MessageRecieveMAGIDSENDEN(const TNachricht &N);
  void MessageRecieveS88_CHANGE(const TNachricht &N);
  void MessageRecieveS88_CHANGE2(const TNachricht &N);
  void MessageRecieveS88_DATEN_OK(const TNachricht &N);
  void MessageLOKDATENBANK(const TNachricht &N);
  void MessageLOKECOSID_ZUGZUWEISEN(const TNachricht &N);

  // ---- Controls ----
  QMenuBar *MainMenu1 = nullptr;
  QMenu *BearbeitenMenu = nullptr, *AnzeigeMenu = nullptr, *AutomaticMenu = nullptr,
        *FahrplanMenu = nullptr, *AblaufsteuerungMenu = nullptr, *DrehscheibeMenu = nullptr,
        *ZentraleMenu = nullptr, *HilfeMenu = nullptr, *SoundSystemMenu = nullptr;
  QAction *FahrzeugdatenbankMenu = nullptr, *GleisplanBearbeitenMenu = nullptr,
          *HaltestellenEditorMenu = nullptr, *Systemmenu = nullptr,
          *KalvatronSicherungMenu = nullptr, *KalvatronBeendenMenu = nullptr,
          *CheckFahrstrasse = nullptr;
  QAction *GleisKontaktAnzeigenMenu = nullptr, *MagnetArtikelNrAnzeigenMenu = nullptr,
          *IconFurFunktionstastenMenu = nullptr, *LokPanelMenu = nullptr, *RuckmeldeMenu = nullptr,
          *Logbuchmenu = nullptr, *GleisbildElementeanzeigenMenu = nullptr,
          *GleiskontaktnummeraendernMenu = nullptr, *MagnertArtikelnummereandernMenu = nullptr,
          *CarsystemMenu = nullptr;
  QAction *AutomaticAnMenu = nullptr, *FahrplanEditorMenu = nullptr,
          *FahrplanstartenMenu = nullptr, *AblaufsteuerungMenuBearbeiten = nullptr,
          *AblaufsteuerungMenustarten = nullptr, *DrehscheibeOffnenMenu = nullptr,
          *InterfaceMenu = nullptr, *VerbindenMenu = nullptr, *KalvatronHilfeMenu = nullptr,
          *KalvatronHilfeEinleitungMenu = nullptr, *KalvatronHilfeUbersichtMenu = nullptr,
          *InfoMenu = nullptr;

  QFrame *SpeedBtnKalvatronPanel = nullptr, *SpeedBtnBearbeitenPanel = nullptr,
         *SpeedBtnAnzeigenPanel = nullptr, *SpeedBtnAutomaticPanel = nullptr,
         *SpeedBtnInfoPanel = nullptr;
  QToolButton *SpeedBFahrzeugDatenbank = nullptr, *SpeedBLokPanelAnzeigen = nullptr,
              *SpeedBGleisbildEditor = nullptr, *SpeedBHaltestellenEditor = nullptr,
              *SpeedBAblaufsteuerung = nullptr, *SpeedBFahrplan = nullptr,
              *SpeedBCarSystem = nullptr;
  // The editor's tool bar (its handlers belong to the plan editor).
  QToolButton *SpeedBGleisplanSpeichern = nullptr, *SpeedBElementeAnzeigen = nullptr,
              *SpeedBVerschieben = nullptr, *SpeedBGleisKontaktAendern = nullptr,
              *SpeedBMagnetArtikelNrAendern = nullptr;
  QToolButton *SpeedBGleisKontaktAnzeigen = nullptr, *SpeedBMagnetArtikelNrAnzeigen = nullptr,
              *SpeedBIconFurFunktionstasten = nullptr, *SpeedBRMKontakte = nullptr,
              *SpeedBAlleFahrstrassenLoesschen = nullptr, *SpeedBAllesSpeichern = nullptr;
  QToolButton *SpeedBAutomatic = nullptr, *MaxZugeInAutomaticUpSpeedB = nullptr,
              *MaxZugeInAutomaticDownSpeedB = nullptr;
  QLabel *ZugeInAutomaticAktivLabel = nullptr, *MaxZugeInAutomaticLabel = nullptr;
  QGroupBox *GroupBoxPower = nullptr;
  QLabel *PowerLabel = nullptr;
  TKalvatronKlickLabel *PowerOn = nullptr, *PowerOff = nullptr;
  QToolButton *SpeedBHelp = nullptr, *SpeedBSystem = nullptr, *SpeedBInterface = nullptr,
              *SpeedBnLogbuch = nullptr, *SpeedBDebug = nullptr, *Speedzugverfolgung = nullptr,
              *SpeedBnDiagnose = nullptr, *SpeedBKalvatronBeenden = nullptr;
  TKalvatronKlickLabel *InfoImage = nullptr;

  TKalvatronStatusBar *StatusBar1 = nullptr;
  TKalvatronPaintBox *HintergrundPaintBox = nullptr;
  // The direction-swap panel of operation mode (component name "UmkehrPanel").
  TUmkehrPanel *UmkehrPanel = nullptr;
  QLabel *StartImage = nullptr;
  QFrame *LokBtnPanel = nullptr;
  QToolButton *SpeedBLokPanelPlus = nullptr, *SpeedBLokPanelMinus = nullptr;
  TLokLeiste *LokLeiste = nullptr; // binds the loco bar to LokBtnPanel
  QWidget *LokTaste[13] = {};      // LokTaste1..12 (index 0 unused)
  QGroupBox *IconFunktionsGroupBox = nullptr;
  QToolButton *IconFunktionsSpeedB[3] = {};
  QProgressBar *HaltestellenEintragenProgressBar = nullptr;
  QLabel *FahrstrasseninHaltestellenEditorLabel = nullptr;
  // The switch dialog and its picture choice (gleisbild/ElementDialoge.h).
  TSchalterDialog *SchalterGroupBox = nullptr;
  TSchalterBildPanel *PicturePanel = nullptr;
  // The plan editor's panels and dialogs.
  TElementpanel *Elementpanel = nullptr;
  TSettingsPanel *SettingsPanel = nullptr;
  TKontaktNrAuswahlGroupBox *NrAuswahlGroupBox = nullptr;
  TMagnetArtNrAuswahlGroupBox *MagnetArtNrAuswahlGroupBox = nullptr;
  QFrame *LokAnzeigeAuswahlPanel = nullptr;
  QLabel *LokanzeigerLabel = nullptr;
  QFrame *LokanzeigeAuswahlPanel[4] = {};
  // The text dialog (gleisbild/ElementDialoge.h).
  TTextAendernDialog *TextAendernGroupBox = nullptr;
  // The block-display settings, the stop picker, the program list, the turntable-removal panel,
  // the new-project box and the renumbering notice.
  TLokAnzeigeSettings *LokAnzeigeSettings = nullptr;
  THaltestelleAuswahl *HaltestelleAuswahl = nullptr;
  TAblaufsteuerungPanel *AblaufsteuerungPanel = nullptr;
  QFrame *DrehscheibeloschenPanel = nullptr;
  QPushButton *DrehscheibeLoschenOKButton = nullptr, *DrehscheibeLoschenCanselButton = nullptr;
  QGroupBox *NeuesProjektGroupBox = nullptr;
  QPushButton *NeuesProjektGleisplanBitBtn = nullptr, *NeuesProjektOhneGleisplanBitBtn = nullptr;
  QLabel *GleisKontaktNrAnpassenPanel = nullptr;

  // ---- Image lists (drawn at start-up; registered for the panels and the track elements as
  // HauptfensterBilder() at the end of the creation, taken back first in the destruction) ----
private:
  THauptfensterBilder FBilder; // before the references to it
public:
  TKalvatronBildListe &SpeedBtnPanelImageList = FBilder.SpeedBtnPanelImageList;
  TKalvatronBildListe &TastenImageList = FBilder.TastenImageList;
  TKalvatronBildListe &ZugImageList = FBilder.ZugImageList;
  TKalvatronBildListe &LokbildImageList = FBilder.LokbildImageList;
  // The element-icon strip, 2217 x 193, blank until the plan draws its symbols; made by
  // BilderZeichnen and handed on to IconsBitmap when the window is made (empty afterwards: the
  // plan draws into IconsBitmap and keeps no second strip).
  QImage Icons20Image;
  QPixmap LokBildImage; // the built-in loco picture

  // The last modal answer of the end question (for the close path).
  bool Beendet() const { return FBeendet; }

protected:
  void resizeEvent(QResizeEvent *e) override;
  QSize InhaltMindestGroesse() const override;
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void paintEvent(QPaintEvent *e) override;

private:
  void MenuErstellen();
  void BearbeitenMenuErstellen();
  void AnzeigeMenuErstellen();
  void BetriebMenusErstellen();
  // A menu of the menu bar, and an item of a menu that runs Aktion.
  QMenu *MenuAnlegen(const QString &Name, const QString &Titel);
  QAction *MenuEintrag(QMenu *m, const QString &Name, const QString &Text, std::function<void()> Aktion);
  // The tool bars, one panel each.
  void WerkzeugleistenErstellen();
  void ProgrammLeisteErstellen();
  void BearbeitenLeisteErstellen();
  void AnzeigenLeisteErstellen();
  void AutomatikLeisteErstellen();
  void InfoLeisteErstellen();
  void StatusBarErstellen();
  void LokLeisteErstellen();
  void ZeichenflaecheErstellen();
  void AnzeigeZustandSetzen();
  void DialogeErstellen();
  void BilderZeichnen();
  void EditorPanelsErstellen();
  void LokAnzeigeAuswahlErstellen();
  // The panels of rahmen/KalvatronEditorPanels.cpp (after the settings panel).
  void HaltestellenPanelsErstellen();
  // The start-button popup and its program box (rahmen/KalvatronPopup.cpp).
  void AblaufPopupErstellen();
  // The plan file written for a start button's assignment: only a plan read safely in an open
  // project, else a red log-book line.
  void AblaufPlanSchreiben();
  void EditorDialogeErstellen();
  // Writes the plan file when it was read safely in an open project, else a red log-book line;
  // true when written.
  bool EditorPlanSchreiben();
  // Binds the ECoS 2 accessory list views of the picker and the settings panel once.
  void MagnetListenAnbinden();
  // The sub-mode (3..6) is left; Neuzeichnen: also repaint the paint box and the elements.
  void UnterModusVerlassen(bool Neuzeichnen);
  void ElementeAnzeigenVerlassen(bool Neuzeichnen);
  void VerschiebenVerlassen();
  void KontaktAendernVerlassen(bool Neuzeichnen, const QString &Hinweis);
  void MagnetAendernVerlassen();
  // A flat tool button of a tool bar, of the buttons' fixed size, with its picture and handler.
  QToolButton *KnopfErstellen(QWidget *Panel, const QString &Name, const QString &Hinweis,
                              int Bild, void (TKalvatronForm::*Handler)());
  QString CentraleName(const char *const Texte[5]) const;
  void FahrzeugDatenbankSenden(int Msg, bool Fahrstufen);
  // Leaves the plan editor as the end button does; BeimEnde: on the way to the program's end (the
  // plan's question asked already, no power on, no route check window).
  void EditorVerlassen(bool BeimEnde = false);
  void PowerFarbenSetzen();
  void ProgrammBeenden(bool Fragen);
  bool EditorModus() const { return GleisbildModus >= 2 && GleisbildModus <= 6; }

  TKomponentenListe FKomponenten{this};
  bool FDirektSchliessen = false;
  bool FBeendet = false;
  bool FBeendenLaeuft = false;
  bool FMagnetListenGebunden = false;
  bool FGleisplanAbgelehnt = false;
  quint64 FGleisplanAbgelehntStand = 0; // counts the declines, so that an older write does not clear a newer one
};

extern TKalvatronForm *KalvatronForm;

// ---- The main-window menu states (they act only on the main window's controls by name) ----
// Locks the main window while a project or the vehicle database is being opened.
void HauptmenuSperren();
// The state for operation after loading.
void HauptmenuFreigeben();
// The state for operation when the plan editor is left.
void HauptmenuBetrieb();
// The state for the plan editor.
void HauptmenuGleisbildEditor();
// Shows the background paint box and then every track element among the main window's
// components, in component order.
void GleisbildAnzeigen();
