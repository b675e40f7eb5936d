/*
 * Runs sequence programs in an executor slot. Laden takes a shared hold on a program and lists its
 * tasks as rows. Starten copies the tasks into AufgabenListe and enables Timer, and each tick
 * Schritt works on the first copy until it is finished; the run ends when the copy marked
 * LetzteAufgabe completes. A task acts at once, waits across ticks by WarteZustand, or hands its
 * action to a contact or route watcher polled through TZeitBasis. FGeneration, raised by Laden and
 * Starten, makes watchers of an older run end quietly. Findings go through BefundMelden and the
 * error box, whose answers set FehlerZustand and restart the timer.
 */
#include "ablauf/AblaufSlot.h"

#include "ablauf/AblaufAusfuehrung.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "plattform/Dialoge.h"

#include "core/Daten.h"
#include "core/FahrstrassenBefehl.h"
#include "core/Hilfsfunktionen.h"
#include "core/LogBuch.h"
#include "core/Sound.h"
#include "core/StationsVerbindung.h"
#include "plattform/Pfade.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "core/Nachrichten.h"
#include "core/Einstellungen.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/ZugsteuerungForm.h"

#include <QFileInfo>
#include <QPointer>
#include <QTime>

TAblaufEinstellungen AblaufEinstellungen;
bool FahrplanAblaufLauft = false;
qint32 AblaufZusatzDelay1 = 0;
// A replaceable clock for the log texts. By default it gives the current time as hh:mm:ss, which
// Sternzeit wraps in stars.
std::function<QString()> AblaufUhrzeit = [] { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")); };

namespace {
// Fixed per-kind switches read through Art. Entry 1 belongs to slot number 2, and entry 0 to every
// other number (see AblaufSlotArt).
const TAblaufSlotArt SlotArten[2] = {
    {1, false, true, true, true},
    {2, true, false, false, false},
};

QString Sternzeit() { return QLatin1Char('*') + AblaufUhrzeit() + QLatin1Char('*'); }

// The finding of a route the station's refusal of one of its turnouts released.
QString AblehnungsBefund(const TFahrstrasse &f) {
  // AbgelehnteWeiche and AblehnungsGrund are read from the route. The same text goes to the route
  // watcher's row and to Warten's finding.
  return "Fehler - Weiche " + QString::number(f.AbgelehnteWeiche) + " von der Zentrale abgelehnt : " + f.AblehnungsGrund;
}

THaltestelle *AufgabeHaltestelle(const TAblaufSteuerungAufgabe &T) { return AblaufHaltestelle(T); }

// Every train of ZugListe with the task's address, with its index.
QList<QPair<int, TZug *>> AufgabeZuege(const TAblaufSteuerungAufgabe &T) {
  QList<QPair<int, TZug *>> l;
  for (int i = 0; i < ZugListe.size(); ++i)
    if (ZugListe[i] && ZugListe[i]->Adresse == T.LokAdresse) l << qMakePair(i, ZugListe[i]);
  return l;
}

// A train command made by the executor: stop and route 999, so no route's purge takes it.
TBefehlZeiger ZugBefehl(qint32 Auswahl, qint32 Speed, int Index, qint32 Kontakt = 0, qint32 WarteZeit = 0,
                        const QString &Text = QString()) {
  return NeuerFahrstrassenBefehl(AblaufKeinIndex, AblaufKeinIndex, BefehlZug, Auswahl, Speed, WarteZeit, Kontakt, Index,
                                 Text);
}
// The element that switches the task's accessory, nullptr when the table is not built or has none.
TGleisBildElement *AufgabeMagnet(const TAblaufSteuerungAufgabe &T) {
  if (!MagnetArtikelListeGefuellt || T.MagnetArtNr < 1 || T.MagnetArtNr > AnzahlMagnetArtikel) return nullptr;
  return MagnetArtikelListe.Element(T.MagnetArtNr);
}
bool IstBlockAnzeige(const TGleisBildElement *e) { return e && e->GleisBildNr >= 99; }

// Switches accessory MagnetArtNr to Stellung: a block display's matching signal(s), any other
// element by its Stellen, without an element by WM_MAG to every window.
void MagnetSchalten(TGleisBildElement *e, qint32 MagnetArtNr, qint32 Stellung) {
  if (!e) {
    NachrichtAnAlle(WM_MAG, MagnetArtNr, Stellung);
  } else if (IstBlockAnzeige(e)) {
    if (e->MagnetArtNr0 == MagnetArtNr) e->SetSignalLinks(Stellung);
    if (e->MagnetArtNr1 == MagnetArtNr) e->SetSignalRechts(Stellung);
  } else {
    e->Stellen(Stellung);
  }
}

// Switches accessory MagnetArtNr at once and gives the task's status line: the turnout, the block
// display's signal or the accessory without element "gestellt"; empty for a block display with
// no signal of that number.
QString MagnetSofortSchalten(TGleisBildElement *e, qint32 MagnetArtNr, qint32 Stellung) {
  // The time is taken before switching. For a block display, a match on MagnetArtNr1 overwrites a
  // match on MagnetArtNr0, so the last matching signal names the line.
  const QString Zeit = Sternzeit();
  QString Text;
  if (!e) {
    Text = Zeit + " Magnet Artikel " + QString::number(MagnetArtNr) + " gestellt ";
  } else if (!IstBlockAnzeige(e)) {
    Text = Zeit + " Weiche : " + QString::number(e->MagnetArtNr) + " gestellt";
  } else {
    if (e->MagnetArtNr0 == MagnetArtNr) Text = Zeit + " Signal : " + QString::number(e->MagnetArtNr0) + " gestellt";
    if (e->MagnetArtNr1 == MagnetArtNr) Text = Zeit + " Signal : " + QString::number(e->MagnetArtNr1) + " gestellt";
  }
  MagnetSchalten(e, MagnetArtNr, Stellung);
  return Text;
}

// These markers are written into the task copy's Info. Warten case 2 follows a train only while
// Info equals InfoNachKontakt.
const QString InfoNachKontakt = QStringLiteral("Nach Kontakt Lauft");
const QString InfoFahrstrasseLauft = QStringLiteral("Fahrstrasse Lauft");
// A prefix of a FahrstrasseMoeglich reason that FahrstrasseAusfuehren treats as a finding. It is
// compared untrimmed and reported trimmed.
const QString AndereFahrstrasse = QStringLiteral("Min 1 Element in andere Fahrstrasse ");

TGleisBildElement *Anzeige(THaltestelle *h) { return h ? h->HaltestelleElement.data() : nullptr; }
} // namespace

THaltestelle *AblaufHaltestelle(const TAblaufSteuerungAufgabe &T) {
  // Any index outside the list, negative ones included, gives nullptr. An empty entry gives
  // nullptr as well.
  if (T.HaltestelleIdx < 0 || T.HaltestelleIdx >= HaltestelleListe.size()) return nullptr;
  return HaltestelleListe[T.HaltestelleIdx];
}

TFahrstrasse *AblaufFahrstrasse(const TAblaufSteuerungAufgabe &T) {
  THaltestelle *h = AblaufHaltestelle(T);
  return h ? h->Fahrstrasse(T.FahrstrasseIdx) : nullptr;
}

const TAblaufSlotArt &AblaufSlotArt(int Nummer) { return SlotArten[Nummer == 2 ? 1 : 0]; }

TZug *AblaufZug(qint32 LokAdresse) {
  // Keeps the last train in ZugListe with the address, because later matches overwrite Gefunden.
  // Returns nullptr when no train matches.
  TZug *Gefunden = nullptr;
  for (TZug *z : std::as_const(ZugListe))
    if (z && z->Adresse == LokAdresse) Gefunden = z;
  return Gefunden;
}

TAblaufSlot::TAblaufSlot(int Nummer) : Art(AblaufSlotArt(Nummer)) {
  // Each timer tick runs one step of the loaded program.
  Timer.OnTimer = [this] { Schritt(); };
}

TAblaufSlot::~TAblaufSlot() {
  // Pending contact and route watchers capture this, so they are cancelled before the slot goes
  // away. A held accessory command is dropped too.
  for (TZeitBasis::JobId j : std::as_const(FWaechterJobs)) TZeitBasis::Instanz().Abbrechen(j);
  StationsBefehlVerwerfen(FGehaltenerMagnet.Id);
}

void TAblaufSlot::MagnetGehaltenVerwerfen() {
  // Drops the station's held command, if any, and resets the record so no task counts as held.
  StationsBefehlVerwerfen(FGehaltenerMagnet.Id);
  FGehaltenerMagnet = TGehaltenerMagnet();
}

void TAblaufSlot::Abbrechen() {
  // An abort needs the timer running. SchrittDurchfuehren then finishes one copy per tick without
  // acting, until the LetzteAufgabe copy calls ProgrammEnde. WaechterAbbrechen makes pending
  // watchers end without acting.
  ProgrammAbbrechen = true;
  WaechterAbbrechen = true;
  ProgrammLaeuft = false;
  ProgrammGeladen = false;
  if (AblaufProgramm) {
    AblaufProgramm->Laeuft = false;
    // Buttons are released while AblaufProgramm is still set, because TastenFreigeben reads its
    // Name.
    TastenFreigeben();
  }
  AblaufProgramm.reset();
  if (FehlerBox.Sichtbar) { // halted on the box: the timer carries the abort out
    FehlerBox.Sichtbar = false;
    Timer.SetEnabled(true);
  }
  ListeFuellen();
}

void TAblaufSlot::TastenFreigeben() {
  if (Besitzer && AblaufProgramm) Besitzer->ProgrammTastenFreigeben(AblaufProgramm->Name);
}

void TAblaufSlot::ListeFuellen() {
  if (Besitzer) Besitzer->ProgrammListeFuellen();
}

void TAblaufSlot::StartenOderWeiter() {
  if (ProgrammPause) Weiter();
  else Starten();
}

bool TAblaufSlot::Laden(TAblaufSteuerungProgramm *Programm) {
  // Refused while a program is held or a watcher from an earlier run is still pending. Also
  // refused when AblaufProgrammHalten gives no hold.
  if (AblaufProgramm || WaechterAnzahl != 0) return false;
  std::shared_ptr<TAblaufSteuerungProgramm> Gehalten = AblaufProgrammHalten(Programm);
  if (!Gehalten) return false;
  AufgabenZeilen.clear();
  Logbuch.clear();
  SlotAusgewaehlt = true;
  ProgrammGeladen = true;
  ProgrammLaeuft = false;
  ProgrammPause = false;
  WaechterAbbrechen = false;
  ++FGeneration; // a route watcher of an earlier run writes into no line of this one
  Timer.SetEnabled(false);
  AblaufProgramm = Gehalten;
  // One row per task in program order. Inactive tasks are red with " Nicht Aktiv", and Weiter
  // tasks get " Weiter". AufgabeZeile later colours these rows by position.
  for (const auto &a : AblaufProgramm->ProgrammAufgaben) {
    if (!a->Aktiv) AufgabeZeileAnfuegen(a->Name + " Nicht Aktiv", 1);
    else if (a->Weiter) AufgabeZeileAnfuegen(a->Name + " Weiter", 0);
    else AufgabeZeileAnfuegen(a->Name, 0);
  }
  return true;
}

void TAblaufSlot::Entladen() {
  // Refused while the program runs or any watcher is pending. A slot ended by ProgrammEnde still
  // unloads, which clears its log.
  if (ProgrammLaeuft || WaechterAnzahl != 0) return;
  ProgrammGeladen = false;
  AufgabenZeilen.clear();
  Logbuch.clear();
  TastenFreigeben();
  AblaufProgramm.reset();
  ListeFuellen();
}

// The error box's three answers, each restarting the timer that BefundMelden stopped. 1 retries
// without a new report, and 2 also sets ProgrammAbbrechen. 3 retries and lets
// FahrstrasseAusfuehren remove the train from the target stop.
void TAblaufSlot::FehlerWarten() {
  FehlerZustand = 1;
  FehlerBox.Sichtbar = false;
  Timer.SetEnabled(true);
}

void TAblaufSlot::FehlerAbbrechen() {
  FehlerZustand = 2;
  FehlerBox.Sichtbar = false;
  ProgrammAbbrechen = true;
  Timer.SetEnabled(true);
}

void TAblaufSlot::FehlerLokLoeschen() {
  FehlerZustand = 3;
  FehlerBox.Sichtbar = false;
  Timer.SetEnabled(true);
}

void TAblaufSlot::FahrstrassenWaechterStarten(TZug *Zug, qint32 LogZeile, const QString &Text, TFahrstrasse *Fahrstrasse) {
  // State shared by the look lambda across ticks. The train, route and log row are fixed at start,
  // and the Gemeldet flags stop each running or waiting text from being written twice.
  auto W = std::make_shared<TThreatFahrstrasse>();
  W->Zug = Zug;
  W->Fahrstrasse = Fahrstrasse;
  W->Slot = Art.Nummer;
  W->LogZeile = LogZeile;
  W->Text = Text;
  // The job id lives in a shared cell because the periodic callback must cancel itself, and the id
  // exists only after Periodisch returns.
  auto Job = std::make_shared<TZeitBasis::JobId>(0);
  const quint64 Generation = FGeneration;
  // one look; true when the watcher has ended
  auto Schauen = [this, W, Generation] {
    // Ends quietly when there is no train, on an abort, or once Laden or Starten has raised
    // FGeneration. This way an old watcher never writes into a new log.
    if (!W->Zug || WaechterAbbrechen || Generation != FGeneration) return true;
    const qint32 Status = W->Zug->ZugStatus;
    if (Status == 0 && W->Fahrstrasse && W->Fahrstrasse->AbgelehnteWeiche != 0) {
      // released because the station refused a turnout: no success
      LogbuchZeileSetzen(Sternzeit() + W->Text + " - " + AblehnungsBefund(*W->Fahrstrasse), W->LogZeile, AblaufFarbeRot);
      return true;
    }
    if (Status == 0) {
      LogbuchZeileSetzen(Sternzeit() + W->Text + " Beendet", W->LogZeile, AblaufFarbeGruen);
      return true;
    }
    // Status 2 and status 3 each rewrite the row once. The watcher keeps polling until status 0.
    if (Status == 2 && !W->FaehrtGemeldet) {
      W->FaehrtGemeldet = true;
      LogbuchZeileSetzen(Sternzeit() + W->Text + QString::fromUtf8(" Zug fährt"), W->LogZeile, AblaufFarbeBlau);
    }
    if (Status == 3 && !W->WartetGemeldet) {
      W->WartetGemeldet = true;
      LogbuchZeileSetzen(Sternzeit() + W->Text + " Zug Wartet", W->LogZeile, AblaufFarbeBlau);
    }
    return false;
  };
  // A watcher that ends on its first look never gets a job.
  if (Schauen()) return;
  *Job = TZeitBasis::Instanz().Periodisch(500, [this, Job, Schauen] {
    const bool Ende = Schauen();
    AnzeigeMelden();
    if (!Ende) return;
    TZeitBasis::Instanz().Abbrechen(*Job);
    FWaechterJobs.remove(*Job);
  });
  FWaechterJobs.insert(*Job);
}

void TAblaufSlot::WaechterStarten(qint32 KontaktNr, qint32 WarteZeit, std::function<void()> Aktion) {
  // Raised here and lowered only in Ende. While it is above zero, Laden and Entladen refuse.
  ++WaechterAnzahl;
  auto Zustand = std::make_shared<TZeitBasis::JobId>(0);
  const quint64 Generation = FGeneration;
  // Beendet is true when an abort was requested or a newer run has started.
  auto Beendet = [this, Generation] { return WaechterAbbrechen || Generation != FGeneration; };
  // Ende unregisters whichever job currently sits in Zustand and lowers the count. It runs once
  // per watcher, either from the poll on abort or from the one-shot job.
  auto Ende = [this, Zustand] {
    FWaechterJobs.remove(*Zustand);
    --WaechterAnzahl;
    // the last watcher of a slot that does not run: its commands change (abort only until now)
    if (WaechterAnzahl == 0 && !ProgrammLaeuft) StatusMelden();
    AnzeigeMelden();
  };
  auto Schauen = [this, Zustand, KontaktNr, WarteZeit, Aktion, Beendet, Ende] {
    // While the contact is free, polling goes on until an abort or a newer run. A contact that is
    // never occupied keeps the watcher, and so WaechterAnzahl, alive.
    if (!GleisKontaktListe.Belegt(KontaktNr)) {
      if (Beendet()) {
        TZeitBasis::Instanz().Abbrechen(*Zustand);
        Ende();
      }
      return;
    }
    // Once the contact is occupied, the poll is replaced by a single job after WarteZeit. It
    // reuses the Zustand cell, so the destructor and Ende always see the current id.
    TZeitBasis::Instanz().Abbrechen(*Zustand);
    FWaechterJobs.remove(*Zustand);
    *Zustand = TZeitBasis::Instanz().Einmal(WarteZeit, [Aktion, Beendet, Ende] {
      const bool Abgebrochen = Beendet(); // an abort during the wait keeps the accessory as it is
      Ende();
      if (!Abgebrochen) Aktion();
    });
    FWaechterJobs.insert(*Zustand);
  };
  *Zustand = TZeitBasis::Instanz().Periodisch(500, Schauen);
  FWaechterJobs.insert(*Zustand);
  Schauen(); // the first look at once
}

bool TAblaufSlot::Starten() {
  // Fails with no program or an empty task list, which also keeps the first() and last() calls
  // below in range.
  if (!AblaufProgramm || AblaufProgramm->ProgrammAufgaben.empty()) return false;
  AufgabenListe.clear();
  MagnetGehaltenVerwerfen();
  Logbuch.clear();
  Timer.SetEnabled(false);
  const QString Gestartet = AblaufUhrzeit() + " Ablaufsteuerung : " + AblaufProgramm->Name + " gestartet";
  LogBuchEintrag(Gestartet, 2);
  LogbuchZeileAnfuegen(Gestartet);
  // Each task is copied, so the run's changes never reach the program's own tasks (the rewritten
  // Stellung, Info, ZeileAngezeigt).
  for (const auto &a : AblaufProgramm->ProgrammAufgaben) {
    auto Kopie = std::make_shared<TAblaufSteuerungAufgabe>(*a);
    Kopie->ZeileAngezeigt = false;
    Kopie->LetzteAufgabe = false;
    AufgabenListe << Kopie;
  }
  // Marks the copy whose completion ends the run.
  AufgabenListe.last()->LetzteAufgabe = true;
  // RestDelay counts the ticks before the first task acts (see SchrittDurchfuehren).
  RestDelay = AufgabenListe.first()->Delay;
  AufgabeZeile = 0;
  WarteZustand = 0;
  FehlerZustand = 0;
  ProgrammAbbrechen = false;
  ProgrammPause = false;
  ProgrammLaeuft = true;
  // Raising the generation here, as in Laden, ends the watchers left over from the previous run.
  ++FGeneration;
  AblaufProgramm->Laeuft = true;
  FOhneFahrstrasseGemeldet = false;
  FAblehnungsZeile.clear();
  FehlerBox.Sichtbar = false;
  if (Besitzer) Besitzer->ProgrammTastenMarkieren(AblaufProgramm->Name, Art.Nummer);
  Timer.SetEnabled(true);
  return true;
}

void TAblaufSlot::AufgabeZeileAnfuegen(const QString &Text, qint32 Stil) {
  // Style 1 (an inactive task) gives a red row whose third field is 1. Every other style gives a
  // plain row with 0.
  AufgabenZeilen << TAblaufZeile{Text, Stil == 1 ? AblaufFarbeRot : AblaufFarbeKeine, Stil == 1 ? 1 : 0};
}

void TAblaufSlot::LogbuchZeileAnfuegen(const QString &Text, qint32 Farbe) {
  // A negative colour repeats the last line's colour, or no colour on an empty log.
  if (Farbe < 0) Farbe = Logbuch.isEmpty() ? AblaufFarbeKeine : Logbuch.last().Farbe;
  Logbuch << TAblaufZeile{Text, Farbe};
}

void TAblaufSlot::Pause() {
  // Only a running, unpaused slot pauses. Stopping Timer freezes the current copy, its RestDelay
  // and its WarteZustand, while watchers on TZeitBasis keep polling.
  if (!ProgrammLaeuft || ProgrammPause) return;
  ProgrammPause = true;
  Timer.SetEnabled(false);
  LogbuchZeileAnfuegen(AblaufUhrzeit() + QStringLiteral(" AblaufSteuerung %1 - Pause durch Benutzer").arg(Art.Nummer),
                       AblaufFarbeGruen);
  LogbuchZeileAnfuegen(" " + QString(54, QLatin1Char('*')), AblaufFarbeGruen);
}

void TAblaufSlot::Weiter() {
  // Resumes only from a pause, and the frozen copy continues where it stopped.
  if (!ProgrammPause) return;
  ProgrammLaeuft = true;
  ProgrammPause = false;
  LogbuchZeileAnfuegen(AblaufUhrzeit() +
                           QStringLiteral(" AblaufSteuerung %1 - Weiter nach Pause durch Benutzer").arg(Art.Nummer),
                       AblaufFarbeGruen);
  LogbuchZeileAnfuegen(" " + QString(54, QLatin1Char('*')), AblaufFarbeGruen);
  Timer.SetEnabled(true);
}

void TAblaufSlot::LogbuchZeileSetzen(const QString &Text, int Zeile, qint32 Farbe) {
  // Writes are skipped while FahrplanAblaufLauft and for rows out of range. A colour outside
  // AblaufFarbeGruen..AblaufFarbeRot changes only the text.
  if (FahrplanAblaufLauft || Zeile < 0 || Zeile >= Logbuch.size()) return;
  Logbuch[Zeile].Text = Text;
  if (Farbe >= AblaufFarbeGruen && Farbe <= AblaufFarbeRot) Logbuch[Zeile].Farbe = Farbe;
}

void TAblaufSlot::AufgabeZeileSetzen(const QString &Text, int Zeile, qint32 Farbe) {
  if (Zeile < 0 || Zeile >= AufgabenZeilen.size()) return;
  AufgabenZeilen[Zeile].Text = Text;
  if (Farbe >= AblaufFarbeGruen && Farbe <= AblaufFarbeRot) AufgabenZeilen[Zeile].Farbe = Farbe;
}

void TAblaufSlot::AufgabeZeileFaerben(int Zeile, qint32 Farbe) {
  if (Zeile < 0 || Zeile >= AufgabenZeilen.size()) return;
  // Rewrites the row with its own text, so only the colour changes.
  AufgabeZeileSetzen(AufgabenZeilen[Zeile].Text, Zeile, Farbe);
}

void TAblaufSlot::StatusZeile(const QString &Text, qint32 Farbe) {
  // The status line is the log's last row. On an empty log the index is -1, which
  // LogbuchZeileSetzen ignores.
  LogbuchZeileSetzen(Text, int(Logbuch.size()) - 1, Farbe);
}

QString TAblaufSlot::StatusText(const TAblaufSteuerungAufgabe &T) const {
  // Texts start with RestDelay through IntToStr3Stellig, so they show the ticks left. Train tasks
  // give an empty text when no train has the address.
  const QString Zaehler = IntToStr3Stellig(RestDelay);
  TZug *Zug = AblaufZug(T.LokAdresse);
  auto MitZug = [&](const QString &Rest) { return Zug ? Zaehler + " " + Zug->ZugName + Rest : QString(); };
  switch (T.AufgabeTyp) {
  case AufgabeMagnetArtikel: {
    // For a block display, MagnetArtNr1 is tested before MagnetArtNr0. A display matching neither
    // adds nothing after the counter.
    TGleisBildElement *e = AufgabeMagnet(T);
    QString s = Zaehler;
    if (!e) {
      s += " Magnet Artikel stellen ";
    } else if (!IstBlockAnzeige(e)) {
      s += " Weiche : " + QString::number(e->MagnetArtNr) + " stellen";
    } else if (e->MagnetArtNr1 == T.MagnetArtNr) {
      s += " Weiche : " + QString::number(e->MagnetArtNr1) + " stellen";
    } else if (e->MagnetArtNr0 == T.MagnetArtNr) {
      s += " Signal : " + QString::number(e->MagnetArtNr0) + " stellen";
    }
    if (T.AnKontaktNr != 0) s += " an Kontakt " + QString::number(T.AnKontaktNr);
    return s;
  }
  case AufgabeFahrstrasse: {
    TFahrstrasse *f = AblaufFahrstrasse(T);
    if (!f) return QString();
    return Zaehler + " Fahrstrasse : " + f->FahrstrasseName; // " gesetzt" follows once it is set
  }
  case AufgabeLokFunktion: {
    if (!Zug) return QString();
    // An out-of-range FunktionNr or FunktionZustand leaves that part of the text empty, and no
    // list is read outside its bounds.
    const QString Name = T.FunktionNr >= 0 && T.FunktionNr < int(Zug->FunktionenNamen.size())
                             ? Zug->FunktionenNamen[size_t(T.FunktionNr)] : QString();
    static const char *Zustand[] = {" OFF", " ON", " ON/OFF"};
    const QString Z = T.FunktionZustand >= 0 && T.FunktionZustand <= 2 ? QString::fromLatin1(Zustand[T.FunktionZustand]) : QString();
    return MitZug(QStringLiteral(" Funktion F%1 (").arg(T.FunktionNr) + Name + ")" + Z);
  }
  case AufgabeZugZuKontakt:
    return MitZug(" nach Kontakt " + IntToStr3Stellig(T.ZuKontaktNr) + " fahren");
  case AufgabeZugWenden:
    return MitZug(QStringLiteral(" wenden"));
  case AufgabeZugInHaltestelle: {
    THaltestelle *h = AufgabeHaltestelle(T);
    return h ? MitZug(" in Haltestelle  (" + h->HaltestelleName + ") setzen") : QString();
  }
  case AufgabeSound: {
    QString s = Zaehler + " " + " Sound ausgabe " + T.SoundDatei;
    // The contact is named only for slot kinds with SoundMitKontaktImStatus.
    if (Art.SoundMitKontaktImStatus && T.AnKontaktNr != 0) s += " an Kontakt " + QString::number(T.AnKontaktNr);
    return s;
  }
  case AufgabeZugVorfahren:
    return Zug ? Zaehler + " " + " " + Zug->ZugName + " vorfahren" : QString();
  default:
    return QString();
  }
}

void TAblaufSlot::Schritt() {
  SchrittDurchfuehren();
  AnzeigeMelden();
}

void TAblaufSlot::AnzeigeMelden() {
  if (Besitzer && Besitzer->AnzeigeGeaendert) Besitzer->AnzeigeGeaendert();
}

void TAblaufSlot::StatusMelden() {
  if (Besitzer && Besitzer->StatusAnzeigen) Besitzer->StatusAnzeigen();
}

void TAblaufSlot::SchrittDurchfuehren() {
  if (AufgabenListe.isEmpty()) { // a feeder that did not mark its last copy
    ProgrammEnde();
    return;
  }
  // Always works on the first copy. Returning without Fertig leaves the copy in place, so the next
  // tick tries it again.
  std::shared_ptr<TAblaufSteuerungAufgabe> T = AufgabenListe.first();
  bool Fertig = false;
  // Inactive copies finish at once and get no log row.
  if (!T->Aktiv) {
    Fertig = true;
  } else {
    // The task row turns blue only on the copy's first tick, before ZeileAngezeigt is set.
    if (!ProgrammAbbrechen && !T->ZeileAngezeigt) AufgabeZeileFaerben(AufgabeZeile, AblaufFarbeBlau);
    const QString Status = ProgrammAbbrechen ? QString() : StatusText(*T);
    // On abort the delay is skipped, so the copy finishes on this tick.
    if (ProgrammAbbrechen) RestDelay = 0;
    // Zeigen appends the copy's log row on its first tick. After that it overwrites the last row
    // with the current status.
    auto Zeigen = [&] {
      if (!T->ZeileAngezeigt) {
        LogbuchZeileAnfuegen(Status);
        T->ZeileAngezeigt = true;
      }
      StatusZeile(Status, AblaufFarbeBlau);
    };
    // Worked count: with Delay 3 the status shows 3, 2 and 1 on three ticks while RestDelay falls
    // to 0. The fourth tick shows 0 and acts.
    if (RestDelay > 0) {
      --RestDelay;
      Zeigen();
    } else {
      Zeigen();
      if (ProgrammAbbrechen) {
        // An abort during a route wait clears the reserved route of the task's stop.
        if (WarteZustand == 1)
          if (THaltestelle *h = AufgabeHaltestelle(*T)) h->ReservierteFahrstrasse = nullptr;
        WarteZustand = 0;
      } else if (WarteZustand != 0) {
        Fertig = Warten(*T);
      } else {
        Fertig = Ausfuehren(*T, Status);
      }
    }
  }
  if (ProgrammAbbrechen) Fertig = true;
  if (!Fertig) return;

  AufgabenListe.removeFirst();
  if (FGehaltenerMagnet.Aufgabe.lock() == T) MagnetGehaltenVerwerfen(); // dropped by the abort
  // Rows turn green only on a normal finish. An aborted run leaves them as they are.
  if (!ProgrammAbbrechen) AufgabeZeileFaerben(AufgabeZeile, AblaufFarbeGruen);
  if (T->LetzteAufgabe) {
    ProgrammEnde();
    return;
  }
  // Moves on to the next copy: its row, a fresh route-id message and refusal line, and its own
  // Delay.
  ++AufgabeZeile;
  FOhneFahrstrasseGemeldet = false;
  FAblehnungsZeile.clear();
  if (!AufgabenListe.isEmpty()) RestDelay = AufgabenListe.first()->Delay;
}

// Returns true when the task is done. False keeps the copy first in the list for another try next
// tick, sometimes with WarteZustand set.
bool TAblaufSlot::Ausfuehren(TAblaufSteuerungAufgabe &T, const QString &Status) {
  switch (T.AufgabeTyp) {
  case AufgabeMagnetArtikel: {
    // Stellung 2 and 3 are stored on the copy as 0 and 1 before use.
    if (T.Stellung == 2) T.Stellung = 0;
    if (T.Stellung == 3) T.Stellung = 1;
    // Until the accessory table is built, the task is retried on every tick.
    if (T.MagnetArtNr > AnzahlMagnetArtikel || !MagnetArtikelListeGefuellt) return false;
    TGleisBildElement *e = AufgabeMagnet(T);
    // The QPointer shows whether an element was freed before a delayed switch. MitElement tells
    // that case apart from an accessory that never had an element, which goes by WM_MAG.
    const QPointer<TGleisBildElement> Element(e);
    const bool MitElement = e != nullptr;
    const qint32 Nr = T.MagnetArtNr, Stellung = T.Stellung;
    if (T.AnKontaktNr == 0) {
      TGehaltenerMagnet &G = FGehaltenerMagnet;
      // Held means the held command belongs to this very copy, checked by identity through the
      // weak pointer.
      const bool Gehalten = !AufgabenListe.isEmpty() && AufgabenListe.first().get() == &T &&
                            G.Aufgabe.lock() == AufgabenListe.first();
      if (Gehalten && !G.Gesendet) { // not yet sent: the link is still down
        StatusZeile(Status + " wartet auf die Zentrale", AblaufFarbeBlau);
        return false;
      }
      QString Text;
      // Sent at the log-on, or superseded: the stored text becomes the status, and it is empty
      // when superseded.
      if (Gehalten) {
        Text = G.Text; // sent at the log-on
        G = TGehaltenerMagnet();
      } else if (StationsVerbindungUnten() && !AufgabenListe.isEmpty()) {
        // without the station nothing is switched: the task waits for the link, its switching
        // is held with the station's other held actions
        MagnetGehaltenVerwerfen();
        // The weak pointer ties the hold to this copy. Once the copy is removed, both callbacks
        // find it expired.
        G.Aufgabe = AufgabenListe.first();
        G.Id = MagnetartikelBefehlHalten(
            Nr, Stellung,
            [this, Element, MitElement, Nr, Stellung](qint32) {
              TGehaltenerMagnet &H = FGehaltenerMagnet;
              H.Id = 0;
              if (H.Aufgabe.expired()) return;    // the task is gone
              H.Gesendet = true;
              if (MitElement && !Element) return; // the element was freed meanwhile
              H.Text = MagnetSofortSchalten(Element.data(), Nr, Stellung);
            },
            [this] {
              // a newer command for the accessory took its place: the task's switching is done
              TGehaltenerMagnet &H = FGehaltenerMagnet;
              H.Id = 0;
              if (!H.Aufgabe.expired()) H.Gesendet = true;
            });
        StatusZeile(Status + " wartet auf die Zentrale", AblaufFarbeBlau);
        return false;
      } else {
        Text = MagnetSofortSchalten(e, Nr, Stellung);
      }
      // An empty text (a block display without that number, or a superseded hold) only turns the
      // current row green.
      if (Text.isEmpty()) LogbuchZeileSetzen(Logbuch.last().Text, int(Logbuch.size()) - 1, AblaufFarbeGruen);
      else StatusZeile(Text, AblaufFarbeGruen);
      return true;
    }
    const QString Zeit = Sternzeit();
    // With a contact, switching happens once the contact is occupied and ZielDelay has passed. The
    // task itself is done at once.
    WaechterStarten(T.AnKontaktNr, T.ZielDelay, [Element, MitElement, Nr, Stellung] {
      auto Schalten = [Element, MitElement, Nr, Stellung] {
        if (MitElement && !Element) return; // the element was freed meanwhile
        MagnetSchalten(Element.data(), Nr, Stellung);
      };
      // due while the station's link is down: held as the accessory's newest position until the
      // log-on, nothing shown switched before
      if (!StationsVerbindungUnten()) Schalten();
      else MagnetartikelBefehlHalten(Nr, Stellung, [Schalten](qint32) { Schalten(); });
    });
    const QString Rest = " wird bei erreichen von Kontakt " + QString::number(T.AnKontaktNr) + " gestellt";
    // A status line is written only when there is an element or the slot kind sets
    // MagnetOhneElementStatus. Otherwise the counting row stays.
    if (IstBlockAnzeige(e))
      StatusZeile(Zeit + " Signal : " + QString::number(e->MagnetArtNr1 == Nr ? e->MagnetArtNr1 : e->MagnetArtNr0) + Rest,
                  AblaufFarbeGruen);
    else if (e || Art.MagnetOhneElementStatus)
      StatusZeile(Zeit + " Magnet Artikel " + QString::number(Nr) + Rest, AblaufFarbeGruen);
    return true;
  }
  case AufgabeFahrstrasse:
    return FahrstrasseAusfuehren(T, Status);
  case AufgabeLokFunktion:
  case AufgabeZugWenden: {
    const auto Zuege = AufgabeZuege(T);
    const bool Funktion = T.AufgabeTyp == AufgabeLokFunktion;
    // With no train, a reverse is retried every tick, while a function is reported red and
    // finished.
    if (Zuege.isEmpty()) {
      if (!Funktion) return false; // reverse waits for its train
      StatusZeile(Sternzeit() + Status + " Zug nicht gefunden", AblaufFarbeRot);
      return true;
    }
    // Each train with the address gets the command with its ZugListe index. Without
    // ZugsteuerungForm nothing is sent, yet the status still ends in " Ok".
    for (const auto &[i, z] : Zuege) {
      if (ZugsteuerungForm)
        ZugsteuerungForm->AddFahrstrassenBefehl(Funktion ? ZugBefehl(T.FunktionZustand + 3, T.FunktionNr, i)
                                                         : ZugBefehl(ZugBefehlRichtung, 0, i));
    }
    const QString Text = Sternzeit() + Status + " Ok";
    StatusZeile(Text, AblaufFarbeGruen);
    GleisBildStatus(Text);
    return true;
  }
  case AufgabeZugZuKontakt: {
    // An occupied target contact is reported red and the task is retried.
    if (GleisKontaktListe.Belegt(T.ZuKontaktNr)) {
      StatusZeile(Sternzeit() + " Kontakt " + IntToStr3Stellig(T.ZuKontaktNr) + " nicht Frei", AblaufFarbeRot);
      return false;
    }
    const auto Zuege = AufgabeZuege(T);
    if (Zuege.isEmpty()) return false;
    // Waiting applies only without Weiter and with WartenBisZuKontakt. Then WarteZustand 2,
    // together with Info set to InfoNachKontakt, lets Warten finish once the status returns to 0.
    const bool Warten = !T.Weiter && AblaufEinstellungen.WartenBisZuKontakt;
    for (const auto &[i, z] : Zuege) {
      z->SetZugStatus(Warten ? 4 : 5);
      T.Info = InfoNachKontakt;
      z->BenutzerBefehl();
      z->SetLokSpeed(quint8(T.Speed));
      if (ZugsteuerungForm)
        ZugsteuerungForm->AddFahrstrassenBefehl(
            ZugBefehl(ZugBefehlSpeed, 0, i, T.ZuKontaktNr, T.ZielDelay, BefehlTextZuKontakt));
      z->ZuKontaktNr = T.ZuKontaktNr;
      FahrzeugDienst().ZugZeileAktualisieren(z);
    }
    WarteZustand = Warten ? 2 : 0;
    if (!Warten) StatusZeile(Status, AblaufFarbeGruen);
    return !Warten;
  }
  case AufgabeZugVorfahren: {
    const auto Zuege = AufgabeZuege(T);
    // With no train the task is retried next tick.
    if (Zuege.isEmpty()) return false;
    for (const auto &[i, z] : Zuege) {
      z->BenutzerBefehl();
      z->SetLokSpeed(quint8(T.Speed));
      z->SetZugStatus(10);
      auto *t = new TThreatZug; // frees itself once it has acted
      t->BefehlAuswahl = ZugBefehlSpeed;
      t->Speed = 0;
      t->WarteZeit = T.ZielDelay;
      t->ZugIndex = i;
      t->BefehlText = BefehlTextZugVorfahren;
      t->Start();
    }
    // WarteZustand 3 lets Warten finish once the train's status is 0. The status line names only
    // the last matching train.
    const bool Warten = !T.Weiter && AblaufEinstellungen.WartenBisZuKontakt;
    WarteZustand = Warten ? 3 : 0;
    StatusZeile(IntToStr3Stellig(RestDelay) + " " + Zuege.last().second->ZugName + " fährt ",
                Warten ? AblaufFarbeBlau : AblaufFarbeGruen);
    return !Warten;
  }
  case AufgabeZugInHaltestelle: {
    THaltestelle *h = AufgabeHaltestelle(T);
    TGleisBildElement *Anzeige = h ? h->HaltestelleElement.data() : nullptr;
    // With no display or no free train of that address, the task finishes without doing anything.
    if (!Anzeige) return true;
    int i = -1;
    // Uses the first train with the address that ZugFrei accepts.
    for (int k = 0; k < ZugListe.size() && i < 0; ++k)
      if (ZugListe[k] && ZugListe[k]->Adresse == T.LokAdresse && ZugFrei(ZugListe[k])) i = k;
    if (i < 0) return true;
    TZug *z = ZugListe[i];
    // Belegt is read before any removal, so the status line below reports whether the display had
    // a train.
    const bool Belegt = Anzeige->ZugZeiger;
    // another train standing there leaves first: one stop, one train
    if (Belegt && Anzeige->ZugZeiger != z) Anzeige->ZugEntfernen(true, false);
    // The train is assigned when the display was empty or its HaltestelleNr names another stop. A
    // train already recorded here is left as it is.
    if (!Belegt || z->HaltestelleNr != h->HaltestelleNr) {
      // a train standing in another stop leaves it
      if (z->HaltestelleNr >= 0 && z->HaltestelleNr < HaltestelleListe.size() && HaltestelleListe[z->HaltestelleNr]) {
        TGleisBildElement *Vorher = HaltestelleListe[z->HaltestelleNr]->HaltestelleElement.data();
        if (Vorher && Vorher != Anzeige && Vorher->ZugZeiger == z) Vorher->ZugEntfernen(true, false);
      }
      Anzeige->ZugZuweisen(i);
    }
    h->Fahrtrichtung = T.HaltestelleSeite;
    Anzeige->update();
    if (Belegt) {
      StatusZeile(Sternzeit() + " " + z->ZugName + " - jetzt in Haltestelle " + h->HaltestelleName + " Richtung <---" +
                      h->HaltestelleName, AblaufFarbeGruen);
      FahrzeugDienst().ZugZeileAktualisieren(z);
    }
    return true;
  }
  case AufgabeSound: {
    // A missing file adds a red note to the current row and finishes the task.
    if (!QFileInfo(PfadAufloesen(T.SoundDatei)).isFile()) {
      StatusZeile((Logbuch.isEmpty() ? QString() : Logbuch.last().Text) + " Datei nicht gefunden", AblaufFarbeRot);
      return true;
    }
    if (T.AnKontaktNr == 0) {
      SoundAbspielen(T.SoundDatei, T.SoundOrt);
      StatusZeile(Sternzeit() + " " + " Sound ausgabe " + T.SoundDatei, AblaufFarbeGruen);
      return true;
    }
    const QString Datei = T.SoundDatei;
    const qint32 Ort = T.SoundOrt;
    // File and place are copied into the watcher, because the task copy is removed as soon as this
    // returns true.
    WaechterStarten(T.AnKontaktNr, 0, [Datei, Ort] { SoundAbspielen(Datei, Ort); });
    StatusZeile(Sternzeit() + " Sound " + T.SoundDatei + " wird bei erreichen von Kontakt " +
                    QString::number(T.AnKontaktNr) + " gespielt", AblaufFarbeGruen);
    return true;
  }
  default:
    return false;
  }
}

// Polled while WarteZustand is set: true ends the task and false keeps it. With no train of that
// address the task keeps waiting.
bool TAblaufSlot::Warten(TAblaufSteuerungAufgabe &T) {
  TZug *Zug = AblaufZug(T.LokAdresse);
  if (!Zug) return false;
  switch (WarteZustand) {
  case 1: {
    TFahrstrasse *f = AblaufFahrstrasse(T);
    const QString Text = " Fahrstrasse : " + (f ? f->FahrstrasseName : QString());
    if (Zug->ZugStatus == 0 && f && f->AbgelehnteWeiche != 0) {
      // the station refused a turnout of the route, which was released: a finding of the route
      // test; the task is tested and started again
      T.Info.clear();
      WarteZustand = 0;
      const QString Befund = AblehnungsBefund(*f);
      // Kept so later start attempts can show the refusal instead of a waiting text.
      FAblehnungsZeile = "000" + f->FahrstrasseName + "- " + Befund;
      BefundMelden(FAblehnungsZeile, Befund, false);
      if (FehlerZustand == 1) StatusZeile(FAblehnungsZeile, AblaufFarbeRot); // told already: the line says it
      return false;
    }
    if (Zug->ZugStatus == 2 && FehlerZustand == 1) {
      // the route runs after all
      FehlerZustand = 0;
      FAblehnungsZeile.clear();
    }
    if (Zug->ZugStatus == 1 && FehlerZustand == 1 && !FAblehnungsZeile.isEmpty()) {
      // a start over the refused turnout waits for the station's answer: the line keeps the refusal
      StatusZeile(FAblehnungsZeile, AblaufFarbeRot);
      return false;
    }
    // Finished on status 0, or on status 3 when WarteZeitAbwarten is off.
    if (Zug->ZugStatus == 0 || (Zug->ZugStatus == 3 && !AblaufEinstellungen.WarteZeitAbwarten)) {
      T.Info.clear();
      WarteZustand = 0;
      if (f) StatusZeile(Sternzeit() + Text + " Beendet", AblaufFarbeGruen);
      return true;
    }
    if (Zug->ZugStatus == 2) StatusZeile(IntToStr3Stellig(RestDelay) + Text + QString::fromUtf8(" Zug fährt"), AblaufFarbeBlau);
    if (Zug->ZugStatus == 3) StatusZeile(IntToStr3Stellig(RestDelay) + Text + " Zug wartet", AblaufFarbeBlau);
    return false;
  }
  case 2:
    // Only a copy that Ausfuehren marked InfoNachKontakt is followed. Any other copy keeps
    // waiting.
    if (T.Info != InfoNachKontakt) return false;
    if (Zug->ZugStatus == 0) {
      WarteZustand = 0;
      StatusZeile(Sternzeit() + Zug->ZugName + " an Kontakt " + IntToStr3Stellig(T.ZuKontaktNr) + " angekommen",
                  AblaufFarbeGruen);
      return true;
    }
    if (Zug->ZugStatus == 4)
      StatusZeile(IntToStr3Stellig(RestDelay) + " " + Zug->ZugName + " fährt nach Kontakt " +
                      IntToStr3Stellig(T.ZuKontaktNr), AblaufFarbeBlau);
    return false;
  case 3:
    // Status 0 ends the drive forward, and any other status keeps waiting.
    if (Zug->ZugStatus != 0) return false;
    StatusZeile(Sternzeit() + " " + Zug->ZugName + " Zugfahrt beendet ", AblaufFarbeGruen);
    WarteZustand = 0;
    return true;
  default:
    return false;
  }
}

void TAblaufSlot::ProgrammEnde() {
  Timer.SetEnabled(false);
  // With Wiederholen the program restarts at once from its first task, since Starten resets
  // delays, states and generation. An aborted run has no program left and is not restarted.
  if (Wiederholen) {
    LogbuchZeileAnfuegen(QStringLiteral("Ablaufsteuerung wird neu gestartet"));
    ProgrammAbbrechen = false;
    ProgrammLaeuft = false;
    if (Art.BeendetFahrplanAblauf) FahrplanAblaufLauft = false;
    if (AblaufProgramm) {
      if (Besitzer) Besitzer->SlotWaehlen(Art.Nummer); // only this slot is selected
      Starten();
      StatusMelden(); // as the window's start command does
    }
    return;
  }
  // not running any more before the buttons are released, so refused buttons return to 0
  ProgrammLaeuft = false;
  if (AblaufProgramm) {
    AblaufProgramm->Laeuft = false;
    TastenFreigeben();
    AblaufProgramm.reset();
  }
  // The end line stays in the log as its last row until the slot is unloaded.
  LogbuchZeileAnfuegen(QStringLiteral("Ablaufsteuerung beendet"));
  ProgrammAbbrechen = false;
  // ProgrammGeladen stays: the ended slot still offers start and unload (the unload clears its
  // log), and its log keeps "Ablaufsteuerung beendet" until then
  if (Art.BeendetFahrplanAblauf) FahrplanAblaufLauft = false;
  ListeFuellen();
  StatusMelden();
  AufgabenZeilen.clear();
}

void TAblaufSlot::BefundMelden(const QString &Zeile, const QString &Box, bool LokLoeschen) {
  if (FehlerZustand == 1 || FehlerZustand == 3) return; // retried without a new report
  // The timer stops. When the box is shown, it stays stopped until one of the Fehler answers
  // restarts it.
  Timer.SetEnabled(false);
  StatusZeile(Zeile, AblaufFarbeRot);
  if (LokLoeschen || AblaufEinstellungen.WartenBeiFehler) {
    FehlerBox = TFehlerBox{true, Box, LokLoeschen};
  } else {
    // Without a box, the slot behaves as if "wait" had been chosen and keeps ticking.
    FehlerBox.Sichtbar = false;
    FehlerZustand = 1;
    Timer.SetEnabled(true);
  }
}

// Checks the route and starts it with the train standing on the start stop's display. It then
// finishes (with Weiter, under a watcher) or sets WarteZustand 1. Every false return is retried
// next tick.
bool TAblaufSlot::FahrstrasseAusfuehren(TAblaufSteuerungAufgabe &T, const QString &Status) {
  TFahrstrasse *f = AblaufFahrstrasse(T);
  if (!f) {
    if (Art.FahrstrasseIdMeldung && !FOhneFahrstrasseGemeldet) {
      FOhneFahrstrasseGemeldet = true; // before the box: ticks during it show no second one
      MessageDlg("FahrstrasseID " + QString::number(T.FahrstrasseIdx), mtInformation, mbOK);
    }
    return false;
  }
  THaltestelle *A = HaltestelleNachNr(f->StartHaltestelleNr);
  THaltestelle *B = HaltestelleNachNr(f->ZielHaltestelleNr);
  const QString Name = f->FahrstrasseName;

  // the findings, in order; each with its status line, box text and "Lok Loeschen"
  struct TBefund {
    QString Zeile, Box;
    bool LokLoeschen = false;
  };
  // Only the first finding is reported, so the order sets the priority: start track, other
  // contacts, target stop, wait time, other route.
  QList<TBefund> Befunde;
  const QString Fehler = "000" + Name + "- Fehler - ";
  if (!GleisKontaktListe.Belegt(f->Kontakt(1)))
    Befunde << TBefund{(Logbuch.isEmpty() ? QString() : Logbuch.last().Text) + "Startgleis nicht besetzt",
                       QStringLiteral("Fehler - Startgleis nicht besetzt")};
  // Checks KontaktListe from index 2 onward. Contact 1, read through Kontakt(1), is the start
  // track and must be occupied.
  for (int i = 2; i <= AnzahlFahrstrassenKontakte; ++i) {
    const qint32 n = f->KontaktListe[size_t(i)];
    if (n != 0 && GleisKontaktListe.Belegt(n)) {
      const QString Text = "Kontakt " + QString::number(n) + " besetzt";
      Befunde << TBefund{Fehler + Text, "Fehler - " + Text};
    }
  }
  if (TGleisBildElement *dB = Anzeige(B); dB && dB->ZugZeiger)
    Befunde << TBefund{Fehler + "andere Lok in Ziel Haltestelle", QStringLiteral("Fehler - andere Lok in Ziel Haltestelle"), true};
  if (A && !A->WarteZeitAbgelaufen)
    Befunde << TBefund{Fehler + "Lok wartet noch auf Ende Wartezeit letzte Fahrstrasse",
                       QStringLiteral("Fehler - Lok wartet noch auf Ende Wartezeit letzte Fahrstrasse")};
  QStringList Gruende;
  FahrstrasseMoeglich(f, Gruende);
  // Only the first reason with the AndereFahrstrasse prefix counts.
  for (const QString &g : std::as_const(Gruende))
    if (g.startsWith(AndereFahrstrasse)) {
      Befunde << TBefund{Fehler + AndereFahrstrasse.trimmed(), "Fehler - " + AndereFahrstrasse.trimmed()};
      break;
    }

  if (!Befunde.isEmpty()) {
    // Answer 3 removes the train from the target display. BefundMelden stays silent in state 3, so
    // the task is simply tested again next tick.
    if (FehlerZustand == 3)
      if (TGleisBildElement *dB = Anzeige(B); dB && dB->ZugZeiger) dB->ZugEntfernen(true, false);
    const TBefund &b = Befunde.first();
    BefundMelden(b.Zeile, b.Box, b.LokLoeschen);
    return false;
  }

  // without the station no route starts: the task waits for the link (told once)
  if (FahrstrasseStartGesperrt(true)) {
    StatusZeile(Status + " wartet auf die Zentrale", AblaufFarbeBlau);
    return false;
  }
  // the train standing on the start stop's display, when it has the task's address
  // Until then the task waits, and its line says for what.
  TGleisBildElement *dA = Anzeige(A);
  TZug *Zug = dA ? dA->ZugZeiger.data() : nullptr;
  // Waits until the train on the start display has the task's address. The line names the expected
  // train, or the bare address when no train has it.
  if (!Zug || Zug->Adresse != T.LokAdresse) {
    const TZug *Erwartet = AblaufZug(T.LokAdresse);
    StatusZeile(Status + " wartet auf " + (Erwartet ? Erwartet->ZugName : "Lok " + QString::number(T.LokAdresse)),
                AblaufFarbeBlau);
    return false;
  }
  // The QPointer lets the watcher start only if the train still exists after the start.
  const QPointer<TZug> Z = Zug;
  if (!FahrstrasseMitZugStarten(f, Zug)) { // no active data for this train: nothing reserved
    StatusZeile(Status + " wartet, " + Zug->ZugName + " hier nicht freigegeben", AblaufFarbeBlau);
    return false;
  }
  // Started without waiting for the station: the line says "gesetzt" and any earlier refusal is
  // forgotten.
  if (!FahrstrasseStartWartet(f)) {
    StatusZeile(Status + " gesetzt", AblaufFarbeBlau);
    if (B) GleisBildStatus(Status + " gesetzt");
    FehlerZustand = 0;
    FAblehnungsZeile.clear();
  } else if (FehlerZustand == 1 && !FAblehnungsZeile.isEmpty()) {
    // tried again over the turnout the station refuses: the line keeps saying so
    StatusZeile(FAblehnungsZeile, AblaufFarbeRot);
  } else {
    StatusZeile(Status + " wartet auf die Zentrale", AblaufFarbeBlau);
  }
  // With Weiter the task ends now and a watcher keeps updating this status row. Otherwise Warten
  // case 1 follows the train.
  if (T.Weiter) {
    T.Info.clear();
    WarteZustand = 0;
    if (Z) FahrstrassenWaechterStarten(Z, qint32(Logbuch.size()) - 1, " Fahrstrasse : " + Name, f);
    return true;
  }
  T.Info = InfoFahrstrasseLauft;
  WarteZustand = 1;
  return false;
}
