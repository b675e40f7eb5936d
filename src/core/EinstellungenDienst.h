#pragma once
// What the project settings file and the system file tell the windows above them while they are
// read and written (upward), and what the frame asks of the settings store and its files
// (downward). Installed by the frame at start-up (rahmen/RahmenDienste); with none installed each
// upward call does what the core can do itself (named with the call), otherwise nothing visible,
// and each downward call is the real operation. Tests install a recording version.
//
// Threading: main thread only.

#include "plattform/HintergrundSchreiber.h"

#include <QSize>
#include <QString>

class TEinstellungenDienst {
public:
  virtual ~TEinstellungenDienst() = default;

  // ---- downward: what the frame asks of the settings store and its files; the default is the
  // real operation
  // Rewrites the project settings file (save-all, the maximum of automatic trains, the icon set);
  // false when it could not be written — real: ProjektDateiSchreiben (core/ProjektDatei.h).
  virtual bool ProjektDateiSchreiben(const QString &Datei);
  // The same write as an order for save-all's writer, the lines taken now — real:
  // ProjektDateiSchreibAuftrag.
  virtual TSchreibAuftrag ProjektDateiAuftrag(const QString &Datei);
  // The system file names Projektname (before a restart) — real: SystemDateiSchreiben
  // (core/SystemDatei.h).
  virtual void SystemDateiSchreiben(const QString &Projektname);
  // The store values the frame reads and writes — real: the globals MaxZugeInAutomatic and
  // FunktionsIconSatz (core/Einstellungen.h).
  virtual qint32 MaxZugeInAutomatic();
  virtual void MaxZugeInAutomaticSetzen(qint32 Wert);
  virtual qint32 FunktionsIconSatz();
  virtual void FunktionsIconSatzSetzen(qint32 Satz);

  // ---- upward: what the readers and writers tell the windows above them
  // ProtokolLabel := Text ("Centrale : Ecos 2"), right after line 3, before the broadcast of
  // WM_PROJEKTNAME — start window (now).
  virtual void ProtokolLabelSetzen(const QString &Text) { (void)Text; }
  // ProjektVerbindenIB1SpeedBtn takes picture Typ of ImageListProtocol, right after the broadcast
  // of WM_PROJEKTNAME — start window (now).
  virtual void ProtokolBildSetzen(qint32 Typ) { (void)Typ; }
  // ProjektLabel shows line 2 of the file — start window (now).
  virtual void ProjektLabelSetzen(const QString &Text) { (void)Text; }
  // FahrzeugDatenbankLabel shows AlternativeLokDatenbank — start window (now).
  virtual void FahrzeugDatenbankLabelSetzen(const QString &Text) { (void)Text; }
  // The start window placed by line 34 (the height is always 630). Default: the window named
  // "InfoForm" is moved to Left, Top and given Width and the height 630 — start window (now).
  virtual void InfoFensterPlatzieren(int Left, int Top, int Hoehe, int Breite);
  // The number of source lines the start window counts (line 13); default 0 — start window (now).
  virtual qint32 ProgrammZeilenZaehlen() { return 0; }

  // Empties the vehicle tree and loads the database file; false when the file could not be read
  // (the loader reports that itself) or nothing loaded it — vehicle database window (now).
  virtual bool FahrzeugDatenbankLaden(const QString &Datei) {
    (void)Datei;
    return false;
  }
  // Caption "Fahrzeugdatenbank " + file. Default: the title of the window named "FahrzeugForm" —
  // vehicle database window (now).
  virtual void FahrzeugDatenbankTitelSetzen(const QString &Titel);
  // The vehicle thumbnail list is rebuilt (ImageListErstellen) — vehicle database window (now).
  virtual void ImageListErstellen() {}

  // AlternativeCheckBox follows AlternativeLokDatenbankAn — settings window (now).
  virtual void AlternativeCheckBoxSetzen(bool An) { (void)An; }
  // The tool panels of the windows take PanelFarbe (PanelFarbeSetzen without its writing of the
  // file, which the reader does itself) — settings window (now).
  virtual void PanelFarbeMalen() {}

  // AutomaticTimer's interval := Intervall (ms); called by SystemDateiSchreiben — train control
  // (now, through the frame).
  virtual void AutomaticTimerIntervallSetzen(qint32 Intervall) { (void)Intervall; }

  // The main window's size as it is shown, by its frame (maximised: its screen's free area, also
  // before the window manager's maximise has come), for the clock position of line 12. Default:
  // the primary screen's size — main window (now).
  virtual QSize HauptfensterGroesse();
  // Screen height for the positions of lines 14, 18, 21, 22. Default: the primary screen — no
  // window (tests replace it).
  virtual int BildschirmHoehe();
  // MaxZugeInAutomaticLabel shows the number (line 11) — main window (now).
  virtual void MaxZugeInAutomaticAnzeigen(qint32 Anzahl) { (void)Anzahl; }
  // Power shown as off and status panel 0 "Nicht verbunden mit ..." at the end of the reading —
  // main window (now).
  virtual void NichtVerbundenAnzeigen(const QString &StatusText) { (void)StatusText; }
};

// The installed service, or the default one.
TEinstellungenDienst &EinstellungenDienst();
// Installs a service; nullptr goes back to the default. Returns the one installed before (nullptr
// for the default).
TEinstellungenDienst *EinstellungenDienstSetzen(TEinstellungenDienst *Dienst);
