#include "core/BildListen.h"

namespace {
THauptfensterBilder *Registriert = nullptr;
} // namespace

THauptfensterBilder *HauptfensterBilder() { return Registriert; }

void HauptfensterBilderSetzen(THauptfensterBilder *Bilder) { Registriert = Bilder; }

void TKalvatronBildListe::GroesseSetzen(int Breite, int Hoehe) {
  FBreite = Breite;
  FHoehe = Hoehe;
  FBilder.clear();
}

QPixmap TKalvatronBildListe::Bild(int i) const {
  return (i >= 0 && i < FBilder.size()) ? FBilder[i] : QPixmap();
}

QIcon TKalvatronBildListe::Symbol(int i) const {
  const QPixmap p = Bild(i);
  return p.isNull() ? QIcon() : QIcon(p);
}

int TKalvatronBildListe::Hinzufuegen(const QPixmap &Bild) {
  QPixmap p = Bild;
  if (!p.isNull() && (p.width() != FBreite || p.height() != FHoehe))
    p = p.scaled(FBreite, FHoehe, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  FBilder.append(p);
  return int(FBilder.size()) - 1;
}

void TKalvatronBildListe::Ersetzen(int i, const QPixmap &Bild) {
  if (i < 0 || i >= FBilder.size()) return;
  FBilder[i] = Bild.scaled(FBreite, FHoehe, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
