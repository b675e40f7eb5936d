#pragma once
// The message bus, the part that needs no widget: numbered messages in the user range, broadcast to
// every receiver of the receiver list.
//
// NachrichtAnAlle delivers a message synchronously, in the main thread, to every receiver in the
// order they joined the bus (hidden windows included; the count is taken once at the start). A
// handler may broadcast itself: the inner broadcast reaches every receiver before the outer one
// moves on. Nothing is queued. A text parameter lives in TNachricht::Text for the duration of the
// broadcast; a receiver that keeps it copies it (QString copies are cheap and safe).
//
// The receivers are the program's windows (TFenster, core/Nachrichten.h) in creation order; the
// station kernels only send. Tests join the bus with recorders of their own.
//
// An exception out of one receiver's handler is caught at that receiver: it is logged (debug window
// and a red log-book line) and the broadcast goes on to the next receiver.
//
// Threading: main thread only (asserted in debug builds).

#include <QList>
#include <QString>
#include <QtGlobal>

constexpr int WM_USER = 1024;

// Interface numbers (CentraleTyp of the project).
constexpr int WM_IB1_PROTOKOL = 0;
constexpr int WM_CS1_PROTOKOL = 1;
constexpr int WM_ECOS1_PROTOKOL = 2;
constexpr int WM_ECOS2_PROTOKOL = 3;
constexpr int WM_CS2_PROTOKOL = 4;

// The messages. Above each: who sends it and which receivers handle it ("station windows": the
// ECoS-family windows, the Central Station 2 window and the Intellibox window; a kernel's reports
// reach the bus from the kernel itself). Every receiver sees every message; the others ignore it.

// sent by main window (interface menu); handled by the station windows (the window of wParam shows itself)
constexpr int WM_SHOWPROTOKOL = WM_USER + 1;
// sent by main window, start window, station windows (their connect button); handled by the station windows,
//   start window
constexpr int WM_VERBINDEN = WM_USER + 2;
// sent by the ECoS, CS2 and IB kernels; handled by the main window, start window, ECoS windows
constexpr int WM_VERBUNDEN = WM_USER + 3;
// sent by main window (menu, end), start window, station windows (their button); handled by the station
//   windows, start window
constexpr int WM_TRENNEN = WM_USER + 4;
// sent by the ECoS, CS2 and IB kernels; handled by the main window, start window, ECoS windows
constexpr int WM_GETRENNT = WM_USER + 5;
// sent by main window (Go key, leaving the editor), station windows (Go); handled by the station windows
constexpr int WM_POWERON = WM_USER + 6;
// sent by the ECoS, CS2 and IB kernels; handled by the main window, start window, station windows
constexpr int WM_RECIEVE_POWERON = WM_USER + 7;
// sent by main window (Stop, editor, end), station windows (Stop), CS2 and IB kernels; handled by the
//   station windows
constexpr int WM_POWEROFF = WM_USER + 8;
// sent by the ECoS, CS2 and IB kernels; handled by the main window, start window, station windows
constexpr int WM_RECIEVE_POWEROFF = WM_USER + 9;
// sent by the ECoS and IB kernels; handled by the main window, start window
constexpr int WM_VERBINDENFERTIG = WM_USER + 10;
// sent by start window (opening a project); handled by the main window, start window
constexpr int WM_LOKDATENBANK = WM_USER + 11;
// sent by the ECoS, CS2 and IB kernels; handled by the main window, start window, ECoS and CS2 windows
constexpr int WM_VERBINDENERROR = WM_USER + 12;
// sent by start window (opening a project); handled by the station windows
constexpr int WM_POWERONSTART = WM_USER + 13;
// sent by the project file reader; handled by the ECoS and CS2 windows
constexpr int WM_PROJEKTNAME = WM_USER + 15;
// sent by loco panels (TZug), ECoS and CS2 windows' test panels, IB window's test keys; handled by the
//   station windows
constexpr int WM_LOKSPEED = WM_USER + 20;
// sent by loco panels (TZug), ECoS and CS2 windows' test panels; handled by the ECoS and CS2 windows
constexpr int WM_LOKDIR = WM_USER + 21;
// sent by loco panels (TZug), ECoS and CS2 windows' test panels; handled by the station windows
constexpr int WM_LOKFUNK = WM_USER + 24;
// sent by the ECoS and CS2 kernels; handled by the CS2 window, tracking window
constexpr int WM_LOKSPEED_CHANGE = WM_USER + 25;
// sent by the ECoS and CS2 kernels; handled by the CS2 window, tracking window
constexpr int WM_LOKDIR_CHANGE = WM_USER + 26;
// sent by the ECoS and CS2 kernels; handled by the CS2 window, tracking window
constexpr int WM_LOKFUNK_CHANGE = WM_USER + 28;
// sent by main window (the vehicle database to the station); handled by the main window, ECoS and CS2 windows
constexpr int WM_LOK_DATEN_1 = WM_USER + 30;
// sent by the CS2 kernel; handled by the main window
constexpr int WM_LOK_DATEN_CHANGE_1 = WM_USER + 31;
// sent by main window (the vehicle database to the station); handled by the CS2 window
constexpr int WM_LOK_DATEN_2 = WM_USER + 32;
// sent by the ECoS and CS2 kernels; handled by the main window, start window
constexpr int WM_LOK_DATEN_CHANGE_2 = WM_USER + 33;
// sent by start window, main window; handled by the ECoS windows
constexpr int WM_LOKVERGLEICHEN = WM_USER + 37;
// sent by nothing in this program; handled by the vehicle database window
constexpr int WM_LOKECOSID = WM_USER + 38;
// sent by vehicle database window; handled by the ECoS windows
constexpr int WM_LOKECOSID_OK = WM_USER + 39;
// sent by nothing in this program; handled by the main window
constexpr int WM_LOKECOSID_ZUGZUWEISEN = WM_USER + 40;
// sent by the ECoS kernel; handled by the ECoS windows
constexpr int WM_LOCOADDR = WM_USER + 41;
// sent by the ECoS kernel; handled by the ECoS windows
constexpr int WM_LOCONAME = WM_USER + 42;
// sent by the ECoS kernel; handled by the ECoS windows
constexpr int WM_LOCOPROTOCOL = WM_USER + 43;
// sent by the ECoS kernel; handled by the ECoS windows
constexpr int WM_LOCODESC = WM_USER + 44;
// sent by the ECoS kernel; handled by the ECoS windows
constexpr int WM_LOCOFUNCDESC = WM_USER + 45;
// sent by the ECoS kernel; handled by the ECoS windows
constexpr int WM_LOCOFUNCEXIST = WM_USER + 46;
// sent by track elements, switches, turntable, car system, train control, sequences, station windows' test
//   keys; handled by the station windows
constexpr int WM_MAG = WM_USER + 50;
// sent by the CS2 and IB kernels; handled by the main window (to the elements), CS2 window, tracking window
constexpr int WM_MAG_CHANGE = WM_USER + 53;
// sent by the ECoS kernel; handled by the main window, start window
constexpr int WM_MAG_DATEN_OK = WM_USER + 54;
// sent by start window, main window; handled by the ECoS windows
constexpr int WM_MAGVERGLEICHEN = WM_USER + 55;
// sent by the ECoS windows (answering WM_MAGVERGLEICHEN); handled by the main window
constexpr int WM_MAGIDSENDEN = WM_USER + 56;
// sent by main window (answering WM_MAGIDSENDEN); handled by the ECoS windows
constexpr int WM_MAGIDEMPFANG = WM_USER + 57;
// sent by main window (after WM_LOK_DATEN_1); handled by the CS2 window
constexpr int WM_S88_MAX = WM_USER + 60;
// sent by the CS2 kernel; handled by the main window, CS2 window
constexpr int WM_S88_CHANGE = WM_USER + 61;
// sent by the CS2 kernel; handled by the CS2 window
constexpr int WM_S88_ABFRAGE = WM_USER + 62;
// sent by the ECoS kernel; handled by the main window, start window
constexpr int WM_S88_DATEN_OK = WM_USER + 63;
// sent by the ECoS kernel; handled by the main window
constexpr int WM_S88_CHANGE2 = WM_USER + 64;
// sent by debug window, start window; handled by the ECoS windows
constexpr int WM_DEBUG = WM_USER + 70;

// The station's answer to a switching command (WM_MAG) of the program, as every station kernel
// reports it (MagnetArtikelAbgelehnt / MagnetArtikelAngenommen below). Outside the range of the
// messages above.
// sent by the ECoS and IB kernels when the station refused the newest switching command of an
//   accessory: wParam the accessory number as WM_MAG carried it, lParam the position the station
//   keeps as WM_MAG_CHANGE carries it, -1 when the kernel does not know it, the text the station's
//   reason; handled by the main window (the elements of that number go back to the position they
//   showed before), train control (a route over it stops)
constexpr int WM_MAG_ABGELEHNT = WM_USER + 80;
// sent by the ECoS and IB kernels when the station carried out a switching command: wParam the
//   accessory number, lParam the position; handled by train control (a route start waiting for
//   the station's answer goes on)
constexpr int WM_MAG_ANGENOMMEN = WM_USER + 81;
// sent by the ECoS kernel when the station refused the newest speed or direction command of a
//   locomotive (another participant drives it): wParam the locomotive's address as
//   WM_LOKSPEED_CHANGE carries it, the text the station's reason; handled by train control (a
//   train in a route leaves automatic operation)
constexpr int WM_LOK_ABGELEHNT = WM_USER + 82;

// Name of a bus message ("WM_MAG"), empty for numbers the bus does not use.
QString NachrichtName(int Msg);

struct TNachricht {
  int Msg = 0;
  qint32 WParam = 0;
  qint32 LParam = 0;
  // The text of the text-carrying parameter (WM_PROJEKTNAME's wParam, the ECoS object id of the
  // driving messages, WM_MAGIDSENDEN's and the ECoS parsers' lParam, the reason of
  // WM_MAG_ABGELEHNT and WM_LOK_ABGELEHNT).
  QString Text;
};

class TNachrichtEmpfaenger {
public:
  TNachrichtEmpfaenger() = default;
  TNachrichtEmpfaenger(const TNachrichtEmpfaenger &) = delete;
  TNachrichtEmpfaenger &operator=(const TNachrichtEmpfaenger &) = delete;
  // Leaves the bus if it is still on it.
  virtual ~TNachrichtEmpfaenger();

  // Receives a bus message; a receiver dispatches the numbers it handles and ignores the rest.
  virtual void NachrichtEmpfangen(const TNachricht &N);
  // The receiver's name in the log lines of a failed handler ("KalvatronForm").
  virtual QString EmpfaengerName() const = 0;

protected:
  // Joins the bus at the end of the receiver list / leaves it.
  void AmBusAnmelden();
  void VomBusAbmelden();
};

// The receiver list in the order the receivers joined.
const QList<TNachrichtEmpfaenger *> &EmpfaengerListe();

void NachrichtAnAlle(int Msg, qint32 WParam, qint32 LParam);
void NachrichtAnAlle(int Msg, qint32 WParam, qint32 LParam, const QString &Text);
void NachrichtAnAlle(const TNachricht &N);
// Delivers to one receiver only, as the window system would.
void NachrichtSenden(TNachrichtEmpfaenger *Empfaenger, const TNachricht &N);

// A station refused the newest switching command of accessory Nr: the accessory counts as refused
// (core/Ablehnungen.h; AntwortFristMs how long the link may take to answer a new command for it),
// then, with the position the station keeps (Stellung >= 0), WM_MAG_CHANGE (Nr, Stellung), then
// WM_MAG_ABGELEHNT (Nr, Stellung or -1, Grund). One call per refusal; the kernel writes its
// log-book line itself, once per refusal episode (ask MagnetArtikelIstAbgelehnt before the call).
void MagnetArtikelAbgelehnt(qint32 Nr, qint32 Stellung, const QString &Grund, qint32 AntwortFristMs);
// A station carried out a switching command of accessory Nr: it no longer counts as refused, then
// WM_MAG_ANGENOMMEN (Nr, Stellung).
void MagnetArtikelAngenommen(qint32 Nr, qint32 Stellung);
// A station refused the newest driving command of the locomotive with that address: it counts as
// refused, then WM_LOK_ABGELEHNT (Adresse, 0, Grund).
void LokBefehlAbgelehnt(qint32 Adresse, const QString &Grund);
// A station carried out a driving command of that locomotive: it no longer counts as refused.
void LokBefehlAngenommen(qint32 Adresse);
