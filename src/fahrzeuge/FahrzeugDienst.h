#pragma once
// What the vehicles (loco panels, loco bar, vehicle database window, trains file) and the block
// displays' tracking tell the windows and floors above them (upward), and what the frame asks of
// the vehicles (downward). Installed by the frame at start-up (rahmen/RahmenDienste); with none
// installed each upward call does what is named with it, otherwise nothing visible, and each
// downward call is the real operation. Tests install a recording version.
//
// Threading: main thread only.

#include "plattform/HintergrundSchreiber.h"

#include <QList>
#include <QPixmap>
#include <QtGlobal>

class TZug;
struct TZugDateiHaltestelle;

// One locomotive record of the vehicle database as the main window reads it (tree order).
struct TLokDatenbankLok {
  qint32 Adresse = 0;
  qint32 Lokdatenformat = 0;
  qint32 Fahrstufen = 0;
  bool Verkauft = false;
};

class TFahrzeugDienst {
public:
  virtual ~TFahrzeugDienst() = default;

  // ---- downward: what the frame asks of the vehicles; the default is the real operation
  // The vehicle database's tree holds no node at all (also without the window) — real: the tree of
  // FahrzeugForm.
  virtual bool FahrzeugDatenbankLeer();
  // The locomotive records of the vehicle database in tree order; the tree does not redraw during
  // the walk — real: the tree of FahrzeugForm.
  virtual QList<TLokDatenbankLok> FahrzeugDatenbankLoks();
  // The help topic of the vehicle database window's help button — real: FahrzeugHilfeKontext
  // (fahrzeuge/FahrzeugForm.h).
  virtual void FahrzeugHilfeKontextSetzen(int Kontext);
  // Save-all writes the trains file Datei only when it was read successfully in this run — real:
  // ProjektAktiv && ZugdateiSicherGeladen (fahrzeuge/ZugDatei.h).
  virtual bool ZugdateiSicherGeladen(const QString &Datei);
  // Writes the trains file; false when it could not be written — real: Save_Zugdaten.
  virtual bool ZugdateiSpeichern(const QString &Datei);
  // The same write as an order for save-all's writer, the bytes taken now — real:
  // ZugdatenSchreibAuftrag.
  virtual TSchreibAuftrag ZugdateiAuftrag(const QString &Datei);
  // The trains file follows a change made outside save-all, but only over a file read without
  // error in an open project (ZugdateiSicherGeladen, then ZugdateiSpeichern); otherwise a red
  // log-book line says why it stays as it is, and false. Anything else would replace the user's
  // file with what this run happens to hold.
  bool ZugdateiGeschuetztSpeichern(const QString &Datei);
  // The loco bar is built again from LokLeisteListe — real: LokLeisteAufbauen (fahrzeuge/LokLeiste.h).
  virtual void LokLeisteAufbauen();
  // The loco panels are shown again (leaving the plan editor) — real: ZugeAnzeigen.
  virtual void ZugeAnzeigen();
  // The function-icon list is cut again for the icon set FunktionsIconSatz (after a change of the
  // set and at the end of the opening) — real: UpDateLokFunktionenIamegeList
  // (core/FunktionsIcons.h).
  virtual void LokFunktionenBilderErneuern();

  // ---- upward: what the vehicles tell the windows and floors above them
  // ---- loco panels
  // Picture Index of the function-icon list LokFunktionenIamegeList (0 blank, 2n-1 icon n off,
  // 2n icon n on); a null picture outside the list (the free LokFunktionenBild makes it a blank
  // 20 x 20). Default: the list of core/FunktionsIcons.h, which the settings window's sheet fills.
  virtual QPixmap LokFunktionenBild(int Index);
  // The loco info dialog for this panel's own train: ZugZeiger := Zug, Left 640, show,
  // ZugInfoAnzeigen. Default: the loco info dialog ZugEditForm (fahrzeuge/ZugEditForm.h), when it
  // exists.
  virtual void ZugInfoAnzeigen(TZug *Zug);
  // The loco info dialog is closed (the train-data editor's close). Default: ZugEditForm closed,
  // when it exists.
  virtual void ZugInfoSchliessen();
  // A "Ziel" command fired: route FahrstrasseListe[FahrstrasseNr] of HaltestelleListe[HaltestelleNr]
  // has its train arrived — route run time (later).
  virtual void ZugIstAngekommen(qint32 HaltestelleNr, qint32 FahrstrasseNr) {
    (void)HaltestelleNr;
    (void)FahrstrasseNr;
  }

  // ---- train tracking (block displays and the train worker)
  // A train put on a block display joins the tracking table once. Default: ZugVerfolgungListe
  // (core/Daten.h) gets it unless it holds the train or one with its ZugNr — tracking window
  // ZugVerfolgungForm::ZugHinzufugen (through the frame).
  virtual void ZugVerfolgungHinzufugen(TZug *Zug);
  // A train taken off a block display leaves the tracking table. Default: removed from
  // ZugVerfolgungListe — tracking window ZugVerfolgungForm::ZugEntfernen (through the frame).
  virtual void ZugVerfolgungEntfernen(TZug *Zug);
  // The train's tracking row is refreshed — tracking window ZugVerfolgungForm (through the
  // frame).
  virtual void ZugZeileAktualisieren(TZug *Zug) { (void)Zug; }

  // ---- loco bar and vehicle database window
  // The icon set of the function pictures becomes Satz program-wide (the database window's icon-set
  // buttons): FunktionsIconSatz, the function-icon list cut again, every live panel redrawn and,
  // while a project is open, the settings file written. Default: FunktionsIconSatz and the list
  // only — main window FunktionsIconSatzWechseln (now).
  virtual void FunktionsIconSatzWechseln(qint32 Satz);
  // "Lokdatenbank öffnen ?" answered yes on a loco-bar button: the vehicle database opens as the
  // main window's button opens it — main window SpeedBFahrzeugDatenbankClick (now).
  virtual void FahrzeugDatenbankOeffnen() {}
  // A locomotive was deleted from the database in the normal mode: the program starts again —
  // main window ProgrammNeuStarten (now).
  virtual void ProgrammNeuStarten() {}
  // The vehicle-database-only mode ends the program without saving — main window DirektSchliessen
  // (now).
  virtual void DirektSchliessen() {}
  // The database window was left back to the program: the clock, the start window (when it opened
  // the database) and the main window come back — start window FahrzeugDatenbankVerlassen (now).
  virtual void FahrzeugDatenbankVerlassen() {}
  // Whatever the answers on leaving: the start window's FahrzeugPanel loses its frame — start
  // window (now).
  virtual void FahrzeugPanelRahmenEntfernen() {}
  // The database window's debug button: the debug window is shown — debug window DebugForm (now).
  virtual void DebugFensterZeigen() {}
  // The thumbnails were rebuilt: the debug window's lines are emptied — debug window DebugForm
  // (now).
  virtual void DebugTextLeeren() {}

  // ---- trains file, stop section
  // The stops take their allowed trains from the file: for each stop named there (by component
  // name, any case), each listed address that a panel has and the stop does not yet hold.
  // Default: nothing — stops, haltestellen/HaltestellenZuge (now).
  virtual void HaltestellenZugeUebernehmen(const QList<TZugDateiHaltestelle> &Haltestellen);
  // The stops' allowed trains for writing, one entry per stop in HaltestelleListe order (emptied
  // entries left out). Default: none — stops, haltestellen/HaltestellenZuge (now).
  virtual QList<TZugDateiHaltestelle> HaltestellenZuge();
};

// The installed service, or the default one.
TFahrzeugDienst &FahrzeugDienst();
// Installs a service; nullptr goes back to the default. Returns the one installed before (nullptr
// for the default).
TFahrzeugDienst *FahrzeugDienstSetzen(TFahrzeugDienst *Dienst);
