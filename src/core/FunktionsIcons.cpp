#include "core/FunktionsIcons.h"

#include "core/Einstellungen.h"

#include <QFont>
#include <QPainter>

QImage FunktionsIconBitmap;
TKalvatronBildListe LokFunktionenIamegeList(20, 20);

namespace {

const char *const IconNamen[FunktionsIconAnzahl + 1] = {
    "",
    "Dampf", "Triebwerksbeleuchtung", "Kupplung", "Gerausch", "Stirnbeleuchtung", "Pfeife kurz",
    "Pfeife lang", "Brems -Anfahrt", "Bahnhof Durchsage", "Zug Durchsage", "Vakuumpumpe", "Horn",
    "Schaffnerpfiff", "Lufter", "Innenbeleuchtung", "Innenbeleuchtung 2", "Pressluft", "Motor", "Rauch",
    "Türen schließen", "Türen offnen", "Führerstadsbeleuchtung", "Feuerbuchse", "Kohle schaufeln",
    "Hilfsdiesel", "Schuttelrost", "Licht Vorn", "Licht Hinten", "Betriebsgerausch",
    "Betriebsgerausch 2", "Blinklicht", "Bremmsenquitschen", "Fernlicht",
    "Führerstadsbeleuchtung vorn", "Führerstadsbeleuchtung hinten", "Generator",
    "Mechanisches Gerausch", "Pantograf", "Pantograf vorn", "Pantograf hinten", "Pumpe",
    "Telexkupplung vorn", "Telexkupplung hinten", "Tischlampe Ep I", "Tischlampe Ep III",
    "Tischlampe Ep IV", "Zuglaufschild", "Zylinderausblasen", "Rangiergang", "Glocke"};

// What a 20 x 20 cell can show of a name: the initials of its words (up to three), or the first
// two letters of a one-word name.
QString Kurzzeichen(const QString &Name) {
  const QStringList w = Name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (w.size() == 1) return w[0].left(2);
  QString k;
  for (int i = 0; i < w.size() && k.size() < 3; ++i) k += w[i].at(0) == QLatin1Char('-') ? w[i].mid(1, 1) : w[i].left(1);
  return k;
}

struct TIconStil {
  QColor Grund, Schrift, Rahmen;
};

// Set 0 grey and yellow, set 1 blue, set 2 white and green; the off row above the on row.
const TIconStil Stile[3][2] = {
    {{QColor(212, 208, 200), QColor(64, 64, 64), QColor(96, 96, 96)},
     {QColor(255, 224, 64), QColor(0, 0, 0), QColor(160, 112, 0)}},
    {{QColor(24, 48, 112), QColor(176, 192, 224), QColor(8, 16, 64)},
     {QColor(64, 144, 255), QColor(255, 255, 255), QColor(0, 48, 160)}},
    {{QColor(255, 255, 255), QColor(128, 0, 0), QColor(160, 160, 160)},
     {QColor(32, 160, 64), QColor(255, 255, 255), QColor(0, 96, 32)}}};

} // namespace

QString FunktionsIconName(int n) {
  return (n >= 1 && n <= FunktionsIconAnzahl) ? QString::fromUtf8(IconNamen[n]) : QString();
}

QImage FunktionsIconSheetZeichnen() {
  QImage sheet(FunktionsIconZelle * FunktionsIconAnzahl + 20, 2 * FunktionsIconSatzHoehe + 41, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  QFont f = p.font();
  f.setPixelSize(8);
  f.setBold(true);
  p.setFont(f);
  for (int satz = 0; satz < 3; ++satz)
    for (int zeile = 0; zeile < 2; ++zeile) {
      const int y = FunktionsIconSatzHoehe * satz + 21 * zeile;
      const TIconStil &s = Stile[satz][zeile];
      // The blank picture: the off row's background only.
      if (zeile == 0) p.fillRect(0, y, 20, 20, s.Grund);
      for (int n = 1; n <= FunktionsIconAnzahl; ++n) {
        const QRect r(FunktionsIconZelle * n, y, 20, 20);
        p.fillRect(r, s.Grund);
        p.setPen(s.Rahmen);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(s.Schrift);
        p.drawText(r, Qt::AlignCenter, Kurzzeichen(FunktionsIconName(n)));
      }
    }
  return sheet;
}

void UpDateLokFunktionenIamegeList() {
  LokFunktionenIamegeList.Leeren();
  const int satz = (FunktionsIconSatz >= 0 && FunktionsIconSatz <= 2) ? FunktionsIconSatz : 0;
  const int y0 = FunktionsIconSatzHoehe * satz;
  const int y1 = y0 + 21;
  QImage arbeit(20, 20, QImage::Format_ARGB32);
  const auto zelle = [&arbeit](int x, int y, bool Umriss) {
    arbeit.fill(Qt::transparent);
    QPainter p(&arbeit);
    p.drawImage(QRect(0, 0, 20, 20), FunktionsIconBitmap, QRect(x, y, 20, 20));
    if (Umriss) {
      p.setPen(QColor(128, 128, 128));
      p.drawPolyline(QPolygon({QPoint(2, 2), QPoint(2, 18), QPoint(18, 18), QPoint(18, 2), QPoint(2, 2)}));
    }
    p.end();
    LokFunktionenIamegeList.Hinzufuegen(QPixmap::fromImage(arbeit));
  };
  zelle(0, y0, false);
  for (int n = 1; n <= FunktionsIconAnzahl; ++n) {
    zelle(FunktionsIconZelle * n, y0, true);
    zelle(FunktionsIconZelle * n, y1, true);
  }
}
