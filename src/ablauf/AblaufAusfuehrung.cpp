#include "ablauf/AblaufAusfuehrung.h"

#include "ablauf/AblaufPruefung.h"
#include "core/Daten.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildElement.h"
#include "plattform/Dialoge.h"

namespace {
TAblaufAusfuehrung *GAusfuehrung = nullptr;

QList<TGleisBildElement *> StartTasten() {
  QList<TGleisBildElement *> l;
  for (TGleisBildElement *e : GleisBildElemente())
    if (e->Art == ArtStarttaste) l << e;
  return l;
}

void TasteSetzen(TGleisBildElement *e, qint32 Stellung) {
  e->Stellung = Stellung;
  e->Neuzeichnen();
}

// The record the editor's check reads, with the task's values.
TAblaufSteuerungData PruefDaten(const TAblaufSteuerungAufgabe &a) {
  TAblaufSteuerungData d;
  d.Name = a.Name;
  d.AufgabeTyp = a.AufgabeTyp;
  d.AnKontaktNr = a.AnKontaktNr;
  d.MagnetArtNr = a.MagnetArtNr;
  d.Stellung = a.Stellung;
  d.LokAdresse = a.LokAdresse;
  d.FunktionNr = a.FunktionNr;
  d.HaltestelleIdx = a.HaltestelleIdx;
  d.FahrstrasseIdx = a.FahrstrasseIdx;
  d.ZuKontaktNr = a.ZuKontaktNr;
  d.Speed = a.Speed;
  d.ZielDelay = a.ZielDelay;
  d.HaltestelleSeite = a.HaltestelleSeite;
  d.SoundDatei = a.SoundDatei;
  d.SoundOrt = a.SoundOrt;
  return d;
}

bool SlotFrei(const TAblaufSlot &s) { return !s.AblaufProgramm && s.WaechterAnzahl == 0; }
} // namespace

TAblaufAusfuehrung::TAblaufAusfuehrung() {
  FSlot1.Besitzer = this;
  FSlot2.Besitzer = this;
}

TAblaufSlot &TAblaufAusfuehrung::Slot(int Nummer) { return Nummer == 2 ? FSlot2 : FSlot1; }

int TAblaufAusfuehrung::LaufendeProgramme() const { return int(FSlot1.ProgrammLaeuft) + int(FSlot2.ProgrammLaeuft); }

void TAblaufAusfuehrung::ProgrammListeFuellen() {
  ProgrammListe.clear();
  for (TAblaufSteuerungProgramm *p : std::as_const(AblaufProgrammListe))
    if (p && p != FSlot1.AblaufProgramm.get() && p != FSlot2.AblaufProgramm.get()) ProgrammListe << p->Name;
}

int TAblaufAusfuehrung::ProgrammLaden(const QString &Name) {
  for (TAblaufSteuerungProgramm *p : std::as_const(AblaufProgrammListe))
    if (p && p->Name == Name) return ProgrammLaden(p);
  return 0;
}

int TAblaufAusfuehrung::ProgrammLaden(TAblaufSteuerungProgramm *Programm) {
  if (!Programm) return 0;
  bool Fehler = false;
  for (const auto &a : Programm->ProgrammAufgaben) {
    if (!IstProgramiert(PruefDaten(*a))) continue;
    Fehler = true;
    QString Text = "Aufgabe " + a->Name + "\n";
    for (const QString &f : std::as_const(AufgabeFehlerListe)) Text += f + "\n";
    MessageDlg(Text, mtInformation, mbOK);
  }
  int Nummer = 0;
  if (!Fehler) {
    if (SlotFrei(FSlot1)) Nummer = 1;
    else if (SlotFrei(FSlot2)) Nummer = 2;
    if (Nummer && Slot(Nummer).Laden(Programm)) Slot(Nummer == 1 ? 2 : 1).SlotAusgewaehlt = false;
    else Nummer = 0;
  }
  ProgrammListeFuellen();
  return Nummer;
}

bool TAblaufAusfuehrung::ProgrammStarten(const QString &Name) {
  ProgrammeAusEditorLaden();
  ProgrammListeFuellen();
  bool Gefunden = false;
  const QList<TAblaufSteuerungProgramm *> Programme = AblaufProgrammListe;
  for (TAblaufSteuerungProgramm *p : Programme) {
    if (!p || p->Name != Name) continue;
    Gefunden = true;
    if (LaufendeProgramme() >= 2) continue;
    // the slot it was loaded into is the one selected, and only that one starts
    if (const int n = ProgrammLaden(p)) Slot(n).StartenOderWeiter();
  }
  if (LaufendeProgramme() == 2)
    for (TGleisBildElement *e : StartTasten())
      if (e->AblaufProgrammName != FSlot1.ProgrammName && e->AblaufProgrammName != FSlot2.ProgrammName) TasteSetzen(e, 2);
  if (StatusAnzeigen) StatusAnzeigen();
  if (AnzeigeGeaendert) AnzeigeGeaendert();
  return Gefunden;
}

void TAblaufAusfuehrung::ProgrammTastenMarkieren(const QString &Name, int SlotNummer) {
  for (TGleisBildElement *e : StartTasten())
    if (e->AblaufProgrammName == Name) TasteSetzen(e, 1);
  Slot(SlotNummer).ProgrammName = Name;
}

void TAblaufAusfuehrung::ProgrammTastenFreigeben(const QString &Name) {
  for (TGleisBildElement *e : StartTasten())
    if (e->AblaufProgrammName == Name) TasteSetzen(e, 0);
  for (TAblaufSlot *s : {&FSlot1, &FSlot2})
    if (s->ProgrammName == Name) s->ProgrammName = QStringLiteral("N");
  if (LaufendeProgramme() < 2)
    for (TGleisBildElement *e : StartTasten())
      if (e->AblaufProgrammName != FSlot1.ProgrammName && e->AblaufProgrammName != FSlot2.ProgrammName) TasteSetzen(e, 0);
}

void TAblaufAusfuehrung::StartenBefehl() {
  for (TAblaufSlot *s : {&FSlot1, &FSlot2})
    if (s->SlotAusgewaehlt) s->StartenOderWeiter();
}

void TAblaufAusfuehrung::PauseBefehl() {
  for (TAblaufSlot *s : {&FSlot1, &FSlot2})
    if (s->SlotAusgewaehlt) s->Pause();
}

void TAblaufAusfuehrung::AbbrechenBefehl() {
  for (TAblaufSlot *s : {&FSlot1, &FSlot2})
    if (s->SlotAusgewaehlt) s->Abbrechen();
}

void TAblaufAusfuehrung::LoeschenBefehl() {
  for (TAblaufSlot *s : {&FSlot1, &FSlot2})
    if (s->SlotAusgewaehlt) s->Entladen();
}

void TAblaufAusfuehrung::SlotWaehlen(int Nummer) {
  FSlot1.SlotAusgewaehlt = Nummer != 2;
  FSlot2.SlotAusgewaehlt = Nummer == 2;
}

TAblaufAusfuehrung &AblaufAusfuehrung() {
  if (!GAusfuehrung) GAusfuehrung = new TAblaufAusfuehrung;
  return *GAusfuehrung;
}

TAblaufAusfuehrung *AblaufAusfuehrungVorhanden() { return GAusfuehrung; }

void AblaufAusfuehrungFreigeben() {
  delete GAusfuehrung;
  GAusfuehrung = nullptr;
}
