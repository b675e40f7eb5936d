#include "core/Bus.h"

#include "core/Ablehnungen.h"
#include "core/LogBuch.h"
#include "plattform/HauptThread.h"

#include <exception>

namespace {
QList<TNachrichtEmpfaenger *> &Liste() {
  static QList<TNachrichtEmpfaenger *> l;
  return l;
}

struct TName { int Msg; const char *Name; };
const TName Namen[] = {
    {WM_SHOWPROTOKOL, "WM_SHOWPROTOKOL"}, {WM_VERBINDEN, "WM_VERBINDEN"},
    {WM_VERBUNDEN, "WM_VERBUNDEN"}, {WM_TRENNEN, "WM_TRENNEN"}, {WM_GETRENNT, "WM_GETRENNT"},
    {WM_POWERON, "WM_POWERON"}, {WM_RECIEVE_POWERON, "WM_RECIEVE_POWERON"},
    {WM_POWEROFF, "WM_POWEROFF"}, {WM_RECIEVE_POWEROFF, "WM_RECIEVE_POWEROFF"},
    {WM_VERBINDENFERTIG, "WM_VERBINDENFERTIG"}, {WM_LOKDATENBANK, "WM_LOKDATENBANK"},
    {WM_VERBINDENERROR, "WM_VERBINDENERROR"}, {WM_POWERONSTART, "WM_POWERONSTART"},
    {WM_PROJEKTNAME, "WM_PROJEKTNAME"}, {WM_LOKSPEED, "WM_LOKSPEED"}, {WM_LOKDIR, "WM_LOKDIR"},
    {WM_LOKFUNK, "WM_LOKFUNK"}, {WM_LOKSPEED_CHANGE, "WM_LOKSPEED_CHANGE"},
    {WM_LOKDIR_CHANGE, "WM_LOKDIR_CHANGE"}, {WM_LOKFUNK_CHANGE, "WM_LOKFUNK_CHANGE"},
    {WM_LOK_DATEN_1, "WM_LOK_DATEN_1"}, {WM_LOK_DATEN_CHANGE_1, "WM_LOK_DATEN_CHANGE_1"},
    {WM_LOK_DATEN_2, "WM_LOK_DATEN_2"}, {WM_LOK_DATEN_CHANGE_2, "WM_LOK_DATEN_CHANGE_2"},
    {WM_LOKVERGLEICHEN, "WM_LOKVERGLEICHEN"}, {WM_LOKECOSID, "WM_LOKECOSID"},
    {WM_LOKECOSID_OK, "WM_LOKECOSID_OK"}, {WM_LOKECOSID_ZUGZUWEISEN, "WM_LOKECOSID_ZUGZUWEISEN"},
    {WM_LOCOADDR, "WM_LOCOADDR"}, {WM_LOCONAME, "WM_LOCONAME"},
    {WM_LOCOPROTOCOL, "WM_LOCOPROTOCOL"}, {WM_LOCODESC, "WM_LOCODESC"},
    {WM_LOCOFUNCDESC, "WM_LOCOFUNCDESC"}, {WM_LOCOFUNCEXIST, "WM_LOCOFUNCEXIST"},
    {WM_MAG, "WM_MAG"}, {WM_MAG_CHANGE, "WM_MAG_CHANGE"}, {WM_MAG_DATEN_OK, "WM_MAG_DATEN_OK"},
    {WM_MAGVERGLEICHEN, "WM_MAGVERGLEICHEN"}, {WM_MAGIDSENDEN, "WM_MAGIDSENDEN"},
    {WM_MAGIDEMPFANG, "WM_MAGIDEMPFANG"}, {WM_MAG_ABGELEHNT, "WM_MAG_ABGELEHNT"},
    {WM_MAG_ANGENOMMEN, "WM_MAG_ANGENOMMEN"}, {WM_LOK_ABGELEHNT, "WM_LOK_ABGELEHNT"}, {WM_S88_MAX, "WM_S88_MAX"},
    {WM_S88_CHANGE, "WM_S88_CHANGE"}, {WM_S88_ABFRAGE, "WM_S88_ABFRAGE"},
    {WM_S88_DATEN_OK, "WM_S88_DATEN_OK"}, {WM_S88_CHANGE2, "WM_S88_CHANGE2"},
    {WM_DEBUG, "WM_DEBUG"},
};
} // namespace

QString NachrichtName(int Msg) {
  for (const TName &n : Namen)
    if (n.Msg == Msg) return QString::fromLatin1(n.Name);
  return QString();
}

TNachrichtEmpfaenger::~TNachrichtEmpfaenger() { Liste().removeAll(this); }

void TNachrichtEmpfaenger::NachrichtEmpfangen(const TNachricht &) {}

void TNachrichtEmpfaenger::AmBusAnmelden() {
  if (!Liste().contains(this)) Liste().append(this);
}

void TNachrichtEmpfaenger::VomBusAbmelden() { Liste().removeAll(this); }

const QList<TNachrichtEmpfaenger *> &EmpfaengerListe() { return Liste(); }

void NachrichtSenden(TNachrichtEmpfaenger *Empfaenger, const TNachricht &N) {
  if (!Empfaenger) return;
  try {
    Empfaenger->NachrichtEmpfangen(N);
  } catch (const std::exception &e) {
    const QString t = QString("%1 in %2: %3").arg(NachrichtName(N.Msg), Empfaenger->EmpfaengerName(),
                                                  QString::fromLocal8Bit(e.what()));
    DebugAusgabe(t);
    LogBuchEintrag(t, 1);
  } catch (...) {
    const QString t =
        QString("%1 in %2: unbekannter Fehler").arg(NachrichtName(N.Msg), Empfaenger->EmpfaengerName());
    DebugAusgabe(t);
    LogBuchEintrag(t, 1);
  }
}

void NachrichtAnAlle(const TNachricht &N) {
  HauptThreadPruefen();
  const QList<TNachrichtEmpfaenger *> &l = Liste();
  const int anzahl = int(l.size());
  for (int i = 0; i < anzahl && i < l.size(); ++i) NachrichtSenden(l[i], N);
}

void NachrichtAnAlle(int Msg, qint32 WParam, qint32 LParam) {
  TNachricht N;
  N.Msg = Msg;
  N.WParam = WParam;
  N.LParam = LParam;
  NachrichtAnAlle(N);
}

void NachrichtAnAlle(int Msg, qint32 WParam, qint32 LParam, const QString &Text) {
  TNachricht N;
  N.Msg = Msg;
  N.WParam = WParam;
  N.LParam = LParam;
  N.Text = Text;
  NachrichtAnAlle(N);
}

void MagnetArtikelAbgelehnt(qint32 Nr, qint32 Stellung, const QString &Grund, qint32 AntwortFristMs) {
  MagnetArtikelAblehnungEintragen(Nr, Grund, AntwortFristMs);
  if (Stellung >= 0) NachrichtAnAlle(WM_MAG_CHANGE, Nr, Stellung);
  NachrichtAnAlle(WM_MAG_ABGELEHNT, Nr, Stellung >= 0 ? Stellung : -1, Grund);
}

void MagnetArtikelAngenommen(qint32 Nr, qint32 Stellung) {
  MagnetArtikelAblehnungAustragen(Nr);
  NachrichtAnAlle(WM_MAG_ANGENOMMEN, Nr, Stellung);
}

void LokBefehlAbgelehnt(qint32 Adresse, const QString &Grund) {
  LokAblehnungEintragen(Adresse, Grund);
  NachrichtAnAlle(WM_LOK_ABGELEHNT, Adresse, 0, Grund);
}

void LokBefehlAngenommen(qint32 Adresse) { LokAblehnungAustragen(Adresse); }
