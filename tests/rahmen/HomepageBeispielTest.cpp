// The vehicle database's sales lists and homepage export on the sample layout with the fake ECoS 2,
// all through the window's controls: one article sold and one offered for sale, the four lists
// written, two articles put into "E-Loks" with priorities on the homepage tab (Ctrl+F), that page
// and its price list written.

#include "BeispielAnlage.h"
#include "BeispielFahrzeuge.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

using Beispiel::Artikel;

// A file that cannot be opened reads as "<fehlt>", so a missing file fails the comparison and
// shows that marker.
QByteArray Bytes(const QString &Datei) {
  QFile f(Datei);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Selecting and deleting first makes the typed text replace the field's content rather than add to
// it, all through key events as a user types.
void Tippen(QLineEdit *e, const QString &Text) {
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, Text);
}

// A click on the box itself (the control is wider than its text).
void Ankreuzen(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); }

// Exactly one row must match. Scrolling to it first keeps its rectangle inside the viewport, or
// the click would miss.
void ZeileKlicken(QListWidget *l, const QString &Text) {
  const QList<QListWidgetItem *> z = l->findItems(Text, Qt::MatchExactly);
  ASSERT_EQ(z.size(), 1) << Text.toStdString();
  l->scrollToItem(z[0]);
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(z[0]).center());
}

TEST(HomepageBeispiel, ListenUndHomepageSeiteAusDemFahrzeugfenster) {
  const QList<Beispiel::TLok> loks = Beispiel::Loks();
  const QString br01 = loks[0].Name, v200 = loks[1].Name, koef = loks[2].Name;
  TFakeEcos Fake;
  // The fake station is started and given its scripts before the program is set up with its port.
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::FahrzeugeEinrichten(P, Fake.Port());
  // The user's folders: the sales lists' and the web site's.
  P.DateiSchreiben("Artikel/.leer", "");
  P.DateiSchreiben("site/info/.leer", "");
  // Points the homepage folder at the test's site folder and gives database link A its prefix,
  // icon and title, which reappear in the page's table.
  P.DateiSchreiben("Data/Homepage.ini", "HomepageOrdner=" + P.Pfad("site").toUtf8() +
                                            "\r\nDatenbankAAnfang=https://dba.de/\r\nDatenbankAIcon=dba.gif\r\n"
                                            "DatenbankATitel=in A anzeigen\r\n");
  // A fixed date makes "15.12.26" appear in every list header. It is cleared at the end so later
  // tests get the real date.
  ArtikelListenDatumFestlegen("15.12.26");
  P.Start();
  ASSERT_TRUE(Beispiel::MitStationOeffnen(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
  KalvatronForm->SpeedBFahrzeugDatenbank->click();
  TFahrzeugForm *F = FahrzeugForm;
  ASSERT_TRUE(F->isVisible());
  F->VST->expandAll();
  const QString wechsel = QString::fromUtf8("Daten wurden geändert. Speichern ?");

  // BR 01 for sale at 250; V 200 sold for 180.
  F->FokusSetzen(Artikel(br01));
  F->PageControl1->setCurrentIndex(4);
  Tippen(F->PreisEdit, "250");
  Ankreuzen(F->CheckBoxZuVerkaufen);
  // Moving to another article with unsaved changes asks this question. It is expected before the
  // move, and Yes stores the price and box.
  P.Dialoge.Erwarte(wechsel, mrYes);
  F->FokusSetzen(Artikel(v200));
  Tippen(F->VerkaufpreisEdit, "180");
  Ankreuzen(F->CheckBoxVerkauft);
  // The homepage tab: Köf II and BR 01 into "E-Loks", priorities 1 and 2.
  QTest::keyClick(F->LoknameEdit, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(F->PageControl1->isTabVisible(3));
  P.Dialoge.Erwarte(wechsel, mrYes);
  F->FokusSetzen(Artikel(koef));
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  F->PageControl1->setCurrentIndex(3);
  ZeileKlicken(F->HtmldateiListBox, "E-Loks");
  Tippen(F->HtmlPrioritatEdit, "1");
  Tippen(F->HtmlHerstellerEdit, "Minitrix");
  // The "&" here and the "<01>" below are escaped on the page but written as typed in the price
  // list.
  Tippen(F->htmlInfoEdit, "Rangierlok & Kleinlok");
  Tippen(F->HtmlDatenbankEdit, "https://dba.de/koef");
  P.Dialoge.Erwarte(wechsel, mrYes);
  F->FokusSetzen(Artikel(br01));
  ZeileKlicken(F->HtmldateiListBox, "E-Loks");
  Tippen(F->HtmlPrioritatEdit, "2");
  Tippen(F->HtmlHerstellerEdit, "Minitrix");
  Tippen(F->htmlInfoEdit, "Schnellzuglok <01>");
  P.Dialoge.Erwarte(wechsel, mrYes);
  F->FokusSetzen(Artikel(v200));
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);

  for (QAction *a : {F->ListenMenuZuVerkaufentxt, F->ListenMenuVerkaufttxt, F->ListenMenuZuVerkaufencsv,
                     F->ListenMenuVerkauftcsv})
    a->trigger();
  // The lists frame their entries with a rule of 60 asterisks. Non-ASCII bytes in the expected
  // texts are written as escapes.
  const QByteArray regel(60, '*');
  EXPECT_EQ(Bytes(P.Pfad("Artikel/Liste ZuVerkaufen.Txt")),
            "Artikel Liste - Zu verkaufen - ge\xe4ndert 15.12.26\r\n" + regel + "\r\nBR 01 ** 250\x80\r\n" + regel +
                "\r\nTotal zu verkaufen 250\x80\r\n");
  EXPECT_EQ(Bytes(P.Pfad("Artikel/Liste Verkauft.Txt")),
            "Artikel Liste - Verkauft - ge\xe4ndert 15.12.26\r\n" + regel + "\r\nV 200** 180\x80\r\n" + regel +
                "\r\nTotal Verkauft 180\x80\r\n");
  EXPECT_EQ(Bytes(P.Pfad("Artikel/Liste ZuVerkaufen.csv")),
            ";Artikel Liste - Zu verkaufen ;ge\xe4ndert 15.12.26\r\n;Artikel;Verkaufspreis\r\n;BR 01;250\x80\r\n;" +
                regel + "\r\n;Total zu verkaufen ;250\x80\r\n");
  EXPECT_EQ(Bytes(P.Pfad("Artikel/Verkauft.csv")),
            ";Artikel Liste - Verkauft ; ge\xe4ndert :15.12.26\r\n;Artikel;Verkaufspreis\r\n;V 200;180\x80\r\n;" +
                regel + "\r\n;Total Verkauft ;180\x80\r\n");

  // The "E-Loks" page and its price list.
  F->PageControl1->setCurrentIndex(3);
  ZeileKlicken(F->HtmldateiListBox, "E-Loks");
  QTest::mouseClick(F->HtmlDateienerstellenBtn, Qt::LeftButton);
  QTest::mouseClick(F->SpeedBDateiSchreiben, Qt::LeftButton);
  // The four boxes counted are the four change questions above, so writing the page showed no box
  // of its own.
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 4) << P.Dialoge.GezeigteTexte().join('\n').toStdString();
  const QByteArray seite = Bytes(P.Pfad("site/info/modellbahnmodelleeloks.html"));
  const QByteArray tabelle =
      "       <table border=\"1\" cellspacing=\"4\" cellpadding=\"3\">\r\n"
      "       <caption align=\"top\"><b><u><FONT SIZE=5>M</FONT>initrix<u/></b></caption>\r\n"
      "         <tr>\r\n"
      "           <td height=\"35\" ><a href=\"../org/modellbahn/modelleeloks/Kein\" target=\"main\">\r\n"
      "              <img src=\"../img/modellbahn/modelleeloks/Kein\"></a></td> \r\n"
      "           <td height=\"35\" ><FONT SIZE=5>R</FONT>angierlok &amp; Kleinlok</td>\r\n"
      "           <td height=\"35\" >\r\n"
      "               <a href=\"https://dba.de/koef\" target=\"main\">\r\n"
      "                  <img src=\"../org/modellbahn/dba.gif\"   title=\"in A anzeigen\"></a>\r\n"
      "         </tr>\r\n"
      "         <tr>\r\n"
      "           <td height=\"35\" ><a href=\"../org/modellbahn/modelleeloks/Kein\" target=\"main\">\r\n"
      "              <img src=\"../img/modellbahn/modelleeloks/Kein\"></a></td> \r\n"
      "           <td height=\"35\" ><FONT SIZE=5>S</FONT>chnellzuglok &lt;01&gt;</td>\r\n"
      "           <td height=\"35\" >\r\n"
      "         </tr>\r\n"
      "       </table>\r\n"
      "    </div> <!-- content-->\r\n";
  // Only the table part is compared. Köf II with priority 1 comes before BR 01 with priority 2,
  // and only Köf II has a database link cell because only its link field was filled.
  EXPECT_TRUE(seite.contains(tabelle)) << seite.toStdString();
  // The price list starts with the fixed date. Köf II, not for sale, shows 0.
  EXPECT_EQ(Bytes(P.Pfad("Data/modelleeloks.txt")),
            "15.12.26\r\n250\x80 Schnellzuglok <01>\r\n0\x80 Rangierlok & Kleinlok\r\n");

  ArtikelListenDatumFestlegen(QString());
  // Disconnects and waits up to 5 s until the fake station sees the connection closed, so the test
  // ends with no link open.
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

} // namespace

}  // namespace KALVATRON_DATEI
