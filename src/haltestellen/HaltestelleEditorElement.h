#pragma once
// The pieces of the route drawings in the stops editor: the stop strip (THaltestelleEditorElement)
// and the factory that puts a strip or a track-element icon into a route panel.
//
// Strip kinds: 1, 2, 3 (125 wide, the signal pictures of the block-display layouts of the same
// number: 1 both ends, 2 right only, 3 left only), 10 (83 wide, the plain layout, no pictures) and
// 21 (20 wide, a feedback contact, no name). The pictures have no action.
//
// Threading: main thread only.

#include <QFrame>
#include <QString>

class TGleisBildElement;

class THaltestelleEditorElement : public QFrame {
  Q_OBJECT
public:
  THaltestelleEditorElement(QWidget *Eltern, qint32 Art, const QString &HaltestelleName);

  qint32 Art = 10;
  QString HaltestelleName;

  // The strip's width for a kind (83 for an unknown kind, as the plain strip).
  static int Breite(qint32 Art);
  // The left edge of the name: offset + (80 - text width) / 2 when the text is narrower than the
  // strip, else offset + 2; the offset is 0 for kinds 10 and 21 and 20 for the others.
  static int TextLinks(qint32 Art, int TextBreite);

protected:
  void paintEvent(QPaintEvent *e) override;
};

// A strip (Symbol 0: kind Art, name Text) or a track-element icon (Symbol = GleisBildNr; Text its
// position for a turnout, Nummer its accessory number, drawn in red at (5, 4)) placed in Panel at
// (Left, Top). The icon shows its position without sending a command and takes no clicks.
QWidget *FahrstrassenElementAnzeigen(QWidget *Panel, qint32 Art, qint32 Symbol, const QString &Text, int Top,
                                     int Left, qint32 Nummer);
