// The real boxes of the dialog service: which window they belong to and whether they stay on top,
// so that no box opens hidden behind a window that stays on top.

#include "plattform/Dialoge.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct TGesehen {
  bool Da = false;
  QWidget *Eltern = nullptr;
  bool Oben = false;
  QString Klasse;
};

// Waits (bounded) for the next modal box, notes what it belongs to, then lets Antworten close it.
void NaechsteBoxAnsehen(TGesehen &G, std::function<void(QWidget *)> Antworten) {
  auto *Uhr = new QTimer;
  Uhr->setInterval(5);
  auto Versuche = std::make_shared<int>(0);
  QObject::connect(Uhr, &QTimer::timeout, [&G, Uhr, Versuche, Antworten] {
    if (QWidget *Box = QApplication::activeModalWidget()) {
      G.Da = true;
      G.Eltern = Box->parentWidget();
      G.Oben = Box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      G.Klasse = QString::fromLatin1(Box->metaObject()->className());
      Uhr->stop();
      Uhr->deleteLater();
      Antworten(Box);
    } else if (++*Versuche > 400) {
      Uhr->stop();
      Uhr->deleteLater();
    }
  });
  Uhr->start();
}

void KnopfDruecken(QWidget *Box, const QString &Text) {
  auto *m = qobject_cast<QMessageBox *>(Box);
  ASSERT_NE(m, nullptr);
  for (QAbstractButton *b : m->buttons())
    if (b->text() == Text) return b->click();
  ADD_FAILURE() << "no button " << Text.toStdString();
  m->reject();
}

class DialogeEcht : public ::testing::Test {
protected:
  void SetUp() override { Alt = DialogDienstSetzen(nullptr); }
  void TearDown() override { DialogDienstSetzen(Alt); }
  TDialogDienst *Alt = nullptr;
};

} // namespace

TEST_F(DialogeEcht, BoxGehoertZumAktivenFensterUndBleibtObenWieEinFensterDasObenBleibt) {
  QWidget Haupt;
  Haupt.setWindowTitle("Haupt");
  Haupt.show();
  QWidget Oben;
  Oben.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  Oben.setWindowTitle("Oben");
  Oben.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Oben));
  Haupt.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Haupt));

  TGesehen G;
  NaechsteBoxAnsehen(G, [](QWidget *b) { KnopfDruecken(b, QString::fromUtf8("&Nein")); });
  EXPECT_EQ(MessageDlg("Kalvatron Beenden ?", mtConfirmation, mbYesNo), mrNo);
  ASSERT_TRUE(G.Da);
  EXPECT_EQ(G.Eltern, &Haupt);
  EXPECT_TRUE(G.Oben);

  // An owner given by the caller wins, by its top-level window.
  QWidget *Kind = new QWidget(&Oben);
  TGesehen K;
  NaechsteBoxAnsehen(K, [](QWidget *b) { KnopfDruecken(b, "OK"); });
  EXPECT_EQ(MessageDlg("x", mtError, mbOK, Kind), mrOk);
  ASSERT_TRUE(K.Da);
  EXPECT_EQ(K.Eltern, &Oben);
  EXPECT_TRUE(K.Oben);

  // The input box too (the window last answered gave the activation to its owner).
  Haupt.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Haupt));
  TGesehen E;
  NaechsteBoxAnsehen(E, [](QWidget *b) {
    auto *d = qobject_cast<QInputDialog *>(b);
    ASSERT_NE(d, nullptr);
    d->setTextValue("Neu");
    d->accept();
  });
  QString Wert = "Alt";
  EXPECT_TRUE(InputQuery("Titel", "Name", Wert));
  EXPECT_EQ(Wert, "Neu");
  ASSERT_TRUE(E.Da);
  EXPECT_EQ(E.Klasse, "QInputDialog");
  EXPECT_EQ(E.Eltern, &Haupt);
  EXPECT_TRUE(E.Oben);
}

TEST_F(DialogeEcht, OhneFensterDasObenBleibtBleibtDieBoxNichtOben) {
  QWidget Haupt;
  Haupt.show();
  Haupt.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Haupt));
  QWidget Versteckt; // stays on top but is not shown
  Versteckt.setWindowFlag(Qt::WindowStaysOnTopHint, true);

  TGesehen G;
  NaechsteBoxAnsehen(G, [](QWidget *b) { KnopfDruecken(b, "Abbrechen"); });
  EXPECT_EQ(MessageDlg("x", mtWarning, mbOKCancel), mrCancel);
  ASSERT_TRUE(G.Da);
  EXPECT_EQ(G.Eltern, &Haupt);
  EXPECT_FALSE(G.Oben);
}

TEST_F(DialogeEcht, OhneAktivesFensterGehoertDieBoxZumFensterDasObenBleibt) {
  QWidget Haupt;
  Haupt.show();
  QWidget Oben;
  Oben.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  Oben.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Oben));
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(DialogEltern(), &Oben);
  // A hidden owner is passed over: the box would be hidden with it.
  QWidget Weg;
  EXPECT_EQ(DialogEltern(&Weg), &Oben);
}

// Filters written the Windows way reach the file dialog in its own form.
TEST(DateiFilter, WindowsFilterWirdZumDialogFilter) {
  const struct {
    const char *Filter, *Erwartet;
  } faelle[] = {
      {"Gleisplan Dateien (*.Wav)|*.Wav", "Gleisplan Dateien (*.Wav)"},
      {"Sound Dateien (*.Wav)|*.Wav|MP3 Dateien (*.mp3)|*.mp3", "Sound Dateien (*.Wav);;MP3 Dateien (*.mp3)"},
      {"Bilder|*.jpg;*.bmp", "Bilder (*.jpg *.bmp)"},
      {"JPeg (*.jpg)", "JPeg (*.jpg)"},
      {"PDF (*.pdf);;JPG(*.jpg)", "PDF (*.pdf);;JPG(*.jpg)"},
      {"", ""},
  };
  for (const auto &f : faelle)
    EXPECT_EQ(DateiFilterFuerDialog(QString::fromLatin1(f.Filter)), QString::fromLatin1(f.Erwartet)) << f.Filter;
}

namespace {

// Records the font request and answers it as a chooser would.
class TSchriftAntwort : public TDialogDienst {
public:
  TDialogAntwort Zeigen(const TDialogAnfrage &Anfrage) override {
    Gesehen.append(Anfrage);
    return Antwort;
  }
  QList<TDialogAnfrage> Gesehen;
  TDialogAntwort Antwort;
};

// Bounded wait for a modal box of class T; then Tun runs on it.
template <class T> void NaechsteBoxVom(std::function<void(T *)> Tun) {
  auto *Uhr = new QTimer;
  Uhr->setInterval(5);
  auto Versuche = std::make_shared<int>(0);
  QObject::connect(Uhr, &QTimer::timeout, [Uhr, Versuche, Tun] {
    if (auto *Box = qobject_cast<T *>(QApplication::activeModalWidget())) {
      Uhr->stop();
      Uhr->deleteLater();
      Tun(Box);
    } else if (++*Versuche > 400) {
      Uhr->stop();
      Uhr->deleteLater();
    }
  });
  Uhr->start();
}

} // namespace

// The font choice with a colour goes through the service with the colour preset, and the
// answer's colour comes back with the font; without a colour asked for, none is preset and the
// caller's font alone changes. Cancel changes neither.
TEST(SchriftDialog, FarbeGehtDurchDenDienst) {
  TSchriftAntwort Dienst;
  TDialogDienst *Alt = DialogDienstSetzen(&Dienst);
  struct Fall {
    const char *Name;
    bool MitFarbe;
    int Ergebnis;
    QColor Vorgabe, Gewaehlt, Danach;
    bool Ok;
  };
  const QColor Blau(0, 0, 255), Gruen(0, 128, 0);
  const QList<Fall> Faelle = {
      {"ok mit Farbe", true, mrOk, Blau, Gruen, Gruen, true},
      {"abbrechen mit Farbe", true, mrCancel, Blau, Gruen, Blau, false},
      {"ungueltige Vorgabe: schwarz", true, mrOk, QColor(), Gruen, Gruen, true},
      {"ok ohne Farbe", false, mrOk, QColor(), Gruen, QColor(), true},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    Dienst.Gesehen.clear();
    Dienst.Antwort = TDialogAntwort();
    Dienst.Antwort.Ergebnis = f.Ergebnis;
    Dienst.Antwort.Schrift = QFont("DejaVu Serif", 14);
    Dienst.Antwort.Farbe = f.Gewaehlt;
    QFont Schrift("DejaVu Sans", 8);
    QColor Farbe = f.Vorgabe;
    EXPECT_EQ(SchriftDialog(Schrift, nullptr, f.MitFarbe ? &Farbe : nullptr), f.Ok);
    ASSERT_EQ(Dienst.Gesehen.size(), 1);
    EXPECT_EQ(int(Dienst.Gesehen[0].Typ), int(TDialogTyp::Schrift));
    EXPECT_EQ(Dienst.Gesehen[0].Schrift, QFont("DejaVu Sans", 8));
    EXPECT_EQ(Dienst.Gesehen[0].Farbe, f.MitFarbe ? (f.Vorgabe.isValid() ? f.Vorgabe : QColor(Qt::black)) : QColor());
    EXPECT_EQ(Schrift.family(), f.Ok ? "DejaVu Serif" : "DejaVu Sans");
    EXPECT_EQ(Farbe, f.Danach);
  }
  DialogDienstSetzen(Alt);
}

// The real box: the platform's font dialog with a colour button below it. The colour chosen there
// and the font come back on OK; Cancel keeps both. OK alone gives the font back as it was (the
// dialog would take an oblique style of the family for it), with and without the colour.
TEST_F(DialogeEcht, SchriftWahlMitFarbknopf) {
  struct Fall {
    const char *Name;
    bool MitFarbe, Waehlen, Ok;
  };
  const QList<Fall> Faelle = {
      {"OK", true, true, true},
      {"Cancel", true, true, false},
      {"OK ohne Wahl", true, false, true},
      {"ohne Farbe, OK ohne Wahl", false, false, true},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    QFont Schrift("DejaVu Sans", 8);
    QColor Farbe(0, 0, 255);
    bool Gesehen = false;
    NaechsteBoxVom<QDialog>([&Gesehen, f](QDialog *Box) {
      Gesehen = true;
      auto *Wahl = qobject_cast<QFontDialog *>(Box);
      if (!Wahl) Wahl = Box->findChild<QFontDialog *>();
      if (!Wahl) {
        Box->reject();
        FAIL() << "no font dialog";
      }
      EXPECT_FALSE(Wahl->currentFont().italic()) << "the preset is upright";
      if (f.Waehlen) { // the upright style of the family, as a click on it chooses
        QFont Neu("DejaVu Serif", 14);
        Neu.setStyleName(QFontInfo(Neu).styleName());
        Wahl->setCurrentFont(Neu);
      }
      if (f.MitFarbe) {
        QPushButton *Knopf = nullptr;
        for (QPushButton *b : Box->findChildren<QPushButton *>())
          if (b->text() == "Farbe ...") Knopf = b;
        if (!Knopf) {
          Box->reject();
          FAIL() << "no colour button";
        }
        if (f.Waehlen) {
          NaechsteBoxVom<QColorDialog>([](QColorDialog *c) {
            c->setCurrentColor(QColor(0, 128, 0));
            c->accept();
          });
          Knopf->click(); // returns once the colour box is answered
        }
      }
      auto *Knoepfe = Box->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
      if (!Knoepfe) {
        Box->reject();
        FAIL() << "no OK and Cancel";
      }
      Knoepfe->button(f.Ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(SchriftDialog(Schrift, nullptr, f.MitFarbe ? &Farbe : nullptr), f.Ok);
    EXPECT_TRUE(Gesehen);
    const bool Neu = f.Ok && f.Waehlen;
    EXPECT_EQ(Schrift.family(), Neu ? "DejaVu Serif" : "DejaVu Sans");
    EXPECT_EQ(Schrift.pointSize(), Neu ? 14 : 8);
    EXPECT_FALSE(Schrift.italic());
    EXPECT_FALSE(Schrift.bold());
    EXPECT_EQ(Farbe, Neu ? QColor(0, 128, 0) : QColor(0, 0, 255));
  }
}
