#pragma once
// Every modal box of the program goes through this one service: message boxes, questions, text
// input, file, folder, colour and font choice. The program shows real Qt dialogs; tests install a
// scripted answerer (TDialogDienst) and so never block on a box.
//
// Threading: main thread only.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

// Kinds of a message box (as the VCL's MessageDlg knows them).
enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// Buttons of a message box, to be or'ed together.
enum TMsgDlgBtn : int {
  mbYes = 0x01, mbNo = 0x02, mbOK = 0x04, mbCancel = 0x08, mbAbort = 0x10, mbRetry = 0x20,
  mbIgnore = 0x40, mbAll = 0x80
};
constexpr int mbYesNo = mbYes | mbNo;
constexpr int mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr int mbOKCancel = mbOK | mbCancel;

// Results, with the numbers the VCL uses.
enum TModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
  mrAll = 8
};

// Flags and results of the Windows-style Application.MessageBox.
constexpr int MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
              MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5;
constexpr int MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
              MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

enum class TDialogTyp {
  Meldung,        // message box or question (see MsgTyp and Knoepfe)
  Eingabe,        // text input box
  DateiOeffnen,   // file open dialog
  DateiSpeichern, // file save dialog
  Ordner,         // folder choice
  Farbe,          // colour choice
  Schrift         // font choice
};

struct TDialogAnfrage {
  TDialogTyp Typ = TDialogTyp::Meldung;
  TMsgDlgType MsgTyp = mtInformation;
  int Knoepfe = mbOK;        // TMsgDlgBtn flags
  QString Titel;             // caption
  QString Text;              // message or prompt
  QString Wert;              // input: the preset text; files: the preset file name
  QString Ordner;            // files and folders: the start folder
  QString Filter;            // files: the filter text ("Bilder (*.jpg);;Alle (*)")
  QColor Farbe;              // colour: the preset colour
  QFont Schrift;             // font: the preset font (a valid Farbe: the choice has a colour too)
  QWidget *Eltern = nullptr; // owner window, may be null
};

struct TDialogAntwort {
  int Ergebnis = mrCancel;   // TModalResult
  QString Wert;              // input text or chosen path
  QColor Farbe;
  QFont Schrift;
};

class TDialogDienst {
public:
  virtual ~TDialogDienst() = default;
  virtual TDialogAntwort Zeigen(const TDialogAnfrage &Anfrage) = 0;
};

// The service in use; without one installed the real Qt dialogs are shown.
TDialogDienst *DialogDienst();
// Installs a service (tests); nullptr returns to the real dialogs. Returns the one it replaces.
TDialogDienst *DialogDienstSetzen(TDialogDienst *Dienst);

// The window a real box belongs to, and is centred on: the given window's top level, else the
// active modal box, else the window the user clicked or typed in last (a menu's: the window of
// the menu), else the active window, else the visible window that stays on top. A box also stays
// on top while any window of the program that stays on top is visible, so no box opens hidden
// behind one.
QWidget *DialogEltern(QWidget *Wunsch = nullptr);
// Follows from now on the window the user clicks or types in (for DialogEltern); once is enough.
// The window system tells the program of a click's window a little after the click, so the
// active window may still be the one before when the click asks its box.
void DialogEignerVerfolgen();

// A file filter as the file dialog takes it ("Bilder (*.jpg);;Alle (*)"). The program's filters
// may be written the Windows way, description and pattern parted by "|" ("Sound (*.Wav)|*.Wav");
// such a text becomes one filter per pair, the pattern added in brackets where the description
// does not hold it already. Any other text stays as it is.
QString DateiFilterFuerDialog(const QString &Filter);

// ---- The calls the program makes ----
// Information box with an OK button.
void ShowMessage(const QString &Text);
// Message box of a kind with buttons; gives the TModalResult of the pressed button.
int MessageDlg(const QString &Text, TMsgDlgType Typ, int Knoepfe, QWidget *Eltern = nullptr);
// Windows-style message box with MB_ flags; gives IDOK, IDYES, IDNO, IDCANCEL ...
int Application_MessageBox(const QString &Text, const QString &Titel, int Flags,
                           QWidget *Eltern = nullptr);
// Text input; true when confirmed, then Wert holds the text.
bool InputQuery(const QString &Titel, const QString &Prompt, QString &Wert, QWidget *Eltern = nullptr);
// Text input that gives the preset text when cancelled.
QString InputBox(const QString &Titel, const QString &Prompt, const QString &Vorgabe,
                 QWidget *Eltern = nullptr);
// File and folder dialogs: true when a choice was made, then Datei / Ordner hold it.
bool DateiOeffnenDialog(const QString &Titel, const QString &StartOrdner, const QString &Filter,
                        QString &Datei, QWidget *Eltern = nullptr);
bool DateiSpeichernDialog(const QString &Titel, const QString &StartOrdner, const QString &Filter,
                          QString &Datei, QWidget *Eltern = nullptr);
bool OrdnerWaehlenDialog(const QString &Titel, const QString &StartOrdner, QString &Ordner,
                         QWidget *Eltern = nullptr);
bool FarbDialog(QColor &Farbe, QWidget *Eltern = nullptr);
// Font choice; with Farbe the choice also has a colour (the font's colour), preset from and
// given back in *Farbe.
bool SchriftDialog(QFont &Schrift, QWidget *Eltern = nullptr, QColor *Farbe = nullptr);
