// The real boxes of the dialog service: which window they belong to and whether they stay on top,
// so that no box opens hidden behind a window that stays on top.

#include "plattform/Dialoge.h"

#include <QApplication>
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
