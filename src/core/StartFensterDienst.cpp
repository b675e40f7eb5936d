#include "core/StartFensterDienst.h"

namespace {
TStartFensterDienst *GDienst = nullptr;
}

TStartFensterDienst *StartFensterDienst() { return GDienst; }

TStartFensterDienst *StartFensterDienstSetzen(TStartFensterDienst *Dienst) {
  TStartFensterDienst *Alt = GDienst;
  GDienst = Dienst;
  return Alt;
}

void StartFensterMeldung(const QString &Text) {
  if (GDienst) GDienst->LogMeldung(Text);
}

void StartFensterLogZeile(const QString &Text) {
  if (GDienst) GDienst->LogZeile(Text);
}

void StartFensterLogStern() {
  if (GDienst) GDienst->LogSternAnhaengen();
}

void StartFensterInfoZeile(const QString &Text) {
  if (GDienst) GDienst->InfoZeile(Text);
}

void StartFensterVerbergen() {
  if (GDienst) GDienst->Verbergen();
}
