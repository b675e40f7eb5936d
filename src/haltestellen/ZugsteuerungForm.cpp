/*
 * Runs the queued route commands. Two timers walk a high-priority list (train speed commands) and
 * a low-priority list (everything else); on each tick each list fires at most one command whose
 * contact is occupied, or which needs no contact, and removes it. A third timer counts the trains
 * in automatic mode and starts routes for automatic trains whose stop wait has run out. Station
 * messages and link events (through FVerbindung, installed as the station-link service) are passed
 * on to the route handlers. Accessory commands with a wait run as self-deleting timed jobs that
 * are held while the link is down.
 */
#include "haltestellen/ZugsteuerungForm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/HauptfensterDaten.h"
#include "core/LogBuch.h"
#include "core/StationsVerbindung.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildDienst.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDienst.h"

#include "fahrzeuge/FahrstrassenBefehlText.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TZugsteuerungForm *ZugsteuerungForm = nullptr;

namespace {

// A negative index or one past the end gives null.
TZug *ZugVonIndex(qint32 Index) { return Index >= 0 && Index < ZugListe.size() ? ZugListe[Index] : nullptr; }

// 999 has come at once; 1..96 when occupied; every other contact never.
bool KontaktGekommen(qint32 Kontakt) {
  if (Kontakt == KontaktSofort) return true;
  if (Kontakt < 1 || Kontakt > AnzahlFahrstrassenKontakte) return false;
  return GleisKontaktListe.Belegt(Kontakt);
}

// The worker is not kept here; its ZugIndex carries the train's list index from Addresse, and
// Kontakt may differ from the command's own contact.
void ZugWorkerStarten(const TFahrstrassenBefehl &b, const QString &Text, qint32 Kontakt) {
  auto *t = new TThreatZug;
  t->HaltestelleNr = b.HaltestelleNr;
  t->FahrstrasseNr = b.FahrstrasseNr;
  t->BefehlAuswahl = b.BefehlAuswahl;
  t->Speed = b.Speed;
  t->WarteZeit = b.WarteZeit;
  t->ZugIndex = b.Addresse;
  t->BefehlText = Text;
  t->KontaktNr = Kontakt;
  t->Start();
}

void SignaleHalt(THaltestelle *h) {
  if (!h || !h->HaltestelleElement) return;
  h->HaltestelleElement->SetSignalLinks(0);
  h->HaltestelleElement->SetSignalRechts(0);
}

// Removes the first entry equal to Befehl; false when a nested call has already taken it out.
bool Entfernen(TBefehlListe &Liste, const TBefehlZeiger &Befehl) {
  const int i = int(Liste.indexOf(Befehl));
  if (i < 0) return false;
  Liste.removeAt(i);
  return true;
}

} // namespace

TZugsteuerungForm::TZugsteuerungForm() : TFenster("ZugsteuerungForm", QString::fromUtf8("ZugsteuerungForm")) {
  ZugSteuerungHiPriorityTimer.OnTimer = [this] { ZugSteuerungHiPriorityTimerTimer(); };
  ZugSteuerungLoPriorityTimer.OnTimer = [this] { ZugSteuerungLoPriorityTimerTimer(); };
  // the high-priority timer first: at a tie (every 2000 ms) its tick runs first
  ZugSteuerungHiPriorityTimer.SetEnabled(true);
  ZugSteuerungLoPriorityTimer.SetEnabled(true);
  // The automatic timer is only given its handler here; AutomaticTimerSetzen switches it on.
  AutomaticTimer.OnTimer = [this] { AutomaticTimerTimer(); };
  // The destructor uninstalls the service only while it is still this window's.
  StationsVerbindungDienstSetzen(&FVerbindung);

  resize(500, 400);
  auto *Layout = new QVBoxLayout(this);
  ZugsteuerungMemo = FormElement<QPlainTextEdit>(this, "ZugsteuerungMemo");
  ZugsteuerungMemo->setReadOnly(true);
  HiPriorityButton = FormElement<QPushButton>(this, "HiPriorityButton", QStringLiteral("HiPriority"));
  LoPriorityButton = FormElement<QPushButton>(this, "LoPriorityButton", QStringLiteral("LoPriority"));
  Layout->addWidget(ZugsteuerungMemo);
  Layout->addWidget(HiPriorityButton);
  Layout->addWidget(LoPriorityButton);
  connect(HiPriorityButton, &QPushButton::clicked, this, [this] { HiPriorityButtonClick(); });
  connect(LoPriorityButton, &QPushButton::clicked, this, [this] { LoPriorityButtonClick(); });
}

void TZugsteuerungForm::TVerbindung::VerbindungUnten() { FahrstrassenVerbindungUnten(); }

void TZugsteuerungForm::TVerbindung::VerbindungNachholen(bool MitPower, bool ZustandBehalten) {
  FahrstrassenVerbindungNachholen(MitPower, ZustandBehalten);
}

void TZugsteuerungForm::TVerbindung::VerbindungOben() { FahrstrassenVerbindungOben(); }

// Disconnection and a connection error both count as logged off; other messages are ignored.
void TZugsteuerungForm::NachrichtEmpfangen(const TNachricht &N) {
  if (N.Msg == WM_RECIEVE_POWERON) FahrstrassenPowerGemeldet(true);
  else if (N.Msg == WM_RECIEVE_POWEROFF) FahrstrassenPowerGemeldet(false);
  else if (N.Msg == WM_MAG_ABGELEHNT) FahrstrassenMagnetAbgelehnt(N.WParam, N.Text);
  else if (N.Msg == WM_MAG_ANGENOMMEN) FahrstrassenMagnetAngenommen(N.WParam);
  else if (N.Msg == WM_LOK_ABGELEHNT) FahrstrassenLokAbgelehnt(N.WParam, N.Text);
  else if (N.Msg == WM_VERBUNDEN) FahrstrassenAnmeldungGemeldet(true);
  else if (N.Msg == WM_GETRENNT || N.Msg == WM_VERBINDENERROR) FahrstrassenAnmeldungGemeldet(false);
}

void TZugsteuerungForm::showEvent(QShowEvent *e) {
  // Cleared on each show, so the button dumps start fresh.
  ZugsteuerungMemo->clear();
  TFenster::showEvent(e);
}

void TZugsteuerungForm::HiPriorityButtonClick() {
  ZugsteuerungMemo->appendPlainText(QStringLiteral("++++++++++ZugsteuerungHiPriorityListe++++++++++++"));
  for (const TBefehlZeiger &b : ZugsteuerungHiPriorityListe) {
    if (!b) continue;
    // One "Name value" line per field; a line of 41 stars then ends the command.
    for (const auto &[Name, Wert] : {std::pair{"ZugOderMag ", b->ZugOderMag}, {"BefehlAuswahl ", b->BefehlAuswahl},
                                      {"Speed ", b->Speed}, {"WarteZeit ", b->WarteZeit},
                                      {"KontaktNr ", b->KontaktNr}, {"Addresse ", b->Addresse}})
      ZugsteuerungMemo->appendPlainText(QLatin1String(Name) + QString::number(Wert));
    ZugsteuerungMemo->appendPlainText(QString(41, QLatin1Char('*')));
  }
}

void TZugsteuerungForm::LoPriorityButtonClick() {
  ZugsteuerungMemo->appendPlainText(QStringLiteral("++++++++++ZugsteuerungLoPriorityListe++++++++++++"));
  for (const TBefehlZeiger &b : ZugsteuerungLoPriorityListe) {
    if (!b) continue;
    THaltestelle *h = HaltestelleNachNr(b->HaltestelleNr);
    TFahrstrasse *f = FahrstrasseNachNr(b->HaltestelleNr, b->FahrstrasseNr);
    // The stop or route name stays empty when its number no longer resolves.
    ZugsteuerungMemo->appendPlainText((h ? h->HaltestelleName : QString()) + " (" + (f ? f->Name() : QString()) +
                                      " ) " + FahrstrassenBefehlText(*b));
  }
}

TZugsteuerungForm::~TZugsteuerungForm() {
  if (&StationsVerbindungDienst() == &FVerbindung) StationsVerbindungDienstSetzen(nullptr);
  ZugSteuerungHiPriorityTimer.SetEnabled(false);
  ZugSteuerungLoPriorityTimer.SetEnabled(false);
  AutomaticTimer.SetEnabled(false);
}

// Returns the position in the list the command joined, or -1 for a null command. A command with an
// unusable contact is logged but still queued.
int TZugsteuerungForm::AddFahrstrassenBefehl(const TBefehlZeiger &Befehl) {
  if (!Befehl) return -1;
  if (Befehl->KontaktNr > AnzahlFahrstrassenKontakte && Befehl->KontaktNr != KontaktSofort)
    LogBuchEintrag("Befehl mit Kontakt " + QString::number(Befehl->KontaktNr) +
                       " wird nie ausgeführt (Kontakte 1 bis 96)",
                   1);
  TBefehlListe &Liste = Befehl->ZugOderMag == BefehlZug && Befehl->BefehlAuswahl == ZugBefehlSpeed
                            ? ZugsteuerungHiPriorityListe
                            : ZugsteuerungLoPriorityListe;
  Liste.append(Befehl);
  // The position holds only until the timers remove an earlier entry.
  return int(Liste.size()) - 1;
}

void TZugsteuerungForm::DeleteFahrstrasse(qint32 HaltestelleNr, qint32 FahrstrasseNr) {
  if (HaltestelleNr == KeinIndex || FahrstrasseNr == KeinIndex) return;
  auto Passt = [&](const TBefehlZeiger &b) {
    return b && b->HaltestelleNr == HaltestelleNr && b->FahrstrasseNr == FahrstrasseNr;
  };
  // Null entries do not match and stay in the lists.
  ZugsteuerungHiPriorityListe.removeIf(Passt);
  ZugsteuerungLoPriorityListe.removeIf(Passt);
}

void TZugsteuerungForm::DeleteFahrstrassenBefehl(int Liste, int Position) {
  // 1 is the high-priority list and 2 the low-priority one; any other list or position does
  // nothing.
  TBefehlListe *l = Liste == 1 ? &ZugsteuerungHiPriorityListe : Liste == 2 ? &ZugsteuerungLoPriorityListe : nullptr;
  if (l && Position >= 0 && Position < l->size()) l->removeAt(Position);
}

// Runs a command at once, ignoring its contact and its wait; true when something was switched or
// sent.
bool TZugsteuerungForm::ExeFahrstrassenBefehl(const TFahrstrassenBefehl &b) {
  if (b.ZugOderMag == BefehlZug) {
    QPointer<TZug> z = ZugVonIndex(b.Addresse);
    if (!z) return false;
    switch (b.BefehlAuswahl) {
    // Only the low byte of Speed is used.
    case ZugBefehlSpeed: z->SetLokSpeed(quint8(b.Speed & 0xFF)); return true;
    case ZugBefehlRichtung: z->ToggleLokDir(); return true;
    case ZugBefehlFunktionAus: z->SetFunktion(b.Speed, false); return true;
    case ZugBefehlFunktionEin: z->SetFunktion(b.Speed, true); return true;
    case ZugBefehlFunktionEinAus:
      z->SetFunktion(b.Speed, true);
      TZeitBasis::Instanz().BlockierendWarten(FunktionenOnOffDelay);
      // The QPointer is tested again after the blocking wait, so a train deleted meanwhile is not
      // touched.
      if (z) z->SetFunktion(b.Speed, false);
      return true;
    default: return false;
    }
  }
  if (b.ZugOderMag == BefehlMagnetArtikel) {
    const qint32 n = b.Addresse;
    if (n == 0) return false;
    // Ordinary accessories take only positions 0 and 1; a level crossing takes any BefehlAuswahl.
    const bool Stellung01 = b.BefehlAuswahl == 0 || b.BefehlAuswahl == 1;
    // A number above the table, or one without an element, is sent to all as WM_MAG.
    TGleisBildElement *e = n <= AnzahlMagnetArtikel ? MagnetArtikelListe.Element(n) : nullptr;
    if (e) {
      const int Art = GleisBildArt(e->GleisBildNr);
      if (Art == ArtBahnuebergangErste || Art == ArtBahnuebergangZweite) {
        e->BahnuebergangSchalten(b.BefehlAuswahl, true);
        return true;
      }
      if (!Stellung01) return false;
      e->Stellen(b.BefehlAuswahl);
      return true;
    }
    if (!Stellung01) return false;
    NachrichtAnAlle(WM_MAG, n, b.BefehlAuswahl);
    return true;
  }
  return false;
}

void TZugsteuerungForm::ZugSteuerungHiPriorityTimerTimer() {
  // The walk goes over a copy, since firing may change the list; the contains test skips entries
  // removed meanwhile.
  const TBefehlListe Schnappschuss = ZugsteuerungHiPriorityListe;
  for (const TBefehlZeiger &Befehl : Schnappschuss) {
    if (!Befehl || !ZugsteuerungHiPriorityListe.contains(Befehl)) continue;
    const TFahrstrassenBefehl b = *Befehl;
    QPointer<TZug> z = ZugVonIndex(b.Addresse);
    if (b.KontaktNr == 0) {
      // no contact: the train is held at speed 0 on every tick (again after the log-on)
      if (z && !StationsVerbindungUnten()) z->SetLokSpeed(0);
      continue;
    }
    // The immediate contact fires without any check, and the tick ends here.
    if (b.KontaktNr == KontaktSofort) {
      ZugWorkerStarten(b, b.BefehlText, 0);
      Entfernen(ZugsteuerungHiPriorityListe, Befehl);
      return;
    }
    if (!KontaktGekommen(b.KontaktNr)) continue;
    // The first two brake contacts set the speed directly; while the link is down the speed is
    // held for the log-on, with the last flag set when it is 0.
    if (b.BefehlText == QLatin1String("Bremskontakt1") || b.BefehlText == QLatin1String("Bremskontakt2")) {
      const quint8 Speed = quint8(b.Speed & 0xFF);
      if (!StationsVerbindungUnten()) {
        if (z) z->SetLokSpeed(Speed);
      } else {
        ZugBefehlHalten(z, TLokBefehl::Fahren(Speed), Speed == 0);
      }
    } else if (b.BefehlText == QLatin1String("Bremskontakt3")) {
      ZugWorkerStarten(b, b.BefehlText, 0);
    } else if (b.BefehlText == BefehlTextZiel || b.BefehlText == BefehlTextNachste) {
      // "Nachste" stops the train as "Ziel" does, and the arrival follows
      ZugWorkerStarten(b, BefehlTextZiel, b.KontaktNr);
      // The train's awaited contact is cleared only when it is this one, and its row is then
      // refreshed.
      if (z && z->ZuKontaktNr == b.KontaktNr) z->ZuKontaktNr = 0;
      if (z) FahrzeugDienst().ZugZeileAktualisieren(z);
    } else if (b.BefehlText == BefehlTextZuKontakt) {
      ZugWorkerStarten(b, BefehlTextZuKontakt, b.KontaktNr);
    } else {
      // A command with another text stays queued even though its contact has come.
      continue;
    }
    Entfernen(ZugsteuerungHiPriorityListe, Befehl);
    return;
  }
}

void TZugsteuerungForm::ZugSteuerungLoPriorityTimerTimer() {
  // Rest deletion removes, one per tick, the last low-priority command of LoeschHaltestelleNr that
  // has a route. With matches at positions 3 and 7, the first tick removes 7, the second removes
  // 3, and the third finds none, clears the number and walks the list as usual.
  if (RestLoeschenAktiv && LoeschHaltestelleNr != KeinIndex) {
    RestLoeschenAktiv = false;
    int Letzter = -1;
    for (int i = 0; i < ZugsteuerungLoPriorityListe.size(); ++i) {
      const TBefehlZeiger &b = ZugsteuerungLoPriorityListe[i];
      if (b && b->HaltestelleNr == LoeschHaltestelleNr && b->FahrstrasseNr != KeinIndex) Letzter = i;
    }
    if (Letzter >= 0) {
      RestLoeschenAktiv = true;
      ZugsteuerungLoPriorityListe.removeAt(Letzter);
      return;
    }
  }
  if (!RestLoeschenAktiv) LoeschHaltestelleNr = KeinIndex;

  const TBefehlListe Schnappschuss = ZugsteuerungLoPriorityListe;
  for (const TBefehlZeiger &Befehl : Schnappschuss) {
    if (!Befehl || !ZugsteuerungLoPriorityListe.contains(Befehl)) continue;
    const TFahrstrassenBefehl b = *Befehl;
    // while the link is down only the train commands fire (their workers wait for the log-on);
    // an accessory, a signal or a release would be shown done without reaching the station
    if (b.ZugOderMag != BefehlZug && StationsVerbindungUnten()) continue;
    bool Gefeuert = false;
    switch (b.ZugOderMag) {
    case BefehlZug: {
      if (b.BefehlAuswahl >= 1 && b.BefehlAuswahl <= 5) {
        if (b.KontaktNr == 0 || KontaktGekommen(b.KontaktNr)) {
          ZugWorkerStarten(b, b.BefehlText, b.KontaktNr);
          Gefeuert = true;
        }
        // This runs on every tick while the command waits, so the train's row shows the contact it
        // is waiting for.
        if (b.KontaktNr != 0) {
          if (TZug *z = ZugVonIndex(b.Addresse)) {
            z->AktuellerKontakt = b.KontaktNr;
            FahrzeugDienst().ZugZeileAktualisieren(z);
          }
        }
      } else if (b.BefehlAuswahl == ZugBefehlAlleFunktionenAus) {
        QPointer<TZug> z = ZugVonIndex(b.Addresse);
        if (!StationsVerbindungUnten()) {
          // F0 stays as it is; the loop stops as soon as the train is gone.
          for (int f = 1; f <= 16 && z; ++f) z->SetFunktion(f, false);
        } else {
          ZugBefehlHalten(z, [](TLokZustand &L) {
            std::fill(L.Funktion.begin() + 1, L.Funktion.end(), false);
            // Bits 1 to 16 set and bit 0 clear give 0x1FFFE.
            L.FunktionenGeschaltet |= 0x1FFFEu; // F1..F16
          });
        }
        Gefeuert = true;
      }
      break;
    }
    case BefehlMagnetArtikel: {
      const qint32 n = b.Addresse;
      const bool Stellung01 = b.BefehlAuswahl == 0 || b.BefehlAuswahl == 1;
      if (n == 0) break;
      // Above the table there is no element: positions 0 and 1 are sent at once, ignoring contact
      // and wait; any other position stays queued.
      if (n > AnzahlMagnetArtikel) {
        if (Stellung01) {
          Set_StellungfurMagArtOhneGeisbildElement(n, b.BefehlAuswahl);
          Gefeuert = true;
        }
        break;
      }
      if (TGleisBildElement *e = MagnetArtikelListe.Element(n)) {
        const int Art = GleisBildArt(e->GleisBildNr);
        if (Art == ArtLokAnzeige) {
          // A loco display element leaves the queue without any switching.
          Gefeuert = true;
          break;
        }
        if (b.KontaktNr != 0 && !KontaktGekommen(b.KontaktNr)) break;
        if (Art == ArtBahnuebergangErste || Art == ArtBahnuebergangZweite) {
          e->BahnuebergangSchalten(b.BefehlAuswahl, true);
        } else if (b.WarteZeit > 0) {
          auto *t = new TThreatZugsteuerung;
          t->MagnetArtNr = n;
          t->WarteZeit = b.WarteZeit;
          t->Stellung = b.BefehlAuswahl;
          t->Start();
        } else if (Stellung01) {
          const qint32 Nr = e->MagnetArtNr;
          e->Stellen(b.BefehlAuswahl);
          LogBuchEintrag("MagnetArtNr " + QString::number(Nr) + " Stellung " + QString::number(b.BefehlAuswahl), 0);
        }
        Gefeuert = true;
        break;
      }
      // Without an element a wait is honoured only together with a contact; with contact 0 the
      // position is sent at once.
      if (b.KontaktNr != 0 && !KontaktGekommen(b.KontaktNr)) break;
      if (b.KontaktNr != 0 && b.WarteZeit > 0) {
        auto *t = new TThreatOhneGleisbild;
        t->MagnetArtNr = n;
        t->WarteZeit = b.WarteZeit;
        t->Stellung = b.BefehlAuswahl;
        t->Start();
        Gefeuert = true;
      } else if (Stellung01) {
        Set_StellungfurMagArtOhneGeisbildElement(n, b.BefehlAuswahl);
        Gefeuert = true;
      }
      break;
    }
    case BefehlAnkunftFreigeben:
      // leaves the queue first: the release may queue or delete commands
      Entfernen(ZugsteuerungLoPriorityListe, Befehl);
      AnkunftFreigeben(b);
      return;
    case BefehlStartSignalFreigeben:
      if (b.KontaktNr == 0 || KontaktGekommen(b.KontaktNr)) {
        SignaleHalt(HaltestelleNachNr(b.HaltestelleNr));
        Gefeuert = true;
      }
      break;
    case BefehlHaltestelleFreigeben:
      if (b.KontaktNr == 0 || KontaktGekommen(b.KontaktNr)) {
        // BefehlAuswahl holds the number of the stop to release, not the command's own stop.
        if (b.BefehlAuswahl != KeinIndex) {
          THaltestelle *h = HaltestelleNachNr(b.BefehlAuswahl);
          SignaleHalt(h);
          if (h && h->HaltestelleElement) {
            h->HaltestelleElement->DurchfahrtZug.clear();
            h->HaltestelleElement->Neuzeichnen();
          }
        }
        Gefeuert = true;
      }
      break;
    case BefehlRestLoeschen:
      // Only sets the flag; the next tick's first block starts the deletion.
      LoeschHaltestelleNr = b.HaltestelleNr;
      RestLoeschenAktiv = true;
      Gefeuert = true;
      break;
    default: break;
    }
    // One fired command per tick: the next tick starts the walk again from the top.
    if (Gefeuert) {
      Entfernen(ZugsteuerungLoPriorityListe, Befehl);
      return;
    }
  }
}

void TZugsteuerungForm::AutomaticTimerSetzen(bool An) {
  // switched off, the timer goes on counting the trains still under way (the label and the
  // vehicle-database lock read that count) and stops itself once none is left
  if (An) AutomaticTimer.SetEnabled(true);
}

// Counts the trains with AutomaticAktiv, stores the count and shows it on each tick.
void TZugsteuerungForm::AutomaticTimerTimer() {
  qint32 Anzahl = 0;
  for (TZug *z : ZugListe)
    if (z && z->AutomaticAktiv) ++Anzahl;
  ZugeInAutomaticAktiv = Anzahl;
  HaltestellenDienst().ZugeInAutomaticAktivAnzeigen(Anzahl);
  // With automatic switched off the count goes on until it reaches zero, and then the timer stops
  // itself.
  if (!AutomaticAn) {
    if (Anzahl == 0) AutomaticTimer.SetEnabled(false);
    return;
  }
  if (Anzahl >= MaxZugeInAutomatic) return;
  // without the station nothing starts; the tick goes on and starts once the link is back
  if (FahrstrasseStartGesperrt(true)) return;
  // a start runs the departure commands, which may change the lists walked here
  QList<QPointer<TZug>> Zuge;
  // QPointer copies, so trains or routes deleted by a start's commands are skipped.
  for (TZug *z : ZugListe) Zuge << z;
  for (const QPointer<TZug> &T : Zuge) {
    if (!T || !T->ZugAutomatic || T->HaltestelleNr == KeinIndex) continue;
    QPointer<THaltestelle> S = HaltestelleNachNr(T->HaltestelleNr);
    if (!S || !S->WarteZeitAbgelaufen) continue;
    QList<QPointer<TFahrstrasse>> Routen;
    for (TFahrstrasse *f : S->Fahrstrassen()) Routen << f;
    for (const QPointer<TFahrstrasse> &R : Routen) {
      if (!T || !S) break;
      // Only routes that leave on the side the stop faces are tried.
      if (!R || R->AbfahrtSeite != S->Fahrtrichtung) continue;
      QStringList Gruende;
      // An empty list of reasons means the route can run now.
      FahrstrasseMoeglich(R, Gruende);
      if (!Gruende.isEmpty()) continue;
      if (!FahrstrasseMitZugStarten(R, T)) continue;
      if (T) T->SetAuto(true);
      // Shows the count taken at the start of this tick.
      HaltestellenDienst().ZugeInAutomaticAktivAnzeigen(ZugeInAutomaticAktiv);
    }
  }
}

// Broadcasts the position, then writes the same text to the log book and the status line.
void Set_StellungfurMagArtOhneGeisbildElement(qint32 MagnetArtNr, qint32 Stellung) {
  NachrichtAnAlle(WM_MAG, MagnetArtNr, Stellung);
  const QString Text = "MagnetArtNr " + QString::number(MagnetArtNr) + " Stellung " + QString::number(Stellung);
  LogBuchEintrag(Text, 0);
  GleisBildDienst().Statuszeile(Text);
}

// Cancels a pending timer job and discards a position still held for the log-on.
TThreatMagnetArtikel::~TThreatMagnetArtikel() {
  if (FJob) TZeitBasis::Instanz().Abbrechen(FJob);
  StationsBefehlVerwerfen(FGehalten);
}

// Starts only once: a pending job or a held position makes a second call do nothing. A negative
// wait counts as 0. The object deletes itself after acting or after being replaced, so it must
// live on the heap and must not be used after Start.
void TThreatMagnetArtikel::Start() {
  if (FJob || FGehalten) return;
  FJob = TZeitBasis::Instanz().Einmal(qMax<qint64>(0, WarteZeit), [this] {
    // Cleared first, so the deletion below does not cancel the job that is running.
    FJob = 0;
    if (!StationsVerbindungUnten() || MagnetArtNr == 0) {
      Aktion();
      delete this;
      return;
    }
    // Due while the station's link is down: held as the accessory's newest position until the
    // log-on, nothing shown switched before; a newer command for it takes its place.
    FGehalten = MagnetartikelBefehlHalten(
        MagnetArtNr, Stellung,
        [this](qint32) {
          // Cleared so the destructor does not discard the command just delivered.
          FGehalten = 0;
          Aktion();
          delete this;
        },
        [this] {
          // A newer command for the same accessory replaced this one: it is dropped without
          // acting.
          FGehalten = 0;
          delete this;
        });
  });
}

void TThreatZugsteuerung::Aktion() {
  // Address 0, or a number without an element, sets nothing.
  if (MagnetArtNr == 0) return;
  if (TGleisBildElement *e = MagnetArtikelListe.Element(MagnetArtNr)) e->Stellen(Stellung);
}

void TThreatOhneGleisbild::Aktion() {
  if (MagnetArtNr != 0) NachrichtAnAlle(WM_MAG, MagnetArtNr, Stellung);
}
