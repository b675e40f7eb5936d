// The real boxes of the dialog service: which window they belong to and whether they stay on top,
// so that no box opens hidden behind a window that stays on top; the file, folder, colour and font
// dialogs each driven once (mode, filter, preset and result), and the answer of a box closed
// without a button.

#include "QtDrucken.h"
#include "plattform/Dialoge.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace KALVATRON_DATEI {

namespace {

// Answers the next modal box of class T: a timer looks for it (bounded, 5 s) and notes its class,
// its owner and whether it stays on top; Ansehen looks at it and may answer it there; then, where
// given, Schliessen closes it, queued, so that a box the answer opens on top (a warning of the file
// dialog) is also met. Whatever is still open 5 s after the answer is rejected, so a wrong answer
// never leaves the test waiting; that is counted in Nachgeschlossen.
struct TBoxAntwort {
  bool Gefunden = false;
  QString Klasse;
  QWidget *Eltern = nullptr;
  bool Oben = false;
  int Nachgeschlossen = 0;
};

template <class T = QDialog>
std::shared_ptr<TBoxAntwort> BoxBeantworten(std::type_identity_t<std::function<void(T *)>> Ansehen,
                                            std::type_identity_t<std::function<void(T *)>> Schliessen = {}) {
  auto A = std::make_shared<TBoxAntwort>();
  auto *Uhr = new QTimer(qApp); // freed with the application if a test ends before it stops
  Uhr->setInterval(10);
  auto Versuche = std::make_shared<int>(0);
  auto Box = std::make_shared<QPointer<T>>();
  QObject::connect(Uhr, &QTimer::timeout, [=] {
    ++*Versuche;
    auto Ende = [&] {
      Uhr->stop();
      Uhr->deleteLater();
    };
    if (!A->Gefunden) {
      auto *d = qobject_cast<T *>(QApplication::activeModalWidget());
      if (d && d->isVisible()) {
        A->Gefunden = true;
        A->Klasse = QString::fromLatin1(d->metaObject()->className());
        A->Eltern = d->parentWidget();
        A->Oben = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        *Box = d;
        *Versuche = 0;
        Ansehen(d);
        if (Schliessen) QMetaObject::invokeMethod(d, [d, Schliessen] { Schliessen(d); }, Qt::QueuedConnection);
      } else if (*Versuche > 500) {
        Ende();
      }
      return;
    }
    if (Box->isNull() || !(*Box)->isVisible()) return Ende();
    if (*Versuche < 500) return;
    // The box did not close on its answer: close what is on top of it, then the box.
    if (QWidget *m = QApplication::activeModalWidget(); m && m != Box->data())
      if (auto *oben = qobject_cast<QDialog *>(m)) {
        ++A->Nachgeschlossen;
        oben->reject();
        return;
      }
    ++A->Nachgeschlossen;
    (*Box)->reject();
  });
  Uhr->start();
  return A;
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

  auto G = BoxBeantworten([](QDialog *b) { KnopfDruecken(b, QString::fromUtf8("&Nein")); });
  EXPECT_EQ(MessageDlg("Kalvatron Beenden ?", mtConfirmation, mbYesNo), mrNo);
  ASSERT_TRUE(G->Gefunden);
  EXPECT_EQ(G->Eltern, &Haupt);
  EXPECT_TRUE(G->Oben);

  // An owner given by the caller wins, by its top-level window.
  QWidget *Kind = new QWidget(&Oben);
  auto K = BoxBeantworten([](QDialog *b) { KnopfDruecken(b, "OK"); });
  EXPECT_EQ(MessageDlg("x", mtError, mbOK, Kind), mrOk);
  ASSERT_TRUE(K->Gefunden);
  EXPECT_EQ(K->Eltern, &Oben);
  EXPECT_TRUE(K->Oben);

  // The input box too (the window last answered gave the activation to its owner).
  Haupt.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Haupt));
  auto E = BoxBeantworten([](QDialog *b) {
    auto *d = qobject_cast<QInputDialog *>(b);
    ASSERT_NE(d, nullptr);
    d->setTextValue("Neu");
    d->accept();
  });
  QString Wert = "Alt";
  EXPECT_TRUE(InputQuery("Titel", "Name", Wert));
  EXPECT_EQ(Wert, "Neu");
  ASSERT_TRUE(E->Gefunden);
  EXPECT_EQ(E->Klasse, "QInputDialog");
  EXPECT_EQ(E->Eltern, &Haupt);
  EXPECT_TRUE(E->Oben);
}

TEST_F(DialogeEcht, OhneFensterDasObenBleibtBleibtDieBoxNichtOben) {
  QWidget Haupt;
  Haupt.show();
  Haupt.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Haupt));
  QWidget Versteckt; // stays on top but is not shown
  Versteckt.setWindowFlag(Qt::WindowStaysOnTopHint, true);

  auto G = BoxBeantworten([](QDialog *b) { KnopfDruecken(b, "Abbrechen"); });
  EXPECT_EQ(MessageDlg("x", mtWarning, mbOKCancel), mrCancel);
  ASSERT_TRUE(G->Gefunden);
  EXPECT_EQ(G->Eltern, &Haupt);
  EXPECT_FALSE(G->Oben);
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

// A box asked by a click belongs to the window clicked in, centred on it, even where the window
// system has not yet made that window the active one (the clock that stays on top was active).
TEST_F(DialogeEcht, DieBoxGehoertZumFensterDesLetztenKlicks) {
  DialogEignerVerfolgen();
  QWidget Haupt;
  Haupt.setGeometry(100, 100, 600, 400);
  auto *Ende = new QPushButton(QStringLiteral("Ende"), &Haupt);
  Haupt.show();
  QWidget Uhr;
  Uhr.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  Uhr.setGeometry(900, 50, 136, 140);
  Uhr.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Uhr));
  QApplication::setActiveWindow(&Uhr);
  bool Gefragt = false;
  QObject::connect(Ende, &QPushButton::clicked, [&] {
    auto G = BoxBeantworten([](QDialog *b) { KnopfDruecken(b, "&Nein"); });
    EXPECT_EQ(MessageDlg(QStringLiteral("Kalvatron Beenden ?"), mtConfirmation, mbYesNo), mrNo);
    ASSERT_TRUE(G->Gefunden);
    EXPECT_EQ(G->Eltern, &Haupt);
    Gefragt = true;
  });
  QTest::mouseClick(Ende, Qt::LeftButton);
  EXPECT_TRUE(Gefragt);
  // A menu of the window counts as the window.
  auto *Menue = new QMenu(&Haupt);
  Menue->addAction(QStringLiteral("Beenden"));
  Menue->popup(Haupt.mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Menue));
  QApplication::setActiveWindow(&Uhr);
  QTest::mouseClick(Menue, Qt::LeftButton, {}, Menue->actionGeometry(Menue->actions().first()).center());
  EXPECT_EQ(DialogEltern(), &Haupt);
}

// The window clicked last (the clock that stays on top) is no owner once it is hidden or
// minimised: a box on it would not be seen and the program would look hung. The box goes to a
// window the user sees, with or without an active window.
TEST_F(DialogeEcht, DerZuletztGeklickteFensterIstVerstecktOderMinimiertKeinEigner) {
  DialogEignerVerfolgen();
  struct TFall {
    const char *Name;
    std::function<void(QWidget &)> Weg;
  };
  const TFall Faelle[] = {{"hidden", [](QWidget &w) { w.hide(); }}, {"minimised", [](QWidget &w) { w.showMinimized(); }}};
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    QWidget Haupt;
    Haupt.setGeometry(100, 100, 600, 400);
    Haupt.show();
    QWidget Geklickt;
    Geklickt.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Geklickt.setGeometry(300, 200, 300, 200);
    auto *Knopf = new QPushButton(QStringLiteral("Knopf"), &Geklickt);
    Geklickt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Geklickt));
    QTest::mouseClick(Knopf, Qt::LeftButton);
    ASSERT_EQ(DialogEltern(), &Geklickt);
    F.Weg(Geklickt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Geklickt.isVisible() || Geklickt.isMinimized(); }, 2000));
    QApplication::setActiveWindow(&Haupt);
    EXPECT_EQ(DialogEltern(), &Haupt);
    QApplication::setActiveWindow(nullptr);
    QWidget *E = DialogEltern();
    EXPECT_NE(E, &Geklickt);
    EXPECT_TRUE(E && E->isVisible() && !E->isMinimized());
  }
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

// ---- the file, folder, colour and font dialogs, and how a box ends ----

namespace {

void Annehmen(QDialog *d) { d->accept(); }

// Chooses a file or folder as the user does by typing its whole path into the name field: the
// dialog takes it without waiting for its view of the folder, which it fills in the background.
void Waehlen(QFileDialog *f, const QString &Pfad) {
  f->selectFile(Pfad);
  if (auto *e = f->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) e->setText(Pfad);
}

void Anlegen(const QString &Pfad) {
  QFile f(Pfad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST_F(DialogeEcht, DateiOeffnenZeigtNurVorhandeneDateienMitDemFilterUndGibtDieWahl) {
  QTemporaryDir d;
  Anlegen(d.path() + "/Pfiff.wav");
  Anlegen(d.path() + "/Musik.mp3");
  QFileDialog::AcceptMode modus = QFileDialog::AcceptSave;
  QFileDialog::FileMode art = QFileDialog::AnyFile;
  QStringList filter;
  QString ordner, titel;
  auto A = BoxBeantworten(
      [&](QDialog *b) {
        auto *f = qobject_cast<QFileDialog *>(b);
        ASSERT_NE(f, nullptr);
        modus = f->acceptMode();
        art = f->fileMode();
        filter = f->nameFilters();
        ordner = f->directory().absolutePath();
        titel = f->windowTitle();
        Waehlen(f, d.path() + "/Pfiff.wav");
      },
      Annehmen);
  QString datei;
  EXPECT_TRUE(DateiOeffnenDialog(QString::fromUtf8("Sound wählen"), d.path(),
                                 "Sound Dateien (*.Wav)|*.Wav|MP3 Dateien (*.mp3)|*.mp3", datei));
  ASSERT_TRUE(A->Gefunden);
  EXPECT_EQ(A->Klasse, "QFileDialog");
  EXPECT_EQ(A->Nachgeschlossen, 0);
  EXPECT_EQ(modus, QFileDialog::AcceptOpen);
  EXPECT_EQ(art, QFileDialog::ExistingFile);
  EXPECT_EQ(filter, (QStringList{"Sound Dateien (*.Wav)", "MP3 Dateien (*.mp3)"}));
  EXPECT_EQ(ordner, QDir(d.path()).absolutePath());
  EXPECT_EQ(titel, QString::fromUtf8("Sound wählen"));
  EXPECT_EQ(QFileInfo(datei).absoluteFilePath(), QFileInfo(d.path() + "/Pfiff.wav").absoluteFilePath());
}

TEST_F(DialogeEcht, DateiSpeichernNimmtEinenNeuenNamenUndZeigtDenVorgeschlagenen) {
  QTemporaryDir d;
  Anlegen(d.path() + "/Alt.Fs4");
  QFileDialog::AcceptMode modus = QFileDialog::AcceptOpen;
  QFileDialog::FileMode art = QFileDialog::ExistingFile;
  QStringList filter, vorschlag;
  QString ordner;
  auto A = BoxBeantworten(
      [&](QDialog *b) {
        auto *f = qobject_cast<QFileDialog *>(b);
        ASSERT_NE(f, nullptr);
        modus = f->acceptMode();
        art = f->fileMode();
        filter = f->nameFilters();
        ordner = f->directory().absolutePath();
        vorschlag = f->selectedFiles();
        Waehlen(f, d.path() + "/Neu.Fs4"); // not there yet
      },
      Annehmen);
  QString datei = "Vorschlag.Fs4";
  EXPECT_TRUE(DateiSpeichernDialog("Fahrstrassen speichern", d.path(), "Fahrstrassen (*.Fs4)", datei));
  ASSERT_TRUE(A->Gefunden);
  EXPECT_EQ(A->Nachgeschlossen, 0) << "the new name was refused";
  EXPECT_EQ(modus, QFileDialog::AcceptSave);
  EXPECT_EQ(art, QFileDialog::AnyFile);
  EXPECT_EQ(filter, QStringList{"Fahrstrassen (*.Fs4)"});
  EXPECT_EQ(ordner, QDir(d.path()).absolutePath());
  ASSERT_EQ(vorschlag.size(), 1);
  EXPECT_EQ(QFileInfo(vorschlag[0]).fileName(), "Vorschlag.Fs4");
  EXPECT_EQ(QFileInfo(datei).absoluteFilePath(), QFileInfo(d.path() + "/Neu.Fs4").absoluteFilePath());
  EXPECT_FALSE(QFileInfo::exists(d.path() + "/Neu.Fs4")) << "the dialog only names the file";
}

TEST_F(DialogeEcht, OrdnerWaehlenZeigtNurOrdnerUndGibtDenGewaehlten) {
  QTemporaryDir d;
  ASSERT_TRUE(QDir(d.path()).mkdir("Sicherung"));
  Anlegen(d.path() + "/Datei.txt");
  QFileDialog::FileMode art = QFileDialog::AnyFile;
  bool nurOrdner = false;
  QString ordner;
  auto A = BoxBeantworten(
      [&](QDialog *b) {
        auto *f = qobject_cast<QFileDialog *>(b);
        ASSERT_NE(f, nullptr);
        art = f->fileMode();
        nurOrdner = f->testOption(QFileDialog::ShowDirsOnly);
        ordner = f->directory().absolutePath();
        Waehlen(f, d.path() + "/Sicherung");
      },
      Annehmen);
  QString gewaehlt = "unberuehrt";
  EXPECT_TRUE(OrdnerWaehlenDialog("Ordner", d.path(), gewaehlt));
  ASSERT_TRUE(A->Gefunden);
  EXPECT_EQ(A->Nachgeschlossen, 0);
  EXPECT_EQ(art, QFileDialog::Directory);
  EXPECT_TRUE(nurOrdner);
  EXPECT_EQ(ordner, QDir(d.path()).absolutePath());
  EXPECT_EQ(QFileInfo(gewaehlt).absoluteFilePath(), QFileInfo(d.path() + "/Sicherung").absoluteFilePath());

  // Cancelled: false, the caller's text unchanged.
  auto B = BoxBeantworten([](QDialog *) {}, [](QDialog *b) { b->reject(); });
  QString bleibt = "bleibt";
  EXPECT_FALSE(OrdnerWaehlenDialog("Ordner", d.path(), bleibt));
  ASSERT_TRUE(B->Gefunden);
  EXPECT_EQ(bleibt, "bleibt");
}

TEST_F(DialogeEcht, FarbDialogZeigtDieFarbeUndGibtDieGewaehlte) {
  struct TFall {
    const char *Name;
    bool Ok;
  };
  for (const TFall &f : {TFall{"OK", true}, TFall{"Abbrechen", false}}) {
    SCOPED_TRACE(f.Name);
    QColor gezeigt;
    auto A = BoxBeantworten(
        [&](QDialog *b) {
          auto *c = qobject_cast<QColorDialog *>(b);
          ASSERT_NE(c, nullptr);
          gezeigt = c->currentColor();
          c->setCurrentColor(QColor(200, 100, 50));
        },
        [ok = f.Ok](QDialog *b) { ok ? b->accept() : b->reject(); });
    QColor farbe(10, 20, 30);
    EXPECT_EQ(FarbDialog(farbe), f.Ok);
    ASSERT_TRUE(A->Gefunden);
    EXPECT_EQ(gezeigt, QColor(10, 20, 30));
    EXPECT_EQ(farbe, f.Ok ? QColor(200, 100, 50) : QColor(10, 20, 30));
  }
}

TEST_F(DialogeEcht, SchriftDialogZeigtDieSchriftUndGibtDieGewaehlte) {
  struct TFall {
    const char *Name;
    bool Ok;
  };
  for (const TFall &f : {TFall{"OK", true}, TFall{"Abbrechen", false}}) {
    SCOPED_TRACE(f.Name);
    QFont gezeigt;
    auto A = BoxBeantworten(
        [&](QDialog *b) {
          auto *s = qobject_cast<QFontDialog *>(b);
          ASSERT_NE(s, nullptr);
          gezeigt = s->currentFont();
          s->setCurrentFont(QFont("DejaVu Sans", 15));
        },
        [ok = f.Ok](QDialog *b) { ok ? b->accept() : b->reject(); });
    QFont schrift("DejaVu Sans", 11);
    EXPECT_EQ(SchriftDialog(schrift), f.Ok);
    ASSERT_TRUE(A->Gefunden);
    EXPECT_EQ(gezeigt.family(), "DejaVu Sans");
    EXPECT_EQ(gezeigt.pointSize(), 11);
    EXPECT_EQ(schrift.family(), "DejaVu Sans");
    EXPECT_EQ(schrift.pointSize(), f.Ok ? 15 : 11);
  }
}

// A box closed without pressing a button (its window closed, or ended by the program) gives the
// answer that changes least: Cancel where there is one, else No, else OK.
TEST_F(DialogeEcht, MeldungOhneKnopfGeschlossenGibtDieVorsichtigeAntwort) {
  struct TFall {
    int Knoepfe;
    int Ergebnis;
  };
  const TFall Faelle[] = {
      {mbYesNo, mrNo}, {mbYesNoCancel, mrCancel}, {mbOKCancel, mrCancel}, {mbOK, mrOk}};
  for (const TFall &f : Faelle)
    for (bool fenster : {true, false}) {
      SCOPED_TRACE(testing::Message() << "buttons " << f.Knoepfe << (fenster ? " window closed" : " rejected"));
      auto A = BoxBeantworten([](QDialog *) {}, [fenster](QDialog *b) { fenster ? void(b->close()) : b->reject(); });
      EXPECT_EQ(MessageDlg("Wirklich?", mtConfirmation, f.Knoepfe), f.Ergebnis);
      ASSERT_TRUE(A->Gefunden);
      EXPECT_EQ(A->Klasse, "QMessageBox");
      EXPECT_EQ(A->Nachgeschlossen, 0);
    }
}

// ---- the font choice with a colour ----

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
    auto A = BoxBeantworten([f](QDialog *Box) {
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
          BoxBeantworten<QColorDialog>([](QColorDialog *c) {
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
    EXPECT_TRUE(A->Gefunden);
    EXPECT_EQ(A->Nachgeschlossen, 0);
    const bool Neu = f.Ok && f.Waehlen;
    EXPECT_EQ(Schrift.family(), Neu ? "DejaVu Serif" : "DejaVu Sans");
    EXPECT_EQ(Schrift.pointSize(), Neu ? 14 : 8);
    EXPECT_FALSE(Schrift.italic());
    EXPECT_FALSE(Schrift.bold());
    EXPECT_EQ(Farbe, Neu ? QColor(0, 128, 0) : QColor(0, 0, 255));
  }
}

}  // namespace KALVATRON_DATEI
