// The program's windows on the screen of a small laptop: the program runs these tests once at
// 1024x768 and once at 1366x768 (KALVATRON_BILDSCHIRM). Each of the windows, shown on its own,
// every page of its tabs and the main window in operation and in the plan editor: the frame within
// the screen's free area with its title bar on it, every control in the window's view or
// reachable by scrolling its content, not cut off by the control around it, and the window's menu
// bar and status bar in its view without scrolling. The places the
// project file keeps are written back as they were read when the program only moved a window to
// fit the screen, and as the user put it after a move of his own; a window shown again comes back
// where it was.

#include "BeispielAnlage.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Hilfsfunktionen.h"
#include "core/Nachrichten.h"
#include "core/ProjektDatei.h"
#include "plattform/Dialoge.h"
#include "plattform/TextDatei.h"
#include "plattform/Zeitbasis.h"
#include "ablauf/UhrForm.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/LogBuchForm.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace KALVATRON_DATEI {

namespace {

void Ruhe() {
  QCoreApplication::processEvents();
  TZeitBasis::Instanz().Vorruecken(0);
  QCoreApplication::processEvents();
}

QRect Frei() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// W's frame as the window system has it now (a widget learns of its frame's widths only with
// its next move).
QRect RahmenVon(const QWidget *W) { return W->windowHandle() ? W->windowHandle()->frameGeometry() : W->frameGeometry(); }

std::string Name(const QWidget *w) {
  return (QString::fromLatin1(w->metaObject()->className()) + " \"" + w->objectName() + "\"").toStdString();
}

// A control the user works with (a label shows, a panel holds).
bool Bedienelement(const QWidget *w) {
  if (qobject_cast<const QAbstractSlider *>(w))
    return !(w->parentWidget() && qobject_cast<const QAbstractScrollArea *>(w->parentWidget()->parentWidget()));
  return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
         qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
         qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QTabBar *>(w) ||
         qobject_cast<const QMenuBar *>(w);
}

std::string Text(const QRect &R) {
  return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" +
         std::to_string(R.height());
}

// A window's menu bar or status bar (the main window's and the Intellibox window's are of their own
// kind).
bool Leiste(const QWidget *w) {
  return qobject_cast<const QMenuBar *>(w) || qobject_cast<const QStatusBar *>(w) ||
         w->objectName() == QStringLiteral("StatusBar1") || w->objectName() == QStringLiteral("IB1StatusLeiste");
}

// W's menu bars and status bars in W's view as it is, none of them on the content that scrolls;
// where the content scrolls, across the whole window at its top or bottom, the scroll area
// between them.
void LeistenPruefen(TFenster *W, const QScrollArea *Bereich) {
  for (QWidget *k : W->findChildren<QWidget *>()) {
    if (k->window() != W || !k->isVisibleTo(W) || !Leiste(k)) continue;
    SCOPED_TRACE(Name(k));
    const QRect Ort(k->mapTo(W, QPoint(0, 0)), k->size());
    EXPECT_TRUE(W->rect().contains(Ort)) << Text(Ort) << " outside the window's " << Text(W->rect());
    if (!Bereich) continue;
    EXPECT_FALSE(Bereich->isAncestorOf(k)) << "scrolls with the content";
    EXPECT_EQ(Ort.x(), 0);
    EXPECT_EQ(Ort.width(), W->width()) << "across the window";
    const bool Oben = qobject_cast<QMenuBar *>(k);
    EXPECT_EQ(Oben ? Ort.top() : Ort.bottom(), Oben ? 0 : W->height() - 1) << (Oben ? "at the top" : "at the bottom");
    EXPECT_FALSE(Bereich->geometry().intersects(Ort)) << "under the scroll area " << Text(Bereich->geometry());
  }
}

// Every shown control of W (in its current pages) in W's view or reachable by scrolling W's
// content, and not cut off by any control around it; W's frame within the screen's free area; its
// bars in its view.
void Pruefen(TFenster *W, const std::string &Wo) {
  SCOPED_TRACE(Wo);
  const QRect A = Frei();
  const QRect R = RahmenVon(W);
  EXPECT_TRUE(A.contains(R)) << "frame " << R.x() << "," << R.y() << " " << R.width() << "x" << R.height();
  EXPECT_GE(R.top(), A.top()) << "title bar above the screen";
  QWidget *F = W->Flaeche();
  QScrollArea *Bereich = nullptr;
  // The part of the content that scrolling reaches (the strips under the window's bars excepted).
  QRect Erreichbar = F->rect();
  if (F != W) {
    // The scrolled content: its scroll range reaches every part of it.
    Bereich = W->findChild<QScrollArea *>(QStringLiteral("FensterRollBereich"));
    ASSERT_TRUE(Bereich);
    ASSERT_TRUE(Bereich->widget());
    const QSize Sicht = Bereich->viewport()->size();
    EXPECT_GE(Bereich->horizontalScrollBar()->maximum(), Bereich->widget()->width() - Sicht.width());
    EXPECT_GE(Bereich->verticalScrollBar()->maximum(), Bereich->widget()->height() - Sicht.height());
    Erreichbar = QRect(F->mapFrom(Bereich->widget(), QPoint(0, 0)), Bereich->widget()->size()).intersected(F->rect());
  }
  LeistenPruefen(W, Bereich);
  // A control's place on the content, cut by each control around it.
  std::function<void(QWidget *, const QRect &)> Gehen = [&](QWidget *Eltern, const QRect &Rahmen) {
    for (QObject *o : Eltern->children()) {
      auto *k = qobject_cast<QWidget *>(o);
      if (!k || k->isWindow() || !k->isVisibleTo(W) || k->objectName() == QStringLiteral("FensterRollBereich")) continue;
      const QRect Ort(k->mapTo(F, QPoint(0, 0)), k->size());
      if (Bedienelement(k) && !k->size().isEmpty()) {
        EXPECT_TRUE(Rahmen.contains(Ort)) << Name(k) << " at " << Ort.x() << "," << Ort.y() << " " << Ort.width()
                                          << "x" << Ort.height() << " outside " << Rahmen.x() << "," << Rahmen.y()
                                          << " " << Rahmen.width() << "x" << Rahmen.height();
      }
      // Lists, memos and the like scroll what they hold themselves.
      if (!qobject_cast<QAbstractScrollArea *>(k)) Gehen(k, Rahmen.intersected(Ort));
    }
  };
  Gehen(F, Erreichbar);
}

// The main window's status bar: its four panels side by side at the widths the window's width
// gives them (300, 250, the width - 630, the rest), each whole in the window's view, its mode text
// still in panel 1.
void StatusPanelsPruefen(const QString &Modus) {
  const TKalvatronStatusBar *S = KalvatronForm->StatusBar1;
  ASSERT_TRUE(S);
  const int Breite = KalvatronForm->width();
  EXPECT_EQ(S->width(), Breite);
  const int Links[4] = {0, 302, 554, 554 + Breite - 630 + 2};
  const int Breiten[3] = {300, 250, Breite - 630};
  for (int i = 0; i < TKalvatronStatusBar::AnzahlPanels; ++i) {
    SCOPED_TRACE("panel " + std::to_string(i));
    const QLabel *P = S->Panel(i);
    ASSERT_TRUE(P);
    EXPECT_TRUE(P->isVisibleTo(KalvatronForm));
    EXPECT_EQ(P->x(), Links[i]);
    if (i < 3) {
      EXPECT_EQ(P->width(), Breiten[i]);
    }
    const QRect Ort(P->mapTo(KalvatronForm, QPoint(0, 0)), P->size());
    EXPECT_TRUE(KalvatronForm->rect().contains(Ort)) << Text(Ort);
  }
  EXPECT_EQ(S->Panel(3)->geometry().right(), S->width() - 1) << "the clock's panel to the bar's end";
  EXPECT_EQ(KalvatronForm->StatusText(1), Modus);
}

// The same for every page of every tab widget of W, each page shown in turn, then the page that
// was shown before.
void JedeSeitePruefen(TFenster *W, const std::string &Wo) {
  Pruefen(W, Wo);
  for (QTabWidget *T : W->findChildren<QTabWidget *>()) {
    if (!T->isVisibleTo(W)) continue;
    const int Vorher = T->currentIndex();
    for (int i = 0; i < T->count(); ++i) {
      if (i == Vorher || !T->isTabVisible(i) || !T->isTabEnabled(i)) continue;
      T->setCurrentIndex(i);
      Ruhe();
      Pruefen(W, Wo + ", page \"" + T->tabText(i).toStdString() + "\"");
    }
    T->setCurrentIndex(Vorher);
    Ruhe();
  }
}

// Looks at a frame again and again: whether it stood at the same place for the last five looks
// (a look that does not count, Zaehlt false, begins the count anew).
class TStillstand {
public:
  bool Steht(const QRect &R, bool Zaehlt = true) {
    FGleich = Zaehlt && R == FZuletzt ? FGleich + 1 : 0;
    FZuletzt = R;
    return FGleich >= 5;
  }

private:
  QRect FZuletzt;
  int FGleich = 0;
};

// Under a window manager (the suite runs these tests under one too): whether it frames windows.
bool MitFensterManager() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

// Until W's frame stays where it is: under a window manager its answers come a little later.
void Ruhig(TFenster *W) {
  Ruhe();
  if (!MitFensterManager()) return;
  EXPECT_TRUE(QTest::qWaitFor([W] { return !W->windowHandle()->frameMargins().isNull(); }, 3000))
      << W->objectName().toStdString() << " not framed";
  TStillstand Still;
  EXPECT_TRUE(QTest::qWaitFor([&] { return Still.Steht(RahmenVon(W)); }, 3000))
      << W->objectName().toStdString() << " keeps moving";
}

// Until the show's placement has run and the watch after it is over.
void Gezeigt(TFenster *W) {
  EXPECT_TRUE(QTest::qWaitForWindowExposed(W, 2000)) << W->objectName().toStdString();
  Ruhig(W);
  TZeitBasis::Instanz().Vorruecken(1000);
  Ruhig(W);
}

// The sample's project settings file in the program folder Ordner.
QString ProjektDateiIn(const QString &Ordner) {
  return Ordner + "/Projekte/" + Beispiel::Projekt + "/" + Beispiel::Projekt + ".pro";
}

// The sample opened without a station, every box answered with OK.
class TGeoeffnet {
public:
  // Aendern changes the lines of the sample's project settings file before the start.
  explicit TGeoeffnet(const std::function<void(QStringList &)> &Aendern = {}) {
    QString f;
    EXPECT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &f)) << f.toStdString();
    if (Aendern) {
      QStringList z;
      EXPECT_TRUE(TextDateiLesen(ProjektDatei(), z));
      Aendern(z);
      EXPECT_TRUE(TextDateiSchreiben(ProjektDatei(), z));
    }
    P.Dialoge.AllesBeantworten(mrOk);
    P.Start();
    Gezeigt(InfoForm);
    InfoForm->ProjektNichtVerbindenSpeedBtn->click();
    EXPECT_TRUE(ProjektAktiv);
    Ruhe();
  }
  // Line n (1-based) of the sample's project settings file after save-all.
  QString Zeile(int n) {
    KalvatronForm->SpeedBAllesSpeichern->click();
    DateienGeschrieben();
    QStringList z;
    EXPECT_TRUE(TextDateiLesen(ProjektDatei(), z));
    return z.value(n - 1);
  }
  QString ProjektDatei() { return P.Pfad("Projekte/" + Beispiel::Projekt + "/" + Beispiel::Projekt + ".pro"); }
  TTestProgramm P{{"Kalvatron"}, false};
};


// The boxes as the window system shows them: each box opens for real, owned by the window the
// dialog service gives it, and is answered by a click on its button once it stands still; its
// frame and owner are kept.
class TEchteBoxen : public TDialogDienst {
public:
  struct TBox {
    QString Text;
    QRect Rahmen;
    QWidget *Eigner = nullptr;
  };
  TEchteBoxen() { FVorher = DialogDienstSetzen(this); }
  ~TEchteBoxen() override { DialogDienstSetzen(FVorher); }
  TDialogAntwort Zeigen(const TDialogAnfrage &A) override {
    TDialogAntwort Antwort;
    QMessageBox Box(DialogEltern(A.Eltern));
    Box.setText(A.Text);
    QAbstractButton *Ja = Box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    Box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    TBox B{A.Text, QRect(), Box.parentWidget()};
    TStillstand Still;
    QTimer Blick;
    Blick.setInterval(10);
    int Runden = 0;
    QObject::connect(&Blick, &QTimer::timeout, &Box, [&] {
      const QRect R = RahmenVon(&Box);
      const bool Gerahmt = Box.windowHandle() && Box.windowHandle()->isExposed() &&
                         (!MitFensterManager() || !Box.windowHandle()->frameMargins().isNull());
      if (Still.Steht(R, Gerahmt) || ++Runden > 300) {
        Blick.stop();
        B.Rahmen = R;
        QTest::mouseClick(Ja, Qt::LeftButton);
      }
    });
    Blick.start();
    Box.exec();
    Antwort.Ergebnis = Box.clickedButton() == Ja ? mrYes : mrNo;
    Boxen.append(B);
    return Antwort;
  }
  QList<TBox> Boxen;

private:
  TDialogDienst *FVorher = nullptr;
};

// The main window's controls on its tool bars (their frames on the screen).
QList<QPair<std::string, QRect>> WerkzeugLeistenKnoepfe() {
  QList<QPair<std::string, QRect>> r;
  for (const char *Leiste : {"SpeedBtnKalvatronPanel", "SpeedBtnBearbeitenPanel", "SpeedBtnAnzeigenPanel",
                             "SpeedBtnAutomaticPanel", "SpeedBtnInfoPanel"}) {
    auto *L = KalvatronForm->findChild<QWidget *>(QString::fromLatin1(Leiste));
    if (!L || !L->isVisible()) continue;
    for (QWidget *k : L->findChildren<QWidget *>())
      if (k->isVisible() && Bedienelement(k)) r.append({Name(k), QRect(k->mapToGlobal(QPoint(0, 0)), k->size())});
  }
  return r;
}


// The program's client windows as the window manager stacks them (_NET_CLIENT_LIST_STACKING),
// from the bottom up; empty where the window system has no such list.
QList<WId> Stapel() {
  QProcess P;
  P.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  if (!P.waitForFinished(3000)) return {};
  const QString Text = QString::fromLatin1(P.readAllStandardOutput());
  QList<WId> r;
  const int Raute = Text.indexOf(QLatin1Char('#'));
  if (Raute < 0) return r;
  for (const QString &Id : Text.mid(Raute + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const WId w = Id.trimmed().toULongLong(&ok, 16);
    if (ok) r.append(w);
  }
  return r;
}

// A box of the program's own dialog service (the real one, as the program shows it), answered
// once it stands still on the screen; where it stood, its owner and the stacking at that time are
// kept.
struct TGestandeneBox {
  QRect Rahmen;
  QWidget *Eigner = nullptr;
  WId Id = 0;
  QList<WId> Stapel;
};

// Each box answered after Pause ms of the virtual clock (a person's pace: what the window system
// reports meanwhile comes in), once it stands still.
QList<TGestandeneBox> EchteBoxenFragen(const std::function<void()> &Fragen, qint64 Pause = 0) {
  QList<TGestandeneBox> Boxen;
  TDialogDienst *Vorher = DialogDienstSetzen(nullptr);
  TStillstand Still;
  QTimer Blick;
  Blick.setInterval(10);
  int Runden = 0;
  QPointer<QDialog> Zuletzt;
  QObject::connect(&Blick, &QTimer::timeout, [&] {
    auto *Box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!Box || Box == Zuletzt) return;
    const QRect R = RahmenVon(Box);
    const bool Gerahmt = Box->windowHandle() && Box->windowHandle()->isExposed() &&
                         (!MitFensterManager() || !Box->windowHandle()->frameMargins().isNull());
    if (Still.Steht(R, Gerahmt) || ++Runden > 300) {
      Zuletzt = Box;
      Runden = 0;
      Boxen.append({R, Box->parentWidget(), Box->winId(), Stapel()});
      TZeitBasis::Instanz().Vorruecken(Pause);
      Box->done(QDialog::Rejected);
    }
  });
  Blick.start();
  Fragen();
  DialogDienstSetzen(Vorher);
  return Boxen;
}

TGestandeneBox EchteBoxFragen(const std::function<void()> &Fragen) {
  const QList<TGestandeneBox> Boxen = EchteBoxenFragen(Fragen);
  EXPECT_EQ(Boxen.size(), 1);
  return Boxen.value(0);
}

// The box B above every shown window of the program and centred on its owner Eigner, as the window
// system stacks and places them.
void BoxUeberUndAufEigner(const TGestandeneBox &B, QWidget *Eigner) {
  ASSERT_EQ(B.Eigner, Eigner);
  if (MitFensterManager()) {
    EXPECT_TRUE(B.Stapel.contains(B.Id)) << "the box not in the window manager's list";
  }
  const int Hoehe = int(B.Stapel.indexOf(B.Id));
  for (QWidget *W : QApplication::topLevelWidgets()) {
    if (Hoehe < 0) break;
    if (!W->isVisible() || W->windowType() == Qt::Popup || W->windowType() == Qt::ToolTip || !W->internalWinId()) continue;
    const int i = int(B.Stapel.indexOf(W->internalWinId()));
    if (i < 0 || W->internalWinId() == B.Id) continue;
    EXPECT_LT(i, Hoehe) << "the box under " << Name(W);
  }
  // Centred on its owner as far as the screen lets it.
  const QRect E = RahmenVon(Eigner);
  const QPoint Mitte = RahmenImBildschirm(QRect(E.center() - QPoint(B.Rahmen.width() / 2, B.Rahmen.height() / 2),
                                                B.Rahmen.size()), Frei()) + QPoint(B.Rahmen.width() / 2, B.Rahmen.height() / 2);
  EXPECT_LE((B.Rahmen.center() - Mitte).manhattanLength(), 40)
      << "box " << Text(B.Rahmen) << ", owner " << Name(Eigner) << " " << Text(E);
}

// Answers every box after a person's pause: the clock moves on 2 s while the box is open, and
// what the window system reports meanwhile comes in.
class TLangsameAntwort : public TDialogDienst {
public:
  TLangsameAntwort() { FVorher = DialogDienstSetzen(this); }
  ~TLangsameAntwort() override { DialogDienstSetzen(FVorher); }
  TDialogAntwort Zeigen(const TDialogAnfrage &A) override {
    Texte << A.Text;
    QCoreApplication::processEvents();
    TZeitBasis::Instanz().Vorruecken(2000);
    QCoreApplication::processEvents();
    TDialogAntwort Antwort;
    Antwort.Ergebnis = (A.Knoepfe & mbYes) ? mrYes : mrOk;
    return Antwort;
  }
  QStringList Texte;

private:
  TDialogDienst *FVorher = nullptr;
};
} // namespace

TEST(FensterImBildschirm, JedesFensterJedeSeiteErreichbar) {
  TGeoeffnet G;
  ASSERT_TRUE(KalvatronForm->isVisible());
  Gezeigt(KalvatronForm);
  JedeSeitePruefen(KalvatronForm, "KalvatronForm");
  StatusPanelsPruefen(QStringLiteral("Modus : Betrieb Ohne Zentrale"));
  KalvatronForm->SpeedBGleisbildEditor->click();
  Ruhe();
  Pruefen(KalvatronForm, "KalvatronForm, Gleisbild-Editor");
  StatusPanelsPruefen(QStringLiteral("Modus : Gleisbildentwerfen"));
  KalvatronForm->SpeedBGleisbildEditor->click();
  Ruhe();
  for (TFenster *W : FensterListe()) {
    if (W == KalvatronForm || W->isVisible()) continue;
    const std::string Wo = W->objectName().toStdString();
    W->show();
    W->raise();
    Gezeigt(W);
    JedeSeitePruefen(W, Wo);
    // The windows that lay themselves out keep, on a content that scrolls, the size they were
    // drawn for (their controls are not laid out anew for the smaller window).
    static const QHash<QString, QSize> Gezeichnet{{QStringLiteral("FahrzeugForm"), QSize(1300, 965)},
                                                  {QStringLiteral("AblaufSteuerungForm"), QSize(1182, 698)}};
    if (const QSize G = Gezeichnet.value(W->objectName()); G.isValid()) {
      EXPECT_GE(W->Flaeche()->width(), G.width()) << Wo;
      EXPECT_GE(W->Flaeche()->height(), G.height()) << Wo;
    }
    // Shown again, it comes back where it was.
    const QRect Vorher = RahmenVon(W);
    W->hide();
    Ruhe();
    W->show();
    Gezeigt(W);
    EXPECT_EQ(RahmenVon(W), Vorher) << Wo << " shown again";
    W->hide();
    Ruhe();
  }
  // The start window's project management, shown again over the open project.
  InfoForm->show();
  Gezeigt(InfoForm);
  const bool Aktiv = ProjektAktiv;
  ProjektAktiv = false;
  InfoForm->ProjektVerwaltenSpeedBtnClick();
  Ruhe();
  Pruefen(InfoForm, "InfoForm, Projekte verwalten");
  InfoForm->SicherungSpeedBtnClick();
  Ruhe();
  Pruefen(InfoForm, "InfoForm, Sicherung");
  InfoForm->SichernDialogAbbrechenButtonClick();
  ProjektAktiv = Aktiv;
  InfoForm->hide();
  Ruhe();
}

// The clock's place as the project file keeps it (line 12): the reader lowers a Left beyond the
// main window's frame width - 100 (maximised: the screen's free area); a window moved only to fit
// the screen is written back as read; the user's own move is written.
TEST(FensterImBildschirm, UhrPlatzBleibtWieGelesenBisZurEigenenBewegung) {
  TGeoeffnet G;
  Gezeigt(UhrForm);
  ASSERT_TRUE(UhrForm->isVisible());
  const int Gelesen = std::min(1145, RahmenVon(KalvatronForm).width() - 100); // the sample's 1145
  EXPECT_TRUE(Frei().contains(RahmenVon(UhrForm)));
  if (Gelesen + RahmenVon(UhrForm).width() > Frei().right() + 1) {
    EXPECT_LT(UhrForm->x(), Gelesen) << "moved inside to fit the screen";
  }
  EXPECT_EQ(G.Zeile(12), IntToStr5Stellig(Gelesen) + "00080 Pos Uhr");
  // The user drags the clock elsewhere, partly past the screen's left edge.
  const QPoint Gezogen(-20, 300);
  UhrForm->windowHandle()->setFramePosition(Gezogen);
  ASSERT_TRUE(QTest::qWaitFor([] { return UhrForm->pos() == QPoint(-20, 300); }, 2000)) << UhrForm->x();
  Ruhe();
  EXPECT_EQ(UhrForm->pos(), Gezogen);
  EXPECT_EQ(G.Zeile(12), "0000000300 Pos Uhr") << "a Left past the edge is written as 0";
  UhrForm->windowHandle()->setFramePosition(QPoint(300, 200));
  ASSERT_TRUE(QTest::qWaitFor([] { return UhrForm->pos() == QPoint(300, 200); }, 2000));
  EXPECT_EQ(G.Zeile(12), "0030000200 Pos Uhr");
}

// The start window, shown again over the open project, comes back where it was (the place it
// keeps is its frame's, as the show places it), inside the screen, also after the user resized
// it; its stored place (line 34) stays the one the sample holds while only the show fitted it,
// and takes the user's size.
TEST(FensterImBildschirm, StartfensterKommtDortWiederWoEsWar) {
  QStringList Beispiel;
  ASSERT_TRUE(TextDateiLesen(ProjektDateiIn(Beispiel::Ordner()), Beispiel));
  TGeoeffnet G;
  InfoForm->show();
  Gezeigt(InfoForm);
  const QRect Erst = RahmenVon(InfoForm);
  EXPECT_TRUE(Frei().contains(Erst));
  auto WiederZeigen = [](const char *Wann) {
    SCOPED_TRACE(Wann);
    const QRect Vorher = RahmenVon(InfoForm);
    for (int i = 0; i < 3; ++i) {
      InfoForm->hide();
      Ruhe();
      InfoForm->show();
      Gezeigt(InfoForm);
      EXPECT_EQ(RahmenVon(InfoForm), Vorher) << "shown again, " << i + 1;
    }
  };
  WiederZeigen("as shown first");
  InfoForm->hide();
  Ruhe();
  EXPECT_EQ(G.Zeile(34), Beispiel.value(33));
  // The user makes it 40 pixels narrower.
  InfoForm->show();
  Gezeigt(InfoForm);
  const QSize Schmaler = InfoForm->size() - QSize(40, 0);
  InfoForm->windowHandle()->resize(Schmaler);
  ASSERT_TRUE(QTest::qWaitFor([&] { return InfoForm->size() == Schmaler; }, 2000));
  Ruhe();
  // The next show places its frame at the stored place (the sample's), moved inside the screen,
  // with the user's size; the shows after it, there.
  InfoForm->hide();
  Ruhe();
  InfoForm->show();
  Gezeigt(InfoForm);
  const QPoint Gespeichert(Beispiel.value(33).mid(0, 4).toInt(), Beispiel.value(33).mid(4, 4).toInt());
  EXPECT_EQ(RahmenVon(InfoForm).topLeft(),
            RahmenImBildschirm(QRect(Gespeichert, RahmenVon(InfoForm).size()), Frei()));
  EXPECT_TRUE(Frei().contains(RahmenVon(InfoForm)));
  WiederZeigen("after the user's resize");
  EXPECT_EQ(InfoForm->width(), Schmaler.width());
  EXPECT_EQ(G.Zeile(34).mid(12, 4), IntToStr4Stellig(Schmaler.width()));
  InfoForm->hide();
  Ruhe();
}

// The log book's place as the project file keeps it (line 35): larger than the screen, the show
// makes it as large as the screen's free area, and the line is written back as it was read, also
// when the program shows it again; the user's own resize is written, at the place it was read.
TEST(FensterImBildschirm, LogBuchPlatzBleibtWieGelesenBisZurEigenenGroesse) {
  // at 300, 200, larger than the screen by 300 each way (the line gives Left, Top, Height, Width)
  const QSize Zugross = Frei().size() + QSize(300, 300);
  const QString Gross = QStringLiteral("0300") + QStringLiteral("0200") + QString::number(Zugross.height()).rightJustified(4, '0') +
                        QString::number(Zugross.width()).rightJustified(4, '0') + QStringLiteral("_LogBuchFenster");
  TGeoeffnet G([&](QStringList &z) { z[34] = Gross; });
  ASSERT_EQ(LogBuchFensterPos, Gross);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("shown " + std::to_string(i + 1));
    LogBuchForm->show();
    Gezeigt(LogBuchForm);
    EXPECT_TRUE(Frei().contains(RahmenVon(LogBuchForm))) << Text(RahmenVon(LogBuchForm));
    EXPECT_LT(LogBuchForm->height(), Zugross.height()) << "made to fit the screen " << Text(Frei());
    EXPECT_LT(LogBuchForm->width(), Zugross.width()) << "made to fit the screen " << Text(Frei());
    EXPECT_EQ(G.Zeile(35), Gross);
    LogBuchForm->hide();
    Ruhe();
  }
  // The user makes it smaller.
  LogBuchForm->show();
  Gezeigt(LogBuchForm);
  const QSize Kleiner(500, 300);
  LogBuchForm->windowHandle()->resize(Kleiner);
  ASSERT_TRUE(QTest::qWaitFor([&] { return LogBuchForm->size() == Kleiner; }, 2000));
  Ruhe();
  EXPECT_EQ(G.Zeile(35), QStringLiteral("0300020003000500_LogBuchFenster"));
  LogBuchForm->hide();
  Ruhe();
}

// The sample opened and ended from the plan editor by the main window's close: the clock stands
// at the place its line gives (the Left lowered to the main window's frame width - 100, the Top as
// read), moved left only as far as the screen needs, and not over a control of the main window's
// tool bars; entering the editor from a scrolled main window brings the editor's tool bar into
// view; both questions of the end are centred on the main window; save-all writes every place
// line as the reader placed it.
TEST(FensterImBildschirm, BeendetAusDemEditorBleibtJederPlatzWieGelesen) {
  QStringList Beispiel;
  ASSERT_TRUE(TextDateiLesen(ProjektDateiIn(Beispiel::Ordner()), Beispiel));
  TGeoeffnet G;
  Gezeigt(KalvatronForm);
  ASSERT_TRUE(UhrForm->isVisible());
  Gezeigt(UhrForm);
  const int Links = std::min(1145, RahmenVon(KalvatronForm).width() - 100);
  const QRect Uhr = RahmenVon(UhrForm);
  EXPECT_TRUE(Frei().contains(Uhr)) << Text(Uhr);
  EXPECT_EQ(Uhr.topLeft(), RahmenImBildschirm(QRect(QPoint(Links, 80), Uhr.size()), Frei())) << Text(Uhr);
  for (const auto &[Knopf, Ort] : WerkzeugLeistenKnoepfe())
    EXPECT_FALSE(Uhr.intersects(Ort)) << "the clock " << Text(Uhr) << " over " << Knopf << " " << Text(Ort);

  // The main window's content scrolled to its end, then the editor entered.
  auto *Bereich = KalvatronForm->findChild<QScrollArea *>(QStringLiteral("FensterRollBereich"));
  if (Bereich) {
    Bereich->verticalScrollBar()->setValue(Bereich->verticalScrollBar()->maximum());
    Bereich->horizontalScrollBar()->setValue(Bereich->horizontalScrollBar()->maximum());
  }
  KalvatronForm->SpeedBGleisbildEditor->click();
  Ruhe();
  if (Bereich) {
    QWidget *Leiste = KalvatronForm->SpeedBtnBearbeitenPanel;
    const QRect Ort(Leiste->mapTo(Bereich->viewport(), QPoint(0, 0)), Leiste->size());
    EXPECT_TRUE(Bereich->viewport()->rect().contains(Ort)) << "the editor's tool bar at " << Text(Ort);
  }

  // The user clicks the main window, then its close box.
  QTest::mouseClick(KalvatronForm->Flaeche(), Qt::LeftButton, {}, QPoint(5, KalvatronForm->Flaeche()->height() / 2));
  Ruhe();
  {
    TEchteBoxen Boxen;
    QCloseEvent Schliessen;
    QCoreApplication::sendEvent(KalvatronForm, &Schliessen);
    EXPECT_TRUE(Schliessen.isAccepted());
    ASSERT_EQ(Boxen.Boxen.size(), 2);
    const QPoint Mitte = RahmenVon(KalvatronForm).center();
    for (const auto &B : Boxen.Boxen) {
      SCOPED_TRACE(B.Text.toStdString());
      EXPECT_EQ(B.Eigner, KalvatronForm);
      EXPECT_LE((B.Rahmen.center() - Mitte).manhattanLength(), 40)
          << "box " << Text(B.Rahmen) << ", main window " << Text(RahmenVon(KalvatronForm));
    }
    EXPECT_EQ(Boxen.Boxen.value(0).Text, QStringLiteral("Bearbeitung Beenden ?"));
    EXPECT_EQ(Boxen.Boxen.value(1).Text, QStringLiteral("Kalvatron Beenden ?"));
  }
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(G.ProjektDatei(), z));
  EXPECT_EQ(z.value(11), IntToStr5Stellig(Links) + "00080 Pos Uhr");
  // Left as the end button leaves the editor before save-all: the grid as before the editor.
  for (int Zeile : {7, 14, 18, 21, 22, 34, 35}) EXPECT_EQ(z.value(Zeile - 1), Beispiel.value(Zeile - 1)) << "line " << Zeile;
}

// The very first start on a fresh program folder: the start window fits the screen.
TEST(FensterImBildschirm, StartfensterBeimErstenStart) {
  TTestProgramm P{{"Kalvatron"}, false};
  P.Dialoge.AllesBeantworten(mrOk);
  P.Start();
  ASSERT_TRUE(InfoForm->isVisible());
  Gezeigt(InfoForm);
  Pruefen(InfoForm, "InfoForm, first start");
}

// The very first start, the start window framed by the window manager only after the watch that
// follows its show would have ended (the clock moves on before the window system's map and expose
// reach the program): it is fitted once it is framed, however late.
TEST(FensterImBildschirm, StartfensterSpaetGerahmtWirdEingepasst) {
  TTestProgramm P{{"Kalvatron"}, false};
  P.Dialoge.AllesBeantworten(mrOk);
  P.Start();
  ASSERT_TRUE(InfoForm->isVisible());
  TZeitBasis::Instanz().Vorruecken(5000);
  Gezeigt(InfoForm);
  Pruefen(InfoForm, "InfoForm, framed after the watch");
}

// The very first start with its boxes answered at a person's pace (2 s each): the start window
// fits the screen; the boxes, the program's own as it shows them, stood above every window and
// centred on their owner as it is fitted.
TEST(FensterImBildschirm, StartfensterMitLangsamBeantwortetenBoxen) {
  {
    SCOPED_TRACE("scripted boxes");
    TTestProgramm P{{"Kalvatron"}, false};
    TLangsameAntwort Langsam;
    P.Start();
    ASSERT_TRUE(InfoForm->isVisible());
    ASSERT_FALSE(Langsam.Texte.isEmpty()) << "the first start asked nothing";
    Gezeigt(InfoForm);
    Pruefen(InfoForm, "InfoForm, boxes answered after 2 s: " + Langsam.Texte.join(QStringLiteral(" | ")).toStdString());
  }
  SCOPED_TRACE("the program's own boxes");
  TTestProgramm P{{"Kalvatron"}, false};
  const QList<TGestandeneBox> Boxen = EchteBoxenFragen([&] { P.Start(); }, 2000);
  ASSERT_FALSE(Boxen.isEmpty()) << "the first start asked nothing";
  Gezeigt(InfoForm);
  Pruefen(InfoForm, "InfoForm, the program's boxes answered after 2 s");
  for (const TGestandeneBox &B : Boxen) BoxUeberUndAufEigner(B, B.Eigner ? B.Eigner : InfoForm);
}

// The start window's "Ende" with no project open ends the program at once: no box.
TEST(FensterImBildschirm, StartfensterEndeOhneProjektOhneBox) {
  TTestProgramm P{{"Kalvatron"}, false};
  P.Dialoge.AllesBeantworten(mrOk);
  P.Start();
  Gezeigt(InfoForm);
  const int Vorher = int(P.Dialoge.Gezeigt().size());
  TDialogSkript Streng; // fails the test on any box
  InfoForm->SchliessenSpeedButton->click();
  Ruhe();
  EXPECT_EQ(Streng.Gezeigt().size(), 0) << Streng.GezeigteTexte().join('|').toStdString();
  EXPECT_EQ(int(P.Dialoge.Gezeigt().size()), Vorher);
  EXPECT_TRUE(KalvatronForm->Beendet());
  EXPECT_EQ(P.Shell.Beendet, 1);
}

// Boxes as the window manager stacks them: a box is above every window of the program, also one
// that stays on top (the start window, the clock), and centred on the window it belongs to.
TEST(FensterImBildschirm, BoxUeberJedemFensterUndAufSeinemEigner) {
  if (!MitFensterManager()) GTEST_SKIP() << "the stacking is the window manager's";
  {
    SCOPED_TRACE("the first start, the start window on top, a box of the main window");
    TTestProgramm P{{"Kalvatron"}, false};
    P.Dialoge.AllesBeantworten(mrOk);
    P.Start();
    Gezeigt(InfoForm);
    Gezeigt(KalvatronForm);
    const TGestandeneBox B = EchteBoxFragen([] { MessageDlg("Probe", mtConfirmation, mbYesNo, KalvatronForm); });
    BoxUeberUndAufEigner(B, KalvatronForm);
  }
  TGeoeffnet G;
  Gezeigt(KalvatronForm);
  Gezeigt(UhrForm);
  ASSERT_TRUE(UhrForm->isVisible());
  struct TFall {
    const char *Wo;
    QWidget *Gefragt; // the window the box is asked from (none: the one clicked last)
    QWidget *Eigner;
  };
  for (const TFall &F : {TFall{"asked from no window", nullptr, UhrForm},
                         TFall{"asked from the main window", KalvatronForm, KalvatronForm}}) {
    SCOPED_TRACE(F.Wo);
    // The user clicks the clock last.
    QTest::mouseClick(UhrForm, Qt::LeftButton, {}, QPoint(5, 5));
    Ruhe();
    QWidget *Gefragt = F.Gefragt;
    const TGestandeneBox B = EchteBoxFragen([Gefragt] { MessageDlg("Probe", mtConfirmation, mbYesNo, Gefragt); });
    BoxUeberUndAufEigner(B, F.Eigner);
  }
}

// A clock place right of the built main window's width (1280 - 100) is kept on a screen that has
// room for it, through opening and save-all: the reader lowers line 12 against the main window as
// it is shown, maximised on the screen's free area (its frame), whatever the window manager has
// done with it when the file is read.
TEST(FensterImBildschirm, UhrPlatzGegenDasMaximierteHauptfenster) {
  TGeoeffnet G([](QStringList &z) { z[11] = QStringLiteral("0150000850 Pos Uhr"); });
  Gezeigt(KalvatronForm);
  ASSERT_TRUE(KalvatronForm->isMaximized());
  const QSize Haupt = Frei().size();
  const int Links = std::min(1500, Haupt.width() - 100), Oben = std::min(850, Haupt.height() - 120);
  EXPECT_EQ(UhrFensterLeft, Links) << "the main window " << Text(RahmenVon(KalvatronForm));
  EXPECT_EQ(UhrFensterTop, Oben);
  EXPECT_EQ(G.Zeile(12), IntToStr5Stellig(Links) + IntToStr5Stellig(Oben) + " Pos Uhr");
  Gezeigt(UhrForm);
  const QRect Uhr = RahmenVon(UhrForm);
  EXPECT_EQ(Uhr.topLeft(), RahmenImBildschirm(QRect(QPoint(Links, Oben), Uhr.size()), Frei())) << Text(Uhr);
}

// The screen's free area shrinks while the start window is shown (a panel of 100 pixels comes at
// the bottom): the window is fitted to it anew, and the place it keeps stays its own.
TEST(FensterImBildschirm, FreierBereichKleinerPasstGezeigteFensterAn) {
  if (!MitFensterManager()) GTEST_SKIP() << "the free area is the window manager's";
  TTestProgramm P{{"Kalvatron"}, false};
  P.Dialoge.AllesBeantworten(mrOk);
  P.Start();
  Gezeigt(InfoForm);
  const QRect Vorher = Frei();
  const QString Platz = InfoFensterPos;
  // A window that reserves the screen's bottom 100 pixels.
  QWidget Leiste;
  Leiste.setGeometry(0, Vorher.bottom() - 99, 200, 100);
  Leiste.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Leiste, 2000));
  ASSERT_EQ(QProcess::execute(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), QString::number(Leiste.winId()), QStringLiteral("-f"),
                               QStringLiteral("_NET_WM_STRUT"), QStringLiteral("32c"), QStringLiteral("-set"),
                               QStringLiteral("_NET_WM_STRUT"), QStringLiteral("0,0,0,100")}),
            0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Frei().height() == Vorher.height() - 100; }, 3000)) << Text(Frei());
  Ruhig(InfoForm);
  Pruefen(InfoForm, "InfoForm, the free area 100 pixels lower");
  EXPECT_EQ(InfoFensterPos, Platz) << "a place only fitted is no new place";
  Leiste.hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Frei() == Vorher; }, 3000)) << Text(Frei());
  Ruhig(InfoForm);
}

}  // namespace KALVATRON_DATEI
