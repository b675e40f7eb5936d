#include "gleisbild/DrehscheibeGeometrie.h"

#include <cmath>

namespace {
// The angle offsets of the points P0..P12 from the connection's own angle.
constexpr double Versatz[13] = {0, 0, 0.06, 0.06, -0.06, -0.06, 0, 0, 0.03, -0.18, -0.5, -0.5, -0.3};
constexpr double Pi = 3.14159265358979323846;
} // namespace

TDrehscheibeMasse DrehscheibeFensterMasse(int Breite) {
  TDrehscheibeMasse m;
  m.C = Breite / 2;
  const int ring = m.C - 40, grube = ring - 20, haus = grube / 3 * 2;
  m.Radius = {ring + 20, 0, grube, ring, grube, ring, grube, ring + 5, ring - 30, grube, grube - 5, haus, haus - 10};
  return m;
}

TDrehscheibeMasse DrehscheibeElementMasse(int Breite) {
  TDrehscheibeMasse m;
  m.C = Breite / 2;
  const int ring = m.C - 5, grube = ring - 6, haus = grube / 3 * 2;
  m.Radius = {ring, 0, grube, ring, grube, ring, grube, ring + 5, ring - 30, grube, grube - 5, haus, haus - 10};
  return m;
}

QPoint DrehscheibePunkt(int C, double Winkel, int Radius) {
  return QPoint(C + int(std::trunc(Radius * std::sin(Winkel))), C - int(std::trunc(Radius * std::cos(Winkel))));
}

TDrehscheibeGeometrie DrehscheibeGeometrieBerechnen(const TDrehscheibeMasse &Masse) {
  TDrehscheibeGeometrie g{};
  for (int n = 1; n <= DrehscheibeAnschlussAnzahl; ++n) {
    const double theta = 2.0 * n * Pi / DrehscheibeAnschlussAnzahl;
    for (int i = 0; i <= 12; ++i)
      if (i != 1) g[n][i] = DrehscheibePunkt(Masse.C, theta + Versatz[i], Masse.Radius[i]);
  }
  return g;
}

int AnschlussVorher(int n) { return n <= 1 ? DrehscheibeAnschlussAnzahl : n - 1; }
int AnschlussNachher(int n) { return n >= DrehscheibeAnschlussAnzahl ? 1 : n + 1; }
int AnschlussGegenueber(int n) { return n + 24 > DrehscheibeAnschlussAnzahl ? n - 24 : n + 24; }

QList<QPoint> BuhneUmriss(const TDrehscheibeGeometrie &G, int a) {
  const int c = AnschlussGegenueber(a);
  return {G[AnschlussVorher(a)][4], G[a][4], G[a][2], G[AnschlussNachher(a)][2],
          G[AnschlussVorher(c)][4], G[c][2], G[c][4], G[AnschlussNachher(c)][2]};
}

QList<QPoint> BuhneGleis(const TDrehscheibeGeometrie &G, int a) { return {G[a][6], G[AnschlussGegenueber(a)][6]}; }

QList<QPoint> BuhneHaus(const TDrehscheibeGeometrie &G, int a) { return {G[a][9], G[a][10], G[a][11], G[a][12]}; }

void AnschluesseVorbelegen(TDrehscheibeAnschluesse &A) {
  for (int n = 1; n <= DrehscheibeAnschlussAnzahl; ++n) {
    A[n] = TDrehscheibeAnschluss{};
    A[n].AnschlussNr = n;
    A[n].AnschlussAdresse = DrehscheibeErsteAdresse + (n - 1) / 2;
    A[n].AnschlussAusgang = (n - 1) % 2;
  }
}

void AnschluesseNummerieren(TDrehscheibeAnschluesse &A) {
  int k = 1;
  for (int n = 1; n <= DrehscheibeAnschlussAnzahl; ++n) {
    TDrehscheibeAnschluss &a = A[n];
    if (a.Vorhanden) {
      a.AnschlussNr = k;
      a.AnschlussAdresse = DrehscheibeErsteAdresse + (k - 1) / 2;
      a.AnschlussAusgang = (k - 1) % 2;
      ++k;
    } else {
      a.AnschlussNr = a.AnschlussAdresse = a.AnschlussAusgang = 0;
    }
  }
}

bool IrgendeinAnschluss(const TDrehscheibeAnschluesse &A) {
  for (int n = 1; n <= DrehscheibeAnschlussAnzahl; ++n)
    if (A[n].Vorhanden) return true;
  return false;
}

TDrehscheibeNachbarn NachbarnSuchen(const TDrehscheibeAnschluesse &A, int Position) {
  TDrehscheibeNachbarn r;
  int n = Position;
  for (int i = 0; i < DrehscheibeAnschlussAnzahl && !r.Links; ++i) {
    n = AnschlussVorher(n);
    if (A[n].Vorhanden) r.Links = n;
  }
  n = Position;
  for (int i = 0; i < DrehscheibeAnschlussAnzahl && !r.Rechts; ++i) {
    n = AnschlussNachher(n);
    if (A[n].Vorhanden) r.Rechts = n;
  }
  return r;
}

int DrehungBestimmen(int Ziel, int Position) {
  const int runter = Ziel < Position ? Position - Ziel : Position - Ziel + 48;
  const int hoch = Ziel > Position ? Ziel - Position : Ziel - Position + 48;
  return hoch > runter ? 1 : 2;
}

bool DrehscheibeKontaktGueltig(int Nr) { return Nr >= 1 && Nr <= 96; }
