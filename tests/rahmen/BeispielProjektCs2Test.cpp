// The sample layout run by a Central Station 2, end to end: a copy of the sample made a Central
// Station 2 layout (station type 4 in its project file, written by the program's writer; the
// connection settings file naming the fake station), opened from the start window. The opening
// connects and runs the exchange with the sample's locomotives; BR 01 is driven forward and back
// from its panel, a turnout is clicked on the plan, a feedback frame lights its element; a refused
// port gives the main window's message.

#include "BeispielAnlage.h"
#include "BusRekorder.h"
#include "FakeCs2.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/ProjektDatei.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/cs2/ProtokolCS2Form.h"
#include "zentralen/StationsEinstellungen.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The program on a copy of the sample whose project works with the Central Station 2 at Port.
class TCs2Beispiel {
public:
  explicit TCs2Beispiel(quint16 Port) {
    QString f;
    EXPECT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &f)) << f.toStdString();
    TStationsVerbindungsDaten D;
    D.Ip = QStringLiteral("127.0.0.1");
    D.Port = Port;
    EXPECT_TRUE(VerbindungsDateiSchreiben(P.Pfad("Data/Verbindung.cs2"), QString::fromUtf8(TCs2Station::Titelzeile), D));
    P.Dialoge.AllesBeantworten(mrOk);
    P.Start();
    CentraleTyp = WM_CS2_PROTOKOL;
    EXPECT_TRUE(ProjektDateiSchreiben(ProjektEinstellungenPfad(ProjektName)));
    // For trying it by hand: KALVATRON_CS2_BEISPIEL names a copy of the sample whose project file
    // is replaced by this one.
    const QString Ablage = qEnvironmentVariable("KALVATRON_CS2_BEISPIEL");
    if (!Ablage.isEmpty()) {
      const QString Datei = QStringLiteral("/Projekte/") + Beispiel::Projekt + QLatin1Char('/') + Beispiel::Projekt +
                            QStringLiteral(".pro");
      QFile::remove(Ablage + Datei);
      EXPECT_TRUE(QFile::copy(P.Pfad(Datei.mid(1)), Ablage + Datei));
    }
  }
  TTestProgramm P{{"Kalvatron"}, false};
};

// The direction frames the station received (byte 1 0x0A), as their D4.
QList<int> Richtungen(const TFakeCs2 &F) {
  QList<int> r;
  for (const TFakeCs2::TEmpfangen &E : F.Empfangen())
    if (E.Frame[1] == 0x0A) r << E.Frame[9];
  return r;
}

int Anzahl(const TFakeCs2 &F, quint8 Byte1) {
  int n = 0;
  for (const TFakeCs2::TEmpfangen &E : F.Empfangen()) n += E.Frame[1] == Byte1;
  return n;
}

} // namespace

TEST(BeispielProjektCs2, OeffnenFahrenSchaltenRueckmelden) {
  TFakeCs2 Fake;
  ASSERT_TRUE(Fake.Starten());
  Fake.Kontakte = {{5, 1}};
  TCs2Beispiel B(Fake.Port());
  ASSERT_TRUE(ProtokolCS2Form);
  EXPECT_EQ(ProtokolCS2Form->Station.CS2Port, Fake.Port());
  TBusRekorder Bus{"Cs2BeispielBus"};

  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  EXPECT_EQ(CentraleTyp, WM_CS2_PROTOKOL);
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return Anzahl(Fake, 0x22) >= 16; }, 10000));
  EXPECT_TRUE(ProtokolCS2Form->Station.CS2Verbunden);
  // The sample's locomotives went to the station's table.
  for (const Beispiel::TLok &L : Beispiel::Loks())
    EXPECT_EQ(Bus.Anzahl(WM_LOK_DATEN_1, L.Adresse), 1) << L.Name.toStdString();
  EXPECT_EQ(Bus.Anzahl(WM_LOK_DATEN_CHANGE_2), 1);
  EXPECT_EQ(Anzahl(Fake, 0x22), 16);
  // The answer for contact 5 occupies its element on the plan.
  TGleisBildElement *Kontakt5 = GleisBild[13][12];
  ASSERT_TRUE(Kontakt5);
  ASSERT_EQ(Kontakt5->GleisKontaktNr, 5);
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return Kontakt5->GetBesetzt(); }, 2000));

  // BR 01 forward and back from its panel.
  TZug *Br01 = HaltestelleSuchen(Beispiel::Loks()[0].Haltestelle)->HaltestelleElement->ZugZeiger;
  ASSERT_TRUE(Br01);
  ASSERT_EQ(Br01->ZugName, "BR 01");
  Fake.AufzeichnungLeeren();
  const int Vorher = Br01->Richtung;
  Br01->ZugDirectionButton->click();
  Br01->ZugDirectionButton->click();
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return Richtungen(Fake).size() >= 2; }, 2000));
  EXPECT_EQ(Richtungen(Fake), (Vorher == 1 ? QList<int>{2, 1} : QList<int>{1, 2}));
  for (const TFakeCs2::TEmpfangen &E : Fake.Empfangen()) EXPECT_EQ(E.Frame[8], 3); // address 3

  // A turnout click on the plan: the accessory frame with current on.
  TGleisBildElement *Weiche = GleisBild[9][12];
  ASSERT_TRUE(Weiche);
  ASSERT_EQ(Weiche->MagnetArtNr, 1);
  Fake.AufzeichnungLeeren();
  QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return Anzahl(Fake, 0x16) >= 1; }, 2000));
  const CS2Frame M = Fake.Empfangen().first().Frame; // a copy: the list is a temporary
  EXPECT_EQ(Cs2Hex(M).toStdString(), Cs2Hex(*Cs2ZubehoerFrame(1, Weiche->Stellung)).toStdString());
  EXPECT_EQ(M[10], 1);

  // A feedback event frees contact 5 again.
  Fake.Rueckmeldung(5, 0);
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return !Kontakt5->GetBesetzt(); }, 2000));

  NachrichtAnAlle(WM_TRENNEN, WM_CS2_PROTOKOL, 0);
  BisMitCs2(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

TEST(BeispielProjektCs2, AbgewiesenerPortGibtDieMeldungDesHauptfensters) {
  quint16 Port = 0;
  {
    QTcpServer S;
    ASSERT_TRUE(S.listen(QHostAddress::LocalHost, 0));
    Port = S.serverPort();
  }
  TCs2Beispiel B(Port);
  TBusRekorder Bus{"Cs2BeispielBus"};
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisMitCs2(nullptr, [&] { return Bus.Anzahl(WM_VERBINDENERROR, 0) == 1; }, 10000));
  // The two refused attempts and the given-up third tick each give the main window's message.
  EXPECT_EQ(B.P.Dialoge.GezeigteTexte().count(QString::fromUtf8("Zentrale könnte nich verbunden werden!!")), 3)
      << B.P.Dialoge.GezeigteTexte().join('\n').toStdString();
  EXPECT_FALSE(ProtokolCS2Form->Station.CS2Verbunden);
}

// The user's way through the window: disconnect, enter the station again, save, connect, download
// the locomotives into the project folder, drive and switch from the test pages, ask the status.
// With KALVATRON_CS2_BILDER naming a folder (and a window system), each page is captured there.
TEST(BeispielProjektCs2, FensterEinstellungenLadenTestseitenStatus) {
  TFakeCs2 Fake;
  ASSERT_TRUE(Fake.Starten());
  ASSERT_TRUE(Fake.Http.Starten());
  Fake.Kontakte = {{2, 1}, {5, 1}};
  TCs2Beispiel B(Fake.Port());
  TProtokolCS2Form &W = *ProtokolCS2Form;
  const QString Bilder = qEnvironmentVariable("KALVATRON_CS2_BILDER");
  auto Bild = [&](QWidget *Seite, const QString &Name) {
    if (Bilder.isEmpty()) return;
    W.PageControl1->setCurrentWidget(Seite);
    W.raise();
    Cs2ArbeitenLassen(&Fake);
    QTest::qWait(300);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), Bilder + QLatin1Char('/') + Name});
  };
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return Anzahl(Fake, 0x22) >= 16 && Fake.Ausstehend() == 0; }, 10000));
  EXPECT_EQ(W.Station.CS2ProjektName, Beispiel::Projekt);

  NachrichtAnAlle(WM_SHOWPROTOKOL, WM_CS2_PROTOKOL, 0);
  ASSERT_TRUE(W.isVisible());
  W.resize(1000, 640);
  EXPECT_EQ(W.VerbindenButton->text(), QStringLiteral("&Zentrale trennen"));
  W.VerbindenButton->click();
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return !W.Station.CS2Verbunden && !Fake.Verbunden(); }, 5000));
  EXPECT_EQ(W.VerbindenButton->text(), QStringLiteral("&Mit Zentrale verbinden"));

  // The station's address and port entered again and saved; the button connects with them.
  W.IPEdit->clear();
  QTest::keyClicks(W.IPEdit, QStringLiteral("127.0.0.1"));
  W.TCPPortEdit->clear();
  QTest::keyClicks(W.TCPPortEdit, QString::number(Fake.Port()));
  EXPECT_TRUE(W.SpeichernButton->isEnabled());
  W.SpeichernButton->click();
  EXPECT_FALSE(W.SpeichernButton->isEnabled());
  W.VerbindenButton->click();
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return W.Station.CS2Verbunden && Fake.Verbunden(); }, 5000));
  EXPECT_EQ(W.VerbindenButton->text(), QStringLiteral("&Zentrale trennen"));
  Bild(W.TabSheetInterface, QStringLiteral("1-interface.png"));

  // The locomotives from the station into the project's folder, shown in the memo.
  W.CS2HttpPort = Fake.Http.Port();
  QList<int> Enden;
  QObject::connect(&W, &TProtokolCS2Form::DatenVonCS2Geladen, [&](const QString &, int E) { Enden << E; });
  W.LoksLadenSpeedBn->click();
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return !Enden.isEmpty(); }, 15000));
  EXPECT_EQ(Enden, QList<int>{1});
  QFile Datei(B.P.Pfad(QStringLiteral("Projekte/") + Beispiel::Projekt + QStringLiteral("/lokomotive.cs2")));
  ASSERT_TRUE(Datei.open(QIODevice::ReadOnly));
  EXPECT_EQ(Datei.readAll(), TFakeCs2Http::BeispielLokomotive());
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return W.LokLadenMemo->Ausstehend() == 0; }, 5000));
  EXPECT_TRUE(W.LokLadenMemo->toPlainText().contains(QString::fromUtf8(" .name=V 200 Diesel ä")));

  // Driving BR 01 (address 3) and switching accessory 12 from the test pages.
  Fake.AufzeichnungLeeren();
  W.AdressEdit->setText(QStringLiteral("3"));
  W.SpeedEdit->setText(QStringLiteral("40"));
  W.SpeedButton->click();
  W.LinksSpeedButton->click(); // "<--": backward
  QTest::mouseClick(W.LichtPanel, Qt::LeftButton);
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return Fake.Empfangen().size() >= 3; }, 3000));
  const int Protokoll = W.Station.CS2LokTabelle[3].Protocol;
  EXPECT_EQ(Fake.Frames(), (QStringList{Cs2Hex(*Cs2SpeedFrame(3, Protokoll, 40)), Cs2Hex(*Cs2RichtungFrame(3, Protokoll, 0)),
                                        Cs2Hex(*Cs2FunktionFrame(3, Protokoll, 1))}));
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return W.LichtPanel->palette().color(QPalette::Window) == QColor(Qt::yellow); }, 3000));
  Bild(W.TabSheetLoks, QStringLiteral("2-loks.png"));
  Fake.AufzeichnungLeeren();
  W.MagnetArtAdresseEdit->setText(QStringLiteral("12"));
  QTest::mouseClick(W.MagnetArtOnOffPanel, Qt::LeftButton);
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return Anzahl(Fake, 0x16) >= 1; }, 3000));
  EXPECT_EQ(Fake.Frames().value(0), Cs2Hex(*Cs2ZubehoerFrame(12, 1)));
  Bild(W.TabSheetMagnetArt, QStringLiteral("3-magnetartikel.png"));
  Bild(W.TabSheetRMKontakte, QStringLiteral("4-rueckmeldekontakte.png"));

  // The status: each of the fake's devices once, also after the station's own ping.
  W.StatusButton->click();
  Fake.PingAntworten();
  ASSERT_TRUE(BisMitCs2(&Fake, [&] { return W.StatusVST->topLevelItemCount() == Fake.Geraete.size(); }, 3000));
  Cs2ArbeitenLassen(&Fake);
  QStringList Ids;
  for (int i = 0; i < W.StatusVST->topLevelItemCount(); ++i) Ids << W.StatusVST->topLevelItem(i)->text(0);
  EXPECT_EQ(Ids, (QStringList{QStringLiteral("4711"), QStringLiteral("DF24")}));
  Bild(W.TabSheetSatus, QStringLiteral("5-status.png"));
  Bild(W.TabSheetDebug, QStringLiteral("6-debug.png"));

  NachrichtAnAlle(WM_TRENNEN, WM_CS2_PROTOKOL, 0);
  BisMitCs2(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

}  // namespace KALVATRON_DATEI
