#include "haltestellen/FahrstrassenSuche.h"

#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDienst.h"
#include "plattform/HauptThread.h"

#include <QList>
#include <QSet>
#include <set>
#include <tuple>

QPointer<TFahrstrasse> NeueFahrstrasse;
QPointer<TFahrstrasse> WeiterFahrstrasse;
qint32 SuchSchritte = 0;
bool SuchZielGefunden = false;
bool SuchSackgasse = false;
qint32 SuchRunden = 0;
QPointer<THaltestelle> FahrstrasseErweitern;

namespace {

// The remembered cells of the running search, nullptr while none runs.
TRasterPunkt *LaufenderPuffer() {
  if (FahrstrassenPuffer2Aktiv) return FahrstrassenPuffer2;
  if (FahrstrassenPuffer3Aktiv) return FahrstrassenPuffer3;
  return nullptr;
}

TFahrstrasse *LaufendeFahrstrasse() {
  if (FahrstrassenPuffer2Aktiv) return NeueFahrstrasse;
  if (FahrstrassenPuffer3Aktiv) return WeiterFahrstrasse;
  return nullptr;
}

TGleisBildElement *Zelle(qint32 Spalte, qint32 Zeile) {
  return ImRaster(Spalte, Zeile) ? GleisBild[Spalte][Zeile] : nullptr;
}

// A block display that shows a stop of HaltestelleListe.
bool ZeigtHaltestelle(const TGleisBildElement *e) {
  return e->HaltestelleNr != KeinIndex && HaltestelleNachNr(e->HaltestelleNr);
}

FahrstrasseElement Stueck(const TGleisBildElement *e) {
  FahrstrasseElement s;
  s.Name = e->Name();
  s.PosX = e->PosX;
  s.PosY = e->PosY;
  s.GleisBildNr = e->GleisBildNr;
  s.Art = e->Art;
  s.LokAnzeigeArt = e->LokAnzeigeArt;
  s.GleisKontaktNr = e->GleisKontaktNr;
  s.HaltestelleNr = e->HaltestelleNr;
  s.Stellung = 99;
  s.Aktiv = true;
  return s;
}

// The switched piece's record: no position, symbol or stop of its own.
FahrstrasseElement WeichenStueck(const TGleisBildElement *e, qint32 FahrstrasseStellung) {
  FahrstrasseElement s;
  s.Name = e->Name();
  s.PosX = e->PosX;
  s.PosY = e->PosY;
  s.Art = e->Art;
  s.LokAnzeigeArt = e->LokAnzeigeArt;
  s.GleisKontaktNr = e->GleisKontaktNr;
  s.FahrstrasseStellung = FahrstrasseStellung;
  s.Aktiv = true;
  return s;
}

// Every element of the plan: those in the grid and the main window's own, each once.
QList<TGleisBildElement *> PlanElemente() {
  QList<TGleisBildElement *> l;
  QSet<TGleisBildElement *> gesehen;
  for (int i = 1; i <= GleisBildSpalten; ++i)
    for (int j = 1; j <= GleisBildZeilen; ++j)
      if (TGleisBildElement *e = GleisBild[i][j]; e && !e->IstGeloescht() && !gesehen.contains(e)) {
        gesehen.insert(e);
        l << e;
      }
  for (TGleisBildElement *e : GleisBildElemente())
    if (!gesehen.contains(e)) {
      gesehen.insert(e);
      l << e;
    }
  return l;
}

// The positions of the plan before a search, put back at its end without sending.
class TStellungenSichern {
public:
  TStellungenSichern() {
    for (TGleisBildElement *e : PlanElemente()) FStellungen.append({e, e->Stellung});
  }
  ~TStellungenSichern() {
    for (const auto &[e, s] : FStellungen)
      if (e && e->Stellung != s) e->SetStellungOhneSenden(s);
  }
  TStellungenSichern(const TStellungenSichern &) = delete;
  TStellungenSichern &operator=(const TStellungenSichern &) = delete;

private:
  QList<std::pair<QPointer<TGleisBildElement>, qint32>> FStellungen;
};

// Destroys every route the stop owns and empties its list.
void RoutenVernichten(THaltestelle *h) {
  h->FahrstrasseListe.clear();
  for (TFahrstrasse *f : h->findChildren<TFahrstrasse *>(QString(), Qt::FindDirectChildrenOnly)) delete f;
}

// The same cells with the same positions, in the same order.
bool GleicheStuecke(const TFahrstrasse *a, const TFahrstrasse *b) {
  const auto &x = a->FahrstrasseElementListe, &y = b->FahrstrasseElementListe;
  if (x.size() != y.size()) return false;
  for (qsizetype i = 0; i < x.size(); ++i)
    if (x[i].PosX != y[i].PosX || x[i].PosY != y[i].PosY || x[i].FahrstrasseStellung != y[i].FahrstrasseStellung)
      return false;
  return true;
}

// Flips the last remembered cell that stands at 0 to 1 (without sending); true when one flipped.
bool Umstellen(TRasterPunkt *Puffer) {
  for (int i = FahrstrassenPufferGroesse - 1; i >= 0; --i) {
    TGleisBildElement *e = Zelle(Puffer[i].Spalte, Puffer[i].Zeile);
    if (!e || e->Stellung != 0) continue;
    e->SetStellungOhneSenden(1);
    return true;
  }
  return false;
}

// The contacts of the route's marked pieces as the grid holds them now, in order, each once.
void KontakteSammeln(TFahrstrasse *f) {
  for (const FahrstrasseElement &s : f->FahrstrasseElementListe) {
    if (!s.Aktiv) continue;
    if (TGleisBildElement *e = Zelle(s.PosX, s.PosY); e && e->GleisKontaktNr != 0) f->KontaktAnhaengen(e->GleisKontaktNr);
  }
}

enum class TSuche { Neu, Weiter };

// Both sides of the stop, every remembered way: the routes kept become Arbeit's routes.
void Suchen(TSuche Art, THaltestelle *Arbeit, TGleisBildElement *Anzeige) {
  QPointer<TFahrstrasse> &gebaut = Art == TSuche::Neu ? NeueFahrstrasse : WeiterFahrstrasse;
  bool &aktiv = Art == TSuche::Neu ? FahrstrassenPuffer2Aktiv : FahrstrassenPuffer3Aktiv;
  TRasterPunkt *puffer = Art == TSuche::Neu ? FahrstrassenPuffer2 : FahrstrassenPuffer3;
  int nummer = 0;
  for (int seite = 0; seite <= 1; ++seite) {
    for (int i = 0; i < FahrstrassenPufferGroesse; ++i) puffer[i] = {};
    SuchRunden = 1;
    do {
      auto *f = new TFahrstrasse(Arbeit);
      f->setObjectName(QStringLiteral("Test") + QString::number(++nummer));
      f->FahrstrasseName = QStringLiteral("Leer");
      f->AbfahrtSeite = seite;
      gebaut = f;
      SuchSchritte = 0;
      SuchZielGefunden = false;
      SuchSackgasse = false;
      aktiv = true;
      if (Anzeige) FahrstrasseVerfolgen(Anzeige, seite == 0 ? 7 : 3);
      aktiv = false;

      if (Umstellen(puffer)) ++SuchRunden;

      bool behalten = SuchZielGefunden && !SuchSackgasse && f->StartHaltestelleNr != f->ZielHaltestelleNr;
      if (behalten)
        for (TFahrstrasse *alt : Arbeit->Fahrstrassen())
          if (GleicheStuecke(alt, f)) behalten = false;
      if (!behalten) {
        delete f;
      } else {
        THaltestelle *ziel = HaltestelleNachNr(f->ZielHaltestelleNr);
        const QString basis = QStringLiteral("Fahrstrasse_Nach_") + (ziel ? ziel->Name() : QString()) + QStringLiteral("_");
        aktiv = true; // FahrstrasseVorhanden asks the owner of the route being built
        int k = 1;
        while (FahrstrasseVorhanden(basis + QString::number(k))) ++k;
        aktiv = false;
        f->setObjectName(basis + QString::number(k));
        f->FahrstrasseName = f->Name();
        f->FahrstrasseNr = qint32(Arbeit->FahrstrasseListe.size());
        Arbeit->FahrstrasseListe.append(f);
        f->KontaktListe.fill(0);
        if (Art == TSuche::Weiter) {
          KontakteSammeln(f);
          for (TZug *z : ZugListe)
            if (z) ZugDatenHinzufugen(f, z);
        }
      }
      gebaut = nullptr;
      --SuchRunden;
    } while (SuchRunden > 0);
  }
}

} // namespace

void WeicheMerken(qint32 Spalte, qint32 Zeile) {
  TRasterPunkt *puffer = LaufenderPuffer();
  if (!puffer) return;
  for (int i = 0; i < FahrstrassenPufferGroesse; ++i)
    if (puffer[i].Spalte == Spalte && puffer[i].Zeile == Zeile) return;
  for (int i = 0; i < FahrstrassenPufferGroesse; ++i)
    if (puffer[i].Spalte == 0 && puffer[i].Zeile == 0) {
      puffer[i] = {Spalte, Zeile};
      return;
    }
}

bool FahrstrasseVorhanden(const QString &Name) {
  TFahrstrasse *f = LaufendeFahrstrasse();
  THaltestelle *h = f ? f->Besitzer() : nullptr;
  if (!h) return false;
  for (TFahrstrasse *x : h->findChildren<TFahrstrasse *>(QString(), Qt::FindDirectChildrenOnly))
    if (x->Name() == Name) return true;
  return false;
}

void FahrstrasseVerfolgen(TGleisBildElement *E, int D) {
  HauptThreadPruefen();
  TFahrstrasse *f = LaufendeFahrstrasse();
  if (!f) return;
  // Every (cell, entering direction) met in this walk: meeting one again ends it without a route.
  std::set<std::tuple<qint32, qint32, int>> besucht;
  while (E) {
    if (!besucht.insert({E->PosX, E->PosY, D}).second) return;

    // 1. The piece is recorded.
    SuchSackgasse = false;
    f->FahrstrasseElementListe.append(Stueck(E));
    FahrstrasseElement &stueck = f->FahrstrasseElementListe.last();
    ++SuchSchritte;

    // 2. The way out.
    int L = 0, F = 0;
    if (E->Art == ArtLokAnzeige || E->GleisBildNr >= 99) {
      if (SuchSchritte == 1) {
        // the start display: its stop, and a side its layout lets the train leave
        if (!ZeigtHaltestelle(E)) {
          SuchSackgasse = true;
          return;
        }
        f->StartHaltestelleNr = E->HaltestelleNr;
        const bool erlaubt = (D == 7 && E->LokAnzeigeArt != 2) || (D == 3 && E->LokAnzeigeArt != 3);
        if (!erlaubt) {
          SuchSackgasse = true;
          return;
        }
        L = D;
      } else {
        // the next display ends the walk: a stop reached, or a dead end without one
        if (!ZeigtHaltestelle(E)) {
          SuchZielGefunden = false;
          SuchSackgasse = true;
          return;
        }
        f->ZielHaltestelleNr = E->HaltestelleNr;
        if (D == 3) f->AnkunftSeite = 1;
        else if (D == 7) f->AnkunftSeite = 0;
        SuchZielGefunden = true;
        return;
      }
    } else {
      const TGleisBildWeg w = GleisBildWeg(E->GleisBildNr, D, E->Stellung);
      if (w.Merken) WeicheMerken(E->PosX, E->PosY);
      stueck.Aktiv = w.Aktiv;
      if (w.StellungBehalten) stueck.Stellung = E->Stellung;
      if (w.Sackgasse) {
        SuchSackgasse = true;
        return;
      }
      if (!w.L) return; // no way on: neither a stop nor a dead end
      L = w.L;
      F = w.FahrstrasseStellung;
    }
    TGleisBildElement *weiter = E->Nachbar(L);
    if (!weiter) {
      SuchSackgasse = true;
      return;
    }
    // 3. The piece's position in the route; 4. turnouts and double slips are switched pieces.
    stueck.FahrstrasseStellung = F;
    if ((E->Art == ArtWeiche && E->GleisBildNr != 13 && E->GleisBildNr != 14) || E->Art == ArtKreuzungsweiche)
      f->FahrstrasseWeichenListe.append(WeichenStueck(E, F));
    // 5. On to the neighbour.
    E = weiter;
    D = L;
  }
}

void NeueFahrstrassenSuchen(THaltestelle *Arbeit, THaltestelle *Gewaehlt) {
  HauptThreadPruefen();
  if (!Arbeit) return;
  {
    TStellungenSichern gesichert;
    for (TGleisBildElement *e : PlanElemente()) e->SetStellungOhneSenden(0);
    RoutenVernichten(Arbeit);
    Arbeit->HaltestelleElement = Gewaehlt ? Gewaehlt->HaltestelleElement : nullptr;
    Suchen(TSuche::Neu, Arbeit, Arbeit->HaltestelleElement);
  }
  HaltestellenDienst().NeueFahrstrassenAnzeigen(Arbeit);
}

void WeiterFahrstrassenSuchen(THaltestelle *Arbeit, THaltestelle *S) {
  HauptThreadPruefen();
  if (!Arbeit) return;
  {
    TStellungenSichern gesichert;
    for (TGleisBildElement *e : PlanElemente()) e->SetStellungOhneSenden(0);
    RoutenVernichten(Arbeit);
    Arbeit->HaltestelleElement = S ? S->HaltestelleElement : nullptr;
    Arbeit->HaltestelleSoundOrt = S ? S->HaltestelleSoundOrt : KeinIndex;
    Suchen(TSuche::Weiter, Arbeit, Arbeit->HaltestelleElement);
  }
  HaltestellenDienst().WeiterFahrstrassenAnzeigen(Arbeit);
}
