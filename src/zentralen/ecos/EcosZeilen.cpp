#include "zentralen/ecos/EcosZeilen.h"


QString TEcosZeilenSammler::Dekodieren(QByteArray Zeile) {
  if (Zeile.endsWith('\r')) Zeile.chop(1);
  return QString::fromUtf8(Zeile);
}

QStringList TEcosZeilenSammler::Hinzufuegen(const QByteArray &Bytes) {
  QStringList Zeilen;
  int Start = 0;
  const int n = int(Bytes.size());
  while (Start < n) {
    const int Lf = int(Bytes.indexOf('\n', Start));
    if (Lf < 0) {
      FRest.append(Bytes.constData() + Start, n - Start);
      if (FRest.size() > MaxZeilenLaenge) {
        Zeilen.append(Dekodieren(FRest));
        FRest.clear();
      }
      break;
    }
    FRest.append(Bytes.constData() + Start, Lf - Start);
    Zeilen.append(Dekodieren(FRest));
    FRest.clear();
    Start = Lf + 1;
  }
  return Zeilen;
}
