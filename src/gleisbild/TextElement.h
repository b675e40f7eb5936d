#pragma once
// A free text label of the track diagram: a panel of the main window, placed by pixels, not on
// the grid. It shows its caption centred in its font on its colour with a grey frame. In the plan
// editor a click opens the text dialog, in insert mode the palette's sample is chosen (NeuesElementTyp
// 200), and while moving the label follows the mouse freely (kept at Left, Top >= 0).
//
// Threading: main thread only.

#include "plattform/Zahlen.h"

#include <QFrame>
#include <QPoint>
#include <QString>

class TTextElement : public QFrame {
  Q_OBJECT
public:
  // 20 pixels high; a parent that is the main window becomes its owner (one of its components).
  explicit TTextElement(QWidget *Owner = nullptr);
  ~TTextElement() override;

  bool InBearbeitung = false;
  // Caption, colour and font, as the plan file keeps them.
  QString Caption;
  TColor Farbe = clBtnFace;
  QString SchriftName = QStringLiteral("MS Sans Serif");
  qint32 SchriftGroesse = 8;
  TColor SchriftFarbe = clWindowText;
  quint8 SchriftStil = 0;          // bits 0..3 bold, italic, underline, strike-out
  bool AuswahlMarkiert = false;    // insert mode: the palette sample chosen

  void SetCaption(const QString &Text) { Caption = Text; update(); }
  // Applies colour and font fields to the widget.
  void AussehenAnwenden();

  static void AuswahlAufhebenAlle();
  static const QList<TTextElement *> &AlleTexte();

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  bool AufDemHauptfenster() const;
  void DialogOeffnen();
  bool FZiehen = false;
  QPoint FZiehenStart, FZiehenOrt;
};
