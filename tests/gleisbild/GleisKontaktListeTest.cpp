/*
 * Tests the track-contact list and the accessory list, which both index track elements found in a
 * list of component objects. TAnlage builds the elements and hands its Komponenten list to
 * GleisKontaktListe.ListeAufbauen or MagnetArtikelListe.Fuellen, which scan it. Every test first
 * calls DatenInitialisieren and GleisBildDatenInitialisieren, because both lists are shared
 * objects that keep their state from one call to the next. The second test shows that state:
 * contact occupancy outlives a rebuild of the list.
 */
#include "core/Daten.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/MagnetArtikelListe.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace KALVATRON_DATEI {

namespace {
// Besitzer is the Qt parent of every element Neu creates, so the elements are destroyed with the
// TAnlage; Komponenten holds them in creation order, which is the order the lists report them in.
struct TAnlage {
  QWidget Besitzer;
  QList<QObject *> Komponenten;
  // Sets only the fields the two lists read: kind, contact number, own accessory number, and the
  // two extra accessory numbers that a kind-10 block display registers under.
  TGleisBildElement *Neu(int Art, int Kontakt, int Mag, int Mag0 = 0, int Mag1 = 0) {
    auto *e = new TGleisBildElement(&Besitzer);
    e->Art = Art;
    e->GleisKontaktNr = Kontakt;
    e->MagnetArtNr = Mag;
    e->MagnetArtNr0 = Mag0;
    e->MagnetArtNr1 = Mag1;
    Komponenten.append(e);
    return e;
  }
};
} // namespace

TEST(GleisKontaktListe, SetKontaktMarkiertUndGibtFrei) {
  DatenInitialisieren();
  GleisBildDatenInitialisieren();
  TAnlage a;
  auto *e1 = a.Neu(1, 5, 0), *e2 = a.Neu(2, 5, 0), *e3 = a.Neu(3, 5, 0);
  auto *null = a.Neu(1, 0, 0), *letzter = a.Neu(1, 96, 0), *draussen = a.Neu(1, 97, 0);
  // A plain QObject at the front checks that building the list skips components that are not track
  // elements.
  a.Komponenten.insert(0, new QObject(&a.Besitzer)); // not a track element
  GleisKontaktListe.ListeAufbauen(a.Komponenten);
  // Elements sharing contact 5 come back in their Komponenten order; contacts 0 and 97 lie outside
  // 1..96, so those elements are in no list.
  EXPECT_EQ(GleisKontaktListe.Elemente(5), (QList<TGleisBildElement *>{e1, e2, e3}));
  EXPECT_EQ(GleisKontaktListe.Elemente(96), QList<TGleisBildElement *>{letzter});
  for (int n = 1; n <= 96; ++n) {
    EXPECT_FALSE(GleisKontaktListe.Elemente(n).contains(null));
    EXPECT_FALSE(GleisKontaktListe.Elemente(n).contains(draussen));
  }
  // Value 1 marks the contact occupied and sets Besetzt on each of its elements.
  GleisKontaktListe.SetKontakt(5, 1);
  EXPECT_TRUE(GleisKontaktListe.Belegt(5));
  EXPECT_TRUE(e1->Besetzt && e2->Besetzt && e3->Besetzt);
  GleisKontaktListe.SetKontakt(5, 2); // any value but 1 frees
  EXPECT_FALSE(GleisKontaktListe.Belegt(5));
  EXPECT_FALSE(e1->Besetzt || e2->Besetzt || e3->Besetzt);
  // 0 and 97 have no entry and change nothing.
  GleisKontaktListe.SetKontakt(0, 1);
  GleisKontaktListe.SetKontakt(97, 1);
  EXPECT_FALSE(null->Besetzt);
  EXPECT_FALSE(draussen->Besetzt);
  EXPECT_FALSE(GleisKontaktListe.Belegt(0));
  EXPECT_FALSE(GleisKontaktListe.Belegt(97));
}

TEST(GleisKontaktListe, NeuaufbauBehaeltBelegt) {
  DatenInitialisieren();
  GleisBildDatenInitialisieren();
  TAnlage a;
  a.Neu(1, 7, 0);
  GleisKontaktListe.ListeAufbauen(a.Komponenten);
  GleisKontaktListe.SetKontakt(7, 1);
  // Contact 8 has no element yet, but its occupancy is still stored.
  GleisKontaktListe.SetKontakt(8, 1);
  TAnlage b;
  b.Neu(1, 8, 0);
  // The rebuild drops a's element from contact 7 and adds b's to 8, while both occupancy flags
  // survive.
  GleisKontaktListe.ListeAufbauen(b.Komponenten);
  EXPECT_TRUE(GleisKontaktListe.Belegt(7));
  EXPECT_TRUE(GleisKontaktListe.Belegt(8));
  EXPECT_TRUE(GleisKontaktListe.Elemente(7).isEmpty());
  EXPECT_EQ(GleisKontaktListe.Elemente(8).size(), 1);
}

TEST(MagnetArtikelListe, DieEineIndexregel) {
  DatenInitialisieren();
  GleisBildDatenInitialisieren();
  TAnlage a;
  auto *w250 = a.Neu(1, 0, 250);
  a.Neu(1, 0, 251);
  auto *w7a = a.Neu(2, 0, 7);
  auto *w7b = a.Neu(3, 0, 7);
  // The block display is found under its MagnetArtNr0 and MagnetArtNr1 (12 and 13), never under
  // its own 99.
  auto *block = a.Neu(10, 0, 99, 12, 13); // a block display answers for its two signals only
  a.Neu(11, 0, 20);                       // kinds above 10 switch no accessory here
  EXPECT_EQ(MagnetArtikelListe.Element(7), nullptr); // before the first fill
  // With 250 accessories, 251, 0 and negative numbers find nothing; two elements on 7 leave the
  // later one, w7b, in the list.
  MagnetArtikelListe.Fuellen(a.Komponenten, 250);
  struct Fall { int Nr; TGleisBildElement *Element; };
  const Fall Faelle[] = {{0, nullptr}, {-1, nullptr}, {250, w250}, {251, nullptr}, {7, w7b},
                         {12, block}, {13, block}, {99, nullptr}, {20, nullptr}, {1, nullptr}};
  for (const Fall &f : Faelle) EXPECT_EQ(MagnetArtikelListe.Element(f.Nr), f.Element) << f.Nr;
  (void)w7a;
  // The count shrinks: numbers above it find nothing.
  MagnetArtikelListe.Fuellen(a.Komponenten, 10);
  EXPECT_EQ(MagnetArtikelListe.Element(250), nullptr);
  EXPECT_EQ(MagnetArtikelListe.Element(7), w7b);
}

}  // namespace KALVATRON_DATEI
