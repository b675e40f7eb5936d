// The route searches on small grids built in code: which routes each search finds (with their
// pieces, in the order of the flips), the records of new candidates and of continuations, and
// that a search leaves the diagram and the stops' own routes as it found them and sends nothing.

#include "BusRekorder.h"
#include "HaltestellenDienstProtokoll.h"
#include "HaltestellenTestHilfe.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "haltestellen/FahrstrassenSuche.h"

#include <functional>

namespace KALVATRON_DATEI {

namespace {

class FahrstrassenSucheTest : public THaltestellenWelt {
public:
  void SetUp() override {
    THaltestellenWelt::SetUp();
    Arbeit = new THaltestelle(&Plan);
    Arbeit->NameSetzen("DummyNeueFahrstrasseHaltestelle");
    WeiterArbeit = new THaltestelle(&Plan);
    WeiterArbeit->NameSetzen("DummyWeiterFahrstrasseHaltestelle");
  }
  void TearDown() override {
    delete Arbeit;
    delete WeiterArbeit;
    THaltestellenWelt::TearDown();
  }

  // A piece of a symbol in a cell.
  TGleisBildElement *Stueck(int Nr, int x, int y, qint32 Kontakt = 0, qint32 Stellung = 0) {
    TGleisBildElement *e = Element(x, y, Kontakt);
    e->GleisBildNr = Nr;
    e->Art = GleisBildArt(Nr);
    e->Stellung = Stellung;
    e->setObjectName(GleisBildKomponentenName(Nr, x, y));
    return e;
  }
  void Gerade(int Von, int Bis, int y) {
    for (int x = Von; x <= Bis; ++x) Stueck(21, x, y);
  }
  // A stop of that name (made when new) with its block display at (x, y) in the given layout.
  THaltestelle *Halt(const QString &Name, int x, int y, int Layout = 1, qint32 Kontakt = 0) {
    THaltestelle *h = HaltestelleSuchen(Name);
    if (!h) h = Haltestelle(Name);
    TGleisBildElement *e = Stueck(99, x, y, Kontakt);
    e->Art = 10;
    e->LokAnzeigeArt = Layout;
    e->HaltestelleNr = h->HaltestelleNr;
    e->setObjectName(GleisBildKomponentenName(99 + Layout, x, y));
    ElementEintragen(e);
    h->HaltestelleElement = e;
    return h;
  }
  // The neighbour links, as the plan's linking makes them.
  void Verknuepfen() {
    for (auto &e : Elemente) EigeneNachbarnSetzen(e.get());
  }

  QList<TFahrstrasse *> Neu(const QString &Von) {
    NeueFahrstrassenSuchen(Arbeit, HaltestelleSuchen(Von));
    return Arbeit->Fahrstrassen();
  }

  // "Fahrstrasse_Nach_B_1 0>1: 2,5 8,5 9,5:1 ..." (sides, then each piece's cell and, when not 0,
  // its FahrstrasseStellung).
  static QString Kurz(const TFahrstrasse *f) {
    QStringList s;
    for (const FahrstrasseElement &p : f->FahrstrasseElementListe)
      s << QStringLiteral("%1,%2").arg(p.PosX).arg(p.PosY) +
               (p.FahrstrasseStellung ? QStringLiteral(":%1").arg(p.FahrstrasseStellung) : QString());
    return f->Name() + QStringLiteral(" %1>%2: ").arg(f->AbfahrtSeite).arg(f->AnkunftSeite) + s.join(' ');
  }
  static QStringList Kurz(const QList<TFahrstrasse *> &l) {
    QStringList r;
    for (TFahrstrasse *f : l) r << Kurz(f);
    return r;
  }

  THaltestelle *Arbeit = nullptr;
  THaltestelle *WeiterArbeit = nullptr;
};

struct TGitterFall {
  const char *Name;
  std::function<void(FahrstrassenSucheTest &)> Aufbau;
  QString Von;
  QStringList Routen;
};

} // namespace

TEST_F(FahrstrassenSucheTest, GitterGebenIhreRouten) {
  using G = FahrstrassenSucheTest;
  auto gerade = [](G &g) {
    g.Halt("C", 1, 5);
    g.Gerade(7, 9, 5);
    g.Halt("A", 10, 5);
    g.Gerade(16, 18, 5);
    g.Halt("B", 19, 5);
  };
  auto eineWeiche = [](G &g) {
    g.Halt("A", 2, 5);
    g.Stueck(64, 8, 5); // points facing east, branch south-east
    g.Gerade(9, 10, 5);
    g.Halt("B", 11, 5);
    g.Stueck(37, 9, 6);
    g.Stueck(21, 10, 6);
    g.Halt("C", 11, 6);
  };
  auto zweiWeichen = [](G &g) {
    g.Halt("A", 2, 5);
    g.Stueck(63, 8, 5); // branch north-east
    g.Stueck(35, 9, 4);
    g.Gerade(10, 11, 4);
    g.Halt("D", 12, 4);
    g.Stueck(64, 9, 5); // on the first one's straight leg, branch south-east
    g.Gerade(10, 11, 5);
    g.Halt("B", 12, 5);
    g.Stueck(37, 10, 6);
    g.Stueck(21, 11, 6);
    g.Halt("C", 12, 6);
  };
  // A circle entered through a turnout's branch: the walk runs round it and would never stop.
  auto kreis = [](G &g) {
    g.Halt("A", 2, 4);
    g.Stueck(21, 8, 4);
    g.Stueck(36, 9, 4);
    g.Stueck(62, 10, 5); // points facing west: met trailing from the branch and from the straight leg
    g.Stueck(21, 11, 5);
    g.Stueck(46, 12, 5);
    g.Stueck(22, 12, 6);
    g.Stueck(45, 12, 7);
    g.Gerade(10, 11, 7);
    g.Stueck(43, 9, 7);
    g.Stueck(22, 9, 6);
    g.Stueck(44, 9, 5);
  };
  // A loop that turns the train back to its own stop, whichever way the turnout lies.
  auto schleife = [](G &g) {
    g.Halt("A", 2, 5);
    g.Stueck(64, 8, 5);
    g.Gerade(9, 10, 5);
    g.Stueck(46, 11, 5);
    g.Stueck(45, 11, 6);
    g.Stueck(21, 10, 6);
    g.Stueck(37, 9, 6);
  };
  auto kreuzung = [](G &g) {
    g.Halt("A", 2, 10);
    g.Stueck(21, 8, 10);
    g.Stueck(45, 9, 10);
    g.Stueck(22, 9, 9);
    g.Stueck(58, 9, 8);
    g.Stueck(22, 9, 7);
    g.Stueck(44, 9, 6);
    g.Stueck(21, 10, 6);
    g.Halt("B", 11, 6);
  };
  auto doppelkreuzweiche = [](G &g) {
    g.Halt("A", 2, 5);
    g.Stueck(55, 8, 5); // east-west and north-east-south-west
    g.Gerade(9, 10, 5);
    g.Halt("B", 11, 5);
    g.Stueck(35, 9, 4);
    g.Stueck(21, 10, 4);
    g.Halt("C", 11, 4);
  };
  auto layout = [](int Layout) {
    return [Layout](G &g) {
        g.Halt("C", 1, 5);
      g.Gerade(7, 9, 5);
      g.Halt("A", 10, 5, Layout);
      g.Gerade(16, 18, 5);
      g.Halt("B", 19, 5);
    };
  };
  auto sperre = [](int Nr) {
    return [Nr](G &g) {
        g.Halt("A", 2, 5);
      g.Stueck(21, 8, 5);
      g.Stueck(Nr, 9, 5);
      g.Stueck(21, 10, 5);
      g.Halt("B", 11, 5);
    };
  };
  // 21 turnouts in a row, each met at its points; the branches of the 20th and the 21st lead to
  // stops, the others end at once.
  auto einundzwanzig = [](G &g) {
    g.Halt("A", 2, 5);
    for (int x = 8; x <= 28; ++x) g.Stueck(64, x, 5);
    g.Stueck(21, 29, 5);
    g.Halt("B", 30, 5);
    g.Stueck(37, 29, 6);
    g.Halt("C", 30, 6);
    g.Stueck(42, 28, 6);
    g.Stueck(43, 28, 7);
    g.Halt("E", 29, 7);
  };

  const TGitterFall faelle[] = {
      {"gerade Strecke, beide Seiten", gerade, "A",
       {"Fahrstrasse_Nach_C_1 0>0: 10,5 9,5 8,5 7,5 1,5", "Fahrstrasse_Nach_B_1 1>1: 10,5 16,5 17,5 18,5 19,5"}},
      {"eine Weiche an der Spitze", eineWeiche, "A",
       {"Fahrstrasse_Nach_B_1 1>1: 2,5 8,5 9,5 10,5 11,5", "Fahrstrasse_Nach_C_1 1>1: 2,5 8,5:1 9,6 10,6 11,6"}},
      {"eine Weiche vom geraden Strang", eineWeiche, "B", {"Fahrstrasse_Nach_A_1 0>0: 11,5 10,5 9,5 8,5 2,5"}},
      {"eine Weiche vom Abzweig", eineWeiche, "C", {"Fahrstrasse_Nach_A_1 0>0: 11,6 10,6 9,6 8,5:1 2,5"}},
      {"zwei Weichen ineinander", zweiWeichen, "A",
       {"Fahrstrasse_Nach_B_1 1>1: 2,5 8,5 9,5 10,5 11,5 12,5",
        "Fahrstrasse_Nach_C_1 1>1: 2,5 8,5 9,5:1 10,6 11,6 12,6",
        "Fahrstrasse_Nach_D_1 1>1: 2,5 8,5:1 9,4 10,4 11,4 12,4"}},
      {"Kreis ohne Haltestelle", kreis, "A", {}},
      {"Schleife zur eigenen Haltestelle", schleife, "A", {}},
      {"Kreuzung 58 nur einmal", kreuzung, "A", {"Fahrstrasse_Nach_B_1 1>1: 2,10 8,10 9,10 9,9 9,8 9,7 9,6 10,6 11,6"}},
      {"Doppelkreuzweiche: gerade, dann auf die andere Linie", doppelkreuzweiche, "A",
       {"Fahrstrasse_Nach_B_1 1>1: 2,5 8,5 9,5 10,5 11,5", "Fahrstrasse_Nach_C_1 1>1: 2,5 8,5:1 9,4 10,4 11,4"}},
      {"Anzeige 2 nicht nach Westen", layout(2), "A", {"Fahrstrasse_Nach_B_1 1>1: 10,5 16,5 17,5 18,5 19,5"}},
      {"Anzeige 3 nicht nach Osten", layout(3), "A", {"Fahrstrasse_Nach_C_1 0>0: 10,5 9,5 8,5 7,5 1,5"}},
      {"Symbol 78", sperre(78), "A", {}},
      {"Symbol 79", sperre(79), "A", {}},
      {"Prellbock 23", sperre(23), "A", {}},
      {"21 Weichen: die 21. nicht versucht", einundzwanzig, "A",
       {"Fahrstrasse_Nach_B_1 1>1: 2,5 8,5 9,5 10,5 11,5 12,5 13,5 14,5 15,5 16,5 17,5 18,5 19,5 20,5 21,5 22,5 "
        "23,5 24,5 25,5 26,5 27,5 28,5 29,5 30,5",
        "Fahrstrasse_Nach_E_1 1>1: 2,5 8,5 9,5 10,5 11,5 12,5 13,5 14,5 15,5 16,5 17,5 18,5 19,5 20,5 21,5 22,5 "
        "23,5 24,5 25,5 26,5 27,5:1 28,6 28,7 29,7"}},
  };
  for (const TGitterFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    TearDown();
    SetUp();
    f.Aufbau(*this);
    Verknuepfen();
    EXPECT_EQ(Kurz(Neu(f.Von)), f.Routen);
    // every candidate is numbered by its place and named after its destination
    const QList<TFahrstrasse *> l = Arbeit->Fahrstrassen();
    for (int i = 0; i < l.size(); ++i) {
      EXPECT_EQ(l[i]->FahrstrasseNr, i);
      EXPECT_EQ(l[i]->FahrstrasseName, l[i]->Name());
    }
    EXPECT_EQ(Arbeit->children().size(), l.size()) << "no walk's route is left behind";
  }
}

namespace {

// "x,y S<Stellung> A<Aktiv> G<GleisBildNr> Art<Art> L<LokAnzeigeArt> K<Kontakt> F<FahrstrasseStellung>
// H<HaltestelleNr>" of a piece.
QString Zeile(const FahrstrasseElement &s) {
  return QStringLiteral("%1,%2 S%3 A%4 G%5 Art%6 L%7 K%8 F%9 H%10")
      .arg(s.PosX)
      .arg(s.PosY)
      .arg(s.Stellung)
      .arg(s.Aktiv ? 1 : 0)
      .arg(s.GleisBildNr)
      .arg(s.Art)
      .arg(s.LokAnzeigeArt)
      .arg(s.GleisKontaktNr)
      .arg(s.FahrstrasseStellung)
      .arg(s.HaltestelleNr);
}

QStringList Zeilen(const QList<FahrstrasseElement> &l) {
  QStringList r;
  for (const FahrstrasseElement &s : l) r << Zeile(s);
  return r;
}

QList<qint32> Kontakte(const TFahrstrasse *f) {
  QList<qint32> l;
  for (int i = 1; i <= AnzahlFahrstrassenKontakte; ++i)
    if (f->KontaktListe[i]) l << f->KontaktListe[i];
  return l;
}

struct TSatz {
  QString Name;
  qint32 Nr, Abfahrt, Ankunft, Start, Ziel;
  QStringList Stuecke;
  QStringList Weichen;
  QList<qint32> Kontakte;
};

} // namespace

// Stops A, B, C, D; from A a turnout 73 met at its points leads to B (straight, north-east) or, on
// its branch over the overpass 54 (whose east-west line is not marked), to C; from C on to D.
class FahrstrassenSaetze : public FahrstrassenSucheTest {
protected:
  void SetUp() override {
    FahrstrassenSucheTest::SetUp();
    Z7 = Zug(7, 100);
    Z12 = Zug(12, 80);
    Halt("A", 2, 10, 1, 1);
    Stueck(21, 8, 10, 5);
    Stueck(38, 9, 10);
    Weiche = Stueck(73, 10, 9, 0, 1); // stands at 1 before the search
    Weiche->MagnetArtNr = 3;
    Stueck(35, 11, 8);
    Stueck(21, 12, 8);
    Halt("B", 13, 8, 1, 2);
    Stueck(21, 11, 9);
    Stueck(54, 12, 9, 6);
    C = Halt("C", 13, 9, 1, 3);
    C->HaltestelleSoundOrt = 4;
    Stueck(21, 19, 9, 7);
    Stueck(21, 20, 9);
    Halt("D", 21, 9, 1, 4);
    Taste = Stueck(16, 30, 20, 0, 1); // a start button that has started its program
    Verknuepfen();
  }

  void SaetzePruefen(const QList<TFahrstrasse *> &l, const std::vector<TSatz> &Soll, bool Inaktiv = true) {
    ASSERT_EQ(l.size(), qsizetype(Soll.size()));
    for (qsizetype i = 0; i < l.size(); ++i) {
      const TFahrstrasse *f = l[i];
      const TSatz &s = Soll[size_t(i)];
      SCOPED_TRACE(s.Name.toStdString());
      EXPECT_EQ(f->Name(), s.Name);
      EXPECT_EQ(f->FahrstrasseName, s.Name);
      EXPECT_EQ(f->FahrstrasseNr, s.Nr);
      EXPECT_EQ(f->AbfahrtSeite, s.Abfahrt);
      EXPECT_EQ(f->AnkunftSeite, s.Ankunft);
      EXPECT_EQ(f->StartHaltestelleNr, s.Start);
      EXPECT_EQ(f->ZielHaltestelleNr, s.Ziel);
      EXPECT_EQ(Zeilen(f->FahrstrasseElementListe), s.Stuecke);
      for (const FahrstrasseElement &p : f->FahrstrasseElementListe)
        EXPECT_EQ(p.Name, GleisBild[p.PosX][p.PosY]->Name());
      EXPECT_EQ(Zeilen(f->FahrstrasseWeichenListe), s.Weichen);
      if (!f->FahrstrasseWeichenListe.isEmpty()) { EXPECT_EQ(f->FahrstrasseWeichenListe[0].Name, Weiche->Name()); }
      EXPECT_EQ(Kontakte(f), s.Kontakte);
      EXPECT_EQ(f->FahrstrasseAusgeblendet, Inaktiv);
    }
  }

  TZug *Z7 = nullptr, *Z12 = nullptr;
  TGleisBildElement *Weiche = nullptr, *Taste = nullptr;
  THaltestelle *C = nullptr;
};

TEST_F(FahrstrassenSaetze, NeueKandidaten) {
  THaltestellenDienstProtokoll<> dienst;
  TBusRekorder bus;
  const QList<TFahrstrasse *> l = Neu("A");
  const QString A = "2,10 S99 A1 G99 Art10 L1 K1 F0 H0", vorne = "8,10 S99 A1 G21 Art1 L0 K5 F0 H999",
                bogen = "9,10 S99 A1 G38 Art1 L0 K0 F0 H999";
  SaetzePruefen(l, {{"Fahrstrasse_Nach_B_1", 0, 1, 1, 0, 1,
                     {A, vorne, bogen, "10,9 S0 A1 G73 Art2 L0 K0 F0 H999", "11,8 S99 A1 G35 Art1 L0 K0 F0 H999",
                      "12,8 S99 A1 G21 Art1 L0 K0 F0 H999", "13,8 S99 A1 G99 Art10 L1 K2 F0 H1"},
                     {"10,9 S0 A1 G0 Art2 L0 K0 F0 H999"},
                     {}},
                    {"Fahrstrasse_Nach_C_1", 1, 1, 1, 0, 2,
                     {A, vorne, bogen, "10,9 S1 A1 G73 Art2 L0 K0 F1 H999", "11,9 S99 A1 G21 Art1 L0 K0 F0 H999",
                      "12,9 S99 A0 G54 Art5 L0 K6 F0 H999", "13,9 S99 A1 G99 Art10 L1 K3 F0 H2"},
                     {"10,9 S0 A1 G0 Art2 L0 K0 F1 H999"},
                     {}}});
  for (TFahrstrasse *f : l) EXPECT_TRUE(f->ZugDatenListe.isEmpty());
  EXPECT_EQ(Arbeit->HaltestelleElement, HaltestelleSuchen("A")->HaltestelleElement);
  EXPECT_EQ(dienst.Aufrufe, QStringList{"NeueFahrstrassenAnzeigen(DummyNeueFahrstrasseHaltestelle)"});

  // The diagram as before, nothing sent; the remembered cells' flags are down again.
  EXPECT_EQ(Weiche->Stellung, 1);
  EXPECT_EQ(Taste->Stellung, 1);
  for (auto &e : Elemente)
    if (e.get() != Weiche && e.get() != Taste) { EXPECT_EQ(e->Stellung, 0) << e->Name().toStdString(); }
  EXPECT_TRUE(bus.Liste.isEmpty());
  EXPECT_FALSE(FahrstrassenPuffer2Aktiv);

  // A second search replaces the candidates; a stop without a display finds none.
  EXPECT_EQ(Neu("A").size(), 2);
  EXPECT_EQ(Arbeit->children().size(), 2);
  THaltestelle *ohne = Haltestelle("Ohne");
  EXPECT_TRUE(Neu("Ohne").isEmpty());
  EXPECT_EQ(Arbeit->children().size(), 0);
  EXPECT_EQ(Arbeit->HaltestelleElement, nullptr);
  EXPECT_EQ(ohne->FahrstrasseListe.size(), 0);
  EXPECT_TRUE(bus.Liste.isEmpty());
}

TEST_F(FahrstrassenSaetze, FortsetzungenInIhrerArbeitshaltestelle) {
  THaltestellenDienstProtokoll<> dienst;
  TBusRekorder bus;
  TFahrstrasse *eigen = FahrstrasseHinzufugen(C, "Eigen");
  FahrstrasseErweitern = C;
  WeiterFahrstrassenSuchen(WeiterArbeit, FahrstrasseErweitern);
  EXPECT_EQ(dienst.Aufrufe, QStringList{"WeiterFahrstrassenAnzeigen(DummyWeiterFahrstrasseHaltestelle)"});

  // C's own routes are as they were.
  ASSERT_EQ(C->FahrstrasseListe.size(), 1);
  EXPECT_EQ(C->FahrstrasseListe[0], eigen);
  EXPECT_EQ(C->children().size(), 1);

  const QList<TFahrstrasse *> l = WeiterArbeit->Fahrstrassen();
  const QString C0 = "13,9 S99 A1 G99 Art10 L1 K3 F0 H2";
  SaetzePruefen(l, {{"Fahrstrasse_Nach_A_1", 0, 0, 0, 2, 0,
                     {C0, "12,9 S99 A0 G54 Art5 L0 K6 F0 H999", "11,9 S99 A1 G21 Art1 L0 K0 F0 H999",
                      "10,9 S99 A1 G73 Art2 L0 K0 F1 H999", "9,10 S99 A1 G38 Art1 L0 K0 F0 H999",
                      "8,10 S99 A1 G21 Art1 L0 K5 F0 H999", "2,10 S99 A1 G99 Art10 L1 K1 F0 H0"},
                     {"10,9 S0 A1 G0 Art2 L0 K0 F1 H999"},
                     {3, 5, 1}}, // the overpass's contact 6 lies on its unmarked line
                    {"Fahrstrasse_Nach_D_1", 1, 1, 1, 2, 3,
                     {C0, "19,9 S99 A1 G21 Art1 L0 K7 F0 H999", "20,9 S99 A1 G21 Art1 L0 K0 F0 H999",
                      "21,9 S99 A1 G99 Art10 L1 K4 F0 H3"},
                     {},
                     {3, 7, 4}}});
  // The data of every train, from the contacts and C's sound output.
  for (TFahrstrasse *f : l) {
    SCOPED_TRACE(f->Name().toStdString());
    ASSERT_EQ(f->ZugDatenListe.size(), 2);
    for (int i = 0; i < 2; ++i) {
      const TZugDaten *d = f->ZugDatenListe[i];
      const TZug *z = i == 0 ? Z7 : Z12;
      EXPECT_EQ(d->Zug, z);
      EXPECT_EQ(d->Name(), "Zugdaten_" + f->Name() + "_" + QString::number(z->ZugNr));
      EXPECT_EQ(d->ZugDatenStarttempo, z->MaxSpeed);
      EXPECT_EQ(d->ZugDatenStartkontakt, 3);
      EXPECT_EQ(d->ZugDatenZielkontakt, f->LetzterKontakt());
      EXPECT_EQ(d->ZugDatenFreigabekontakt, f->LetzterKontakt());
      EXPECT_EQ(d->ZugDatenSoundOrt, 4);
    }
  }
  EXPECT_EQ(Weiche->Stellung, 1);
  EXPECT_EQ(Taste->Stellung, 1);
  EXPECT_TRUE(bus.Liste.isEmpty());
  EXPECT_FALSE(FahrstrassenPuffer3Aktiv);

  // The next continuation search starts afresh; C's list still holds only its own route.
  WeiterFahrstrassenSuchen(WeiterArbeit, HaltestelleSuchen("D"));
  EXPECT_EQ(Kurz(WeiterArbeit->Fahrstrassen()),
            QStringList{"Fahrstrasse_Nach_C_1 0>0: 21,9 20,9 19,9 13,9"});
  EXPECT_EQ(WeiterArbeit->children().size(), 1);
  EXPECT_EQ(C->FahrstrasseListe.size(), 1);
  FahrstrasseErweitern = nullptr;
}

}  // namespace KALVATRON_DATEI
