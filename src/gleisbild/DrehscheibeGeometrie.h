#pragma once
// The turntable's arithmetic as plain functions: the points of its 48 connections in the window
// and in the miniature, the connection table with its numbering into decoder addresses, the
// neighbour search and the choice of the turning direction. The window and the miniature draw
// and act on what these give; tests call them without painting.
//
// Connection n (1..48) lies at the angle 2n pi / 48, clockwise from straight up. The point at
// angle a and radius R around the centre C is (C + trunc(R sin a), C - trunc(R cos a)), trunc
// cutting towards zero.
//
// Threading: main thread only.

#include <QList>
#include <QPoint>
#include <array>

constexpr int DrehscheibeAnschlussAnzahl = 48;
// First accessory address of the connections (connections 1 and 2 share it).
constexpr int DrehscheibeErsteAdresse = 213;

// The centre and the radius of each point P0..P12 (P1 unused, 0).
struct TDrehscheibeMasse {
  int C = 0;
  std::array<int, 13> Radius{};
};

// The window's measures from the width of its square paint box (561: C = 280).
TDrehscheibeMasse DrehscheibeFensterMasse(int Breite);
// The miniature's measures from its width (125: C = 62).
TDrehscheibeMasse DrehscheibeElementMasse(int Breite);

// The point at angle Winkel (radians, clockwise from up) and radius Radius around (C, C).
QPoint DrehscheibePunkt(int C, double Winkel, int Radius);

// The points P0..P12 of every connection; index 1..48 (0 unused).
using TDrehscheibeGeometrie = std::array<std::array<QPoint, 13>, DrehscheibeAnschlussAnzahl + 1>;
TDrehscheibeGeometrie DrehscheibeGeometrieBerechnen(const TDrehscheibeMasse &Masse);

// The connection before / after n on the ring (48 before 1, 1 after 48) and the opposite one.
int AnschlussVorher(int n);
int AnschlussNachher(int n);
int AnschlussGegenueber(int n);

// The bridge at position a: its outline (prev.P4, a.P4, a.P2, next.P2, c_prev.P4, c.P2, c.P4,
// c_next.P2 with c the opposite connection), its track line (a.P6, c.P6) and its house (a.P9,
// a.P10, a.P11, a.P12).
QList<QPoint> BuhneUmriss(const TDrehscheibeGeometrie &G, int a);
QList<QPoint> BuhneGleis(const TDrehscheibeGeometrie &G, int a);
QList<QPoint> BuhneHaus(const TDrehscheibeGeometrie &G, int a);

struct TDrehscheibeAnschluss {
  bool Vorhanden = true;
  qint32 AnschlussNr = 0;
  qint32 AnschlussAdresse = 0;
  qint32 AnschlussAusgang = 0;
  qint32 AnschlussKontakt = 0;
  bool Markiert = false;
};
// Index 1..48 (0 unused).
using TDrehscheibeAnschluesse = std::array<TDrehscheibeAnschluss, DrehscheibeAnschlussAnzahl + 1>;

// All 48 exist, connection n gets number n, address 213 + (n - 1) div 2, output (n - 1) mod 2,
// contact 0, not marked.
void AnschluesseVorbelegen(TDrehscheibeAnschluesse &A);
// Numbers the existing connections k = 1, 2, ... in order of n: address 213 + (k - 1) div 2,
// output (k - 1) mod 2; a missing one gets 0, 0, 0.
void AnschluesseNummerieren(TDrehscheibeAnschluesse &A);

// The first existing connection counting down (Links) and up (Rechts) from Position, going once
// around the ring; the position itself when it is the only one; 0 when none exists.
struct TDrehscheibeNachbarn {
  int Links = 0;
  int Rechts = 0;
};
TDrehscheibeNachbarn NachbarnSuchen(const TDrehscheibeAnschluesse &A, int Position);
bool IrgendeinAnschluss(const TDrehscheibeAnschluesse &A);

// The direction of a turn from Position to Ziel: 1 (decreasing numbers) when that way is strictly
// shorter, else 2 (increasing; ties and Ziel = Position go up).
int DrehungBestimmen(int Ziel, int Position);

// A feedback contact number that names a contact (1..96); any other counts as none.
bool DrehscheibeKontaktGueltig(int Nr);
