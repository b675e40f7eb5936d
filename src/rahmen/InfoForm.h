#pragma once
// The start window: shows the current project and its command station, reads the system file and
// the project's settings when it is shown, logs the start-up and offers the actions: open the
// project with or without the command station, open only the vehicle database, manage projects and
// make a backup, the settings window, the version history, help and close.
//
// Opening a project runs one fixed sequence (InfoProjektOeffnen.cpp) that loads every project file,
// builds the track diagram, the locomotive panels, stops and routes, car system and sequence
// programs, and then hands over to the interface window of the project's command station.
//
// While a project is open the start window is an information window: showing it again reads no
// file, closing it only hides it, and the open, switch and backup buttons stay disabled (a switch
// would make the final save write the open project into another project's folder). The button of
// the station then follows the connection: it gives up a log-on that runs and connects again after
// one that failed, so a lost log-on never leaves the window claiming a connection with nothing to
// press.
//
// Threading: main thread only.

#include "core/Nachrichten.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QPlainTextEdit;
class QProgressBar;
class QTableWidget;
class QThread;
class QTextEdit;
class QToolButton;

// Lines of a text file (a last line without line end counts); 0 when it cannot be read (see
// DateiLesen).
qint32 DateiZeilenZaehlen(const QString &Pfad);
// The sum of DateiZeilenZaehlen over the program's source files looked for by their names in the
// program folder; 0 when none is there (an installed program has none).
qint32 ProgrammZeilenZaehlen();
// The names ProgrammZeilenZaehlen looks for (30).
const QStringList &ProgrammQuellDateien();

// The built-in version history (344 lines; "#" lines are notes that are not shown, "*" lines
// are version headings).
const QStringList &VersionsHistorie();
// The version history as the list shows it: "#" lines left out, each "*" line followed by 50
// asterisks, then the closing lines with the number of source lines.
QStringList VersionsHistorieAnzeige(qint32 AnzZeilen);

// The start window's view of the connection to the project's station, from the bus messages:
// Verbinden from WM_VERBINDEN until the connection is made (WM_VERBUNDEN: Anmelden) or has failed
// (the final WM_VERBINDENERROR: Getrennt); Anmelden until the log-on is finished
// (WM_VERBINDENFERTIG: Keine), given up (WM_TRENNEN: Trennen, then WM_GETRENNT: Getrennt) or lost
// (WM_GETRENNT: Getrennt).
enum class TStationsZustand { Keine, Verbinden, Anmelden, Trennen, Getrennt };

// Set when the project management has created the current project in this run (cleared by a
// switch): after opening without the command station the main window offers its new-project box.
extern bool NeuesProjekt;

class TInfoForm : public TFenster {
  Q_OBJECT
public:
  TInfoForm();
  ~TInfoForm() override;

  // ---- Handlers ----
  void FormCreate();
  void FormShow();
  void FormResize();
  void UpdateInfoForm();
  void ProjektVerbindenIB1SpeedBtnClick();
  void ProjektNichtVerbindenSpeedBtnClick();
  void FahrzeugSpeedBtnClick();
  void SystemBtnClick();
  void InfoMemoSichtbarBtnClick();
  void SchliessenSpeedButtonClick();
  void SpeedBHelpClick();
  // F1 anywhere in the program: the help at HelpKontext (the key is not consumed).
  void ApplicationEvents1ShortCut(int Taste);

  // The vehicle database window was left through its close path: the clock window is shown, and
  // this window too when the database was opened from it; the action buttons follow whether a
  // project is open, and the main window's menus and tool buttons are released (also without a
  // project: nothing stays locked from the opening of the database).
  void FahrzeugDatenbankVerlassen();

  // Sets the window up as the program's information view before the main window's info picture
  // and info menu show it: progress bar hidden, the version button shown, the buttons for
  // opening without the station, the vehicle database, the project management and the backup
  // disabled and their panels without frame, the close button enabled.
  void AlsInformationZeigen();
  // Starts the backup of the current project (the main window's backup menu item, after it has
  // shown this window), also while the project is open: the files are copied as they are on disk.
  void SicherungStarten() { SicherungSpeedBtnClick(); }

  // ---- Project management (InfoProjektVerwaltung.cpp) ----
  // The project list: every folder directly under "Projekte" whose <folder>/<folder>.pro can be
  // read, sorted by folder name without regard to case. The grid's headings are its row 0 (a Qt
  // header row): row numbers below count from 1 as the listed projects do, so row k of the grid
  // is project k of KopierenRadioGroup. Each row keeps its folder; switching, deleting and
  // copying a database use the folder, and the current project and "Default" are marked and
  // protected by their folders (compared without regard to case), not by the name in line 2.
  void ProjektVerwaltenSpeedBtnClick();
  // Row 1..n became the selected row.
  void ProjektVerwaltenStringGridSelectCell(int Zeile);
  // Marks the rows ("********" / "Lösschen") and the row whose folder is Ordner as the current
  // project ("Aktiv"), selecting it; false when no row has that folder.
  bool SeekRecord(const QString &Ordner);
  void ProjektVerwaltenExitSpeedBnClick();
  void ProjektWechseLabelClick();
  void ProjektLosschenLabelClick();
  void ProjektNeuLabelClick();
  void NeuDialogErstellenButtonClick();
  void NeuDialogAbbrechenButtonClick();
  // Item 0 is the empty database (the template), item k listed project k.
  void KopierenRadioGroupClick(int Index);
  void ErstellenOkButtonClick();
  void ErstellenAbbrechenButtonClick();
  void SicherungSpeedBtnClick();
  void SichernDialogEditChange();
  void SichernDialogEditClick();
  void SichernDialogSpeichernButtonClick();
  void SichernDialogAbbrechenButtonClick();
  // Blocks until a backup under way has copied its files and its dialog's end has run: for tests
  // (the window, when it goes, waits for the copy itself and drops its end).
  void SicherungAbwarten();
  bool SicherungLaeuft() const { return FSicherung != nullptr; }

  // The listed projects (rows 1..n): shown name (line 2) and folder.
  int ProjektAnzahl() const { return int(FProjektOrdner.size()); }
  QString ProjektOrdner(int Zeile) const;
  int AusgewaehlteZeile() const { return FAuswahl; }
  int AktiveZeile() const { return FAktiveZeile; }
  // The text of a grid cell by the grid's own numbering (row 0: the headings).
  QString ZellenText(int Zeile, int Spalte) const;

  // Closes the project management as by its exit button: the action buttons are enabled again
  // (never while a project is open or being opened), the action panels lose their frames and
  // the project panels are hidden.
  void ProjektVerwaltungSchliessen();

  // Adds "* " + time + Text to the log.
  void LogZeile(const QString &Text);
  // Adds "*" + time + Text to the log (the bus handlers' form).
  void LogMeldung(const QString &Text);
  QStringList LogZeilen() const;

  // Opening is running (the open buttons are disabled meanwhile).
  bool OeffnenLaeuft() const { return FOeffnenLaeuft; }

  // With a project open, ProjektVerbindenIB1SpeedBtn is the station's button: while the log-on
  // runs it gives it up (WM_TRENNEN, as the main window's "Zentrale Trennen"); after a failed
  // connect or a lost or given-up log-on it connects again (WM_VERBINDEN); otherwise it is
  // disabled.
  TStationsZustand StationsZustand() const { return FStation; }

  // ---- Bus handlers ----
  void NachrichtEmpfangen(const TNachricht &N) override;
  void MessageRecieveVerbunden(const TNachricht &N);
  void MessageRecievePowerOn(const TNachricht &N);
  void MessageRecievePowerOff(const TNachricht &N);
  void MessageLOKDATENBANK(const TNachricht &N);
  void MessageRecieveLOK_DATEN_CHANGE_2(const TNachricht &N);
  void MessageRecieveMAG_DATEN_OK(const TNachricht &N);
  void MessageRecieveS88_DATEN_OK(const TNachricht &N);
  void MessageVERBINDENFERTIG(const TNachricht &N);
  void MessageVERBINDEN(const TNachricht &N);
  void MessageTRENNEN(const TNachricht &N);
  void MessageRecieveGetrennt(const TNachricht &N);
  void MessageVERBINDENERROR(const TNachricht &N);

  // ---- Controls ----
  QFrame *ProjektVerbindenPanel = nullptr, *ProjektNichtVerbindenPanel = nullptr, *FahrzeugPanel = nullptr,
         *ProjektVerwaltenPanel = nullptr, *SicherungPanel = nullptr, *PanelSystem = nullptr,
         *PanelInfo = nullptr;
  QToolButton *ProjektVerbindenIB1SpeedBtn = nullptr, *ProjektNichtVerbindenSpeedBtn = nullptr,
              *FahrzeugSpeedBtn = nullptr, *ProjektVerwaltenSpeedBtn = nullptr, *SicherungSpeedBtn = nullptr,
              *SystemBtn = nullptr, *InfoMemoSichtbarBtn = nullptr, *SchliessenSpeedButton = nullptr,
              *SpeedBHelp = nullptr;
  QFrame *InfoPanel = nullptr;
  QLabel *AktuellesProjekt = nullptr, *ProjektLabel = nullptr, *VersionLabel = nullptr,
         *ProtokolLabel = nullptr, *FahrzeugDatenbankLabel = nullptr;
  QTextEdit *LogMemo = nullptr;
  QProgressBar *ProgressBar1 = nullptr;
  QPlainTextEdit *InfoMemo = nullptr;
  QLabel *Image1 = nullptr;
  // The project management and backup panels.
  QFrame *ProjektVerwaltenPanel2 = nullptr, *ProjektVerwaltenPanel3 = nullptr, *ProjectNeuPanel = nullptr,
         *ProjectWechselPanel = nullptr, *NeuDialogPanel = nullptr, *ErstellenPanel = nullptr,
         *SichernDialogPanel = nullptr;
  QLabel *ProjektVerwaltenLabel2 = nullptr, *ProjektNeuLabel = nullptr, *ProjektLosschenLabel = nullptr,
         *ProjektWechseLabel = nullptr, *NeuDialogLabel = nullptr, *AuswahlLabel = nullptr,
         *ErstellenNameLabel = nullptr, *ErstellenProtokolLabel = nullptr, *ErstellenDatabankLabel = nullptr,
         *SichernDialogLabel2 = nullptr, *SichernDialogLabel = nullptr;
  QTableWidget *ProjektVerwaltenStringGrid = nullptr;
  QToolButton *ProjektVerwaltenExitSpeedBn = nullptr;
  QLineEdit *NeuDialogEdit = nullptr, *SichernDialogEdit = nullptr;
  QListWidget *CentralelAuswahlListBox = nullptr;
  QPushButton *NeuDialogErstellenButton = nullptr, *NeuDialogAbbrechenButton = nullptr, *ErstellenOkButton = nullptr,
              *ErstellenAbbrechenButton = nullptr, *SichernDialogSpeichernButton = nullptr,
              *SichernDialogAbbrechenButton = nullptr;
  QGroupBox *KopierenRadioGroup = nullptr;
  // One picture per CentraleTyp, 100 x 58 (drawn at creation).
  QList<QPixmap> ImageListProtocol;

  // The help topic of a control (mouse-over sets HelpKontext to it); 0 when it has none.
  static int HilfeThema(const QObject *Steuerelement);

protected:
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  bool eventFilter(QObject *Objekt, QEvent *Ereignis) override;

private:
  void SteuerelementeErstellen();
  void InfoPanelErstellen();
  void AktionsKnoepfeErstellen();
  void BilderZeichnen();
  void PanelRahmen(QFrame *Panel, bool An);
  void AktionsPanelRahmenEntfernen();
  void AktionsKnoepfeFreigeben();
  void ProjektPanelsVerbergen();
  void Oeffnen(bool MitZentrale);
  bool Ladeschritte();
  void OeffnenAbschluss(bool MitZentrale);
  void Warten(int Ms);
  void Status(const QString &Text);
  void Fortschritt(int Wert);
  void FahrzeugDatenbankOeffnen();
  // The first step of an opening: main menus locked, the open buttons disabled, Panel framed.
  void AktionBeginnen(QFrame *Panel);
  void StationsKnopfZeigen();
  void StationsKnopfClick();
  // The project management's panels and dialogs, one function each.
  void ProjektVerwaltungErstellen();
  void ProjektListeErstellen();
  void ProjektAktionenErstellen();
  void NeuDialogErstellen();
  void NeuBestaetigungErstellen();
  void SichernDialogErstellen();
  void ProjektListeAufbauen();
  // The name check of the new-project and backup dialogs: a listed name or "Projektname" gives
  // the duplicate box; false then.
  bool NameFrei(const QString &Name);
  bool SicherungsNameFrei() const;
  // A backup's copy is made by a worker, so that a large project does not hold the window: the
  // settings file rewritten, the other files copied byte for byte. What it has to say comes back
  // to the main thread, where the dialog's end runs (SicherungBeendet).
  struct TSicherungsAuftrag {
    QString Ordner;      // the backup's folder, to be made
    QString Sicherung;   // its name
    QString Kopf;        // line 1 of its settings file
    QString Quelle;      // the project's settings file (resolved)
    QString QuelleText;  // the same as messages name it
    QString Ziel;        // the backup's settings file
    QList<QPair<QString, QString>> Dateien; // the project's other files there (resolved) and their copies
  };
  struct TSicherungsErgebnis {
    QString Abbruch;     // the backup stopped before a file was copied (and made no folder): the error box
    QStringList Boxen;   // error boxes, in order
    QStringList LogZeilen;
    QList<QPair<QString, QString>> Verweigert; // refused writes: file and reason
  };
  static TSicherungsErgebnis SicherungKopieren(const TSicherungsAuftrag &A);
  void SicherungBeendet(const TSicherungsErgebnis &E);

  // The listed projects: shown name and folder of rows 1..n; the selected row, the current
  // project's row (0: none), the station type and database chosen for a new project.
  QStringList FProjektNamen, FProjektOrdner;
  QString FNeuName;
  int FAuswahl = 0, FAktiveZeile = 0, FNeuTyp = -1, FNeuDatenbank = 0;
  bool FListeFuellen = false;
  QButtonGroup *FKopierenKnoepfe = nullptr;
  bool FOeffnenLaeuft = false;
  QThread *FSicherung = nullptr; // the backup's worker while it runs
  TStationsZustand FStation = TStationsZustand::Keine;
  bool FPlatzierenLaeuft = false;
  QObject *FTastenFilter = nullptr;
  class TDienst;
  TDienst *FDienst = nullptr; // the start-window service of the interface windows
};

extern TInfoForm *InfoForm;
