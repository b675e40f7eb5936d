#include "core/Ablehnungen.h"

#include "plattform/HauptThread.h"

#include <QHash>
#include <QSet>

namespace {

struct TAblehnung {
  QString Grund;
  qint32 AntwortFristMs = 0;
  QSet<QString> Gemeldet; // who told it in this episode
};

QHash<qint32, TAblehnung> &AbgelehnteMagnetartikel() {
  static QHash<qint32, TAblehnung> h;
  return h;
}

QHash<qint32, TAblehnung> &AbgelehnteLoks() {
  static QHash<qint32, TAblehnung> h;
  return h;
}

int GWiederholterVersuch = 0;

bool EinmalMelden(QHash<qint32, TAblehnung> &Liste, qint32 Schluessel, const QString &Wer) {
  HauptThreadPruefen();
  const auto a = Liste.find(Schluessel);
  if (a == Liste.end() || a->Gemeldet.contains(Wer)) return false;
  a->Gemeldet.insert(Wer);
  return true;
}

void Eintragen(QHash<qint32, TAblehnung> &Liste, qint32 Schluessel, const QString &Grund, qint32 FristMs) {
  HauptThreadPruefen();
  TAblehnung &a = Liste[Schluessel];
  a.Grund = Grund;
  a.AntwortFristMs = FristMs;
}

} // namespace

bool MagnetArtikelIstAbgelehnt(qint32 Nr) { return AbgelehnteMagnetartikel().contains(Nr); }

QString MagnetArtikelAblehnungsGrund(qint32 Nr) { return AbgelehnteMagnetartikel().value(Nr).Grund; }

qint32 MagnetArtikelAntwortFrist(qint32 Nr) { return AbgelehnteMagnetartikel().value(Nr).AntwortFristMs; }

bool MagnetArtikelAblehnungMelden(qint32 Nr, const QString &Wer) {
  return EinmalMelden(AbgelehnteMagnetartikel(), Nr, Wer);
}

void MagnetArtikelAblehnungEintragen(qint32 Nr, const QString &Grund, qint32 AntwortFristMs) {
  Eintragen(AbgelehnteMagnetartikel(), Nr, Grund, qMax(0, AntwortFristMs));
}

void MagnetArtikelAblehnungAustragen(qint32 Nr) {
  HauptThreadPruefen();
  AbgelehnteMagnetartikel().remove(Nr);
}

bool LokIstAbgelehnt(qint32 Adresse) { return AbgelehnteLoks().contains(Adresse); }

bool LokAblehnungMelden(qint32 Adresse, const QString &Wer) { return EinmalMelden(AbgelehnteLoks(), Adresse, Wer); }

void LokAblehnungEintragen(qint32 Adresse, const QString &Grund) { Eintragen(AbgelehnteLoks(), Adresse, Grund, 0); }

void LokAblehnungAustragen(qint32 Adresse) {
  HauptThreadPruefen();
  AbgelehnteLoks().remove(Adresse);
}

void AblehnungenVergessen() {
  HauptThreadPruefen();
  AbgelehnteMagnetartikel().clear();
  AbgelehnteLoks().clear();
}

TWiederholterVersuch::TWiederholterVersuch() {
  HauptThreadPruefen();
  ++GWiederholterVersuch;
}
TWiederholterVersuch::~TWiederholterVersuch() { --GWiederholterVersuch; }
bool WiederholterVersuchLaeuft() { return GWiederholterVersuch > 0; }
