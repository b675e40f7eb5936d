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

constexpr int WM_SHOWPROTOKOL = WM_USER + 1;
constexpr int WM_VERBINDEN = WM_USER + 2;
constexpr int WM_VERBUNDEN = WM_USER + 3;
constexpr int WM_TRENNEN = WM_USER + 4;
constexpr int WM_GETRENNT = WM_USER + 5;
constexpr int WM_POWERON = WM_USER + 6;
constexpr int WM_RECIEVE_POWERON = WM_USER + 7;
constexpr int WM_POWEROFF = WM_USER + 8;
constexpr int WM_RECIEVE_POWEROFF = WM_USER + 9;
constexpr int WM_VERBINDENFERTIG = WM_USER + 10;
constexpr int WM_LOKDATENBANK = WM_USER + 11;
constexpr int WM_VERBINDENERROR = WM_USER + 12;
constexpr int WM_POWERONSTART = WM_USER + 13;
constexpr int WM_PROJEKTNAME = WM_USER + 15;
constexpr int WM_LOKSPEED = WM_USER + 20;
constexpr int WM_LOKDIR = WM_USER + 21;
constexpr int WM_LOKFUNK = WM_USER + 24;
constexpr int WM_LOKSPEED_CHANGE = WM_USER + 25;
constexpr int WM_LOKDIR_CHANGE = WM_USER + 26;
constexpr int WM_LOKFUNK_CHANGE = WM_USER + 28;
constexpr int WM_LOK_DATEN_1 = WM_USER + 30;
constexpr int WM_LOK_DATEN_CHANGE_1 = WM_USER + 31;
constexpr int WM_LOK_DATEN_2 = WM_USER + 32;
constexpr int WM_LOK_DATEN_CHANGE_2 = WM_USER + 33;
constexpr int WM_LOKVERGLEICHEN = WM_USER + 37;
constexpr int WM_LOKECOSID = WM_USER + 38;
constexpr int WM_LOKECOSID_OK = WM_USER + 39;
constexpr int WM_LOKECOSID_ZUGZUWEISEN = WM_USER + 40;
constexpr int WM_LOCOADDR = WM_USER + 41;
constexpr int WM_LOCONAME = WM_USER + 42;
constexpr int WM_LOCOPROTOCOL = WM_USER + 43;
constexpr int WM_LOCODESC = WM_USER + 44;
constexpr int WM_LOCOFUNCDESC = WM_USER + 45;
constexpr int WM_LOCOFUNCEXIST = WM_USER + 46;
constexpr int WM_MAG = WM_USER + 50;
constexpr int WM_MAG_CHANGE = WM_USER + 53;
constexpr int WM_MAG_DATEN_OK = WM_USER + 54;
constexpr int WM_MAGVERGLEICHEN = WM_USER + 55;
constexpr int WM_MAGIDSENDEN = WM_USER + 56;
constexpr int WM_MAGIDEMPFANG = WM_USER + 57;
constexpr int WM_S88_MAX = WM_USER + 60;
constexpr int WM_S88_CHANGE = WM_USER + 61;
constexpr int WM_S88_ABFRAGE = WM_USER + 62;
constexpr int WM_S88_DATEN_OK = WM_USER + 63;
constexpr int WM_S88_CHANGE2 = WM_USER + 64;
constexpr int WM_DEBUG = WM_USER + 70;

// Name of a bus message ("WM_MAG"), empty for numbers the bus does not use.
QString NachrichtName(int Msg);

struct TNachricht {
  int Msg = 0;
  qint32 WParam = 0;
  qint32 LParam = 0;
  // The text of the text-carrying parameter (WM_PROJEKTNAME's wParam, the ECoS object id of the
  // driving messages, WM_MAGIDSENDEN's and the ECoS parsers' lParam).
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
