#include "gleisbild/MagnetArtikelListe.h"

#include "core/Einstellungen.h"
#include "core/Komponenten.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildElement.h"

TMagnetArtikelListe MagnetArtikelListe;
bool MagnetArtikelListeGefuellt = false;

void MagnetArtikelListeFullen() {
  MagnetArtikelListe.Fuellen(HauptKomponenten() ? HauptKomponenten()->Komponenten() : QList<QObject *>(),
                             AnzahlMagnetArtikel);
  MagnetArtikelListeGefuellt = true;
}

TGleisBildElement *TMagnetArtikelListe::Element(int n) const {
  if (n < 1 || n >= FEintraege.size()) return nullptr;
  return FEintraege[n];
}

void TMagnetArtikelListe::Leeren() { FEintraege = QList<TGleisBildElement *>{nullptr}; }

void TMagnetArtikelListe::Fuellen(const QList<QObject *> &Komponenten, int AnzahlArtikel) {
  const int anzahl = qMax(0, AnzahlArtikel);
  QList<TGleisBildElement *> neu(anzahl + 1, nullptr);
  auto Eintragen = [&](int nr, TGleisBildElement *el) {
    if (nr >= 1 && nr <= anzahl) neu[nr] = el;
  };
  for (QObject *o : Komponenten) {
    auto *el = qobject_cast<TGleisBildElement *>(o);
    if (!el) continue;
    if (el->Art < ArtLokAnzeige) {
      Eintragen(el->MagnetArtNr, el);
    } else if (el->Art == ArtLokAnzeige) {
      Eintragen(el->MagnetArtNr0, el);
      Eintragen(el->MagnetArtNr1, el);
    }
  }
  FEintraege = std::move(neu);
}
