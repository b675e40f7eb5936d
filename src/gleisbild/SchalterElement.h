#pragma once
// Push-buttons (TasterSchalter 201, "Taster") and on/off switches (202, "AN/AUS") of the track
// diagram: freely placed panels of the main window, not on the grid. In operation a click on a
// key broadcasts WM_MAG (wParam MagnetArtNummer, lParam Stellung; accessory 0 included, never
// inverted). In the plan editor a click opens the switch dialog, in insert mode the palette's
// sample is chosen, and while moving the switch follows the mouse freely (kept at Left, Top >= 0).
//
// Threading: main thread only.

#include "plattform/Zahlen.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPoint>
#include <QString>

// Bevel of a key (as the VCL panel's BevelInner / BevelOuter).
enum TBevel { bvNone = 0, bvLowered = 1, bvRaised = 2 };

// A key of a switch: a small panel with two bevels, a caption and a colour.
class TSchalterTaste : public QWidget {
  Q_OBJECT
public:
  explicit TSchalterTaste(QWidget *Eltern = nullptr);
  int Tag = 0;
  TBevel BevelInner = bvRaised;
  TBevel BevelOuter = bvNone;
  QString Caption;
  QColor Farbe = Qt::lightGray;
  void Setzen() { update(); }

signals:
  void Gedrueckt(TSchalterTaste *Taste);

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
};

class TSchalterElement : public QFrame {
  Q_OBJECT
public:
  // The switch and its children; a parent that is the main window becomes its owner (one of its
  // components). Named "SchalterElement" + the raised counter, or the next number no component
  // of the main window has.
  explicit TSchalterElement(QWidget *Owner = nullptr);
  ~TSchalterElement() override;

  // ---- fields ----
  qint32 TasterSchalter = 201;
  QString Beschriftung = QStringLiteral("S");
  bool InBearbeitung = false;
  qint32 BildNr = 0;
  qint32 Stellung = 0;
  qint32 MagnetArtNummer = 0;
  // Look, as the plan file keeps it.
  TColor Farbe = clBtnFace;
  qint32 SchriftGroesse = 8;
  TColor SchriftFarbe = clWindowText;
  quint8 SchriftStil = 0;          // bits 0..3 bold, italic, underline, strike-out
  QString SchriftName = QStringLiteral("MS Sans Serif");
  // Insert mode: the palette sample chosen (red frame).
  bool AuswahlMarkiert = false;

  // ---- children ----
  QLabel *TastenBild = nullptr;
  TSchalterTaste *ANTaste = nullptr;
  TSchalterTaste *AUSTaste = nullptr;

  // Lays the switch out for its kind and caption (Beschriftung := Text).
  void SetText(const QString &Text);
  // The single-key look of a push-button: "ANTaste" Tag 3 with a raised outer bevel, "AUSTaste"
  // hidden.
  void TasterAussehen();
  // Applies colour and font fields to the widget.
  void AussehenAnwenden();
  // Widths of a push-button for a caption w pixels wide: switch w + 34 and key w + 6 when w >= 16,
  // else 46 and 20.
  static int TasterBreite(int TextBreite) { return TextBreite >= 16 ? TextBreite + 34 : 46; }
  static int TasterTastenBreite(int TextBreite) { return TextBreite >= 16 ? TextBreite + 6 : 20; }
  // The picture of TastenImageList shown in "TastenBild".
  int AngezeigtesBild() const { return FBild; }

  // The handlers of the picture and the keys.
  void Image1MouseDown();
  void Panel1MouseDown(TSchalterTaste *Taste);

  // Clears the insert selection of every switch.
  static void AuswahlAufhebenAlle();
  // Every switch alive (palette samples included).
  static const QList<TSchalterElement *> &AlleSchalter();

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  void BildZeigen(int Nr);
  void EinfuegenAuswaehlen();
  void DialogOeffnen();
  bool AufDemHauptfenster() const;

  int FBild = -1;
  bool FZiehen = false;
  QPoint FZiehenStart, FZiehenOrt;
};

// Counter of the switch names (0 at program start, down by one when a switch is freed).
extern qint32 SchalterZaehler;
// The switch dialog's kind and picture (the plan editor reads them).
extern qint32 SchalterArt;
extern qint32 SchalterBildNr;

// The font of a plan label or switch from its file fields.
QFont PlanSchrift(const QString &Name, qint32 Groesse, quint8 Stil);
// Top of the main window's client area (below its menu bar): a label's or switch's Top in the plan
// file is its widget y minus this.
int PlanOben();
// Moving in mode 3: a widget place kept at Left, Top >= 0 of the client area (the plan file
// cannot hold negative places).
QPoint PlanOrtBegrenzt(const QPoint &Ort);
