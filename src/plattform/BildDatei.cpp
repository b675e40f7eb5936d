#include "plattform/BildDatei.h"

#include "plattform/TextDatei.h"

#include <QBuffer>
#include <QImageReader>

QImage BildDateiLesen(const QString &Datei, QString *Fehler) {
  QByteArray bytes;
  if (!DateiLesen(Datei, bytes, Fehler)) return QImage();
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::ReadOnly);
  QImageReader r(&puffer);
  r.setDecideFormatFromContent(true);
  QImage b = r.read();
  if (b.isNull() && Fehler) *Fehler = r.errorString();
  return b;
}
