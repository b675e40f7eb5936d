#pragma once
// A road tile of the car system and the tile palette.
//
// Placed tiles are children of the car-system window, palette tiles children of the palette
// (Tag 999). A tile forwards its mouse clicks to the window, which knows the mode.
//
// Threading: main thread only.

#include <QFrame>
#include <QString>
#include <QWidget>

class TCarSystemForm;

// Tag of palette tiles.
constexpr int CarPaletteTag = 999;

// Running number of the tiles in existence (provisional names "CarSystemElement" + n).
extern int CarElementZaehler;

// The tooltip text of a tile type ("" for types without one).
QString CarElementHint(int Typ);
// The types whose tile switches its accessory in operation (straights, branches, crossing).
bool CarElementSchaltbar(int Typ);

class TCarSystemElement : public QWidget {
  Q_OBJECT
public:
  explicit TCarSystemElement(QWidget *Eltern);
  ~TCarSystemElement() override;

  qint32 CarElementTyp() const { return FCarElementTyp; }
  qint32 CarDrehung() const { return FCarDrehung; }
  qint32 CarMagnetArtNr() const { return FCarMagnetArtNr; }
  bool CarStopstelle() const { return FCarStopstelle; }
  bool CarHaltestelle() const { return FCarHaltestelle; }
  qint32 CarStellung() const { return FCarStellung; }

  // Stores the type and its hint (no repaint).
  void SetCarElementTyp(qint32 Wert);
  void SetCarDrehung(qint32 Wert);
  void SetCarMagnetArtNr(qint32 Wert);
  void SetCarStopstelle(bool Wert);
  void SetCarHaltestelle(bool Wert);
  // Stores the state, broadcasts WM_MAG(CarMagnetArtNr, Wert) when the number is not 0, repaints.
  void SetCarStellung(qint32 Wert);

  // The component name (kept in objectName).
  QString Name() const { return objectName(); }
  void SetName(const QString &Name) { setObjectName(Name); }

  int Tag = 0;
  bool IstPaletteElement() const { return Tag == CarPaletteTag; }
  // The tooltip text; shown as tooltip only when ShowHint is set (palette tiles).
  QString Hint;
  void SetShowHint(bool Wert);
  bool ShowHint() const { return FShowHint; }

  // The red selection frame of a chosen palette tile (erased by the palette's refresh).
  void SetAuswahlRahmen(bool Wert);
  bool AuswahlRahmen() const { return FAuswahlRahmen; }

  // The state row of the picture that the tile shows now (0, 21 or 42).
  int BildZeile() const;

  // The click on the tile (the window decides by its mode).
  void MouseDown(Qt::MouseButton Button);

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  TCarSystemForm *Fenster() const;
  qint32 FCarElementTyp = 1;
  qint32 FCarDrehung = 1;
  qint32 FCarMagnetArtNr = 0;
  bool FCarStopstelle = false;
  bool FCarHaltestelle = false;
  qint32 FCarStellung = 0;
  bool FShowHint = false;
  bool FAuswahlRahmen = false;
};

// The palette of 82 tiles to choose from for inserting; can be dragged by its background.
class TCarSystemElementpanel : public QFrame {
  Q_OBJECT
public:
  explicit TCarSystemElementpanel(QWidget *Eltern);

  // Repaints the palette and erases every selection frame.
  void PaletteAktualisieren();
  // Creates the 82 palette tiles (once).
  void PaletteFuellen();
  TCarSystemElement *PaletteElementErzeugen(int Typ, int Drehung, int Links, int Oben);
  const QList<TCarSystemElement *> &Elemente() const { return FElemente; }

  // The palette's background click: refresh and no insert choice.
  void MouseDown();

protected:
  void paintEvent(QPaintEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;

private:
  QList<TCarSystemElement *> FElemente;
  bool FGefuellt = false;
  QPoint FZiehStart;
};
