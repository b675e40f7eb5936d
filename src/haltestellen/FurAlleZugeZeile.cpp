#include "haltestellen/FurAlleZugeZeile.h"

#include "core/Hilfsfunktionen.h"

#include <algorithm>

namespace {
const QString Aus = QStringLiteral(".OFF..");
const QString An = QStringLiteral("..ON..");
} // namespace

TFurAlleZugeZeile FurAlleZugeZeileBauen(bool AnKontakt, qint32 Kontakt, qint32 Delay, qint32 MagnetArt,
                                        bool Ein) {
  Kontakt = std::clamp(Kontakt, 0, 999);
  Delay = std::clamp(Delay, 0, FurAlleZugeDelayMax);
  MagnetArt = std::clamp(MagnetArt, 0, 999);
  TFurAlleZugeZeile z;
  if (AnKontakt) {
    z.Zeile = IntToStr3Stellig(Kontakt) + QLatin1Char('-');
    z.Beschreibung = QStringLiteral("An Kontakt ") + IntToStr3Stellig(Kontakt);
  } else {
    z.Zeile = QStringLiteral("000-");
  }
  z.Zeile += IntToStr5Stellig(Delay) + QLatin1Char('-');
  if (Delay != 0) z.Beschreibung += QStringLiteral(" nach ") + IntToStr5Stellig(Delay) + QStringLiteral(" MSec ");
  z.Zeile += IntToStr3Stellig(MagnetArt) + QLatin1Char('-');
  z.MagnetArtGegeben = MagnetArt != 0;
  if (z.MagnetArtGegeben)
    z.Beschreibung += QStringLiteral(" Magnetartikel Nr ") + IntToStr3Stellig(MagnetArt) + QStringLiteral(" auf ") +
                      (Ein ? An : Aus) + QStringLiteral(" setzen");
  else
    z.Beschreibung = QStringLiteral("Keine Magnetartikel Nr eingegeben ");
  z.Zeile += Ein ? QStringLiteral("-1") : QStringLiteral("-0");
  return z;
}

bool FurAlleZugeZeileLesen(const QString &Zeile, TFurAlleZugeFelder &Felder) {
  if (Zeile.size() != 16 || Zeile[3] != u'-' || Zeile[9] != u'-' || Zeile[13] != u'-' || Zeile[14] != u'-')
    return false;
  bool ok1 = false, ok2 = false, ok3 = false;
  const qint32 k = Zeile.mid(0, 3).toInt(&ok1);
  const qint32 d = Zeile.mid(4, 5).toInt(&ok2);
  const qint32 m = Zeile.mid(10, 3).toInt(&ok3);
  const QChar s = Zeile[15];
  if (!ok1 || !ok2 || !ok3 || k < 0 || d < 0 || m < 0 || (s != u'0' && s != u'1')) return false;
  Felder.AnKontakt = k != 0;
  Felder.Kontakt = k;
  Felder.Delay = d;
  Felder.MagnetArt = m;
  Felder.Ein = s == u'1';
  return true;
}

qint32 FurAlleZugeDelayStellen(qint32 Delay, int Richtung) {
  Delay = std::clamp(Delay, 0, FurAlleZugeDelayMax);
  if (Richtung > 0) return std::min(Delay + FurAlleZugeDelaySchritt, FurAlleZugeDelayMax);
  if (Richtung < 0) return Delay <= FurAlleZugeDelaySchritt ? 0 : Delay - FurAlleZugeDelaySchritt;
  return Delay;
}

QString NurZiffern(const QString &Text, int Stellen) {
  QString s;
  for (const QChar c : Text) {
    if (s.size() >= Stellen) break;
    if (c >= u'0' && c <= u'9') s += c;
  }
  return s;
}
