#pragma once
// One element of the track diagram: a panel owned by the main window.
// (The fields the contact list and the accessory table read; the element itself grows here.)

#include <QWidget>

class TGleisBildElement : public QWidget {
  Q_OBJECT
public:
  explicit TGleisBildElement(QWidget *Eltern = nullptr);

  qint32 GleisBildNr = 0;
  qint32 Art = 0;            // element class; 10 = block display
  qint32 GleisKontaktNr = 0;
  qint32 MagnetArtNr = 0;
  qint32 MagnetArtNr0 = 0;   // block display: accessory of its left signal
  qint32 MagnetArtNr1 = 0;   // block display: accessory of its right signal
  bool Besetzt = false;

  // Shows the occupied state and repaints.
  virtual void SetBesetzt(bool Wert);
};
