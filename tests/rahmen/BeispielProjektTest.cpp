// The sample layout opened end to end: the whole program on a program folder that holds the
// checked-in sample, opened with the fake ECoS 2 (scripted with the sample's objects) and without
// a station. Checked: the log lines and progress of the opening, the station's lists, the start
// window closed by WM_VERBINDENFERTIG, the plan shown in operation with each train in its stop,
// a turnout click reaching the station. A third test takes pictures of the screen.

#include "TestBilder.h"
#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "BusRekorder.h"
#include "FahrzeugDienstProtokoll.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/RahmenDienste.h"
#include "rahmen/SystemForm.h"
#include "core/FunktionsIcons.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/TextDatei.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/StationsEinstellungen.h"

#include <QDir>
#include <algorithm>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

bool Bis(TFakeEcos *F, const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 60000) {
  return BisMitStation(F, Bedingung, MaxVirtuell);
}

QStringList OhneZeit(const QStringList &Zeilen) {
  QStringList r;
  for (QString s : Zeilen) r << s.replace(QRegularExpression("\\d\\d:\\d\\d:\\d\\d"), QString());
  return r;
}

using TBeispielProgramm = Beispiel::TProgramm;

THaltestelle *Halt(const QString &Name) { return HaltestelleSuchen(Name); }

// The lines of the opening itself, in the order the start window logs them.
const QStringList LadeZeilen = {
    QString::fromUtf8("*  Lokdatenbank geöffnet"),
    QString(), // the vehicle database's own line, checked apart
    QString::fromUtf8("*  ProjektDatei geöffnet"),
    QString::fromUtf8("*  Haltestellen geöffnet"),
    QString::fromUtf8("*  Gleisbild Elemente erstellen"),
    QString::fromUtf8("*  Gleisplan geöffnet"),
    QString::fromUtf8("*  Züge erstellt"),
    QString::fromUtf8("*  Fahrstrassen erstellt"),
    QString::fromUtf8("*  AblaufSteuerung erstellt")};

void LadeZeilenPruefen(const QStringList &Log) {
  ASSERT_GE(Log.size(), LadeZeilen.size()) << Log.join('\n').toStdString();
  for (int i = 0; i < LadeZeilen.size(); ++i) {
    if (i == 1) {
      EXPECT_TRUE(Log[i].startsWith("* Lokdatenbank ") && Log[i].endsWith("Fahrzeuge20.lda  geladen"))
          << Log[i].toStdString();
      continue;
    }
    EXPECT_EQ(Log[i], LadeZeilen[i]) << Log.join('\n').toStdString();
  }
}

// A widget's picture holds more than one colour (it was drawn).
int Farben(const QImage &Bild) {
  QSet<QRgb> f;
  for (int y = 0; y < Bild.height(); ++y)
    for (int x = 0; x < Bild.width(); ++x) f.insert(Bild.pixel(x, y));
  return int(f.size());
}

// The plan in operation: every element shown on the main window, the turnouts and signals where
// the sample puts them, each train on the display of its stop.
void GleisbildPruefen() {
  EXPECT_EQ(GleisbildModus, 1);
  ASSERT_TRUE(KalvatronForm->isVisible());
  const QList<TGleisBildElement *> elemente = GleisBildElemente();
  EXPECT_EQ(elemente.size(), 89); // with the sequence program's start button
  for (TGleisBildElement *e : elemente) {
    EXPECT_TRUE(e->isVisible()) << e->Name().toStdString();
    // on the main window (on its content, where the window is smaller than it)
    EXPECT_EQ(e->parentWidget(), KalvatronForm->Flaeche()) << e->Name().toStdString();
  }
  struct TErwartet {
    int X, Y, Nr, Magnet, Kontakt;
  };
  for (const TErwartet &t : {TErwartet{9, 12, 64, 1, 0}, TErwartet{25, 12, 65, 2, 0}, TErwartet{33, 12, 64, 3, 0},
                             TErwartet{7, 12, 1, 4, 0}, TErwartet{37, 4, 1, 5, 0}, TErwartet{13, 12, 21, 0, 5},
                             TErwartet{41, 8, 22, 0, 9}, TErwartet{20, 8, 16, 0, 0}}) {
    TGleisBildElement *e = GleisBild[t.X][t.Y];
    ASSERT_TRUE(e) << t.X << "," << t.Y;
    EXPECT_EQ(e->GleisBildNr, t.Nr) << e->Name().toStdString();
    EXPECT_EQ(e->MagnetArtNr, t.Magnet) << e->Name().toStdString();
    EXPECT_EQ(e->GleisKontaktNr, t.Kontakt) << e->Name().toStdString();
    EXPECT_EQ(e->pos(), RasterPos[t.X][t.Y]);
    EXPECT_GT(Farben(e->grab().toImage()), 1) << e->Name().toStdString();
  }
  ASSERT_EQ(HaltestelleListe.size(), Beispiel::Haltestellen().size());
  for (const Beispiel::THalt &h : Beispiel::Haltestellen()) {
    THaltestelle *s = Halt(h.Name);
    ASSERT_TRUE(s) << h.Name.toStdString();
    ASSERT_TRUE(s->HaltestelleElement) << h.Name.toStdString();
    EXPECT_EQ(GleisBild[h.Spalte][h.Zeile], s->HaltestelleElement.data());
    EXPECT_EQ(s->HaltestelleElement->GleisKontaktNr, h.Kontakt);
  }
  for (const Beispiel::TLok &l : Beispiel::Loks()) {
    SCOPED_TRACE(l.Name.toStdString());
    TGleisBildElement *anzeige = Halt(l.Haltestelle)->HaltestelleElement;
    ASSERT_TRUE(anzeige->ZugZeiger);
    EXPECT_EQ(anzeige->ZugZeiger->ZugName, l.Name);
    EXPECT_EQ(anzeige->ZugZeiger->EcosID, l.Id);
    EXPECT_EQ(anzeige->ZugZeiger->HaltestelleNr, qint32(HaltestelleListe.indexOf(Halt(l.Haltestelle))));
    // The display draws the train: its picture has text on it and the hint names stop and train.
    EXPECT_GT(Farben(anzeige->grab().toImage()), 2);
    EXPECT_EQ(anzeige->toolTip(), l.Haltestelle + " " + l.Name);
  }
  EXPECT_FALSE(Halt("Waldheim")->HaltestelleElement->ZugZeiger);
  // Five routes, each with the data of the three trains.
  int routen = 0;
  for (THaltestelle *h : HaltestelleListe)
    for (TFahrstrasse *f : h->Fahrstrassen()) {
      ++routen;
      EXPECT_FALSE(f->FahrstrasseAusgeblendet) << f->Name().toStdString();
      EXPECT_EQ(f->ZugDatenListe.size(), Beispiel::Loks().size());
    }
  EXPECT_EQ(routen, Beispiel::Routen().size());
  EXPECT_FALSE(FahrstrassenLadeFehler);
}

// The interface window's lists hold the sample's locomotives and accessories.
void StationsListenPruefen() {
  ASSERT_EQ(ProtokolEC2Form->Station.LokListe().size(), Beispiel::Loks().size());
  for (int i = 0; i < Beispiel::Loks().size(); ++i) {
    const Beispiel::TLok l = Beispiel::Loks()[i]; // a copy: the list is a temporary
    bool gefunden = false;
    for (const TZentraleLokEintrag &e : ProtokolEC2Form->Station.LokListe())
      if (e.ID == l.Id) {
        gefunden = true;
        EXPECT_EQ(e.Adresse, l.Adresse);
        EXPECT_EQ(e.Name, l.Name);
        EXPECT_FALSE(e.Protokoll.isEmpty());
      }
    EXPECT_TRUE(gefunden) << l.Id.toStdString();
  }
  ASSERT_EQ(ProtokolEC2Form->Station.MagnetArtListe().size(), Beispiel::Artikel().size());
  for (int i = 0; i < Beispiel::Artikel().size(); ++i) {
    EXPECT_EQ(ProtokolEC2Form->Station.MagnetArtListe()[i].ID, Beispiel::Artikel()[i].Id);
    EXPECT_EQ(ProtokolEC2Form->Station.MagnetArtListe()[i].Adresse, Beispiel::Artikel()[i].Nr);
    EXPECT_EQ(ProtokolEC2Form->Station.MagnetArtListe()[i].Name, Beispiel::Artikel()[i].Name);
  }
}

// Parameter: the interface window was shown before the opening. Only then does the ECoS 2 follow
// the saved "load accessories at every log-on"; a window never shown starts with it off.
class BeispielProjektMitZentrale : public ::testing::TestWithParam<bool> {};

TEST_P(BeispielProjektMitZentrale, BisZugeInHaltestellen) {
  const bool fensterGezeigt = GetParam();
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TBeispielProgramm b(Fake.Port());
  // The sample is complete: the start-up shows no box.
  EXPECT_TRUE(b.P.Dialoge.StartGezeigt().isEmpty()) << b.P.Dialoge.GezeigteTexte().join('\n').toStdString();
  EXPECT_EQ(ProjektName, Beispiel::Projekt);
  EXPECT_EQ(CentraleTyp, 3);
  EXPECT_TRUE(InfoForm->isVisible());
  EXPECT_EQ(InfoForm->ProtokolLabel->text(), "Centrale : Ecos 2");
  EXPECT_EQ(ProtokolEC2Form->Station.Port(), Fake.Port());

  // Whether this log-on asks the station for its accessories (else the accessory list comes
  // from the sample's list file, and no WM_MAG_DATEN_OK is reported).
  EXPECT_FALSE(ProtokolEC2Form->Station.MagnetArtImmerEinlesen());
  if (fensterGezeigt) {
    ProtokolEC2Form->show();
    ProtokolEC2Form->hide();
  }
  const bool magImport = ProtokolEC2Form->Station.MagnetArtImmerEinlesen();
  EXPECT_EQ(magImport, fensterGezeigt);

  TBusRekorder bus{"BeispielBus"};
  QList<int> fortschritt;
  QObject::connect(InfoForm->ProgressBar1, &QProgressBar::valueChanged, [&](int v) { fortschritt << v; });
  const int vorher = int(InfoForm->LogZeilen().size());
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  EXPECT_TRUE(ProjektAktiv);
  EXPECT_TRUE(InfoForm->isVisible());
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen()).last(), "*  Mit Centrale (Ecos 2) verbinden");
  // Every line in the start window's list is seen whole: a long one (the database's path) wraps.
  EXPECT_EQ(InfoForm->LogMemo->horizontalScrollBar()->maximum(), 0);

  ASSERT_TRUE(Bis(&Fake, [] { return !InfoForm->isVisible(); }))
      << InfoForm->LogZeilen().join('\n').toStdString();
  EXPECT_TRUE(b.P.Dialoge.Gezeigt().isEmpty()) << b.P.Dialoge.GezeigteTexte().join('\n').toStdString();

  // The log: the opening's lines, then the station's reports in the order of the log-on.
  const QStringList log = OhneZeit(InfoForm->LogZeilen().mid(vorher));
  LadeZeilenPruefen(log);
  ASSERT_GT(log.size(), LadeZeilen.size());
  EXPECT_EQ(log[LadeZeilen.size()], "*  Mit Centrale (Ecos 2) verbinden");
  QStringList station = {"*** Verbunden mit Ecos 2", "*** Loks eingelesen", "*** Magnet Artikel eingelesen",
                         "*** S88 eingelesen : S88 Module : 0 Gleiskontakte : 0", "*** Verbindung mit Ecos 2 **"};
  if (!magImport) station.removeAt(2);
  qsizetype ab = LadeZeilen.size() + 1;
  for (const QString &s : station) {
    const qsizetype i = log.indexOf(s, ab);
    EXPECT_GE(i, ab) << s.toStdString() << "\n" << log.join('\n').toStdString();
    if (i >= 0) ab = i + 1;
  }
  EXPECT_EQ(log.last(), "*** Verbindung mit Ecos 2 **");
  EXPECT_EQ(log.count("*** Magnet Artikel eingelesen"), magImport ? 1 : 0);
  QList<int> erwartet{2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 15};
  if (!magImport) erwartet.removeAll(13);
  EXPECT_EQ(fortschritt, erwartet);

  // The bus: database, power-on flag and connect before the station's reports, in their order.
  QList<int> reihe;
  for (int m : {WM_LOKDATENBANK, WM_POWERONSTART, WM_VERBINDEN, WM_VERBUNDEN, WM_LOK_DATEN_CHANGE_2, WM_MAG_DATEN_OK,
                WM_S88_DATEN_OK, WM_VERBINDENFERTIG}) {
    if (m == WM_MAG_DATEN_OK && !magImport) {
      EXPECT_EQ(bus.Anzahl(m), 0);
      continue;
    }
    reihe << bus.Index(m);
    EXPECT_GE(reihe.last(), 0) << m;
  }
  EXPECT_TRUE(std::is_sorted(reihe.begin(), reihe.end())) << QDebug::toString(reihe).toStdString();
  EXPECT_EQ(bus.Liste[bus.Index(WM_POWERONSTART)].LParam, 0); // the sample does not switch power on
  EXPECT_EQ(bus.Anzahl(WM_VERBINDEN), 1);

  // The station's lists arrived, and the lists it saved are the sample's own files.
  EXPECT_TRUE(Fake.Befehle().contains("queryObjects(10, addr, name)"));
  EXPECT_EQ(Fake.Befehle().contains("queryObjects(11, addr)"), magImport);
  StationsListenPruefen();
  EXPECT_EQ(ProtokolEC2Form->Station.S88ModulAnzahl(), Beispiel::Module().size());
  for (const QString &d : {QStringLiteral("ECOS2Loks.lda"), QStringLiteral("ECOS2MagnetArt.ma2")}) {
    const QString rel = "Projekte/" + Beispiel::Projekt + "/" + d;
    QByteArray gespeichert, eingecheckt;
    ASSERT_TRUE(DateiLesen(b.P.Pfad(rel), gespeichert));
    ASSERT_TRUE(DateiLesen(Beispiel::Ordner() + "/" + rel, eingecheckt));
    EXPECT_TRUE(gespeichert == eingecheckt) << d.toStdString();
  }

  GleisbildPruefen();
  EXPECT_TRUE(KalvatronForm->BearbeitenMenu->menuAction()->isEnabled());

  // A turnout click in operation reaches the station.
  TGleisBildElement *weiche = GleisBild[9][12];
  ASSERT_TRUE(weiche);
  ASSERT_EQ(weiche->Stellung, 0);
  Fake.AufzeichnungLeeren();
  QTest::mouseClick(weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(weiche->Stellung, 1);
  ASSERT_TRUE(Bis(&Fake, [&] { return Fake.Befehle().contains("set(20000, state[1])"); }, 5000))
      << Fake.Befehle().join('\n').toStdString();
  ASSERT_TRUE(Fake.Artikel("20000"));
  EXPECT_EQ(Fake.Artikel("20000")->Zustand, 1);

  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

INSTANTIATE_TEST_SUITE_P(BeispielProjekt, BeispielProjektMitZentrale, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                           return i.param ? std::string("FensterGezeigt") : std::string("FensterNieGezeigt");
                         });

TEST(BeispielProjekt, OhneZentrale) {
  TBeispielProgramm b(0);
  EXPECT_TRUE(b.P.Dialoge.StartGezeigt().isEmpty()) << b.P.Dialoge.GezeigteTexte().join('\n').toStdString();
  TBusRekorder bus{"BeispielBus"};
  QList<int> fortschritt;
  QObject::connect(InfoForm->ProgressBar1, &QProgressBar::valueChanged, [&](int v) { fortschritt << v; });
  const int vorher = int(InfoForm->LogZeilen().size());
  const qint64 t0 = TZeitBasis::Instanz().Jetzt();
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();

  EXPECT_TRUE(b.P.Dialoge.Gezeigt().isEmpty()) << b.P.Dialoge.GezeigteTexte().join('\n').toStdString();
  EXPECT_TRUE(ProjektAktiv);
  EXPECT_FALSE(InfoForm->isVisible());
  // Eight waits of 500 ms, then the two seconds before the mode text.
  EXPECT_EQ(TZeitBasis::Instanz().Jetzt() - t0, 8 * 500 + 2000);
  EXPECT_EQ(KalvatronForm->StatusText(1), "Modus : Betrieb Ohne Zentrale");
  const QStringList log = OhneZeit(InfoForm->LogZeilen().mid(vorher));
  LadeZeilenPruefen(log);
  EXPECT_EQ(log.size(), LadeZeilen.size()) << log.join('\n').toStdString();
  EXPECT_EQ(fortschritt, (QList<int>{2, 3, 4, 5, 6, 8, 10}));
  EXPECT_EQ(bus.Anzahl(WM_VERBINDEN), 0);
  ASSERT_GE(bus.Index(WM_LOKVERGLEICHEN), 0);
  EXPECT_LT(bus.Index(WM_POWERONSTART), bus.Index(WM_LOKVERGLEICHEN));
  EXPECT_LT(bus.Index(WM_LOKVERGLEICHEN), bus.Index(WM_MAGVERGLEICHEN));
  EXPECT_EQ(bus.Liste[bus.Index(WM_LOKVERGLEICHEN)].WParam, 3);

  // The interface window's lists come from the sample's list files.
  StationsListenPruefen();
  GleisbildPruefen();

  // A turnout click switches the element and goes out on the bus; no station takes it.
  TGleisBildElement *weiche = GleisBild[25][12];
  ASSERT_TRUE(weiche);
  bus.Liste.clear();
  QTest::mouseClick(weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(weiche->Stellung, 1);
  ASSERT_GE(bus.Index(WM_MAG), 0);
  EXPECT_EQ(bus.Liste[bus.Index(WM_MAG)].WParam, 2);
  EXPECT_EQ(bus.Liste[bus.Index(WM_MAG)].LParam, 1);
}

// A picture of the screen: under X (xvfb-run with QT_QPA_PLATFORM=xcb) the root window through
// ImageMagick's import; otherwise the windows' own pictures put together where they stand.
QImage Bildschirmfoto(const QString &Datei) {
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(5);
  }
  const QString import = QStandardPaths::findExecutable("import");
  if (QGuiApplication::platformName() == "xcb" && !import.isEmpty()) {
    QProcess p;
    p.start(import, {"-window", "root", Datei});
    if (p.waitForFinished(20000) && p.exitCode() == 0) return QImage(Datei);
  }
  const QSize gross = QGuiApplication::primaryScreen()->size();
  QImage bild(gross, QImage::Format_RGB32);
  bild.fill(Qt::black);
  QPainter p(&bild);
  for (QWidget *w : {static_cast<QWidget *>(KalvatronForm), static_cast<QWidget *>(InfoForm)})
    if (w && w->isVisible()) p.drawPixmap(w->frameGeometry().topLeft(), w->grab());
  p.end();
  bild.save(Datei);
  return bild;
}

TEST(BeispielProjekt, Bildschirmfotos) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TBeispielProgramm b(Fake.Port());
  if (QGuiApplication::platformName() != "xcb") KalvatronForm->resize(1280, 900);
  // The start window over the main window.
  const QImage start = Bildschirmfoto(TestBildPfad("BeispielStartfenster.png"));
  ASSERT_FALSE(start.isNull());
  const QRect info = InfoForm->frameGeometry().intersected(start.rect());
  ASSERT_FALSE(info.isEmpty());
  EXPECT_GT(Farben(start.copy(info)), 10);

  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(Bis(&Fake, [] { return !InfoForm->isVisible(); }));
  // The main window with the plan and the trains in their stops.
  const QImage plan = Bildschirmfoto(TestBildPfad("BeispielGleisbild.png"));
  ASSERT_FALSE(plan.isNull());
  for (const Beispiel::THalt &h : Beispiel::Haltestellen()) {
    TGleisBildElement *e = Halt(h.Name)->HaltestelleElement;
    const QRect r(e->mapToGlobal(QPoint(0, 0)), e->size());
    EXPECT_GT(Farben(plan.copy(r.intersected(plan.rect()))), 2) << h.Name.toStdString();
  }
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

// The settings window on the sample: opened from the main window, the accessory count 180 and a
// new panel colour, closed with Yes, save-all; the file carries both and the tool panels show
// the colour. Icon set 1 then redraws every loco panel from the rebuilt list.
TEST(BeispielProjekt, EinstellungenUeberDasSystemfenster) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TBeispielProgramm b(Fake.Port());
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(Bis(&Fake, [] { return !InfoForm->isVisible(); })) << InfoForm->LogZeilen().join('\n').toStdString();
  ASSERT_TRUE(ProjektAktiv);

  KalvatronForm->SpeedBSystem->click();
  ASSERT_TRUE(SystemForm->isVisible());
  SystemForm->PageControl->setCurrentIndex(1);
  QLineEdit *anzahl = SystemForm->AnzahlMagnetArtikelEdit;
  anzahl->selectAll();
  anzahl->del();
  QTest::keyClicks(anzahl, "180");
  EXPECT_EQ(AnzahlMagnetArtikel, 180);
  EXPECT_EQ(MagnetArtikelListe.Anzahl(), 180);
  const QColor farbe(0x40, 0x80, 0xC0);
  TDialogAntwort gewaehlt;
  gewaehlt.Ergebnis = mrOk;
  gewaehlt.Farbe = farbe;
  b.P.Dialoge.ErwarteDialog(TDialogTyp::Farbe, gewaehlt);
  SystemForm->FarbenBitBtn->click();
  b.P.Dialoge.Erwarte(QString::fromUtf8("System Einstellungen wurden geändert, Speichern?"), mrYes);
  SystemForm->SpeedBSystemBeenden->click();
  EXPECT_FALSE(SystemForm->isVisible());
  EXPECT_EQ(b.P.Dialoge.OffeneErwartungen(), 0);

  KalvatronForm->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  QStringList pro;
  ASSERT_TRUE(TextDateiLesen(b.P.Pfad("Projekte/Beispielanlage/Beispielanlage.pro"), pro));
  ASSERT_GE(pro.size(), 9);
  EXPECT_EQ(pro[4], "Anzahl Magnetartikel     :180");
  EXPECT_EQ(pro[8], "Color $00C08040");
  for (QWidget *w : std::initializer_list<QWidget *>{KalvatronForm->SpeedBtnKalvatronPanel, KalvatronForm->SpeedBtnBearbeitenPanel,
                                                     KalvatronForm->SpeedBtnAnzeigenPanel, KalvatronForm->SpeedBtnInfoPanel,
                                                     KalvatronForm->SpeedBtnAutomaticPanel, KalvatronForm->LokBtnPanel}) {
    EXPECT_EQ(w->palette().color(QPalette::Window), farbe) << w->objectName().toStdString();
    EXPECT_EQ(w->grab().toImage().pixelColor(w->width() - 2, w->height() / 2), farbe) << w->objectName().toStdString();
  }

  // Icon set 1: the list from the rows at y 63 and 84, and every loco panel draws again from it.
  ASSERT_FALSE(ZugListe.isEmpty());
  for (TZug *z : ZugListe) {
    z->FunktionVorhanden[1] = true;
    z->FunktionIcon[1] = 5; // icon 3, off
    z->InitFormZugZeiger(); // the function buttons made again
  }
  QList<int> verlangt;
  TFahrzeugDienstProtokoll<TRahmenFahrzeugDienst> fahrzeuge;
  fahrzeuge.BeiLokFunktionenBild = [&](int i) {
    verlangt << i;
    return LokFunktionenIamegeList.Bild(i);
  };
  SystemForm->show();
  SystemForm->IconFunktionsSpeedB[1]->click();
  EXPECT_EQ(FunktionsIconSatz, 1);
  EXPECT_EQ(LokFunktionenIamegeList.Bild(1).toImage().pixel(1, 1), FunktionsIconBitmap.pixel(21 + 1, 63 + 1));
  // Each panel draws its function button again from the new list.
  EXPECT_EQ(verlangt.count(5), ZugListe.size());
  const QRgb neu = LokFunktionenIamegeList.Bild(5).toImage().pixel(1, 1);
  EXPECT_EQ(neu, FunktionsIconBitmap.pixel(21 * 3 + 1, 63 + 1));
  for (TZug *z : ZugListe) {
    ASSERT_TRUE(z->FunktionsTaste(1));
    EXPECT_EQ(z->FunktionsTaste(1)->icon().pixmap(20, 20).toImage().pixel(1, 1), neu) << z->ZugName.toStdString();
  }
  b.P.Dialoge.Erwarte(QString::fromUtf8("System Einstellungen wurden geändert, Speichern?"), mrNo);
  SystemForm->close();

  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

} // namespace

}  // namespace KALVATRON_DATEI
