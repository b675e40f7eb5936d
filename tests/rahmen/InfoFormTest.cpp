// The start window on its own: first start, show, labels, version history, line counters,
// geometry, help, close, bus handlers, and its behaviour as an information window while a
// project is open.

#include "TestBilder.h"
#include "BusRekorder.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "core/ProjektDatei.h"
#include "core/SystemDatei.h"
#include "plattform/Hilfe.h"
#include "plattform/Pfade.h"
#include "plattform/System.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFontMetrics>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QMenu>
#include <algorithm>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// A log line without its time of day.
QString OhneZeit(QString s) { return s.replace(QRegularExpression("\\d\\d:\\d\\d:\\d\\d"), QString()); }

TEST(InfoForm, ErsterStartLegtSystemdateiUndStandardprojektAn) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  ASSERT_TRUE(InfoForm);
  ASSERT_TRUE(InfoForm->isVisible());
  // The system file names "Default"; the default project and its settings file exist.
  QStringList s;
  ASSERT_TRUE(TextDateiLesen(SystemDateiPfad(), s));
  ASSERT_GE(s.size(), 2);
  EXPECT_EQ(s[1], "Default");
  EXPECT_EQ(ProjektName, "Default");
  QStringList pro;
  ASSERT_TRUE(TextDateiLesen(p.Pfad("Projekte/Default/Default.pro"), pro));
  EXPECT_EQ(pro.size(), 37);
  // Its vehicle database comes from the installed template.
  if (QFileInfo::exists(p.Pfad("Data/Default.lda"))) {
    EXPECT_TRUE(QFileInfo::exists(p.Pfad("Projekte/Default/Fahrzeuge20.lda")));
    EXPECT_TRUE(FahrzeugDatenbankDatei.endsWith("Projekte/Default/Fahrzeuge20.lda"));
  }
  // Caption, labels, geometry, help topic.
  EXPECT_EQ(InfoForm->windowTitle(), "Kalvatron fur " + WindowsBenutzer());
  EXPECT_EQ(InfoForm->ProjektLabel->text(), "Default");
  EXPECT_EQ(InfoForm->VersionLabel->text(), "v" + DateiVersion);
  EXPECT_EQ(InfoForm->ProtokolLabel->text(), "Centrale : IB-Twin-Center");
  EXPECT_EQ(InfoForm->height(), 630);
  EXPECT_EQ(HelpKontext, 1001);
  EXPECT_FALSE(ProjektAktiv);
  // The start-up lines.
  const QStringList l = InfoForm->LogZeilen();
  ASSERT_GE(l.size(), 4);
  EXPECT_EQ(l[0], QString(55, '*'));
  EXPECT_EQ(OhneZeit(l[1]), "*** Kalvatron gestartet um  ************");
  EXPECT_EQ(l[2], QString(55, '*'));
  EXPECT_EQ(OhneZeit(l[3]), QString::fromUtf8("*  SystemDatei geöffnet"));
  // Window look: no close box, always on top; every action enabled, no frames.
  EXPECT_FALSE(InfoForm->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(InfoForm->windowFlags() & Qt::WindowStaysOnTopHint);
  for (QToolButton *b : {InfoForm->ProjektVerbindenIB1SpeedBtn, InfoForm->ProjektNichtVerbindenSpeedBtn,
                         InfoForm->FahrzeugSpeedBtn, InfoForm->ProjektVerwaltenSpeedBtn, InfoForm->SicherungSpeedBtn})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(InfoForm->ProgressBar1->minimum(), 1);
  EXPECT_EQ(InfoForm->ProgressBar1->maximum(), 15);
  EXPECT_EQ(InfoForm->SchliessenSpeedButton->toolTip(), "Kalvatron Beenden");
  EXPECT_EQ(InfoForm->FahrzeugSpeedBtn->toolTip(),
            "Fahrzeugdatenbank - Nur Lesen - Bearbeiten im Programm Quendrix");
}

TEST(InfoForm, ShowSendetDebugAusUndLiestDieDateienNeu) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  TBusRekorder bus{"BusRecorder"};
  InfoForm->hide();
  // Another station in the settings file: the next show reads it.
  CentraleTyp = 3;
  ASSERT_TRUE(ProjektDateiSchreiben(ProjektEinstellungenPfad(ProjektName)));
  CentraleTyp = 0;
  Verbunden = true;
  InfoForm->show();
  EXPECT_EQ(bus.Anzahl(WM_DEBUG), 1);
  EXPECT_EQ(CentraleTyp, 3);
  EXPECT_EQ(InfoForm->ProtokolLabel->text(), "Centrale : Ecos 2");
  EXPECT_FALSE(Verbunden);
  EXPECT_EQ(InfoForm->LogZeilen().size(), 4) << InfoForm->LogZeilen().join('|').toStdString();
}

TEST(InfoForm, UpdateInfoFormNenntDieZentrale) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  const char *const Texte[5] = {"Centrale : IB-Twin-Center", "Centrale : Marklin Central Station 1",
                                "Centrale : Ecos 1", "Centrale : Ecos 2", "Centrale : Marklin Central Station 2"};
  for (int t = 0; t < 5; ++t) {
    CentraleTyp = t;
    ProjektName = "P" + QString::number(t);
    InfoForm->UpdateInfoForm();
    EXPECT_EQ(InfoForm->ProtokolLabel->text(), Texte[t]);
    EXPECT_EQ(InfoForm->ProjektLabel->text(), ProjektName);
  }
}

TEST(InfoForm, Versionsgeschichte) {
  const QStringList &h = VersionsHistorie();
  ASSERT_EQ(h.size(), 344);
  int raute = 0, stern = 0;
  for (const QString &z : h) {
    raute += z.startsWith('#');
    stern += z.startsWith('*');
  }
  EXPECT_EQ(raute, 140);
  EXPECT_EQ(stern, 61);
  const QStringList a = VersionsHistorieAnzeige(1234);
  // 204 shown lines, 61 asterisk lines after the headings, the 3 closing lines and 2 after them.
  EXPECT_EQ(a.size(), 204 + 61 + 3 + 2);
  for (int i = 0; i < a.size(); ++i) {
    EXPECT_FALSE(a[i].startsWith('#'));
    if (a[i].startsWith('*') && a[i] != QString(50, '*')) {
      ASSERT_LT(i + 1, a.size());
      EXPECT_EQ(a[i + 1], QString(50, '*')) << i;
    }
  }
  const QStringList schluss = a.mid(a.size() - 5);
  EXPECT_EQ(schluss, (QStringList{QString(52, '*'), QString(50, '*'),
                                  QString::fromUtf8("In diesem Programm würden 1234 Zeilen Programiert"),
                                  QString(52, '*'), QString(50, '*')}));
}

TEST(InfoForm, VersionsgeschichteZeigenUndVerbergen) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  AnzZeilenImProgramm = 77;
  ASSERT_FALSE(InfoForm->InfoMemo->isVisible());
  InfoForm->InfoMemoSichtbarBtn->click();
  EXPECT_TRUE(InfoForm->InfoMemo->isVisible());
  EXPECT_TRUE(InfoForm->InfoMemo->toPlainText().contains(QString::fromUtf8("würden 77 Zeilen")));
  InfoForm->InfoMemoSichtbarBtnClick();
  EXPECT_FALSE(InfoForm->InfoMemo->isVisible());
  EXPECT_EQ(InfoForm->InfoMemo->toPlainText().split('\n').size(), 270);
  // A click on the info panel does the same.
  QTest::mouseClick(InfoForm->PanelInfo, Qt::LeftButton);
  EXPECT_TRUE(InfoForm->InfoMemo->isVisible());
}

TEST(InfoForm, DateiZeilenZaehlen) {
  QTemporaryDir d;
  struct Fall { const char *Inhalt; int Zeilen; };
  const Fall Faelle[] = {{"", 0}, {"a", 1}, {"a\r\nb", 2}, {"a\r\nb\r\n", 2}, {"a\nb\n\n", 3}, {"\r\n", 1}};
  int i = 0;
  for (const Fall &f : Faelle) {
    const QString pfad = d.path() + "/f" + QString::number(i++);
    QFile q(pfad);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write(f.Inhalt);
    q.close();
    EXPECT_EQ(DateiZeilenZaehlen(pfad), f.Zeilen) << f.Inhalt;
  }
  EXPECT_EQ(DateiZeilenZaehlen(d.path() + "/fehlt"), 0);
  EXPECT_EQ(ProgrammQuellDateien().size(), 30);
  // In a program folder with two of the source files.
  ProgrammPfadSetzen(d.path());
  QFile a(d.path() + "/InfoForm.cpp"), b(d.path() + "/main.cpp");
  ASSERT_TRUE(a.open(QIODevice::WriteOnly));
  a.write("1\n2\n3\n");
  a.close();
  ASSERT_TRUE(b.open(QIODevice::WriteOnly));
  b.write("1\n2");
  b.close();
  EXPECT_EQ(ProgrammZeilenZaehlen(), 5);
  ProgrammPfadSetzen(QString());
}

// The source files are found in the program folder also in another spelling; a file spelled as
// the list spells it wins over another spelling.
TEST(InfoForm, QuellZeilenAuchInAndererSchreibweise) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  auto Schreiben = [&](const QString &Name, const QByteArray &Inhalt) {
    QFile f(d.path() + "/" + Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Inhalt);
  };
  Schreiben("kalvatronform.CPP", "1\n2\n3\n4\n");  // 4 lines
  Schreiben("Zug.cpp", "1\n");  // 1 line, as listed
  Schreiben("ZUG.cpp", "1\n2\n3\n4\n5\n6\n7\n");  // not taken
  Schreiben("uhrform.cpp", "1\n2");  // 2 lines
  Schreiben("Andere.cpp", "1\n2\n3\n");  // not a source file of the list
  ProgrammPfadSetzen(d.path());
  EXPECT_EQ(ProgrammZeilenZaehlen(), 7);
  ProgrammPfadSetzen(d.path() + "/fehlt");
  EXPECT_EQ(ProgrammZeilenZaehlen(), 0);
  ProgrammPfadSetzen(QString());
}

TEST(InfoForm, FensterPositionVierStelligOhneVorzeichen) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  InfoForm->setGeometry(120, 40, 1000, 630);
  InfoForm->FormResize();
  // The frame's corner, by which the show places the window again, and the size.
  const QRect g(InfoForm->pos(), InfoForm->size());
  EXPECT_EQ(InfoFensterPos, QString("%1%2%3%4_InfoFenster")
                                .arg(g.left(), 4, 10, QChar('0'))
                                .arg(g.top(), 4, 10, QChar('0'))
                                .arg(g.height(), 4, 10, QChar('0'))
                                .arg(g.width(), 4, 10, QChar('0')));
  // Placed past the left and top screen edges (the window itself is kept on the screen): stored
  // at 0, and the settings file stays readable.
  InfoForm->move(-40, -5);
  InfoForm->FormResize();
  EXPECT_TRUE(InfoFensterPos.startsWith("00000000")) << InfoFensterPos.toStdString();
  ASSERT_TRUE(ProjektDateiSchreiben(ProjektEinstellungenPfad(ProjektName)));
  EXPECT_TRUE(ProjektDateiLesen(ProjektEinstellungenPfad(ProjektName)));
}

TEST(InfoForm, HilfeMitF1UeberallUndMausKontext) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  const bool vorher = HtmlHelpGeladen;
  // Without the library nothing happens.
  HtmlHelpGeladen = false;
  const int n0 = LetzteHilfeAnfrage().Anzahl;
  QTest::keyClick(KalvatronForm, Qt::Key_F1);
  EXPECT_EQ(LetzteHilfeAnfrage().Anzahl, n0);
  HtmlHelpGeladen = true;
  // The mouse over a button sets its topic; F1 in another window opens it once.
  QEvent rein(QEvent::Enter);
  QCoreApplication::sendEvent(InfoForm->FahrzeugSpeedBtn, &rein);
  EXPECT_EQ(HelpKontext, 2001);
  QCoreApplication::sendEvent(InfoForm->SystemBtn, &rein);
  EXPECT_EQ(HelpKontext, 5000);
  QCoreApplication::sendEvent(InfoForm->ProjektVerbindenIB1SpeedBtn, &rein);
  EXPECT_EQ(HelpKontext, 5001);
  QCoreApplication::sendEvent(InfoForm->Image1, &rein);
  EXPECT_EQ(HelpKontext, 1001);
  HelpKontext = 4711;
  const int n1 = LetzteHilfeAnfrage().Anzahl;
  QTest::keyClick(KalvatronForm->SpeedBHelp, Qt::Key_F1);
  EXPECT_EQ(LetzteHilfeAnfrage().Anzahl, n1 + 1);
  EXPECT_EQ(LetzteHilfeAnfrage().Kontext, 4711);
  // Other keys open nothing; the help button opens the overview.
  QTest::keyClick(KalvatronForm, Qt::Key_F2);
  EXPECT_EQ(LetzteHilfeAnfrage().Anzahl, n1 + 1);
  InfoForm->SpeedBHelp->click();
  EXPECT_EQ(LetzteHilfeAnfrage().Kontext, 1001);
  HtmlHelpGeladen = vorher;
}

TEST(InfoForm, BusMeldungenImProtokoll) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  CentraleTyp = 3;
  FahrzeugDatenbankDatei = "X.lda";
  struct Fall { int Msg; qint32 W, L; const char *Zeile; int Fortschritt; };
  const Fall Faelle[] = {
      {WM_VERBUNDEN, 3, 0, "*** Verbunden mit Ecos 2", 11},
      {WM_RECIEVE_POWERON, 0, 0, "****** PowerOn *****", -1},
      {WM_RECIEVE_POWEROFF, 0, 0, "****** PowerOff ****", -1},
      {WM_LOKDATENBANK, 0, 0, "* Lokdatenbank X.lda  geladen", -1},
      {WM_LOK_DATEN_CHANGE_2, 0, 0, "*** Loks eingelesen", 12},
      {WM_MAG_DATEN_OK, 0, 0, "*** Magnet Artikel eingelesen", 13},
      {WM_S88_DATEN_OK, 2, 32, "*** S88 eingelesen : S88 Module : 2 Gleiskontakte : 32", 14},
      {WM_VERBINDENFERTIG, 0, 0, "*** Verbindung mit Ecos 2 **", 15},
  };
  InfoForm->ProgressBar1->setMaximum(18);
  for (const Fall &f : Faelle) {
    NachrichtAnAlle(f.Msg, f.W, f.L);
    EXPECT_EQ(OhneZeit(InfoForm->LogZeilen().last()), QString::fromUtf8(f.Zeile)) << f.Msg;
    if (f.Fortschritt > 0) {
      EXPECT_EQ(InfoForm->ProgressBar1->value(), f.Fortschritt) << f.Msg;
    }
  }
  EXPECT_FALSE(InfoForm->isVisible());
  // The texts of the other stations.
  CentraleTyp = 1;
  NachrichtAnAlle(WM_VERBINDENFERTIG, 0, 0);
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen().last()),
            QString::fromUtf8("*** Verbindung mit Märklin Central station 1 aufgebaut **"));
  CentraleTyp = 0;
  NachrichtAnAlle(WM_VERBUNDEN, 0, 0);
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen().last()), "*** Verbunden mit IB-Twin-Center");
}

TEST(InfoForm, StationsknopfFolgtDerVerbindungDesOffenenProjekts) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  CentraleTyp = 3;
  ProjektAktiv = true; // as after the opening with the station
  // Each case starts from a connect request of the opening, delivered to the start window alone.
  struct Schritt { int Msg; qint32 W; };
  struct Fall {
    const char *Name;
    QList<Schritt> Folge;
    const char *NeueZeile; // the line the last step adds, nullptr: none
    TStationsZustand Zustand;
    const char *Hinweis;   // nullptr: the button is disabled
  };
  const Fall Faelle[] = {
      {"verbindet", {}, nullptr, TStationsZustand::Verbinden, nullptr},
      {"ein Versuch misslingt, der naechste folgt", {{WM_VERBINDENERROR, 3}}, nullptr, TStationsZustand::Verbinden,
       nullptr},
      {"Verbinden misslungen", {{WM_VERBINDENERROR, 3}, {WM_VERBINDENERROR, 0}},
       "*** Ecos 2 könnte nich verbunden werden!!", TStationsZustand::Getrennt, "Verbinden mit Zentrale"},
      {"spaete Verbindung nach der Meldung", {{WM_VERBINDENERROR, 0}, {WM_VERBUNDEN, 3}}, "*** Verbunden mit Ecos 2",
       TStationsZustand::Anmelden, "Zentrale Trennen"},
      {"Anmeldung laeuft", {{WM_VERBUNDEN, 3}}, "*** Verbunden mit Ecos 2", TStationsZustand::Anmelden,
       "Zentrale Trennen"},
      {"Verbindung in der Anmeldung verloren", {{WM_VERBUNDEN, 3}, {WM_GETRENNT, 3}},
       "*** Verbindung mit Ecos 2 bei der Anmeldung verloren", TStationsZustand::Getrennt, "Verbinden mit Zentrale"},
      {"Trennen einer anderen Zentrale", {{WM_VERBUNDEN, 3}, {WM_TRENNEN, 2}}, nullptr, TStationsZustand::Anmelden,
       "Zentrale Trennen"},
      {"Anmeldung aufgegeben", {{WM_VERBUNDEN, 3}, {WM_TRENNEN, 3}}, nullptr, TStationsZustand::Trennen, nullptr},
      {"aufgegeben und getrennt", {{WM_VERBUNDEN, 3}, {WM_TRENNEN, 3}, {WM_GETRENNT, 3}},
       "*** Anmeldung bei Ecos 2 abgebrochen", TStationsZustand::Getrennt, "Verbinden mit Zentrale"},
      // After the log-on a lost connection is the main window's report; the button stays disabled.
      {"nach der Anmeldung getrennt", {{WM_VERBUNDEN, 3}, {WM_VERBINDENFERTIG, 0}, {WM_GETRENNT, 3}}, nullptr,
       TStationsZustand::Keine, nullptr},
  };
  for (const Fall &f : Faelle) {
    NachrichtSenden(InfoForm, {WM_VERBINDENFERTIG, 0, 0, {}}); // back to the start
    NachrichtSenden(InfoForm, {WM_VERBINDEN, 3, 0, {}});
    QStringList vorher = InfoForm->LogZeilen();
    for (const Schritt &s : f.Folge) {
      vorher = InfoForm->LogZeilen();
      NachrichtSenden(InfoForm, {s.Msg, s.W, 0, {}});
    }
    const QStringList nachher = InfoForm->LogZeilen();
    if (f.NeueZeile) {
      ASSERT_EQ(nachher.size(), vorher.size() + 1) << f.Name;
      EXPECT_EQ(OhneZeit(nachher.last()), QString::fromUtf8(f.NeueZeile)) << f.Name;
    } else {
      EXPECT_EQ(nachher, vorher) << f.Name;
    }
    EXPECT_EQ(InfoForm->StationsZustand(), f.Zustand) << f.Name;
    EXPECT_EQ(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled(), f.Hinweis != nullptr) << f.Name;
    if (f.Hinweis) { EXPECT_EQ(InfoForm->ProjektVerbindenIB1SpeedBtn->toolTip(), f.Hinweis) << f.Name; }
  }

  // The clicks: give the log-on up as the main window's "Zentrale Trennen" does, connect again
  // as its "Verbinden mit Zentrale" does, with the opening's line.
  TBusRekorder bus{"BusRecorder"};
  NachrichtSenden(InfoForm, {WM_VERBINDENFERTIG, 0, 0, {}});
  NachrichtSenden(InfoForm, {WM_VERBINDEN, 3, 0, {}});
  NachrichtSenden(InfoForm, {WM_VERBUNDEN, 3, 0, {}});
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_EQ(bus.Liste.size(), 1);
  EXPECT_EQ(bus.Liste[0].Msg, WM_TRENNEN);
  EXPECT_EQ(bus.Liste[0].WParam, 3);
  EXPECT_EQ(InfoForm->StationsZustand(), TStationsZustand::Trennen);
  NachrichtSenden(InfoForm, {WM_GETRENNT, 3, 0, {}});
  bus.Liste.clear();
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_FALSE(bus.Liste.isEmpty());
  EXPECT_EQ(bus.Liste[0].Msg, WM_VERBINDEN);
  EXPECT_EQ(bus.Liste[0].WParam, 3);
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen().last()), "*  Mit Centrale (Ecos 2) verbinden");
  EXPECT_EQ(InfoForm->StationsZustand(), TStationsZustand::Verbinden);
  EXPECT_FALSE(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled());
  // Shown again as an information window, the button keeps following the connection.
  NachrichtSenden(InfoForm, {WM_VERBINDENERROR, 0, 0, {}});
  InfoForm->hide();
  InfoForm->show();
  EXPECT_TRUE(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled());
}

TEST(InfoForm, SchliessenOhneProjektBeendetDasProgramm) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  ASSERT_FALSE(ProjektAktiv);
  // Nothing to save and nothing asked: the program ends at once (a box would fail the test).
  TDialogSkript Streng;
  InfoForm->SchliessenSpeedButton->click();
  EXPECT_TRUE(Streng.Gezeigt().isEmpty()) << Streng.GezeigteTexte().join('|').toStdString();
  EXPECT_FALSE(KalvatronForm->isVisible());
  EXPECT_TRUE(KalvatronForm->Beendet());
  EXPECT_EQ(p.Shell.Beendet, 1);
}

TEST(InfoForm, MitOffenemProjektNurInformationsfenster) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  TBusRekorder bus{"BusRecorder"};
  ProjektAktiv = true; // as after an opening
  Verbunden = true;
  InfoForm->hide();
  InfoForm->LogMeldung("** Verbunden mit Ecos 2");
  const int zeilen = InfoForm->LogZeilen().size();
  const QString sys = QString::fromLatin1(QFile(SystemDateiPfad()).exists() ? "da" : "");
  QFile::remove(SystemDateiPfad());
  // Showing again reads nothing: the connection stays, the log of the opening stays.
  InfoForm->show();
  EXPECT_TRUE(Verbunden);
  EXPECT_FALSE(QFileInfo::exists(SystemDateiPfad())) << sys.toStdString();
  EXPECT_EQ(InfoForm->LogZeilen().size(), zeilen);
  EXPECT_EQ(HelpKontext, 1001);
  // The open, switch and backup buttons stay disabled, also after settings and version history.
  auto gesperrt = [] {
    for (QToolButton *b : {InfoForm->ProjektVerbindenIB1SpeedBtn, InfoForm->ProjektNichtVerbindenSpeedBtn,
                           InfoForm->FahrzeugSpeedBtn, InfoForm->ProjektVerwaltenSpeedBtn, InfoForm->SicherungSpeedBtn})
      if (b->isEnabled()) return false;
    return true;
  };
  EXPECT_TRUE(gesperrt());
  InfoForm->SystemBtnClick();
  EXPECT_TRUE(gesperrt());
  InfoForm->InfoMemoSichtbarBtnClick();
  EXPECT_TRUE(gesperrt());
  // A second opening does nothing.
  const int n = bus.Liste.size();
  InfoForm->ProjektNichtVerbindenSpeedBtnClick();
  EXPECT_EQ(bus.Liste.size(), n);
  // Closing only hides: the station stays connected, the program goes on.
  InfoForm->SchliessenSpeedButton->click();
  EXPECT_FALSE(InfoForm->isVisible());
  EXPECT_EQ(bus.Anzahl(WM_TRENNEN), 0);
  EXPECT_TRUE(KalvatronForm->isVisible());
}

TEST(InfoForm, OhneProjektGebenEinstellungenDieKnoepfeFrei) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  InfoForm->ProjektNichtVerbindenSpeedBtn->setEnabled(false);
  InfoForm->SicherungSpeedBtn->setEnabled(false);
  InfoForm->SystemBtnClick();
  EXPECT_TRUE(InfoForm->ProjektNichtVerbindenSpeedBtn->isEnabled());
  EXPECT_TRUE(InfoForm->SicherungSpeedBtn->isEnabled());
  EXPECT_FALSE(InfoForm->ProjektVerwaltenPanel2->isVisible());
}

// The caption of a button's picture as drawn: the box around its light pixels (the tiles are
// darker everywhere else).
QRect BeschriftungImBild(const QImage &Bild) {
  QRect r;
  for (int y = 0; y < Bild.height(); ++y)
    for (int x = 0; x < Bild.width(); ++x) {
      const QRgb p = Bild.pixel(x, y);
      if (qAlpha(p) > 200 && qMin(qRed(p), qMin(qGreen(p), qBlue(p))) >= 190) r |= QRect(x, y, 1, 1);
    }
  return r;
}

TEST(InfoForm, AlleKnoepfeBeschriftetInEinerSchriftUndGanz) {
  // The width of each drawn caption against the width of its widest line in one reference font:
  // the same ratio for every button means one font; the caption keeps clear of the tile's edge.
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  struct TKnopf {
    QString Name;
    QPixmap Bild;
    QStringList Zeilen;
  };
  QList<TKnopf> Knoepfe = {
      {"ProjektNichtVerbindenSpeedBtn", {}, {"Ohne", "Zentrale"}},
      {"FahrzeugSpeedBtn", {}, {"Fahrzeug", "datenbank"}},
      {"ProjektVerwaltenSpeedBtn", {}, {"Projekte", "verwalten"}},
      {"SicherungSpeedBtn", {}, {"Sicherung"}},
      {"SystemBtn", {}, {"Einstel-", "lungen"}},
      {"InfoMemoSichtbarBtn", {}, {"Versionen"}},
      {"SpeedBHelp", {}, {"Hilfe"}},
      {"SchliessenSpeedButton", {}, {"Ende"}},
  };
  for (TKnopf &k : Knoepfe) {
    auto *b = InfoForm->findChild<QToolButton *>(k.Name);
    ASSERT_NE(b, nullptr) << k.Name.toStdString();
    k.Bild = b->icon().pixmap(b->iconSize());
  }
  // The station button shows one of these, by the project's station.
  const QStringList Stationen[5] = {{"IB", "Twin-Center"}, {"Central", "Station 1"}, {"ECoS", "1"},
                                    {"ECoS", "2"}, {"Central", "Station 2"}};
  ASSERT_EQ(InfoForm->ImageListProtocol.size(), 5);
  for (int t = 0; t < 5; ++t)
    Knoepfe.append({"ImageListProtocol " + QString::number(t), InfoForm->ImageListProtocol[t], Stationen[t]});

  QFont Bezug;
  Bezug.setBold(true);
  Bezug.setPixelSize(110);
  const QFontMetrics Mass(Bezug);
  QList<double> Verhaeltnisse;
  for (const TKnopf &k : Knoepfe) {
    SCOPED_TRACE(k.Name.toStdString());
    const QImage Bild = k.Bild.toImage();
    ASSERT_FALSE(Bild.isNull());
    const QRect Text = BeschriftungImBild(Bild);
    ASSERT_FALSE(Text.isEmpty());
    EXPECT_TRUE(Bild.rect().adjusted(3, 2, -3, -2).contains(Text)) << Text.left() << "," << Text.right();
    int Breiteste = 0;
    for (const QString &z : k.Zeilen) Breiteste = qMax(Breiteste, Mass.tightBoundingRect(z).width());
    Verhaeltnisse << double(Text.width()) / Breiteste;
  }
  QList<double> Sortiert = Verhaeltnisse;
  std::sort(Sortiert.begin(), Sortiert.end());
  const double Mitte = Sortiert[Sortiert.size() / 2];
  for (int i = 0; i < Knoepfe.size(); ++i)
    EXPECT_NEAR(Verhaeltnisse[i] / Mitte, 1.0, 0.06) << Knoepfe[i].Name.toStdString();
}

TEST(InfoForm, KnopfreiheUndFortschrittsbalkenFuellenDenUnterenRand) {
  // The progress bar ends near the window's bottom edge; the buttons lie between the upper area
  // and the bar, overlapping neither.
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  ASSERT_EQ(InfoForm->height(), 630);
  const QRect Balken = InfoForm->ProgressBar1->geometry();
  EXPECT_LE(InfoForm->height() - (Balken.bottom() + 1), 12);
  EXPECT_GE(InfoForm->height() - (Balken.bottom() + 1), 2);
  const int ObenEnde = InfoForm->InfoPanel->geometry().bottom();
  for (QWidget *w : std::initializer_list<QWidget *>{
           InfoForm->ProjektVerbindenPanel, InfoForm->ProjektNichtVerbindenPanel, InfoForm->FahrzeugPanel,
           InfoForm->ProjektVerwaltenPanel, InfoForm->SicherungPanel, InfoForm->PanelSystem, InfoForm->PanelInfo,
           InfoForm->SpeedBHelp, InfoForm->SchliessenSpeedButton}) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_GT(w->geometry().top(), ObenEnde);
    EXPECT_LT(w->geometry().bottom(), Balken.top());
    // Neither band above nor below the row is more than twice the other.
    const int Oben = w->geometry().top() - ObenEnde, Unten = Balken.top() - w->geometry().bottom();
    EXPECT_LE(qMax(Oben, Unten), 2 * qMin(Oben, Unten) + 20);
  }
}

} // namespace

namespace {
// Pictures of the start window and of the main window after an opening, saved in the build folder
// (InfoForm.png, InfoFormHauptfenster.png) for looking at them.
TEST(InfoForm, Bildschirmfotos) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  const QImage info = InfoForm->grab().toImage();
  ASSERT_FALSE(info.isNull());
  EXPECT_EQ(info.height(), 630 * info.devicePixelRatio());
  // The picture and the panel are drawn: the image is not one colour.
  EXPECT_NE(info.pixel(100, 100), info.pixel(info.width() - 100, 300));
  EXPECT_TRUE(info.save(TestBildPfad("InfoForm.png")));
  KalvatronForm->resize(1280, 900);
  InfoForm->ProjektNichtVerbindenSpeedBtnClick();
  const QImage haupt = KalvatronForm->grab().toImage();
  ASSERT_FALSE(haupt.isNull());
  EXPECT_TRUE(haupt.save(TestBildPfad("InfoFormHauptfenster.png")));
}
} // namespace

}  // namespace KALVATRON_DATEI
