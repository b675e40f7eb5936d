#pragma once
// Shared pieces of the main window's tests: a probe window on the bus that records every message
// (and can answer the Central Station 2's end marks), and the recording services of the floors
// below the main window.

#include "BusRekorder.h"
#include "EinstellungenDienstProtokoll.h"
#include "FahrzeugDienstProtokoll.h"
#include "GleisBildDienstProtokoll.h"
#include "HaltestellenDienstProtokoll.h"
#include "TestProgramm.h"
#include "core/Nachrichten.h"
#include "plattform/System.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/RahmenDienste.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <stdexcept>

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

// Records what the main window asks of the floors below and answers it from its own fields: the
// recording services over the frame's answers (so the windows' own calls still reach the frame
// while a test runs) and a shell that counts the end of the program. Made after the program has
// started, since start-up installs the frame's services.
class TTestNachbarn {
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

  // Only the file names (the folder is the test's temporary program folder).
  QStringList Dateinamen() const {
    QStringList r;
    for (const QString &d : Geschrieben) r << d.section('/', -1);
    return r;
  }

  TTestNachbarn() {
    auto Schreiber = [this](const QString &D) { return Schreib(D); };
    GleisBild.BeiGleisplanSicherGeladen = [this] { return PlanGeladen; };
    GleisBild.BeiGleisplanSpeichern = Schreiber;
    GleisBild.BeiElementStellungMelden = [this](TGleisBildElement *, qint32 Nr, qint32 S) {
      if (StellungWirft) throw std::runtime_error("kaputt");
      Stellungen << Nr << S;
    };
    GleisBild.BeiEditorGleisplanSpeichern = [this] { ++EditorPlanGespeichert; };
    Einstellungen.BeiProjektDateiSchreiben = Schreiber;
    Einstellungen.BeiSystemDateiSchreiben = [this](const QString &P) { SystemDatei << P; };
    Einstellungen.BeiMaxZugeInAutomatic = [this] { return Max; };
    Einstellungen.BeiMaxZugeInAutomaticSetzen = [this](qint32 W) { Max = W; };
    Einstellungen.BeiFunktionsIconSatz = [this] { return IconSatz; };
    Einstellungen.BeiFunktionsIconSatzSetzen = [this](qint32 S) { IconSatz = S; };
    Fahrzeuge.BeiFahrzeugDatenbankLeer = [this] { return DatenbankLeer; };
    Fahrzeuge.BeiFahrzeugDatenbankLoks = [this] { return Loks; };
    Fahrzeuge.BeiFahrzeugHilfeKontextSetzen = [this](int K) { HilfeKontext = K; };
    Fahrzeuge.BeiZugdateiSicherGeladen = [this](const QString &) { return ZugeGeladen; };
    Fahrzeuge.BeiZugdateiSpeichern = Schreiber;
    Fahrzeuge.BeiLokLeisteAufbauen = [this] { ++LokLeisteAufgebaut; };
    Fahrzeuge.BeiZugeAnzeigen = [this] { ++ZugeAngezeigt; };
    Haltestellen.BeiHaltestellenSicherGeladen = [this] { return HaltestellenGeladen; };
    Haltestellen.BeiHaltestellenSpeichern = Schreiber;
    Haltestellen.BeiFahrstrassenSicherGeladen = [this] { return FahrstrassenGeladen; };
    Haltestellen.BeiFahrstrassenSpeichern = Schreiber;
    Haltestellen.BeiAutomaticTimerSetzen = [this](bool An) { AutomaticTimer << An; };
  }
  TTestNachbarn(const TTestNachbarn &) = delete;
  TTestNachbarn &operator=(const TTestNachbarn &) = delete;

  // The recording services (every call in Aufrufe).
  TEinstellungenDienstProtokoll<TRahmenEinstellungenDienst> Einstellungen;
  TFahrzeugDienstProtokoll<TRahmenFahrzeugDienst> Fahrzeuge;
  TGleisBildDienstProtokoll<TRahmenGleisBildDienst> GleisBild;
  THaltestellenDienstProtokoll<TRahmenHaltestellenDienst> Haltestellen;

private:
  // Opens and starts through the shell it replaces and counts the end of the program.
  class TZaehlShell : public TShellDienst {
  public:
    explicit TZaehlShell(int &Beendet) : FBeendet(Beendet), FVorher(ShellDienstSetzen(this)) {}
    ~TZaehlShell() override { ShellDienstSetzen(FVorher); }
    bool Oeffnen(const QString &DateiOderUrl) override { return Vorher().Oeffnen(DateiOderUrl); }
    bool Starten(const QString &Programm, const QStringList &Argumente) override {
      return Vorher().Starten(Programm, Argumente);
    }
    void Beenden() override { ++FBeendet; }

  private:
    TShellDienst &Vorher() {
      static TShellDienst Echt;
      return FVorher ? *FVorher : Echt;
    }
    int &FBeendet;
    TShellDienst *FVorher;
  };

  bool Schreib(const QString &D) {
    Geschrieben << D;
    return true;
  }
  TZaehlShell FShell{Beendet};
};

// Starts a program made with Starten false as the main block does. The default project gets its
// vehicle database first, so the start window's reading has no template message to show.
inline void KalvatronProgrammStarten(TTestProgramm &P, const QStringList &Argumente = {"Kalvatron"}) {
  QFile vorlage(P.Pfad("Data/Default.lda"));
  if (vorlage.open(QIODevice::ReadOnly)) P.DateiSchreiben("Projekte/Default/Fahrzeuge20.lda", vorlage.readAll());
  P.Start(Argumente);
}
