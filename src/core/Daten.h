#pragma once
// The program-wide data, created before any window exists and kept for the whole run:
// the lists of trains, stops, tracked trains and sequence programs, the track-diagram grid, the
// feedback-contact list and the accessory table.
//
// Threading: everything here is changed in the main thread only. GleisKontaktLock guards the
// setting of a contact (taken after ProtokolIBLock where both are held).

#include <QList>
#include <QObject>
#include <QImage>
#include <QPoint>
#include <QString>
#include <atomic>
#include <mutex>

class TZug;
class THaltestelle;
class TAblaufSteuerungProgramm;
class TGleisBildElement;

constexpr int GleisBildSpalten = 60;
constexpr int GleisBildZeilen = 33;
constexpr int AnzahlKontakteMax = 96;

extern QList<TZug *> ZugListe;
extern QList<THaltestelle *> HaltestelleListe;
extern QList<TZug *> ZugVerfolgungListe;
extern QList<TAblaufSteuerungProgramm *> AblaufProgrammListe;

// Cells (i, j), i = 1..60, j = 1..33; index 0 is unused. Empty cells hold nullptr.
extern TGleisBildElement *GleisBild[GleisBildSpalten + 1][GleisBildZeilen + 1];
extern QPoint RasterPos[GleisBildSpalten + 1][GleisBildZeilen + 1];

struct TRasterPunkt { qint32 Spalte = 0; qint32 Zeile = 0; };
extern TRasterPunkt FahrstrassenPuffer1[20], FahrstrassenPuffer2[20], FahrstrassenPuffer3[20];
extern bool FahrstrassenPuffer1Aktiv, FahrstrassenPuffer2Aktiv, FahrstrassenPuffer3Aktiv;
extern bool GleisplanWirdGeloescht;
extern QImage IconsBitmap; // the element-icon strip, copied in by the main window

extern QString DateiVersion;
extern QString VersionText;
extern QString ProgrammVersion;
extern qint32 ProgrammVersionNr;
extern qint32 HelpKontext;
extern bool StartMitParameter;
extern QString StartDatenbankDatei;

// The feedback contacts 1..96.
class TGleisKontaktListe {
public:
  struct TEintrag {
    std::atomic<bool> Belegt{false};
    QList<TGleisBildElement *> Elemente; // not owned, in the main window's component order
  };

  TGleisKontaktListe() = default;

  // Entry of contact Nr (1..96); nullptr for any other number.
  TEintrag *Kontakt(int Nr);
  bool Belegt(int Nr) const;
  // Sets the flag without telling the elements (project loading, Intellibox poll).
  void SetBelegt(int Nr, bool Wert);
  const QList<TGleisBildElement *> &Elemente(int Nr) const;

  // Rebuilds the element lists from the given components (the main window's, in order);
  // Belegt keeps its value.
  void ListeAufbauen(const QList<QObject *> &Komponenten);
  // The same over the main window's components.
  void ListeAufbauen();
  // Occupied when State is 1, free otherwise; every element of the contact is told. A number
  // outside 1..96 changes nothing.
  void SetKontakt(int Nr, int State);
  // Forgets every element (the plan is being freed).
  void ElementeVergessen();

private:
  TEintrag FEintraege[AnzahlKontakteMax + 1];
};

extern TGleisKontaktListe GleisKontaktListe;
// Created by the settings window; SetKontakt holds it while it changes one contact.
extern std::recursive_mutex *GleisKontaktLock;

// The accessory table: accessory number 1..AnzahlMagnetArtikel to the element that switches it.
class TMagnetArtikelListe {
public:
  // The element of accessory n, nullptr when 0, negative, above the count or empty.
  TGleisBildElement *Element(int n) const;
  int Anzahl() const { return int(FEintraege.size()) - 1; }
  // Rebuilds the table for the numbers 1..AnzahlArtikel from the components in order.
  void Fuellen(const QList<QObject *> &Komponenten, int AnzahlArtikel);
  void Leeren();

private:
  QList<TGleisBildElement *> FEintraege{nullptr}; // slot 0 always empty
};

extern TMagnetArtikelListe MagnetArtikelListe;
extern bool MagnetArtikelListeGefuellt;

// Creates the program-wide data (start-up); also resets it for tests.
void DatenInitialisieren();
// Fills RasterPos from the raster origin (the main window's creation).
void RasterBerechnen(int RasterLinks, int RasterOben);
