#include "haltestellen/FahrstrasseLaufzeit.h"

#include "core/Ablehnungen.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/LogBuch.h"
#include "core/Sound.h"
#include "core/StationsVerbindung.h"
#include "fahrzeuge/FahrstrassenBefehlText.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/HaltestellenDienst.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "plattform/Klartext.h"

#include <QFile>
#include <QPointer>
#include <QSet>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString HinweisSignal = QStringLiteral("Signal");

TGleisBildElement *Anzeige(THaltestelle *h) { return h ? h->HaltestelleElement.data() : nullptr; }

TGleisBildElement *ElementVon(const FahrstrasseElement &s) {
  if (s.PosX < 1 || s.PosX > GleisBildSpalten || s.PosY < 1 || s.PosY > GleisBildZeilen) return nullptr;
  TGleisBildElement *e = GleisBild[s.PosX][s.PosY];
  return e && !e->IstGeloescht() ? e : nullptr;
}

void Hinweis(QToolButton *Taste, const QString &Text) {
  if (Taste) KlartextHinweis(Taste, Text);
}

void Freigeschaltet(QToolButton *Taste, bool An) {
  if (Taste) Taste->setEnabled(An);
}

// Picture Nr of the main window's tool-bar list on a signal button (17 / 19 ready, 22 / 23 arrived).
void Bild(QToolButton *Taste, int Nr) {
  if (Taste) SignalTasteBildSetzen(Taste, Nr);
}

void SignaleHalt(TGleisBildElement *e) {
  if (!e) return;
  e->SetSignalLinks(0);
  e->SetSignalRechts(0);
}

TZug *ZugVonIndex(qint32 Index) { return Index >= 0 && Index < ZugListe.size() ? ZugListe[Index] : nullptr; }

void Einreihen(const TBefehlZeiger &b) {
  if (ZugsteuerungForm && b) ZugsteuerungForm->AddFahrstrassenBefehl(b);
}

TBefehlZeiger Befehl(const TFahrstrasse *f, qint32 Art, qint32 Auswahl, qint32 Speed, qint32 WarteZeit,
                     qint32 Kontakt, qint32 Addresse, const QString &Text) {
  return NeuerFahrstrassenBefehl(f->StartHaltestelleNr, f->FahrstrasseNr, Art, Auswahl, Speed, WarteZeit, Kontakt,
                                 Addresse, Text);
}

// The contact that follows Kontakt in the route's list (entries 1..95, the last match), 0 none.
qint32 FolgenderKontakt(const TFahrstrasse *f, qint32 Kontakt) {
  qint32 Folgt = 0;
  for (int i = 1; i < AnzahlFahrstrassenKontakte; ++i)
    if (f->KontaktListe[i] == Kontakt) Folgt = f->KontaktListe[i + 1];
  return Folgt;
}

bool KontaktBelegt(qint32 Kontakt) {
  return Kontakt >= 1 && Kontakt <= AnzahlFahrstrassenKontakte && GleisKontaktListe.Belegt(Kontakt);
}

// Lifts the start stop's reservation: its turnouts unlocked, the reservation gone, A idle.
void ReservierungLoesen(THaltestelle *A) {
  if (!A) return;
  if (TFahrstrasse *r = A->ReservierteFahrstrasse.data()) {
    r->FahrplanZustand = 0;
    for (const FahrstrasseElement &s : r->FahrstrasseWeichenListe)
      if (TGleisBildElement *e = ElementVon(s)) {
        e->WeicheGesperrt = false;
        e->Neuzeichnen();
      }
  }
  A->ReservierteFahrstrasse = nullptr;
  A->HaltestelleZustand = 0;
}

// B ready for departure: the go picture on its departure side, the other button's hint "Signal".
void HaltestelleBereit(THaltestelle *B) {
  if (!B) return;
  B->WarteZeitAbgelaufen = true;
  if (TGleisBildElement *d = Anzeige(B)) {
    if (B->Fahrtrichtung == 0) {
      if (d->LokAnzeigeArt != 2) Bild(d->ImageLinks, 17);
      Hinweis(d->ImageRechts, HinweisSignal);
    } else if (B->Fahrtrichtung == 1) {
      if (d->LokAnzeigeArt != 3) Bild(d->ImageRechts, 19);
      Hinweis(d->ImageLinks, HinweisSignal);
    }
  }
  B->HaltestelleZustand = 0;
}

void AngebotLeeren(TGleisBildElement *d) {
  d->FahrstrasseHaltestelleNr0 = d->FahrstrasseNr0 = KeinIndex;
  d->FahrstrasseHaltestelleNr1 = d->FahrstrasseNr1 = KeinIndex;
}

// ---- the station's refusals
bool WeicheOderKreuzung(qint32 GleisBildNr) {
  return GleisBildNr == 55 || GleisBildNr == 56 || GleisBildNr == 82 || GleisBildNr == 83 ||
         (GleisBildNr >= 62 && GleisBildNr <= 77);
}
// The route last offered or set at each block display signal (FahrstrasseAmSignal).
struct TAmSignal {
  QPointer<TGleisBildElement> Anzeige;
  int Seite = 0;
  QPointer<TFahrstrasse> F;
};
QList<TAmSignal> GAmSignal;

void AmSignalMerken(TGleisBildElement *d, int Seite, TFahrstrasse *f) {
  if (!d || (Seite != 0 && Seite != 1)) return;
  GAmSignal.removeIf([&](const TAmSignal &a) { return !a.Anzeige || (a.Anzeige == d && a.Seite == Seite); });
  GAmSignal << TAmSignal{d, Seite, f};
}

int GStartLaeuft = 0;         // a route start is switching its turnouts
QString GAblehnungImStatus; // the refusal text the status bar was given last

// A start over a turnout the station refuses: the route's turnouts were sent and the start waits
// for the station's answers to the refused ones before its train goes (Weiter).
struct TWeichenPruefung {
  QPointer<TFahrstrasse> F;
  QSet<qint32> Offen;            // refused turnouts whose answer has not come
  std::function<void()> Weiter;  // the rest of the start once the station carried out each
  TZeitBasis::JobId Frist = 0;   // no answer by then counts as a refusal
  bool AblehnungSichtbar = false; // the status bar showed the refusal when the start began
};
QList<std::shared_ptr<TWeichenPruefung>> GPruefungen;

std::shared_ptr<TWeichenPruefung> PruefungVon(const TFahrstrasse *f) {
  for (const std::shared_ptr<TWeichenPruefung> &P : GPruefungen)
    if (P->F == f) return P;
  return nullptr;
}

void PruefungBeenden(const std::shared_ptr<TWeichenPruefung> &P) {
  if (!P) return;
  if (P->Frist) TZeitBasis::Instanz().Abbrechen(P->Frist);
  P->Frist = 0;
  GPruefungen.removeAll(P);
}

// The numbers of the route's turnouts and double slips between its ends that the station refuses
// now, in driving order.
QList<qint32> AbgelehnteWeichen(const TFahrstrasse *f) {
  QList<qint32> Nummern;
  const QList<FahrstrasseElement> &Stuecke = f->FahrstrasseElementListe;
  for (int i = 1; i + 1 < Stuecke.size(); ++i) {
    const TGleisBildElement *e = ElementVon(Stuecke[i]);
    if (!e || !WeicheOderKreuzung(e->GleisBildNr) || e->MagnetArtNr == 0) continue;
    if (MagnetArtikelIstAbgelehnt(e->MagnetArtNr) && !Nummern.contains(e->MagnetArtNr)) Nummern << e->MagnetArtNr;
  }
  return Nummern;
}

struct TStartLaeuft {
  TStartLaeuft() { ++GStartLaeuft; }
  ~TStartLaeuft() { --GStartLaeuft; }
  TStartLaeuft(const TStartLaeuft &) = delete;
  TStartLaeuft &operator=(const TStartLaeuft &) = delete;
};

// ---- the station's link
const QString SperreOhneVerbindung = QStringLiteral("Keine Verbindung zur Zentrale");
const QString SperreVorGo = QStringLiteral("Unterbrochene Fahrstrassen warten auf Go der Zentrale");
const QString SperreAnmeldung = QString::fromUtf8("Anmeldung an der Zentrale läuft noch");
const QString SperreGehaltenVorGo = QStringLiteral("Gehaltene Befehle warten auf Go der Zentrale");
bool GAnmeldungLaeuft = false; // the station reported the connection, its log-on is not done
// The routes under way when the link went down, until they go on.
QList<QPointer<TFahrstrasse>> GUnterbrochen;
// The order number (StationsBefehlReihe) at each interrupted route's cut: a speed or direction
// command the user or a sequence gave its train later is newer than what the route made due
// before, and the route's continuation does not send the route's speed over it.
std::map<const TFahrstrasse *, quint64> GSchnitt;
bool GPowerAn = false;
QString GGemeldeteSperre; // the refusal told last in this outage

bool UnterbrocheneOffen() {
  for (const QPointer<TFahrstrasse> &f : GUnterbrochen)
    if (f && f->FahrstrasseZustand == 2) return true;
  return false;
}

bool IstSpeedBefehl(const TBefehlZeiger &b) { return b && b->ZugOderMag == BefehlZug && b->BefehlAuswahl == ZugBefehlSpeed; }

// The train of an interrupted route, nullptr when it has none.
TZug *ZugDerFahrstrasse(TFahrstrasse *f) {
  TZugDaten *D = f->AktuelleZugDaten.data();
  return D && D->Zug ? D->Zug.data() : nullptr;
}

// False when the route's target command has fired (its train stops there); otherwise Speed is the
// speed of the last of its speed commands that fired, or its start speed.
bool FahrstufeDerFahrstrasse(TFahrstrasse *f, qint32 &Speed) {
  Speed = 0;
  for (const TBefehlZeiger &b : f->AbfahrtBefehlListe)
    if (IstSpeedBefehl(b)) Speed = b->Speed;
  const TBefehlListe *Offen = ZugsteuerungForm ? &ZugsteuerungForm->ZugsteuerungHiPriorityListe : nullptr;
  for (const TBefehlZeiger &b : f->FahrenBefehlListe) {
    if (!IstSpeedBefehl(b) || (Offen && Offen->contains(b))) continue;
    if (b->BefehlText == BefehlTextZiel || b->BefehlText == BefehlTextNachste) return false;
    Speed = b->Speed;
  }
  return true;
}

const QString GrundOhneAntwort = QStringLiteral("keine Antwort der Zentrale");

// The station refused turnout Nr of route f (or did not answer for it): the route is cancelled as
// ReservierungAufheben does, marked with the refusal, and its train is back at status 0 and out
// of automatic operation, so that automatic mode may try it again on a later tick.
void AbgelehntAufheben(TFahrstrasse *f, qint32 Nr, const QString &Grund) {
  THaltestelle *A = HaltestelleNachNr(f->StartHaltestelleNr);
  TGleisBildElement *dA = Anzeige(A);
  QPointer<TZug> T = ZugDerFahrstrasse(f);
  if (!T && dA) T = dA->ZugZeiger.data();
  ReservierungAufheben(f);
  f->AbgelehnteWeiche = Nr;
  f->AblehnungsGrund = Grund;
  if (!T) return;
  T->NaechsteHaltestelleNr = KeinIndex;
  T->SetZugStatus(0);
  if (T) T->SetAuto(false);
  if (T) FahrzeugDienst().ZugZeileAktualisieren(T);
}

// The routes are cancelled for turnout Nr; the log book and the status bar name the turnout, the
// routes and the reason once per refusal episode and route. The status bar keeps it against the
// signal reports; a later try that the station refuses again puts it back when it showed it as
// that try began (Sichtbar), and no other message had replaced it.
void AbgelehntAufhebenUndMelden(const QList<QPointer<TFahrstrasse>> &Routen, qint32 Nr, const QString &Grund,
                                bool Sichtbar) {
  QStringList Namen;
  bool Neu = !MagnetArtikelIstAbgelehnt(Nr); // a refusal without its state is told each time
  for (const QPointer<TFahrstrasse> &f : Routen) {
    if (!f) continue;
    Namen << f->Name();
    const bool Erstmals = MagnetArtikelAblehnungMelden(Nr, QStringLiteral("Fahrstrasse ") + f->Name());
    if (Erstmals) Neu = true;
    // a try again over the refused turnout: its release switches what every try switches
    std::optional<TWiederholterVersuch> Wiederholt;
    if (!Erstmals && MagnetArtikelIstAbgelehnt(Nr)) Wiederholt.emplace();
    AbgelehntAufheben(f, Nr, Grund);
  }
  if (Namen.isEmpty()) return;
  const QString Text = QStringLiteral("Zentrale lehnt Weiche %1 ab : %2 ; Fahrstrasse aufgehoben : %3")
                           .arg(Nr)
                           .arg(Grund, Namen.join(QStringLiteral(", ")));
  if (Neu) LogBuchEintrag(Text, 1);
  if (Neu || Sichtbar) {
    GleisBildStatusHalten(Text);
    GAblehnungImStatus = Text;
  }
}

// Sends the route's turnouts and double slips between its ends, 10 ms apart and locked as a start
// locks them (a started route's are locked already).
void WeichenSenden(TFahrstrasse *f) {
  const TStartLaeuft Laeuft;
  const QList<FahrstrasseElement> Stuecke = f->FahrstrasseElementListe;
  for (int i = 1; i + 1 < Stuecke.size(); ++i) {
    QPointer<TGleisBildElement> e = ElementVon(Stuecke[i]);
    if (!e || !WeicheOderKreuzung(e->GleisBildNr)) continue;
    TZeitBasis::Instanz().BlockierendWarten(10);
    if (!e) continue;
    if (e->GleisBildNr >= 62 && e->GleisBildNr <= 77) e->WeicheGesperrt = true;
    e->Stellen(Stuecke[i].FahrstrasseStellung);
  }
}

// Sends the route's turnouts (WeichenSenden) and waits for the station's answers to the refused
// ones (Abgelehnt): once it carried out each, Weiter runs; a refusal cancels the route
// (FahrstrassenMagnetAbgelehnt), and so does the end of the longest answer deadline of the refused
// turnouts' links without an answer. The wait is a time-base job; meanwhile the route stays as it
// is (marked, locked, reserved) and no start of it begins again (FahrstrasseStartWartet).
void WeichenPruefen(TFahrstrasse *f, const QList<qint32> &Abgelehnt, std::function<void()> Weiter) {
  auto P = std::make_shared<TWeichenPruefung>();
  P->F = f;
  qint32 Frist = 0;
  for (qint32 n : Abgelehnt) {
    P->Offen.insert(n);
    Frist = qMax(Frist, MagnetArtikelAntwortFrist(n));
  }
  P->Weiter = std::move(Weiter);
  P->AblehnungSichtbar = !GAblehnungImStatus.isEmpty() && GleisBildLetzterStatus == GAblehnungImStatus;
  GPruefungen << P;
  {
    const TWiederholterVersuch Wiederholt;
    WeichenSenden(f);
  }
  // the try's own switching texts do not replace the refusal it tries again
  if (P->AblehnungSichtbar) GleisBildStatusHalten(GAblehnungImStatus);
  const std::weak_ptr<TWeichenPruefung> W = P;
  P->Frist = TZeitBasis::Instanz().Einmal(Frist, [W] {
    const std::shared_ptr<TWeichenPruefung> P = W.lock();
    if (!P) return;
    P->Frist = 0;
    if (!GPruefungen.contains(P) || P->Offen.isEmpty()) return;
    PruefungBeenden(P);
    // as a refusal: the plan shows what the unanswered turnouts showed before the try
    if (P->F)
      for (const FahrstrasseElement &s : P->F->FahrstrasseElementListe)
        if (TGleisBildElement *e = ElementVon(s); e && WeicheOderKreuzung(e->GleisBildNr) && P->Offen.contains(e->MagnetArtNr))
          e->StellungZurueck();
    const qint32 Nr = *std::min_element(P->Offen.cbegin(), P->Offen.cend());
    if (P->F && (P->F->FahrstrasseZustand == 1 || P->F->FahrstrasseZustand == 2))
      AbgelehntAufhebenUndMelden({P->F}, Nr, GrundOhneAntwort, P->AblehnungSichtbar);
  });
}

// The waits whose refused turnouts the station has all carried out go on.
void PruefungenWeiter() {
  const QList<std::shared_ptr<TWeichenPruefung>> Liste = GPruefungen;
  for (const std::shared_ptr<TWeichenPruefung> &P : Liste) {
    if (!GPruefungen.contains(P) || !P->Offen.isEmpty()) continue;
    PruefungBeenden(P);
    if (P->F && P->Weiter) P->Weiter();
  }
}

// The log book's line of a route that goes on after the link was back, its train at Speed.
void GehtWeiterEintragen(TFahrstrasse *f, const TZug *T, qint32 Speed) {
  LogBuchEintrag("Fahrstrasse " + f->Name() + " geht weiter : " + T->ZugName + " Speed " + QString::number(Speed), 0);
}

// The interrupted routes, with the order number at their cuts; none is left interrupted.
std::vector<std::pair<QPointer<TFahrstrasse>, quint64>> UnterbrocheneNehmen() {
  std::vector<std::pair<QPointer<TFahrstrasse>, quint64>> Liste;
  for (const QPointer<TFahrstrasse> &f : std::exchange(GUnterbrochen, {})) {
    const auto S = GSchnitt.find(f.data());
    Liste.emplace_back(f, S != GSchnitt.end() ? S->second : 0);
  }
  GSchnitt.clear();
  return Liste;
}

// The user or a sequence gave the train a speed or direction command after the cut.
bool NachDemSchnittGefahren(const TZug *T, quint64 Schnitt) { return T && T->BenutzerBefehlReihe > Schnitt; }

// The rest of a route's continuation: its train gets Speed, unless the user or a sequence gave it
// a command after the cut (Schnitt): then it keeps the state that command left.
void FahrstrasseWeiterfahren(TFahrstrasse *f, qint32 Speed, quint64 Schnitt) {
  if (f->FahrstrasseZustand != 2) return;
  QPointer<TZug> T = ZugDerFahrstrasse(f);
  if (!T) return;
  if (NachDemSchnittGefahren(T, Schnitt)) return GehtWeiterEintragen(f, T, T->Speed);
  T->SetLokSpeed(quint8(Speed & 0xFF));
  GehtWeiterEintragen(f, T, Speed);
  if (T) FahrzeugDienst().ZugZeileAktualisieren(T);
}

void FahrstrasseFortsetzen(TFahrstrasse *f, quint64 Schnitt) {
  qint32 Speed = 0;
  if (!FahrstufeDerFahrstrasse(f, Speed) || PruefungVon(f)) return;
  // a turnout the station refuses: its answer first, the speed after
  if (const QList<qint32> Abgelehnt = AbgelehnteWeichen(f); !Abgelehnt.isEmpty()) {
    const QPointer<TFahrstrasse> F = f;
    WeichenPruefen(f, Abgelehnt, [F, Speed, Schnitt] {
      if (F) FahrstrasseWeiterfahren(F, Speed, Schnitt);
    });
    return;
  }
  // the turnouts first: the train moves only once its way is set again
  WeichenSenden(f);
  FahrstrasseWeiterfahren(f, Speed, Schnitt);
}

// The continuation held while the link is still down (FahrstrassenVerbindungNachholen): the
// route's turnouts, then its train's speed. A turnout the station refused before the outage is no
// longer refused (a refusal ends with the link). A command the user or a sequence gave the train
// after the cut (Schnitt) is newer than the route's speed: what is held for the train (that
// command, over it what the route made due later) goes after the turnouts as it is.
void FahrstrasseFortsetzenHalten(TFahrstrasse *f, quint64 Schnitt) {
  qint32 Speed = 0;
  if (!FahrstufeDerFahrstrasse(f, Speed) || PruefungVon(f)) return;
  const QList<FahrstrasseElement> Stuecke = f->FahrstrasseElementListe;
  for (int i = 1; i + 1 < Stuecke.size(); ++i) {
    QPointer<TGleisBildElement> e = ElementVon(Stuecke[i]);
    if (!e || !WeicheOderKreuzung(e->GleisBildNr) || e->MagnetArtNr == 0) continue;
    const qint32 Stellung = Stuecke[i].FahrstrasseStellung;
    if (e->GleisBildNr >= 62 && e->GleisBildNr <= 77) e->WeicheGesperrt = true;
    MagnetartikelBefehlHalten(e->MagnetArtNr, Stellung, [e, Stellung](qint32) {
      if (e) e->Stellen(Stellung);
    });
  }
  TZug *T = ZugDerFahrstrasse(f);
  if (!T) return;
  if (NachDemSchnittGefahren(T, Schnitt)) {
    const TLokZustand *G = GehaltenerLokZustand(T->LokSchluessel());
    const qint32 Gehalten = G ? G->Speed : T->Speed;
    if (G) ZugBefehlHalten(T, [](TLokZustand &) {});
    GehtWeiterEintragen(f, T, Gehalten);
    return;
  }
  ZugBefehlHalten(T, TLokBefehl::Fahren(Speed), Speed == 0);
  GehtWeiterEintragen(f, T, Speed);
}

} // namespace

QString FahrstrasseStartSperre() {
  if (StationsVerbindungUnten()) {
    if (StationsVerbindungWartetAufGo()) return SperreGehaltenVorGo;
    return GAnmeldungLaeuft ? SperreAnmeldung : SperreOhneVerbindung;
  }
  if (UnterbrocheneOffen()) return SperreVorGo;
  return QString();
}

namespace {
QString SperreText(const QString &Sperre) { return Sperre + QStringLiteral(" : keine Fahrstrasse wird gestellt"); }

// The refusal told last no longer holds (the log-on has ended, the Go came): its text leaves the
// status bar, which shows what it would show without it.
void GemeldeteSperreZuruecknehmen() {
  if (!GGemeldeteSperre.isEmpty() && GGemeldeteSperre != FahrstrasseStartSperre())
    GleisBildStatusZuruecknehmen(SperreText(GGemeldeteSperre));
}
} // namespace

bool FahrstrasseStartGesperrt(bool Melden) {
  const QString Sperre = FahrstrasseStartSperre();
  if (Sperre.isEmpty()) return false;
  if (Melden && Sperre != GGemeldeteSperre) {
    GGemeldeteSperre = Sperre;
    const QString Text = SperreText(Sperre);
    LogBuchEintrag(Text, 1);
    // The station's reports during the log-on (signal aspects) do not replace it.
    GleisBildStatusHalten(Text);
  }
  return true;
}

void FahrstrassenVerbindungUnten() {
  GPowerAn = false;
  GGemeldeteSperre.clear();
  GAnmeldungLaeuft = false;
  for (THaltestelle *h : HaltestelleListe) {
    if (!h) continue;
    for (TFahrstrasse *f : h->Fahrstrassen())
      if (f && f->FahrstrasseZustand == 2 && !GUnterbrochen.contains(f)) {
        GUnterbrochen << f;
        GSchnitt[f] = StationsBefehlReihe();
      }
  }
}

void FahrstrassenVerbindungOben() {
  GAnmeldungLaeuft = false;
  GemeldeteSperreZuruecknehmen();
  GleisBildStatusFreigeben();
  if (GPowerAn) {
    FahrstrassenFortsetzen();
    return;
  }
  // Until the Go nothing moves: a train the station still drives, or one a held command gave its
  // speed, waits at 0 so that its turnouts are set before it goes on.
  for (const QPointer<TFahrstrasse> &f : QList<QPointer<TFahrstrasse>>(GUnterbrochen)) {
    qint32 Speed = 0;
    if (!f || f->FahrstrasseZustand != 2 || !FahrstufeDerFahrstrasse(f, Speed)) continue;
    if (TZug *T = ZugDerFahrstrasse(f); T && T->Speed != 0) T->SetLokSpeed(0);
  }
}

void FahrstrassenVerbindungNachholen(bool MitPower, bool ZustandBehalten) {
  // The station kept what it carried out, and what it had not is held: the interrupted routes go
  // on as they are, nothing of them is sent again.
  if (ZustandBehalten) {
    UnterbrocheneNehmen();
    return;
  }
  if (!MitPower && !GPowerAn) {
    // Until the Go nothing moves: a train the station still drives, or one a held command gave its
    // speed, is held at 0 (in the place of that command) so that its turnouts are set before it
    // goes on; the routes go on with the Go.
    for (const QPointer<TFahrstrasse> &f : QList<QPointer<TFahrstrasse>>(GUnterbrochen)) {
      qint32 Speed = 0;
      if (!f || f->FahrstrasseZustand != 2 || !FahrstufeDerFahrstrasse(f, Speed)) continue;
      TZug *T = ZugDerFahrstrasse(f);
      if (!T) continue;
      const TLokZustand *G = GehaltenerLokZustand(T->LokSchluessel());
      if (G ? G->Speed != 0 : T->Speed != 0) ZugBefehlHalten(T, TLokBefehl::Fahren(0), true);
    }
    return;
  }
  // The routes go on with what is held: each one's turnouts, then its train's speed, each in the
  // place of what is held for it, so that it goes out once and the train moves once its way is set.
  for (const auto &[f, Schnitt] : UnterbrocheneNehmen())
    if (f && f->FahrstrasseZustand == 2) FahrstrasseFortsetzenHalten(f, Schnitt);
}

void FahrstrassenPowerGemeldet(bool An) {
  const bool War = GPowerAn;
  GPowerAn = An;
  if (An && !War && StationsVerbindung() == TStationsVerbindung::Oben) FahrstrassenFortsetzen();
}

void FahrstrassenFortsetzen() {
  for (const auto &[f, Schnitt] : UnterbrocheneNehmen())
    if (f && f->FahrstrasseZustand == 2) FahrstrasseFortsetzen(f, Schnitt);
  GemeldeteSperreZuruecknehmen();
  GGemeldeteSperre.clear();
  GleisBildStatusFreigeben();
}

void FahrstrasseMoeglich(TFahrstrasse *f, QStringList &Gruende) {
  Gruende.clear();
  if (!f) return;
  THaltestelle *A = HaltestelleNachNr(f->StartHaltestelleNr);
  if (!A) return;
  if (const QString Sperre = FahrstrasseStartSperre(); !Sperre.isEmpty()) Gruende << Sperre;
  THaltestelle *B = HaltestelleNachNr(f->ZielHaltestelleNr);
  const qint32 Start = f->KontaktListe[1];
  if (!KontaktBelegt(Start)) Gruende << "Start Kontakt " + QString::number(Start) + " nicht Besetzt";
  for (int i = 2; i <= AnzahlFahrstrassenKontakte; ++i)
    if (f->KontaktListe[i] != 0 && KontaktBelegt(f->KontaktListe[i]))
      Gruende << "Kontakt " + QString::number(f->KontaktListe[i]) + " Besetzt";
  for (const FahrstrasseElement &s : f->FahrstrasseElementListe) {
    if (s.Art == ArtBahnuebergangErste || s.Art == ArtBahnuebergangZweite) continue;
    if (TGleisBildElement *e = ElementVon(s); e && e->FahrstrasseGesetzt)
      Gruende << "Min 1 Element in andere Fahrstrasse " + e->objectName();
  }
  if (!A->WarteZeitAbgelaufen) Gruende << "Haltstelle " + A->Name() + " wartezeit noch nicht abgelaufen ";
  if (f->FahrstrasseAusgeblendet) Gruende << QString::fromUtf8("Fahrstraße ist ausgeblendet : ") + f->Name();
  TGleisBildElement *dA = Anzeige(A);
  if (!dA) {
    Gruende << "Haltestelle ohne Blockanzeige : " + A->HaltestelleName;
    return;
  }
  TZug *zug = dA->ZugZeiger.data();
  if (!zug) {
    Gruende << "Zug nicht in " + A->HaltestelleName;
    return;
  }
  if (!B) {
    Gruende << QStringLiteral("Zielhaltestelle nicht vorhanden");
    return;
  }
  TGleisBildElement *dB = Anzeige(B);
  if (!dB) {
    Gruende << "Haltestelle ohne Blockanzeige : " + B->HaltestelleName;
    return;
  }
  if (B->HaltestelleHierNichtFahren) Gruende << "In " + B->HaltestelleName + " darf nicht befahren werden";
  if (TZug *anderer = dB->ZugZeiger.data())
    Gruende << "Ein anderer Zug " + anderer->ZugName + " in Zielhaltestelle";
  if (!Gruende.isEmpty()) return;
  bool Erlaubt = false;
  for (const QPointer<TZug> &z : B->HaltestelleZuge)
    if (z && z->Adresse == zug->Adresse) Erlaubt = true;
  if (!Erlaubt) Gruende << zug->ZugName + " darf nicht nach " + B->HaltestelleName + " Fahren";
}

void FahrstrasseSetzen(TFahrstrasse *f) {
  if (!f) return;
  // set again over a turnout still refused: the signals it puts to stop are those of every try
  std::optional<TWiederholterVersuch> Wiederholt;
  if (FahrstrasseWeicheAbgelehnt(f)) Wiederholt.emplace();
  f->AbgelehnteWeiche = 0;
  f->AblehnungsGrund.clear();
  f->FahrstrasseZustand = 1;
  FahrstrasseMarkieren(f, true);
  if (THaltestelle *A = HaltestelleNachNr(f->StartHaltestelleNr)) {
    if (TGleisBildElement *d = Anzeige(A)) {
      SignaleHalt(d);
      AmSignalMerken(d, A->Fahrtrichtung, f);
      const QString Text = QString::fromUtf8("Fahrstraße (") + f->Name() + ") Setzen";
      if (A->Fahrtrichtung == 1) {
        Freigeschaltet(d->ImageLinks, false);
        Hinweis(d->ImageRechts, Text);
      } else if (A->Fahrtrichtung == 0) {
        Freigeschaltet(d->ImageRechts, false);
        Hinweis(d->ImageLinks, Text);
      }
    }
    A->HaltestelleZustand = 1;
  }
  if (THaltestelle *B = HaltestelleNachNr(f->ZielHaltestelleNr)) {
    if (TGleisBildElement *d = Anzeige(B)) {
      Hinweis(d->ImageLinks, QString::fromUtf8("Fahrstraße hierher gesetzt"));
      Hinweis(d->ImageRechts, QString::fromUtf8("Fahrstraße hierher gesetzt"));
    }
    B->HaltestelleZustand = 3;
  }
  BefehlListenErstellen(f);
}

void BefehlListenErstellen(TFahrstrasse *f) {
  if (!f) return;
  f->AbfahrtBefehlListe.clear();
  f->FahrenBefehlListe.clear();
  f->AnkunftBefehlListe.clear();
  TZugDaten *D = f->AktuelleZugDaten.data();
  if (!D || !D->Zug) return;
  TZug *T = D->Zug.data();
  const qint32 Index = T->ZugIndex;
  const qint32 Start = D->ZugDatenStartkontakt;
  const qint32 Ziel = D->ZugDatenZielkontakt;
  THaltestelle *A = HaltestelleNachNr(f->StartHaltestelleNr);
  auto Kopien = [&](const TBefehlListe &Vorlagen, qint32 Kontakt, TBefehlListe &In) {
    for (const TBefehlZeiger &v : Vorlagen) {
      if (!v) continue;
      TBefehlZeiger b = FahrstrassenBefehlKopie(*v);
      b->HaltestelleNr = f->StartHaltestelleNr;
      b->FahrstrasseNr = f->FahrstrasseNr;
      b->KontaktNr = Kontakt;
      b->Addresse = Index; // the train as it is listed now, not as it was when edited
      In << b;
    }
  };
  // 1, 2: departure
  if (D->ZugDatenGebrauchen) Kopien(T->ZugAbfahrtDatenBefehlListe, Start, f->AbfahrtBefehlListe);
  f->AbfahrtBefehlListe << Befehl(f, BefehlZug, ZugBefehlSpeed,
                                  D->ZugDatenGebrauchen ? T->ZugAbfahrtDatenstart : D->ZugDatenStarttempo,
                                  D->ZugDatenStartdelay, Start, Index, QString());
  // 3: brake contacts
  const qint32 Brems[3] = {D->ZugDatenBremskontakt1, D->ZugDatenBremskontakt2, D->ZugDatenBremskontakt3};
  const qint32 Tempo[3] = {D->ZugDatenBremstempo1, D->ZugDatenBremstempo2, D->ZugDatenBremstempo3};
  for (int i = 0; i < 3; ++i)
    if (Brems[i] != 0)
      f->FahrenBefehlListe << Befehl(f, BefehlZug, ZugBefehlSpeed, Tempo[i], i == 2 ? D->ZugDatenBremsdelay3 : 0,
                                     Brems[i], Index, "Bremskontakt" + QString::number(i + 1));
  // 4: target
  f->FahrenBefehlListe << Befehl(f, BefehlZug, ZugBefehlSpeed, 0, D->ZugDatenZieldelay, Ziel, Index,
                                 D->ZugDatenNachsteFahrstrasse ? BefehlTextNachste : BefehlTextZiel);
  // 5: function lines KKK-DDDDD-S-<function text>
  for (const QString &z : D->ZugDatenFunktionen) {
    bool okK = false, okD = false, okS = false, okF = false;
    const qint32 K = z.mid(0, 3).toInt(&okK);
    const qint32 Dl = z.mid(4, 5).toInt(&okD);
    const qint32 S = z.mid(10, 1).toInt(&okS);
    const QString Text = z.mid(12);
    const qint32 F = Text.mid(1, 2).trimmed().toInt(&okF);
    if (!okK || !okD || !okS || !okF || K == 0) continue;
    TBefehlZeiger b = Befehl(f, BefehlZug, S + 3, F, Dl, K, Index, Text.mid(4));
    if (K == Start) f->AbfahrtBefehlListe << b;
    else if (K == Ziel) f->AnkunftBefehlListe << b;
    else f->FahrenBefehlListe << b;
  }
  // 6: follow-up switchings
  for (int n = 1; n <= 5; ++n) {
    const qint32 K = D->FolgeKontakt(n), Bild = D->FolgeschaltungBild(n), M = D->FolgeMagnetArt(n);
    if (K == 0 || Bild == 0) continue;
    const qint32 S = FolgeschaltungStellung(Bild);
    if (K == Start) f->AbfahrtBefehlListe << Befehl(f, BefehlMagnetArtikel, S, 0, 0, K, M, "Bei Abfahrt");
    else if (K == Ziel) {
      f->AnkunftBefehlListe << Befehl(f, BefehlMagnetArtikel, S, 0, 0, K, M, "Beim Ziel");
      if (n == 1)
        DebugAusgabe("Fahrstrassen  AnkunftBefehlListe.Add Folgekontakte 1 Addresse " + QString::number(M));
    } else f->FahrenBefehlListe << Befehl(f, BefehlMagnetArtikel, S, 0, 0, K, M, "Beim Fahren");
  }
  // 7: release
  if (D->ZugDatenFreigabekontakt != 0)
    f->AnkunftBefehlListe << Befehl(f, BefehlAnkunftFreigeben, D->ZugDatenWendenBeiAnkunft, 0,
                                    (A ? A->HaltestelleWarteZeit : 0) + 1000, D->ZugDatenFreigabekontakt,
                                    T->Adresse, D->ZugDatenFreigabeBesetzt ? " Besetzt" : " Frei");
  // 8: the train's own arrival commands
  if (D->ZugDatenGebrauchen) Kopien(T->ZugAnkunftDatenBefehlListe, Ziel, f->AnkunftBefehlListe);
  // 9: the departure sound of a passenger train
  if (T->ZugArt == QLatin1String("PersonenZug")) {
    if (!D->ZugDatenSoundDatei.isEmpty())
      f->AbfahrtBefehlListe << Befehl(f, BefehlSound, 0, D->ZugDatenSoundOrt, 0, 0, T->Adresse, D->ZugDatenSoundDatei);
    else if (A && !A->HaltestelleSoundDatei.isEmpty())
      f->AbfahrtBefehlListe << Befehl(f, BefehlSound, 0, A->HaltestelleSoundOrt, 0, 0, T->Adresse,
                                      A->HaltestelleSoundDatei);
  }
}

qint32 FahrtrichtungBestimmen(const FahrstrasseElement &e, const FahrstrasseElement &n) {
  if (n.PosX > e.PosX) return 3;
  if (n.PosX < e.PosX) return 7;
  return 0;
}

namespace {

// The start itself; with WeichenStellen false its turnouts were sent before and carried out
// (WeichenPruefen), so they are locked and marked here but not sent again.
void FahrstrasseLosfahren(TFahrstrasse *f, bool OhneSound, bool WeichenStellen) {
  const TStartLaeuft Laeuft;
  THaltestelle *A = HaltestelleNachNr(f->StartHaltestelleNr);
  TGleisBildElement *dA = Anzeige(A);
  if (!dA || !dA->ZugZeiger) return;
  QPointer<TZug> T = dA->ZugZeiger.data();
  const QString ZugName = T->ZugName;
  // 1
  T->NaechsteHaltestelleNr = f->ZielHaltestelleNr;
  T->SetZugStatus(2);
  FahrzeugDienst().ZugZeileAktualisieren(T);
  // 2
  if (!OhneSound)
    for (const TBefehlZeiger &b : f->AbfahrtBefehlListe)
      if (b && b->ZugOderMag == BefehlSound && !b->BefehlText.isEmpty() && QFile::exists(b->BefehlText))
        SoundAbspielen(b->BefehlText, b->Speed);
  // 3
  A->HaltestelleBelegt = true;
  A->HaltestelleZustand = 2;
  if (A->Fahrtrichtung == 1) dA->SetSignalRechts(1);
  else dA->SetSignalLinks(1);
  // 4
  if (THaltestelle *B = HaltestelleNachNr(f->ZielHaltestelleNr)) {
    B->HaltestelleBelegt = true;
    if (TGleisBildElement *dB = Anzeige(B)) {
      dB->HaltZug = ZugName;
      dB->DurchfahrtZug.clear();
      dB->Neuzeichnen();
    }
  }
  // 5: the pieces between the ends, in driving order
  const QList<FahrstrasseElement> Stuecke = f->FahrstrasseElementListe;
  for (int i = 1; i + 1 < Stuecke.size(); ++i) {
    const FahrstrasseElement &s = Stuecke[i];
    QPointer<TGleisBildElement> e = ElementVon(s);
    if (!e) continue;
    const qint32 Code = FahrtrichtungBestimmen(Stuecke[i - 1], s);
    e->FahrtRichtungPfeil = Code;
    const qint32 Nr = e->GleisBildNr;
    if (Nr == 55 || Nr == 56 || Nr == 82 || Nr == 83) {
      if (WeichenStellen) TZeitBasis::Instanz().BlockierendWarten(10);
      if (e && WeichenStellen) e->Stellen(s.FahrstrasseStellung);
    } else if (Nr >= 62 && Nr <= 77) {
      if (WeichenStellen) TZeitBasis::Instanz().BlockierendWarten(10);
      if (e) {
        e->WeicheGesperrt = true;
        if (WeichenStellen) e->Stellen(s.FahrstrasseStellung);
      }
    } else if (Nr == 99 && s.LokAnzeigeArt == 1 && e->HaltestelleNr != KeinIndex) {
      // a stop passed through takes the side it is driven through: 1 right, 0 left
      if (THaltestelle *h = HaltestelleNachNr(e->HaltestelleNr)) {
        if (Code == 3) h->Fahrtrichtung = 1;
        else if (Code == 7) h->Fahrtrichtung = 0;
      }
      if (Code == 3) e->SetSignalRechts(1);
      else if (Code == 7) e->SetSignalLinks(1);
      e->HaltZug.clear();
      e->DurchfahrtZug = ZugName;
      e->Neuzeichnen();
    }
  }
  // 6: the switchings for all trains, KKK-DDDDD-MMM--S
  for (const QString &z : f->FahrstrassenFurAlleZugeStringlist) {
    bool okK = false, okD = false, okM = false, okS = false;
    const qint32 K = z.mid(0, 3).toInt(&okK), Dl = z.mid(4, 5).toInt(&okD);
    const qint32 M = z.mid(10, 3).toInt(&okM), S = z.mid(15, 1).toInt(&okS);
    if (!okK || !okD || !okM || !okS) {
      LogBuchEintrag("Fahrstrasse " + f->Name() + " : Schaltung " + z + " nicht lesbar", 1);
      continue;
    }
    Einreihen(Befehl(f, BefehlMagnetArtikel, S, 0, Dl, K, M, QString()));
  }
  // 7: the start accessories MMM-S/...
  for (int g = 0; g < 5; ++g) {
    const QString Gruppe = f->StartMagnetArtikel.mid(6 * g, 5);
    if (Gruppe.size() < 5 || Gruppe.left(3) == QLatin1String("000")) continue;
    bool okM = false, okS = false;
    const qint32 M = Gruppe.left(3).toInt(&okM), S = Gruppe.mid(4, 1).toInt(&okS);
    if (okM && okS) Einreihen(Befehl(f, BefehlMagnetArtikel, S, 0, 0, 0, M, QString()));
  }
  // 8: departure commands
  for (const TBefehlZeiger &b : TBefehlListe(f->AbfahrtBefehlListe)) {
    if (!b || b->ZugOderMag == BefehlSound) continue;
    if (b->WarteZeit > 0 && b->ZugOderMag == BefehlZug) {
      auto *t = new TThreatZug;
      t->HaltestelleNr = f->StartHaltestelleNr;
      t->FahrstrasseNr = f->FahrstrasseNr;
      t->BefehlAuswahl = b->BefehlAuswahl;
      t->Speed = b->Speed;
      t->WarteZeit = b->WarteZeit;
      t->ZugIndex = b->Addresse;
      t->BefehlText = b->BefehlText;
      t->Start();
    } else if (!TZugsteuerungForm::ExeFahrstrassenBefehl(*b)) {
      LogBuchEintrag(QString::fromUtf8("Befehl (") + FahrstrassenBefehlText(*b) + QString::fromUtf8(" nicht ausgeführt) "), 1);
    }
  }
  // 9, 10
  Einreihen(Befehl(f, BefehlStartSignalFreigeben, 0, 0, 0, f->KontaktListe[2], 0, QString()));
  for (const TBefehlZeiger &b : f->FahrenBefehlListe) Einreihen(b);
  // 11
  f->FahrstrasseZustand = 2;
  // 12: signals and stops passed through
  for (int i = 1; i + 1 < Stuecke.size(); ++i) {
    const FahrstrasseElement &s = Stuecke[i];
    TGleisBildElement *e = ElementVon(s);
    if (!e) continue;
    const qint32 K = FolgenderKontakt(f, s.GleisKontaktNr);
    if (e->GleisBildNr >= 1 && e->GleisBildNr <= 12)
      Einreihen(Befehl(f, BefehlMagnetArtikel, 3, 0, 0, K, e->MagnetArtNr, QString()));
    else if (GleisBildArt(e->GleisBildNr) == ArtLokAnzeige && s.LokAnzeigeArt == 1)
      Einreihen(Befehl(f, BefehlHaltestelleFreigeben, e->HaltestelleNr, 0, 0, K, 0, QString()));
  }
}

} // namespace

void FahrstrasseStarten(TFahrstrasse *f, bool OhneSound) {
  if (!f || FahrstrasseStartGesperrt(true) || PruefungVon(f)) return;
  THaltestelle *A = HaltestelleNachNr(f->StartHaltestelleNr);
  TGleisBildElement *dA = Anzeige(A);
  if (!dA || !dA->ZugZeiger) return;
  const QList<qint32> Abgelehnt = AbgelehnteWeichen(f);
  if (Abgelehnt.isEmpty()) {
    FahrstrasseLosfahren(f, OhneSound, true);
    return;
  }
  // a turnout the station refuses: no signal and no departure before it carried the turnouts out
  const QPointer<TFahrstrasse> F = f;
  WeichenPruefen(f, Abgelehnt, [F, OhneSound] {
    if (F && F->FahrstrasseZustand == 1 && !FahrstrasseStartGesperrt(true)) FahrstrasseLosfahren(F, OhneSound, false);
  });
}

bool FahrstrasseStartWartet(const TFahrstrasse *Fahrstrasse) { return Fahrstrasse && PruefungVon(Fahrstrasse); }

TFahrstrasse *FahrstrasseAmSignal(const TGleisBildElement *Anzeige, int Seite) {
  for (const TAmSignal &a : GAmSignal)
    if (a.Anzeige && a.Anzeige == Anzeige && a.Seite == Seite) return a.F.data();
  return nullptr;
}

bool FahrstrasseWeicheAbgelehnt(const TFahrstrasse *Fahrstrasse) {
  return Fahrstrasse && !AbgelehnteWeichen(Fahrstrasse).isEmpty();
}

void ZugIstAngekommen(TFahrstrasse *f) {
  if (!f) return;
  THaltestelle *A = HaltestelleNachNr(f->StartHaltestelleNr);
  if (THaltestelle *B = HaltestelleNachNr(f->ZielHaltestelleNr)) {
    B->WarteZeitAbgelaufen = false;
    B->HaltestelleZustand = 3;
    for (const TBefehlZeiger &b : f->AnkunftBefehlListe) Einreihen(b);
    if (AlleLokfunktionenAusschalten && B->HaltestelleArt == QLatin1String("Schattenbahnhof")) {
      const TZugDaten *D = f->AktuelleZugDaten.data();
      const qint32 Index = D && D->Zug ? D->Zug->ZugIndex : -1;
      Einreihen(Befehl(f, BefehlZug, ZugBefehlAlleFunktionenAus, 0, 0, 0, Index, QString()));
    }
  } else {
    for (const TBefehlZeiger &b : f->AnkunftBefehlListe) Einreihen(b);
  }
  if (A) {
    A->HaltestelleBelegt = false;
    A->HaltestelleZustand = 0;
  }
  Einreihen(Befehl(f, BefehlRestLoeschen, 0, 0, 0, 0, 0, BefehlTextRestLoeschen));
}

void FahrstrasseZugIstAngekommen(qint32 HaltestelleNr, qint32 FahrstrasseNr) {
  TFahrstrasse *f = FahrstrasseNachNr(HaltestelleNr, FahrstrasseNr);
  if (f && f->FahrstrasseZustand == 2) ZugIstAngekommen(f);
}

void FahrstrasseFreigeben(TFahrstrasse *f) {
  if (!f) return;
  PruefungBeenden(PruefungVon(f));
  f->FahrplanZustand = 0;
  f->FahrstrasseZustand = 0;
  if (THaltestelle *A = HaltestelleNachNr(f->StartHaltestelleNr)) {
    if (TGleisBildElement *d = Anzeige(A)) {
      SignaleHalt(d);
      Freigeschaltet(d->ImageLinks, true);
      Hinweis(d->ImageLinks, HinweisSignal);
      Freigeschaltet(d->ImageRechts, true);
      Hinweis(d->ImageRechts, HinweisSignal);
      AngebotLeeren(d);
    }
    A->HaltestelleZustand = 0;
  }
  if (THaltestelle *B = HaltestelleNachNr(f->ZielHaltestelleNr))
    if (TGleisBildElement *d = Anzeige(B)) {
      if (B->Fahrtrichtung == 0) Hinweis(d->ImageLinks, HinweisSignal);
      else if (B->Fahrtrichtung == 1) Hinweis(d->ImageRechts, HinweisSignal);
    }
  const QList<FahrstrasseElement> Stuecke = f->FahrstrasseElementListe;
  for (int i = 1; i < Stuecke.size(); ++i)
    if (TGleisBildElement *e = ElementVon(Stuecke[i])) {
      e->DurchfahrtZug.clear();
      e->HaltZug.clear();
      e->WeicheGesperrt = false;
      e->Neuzeichnen();
    }
  FahrstrasseMarkieren(f, false);
}

void AnkunftFreigeben(const TFahrstrassenBefehl &Befehl) {
  DebugAusgabe("30 : Begin Freigeben");
  TFahrstrasse *R = FahrstrasseNachNr(Befehl.HaltestelleNr, Befehl.FahrstrasseNr);
  THaltestelle *A = HaltestelleNachNr(Befehl.HaltestelleNr);
  if (!R || !A) {
    LogBuchEintrag("Freigeben : Fahrstrasse " + QString::number(Befehl.FahrstrasseNr) + " der Haltestelle " +
                       QString::number(Befehl.HaltestelleNr) + " nicht vorhanden",
                   1);
    return;
  }
  THaltestelle *B = HaltestelleNachNr(R->ZielHaltestelleNr);
  TGleisBildElement *dA = Anzeige(A);
  QPointer<TZug> T = dA ? dA->ZugZeiger.data() : nullptr;
  TGleisBildElement *dB = Anzeige(B);
  if (!T || !B || !dB) {
    // the train was taken off A's display by hand (or B cannot take it): release only
    FahrstrasseFreigeben(R);
    ReservierungLoesen(A);
    HaltestelleBereit(B);
    LogBuchEintrag("Freigeben " + R->FahrstrasseName + " : kein Zug in " + A->HaltestelleName +
                       ", Fahrstrasse nur freigegeben",
                   1);
    return;
  }
  T->SetZugStatus(3);
  dA->ZugZeiger = nullptr;
  dA->Neuzeichnen();
  B->WarteZeitAbgelaufen = false;
  dB->ZugZeiger = T.data();
  dB->HaltZug.clear();
  T->HaltestelleNr = B->HaltestelleNr;
  B->Fahrtrichtung = R->AnkunftSeite;
  FahrstrasseFreigeben(R);
  FahrzeugDienst().ZugZeileAktualisieren(T);
  if (B->Fahrtrichtung == 0) {
    if (dB->LokAnzeigeArt != 2) Bild(dB->ImageLinks, 22);
    Hinweis(dB->ImageRechts, HinweisSignal);
  } else if (B->Fahrtrichtung == 1) {
    if (dB->LokAnzeigeArt != 3) Bild(dB->ImageRechts, 23);
    Hinweis(dB->ImageLinks, HinweisSignal);
  }
  dB->Neuzeichnen();
  if (HaltestellenDienst().HaltestellenSicherGeladen()) {
    if (!HaltestellenDienst().HaltestellenSpeichern(HaltestellenDateiPfad()))
      LogBuchEintrag("Haltestellen Datei konnte nicht geschrieben werden : " + HaltestellenDateiPfad(), 1);
  } else {
    LogBuchEintrag("Haltestellen Datei nicht geschrieben (beim Laden fehlerhaft) : " + HaltestellenDateiPfad(), 1);
  }
  auto *w = new TThreatHaltestelle;
  w->ZielHaltestelleNr = B->HaltestelleNr;
  w->StartHaltestelleNr = A->HaltestelleNr;
  w->WarteZeit = B->HaltestelleWarteZeit;
  w->ZugIndex = T->ZugIndex;
  w->WendenBeiAnkunft = Befehl.BefehlAuswahl;
  w->Start();
}

void UpdateHaltestelle(qint32 ZielNr, qint32 StartNr, qint32 ZugIndex, qint32 Wenden) {
  THaltestelle *A = HaltestelleNachNr(StartNr);
  THaltestelle *B = HaltestelleNachNr(ZielNr);
  ReservierungLoesen(A);
  if (!B) return;
  HaltestelleBereit(B);
  QPointer<TZug> T = ZugVonIndex(ZugIndex);
  if (T && Wenden == 1) {
    T->ToggleLokDir();
    FahrtrichtungWechseln(B);
  } else if (Wenden == 2) {
    if (T && T->KupplungFunktionNr != 0) T->ToggleLokDir();
    FahrtrichtungWechseln(B);
  }
  TGleisBildElement *d = Anzeige(B);
  if (T) {
    T->SetZugStatus(0);
    FahrzeugDienst().ZugZeileAktualisieren(T);
  }
  if (d) d->Neuzeichnen();
  // the next route is offered on B's signal
  if (!SignalSchalten || !T || T->ZugAutomatic || B->ReservierteFahrstrasse || !d || !d->ZugZeiger || !d->Besetzt)
    return;
  for (TFahrstrasse *f : B->Fahrstrassen()) {
    if (f->AbfahrtSeite != B->Fahrtrichtung) continue;
    QStringList Gruende;
    FahrstrasseMoeglich(f, Gruende);
    bool Angeboten = false;
    if (!Gruende.isEmpty()) {
      Hinweis(d->ImageLinks, HinweisSignal);
      Hinweis(d->ImageRechts, HinweisSignal);
      AngebotLeeren(d);
      SignaleHalt(d);
      if (T) T->NaechsteHaltestelleNr = KeinIndex;
    } else {
      const QString Text = f->FahrstrasseName + QString::fromUtf8(" möglich");
      if (B->Fahrtrichtung == 1) {
        d->FahrstrasseHaltestelleNr0 = d->FahrstrasseNr0 = KeinIndex;
        Hinweis(d->ImageRechts, Text);
        d->FahrstrasseHaltestelleNr1 = B->HaltestelleNr;
        d->FahrstrasseNr1 = f->FahrstrasseNr;
        AmSignalMerken(d, 1, f);
      } else {
        d->FahrstrasseHaltestelleNr1 = d->FahrstrasseNr1 = KeinIndex;
        Hinweis(d->ImageLinks, Text);
        d->FahrstrasseHaltestelleNr0 = B->HaltestelleNr;
        d->FahrstrasseNr0 = f->FahrstrasseNr;
        AmSignalMerken(d, 0, f);
      }
      SignaleHalt(d);
      if (T) T->NaechsteHaltestelleNr = f->ZielHaltestelleNr;
      Angeboten = true;
    }
    if (T) {
      T->SetZugStatus(0);
      FahrzeugDienst().ZugZeileAktualisieren(T);
    }
    if (Angeboten) break;
  }
}

void ReservierungAufheben(TFahrstrasse *f) {
  if (!f) return;
  PruefungBeenden(PruefungVon(f));
  THaltestelle *A = HaltestelleNachNr(f->StartHaltestelleNr);
  THaltestelle *B = HaltestelleNachNr(f->ZielHaltestelleNr);
  const bool Gestartet = f->FahrstrasseZustand == 2;
  if (A) {
    A->HaltestelleBelegt = false;
    TFahrstrasse *r = A->ReservierteFahrstrasse ? A->ReservierteFahrstrasse.data() : f;
    const QList<FahrstrasseElement> Stuecke = r->FahrstrasseElementListe;
    for (int i = 1; i < Stuecke.size(); ++i)
      if (TGleisBildElement *e = ElementVon(Stuecke[i])) {
        e->DurchfahrtZug.clear();
        e->HaltZug.clear();
        e->WeicheGesperrt = false;
        e->Neuzeichnen();
      }
    A->ReservierteFahrstrasse = nullptr;
    if (TGleisBildElement *d = Anzeige(A)) {
      d->FahrstrasseHaltestelleNr0 = d->FahrstrasseNr0 = KeinIndex;
      d->SetSignalLinks(0);
      d->FahrstrasseHaltestelleNr1 = d->FahrstrasseNr1 = KeinIndex;
      d->SetSignalRechts(0);
      d->Neuzeichnen();
      Freigeschaltet(d->ImageLinks, true);
      Freigeschaltet(d->ImageRechts, true);
      Hinweis(d->ImageLinks, HinweisSignal);
      Hinweis(d->ImageRechts, HinweisSignal);
    }
    A->HaltestelleZustand = 0;
  }
  if (B) {
    B->HaltestelleBelegt = false;
    if (Gestartet) {
      // the started train stops: its brake and target commands leave the queues below
      B->HaltestelleZustand = 0;
      if (TGleisBildElement *d = Anzeige(B)) {
        Hinweis(d->ImageLinks, HinweisSignal);
        Hinweis(d->ImageRechts, HinweisSignal);
        d->HaltZug.clear();
        d->Neuzeichnen();
      }
    }
  }
  if (Gestartet) {
    TZug *T = f->AktuelleZugDaten && f->AktuelleZugDaten->Zug ? f->AktuelleZugDaten->Zug.data() : nullptr;
    if (!T && Anzeige(A)) T = Anzeige(A)->ZugZeiger.data();
    if (T) T->SetLokSpeed(0);
  }
  if (ZugsteuerungForm && A) ZugsteuerungForm->DeleteFahrstrasse(A->HaltestelleNr, f->FahrstrasseNr);
  for (const FahrstrasseElement &s : f->FahrstrasseWeichenListe)
    if (TGleisBildElement *e = ElementVon(s)) e->WeicheGesperrt = false;
  f->FahrstrasseZustand = 0;
  FahrstrasseMarkieren(f, false);
}

bool FahrstrasseBereit(TFahrstrasse *f, qint32 Kontakt) {
  if (!f) return false;
  bool Bereit = true;
  for (const FahrstrasseElement &s : f->FahrstrasseElementListe) {
    TGleisBildElement *e = ElementVon(s);
    if (!e) continue;
    if (e->GleisBildNr > 61 && s.Stellung != 99 && e->Stellung != s.Stellung) Bereit = false;
    if (e->GleisKontaktNr != Kontakt && e->Besetzt) Bereit = false;
    if (e->FahrstrasseGesetzt) Bereit = false;
  }
  return Bereit;
}

bool FahrstrasseFuerZugAktiv(TFahrstrasse *f, const QString &ZugName) {
  DebugAusgabe(ZugName);
  if (!f) return false;
  bool Aktiv = false;
  for (const QPointer<TZugDaten> &d : f->ZugDatenListe)
    if (d && d->Zug && d->Zug->ZugName == ZugName) Aktiv = d->ZugDatenAktiv;
  return Aktiv;
}

bool FahrstrasseMitZugStarten(TFahrstrasse *f, TZug *Zug) {
  if (!f || !Zug || FahrstrasseStartGesperrt(true)) return false;
  TZugDaten *D = f->ZugDatenVonZug(Zug);
  if (!D || !D->ZugDatenAktiv) return false;
  THaltestelle *A = HaltestelleNachNr(f->StartHaltestelleNr);
  if (!A) return false;
  QPointer<TZug> T = Zug;
  A->ReservierteFahrstrasse = f;
  f->AktuelleZugDaten = D;
  FahrstrasseSetzen(f);
  T->SetZugStatus(1);
  A->HaltestelleBelegt = true;
  FahrstrasseStarten(f, false);
  if (!T) return true;
  // waiting for the station's answers, the train stays at status 1 until its start goes on
  if (!FahrstrasseStartWartet(f)) T->SetZugStatus(2);
  T->LetzteHaltestelle = A->HaltestelleNr;
  T->LetzteFahrstrasse = f->FahrstrasseNr;
  FahrzeugDienst().ZugZeileAktualisieren(T);
  return true;
}

TThreatHaltestelle::~TThreatHaltestelle() {
  if (FJob) TZeitBasis::Instanz().Abbrechen(FJob);
  StationsBefehlVerwerfen(FGehalten);
}

void TThreatHaltestelle::Start() {
  if (FJob || FGehalten) return;
  FJob = TZeitBasis::Instanz().Einmal(qMax<qint64>(0, WarteZeit), [this] {
    FJob = 0;
    auto Abschluss = [this] {
      FGehalten = 0;
      UpdateHaltestelle(ZielHaltestelleNr, StartHaltestelleNr, ZugIndex, WendenBeiAnkunft);
      delete this;
    };
    // Due while the station's link is down (it may reverse the train): held until the log-on.
    if (StationsVerbindungUnten()) FGehalten = StationsBefehl(Abschluss);
    else Abschluss();
  });
}

void FahrstrassenMagnetAbgelehnt(qint32 Nr, const QString &Grund) {
  if (Nr == 0) return;
  if (GStartLaeuft > 0) {
    // the start under way finishes first; the cancel follows at once
    TZeitBasis::Instanz().Einmal(0, [Nr, Grund] { FahrstrassenMagnetAbgelehnt(Nr, Grund); });
    return;
  }
  QList<QPointer<TFahrstrasse>> Routen;
  bool Sichtbar = false;
  for (THaltestelle *h : HaltestelleListe) {
    if (!h) continue;
    for (TFahrstrasse *f : h->Fahrstrassen()) {
      if (!f || (f->FahrstrasseZustand != 1 && f->FahrstrasseZustand != 2)) continue;
      const QList<FahrstrasseElement> &Stuecke = f->FahrstrasseElementListe;
      for (int i = 1; i + 1 < Stuecke.size(); ++i) {
        const TGleisBildElement *e = ElementVon(Stuecke[i]);
        if (!e || !WeicheOderKreuzung(e->GleisBildNr) || e->MagnetArtNr != Nr) continue;
        Routen << f;
        if (const auto P = PruefungVon(f); P && P->AblehnungSichtbar) Sichtbar = true;
        break;
      }
    }
  }
  AbgelehntAufhebenUndMelden(Routen, Nr, Grund, Sichtbar);
}

void FahrstrassenMagnetAngenommen(qint32 Nr) {
  bool Fertig = false;
  for (const std::shared_ptr<TWeichenPruefung> &P : GPruefungen)
    if (P->Offen.remove(Nr) && P->Offen.isEmpty()) Fertig = true;
  if (!Fertig) return;
  // an answer that comes while a start is switching: that start finishes first
  if (GStartLaeuft > 0) TZeitBasis::Instanz().Einmal(0, [] { PruefungenWeiter(); });
  else PruefungenWeiter();
}

void FahrstrassenLokAbgelehnt(qint32 Adresse, const QString &Grund) {
  for (THaltestelle *h : HaltestelleListe) {
    if (!h) continue;
    for (TFahrstrasse *f : h->Fahrstrassen()) {
      if (!f || (f->FahrstrasseZustand != 1 && f->FahrstrasseZustand != 2)) continue;
      QPointer<TZug> T = ZugDerFahrstrasse(f);
      if (!T || T->Adresse != Adresse) continue;
      // the station drives the train: the route stays as it is, automatic mode lets the train be
      T->ZugAutomatic = false;
      T->SetAuto(false);
      if (T) FahrzeugDienst().ZugZeileAktualisieren(T);
      if (!T || (LokIstAbgelehnt(Adresse) && !LokAblehnungMelden(Adresse, QStringLiteral("Fahrstrasse ") + f->Name())))
        continue;
      const QString Text = QString::fromUtf8("Zentrale lehnt Fahrbefehl für Lok %1 (%2) ab : %3 ; Fahrstrasse %4 : "
                                             "Zug aus dem Automatikbetrieb genommen")
                               .arg(T->ZugName)
                               .arg(Adresse)
                               .arg(Grund, f->Name());
      LogBuchEintrag(Text, 1);
      GleisBildStatusHalten(Text);
    }
  }
}

void FahrstrassenAnmeldungGemeldet(bool Laeuft) { GAnmeldungLaeuft = Laeuft; }
