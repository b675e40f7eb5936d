#include "core/FunktionsIcons.h"

#include "core/Einstellungen.h"

#include <QFont>
#include <QPainter>

QImage FunktionsIconBitmap;
TKalvatronBildListe LokFunktionenIamegeList(20, 20);

namespace {

// The icons' names and what a 20 x 20 cell shows of each.
struct TIcon {
  const char *Name, *Kurz;
};
const TIcon Icons[FunktionsIconAnzahl + 1] = {
    {"", ""},
    {"Dampf", "Da"}, {"Triebwerksbeleuchtung", "TW"}, {"Kupplung", "Ku"}, {"Gerausch", "Gs"},
    {"Stirnbeleuchtung", "SB"}, {"Pfeife kurz", "Pk"}, {"Pfeife lang", "Pl"}, {"Brems -Anfahrt", "BA"},
    {"Bahnhof Durchsage", "BD"}, {"Zug Durchsage", "ZD"}, {"Vakuumpumpe", "VP"}, {"Horn", "Ho"},
    {"Schaffnerpfiff", "SP"}, {"Lufter", "Lü"}, {"Innenbeleuchtung", "IB"}, {"Innenbeleuchtung 2", "IB2"},
    {"Pressluft", "Pr"}, {"Motor", "Mo"}, {"Rauch", "Ra"}, {"Türen schließen", "TS"}, {"Türen offnen", "TO"},
    {"Führerstadsbeleuchtung", "FB"}, {"Feuerbuchse", "Fb"}, {"Kohle schaufeln", "KS"}, {"Hilfsdiesel", "HD"},
    {"Schuttelrost", "SR"}, {"Licht Vorn", "LV"}, {"Licht Hinten", "LH"}, {"Betriebsgerausch", "BG"},
    {"Betriebsgerausch 2", "BG2"}, {"Blinklicht", "BL"}, {"Bremmsenquitschen", "BQ"}, {"Fernlicht", "FL"},
    {"Führerstadsbeleuchtung vorn", "FBv"}, {"Führerstadsbeleuchtung hinten", "FBh"}, {"Generator", "Ge"},
    {"Mechanisches Gerausch", "MG"}, {"Pantograf", "Pa"}, {"Pantograf vorn", "Pav"},
    {"Pantograf hinten", "Pah"}, {"Pumpe", "Pu"}, {"Telexkupplung vorn", "TKv"},
    {"Telexkupplung hinten", "TKh"}, {"Tischlampe Ep I", "TI"}, {"Tischlampe Ep III", "TIII"},
    {"Tischlampe Ep IV", "TIV"}, {"Zuglaufschild", "ZS"}, {"Zylinderausblasen", "ZA"}, {"Rangiergang", "RG"},
    {"Glocke", "Gl"}};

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
  return (n >= 1 && n <= FunktionsIconAnzahl) ? QString::fromUtf8(Icons[n].Name) : QString();
}

QImage FunktionsIconSheetZeichnen() {
  QImage sheet(FunktionsIconZelle * FunktionsIconAnzahl + 20, 2 * FunktionsIconSatzHoehe + 41, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  QFont f = p.font();
  f.setBold(true);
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
        const QString kurz = QString::fromUtf8(Icons[n].Kurz);
        f.setPixelSize(kurz.size() <= 2 ? 8 : kurz.size() == 3 ? 7 : 6);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, kurz);
      }
    }
  return sheet;
}

void FunktionsBilderSchneiden(const QImage &Sheet, int Satz, TKalvatronBildListe &Liste) {
  Liste.Leeren();
  if (Satz < 0 || Satz > 2) Satz = 0;
  const int y0 = FunktionsIconSatzHoehe * Satz;
  const int y1 = y0 + 21;
  QImage arbeit(20, 20, QImage::Format_ARGB32);
  const auto zelle = [&](int x, int y, bool Umriss) {
    arbeit.fill(Qt::transparent);
    QPainter p(&arbeit);
    p.drawImage(QRect(0, 0, 20, 20), Sheet, QRect(x, y, 20, 20));
    if (Umriss) {
      p.setPen(QColor(128, 128, 128));
      p.drawPolyline(QPolygon({QPoint(2, 2), QPoint(2, 18), QPoint(18, 18), QPoint(18, 2), QPoint(2, 2)}));
    }
    p.end();
    Liste.Hinzufuegen(QPixmap::fromImage(arbeit));
  };
  zelle(0, y0, false);
  for (int n = 1; n <= FunktionsIconAnzahl; ++n) {
    zelle(FunktionsIconZelle * n, y0, true);
    zelle(FunktionsIconZelle * n, y1, true);
  }
}

void UpDateLokFunktionenIamegeList() {
  FunktionsBilderSchneiden(FunktionsIconBitmap, FunktionsIconSatz, LokFunktionenIamegeList);
}
