#pragma once
// Shared pieces of the main window's tests: a probe window on the bus that records every message
// (and can answer the Central Station 2's end marks), and a recording neighbour service.

#include "BusRekorder.h"
#include "TestProgramm.h"
#include "rahmen/KalvatronForm.h"
#include "core/Nachrichten.h"
#include "plattform/Zeitbasis.h"

#include <QFile>
#include <QList>
#include <QStringList>

// A window on the bus that records what it receives. With CS2Antworten it answers the end marks
// of WM_LOK_DATEN_1 / WM_LOK_DATEN_2 as the Central Station 2 window does.
class TSondenFenster : public TBusRekorder {
public:
  TSondenFenster() : TBusRekorder("SondenFenster") {
    BeiEmpfang = [this](const TNachricht &N) {
      if (!CS2Antworten) return;
      if (N.Msg == WM_LOK_DATEN_1 && N.WParam == 999) NachrichtAnAlle(WM_LOK_DATEN_CHANGE_1, 0, 0);
      if (N.Msg == WM_LOK_DATEN_2 && N.WParam == 999) NachrichtAnAlle(WM_LOK_DATEN_CHANGE_2, 0, 0);
    };
  }
  bool CS2Antworten = false;
};

// Records what the main window asks of the other parts of the program.
class TTestNachbarn : public TKalvatronNachbarn {
public:
  bool DatenbankLeer = true;
  QList<TLokDatenbankLok> Loks;
  bool PlanGeladen = true, HaltestellenGeladen = true, FahrstrassenGeladen = true, ZugeGeladen = true;
  QStringList Geschrieben; // file names written, in order
  QStringList SystemDatei; // project names written into the system file
  QList<qint32> Stellungen; // accessory number, position of each reported position
  bool StellungWirft = false;
  int LokLeisteAufgebaut = 0;
  int ZugeAngezeigt = 0;
  int EditorPlanGespeichert = 0;
  int Beendet = 0;
  QList<bool> AutomaticTimer;
  qint32 Max = 7;
  qint32 IconSatz = 2;
  int HilfeKontext = 0;

  bool FahrzeugDatenbankLeer() override { return DatenbankLeer; }
  QList<TLokDatenbankLok> FahrzeugDatenbankLoks() override { return Loks; }
  bool GleisplanSicherGeladen() override { return PlanGeladen; }
  bool GleisplanSpeichern(const QString &D) override { return Schreib(D); }
  bool HaltestellenSicherGeladen() override { return HaltestellenGeladen; }
  bool HaltestellenSpeichern(const QString &D) override { return Schreib(D); }
  bool FahrstrassenSicherGeladen() override { return FahrstrassenGeladen; }
  bool FahrstrassenSpeichern(const QString &D) override { return Schreib(D); }
  bool ZugdateiSicherGeladen() override { return ZugeGeladen; }
  bool ZugdateiSpeichern(const QString &D) override { return Schreib(D); }
  bool ProjektDateiSchreiben(const QString &D) override { return Schreib(D); }
  void SystemDateiSchreiben(const QString &P) override { SystemDatei << P; }
  qint32 MaxZugeInAutomatic() override { return Max; }
  void MaxZugeInAutomaticSetzen(qint32 W) override { Max = W; }
  qint32 FunktionsIconSatz() override { return IconSatz; }
  void FunktionsIconSatzSetzen(qint32 S) override { IconSatz = S; }
  void AutomaticTimerSetzen(bool An) override { AutomaticTimer << An; }
  void ElementStellungMelden(TGleisBildElement *, qint32 Nr, qint32 S) override {
    if (StellungWirft) throw std::runtime_error("kaputt");
    Stellungen << Nr << S;
  }
  void LokLeisteAufbauen() override { ++LokLeisteAufgebaut; }
  void ZugeAnzeigen() override { ++ZugeAngezeigt; }
  void EditorGleisplanSpeichern() override { ++EditorPlanGespeichert; }
  void FahrzeugHilfeKontextSetzen(int K) override { HilfeKontext = K; }
  void AnwendungBeenden() override { ++Beendet; }

  // Only the file names (the folder is the test's temporary program folder).
  QStringList Dateinamen() const {
    QStringList r;
    for (const QString &d : Geschrieben) r << d.section('/', -1);
    return r;
  }

  TTestNachbarn() { FAlt = KalvatronNachbarnSetzen(this); }
  ~TTestNachbarn() override { KalvatronNachbarnSetzen(FAlt); }

private:
  bool Schreib(const QString &D) {
    Geschrieben << D;
    return true;
  }
  TKalvatronNachbarn *FAlt = nullptr;
};

// Starts a program made with Starten false as the main block does. The default project gets its
// vehicle database first, so the start window's reading has no template message to show.
inline void KalvatronProgrammStarten(TTestProgramm &P, const QStringList &Argumente = {"Kalvatron"}) {
  QFile vorlage(P.Pfad("Data/Default.lda"));
  if (vorlage.open(QIODevice::ReadOnly)) P.DateiSchreiben("Projekte/Default/Fahrzeuge20.lda", vorlage.readAll());
  P.Start(Argumente);
}
