// The train-tracking window: adding and removing rows, its height, the row texts by train state,
// the station's locomotive reports, the picture cell, and its buttons.

#include "HaltestellenDienstProtokoll.h"
#include "HaltestellenTestHilfe.h"
#include "core/BildListen.h"
#include "core/Daten.h"
#include "haltestellen/ZugVerfolgungForm.h"
#include "plattform/Hilfe.h"

#include <QImage>
#include <QPainter>
#include <QTableWidget>
#include <QToolButton>

namespace KALVATRON_DATEI {

namespace {

// Fixture that installs a recording station service and a fresh tracking window for each test. The
// window is also published through the global ZugVerfolgungForm pointer.
class ZugVerfolgungTest : public THaltestellenWelt {
public:
  using THaltestellenWelt::Zug;
  void SetUp() override {
    THaltestellenWelt::SetUp();
    Dienst.Aufrufe.clear();
    // The lambda reads LeisteSichtbar at every call, so a test changes the loco bar answer by
    // setting that field, even after SetUp.
    Dienst.BeiLokBtnPanelSichtbar = [this] { return LeisteSichtbar; };
    // HaltestellenDienstSetzen hands back the service it replaces; Vorher keeps it so TearDown can
    // put it back.
    Vorher = HaltestellenDienstSetzen(&Dienst);
    Form = std::make_unique<TZugVerfolgungForm>();
    ZugVerfolgungForm = Form.get();
  }
  void TearDown() override {
    // The global pointer is cleared before the window is destroyed, so it never points at a
    // deleted form.
    ZugVerfolgungForm = nullptr;
    Form.reset();
    HaltestellenDienstSetzen(Vorher);
    THaltestellenWelt::TearDown();
  }
  // A cell without an item reads as an empty string, so such a cell compares equal to "".
  QString Zelle(int Zeile, int Spalte) const {
    QTableWidgetItem *i = Form->ZugStringGrid->item(Zeile, Spalte);
    return i ? i->text() : QString();
  }
  int Zeilen() const { return Form->ZugStringGrid->rowCount(); }
  // Takes the train for ZugNr from the base fixture, gives it an address and a name, and returns
  // the same pointer.
  TZug *Lok(qint32 ZugNr, qint32 Adresse, const QString &Name) {
    TZug *z = Zug(ZugNr);
    z->Adresse = Adresse;
    z->ZugName = Name;
    return z;
  }

  THaltestellenDienstProtokoll<> Dienst;
  THaltestellenDienst *Vorher = nullptr;
  std::unique_ptr<TZugVerfolgungForm> Form;
  bool LeisteSichtbar = true;
};

// Row 0 is the header, so a train at list index i shows in row i + 1: b, at index 1, sits in row
// 2.
TEST_F(ZugVerfolgungTest, AddAndRemoveKeepRowsInTheOrderOfTheList) {
  TZug *a = Lok(1, 3, "BR 01"), *b = Lok(2, 4, QString::fromUtf8("Köf II")), *c = Lok(3, 5, "V 100");
  EXPECT_EQ(Zeilen(), 1);
  EXPECT_EQ(Zelle(0, 0), "Zug");
  EXPECT_EQ(Zelle(0, 6), QString::fromUtf8("Nächster Halt"));
  for (TZug *z : {a, b, c}) Form->ZugHinzufugen(z);
  ASSERT_EQ(Zeilen(), 4);
  Form->ZugHinzufugen(b);
  // Zwilling shares ZugNr 2 with b but has another address. The unchanged row count and list show
  // that a second train with that number is not tracked again.
  TZug *Zwilling = Lok(2, 9, "Zwilling"); // the same ZugNr as b
  Form->ZugHinzufugen(Zwilling);
  EXPECT_EQ(Zeilen(), 4) << "an already tracked train changes nothing";
  EXPECT_EQ(ZugVerfolgungListe, (QList<TZug *>{a, b, c}));
  EXPECT_EQ(Zelle(2, 1), QString::fromUtf8("Köf II"));

  Form->ZugEntfernen(b);
  ASSERT_EQ(Zeilen(), 3);
  EXPECT_EQ(ZugVerfolgungListe, (QList<TZug *>{a, c}));
  EXPECT_EQ(Zelle(1, 1), "BR 01");
  EXPECT_EQ(Zelle(2, 1), "V 100") << "the rows below move up";
  EXPECT_EQ(Zelle(2, 2), "5");
  // ZugNr 8 was never added, so removing it must leave all three rows in place.
  Form->ZugEntfernen(Lok(8, 3, "nicht verfolgt"));
  EXPECT_EQ(Zeilen(), 3);
  Form->ZugEntfernen(c);
  Form->ZugEntfernen(a);
  EXPECT_EQ(Zeilen(), 1);
  EXPECT_TRUE(ZugVerfolgungListe.isEmpty());
  EXPECT_EQ(Zelle(0, 2), "Adresse") << "the header row stays";
  EXPECT_EQ(Zelle(0, 5), "Haltestelle");
}

// With the loco bar shown, each row adds 25 up to 4 rows, and the height is capped at 125. With
// the bar hidden, the same holds up to 8 rows, capped at 175. For example, 6 rows give 125 with
// the bar and 150 without.
TEST_F(ZugVerfolgungTest, HeightFollowsRowsAndLocoBar) {
  for (bool Sichtbar : {true, false}) {
    LeisteSichtbar = Sichtbar;
    // Numbers 100 + Zeilen() are new on every pass. A repeated ZugNr would be ignored and the loop
    // would never reach R rows.
    for (int R = 1; R <= 9; ++R) {
      SCOPED_TRACE(testing::Message() << "loco bar " << Sichtbar << ", rows " << R);
      while (Zeilen() < R) Form->ZugHinzufugen(Lok(100 + Zeilen(), 3, "Lok"));
      ASSERT_EQ(Zeilen(), R);
      Form->FormHoeheAnpassen();
      const int Erwartet = Sichtbar ? (R <= 4 ? 25 * R : 125) : (R <= 8 ? 25 * R : 175);
      EXPECT_EQ(Form->height(), Erwartet);
    }
    while (!ZugVerfolgungListe.isEmpty()) Form->ZugEntfernen(ZugVerfolgungListe.last());
  }
  // the main window's call after showing or hiding its bar: the height, then the rule
  Form->ZugHinzufugen(Lok(1, 3, "BR 01"));
  // One train plus the header makes 2 rows. With the bar hidden, the expected 50 is 2 × 25, not
  // the 400 passed in.
  LeisteSichtbar = false;
  HaltestellenDienst().ZugVerfolgungHoeheSetzen(400);
  EXPECT_EQ(Form->height(), 50);
}

// Stop "Hauptbahnhof" (display at 2,5, contact 1, facing right) with three routes: one to the
// left to Bergdorf, then to the right "Gleis 1 nach Waldheim" (ready) and "Gleis 1 nach Bergdorf"
// (a piece already in a route).
class ZugZeileTest : public ZugVerfolgungTest {
public:
  void SetUp() override {
    ZugVerfolgungTest::SetUp();
    // The three stops are created in this order; the expected NaechsteHaltestelleNr values below
    // are 1 for Waldheim and 2 for Bergdorf.
    S = Haltestelle("Hauptbahnhof");
    W = Haltestelle("Waldheim");
    B = Haltestelle("Bergdorf");
    S->Fahrtrichtung = 1;
    Anzeige = Element(2, 5, 1);
    Anzeige->GleisBildNr = 99;
    S->HaltestelleElement = Anzeige;
    Anzeige->Besetzt = true;
    Links = Route("Gleis 1 links", B, 0, 6);
    NachW = Route("Gleis 1 nach Waldheim", W, 1, 4);
    NachB = Route("Gleis 1 nach Bergdorf", B, 1, 3);
    // NachB's second piece is (3,3), so marking it makes that route not ready; cases clear it to
    // make NachB ready.
    GleisBild[3][3]->FahrstrasseGesetzt = true;
    T = Lok(7, 3, "BR 01");
    T->Speed = 40;
    T->AktuellerKontakt = 9;
    T->HaltestelleNr = S->HaltestelleNr;
    Form->ZugHinzufugen(T);
  }
  // Each route has two pieces: the stop display at (2,5), then (3,Zeile). Every piece gets
  // Stellung 99 and is active.
  TFahrstrasse *Route(const QString &Name, THaltestelle *Ziel, qint32 Seite, int Zeile) {
    TFahrstrasse *f = FahrstrasseHinzufugen(S, Name);
    f->FahrstrasseName = Name;
    f->StartHaltestelleNr = S->HaltestelleNr;
    f->ZielHaltestelleNr = Ziel->HaltestelleNr;
    f->AbfahrtSeite = Seite;
    for (auto [x, y] : {std::pair{2, 5}, {3, Zeile}}) {
      // A missing track piece is created with GleisBildNr 1. An existing one, such as the display
      // at (2,5) with GleisBildNr 99, is left as it is.
      if (!GleisBild[x][y]) Element(x, y)->GleisBildNr = 1;
      FahrstrasseElement s;
      s.PosX = x;
      s.PosY = y;
      s.Stellung = 99;
      s.Aktiv = true;
      f->FahrstrasseElementListe << s;
    }
    return f;
  }
  THaltestelle *S = nullptr, *W = nullptr, *B = nullptr;
  TGleisBildElement *Anzeige = nullptr;
  TFahrstrasse *Links = nullptr, *NachW = nullptr, *NachB = nullptr;
  TZug *T = nullptr;
};

// Column 5 holds the stop and column 6 the next stop, both chosen by ZugStatus. Each case also
// checks what NaechsteHaltestelleNr holds afterwards.
TEST_F(ZugZeileTest, StopAndNextStopByTrainState) {
  struct Fall {
    const char *Name;
    std::function<void(ZugZeileTest &)> Aendern;
    QString Halt, Naechster;
    qint32 Naechste; // NaechsteHaltestelleNr afterwards
  };
  const QString Faehrt = QString::fromUtf8("Fährt Fahrstrasse nach ");
  const std::vector<Fall> Faelle = {
      {"0: only the first route on its side is ready: the last decides", [](auto &) {}, "Hauptbahnhof", "", 1},
      {"0: both ready", [](auto &) { GleisBild[3][3]->FahrstrasseGesetzt = false; }, "Hauptbahnhof", "Bergdorf", 2},
      {"0: facing left", [](auto &t) { t.S->Fahrtrichtung = 0; }, "Hauptbahnhof", "Bergdorf", 2},
      {"1 with a reservation",
       [](auto &t) {
         t.T->ZugStatus = 1;
         t.S->ReservierteFahrstrasse = t.NachW;
       },
       "Hauptbahnhof", "Gleis 1 nach Waldheim  Reserviert", 1},
      {"1 without", [](auto &t) { t.T->ZugStatus = 1; }, "Hauptbahnhof", "", 999},
      {"2 with a reservation",
       [](auto &t) {
         t.T->ZugStatus = 2;
         t.S->ReservierteFahrstrasse = t.NachB;
       },
       "Hauptbahnhof", Faehrt + "Bergdorf", 2},
      {"2 without, next stop known",
       [](auto &t) {
         t.T->ZugStatus = 2;
         t.T->NaechsteHaltestelleNr = 1;
       },
       "Hauptbahnhof", Faehrt + "Waldheim", 1},
      {"2 without, next stop unknown", [](auto &t) { t.T->ZugStatus = 2; }, "Hauptbahnhof", "", 999},
      {"3 arrived", [](auto &t) { t.T->ZugStatus = 3; }, "", "", 999},
      {"4 to a contact",
       [](auto &t) {
         t.T->ZugStatus = 4;
         t.T->ZuKontaktNr = 12;
       },
       "", "Zug nach kontakt 12", 999},
      {"4 without a contact", [](auto &t) { t.T->ZugStatus = 4; }, "", "", 999},
      {"5 passing through", [](auto &t) { t.T->ZugStatus = 5; }, QString::fromUtf8("Zug fährt durch"), "", 999},
      {"10 moving up", [](auto &t) { t.T->ZugStatus = 10; }, "Hauptbahnhof", "", 999},
      {"at no stop", [](auto &t) { t.T->HaltestelleNr = 999; }, "", "", 999},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    // Rebuilding the world and the window for each case keeps one case's changes from leaking into
    // the next.
    TearDown();
    SetUp();
    // earlier texts must go
    Form->ZugStringGrid->item(1, 5)->setText("alt");
    Form->ZugStringGrid->item(1, 6)->setText("alt");
    // 999 is a marker here: cases expecting 999 show that the refresh left NaechsteHaltestelleNr
    // untouched.
    T->NaechsteHaltestelleNr = 999;
    f.Aendern(*this);
    Form->ZugZeileAktualisieren(T);
    EXPECT_EQ(Zelle(1, 5), f.Halt);
    EXPECT_EQ(Zelle(1, 6), f.Naechster);
    EXPECT_EQ(T->NaechsteHaltestelleNr, f.Naechste);
  }
}

// The contact column is zero-padded to three digits: 9 becomes "009" and 96 becomes "096". Once
// VirtuelleAdresse is set, the address column shows "Vir 12" instead of the address.
TEST_F(ZugZeileTest, NameAddressSpeedAndContact) {
  EXPECT_EQ(Zelle(1, 1), "BR 01");
  EXPECT_EQ(Zelle(1, 2), "3");
  EXPECT_EQ(Zelle(1, 3), "40");
  EXPECT_EQ(Zelle(1, 4), "009");
  T->VirtuelleAdresse = 12;
  T->AktuellerKontakt = 96;
  T->Speed = 255;
  Form->ZugZeileAktualisieren(T);
  EXPECT_EQ(Zelle(1, 2), "Vir 12");
  EXPECT_EQ(Zelle(1, 3), "255");
  EXPECT_EQ(Zelle(1, 4), "096");
}

// W carries the address, and every tracked train with that address changes: a and b share 3, while
// c, at 4, stays as it was.
TEST_F(ZugVerfolgungTest, StationReportsChangeEveryTrainWithTheAddress) {
  TZug *a = Lok(1, 3, "BR 01"), *b = Lok(2, 3, "BR 01 Zwei"), *c = Lok(3, 4, "Andere");
  for (TZug *z : {a, b, c}) Form->ZugHinzufugen(z);
  const auto Senden = [&](int Msg, qint32 W, qint32 L) { NachrichtSenden(Form.get(), {Msg, W, L, {}}); };

  // Only the low byte of L is taken as the speed: 0x1234 gives 0x34, which is 52 in both rows.
  Senden(WM_LOKSPEED_CHANGE, 3, 0x1234);
  EXPECT_EQ(a->Speed, 0x34) << "the low byte";
  EXPECT_EQ(b->Speed, 0x34);
  EXPECT_EQ(c->Speed, 0);
  EXPECT_EQ(Zelle(1, 3), "52");
  EXPECT_EQ(Zelle(2, 3), "52");

  // Reporting the direction a train already has (0) keeps its speed. Switching to 1 sets the speed
  // to 0.
  Senden(WM_LOKDIR_CHANGE, 3, 0);
  EXPECT_EQ(a->Speed, 52) << "the direction it has keeps its speed";
  EXPECT_EQ(a->Richtung, 0);
  Senden(WM_LOKDIR_CHANGE, 3, 1);
  EXPECT_EQ(a->Speed, 0);
  EXPECT_EQ(a->Richtung, 1);
  EXPECT_EQ(b->Richtung, 1);
  EXPECT_EQ(c->Richtung, 0);
  EXPECT_EQ(Zelle(1, 3), "0");

  // The function number is in the high 16 bits of L and the state in the low bits. F20 lies
  // outside the range taken. A low part of 7 counts as on, and a low part of 0 turns the function
  // off.
  Senden(WM_LOKFUNK_CHANGE, 3, (5 << 16) | 1);
  EXPECT_TRUE(a->Funktion[5]);
  EXPECT_TRUE(b->Funktion[5]);
  EXPECT_FALSE(c->Funktion[5]);
  const auto Vorher = a->Funktion;
  Senden(WM_LOKFUNK_CHANGE, 3, (20 << 16) | 1);
  EXPECT_EQ(a->Funktion, Vorher) << "F20 changes nothing";
  Senden(WM_LOKFUNK_CHANGE, 3, (16 << 16) | 7);
  EXPECT_TRUE(a->Funktion[16]);
  Senden(WM_LOKFUNK_CHANGE, 3, 5 << 16);
  EXPECT_FALSE(a->Funktion[5]);

  // WM_MAG_CHANGE refreshes every row
  a->Speed = 77;
  c->Speed = 11;
  Senden(WM_MAG_CHANGE, 0, 0);
  EXPECT_EQ(Zelle(1, 3), "77");
  EXPECT_EQ(Zelle(3, 3), "11");

  // the Intellibox's report
  TLokDaten d;
  d.Adresse = 3;
  // Again only the low byte is taken: 0x1C8 gives 0xC8, shown as "200".
  d.Speed = 0x1C8;
  d.Richtung = 0;
  // Even-numbered functions are on. Only F0 to F8 are copied, so F10 stays off and F16, set
  // earlier, stays on.
  for (int f = 0; f <= 16; ++f) d.Funktion[f] = f % 2 == 0;
  HaltestellenDienst().LokDatenGeaendert(d); // the Intellibox window's call reaches the window
  for (TZug *z : {a, b}) {
    EXPECT_EQ(z->Speed, 0xC8);
    EXPECT_EQ(z->Richtung, 0);
    for (int f = 0; f <= 8; ++f) EXPECT_EQ(z->Funktion[f], f % 2 == 0) << f;
    EXPECT_FALSE(z->Funktion[10]) << "functions above 8 are not taken";
    EXPECT_TRUE(z->Funktion[16]) << "set before, kept";
  }
  EXPECT_EQ(c->Speed, 11);
  EXPECT_EQ(Zelle(2, 3), "200");
}

TEST_F(ZugVerfolgungTest, PictureCellShowsTheTrainsThumbnail) {
  THauptfensterBilder Bilder;
  QPixmap Rot(76, 18), Blau(76, 18);
  Rot.fill(Qt::red);
  Blau.fill(Qt::blue);
  QPainter(&Blau).fillRect(10, 4, 20, 6, Qt::yellow);
  Bilder.LokbildImageList.Hinzufuegen(Rot);
  Bilder.LokbildImageList.Hinzufuegen(Blau);
  HauptfensterBilderSetzen(&Bilder);
  // The first train takes index 0, so the tracked train gets ZugIndex 1 and with it the blue,
  // second picture.
  Zug(1);
  TZug *z = Zug(2);
  ASSERT_EQ(z->ZugIndex, 1);
  Form->ZugHinzufugen(z);
  QTableWidget *g = Form->ZugStringGrid;
  // The panel rectangle is given because showing the window places it from that rectangle.
  Dienst.BeiLokBtnPanelRechteck = [] { return QRect(10, 700, 1000, 60); };
  Form->show();
  QImage Bild(g->viewport()->size(), QImage::Format_RGB32);
  Bild.fill(Qt::white);
  g->viewport()->render(&Bild);
  // Bilder is local, so the picture lists are unset once the cell is rendered.
  HauptfensterBilderSetzen(nullptr);
  const QRect r = g->visualItemRect(g->item(1, 0));
  const QImage Zelle = Bild.copy(r.x(), r.y(), 76, 18);
  EXPECT_TRUE(Zelle == Blau.toImage().convertToFormat(QImage::Format_RGB32))
      << "cell at " << r.x() << "," << r.y() << " pixel " << Zelle.pixel(0, 0) << " / " << Zelle.pixel(15, 6);
  const QRect Kopf = g->visualItemRect(g->item(0, 0));
  // A pixel of the header cell must not be blue, so the thumbnail is drawn in train rows only.
  EXPECT_NE(Bild.pixelColor(Kopf.topLeft() + QPoint(40, 3)), QColor(Qt::blue)) << "no picture in the header";
}

TEST_F(ZugVerfolgungTest, ShowPlacesItBelowThePlanAndTheButtonsActOnTheFrame) {
  Dienst.BeiLokBtnPanelRechteck = [] { return QRect(10, 700, 1000, 60); };
  Dienst.BeiHintergrundPaintBoxRechteck = [] { return QRect(0, 40, 1200, 600); };
  HelpKontext = 0;
  Form->show();
  // Its Left and Top are its frame's.
  EXPECT_EQ(Form->pos(), QPoint(10, 690));
  EXPECT_EQ(Form->size(), QSize(1004, 150));
  EXPECT_EQ(Form->ZugStringGrid->geometry(), QRect(5, 5, 954, 140));
  EXPECT_EQ(HelpKontext, 1000);
  EXPECT_TRUE(Form->windowFlags() & Qt::WindowStaysOnTopHint);
  Form->SpeedBZugverfolgungHilfe->click();
  EXPECT_EQ(LetzteHilfeAnfrage().Kontext, 4080);
  Form->SpeedBnZugverfolgungAus->click();
  EXPECT_FALSE(Form->isVisible());
  // Switching off hides the window and logs one ZugverfolgungHinweisSetzen call. Closing after
  // showing again adds a second call, hence the count of 2.
  EXPECT_EQ(Dienst.Aufrufe.filter("Zugverfolgung"), QStringList{"ZugverfolgungHinweisSetzen(Zugverfolgung Einschalten)"});
  Form->show();
  Form->close();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Dienst.Aufrufe.filter("Zugverfolgung").size(), 2);
}

} // namespace

}  // namespace KALVATRON_DATEI
