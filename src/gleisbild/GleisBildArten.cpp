#include "gleisbild/GleisBildArten.h"

int RichtungUmkehren(int Richtung) { return ((Richtung + 3) % 8) + 1; }

int GleisBildArt(int n) {
  if (n >= 1 && n <= 12) return 3;
  if (n == 13 || n == 14) return 2;
  if (n == 16 || n == 17) return 6;
  if (n >= 21 && n <= 48) return 1;
  if (n == 49 || n == 51) return 7;
  if (n == 50 || n == 52) return 8;
  if (n == 53 || n == 54) return 5;
  if (n == 55 || n == 56 || n == 82 || n == 83) return 4;
  if (n >= 58 && n <= 61) return 5;
  if (n >= 62 && n <= 79) return 2;
  if (n >= 99 && n <= 102) return 10;
  return 0;
}

QString GleisBildNamensPrefix(int n) {
  if (n >= 1 && n <= 12) return QStringLiteral("Element_Signal_");
  if (n == 13 || n == 14) return QStringLiteral("Bahnubergang_");
  if (n == 16 || n == 17) return QStringLiteral("AblaufsteuerungTaste_");
  if (n >= 21 && n <= 48) return QStringLiteral("Element_Gleis_");
  if (n >= 49 && n <= 52) return QStringLiteral("Bahnubergang_");
  if (n == 53 || n == 54) return QStringLiteral("Element_Uberfu_");
  if (n == 55 || n == 56 || n == 82 || n == 83) return QStringLiteral("Element_KreuzW_");
  if (n >= 58 && n <= 61) return QStringLiteral("Element_Kreuzu_");
  if (n >= 62 && n <= 79) return QStringLiteral("Element_Weiche_");
  if (n >= 99 && n <= 102) return QStringLiteral("Element_LokAnz_");
  return QString();
}

TZeilenRegel GleisBildZeilenRegel(int n) {
  if ((n >= 1 && n <= 14) || (n >= 49 && n <= 52) || n == 55 || n == 56 || n == 82 || n == 83)
    return TZeilenRegel::Stellung;
  if ((n >= 21 && n <= 48) || (n >= 62 && n <= 77)) return TZeilenRegel::FahrstrasseStellung;
  if (n == 16 || n == 17) return TZeilenRegel::Starttaste;
  return TZeilenRegel::NurNull;
}

QString GleisBildStellenText(int n, int MagnetArtNr, int Stellung) {
  const QString nr = QString::number(MagnetArtNr);
  if (n >= 1 && n <= 12) {
    if (Stellung == 0) return "Signal " + nr + " Rot";
    if (Stellung == 1) return "Signal " + nr + " Grun";
  } else if (n == 55 || n == 56 || n == 82 || n == 83) {
    if (Stellung == 0) return "Doppelkreuzweiche " + nr + " Abbiegen";
    if (Stellung == 1) return "Doppelkreuzweiche " + nr + " Gerade";
  } else if (n >= 62 && n <= 77) {
    if (Stellung == 0) return "Weiche " + nr + " Gerade";
    if (Stellung == 1) return "Weiche " + nr + " Abbiegen";
  }
  return QString();
}

bool WeichenRichtungen(int n, int &P, int &B) {
  static const int TabP[16] = {7, 3, 3, 7, 1, 1, 5, 5, 4, 6, 8, 2, 2, 8, 6, 4};
  static const int TabB[16] = {8, 2, 4, 6, 2, 8, 6, 4, 3, 7, 7, 3, 1, 1, 5, 5};
  if (n < 62 || n > 77) return false;
  P = TabP[n - 62];
  B = TabB[n - 62];
  return true;
}

namespace {
// One entry "entering in D leaves in L".
struct TWeg { int D; int L; };

int Suchen(std::initializer_list<TWeg> Wege, int D) {
  for (const TWeg &w : Wege)
    if (w.D == D) return w.L;
  return 0;
}
} // namespace

TGleisBildWeg GleisBildWeg(int n, int D, int Stellung) {
  TGleisBildWeg w;
  int f = 0;
  int L = 0;
  switch (n) {
  case 1: case 3: case 5: case 7: case 13: case 16: case 21: case 27: case 28: case 29: case 30:
  case 49: case 50:
    L = Suchen({{3, 3}, {7, 7}}, D); break;
  case 2: case 4: case 6: case 8: case 14: case 17: case 22: case 31: case 32: case 33: case 34:
  case 51: case 52:
    L = Suchen({{1, 1}, {5, 5}}, D); break;
  case 9: case 11: case 47: L = Suchen({{2, 2}, {6, 6}}, D); break;
  case 10: case 12: case 48: L = Suchen({{4, 4}, {8, 8}}, D); break;
  case 23: case 24: case 25: case 26: w.Sackgasse = true; break; // buffer stops
  case 35: L = Suchen({{2, 3}, {7, 6}}, D); break;
  case 36: L = Suchen({{3, 4}, {8, 7}}, D); break;
  case 37: L = Suchen({{4, 3}, {7, 8}}, D); break;
  case 38: L = Suchen({{3, 2}, {6, 7}}, D); break;
  case 39: L = Suchen({{5, 4}, {8, 1}}, D); break;
  case 40: L = Suchen({{2, 1}, {5, 6}}, D); break;
  case 41: L = Suchen({{1, 2}, {6, 5}}, D); break;
  case 42: L = Suchen({{1, 8}, {4, 5}}, D); break;
  case 43: L = Suchen({{5, 3}, {7, 1}}, D); break;
  case 44: L = Suchen({{1, 3}, {7, 5}}, D); break;
  case 45: L = Suchen({{3, 1}, {5, 7}}, D); break;
  case 46: L = Suchen({{1, 7}, {3, 5}}, D); break;
  case 53: // overpass: the east-west line is drawn with the route, the north-south one is not
    L = Suchen({{3, 3}, {7, 7}, {1, 1}, {5, 5}}, D);
    if (D == 1 || D == 5) {
      f = 1;
      w.Aktiv = false;
    }
    break;
  case 54: // overpass: the north-south line is drawn with the route, the east-west one is not
    L = Suchen({{3, 3}, {7, 7}, {1, 1}, {5, 5}}, D);
    if (D == 1 || D == 5) f = 1;
    if (D == 3 || D == 7) w.Aktiv = false;
    break;
  // crossings: no position of their own, remembered whatever the way
  case 58: case 60:
    L = Suchen({{1, 1}, {5, 5}, {2, 2}, {6, 6}}, D);
    w.Merken = true;
    break;
  case 59: case 61:
    L = Suchen({{1, 1}, {5, 5}, {4, 4}, {8, 8}}, D);
    w.Merken = true;
    break;
  case 55:
    L = Stellung == 1 ? Suchen({{7, 6}, {3, 2}, {6, 7}, {2, 3}}, D)
                      : Suchen({{7, 7}, {3, 3}, {6, 6}, {2, 2}}, D);
    f = (L && Stellung == 1) ? 1 : 0;
    w.Merken = L && Stellung == 0;
    break;
  case 56:
    L = Stellung == 1 ? Suchen({{7, 8}, {3, 4}, {4, 3}, {8, 7}}, D)
                      : Suchen({{7, 7}, {3, 3}, {4, 4}, {8, 8}}, D);
    f = (L && Stellung == 1) ? 1 : 0;
    w.Merken = L && Stellung == 0;
    break;
  case 82:
    L = Stellung == 1 ? Suchen({{1, 8}, {5, 4}, {8, 1}, {4, 5}}, D)
                      : Suchen({{1, 1}, {5, 5}, {8, 8}, {4, 4}}, D);
    f = (L && Stellung == 1) ? 1 : 0;
    w.Merken = L && Stellung == 0;
    break;
  case 83:
    L = Stellung == 1 ? Suchen({{1, 2}, {5, 6}, {2, 1}, {6, 5}}, D)
                      : Suchen({{1, 1}, {5, 5}, {2, 2}, {6, 6}}, D);
    f = (L && Stellung == 1) ? 1 : 0;
    w.Merken = L && Stellung == 0;
    break;
  default: {
    int P = 0, B = 0;
    if (WeichenRichtungen(n, P, B)) {
      if (D == P) {
        L = Stellung == 1 ? B : P;
        f = Stellung == 1 ? 1 : 0;
        w.Merken = Stellung == 0;
        w.StellungBehalten = n >= 73;
      } else if (D == RichtungUmkehren(P)) {
        L = RichtungUmkehren(P);
      } else if (D == RichtungUmkehren(B)) {
        L = RichtungUmkehren(P);
        f = 1;
      }
    }
    break; // every other number: no way on
  }
  }
  w.L = L;
  w.FahrstrasseStellung = L ? f : 0;
  return w;
}

int GleisBildAusfahrt(int n, int D, int Stellung, int *FS) {
  const TGleisBildWeg w = GleisBildWeg(n, D, Stellung);
  if (FS) *FS = w.FahrstrasseStellung;
  return w.L;
}

int BahnuebergangPartnerNr(int n) {
  switch (n) {
  case 49: return 50;
  case 50: return 49;
  case 51: return 52;
  case 52: return 51;
  default: return 0;
  }
}

int BahnuebergangPartnerRichtung(int n) {
  switch (n) {
  case 49: return 5;
  case 50: return 1;
  case 51: return 3;
  case 52: return 7;
  default: return 0;
  }
}

QList<int> GleisBildSymbolNummern() {
  QList<int> l;
  for (int n = 1; n <= 14; ++n) l << n;
  l << 16 << 17;
  for (int n = 21; n <= 56; ++n) l << n;
  for (int n = 58; n <= 83; ++n) l << n;
  return l;
}
