#pragma once
// The car-system window: the road layout of a road-vehicle system on a grid of 10 columns by
// 20 rows of 20 x 20 tiles, its editor with the tile palette and two settings boxes, and its
// operation (a click on a stop point, bus stop or branch switches its accessory over WM_MAG).
// The layout is kept in Projekte\<p>\<p>.Car (see CarSystemDatei.h), read when a project opens
// and written when the editor or the window is left after a change.
//
// A layout whose file could not be read completely is not written over that file unless the user
// edits it; before that save the damaged file is kept as <p>.Car.bak (with a log-book line).
//
// Threading: main thread only.

#include "core/Nachrichten.h"
#include "gleisbild/CarSystemDatei.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPoint>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TCarSystemElement;
class TCarSystemElementpanel;
class TCarSystemForm;

// Window state.
extern int CarSystemModus;                  // 1 operation, 2 edit, 4 insert
extern bool CarSystemGeaendert;             // the layout was edited since the window was shown
extern bool CarSystemRasterAnzeigen;        // the grid is drawn
extern int CarAuswahlTyp;                   // palette tile chosen for inserting; 0 none
extern int CarAuswahlDrehung;
extern TCarSystemElement *CarAusgewaehltesElement; // the tile whose settings box is open
extern QPoint CarRasterPunkte[12][22];      // grid points (i, j), i = 1..11, j = 1..21
// The tile sheet: null until the window has been created, then drawn on its first use (the
// window's hidden Image1 holds it from then on).
const QImage &CarBildBitmap();
// The last reading of the file was incomplete: its path (empty when the reading was sound).
extern QString CarSystemLadeFehlerDatei;

// The paint box behind the tiles that draws the grid and takes the background clicks.
class TCarSystemPaintBox : public QWidget {
  Q_OBJECT
public:
  explicit TCarSystemPaintBox(TCarSystemForm *Fenster);

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;

private:
  TCarSystemForm *FFenster;
};

class TCarSystemForm : public TFenster {
  Q_OBJECT
public:
  TCarSystemForm();
  ~TCarSystemForm() override;

  // ---- Controls
  QFrame *SpeedBtnCarSystemBetriebPanel;
  QToolButton *SpeedBCarSystemEditor;
  QToolButton *SpeedBCarSystemPanel;
  QFrame *SpeedBtnCarsystemPanel2;
  QToolButton *SpeedBHaltestellenHilfe;
  QToolButton *SpeedBCarSystemExit;
  TCarSystemPaintBox *CarSystemHintergrundPaintBox;
  QLabel *Image1;
  QList<QIcon> CarSystemImageList;
  QGroupBox *CarsystemSettingsStopGroupBox;
  QCheckBox *CarSystemSettingsStopstelleCheckBox;
  QCheckBox *CarSystemSettingsHaltestelleCheckBox;
  QLabel *CarSystemSettingsAbzweigLabel;
  QLabel *CarSystemSettingsStopMagnetArtLabel;
  QLineEdit *CarSystemSettingsStopMagnetArtEdit;
  QToolButton *CarSystemSettingsExitSpeedBtn;
  QToolButton *CarSystemSettingsLoesschenSpeedBtn;
  QGroupBox *CarsystemSettingsStopGroupBox2;
  QToolButton *CarSystemSettingsExitSpeedBtn2;
  QToolButton *CarSystemSettingsLoesschenSpeedBtn2;
  TCarSystemElementpanel *CarSystemElementpanel;

  // ---- The layout and its file
  // Replaces the layout by the file's (the file is created empty when missing). False when the
  // file could not be read completely: the tiles read before the fault stay and the fault is
  // reported.
  bool Open_CarSystem(const QString &Pfad);
  // Writes the layout; false (reported) when the file could not be written.
  bool Save_CarSystem(const QString &Pfad);
  // Frees every tile of the layout.
  void CarSystemElementeLoeschen();
  // ProgrammPfad + "Projekte\<p>\<p>.Car" of the current project.
  static QString CarSystemDateiPfad();
  // The tiles of the layout in the window's component order.
  const QList<TCarSystemElement *> &Elemente() const { return FElemente; }
  // The layout as the file stores it.
  QList<TCarSystemEintrag> Eintraege() const;

  // Places a new tile in column c, row d.
  TCarSystemElement *CarElementEinfuegen(int Typ, int Drehung, int c, int d);
  // A tile name that no component of the window has yet (names compare without regard to case).
  QString EindeutigerCarName(const QString &Name) const;
  bool KomponenteVorhanden(const QString &Name) const;
  void RasterPunkteBerechnen();
  // A settings box (hidden by the caller once filled) and its close and delete buttons at height
  // y, their names ending in Endung.
  QGroupBox *EinstellungsBox(const QString &Name, int Hoehe);
  void EinstellungsKnoepfe(QGroupBox *Box, int y, const QString &Endung, QToolButton *&Schliessen,
                           QToolButton *&Loeschen);

  // ---- Handlers
  void FormCreate();
  void FormShow();
  void FormResize();
  void MyMouseDown(int x, int y);
  void SpeedBCarSystemExitClick();
  void SpeedBCarSystemEditorClick();
  void SpeedBCarSystemPanelClick();
  void CarSystemHintergrundPaintBoxPaint(QPainter &p);
  void CarSystemHintergrundPaintBoxMouseDown(Qt::MouseButton Button, int x, int y);
  void CarsystemSettingsStopGroupBoxClick();
  void CarsystemSettingsStopGroupBox2Click();
  void CarSystemSettingsStopstelleCheckBoxClick();
  void CarSystemSettingsHaltestelleCheckBoxClick();
  void CarSystemSettingsStopMagnetArtEditChange();
  // True when the key may be typed into the accessory edit (digits; editing keys pass).
  bool CarSystemSettingsStopMagnetArtEditKeyPress(const QString &Text);
  void CarSystemSettingsStopMagnetArtEditExit();
  void CarSystemSettingsExitSpeedBtnClick();
  void CarSystemSettingsExitSpeedBtn2Click();
  void CarSystemSettingsLoesschenSpeedBtnClick();
  void CarSystemSettingsLoesschenSpeedBtn2Click();
  void SpeedBHaltestellenHilfeClick();

  // A click on a tile (placed or palette), by mode.
  void ElementMouseDown(TCarSystemElement *Element, Qt::MouseButton Button);
  // Called by a tile when it is freed.
  void ElementEntfernt(TCarSystemElement *Element);

protected:
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  // Laid out for its content's size: the content keeps the size the window was drawn for.
  QSize InhaltMindestGroesse() const override { return VorgegebeneGroesse(); }
  bool eventFilter(QObject *o, QEvent *e) override;

private:
  TCarSystemElement *ElementErzeugen(const QString &Name, int Typ);
  void Anordnen();
  void EditorVerlassen();
  void BedienungZuruecksetzen();
  void BedienungsKnoepfeSetzen();
  // The constructor's parts: the two tool bars, the two settings boxes, the signals.
  void WerkzeugleistenBauen();
  void EinstellungsBoxenBauen();
  void Verbinden();
  void EinstellungenVerbergen();
  void AuswahlLoeschen();
  void EinstellungBox1Zeigen(TCarSystemElement *E);
  void EinstellungBox2Zeigen(TCarSystemElement *E);
  // Sets a settings box's caption and widens the box to hold it (kept inside the window).
  void BoxTitelSetzen(QGroupBox *Box, const QString &Titel);
  void StopMagnetArtAnzeigen(bool Sichtbar);
  bool MagnetArtUebernehmen();
  void FlagGeklickt(bool Stop);
  void Loeschen();
  bool Speichern();

  QList<TCarSystemElement *> FElemente;
  QStringList FKomponentenNamen; // the window's own controls
  QString FGemeldeterText;       // accessory text already reported as invalid
  bool FGemeldet = false;
  bool FMeldungAktiv = false;
  // Dragging of the settings boxes.
  QPoint FZiehStart;
  bool FGezogen = false;
};

extern TCarSystemForm *CarSystemForm;
