#include "rahmen/Start.h"

#include "core/StationsVerbindung.h"

#include "core/Daten.h"
#include "rahmen/DebugForm.h"
#include "core/Einstellungen.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/LogBuchForm.h"
#include "rahmen/RahmenDienste.h"
#include "rahmen/SystemForm.h"
#include "plattform/Dialoge.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/AblaufSteuerungAusfuhrenForm.h"
#include "ablauf/AblaufSteuerungForm.h"
#include "ablauf/DiagnoseForm.h"
#include "ablauf/FahrplanAusfuhrenForm.h"
#include "ablauf/FahrplanEditorForm.h"
#include "ablauf/UhrForm.h"
#include "fahrzeuge/BildEditorForm.h"
#include "fahrzeuge/BildForm.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/WebForm.h"
#include "fahrzeuge/ZugEditForm.h"
#include "gleisbild/CarSystemForm.h"
#include "gleisbild/DrehscheibeForm.h"
#include "gleisbild/FormRuckmeldekontakte.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/FahrstrasseCheckForm.h"
#include "haltestellen/HaltestellenForm.h"
#include "haltestellen/ZugVerfolgungForm.h"
#include "haltestellen/ZugdatenForm.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "plattform/SeriellePorts.h"
#include "zentralen/ecos/ProtokolCS1Form.h"
#include "zentralen/cs2/ProtokolCS2Form.h"
#include "zentralen/ecos/ProtokolEC1Form.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/ib/ProtokolIB1Form.h"

#include <QApplication>

const QString AnwendungsTitel = "Kalvatron ";

void KommandozeileAuswerten(const QStringList &Argumente) {
  StartMitParameter = Argumente.size() > 1;
  StartDatenbankDatei.clear();
  if (!StartMitParameter) return;
  for (const QString &a : Argumente)
    if (a.startsWith("-d")) StartDatenbankDatei = a.mid(2) + ".lda";
}

void ModuleInitialisieren() {
  EinstellungenInitialisieren();
  DatenInitialisieren();
  GleisBildDatenInitialisieren();
  HelpKontext = 1001;
  // A project made before this start is an ordinary one now.
  NeuesProjekt = false;
  // No station is in play until a kernel reports its link; nothing a run before held is sent.
  StationsVerbindungZuruecksetzen();
}

namespace {
template <class T> void Erstellen(T *&Instanz) { Instanz = new T; }
template <class T> void Freigeben(T *&Instanz) {
  delete Instanz;
  Instanz = nullptr;
}
} // namespace

void FensterErstellen() {
  // The services first: a window that writes to the log book while the windows are being created
  // reaches the book as soon as it exists.
  RahmenDiensteInstallieren();
  Erstellen(KalvatronForm);
  Erstellen(ProtokolIB1Form);
  Erstellen(DebugForm);
  Erstellen(SystemForm);
  Erstellen(InfoForm);
  Erstellen(ZugVerfolgungForm);
  Erstellen(HaltestellenForm);
  Erstellen(ZugdatenForm);
  Erstellen(ZugEditForm);
  Erstellen(LogBuchForm);
  Erstellen(ZugsteuerungForm);
  Erstellen(AblaufSteuerungForm);
  Erstellen(AblaufSteuerungAusfuhrenForm);
  Erstellen(FormRuckmeldekontakte);
  Erstellen(BildForm);
  Erstellen(CarSystemForm);
  Erstellen(FahrplanEditorForm);
  Erstellen(UhrForm);
  Erstellen(DrehscheibeForm);
  Erstellen(FahrzeugForm);
  Erstellen(BildEditorForm);
  Erstellen(FahrplanAusfuhrenForm);
  Erstellen(WebForm);
  Erstellen(FahrstrasseCheckForm);
  Erstellen(DiagnoseForm);
  Erstellen(ProtokolCS2Form);
  Erstellen(ProtokolEC2Form);
  Erstellen(ProtokolCS1Form);
  Erstellen(ProtokolEC1Form);
}

void FensterFreigeben() {
  // the executor first: none of its timers or watchers may fire into a freed window
  AblaufAusfuehrungFreigeben();
  Freigeben(ProtokolEC1Form);
  Freigeben(ProtokolCS1Form);
  Freigeben(ProtokolEC2Form);
  Freigeben(ProtokolCS2Form);
  Freigeben(DiagnoseForm);
  Freigeben(FahrstrasseCheckForm);
  Freigeben(WebForm);
  Freigeben(FahrplanAusfuhrenForm);
  Freigeben(BildEditorForm);
  Freigeben(FahrzeugForm);
  Freigeben(DrehscheibeForm);
  Freigeben(UhrForm);
  Freigeben(FahrplanEditorForm);
  Freigeben(CarSystemForm);
  Freigeben(BildForm);
  Freigeben(FormRuckmeldekontakte);
  Freigeben(AblaufSteuerungAusfuhrenForm);
  Freigeben(AblaufSteuerungForm);
  Freigeben(ZugsteuerungForm);
  DebugAktiv = false;
  Freigeben(LogBuchForm);
  Freigeben(ZugEditForm);
  Freigeben(ZugdatenForm);
  Freigeben(HaltestellenForm);
  Freigeben(ZugVerfolgungForm);
  Freigeben(InfoForm);
  Freigeben(SystemForm);
  Freigeben(DebugForm);
  Freigeben(ProtokolIB1Form);
  Freigeben(KalvatronForm);
  RahmenDiensteEntfernen();
}

void ErsteFensterZeigen() {
  if (!StartMitParameter) {
    KalvatronForm->showMaximized();
    InfoForm->show();
    InfoForm->raise();
    InfoForm->activateWindow();
  } else {
    KalvatronForm->hide();
    FahrzeugForm->show();
    FahrzeugForm->raise();
    FahrzeugForm->activateWindow();
  }
}

void ProgrammStarten(const QStringList &Argumente) {
  // The Intellibox window lists the serial ports when it is made; the listing runs meanwhile.
  SeriellePortsVorbereiten();
  ModuleInitialisieren();
  if (QCoreApplication::instance()) QCoreApplication::setApplicationName(AnwendungsTitel);
  // A box belongs to the window the user works in (plattform/Dialoge.h).
  DialogEignerVerfolgen();
  FensterErstellen();
  KommandozeileAuswerten(Argumente);
  ErsteFensterZeigen();
}
