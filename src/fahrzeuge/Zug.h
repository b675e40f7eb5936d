#pragma once
// A locomotive control panel (TZug): the on-screen panel of one train and, at the same time, the
// program's object for that train. Every subsystem that drives, places, tracks or lists a train
// works on a TZug; ZugListe (core/Daten.h) holds them in creation order, and a train's position
// there is its ZugIndex.
//
// The panel drives the locomotive: a speed bar, stop, direction, light, F1..F16 (six to a row),
// an automatic button, an info button and a close button. Every driving action is broadcast on
// the bus as WM_LOKSPEED, WM_LOKDIR or WM_LOKFUNK with the train's key for the project's station
// type (CentraleTyp):
//   0 Intellibox:           wParam ZugIndex; a direction change sends speed 0 only (no WM_LOKDIR);
//                           WM_LOKFUNK always carries lParam 999.
//   1, 2, 3 ECoS family:    the key is EcosID, carried as the message's text (wParam 0).
//   4 Central Station 2:    wParam Adresse.
//   any other value:        nothing is sent; fields change and the panel redraws.
// WM_LOKFUNK's lParam for types 1..4 is (function number << 16) | (1 on / 0 off); the light is
// function 0.
//
// Redrawing (Neuzeichnen) never sends anything: station reports write the fields and call it, and
// the speed bar and the buttons only send on user actions (actionTriggered / clicked). While the
// user holds the speed bar's slider, a redraw leaves the slider where the user has it (the label
// shows the panel's speed); on its release it goes to the panel's speed. A slider released where
// it was taken sends that speed: the value the panel shows (the station's last confirmed one while
// a command for the train is held) can take the place of a held command.
//
// Each driving operation is given with its kind and value (core/StationsVerbindung.h,
// TLokBefehlGeben): the speed bar and Stop a speed, the direction button, the popup's rows and the
// run time's reversal a toggle (ToggleLokDir), SetLokDir a set direction, the light and a function
// key a switch of their function, SetLicht / SetFunktion a set function. A kernel that holds the
// command while its link is down applies it with that meaning; one that drops it (the ECoS family
// and the Central Station 2 while not connected in an outage) leaves the panel as it was, so it
// shows the station's state and nothing of the request is sent, shown or saved later.
//
// While the station's link is down, the run time's driving commands for a train are held as the
// train's newest state (ZugBefehlHalten, core/StationsVerbindung.h) and sent by the panel with the
// log-on (ZustandSenden).
//
// TThreatZug is the panel's worker: it waits WarteZeit milliseconds on the time base and then
// performs one driving action on ZugListe[ZugIndex] in the main thread.
//
// Threading: main thread only (asserted in debug builds).

#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "core/FahrstrassenBefehl.h"
#include "plattform/Zeitbasis.h"

class QLabel;
class TZug;
struct TLokZustand;
struct TLokBefehl;
class QToolButton;
class QScrollBar;

// The names of a decoder's functions, indices 0..16 (0 unused).
using Dekoder_Funktionen_Namen = std::array<QString, 17>;

// ---- Pictures and links ----------------------------------------------------------------------
// The panels draw from the main window's pictures: its ZugImageList (glyphs: 0 close, 1 stop,
// 2 direction for Richtung 0, 3 for Richtung not 0, 4 light on, 5 light off, 7 automatic on,
// 8 automatic off, 9 info), its LokbildImageList (one thumbnail per panel given Init, index
// ZugIndex), registered as core/BildListen.h, and LokBildStandard / LokBildGrafik / LokBildKlein
// (core/HauptfensterDaten.h). Without a main window the glyphs are blank.
QPixmap ZugGlyph(int Index);
// The built-in loco picture LokBildStandard as one pixmap shared by every panel and loco-bar button
// that shows it (a pixmap made from an image copies its pixels); made again when it is replaced.
QPixmap LokBildStandardPixmap();

// The function-icon picture Index from FahrzeugDienst().LokFunktionenBild
// (fahrzeuge/FahrzeugDienst.h); a blank 20 x 20 picture when it gives none.
QPixmap LokFunktionenBild(int Index);

// A picture control: shows a picture scaled into its box, keeping the aspect ratio. Proportional
// (the panel's ZugImage) only shrinks a larger picture; Gestreckt (the loco bar) also enlarges.
class TLokBildAnzeige : public QWidget {
  Q_OBJECT
public:
  explicit TLokBildAnzeige(QWidget *Eltern = nullptr, bool Gestreckt = false);
  void SetBild(const QPixmap &Bild);
  void Leeren();
  const QPixmap &Bild() const { return FBild; }
  bool Leer() const { return FBild.isNull(); }

signals:
  void Klick();

protected:
  void paintEvent(QPaintEvent *) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  QPixmap FBild;
  bool FGestreckt;
};

class TZug : public QFrame {
  Q_OBJECT
public:
  // Create(owner): builds the panel and its child controls, hidden, 160 x 175 at (100, 100).
  // A panel whose parent is the main window becomes one of its components (ZugSuchen and
  // ZugeFreigeben find it there); any other parent makes a preview panel (vehicle database).
  explicit TZug(QWidget *Eltern = nullptr);
  ~TZug() override;

  // ---- child controls, in declaration order
  QToolButton *ZugCloseButton;
  QToolButton *ZugStopButton;
  QToolButton *ZugDirectionButton;
  QLabel *ZugNameLabel;      // its hint (protocol and address text) is set by ZugeErstellen
  QLabel *ECOSIDLabel;       // visible only while CentraleTyp is 1, 2 or 3
  TLokBildAnzeige *ZugImage; // 140 x 35, proportional
  QToolButton *SpeedButtonLicht;
  QLabel *ZugSpeedLabel;
  QToolButton *ZugInfoButton;
  QToolButton *ZugAutomaticButton;
  QScrollBar *ZugScrollbar;
  // The function button of F n (1..16), named "SpeedButtonFunc" + two digits; nullptr when the
  // function does not exist.
  QToolButton *FunktionsTaste(int n) const;

  // ---- data fields, in declaration order
  qint32 ZugIndex = -1;      // position in ZugListe = thumbnail index = Intellibox bus key
  qint32 BildIndex = 0;      // thumbnail index in the vehicle database window
  qint32 ZugNr = 0;          // FahrzeugID of the vehicle record
  qint32 Adresse = 0;        // decoder address, 0 = none
  qint32 Lokdatenformat = 0; // 0 DCC, 1 MOTOROLA, 2 MFX, 3 SX1
  QString EcosID = QStringLiteral("0000");
  bool ZugVerbunden = false;
  qint32 Fahrstufen = 14;
  qint32 Folgeadresse1 = 0, Folgeadresse2 = 0, Folgeadresse3 = 0;
  qint32 VirtuelleAdresse = 0;
  bool ExterneKontrolle = false;
  QString ZugName;
  QString BildDatei;         // VerzeichnisLokBilder + "/" + picture file name
  qint32 Richtung = 0;       // 0 or 1
  quint8 Speed = 0;
  quint8 MaxSpeed = 0;
  qint32 LokTasteNr = 0;     // loco-bar button 1..12 showing the train, 0 = none
  bool ImSchrank = false;
  bool ZugAutomatic = false;
  bool AutomaticAktiv = false;
  bool Sichtbar = false;
  qint32 KupplungFunktionNr = 0;
  qint32 HaltestelleNr = 999;
  qint32 ZugStatus = 0;      // see SetZugStatus
  qint32 LetzteHaltestelle = 999;
  qint32 LetzteFahrstrasse = 999;
  QString ZugArt;
  qint32 AktuellerKontakt = 0;
  qint32 NaechsteHaltestelleNr = 999;
  qint32 ZuKontaktNr = 0;
  std::array<bool, 17> Funktion{};          // [0] light, [1..16] F1..F16
  std::array<bool, 17> FunktionVorhanden{}; // [1..16]
  Dekoder_Funktionen_Namen FunktionenNamen; // [1..16]
  std::array<qint32, 17> FunktionIcon{};    // [1..16]: picture of "off"; 0 = no icon
  bool Funktionen9_16 = false;
  QString FahrzeugInfoDatei;
  QString DekoderName;
  QString DekoderInfo;
  QString DekoderInfoDatei1, DekoderInfoDatei2;
  qint32 ZugAbfahrtDatenstart = 0;
  // The order number (StationsBefehlReihe) of the newest speed or direction command the user or a
  // sequence gave the train (BenutzerBefehl), 0 for none: a route cut by an outage does not send
  // its own speed over a newer one.
  quint64 BenutzerBefehlReihe = 0;
  TBefehlListe ZugAbfahrtDatenBefehlListe; // departure commands (kind 1)
  TBefehlListe ZugAnkunftDatenBefehlListe; // arrival commands (kind 1)

  // ---- set-up
  // Fills a created panel (ZugName, BildIndex, ImSchrank, FunktionVorhanden, FunktionenNamen,
  // FunktionIcon, KupplungFunktionNr, Funktionen9_16 and ZugArt are set before), loads the
  // picture (Bild: file name in VerzeichnisLokBilder), appends a thumbnail to LokbildImageList
  // and the panel to ZugListe. A missing picture gives the default picture; a damaged one too,
  // with a log-book line. MaxSpeed is taken as 0..255.
  void Init(qint32 ZugNr, qint32 Adresse, qint32 Richtung, qint32 MaxSpeed, const QString &Name,
            const QString &Bild);
  // ECOSIDLabel by CentraleTyp; rebuilds the function buttons from FunktionVorhanden.
  void InitFormZugZeiger();
  // Redraws the panel from its fields; sends nothing.
  void Neuzeichnen();

  // ---- driving
  void SetLokSpeed(quint8 Speed);
  void SetLokDir(qint32 Richtung);
  void ToggleLokDir();
  void SetLicht(bool An);
  // Function 0..16 (0 the light); any other number is logged and ignored.
  void SetFunktion(qint32 Nummer, bool An);
  void SetAuto(bool An);
  // The driving command that follows is the user's or a sequence's: once the station's kernel
  // took it, it sets BenutzerBefehlReihe.
  void BenutzerBefehl();
  // 0 idle, 1 route set, 2 driving a route, 3 arrived (waiting time runs), 4 driving to a contact
  // while a sequence waits, 5 driving to a contact without waiting, 10 driving forward.
  void SetZugStatus(qint32 Status) { ZugStatus = Status; }

  // ---- held commands
  // The train's key in the held list: the station's key of its locomotive (the ECoS family: its
  // station id; the Intellibox and the Central Station 2: its address), a key of its own (below 0)
  // when it has none.
  qint32 LokSchluessel() const;
  // Sends a held state: the functions that differ from the panel's (the Intellibox's go with its
  // drive command), a direction that differs as a direction change (speed 0 first), then the
  // speed (after a direction change only when it is not 0).
  void ZustandSenden(const TLokZustand &Zustand);
  // The panel's speed, direction and functions as a loco state (what it shows now).
  TLokZustand PanelZustand() const;

  // ---- handlers
  void MyCloseButtonClickEvent();
  void StopButtonClickEvent();
  void MyScrollbarScrollEvent();
  void MyDirectionButtonClickEvent();
  void MyLichtButtonClickEvent();
  void MyFunctionButtonClickEvent(int Tag);
  void MyInfoButtonClickEvent();
  void MyAutomaticButtonClickEvent();

protected:
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  void FunktionsTastenErstellen();
  void NachrichtSenden(int Msg, qint32 LParam);
  void Geben(const TLokBefehl &Befehl, const std::function<void()> &Senden);
  void RichtungSenden(qint32 Richtung);
  void LichtSenden(const TLokBefehl &Befehl, bool An);
  void FunktionSenden(const TLokBefehl &Befehl, qint32 Nummer, bool An);
  void MyScrollbarReleasedEvent();
  std::array<QToolButton *, 17> FFunktionsTasten{};
  bool FSchiebenGesendet = false; // a speed was sent while the slider is held
  bool FBenutzerBefehl = false; // the next command is the user's or a sequence's
  bool FBenutzerGibt = false;   // the command being given is
  QPoint FZiehStart;
  bool FZiehen = false;
};

// One line per existing function, F1 first: "F " + n + "-" + name for 1..9, "F" + n + "-" + name
// for 10..16. The caller owns the list.
QStringList AktiveFunktionenListe(const TZug *Zug);
// True when the train is not in automatic operation and its ZugStatus is 0.
bool ZugFrei(const TZug *Zug);
// Frees every panel among the main window's components and empties ZugListe (and with it the
// loco-bar list and the thumbnails, which belong to those panels).
void ZugeFreigeben();
// The panel among the main window's components whose Adresse equals Adresse (the last one in
// component order), nullptr for none.
TZug *ZugSuchen(qint32 Adresse);

// A driving command of the run time that falls due while the station's link is down: held as the
// train's newest state (what is held for it, else the panel's, changed by Aendern) and sent by the
// panel when its turn comes after the log-on. Vorrang for a stop.
void ZugBefehlHalten(TZug *Zug, const std::function<void(TLokZustand &)> &Aendern, bool Vorrang = false);
// The same for one command, with its live meaning (LokBefehlAnwenden).
void ZugBefehlHalten(TZug *Zug, const TLokBefehl &Befehl, bool Vorrang = false);

// The train worker. The creator fills every field and calls Start; after WarteZeit milliseconds
// on the time base, ZugAktion acts on ZugListe[ZugIndex] in the main thread:
//   1 SetLokSpeed(low byte of Speed); then by BefehlText: "Ziel" tells the route
//     (HaltestelleNr, FahrstrasseNr) that the train arrived and clears AutomaticAktiv;
//     "Zu Kontakt" sets ZugStatus 0, AktuellerKontakt := KontaktNr, ZuKontaktNr := 0;
//     "Zug vorfahren" sets ZugStatus 0;
//   2 ToggleLokDir; 3 function Speed off; 4 on; 5 on, FunktionenOnOffDelay ms blocking pause, off.
// Then the train's tracking row is refreshed. A ZugIndex outside ZugListe (or an empty cell) is
// logged and nothing happens. A worker created with new frees itself after acting
// (FreeOnTerminate, the default); freeing it before it acted cancels it.
class TThreatZug {
public:
  TThreatZug() = default;
  ~TThreatZug();
  TThreatZug(const TThreatZug &) = delete;
  TThreatZug &operator=(const TThreatZug &) = delete;

  qint32 HaltestelleNr = 0;
  qint32 FahrstrasseNr = 0;
  qint32 BefehlAuswahl = 0; // 1 speed, 2 reverse, 3 function off, 4 on, 5 on-pause-off
  qint32 Speed = 0;         // speed step (1) or function number (3, 4, 5)
  qint32 WarteZeit = 0;     // ms
  qint32 ZugIndex = 0;
  QString BefehlText;
  qint32 KontaktNr = 0;
  bool FreeOnTerminate = true;

  // Starts the wait (once; a second call does nothing). An action due while the station's link is
  // down waits for the next log-on (core/StationsVerbindung.h): its speed, direction or function
  // is held as the train's newest state (ZugBefehlHalten; a speed 0 as a stop, before every other
  // held command), the rest of it (the arrival at "Ziel", the train's status) runs after that
  // state has gone out; an on-pause-off function waits whole.
  void Start();
  bool Gestartet() const { return FJob != 0 || FGehalten != 0 || FFertig; }
  bool Fertig() const { return FFertig; }
  // The action in the main thread (the time base calls it; tests may call it directly); without
  // MitFahrbefehl the driving command (held apart) is left out.
  void ZugAktion(bool MitFahrbefehl = true);

private:
  bool FahrbefehlHalten();
  void Abschluss(bool MitFahrbefehl);
  TZeitBasis::JobId FJob = 0;
  quint64 FGehalten = 0; // the held action's id
  bool FFertig = false;
};
