#pragma once
// The settings store: the program-wide variables that every subsystem reads and writes directly.
//
// Threading: main thread only.

#include <QString>

extern QString ProjektName;
extern qint32 CentraleTyp;          // 0 Intellibox, 1 Central Station 1, 2 ECoS 1, 3 ECoS 2, 4 Central Station 2
extern qint32 AnzahlGleiskontakte;  // 0..96
extern qint32 AnzahlMagnetArtikel;  // 0..250

// Run-time flags (not stored).
extern bool Verbunden;
extern bool ProjektAktiv;
extern bool GleisplanGeaendert;
extern bool HaltestellenGeaendert;

// Restores every variable of the store to its initial value (start-up; tests).
void EinstellungenInitialisieren();
