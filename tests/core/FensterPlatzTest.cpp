// A window shown at a place that leaves the screen's free area comes back inside it, whatever put
// it there (the place given before showing, or its own show handling); a window inside stays where
// it is. A window whose content needs more room than the area is made as large as the area and its
// content scrolls at its own size, between the window's menu bar and status bar, which stay in
// view. The user's later moves stay, and the window's own place (what a
// stored place keeps) is what the program or the user gave it, never what was done to fit.

#include "core/Nachrichten.h"
#include "plattform/Zeitbasis.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <string>

namespace KALVATRON_DATEI {

namespace {

// A window that, like those with a stored position, places itself while it is being shown.
class TSelbstPlatzierend : public TFenster {
public:
  TSelbstPlatzierend() : TFenster(QStringLiteral("PlatzTestForm"), QStringLiteral("Platz")) {}
  std::optional<QPoint> BeimZeigen;

protected:
  void showEvent(QShowEvent *E) override {
    TFenster::showEvent(E);
    if (BeimZeigen) move(*BeimZeigen);
  }
};

// Counts the moves the window system reports (the window manager's, or the user's drags).
class TSpontaneBewegungen : public QObject {
public:
  explicit TSpontaneBewegungen(QWidget *W) { W->installEventFilter(this); }
  int Anzahl = 0;
  bool eventFilter(QObject *, QEvent *E) override {
    if (E->type() == QEvent::Move && E->spontaneous()) ++Anzahl;
    return false;
  }
};

// A window with a menu bar and a status bar, placed by itself across its content (as the fixed
// windows do) or by its layout, and two buttons: one right below the menu bar, one at the far end
// right above the status bar.
class TLeistenFenster : public TFenster {
public:
  static constexpr int MenueHoehe = 22, StatusHoehe = 20;
  TLeistenFenster(const QSize &Groesse, bool MitLayout)
      : TFenster(QStringLiteral("LeistenTestForm"), QStringLiteral("Leisten")), FLayout(MitLayout) {
    Menue = new QMenuBar(this);
    Menue->addMenu(QStringLiteral("Datei"));
    Status = new QStatusBar(this);
    Status->setSizeGripEnabled(false);
    Status->addWidget(new QLabel(QStringLiteral("Bereit"), Status));
    Oben = new QPushButton(QStringLiteral("Oben"), this);
    Ecke = new QPushButton(QStringLiteral("Ecke"), this);
    if (MitLayout) {
      auto *L = new QVBoxLayout(this);
      L->setMenuBar(Menue);
      L->addWidget(Oben, 0, Qt::AlignLeft);
      auto *Block = new QLabel(QStringLiteral("Block"), this);
      Block->setMinimumSize(Groesse - QSize(40, 160));
      L->addWidget(Block);
      L->addWidget(Ecke, 0, Qt::AlignRight);
      L->addWidget(Status);
    } else {
      Oben->setGeometry(10, MenueHoehe + 5, 80, 25);
      Ecke->setGeometry(Groesse.width() - 90, Groesse.height() - StatusHoehe - 30, 80, 25);
      LeistenAnordnen(Groesse);
    }
    resize(Groesse);
    LeistenSetzen(Menue, Status);
  }
  QMenuBar *Menue;
  QStatusBar *Status;
  QPushButton *Oben, *Ecke;

protected:
  void resizeEvent(QResizeEvent *E) override {
    TFenster::resizeEvent(E);
    if (!FLayout) LeistenAnordnen(Flaeche()->size());
  }

private:
  void LeistenAnordnen(const QSize &F) {
    LeisteAnordnen(Menue, QRect(0, 0, F.width(), MenueHoehe));
    LeisteAnordnen(Status, QRect(0, F.height() - StatusHoehe, F.width(), StatusHoehe));
  }
  bool FLayout;
};

QRect Frei() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Where W shows a control: its place in W's coordinates.
QRect InFenster(const QWidget *K, const QWidget *W) { return QRect(K->mapTo(W, QPoint(0, 0)), K->size()); }

// Until the show's queued placement and the window system's answers have run.
void Abwarten(QWidget &W) {
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&W, 2000));
  QCoreApplication::processEvents();
}

// The watch after the show ends a second later (the offscreen platform sends no report of its own).
void WacheAbwarten() { TZeitBasis::Instanz().Vorruecken(1000); }

} // namespace

TEST(FensterPlatz, RahmenImBildschirm) {
  const QRect A(0, 0, 1600, 1000);
  struct TFall {
    QRect Rahmen;
    QPoint Erwartet;
  };
  const TFall Faelle[] = {
      {QRect(100, 100, 900, 620), QPoint(100, 100)},  // inside
      {QRect(700, 395, 900, 620), QPoint(700, 380)},  // 15 px below the bottom
      {QRect(800, 10, 900, 620), QPoint(700, 10)},    // past the right edge
      {QRect(-50, -20, 900, 620), QPoint(0, 0)},      // left of and above the area
      {QRect(14, 203, 908, 886), QPoint(14, 114)},    // a tall window low on the screen
      {QRect(300, 300, 2000, 1200), QPoint(0, 0)},    // larger than the area
  };
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(testing::PrintToString(F.Rahmen.x()) + "," + testing::PrintToString(F.Rahmen.y()));
    EXPECT_EQ(RahmenImBildschirm(F.Rahmen, A), F.Erwartet);
  }
  // An area that does not start at 0 (a panel at the top, a second screen on the left).
  EXPECT_EQ(RahmenImBildschirm(QRect(1500, 0, 200, 100), QRect(1600, 30, 1280, 1024)), QPoint(1600, 30));
}

TEST(FensterPlatz, BeimZeigenInDenBildschirm) {
  const QRect A = Frei();
  ASSERT_GT(A.width(), 400);
  ASSERT_GT(A.height(), 300);
  // Where the frame is to end up, from the frame the window has when shown (its margins are the
  // platform's).
  using TZiel = std::function<bool(const QRect &Rahmen)>;
  struct TFall {
    const char *Name;
    QRect Vorher;                     // the geometry before showing
    std::optional<QPoint> BeimZeigen; // the place the window's show handling gives it
    TZiel Ziel;
  };
  const QPoint Innen(A.left() + 20, A.top() + 30);
  const TFall Faelle[] = {
      {"innen", QRect(Innen, QSize(300, 200)), {}, [&](const QRect &R) { return R.topLeft() == Innen; }},
      {"unten heraus", QRect(A.left() + 20, A.bottom() - 100, 300, 200), {},
       [&](const QRect &R) { return R.bottom() == A.bottom(); }},
      {"rechts heraus", QRect(A.right() - 50, A.top() + 10, 300, 200), {},
       [&](const QRect &R) { return R.right() == A.right(); }},
      {"vom eigenen Zeigen heraus", QRect(Innen, QSize(300, 200)), QPoint(A.right() + 200, A.bottom() + 200),
       [&](const QRect &R) { return R.right() == A.right() && R.bottom() == A.bottom(); }},
  };
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    TSelbstPlatzierend W;
    W.BeimZeigen = F.BeimZeigen;
    // A top-level window's place is its frame's.
    W.resize(F.Vorher.size());
    W.move(F.Vorher.topLeft());
    const QPoint Gegeben = F.Vorher.topLeft();
    W.show();
    auto Da = [&] { return A.contains(W.frameGeometry()) && F.Ziel(W.frameGeometry()); };
    EXPECT_TRUE(QTest::qWaitFor(Da, 2000)) << W.frameGeometry().x() << "," << W.frameGeometry().y();
    EXPECT_EQ(W.size(), QSize(300, 200));
    EXPECT_FALSE(W.InhaltRollt());
    // The window's own place is what the program gave it, not the place it was moved to.
    EXPECT_EQ(W.EigenerPlatz(), QRect(F.BeimZeigen.value_or(Gegeben), QSize(300, 200)));
    if (F.BeimZeigen) continue;
    // Moved out while hidden and shown again: inside once more, and that move is its own.
    W.hide();
    W.move(A.right() - 10, A.top());
    W.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return W.frameGeometry().right() == A.right(); }, 2000))
        << W.frameGeometry().x();
    EXPECT_TRUE(A.contains(W.frameGeometry()));
    EXPECT_EQ(W.EigenerOrt(), QPoint(A.right() - 10, A.top()));
  }
}

// A window shown inside and then dragged by the user partly past the screen (or onto another
// screen) stays where the user put it, and that is its place now.
TEST(FensterPlatz, SpaetereBewegungDesBenutzersBleibt) {
  const QRect A = Frei();
  TFenster W(QStringLiteral("PlatzTestForm"), QStringLiteral("Platz"));
  W.resize(300, 200);
  W.move(A.left() + 40, A.top() + 40);
  W.show();
  Abwarten(W);
  WacheAbwarten();
  TSpontaneBewegungen Bewegungen(&W);
  const QPoint Ziel(A.right() - 120, A.bottom() - 80); // most of the frame past the corner
  W.windowHandle()->setFramePosition(Ziel);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Bewegungen.Anzahl > 0; }, 2000));
  QCoreApplication::processEvents();
  EXPECT_EQ(W.pos(), Ziel);
  EXPECT_FALSE(A.contains(W.frameGeometry()));
  EXPECT_EQ(W.EigenerOrt(), Ziel);
  // The program placing it again keeps it inside.
  W.move(A.right() - 100, A.top() + 40);
  QCoreApplication::processEvents();
  EXPECT_TRUE(A.contains(W.frameGeometry())) << W.frameGeometry().x();
  EXPECT_EQ(W.EigenerOrt(), QPoint(A.right() - 100, A.top() + 40));
}

// Larger than the screen's free area: the frame as large as the area at most, the controls at
// their places on a content of the window's size that scrolls to each of them, the window's own
// place unchanged. Fixed controls, a layout, and a control made on the window later.
TEST(FensterPlatz, GroesserAlsDerBildschirmRolltSeinenInhalt) {
  const QRect A = Frei();
  const QSize Gross(A.width() + 300, A.height() + 200);
  const QPoint Ecke(Gross.width() - 90, Gross.height() - 30);
  for (const bool MitLayout : {false, true}) {
    SCOPED_TRACE(MitLayout ? "mit Layout" : "feste Plätze");
    TFenster W(QStringLiteral("GrossTestForm"), QStringLiteral("Gross"));
    QPushButton *Knopf = nullptr;
    if (MitLayout) {
      auto *L = new QVBoxLayout(&W);
      auto *Block = new QLabel(QStringLiteral("Block"), &W);
      Block->setMinimumSize(Gross - QSize(40, 80));
      L->addWidget(Block);
      Knopf = new QPushButton(QStringLiteral("Ende"), &W);
      L->addWidget(Knopf);
    } else {
      Knopf = new QPushButton(QStringLiteral("Ende"), &W);
      Knopf->setGeometry(QRect(Ecke, QSize(80, 25)));
    }
    W.resize(Gross);
    W.move(A.left() + 50, A.top() + 50);
    const QRect Gegeben = W.EigenerPlatz();
    W.show();
    Abwarten(W);
    ASSERT_TRUE(QTest::qWaitFor([&] { return A.contains(W.frameGeometry()); }, 2000))
        << W.frameGeometry().width() << "x" << W.frameGeometry().height();
    EXPECT_GE(W.frameGeometry().top(), A.top()); // the title bar on the screen
    ASSERT_TRUE(W.InhaltRollt());
    EXPECT_EQ(W.EigenerPlatz(), Gegeben);
    QWidget *F = W.Flaeche();
    ASSERT_NE(F, &W);
    EXPECT_EQ(Knopf->parentWidget(), F);
    // The content holds every control where it was put (the layout lays it out anew on its own).
    EXPECT_TRUE(QTest::qWaitFor([&] { return F->rect().contains(Knopf->geometry()); }, 2000))
        << F->width() << "x" << F->height();
    if (MitLayout) {
      EXPECT_GE(F->height(), Gross.height() - 40);
    } else {
      EXPECT_EQ(F->size(), QSize(Ecke.x() + 80, Ecke.y() + 25)) << "as far as its controls reach";
      EXPECT_EQ(Knopf->geometry(), QRect(Ecke, QSize(80, 25)));
    }
    // Scrolled to the far corner, the button (its far corner, where it is wider than the view)
    // lies in the window's view.
    auto *Bereich = W.findChild<QScrollArea *>();
    ASSERT_TRUE(Bereich);
    Bereich->horizontalScrollBar()->setValue(Bereich->horizontalScrollBar()->maximum());
    Bereich->verticalScrollBar()->setValue(Bereich->verticalScrollBar()->maximum());
    const QRect Sichtbar(Bereich->viewport()->mapTo(&W, QPoint(0, 0)), Bereich->viewport()->size());
    const QRect Im(Knopf->mapTo(&W, QPoint(0, 0)), Knopf->size());
    EXPECT_TRUE(MitLayout ? Sichtbar.contains(Im.bottomRight()) : Sichtbar.contains(Im));
    // A control made on the window afterwards moves onto the content, where it was put.
    auto *Spaeter = new QPushButton(QStringLiteral("Später"), &W);
    Spaeter->setGeometry(10, 10, 80, 25);
    Spaeter->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Spaeter->parentWidget() == F; }, 2000));
    EXPECT_EQ(Spaeter->geometry(), QRect(10, 10, 80, 25));
    EXPECT_TRUE(Spaeter->isVisible());
  }
}

// A window whose content scrolls keeps its menu bar and status bar in view: across the window at
// its top and bottom, outside the scroll area, which lies between them and reaches every control of
// the content (the strips a window that places its bars itself keeps for them never come into
// view); the bars stay where they are while the content scrolls and when the window is made
// smaller. A window that fits keeps its bars where it or its layout put them.
TEST(FensterPlatz, LeistenBleibenImBlickWennDerInhaltRollt) {
  const QRect A = Frei();
  using L = TLeistenFenster;
  for (const bool MitLayout : {false, true})
    for (const bool Passt : {true, false}) {
      SCOPED_TRACE(std::string(MitLayout ? "mit Layout" : "feste Plätze") + (Passt ? ", passt" : ", zu gross"));
      const QSize Groesse = Passt ? QSize(400, 300) : QSize(A.width() + 300, A.height() + 200);
      TLeistenFenster W(Groesse, MitLayout);
      W.move(A.topLeft() + QPoint(20, 20));
      W.show();
      Abwarten(W);
      WacheAbwarten();
      ASSERT_TRUE(QTest::qWaitFor([&] { return A.contains(W.frameGeometry()); }, 2000));
      QCoreApplication::processEvents();
      EXPECT_EQ(W.Menue->parentWidget(), &W);
      EXPECT_EQ(W.Status->parentWidget(), &W);
      const QRect M = InFenster(W.Menue, &W), S = InFenster(W.Status, &W);
      if (Passt) {
        EXPECT_FALSE(W.InhaltRollt());
        EXPECT_EQ(W.size(), Groesse);
        if (!MitLayout) {
          EXPECT_EQ(M, QRect(0, 0, 400, L::MenueHoehe));
          EXPECT_EQ(S, QRect(0, 300 - L::StatusHoehe, 400, L::StatusHoehe));
        }
        EXPECT_EQ(M.top(), 0);
        EXPECT_TRUE(W.rect().contains(S)) << S.y();
        continue;
      }
      ASSERT_TRUE(W.InhaltRollt());
      auto *Bereich = W.findChild<QScrollArea *>();
      ASSERT_TRUE(Bereich);
      QWidget *F = W.Flaeche();
      // Across the window, the scroll area between them.
      const auto Quer = [&](const char *Wann) {
        SCOPED_TRACE(Wann);
        const QRect M = InFenster(W.Menue, &W), S = InFenster(W.Status, &W);
        EXPECT_EQ(M, QRect(0, 0, W.width(), MitLayout ? W.Menue->heightForWidth(W.width()) : L::MenueHoehe));
        EXPECT_EQ(S.left(), 0);
        EXPECT_EQ(S.width(), W.width());
        EXPECT_EQ(S.bottom(), W.height() - 1);
        EXPECT_EQ(S.height(), MitLayout ? W.Status->sizeHint().height() : L::StatusHoehe);
        EXPECT_EQ(Bereich->geometry(), QRect(0, M.bottom() + 1, W.width(), S.top() - M.bottom() - 1));
        EXPECT_TRUE(W.Menue->isVisible());
        EXPECT_TRUE(W.Status->isVisible());
      };
      Quer("shown");
      if (MitLayout) {
        ASSERT_TRUE(F->layout());
        EXPECT_EQ(F->layout()->menuBar(), nullptr);
        EXPECT_LT(F->layout()->indexOf(W.Status), 0);
      } else {
        // The content as far as its controls reach, the status bar's strip below them; the
        // controls at their places.
        EXPECT_EQ(F->size(), QSize(W.Ecke->geometry().right() + 1, W.Ecke->geometry().bottom() + 1 + L::StatusHoehe));
        EXPECT_EQ(W.Oben->geometry(), QRect(10, L::MenueHoehe + 5, 80, 25));
        // The strips never come into view: the scroll range ends where they begin.
        EXPECT_EQ(Bereich->verticalScrollBar()->maximum(),
                  F->height() - L::MenueHoehe - L::StatusHoehe - Bereich->viewport()->height());
      }
      const QRect Sicht(Bereich->viewport()->mapTo(&W, QPoint(0, 0)), Bereich->viewport()->size());
      EXPECT_TRUE(Sicht.contains(InFenster(W.Oben, &W))) << "right below the menu bar, not under it";
      Bereich->horizontalScrollBar()->setValue(Bereich->horizontalScrollBar()->maximum());
      Bereich->verticalScrollBar()->setValue(Bereich->verticalScrollBar()->maximum());
      QCoreApplication::processEvents();
      EXPECT_TRUE(Sicht.contains(InFenster(W.Ecke, &W))) << "above the status bar, not under it";
      Quer("scrolled to the far corner");
      // The user makes the window smaller.
      const QSize Kleiner = W.size() - QSize(100, 80);
      W.windowHandle()->resize(Kleiner);
      ASSERT_TRUE(QTest::qWaitFor([&] { return W.size() == Kleiner; }, 2000));
      QCoreApplication::processEvents();
      Quer("made smaller");
    }
}

}  // namespace KALVATRON_DATEI
