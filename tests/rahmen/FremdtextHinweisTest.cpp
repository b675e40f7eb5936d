// Tool tips in the whole program show names as text: the sample project with every name in its
// files (switch captions, text labels, stops, routes, trains, sequence programs and tasks,
// vehicle and accessory names) starting with an <img> that names a pipe, opened without a
// station; then a tool-tip event on every visible widget (and on every item and tab) of the main
// window, the stops editor and the two sequence windows, with a route set and the program
// started. A tip that took its text as markup would open the pipe to load the picture; the
// watcher thread (as in the other outside-text test) counts every open.

#include "BeispielAnlage.h"
#include "Sonderdateien.h"
#include "TestProgramm.h"
#include "ablauf/AblaufSteuerungAusfuhrenForm.h"
#include "ablauf/AblaufSteuerungForm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisplanFormat.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/HaltestellenForm.h"
#include "plattform/BaumStrom.h"
#include "plattform/TextDatei.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include <algorithm>

namespace KALVATRON_DATEI {

namespace {

const QString Bild = QStringLiteral("<img src=r>");

// Every name of the sample, longest first (so that a name inside a longer one is not met first).
QStringList Namen() {
  QStringList n{Beispiel::AblaufProgramm, QStringLiteral("Weiche 1 abbiegen"), QStringLiteral("Licht an"),
                QStringLiteral("Nach Waldheim")};
  for (const Beispiel::TLok &l : Beispiel::Loks()) n << l.Name;
  for (const Beispiel::TArtikel &a : Beispiel::Artikel()) n << a.Name;
  for (const Beispiel::THalt &h : Beispiel::Haltestellen()) n << h.Name;
  for (const Beispiel::TRoute &r : Beispiel::Routen()) n << r.Name;
  std::sort(n.begin(), n.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
  n.removeDuplicates();
  return n;
}

// Every name in a text with the picture in front.
QString MitBild(const QString &Text) {
  QStringList muster;
  for (const QString &n : Namen()) muster << QRegularExpression::escape(n);
  QString t = Text;
  return t.replace(QRegularExpression("(" + muster.join('|') + ")"), Bild + QStringLiteral("\\1"));
}

// The same in the texts of a tree stream's records: 8-bit texts and UTF-16 texts, each with its
// length in front, become the text with the picture in front and their new length.
QByteArray Laenge(quint32 n) {
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i) b[i] = char((n >> (8 * i)) & 0xFF);
  return b;
}
QByteArray Utf16(const QString &t) {
  QByteArray b;
  for (const QChar c : t) b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  return b;
}
void KnotenUmbenennen(QList<TBaumKnoten> &Knoten) {
  for (TBaumKnoten &k : Knoten) {
    for (const QString &n : Namen()) {
      const QString neu = Bild + n;
      const QByteArray alt8 = Win1252Kodieren(n), neu8 = Win1252Kodieren(neu);
      k.Daten.replace(Laenge(quint32(alt8.size())) + alt8, Laenge(quint32(neu8.size())) + neu8);
      k.Daten.replace(Laenge(quint32(n.size())) + Utf16(n), Laenge(quint32(neu.size())) + Utf16(neu));
    }
    KnotenUmbenennen(k.Kinder);
  }
}

// Renames in every project file of the sample; the plan gets a switch and a text label named so.
void ProjektUmbenennen(const QString &Programmordner) {
  const QString ordner = Programmordner + QStringLiteral("/Projekte/") + Beispiel::Projekt + QStringLiteral("/");
  const QString p = ordner + Beispiel::Projekt;
  for (const QString &d : {p + ".hs2", p + ".Fs4", p + ".Zug", p + ".da2"}) {
    QStringList z;
    ASSERT_TRUE(TextDateiLesen(d, z)) << d.toStdString();
    for (QString &s : z) s = MitBild(s);
    ASSERT_TRUE(TextDateiSchreiben(d, z)) << d.toStdString();
  }
  const struct {
    QString Datei;
    quint16 Inhalt;
  } baeume[] = {{p + ".Ab3", BaumAblaufProgramme},
                {ordner + "Fahrzeuge20.lda", BaumFahrzeuge},
                {ordner + "ECOS2Loks.lda", BaumZentraleLoks},
                {ordner + "ECOS2MagnetArt.ma2", BaumMagnetArtikel}};
  for (const auto &b : baeume) {
    QFile f(b.Datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << b.Datei.toStdString();
    const QByteArray alt = f.readAll();
    f.close();
    quint16 format = 0;
    QList<TBaumKnoten> wurzeln;
    QString fehler;
    ASSERT_TRUE(BaumStromLesen(alt, b.Inhalt, format, wurzeln, &fehler)) << fehler.toStdString();
    KnotenUmbenennen(wurzeln);
    const QByteArray neu = BaumStromSchreiben(b.Inhalt, format, wurzeln);
    EXPECT_NE(neu, alt) << "no name renamed in " << b.Datei.toStdString();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(neu), neu.size());
  }
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(p + ".da2", z));
  TGleisplanInhalt plan = GleisplanLesen(z, GleisBildSpalten, GleisBildZeilen);
  ASSERT_TRUE(plan.Fehlerfrei());
  TGleisplanSchalter s;
  s.Links = 300;
  s.Oben = 420;
  s.TasterSchalter = 202; // a switch: its caption is its tool tip
  s.MagnetArtNummer = 14;
  s.SchriftGroesse = 8;
  s.SchriftName = QStringLiteral("Tahoma");
  s.Beschriftung = Bild + QStringLiteral(" Licht");
  plan.Schalter << s;
  TGleisplanText t;
  t.Links = 300;
  t.Oben = 470;
  t.Breite = 120;
  t.Hoehe = 20;
  t.Text = Bild + QStringLiteral(" Beschriftung");
  t.SchriftName = QStringLiteral("Tahoma");
  t.SchriftGroesse = 8;
  plan.Texte << t;
  ASSERT_TRUE(TextDateiSchreiben(p + ".da2", GleisplanZeilen(plan)));
}

// What a tip label shows, as characters.
QString Gezeigt(const QString &Text) {
  if (!Qt::mightBeRichText(Text)) return Text;
  QTextDocument d;
  d.setHtml(Text);
  return d.toPlainText();
}

// The points of a widget a tool-tip event goes to: its middle; for an item view every item
// (its viewport takes the event), for a tab bar every tab.
QList<QPair<QWidget *, QPoint>> Stellen(QWidget *W) {
  QList<QPair<QWidget *, QPoint>> l{{W, W->rect().center()}};
  if (auto *v = qobject_cast<QAbstractItemView *>(W); v && v->model()) {
    QList<QModelIndex> offen{QModelIndex()};
    while (!offen.isEmpty()) {
      const QModelIndex eltern = offen.takeFirst();
      for (int r = 0; r < v->model()->rowCount(eltern); ++r)
        for (int c = 0; c < v->model()->columnCount(eltern); ++c) {
          const QModelIndex i = v->model()->index(r, c, eltern);
          const QRect ort = v->visualRect(i);
          if (ort.isValid() && v->viewport()->rect().intersects(ort)) l.append({v->viewport(), ort.center()});
          if (c == 0) offen << i;
        }
    }
  }
  if (auto *t = qobject_cast<QTabBar *>(W))
    for (int i = 0; i < t->count(); ++i) l.append({t, t->tabRect(i).center()});
  return l;
}

// A tool-tip event at every point of every visible widget of a window; gives the texts of the
// tips shown, as characters.
QStringList HinweiseZeigen(QWidget *Fenster) {
  QStringList gezeigt;
  QList<QWidget *> widgets{Fenster};
  widgets += Fenster->findChildren<QWidget *>();
  for (QWidget *w : widgets) {
    if (!w->isVisible()) continue;
    for (const auto &[ziel, punkt] : Stellen(w)) {
      QHelpEvent e(QEvent::ToolTip, punkt, ziel->mapToGlobal(punkt));
      QApplication::sendEvent(ziel, &e);
      for (QWidget *t : QApplication::topLevelWidgets())
        if (t->inherits("QTipLabel") && t->isVisible()) {
          t->grab();
          gezeigt << Gezeigt(static_cast<QLabel *>(t)->text());
        }
      QToolTip::hideText();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  return gezeigt;
}

} // namespace

TEST(Fremdtext, KeinHinweisDesProgrammsZeigtNamenAlsMarkup) {
  TTestProgramm p({"Kalvatron"}, false);
  QString fehler;
  ASSERT_TRUE(Beispiel::Kopieren(p.Pfad(QString()), &fehler)) << fehler.toStdString();
  ASSERT_NO_FATAL_FAILURE(ProjektUmbenennen(p.Pfad(QString())));
  const QString vorher = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(p.Pfad(".")));
  TRohrMitWaechter waechter(p.Pfad("r"));
  ASSERT_TRUE(waechter.Angelegt);

  p.Start();
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  ASSERT_TRUE(ProjektAktiv);
  EXPECT_TRUE(p.Dialoge.Gezeigt().isEmpty()) << p.Dialoge.GezeigteTexte().join('\n').toStdString();
  THaltestelle *gleis1 = nullptr;
  for (THaltestelle *h : HaltestelleListe)
    if (h && h->HaltestelleName == Bild + QStringLiteral("Hauptbahnhof Gleis 1")) gleis1 = h;
  ASSERT_TRUE(gleis1 && gleis1->Fahrstrasse(0));
  TFahrstrasse *route = gleis1->Fahrstrasse(0);
  ASSERT_TRUE(route->Name().contains(Bild)) << route->Name().toStdString();

  QStringList gezeigt;
  auto Zeigen = [&](QWidget *Fenster) {
    ASSERT_TRUE(Fenster && Fenster->isVisible());
    gezeigt += HinweiseZeigen(Fenster);
    EXPECT_EQ(waechter.Geoeffnet.exchange(0), 0) << "the pipe was opened by a tip of " << Fenster->objectName().toStdString();
  };
  KalvatronForm->show();
  Zeigen(KalvatronForm);
  // A route set: its start's signal button names it.
  FahrstrasseSetzen(route);
  Zeigen(KalvatronForm);
  FahrstrasseFreigeben(route);

  KalvatronForm->SpeedBHaltestellenEditor->click();
  Zeigen(HaltestellenForm);
  HaltestellenForm->hide();
  KalvatronForm->SpeedBAblaufsteuerung->click();
  Zeigen(AblaufSteuerungForm);
  AblaufSteuerungForm->hide();

  // The program loaded into the executor's window and started: its start button says so.
  KalvatronForm->AblaufsteuerungMenustarten->trigger();
  TAblaufSteuerungAusfuhrenForm *w = AblaufSteuerungAusfuhrenForm;
  const auto l = w->AblaufSteuerungAusfuhrenProgrammeListBox->findItems(Bild + Beispiel::AblaufProgramm, Qt::MatchExactly);
  ASSERT_EQ(l.size(), 1);
  w->AblaufSteuerungAusfuhrenProgrammeListBox->setCurrentItem(l.first());
  w->AblaufSteuerungAusfuhrenProgrammeListBoxClick();
  Zeigen(w);
  w->AblaufSteuerungAusfuhrenStartenBitBtn->click();
  TGleisBildElement *taste = nullptr;
  for (TGleisBildElement *e : GleisBildElemente())
    if (e->AblaufProgrammName == Bild + Beispiel::AblaufProgramm) taste = e;
  ASSERT_TRUE(taste);
  EXPECT_EQ(taste->Stellung, 1);
  Zeigen(w);
  // Painted as the user sees it (the start button takes its tip with its picture).
  KalvatronForm->grab();
  Zeigen(KalvatronForm);

  // The tips that hold names were reached, and show the names as they stand.
  for (const QString &t : {Bild + QStringLiteral(" Licht"),
                           QString::fromUtf8("Fahrstraße (") + route->Name() + QStringLiteral(") Setzen"),
                           Bild + Beispiel::AblaufProgramm + QStringLiteral(" Gestartet")})
    EXPECT_TRUE(gezeigt.contains(t)) << t.toStdString() << " not shown; shown:\n"
                                     << gezeigt.filter(Bild).join('\n').toStdString();
  QDir::setCurrent(vorher);
}

}  // namespace KALVATRON_DATEI
