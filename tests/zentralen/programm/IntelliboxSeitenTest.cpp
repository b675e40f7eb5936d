// The Intellibox window's own pages in the whole program: the settings page with the saved port,
// the connect button, the feedback lamps and their timer, and the test pages "Loks",
// "Magneartikel" and "Test Message" (against the fake box on a pseudo-terminal where the box
// must answer).

#include "BusRekorder.h"
#include "FakeIntellibox.h"
#include "IBPollSchritte.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisKontaktListe.h"
#include "plattform/Hilfe.h"
#include "plattform/TextDatei.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ib/ProtokolIB1Form.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Moves the virtual clock in poll steps until the condition holds; each step lets the exchanges
// on the line run out first.
bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 20000) {
  return IBBisInPollSchritten(ProtokolIB1Form->Station, Bedingung, MaxVirtuell);
}

QColor Farbe(const QWidget *W) { return W->palette().color(QPalette::Window); }
QColor Knopf() { return ProtokolIB1Form->palette().color(QPalette::Button); }

void Klick(QListWidget *L, const QString &Text) {
  const auto Treffer = L->findItems(Text, Qt::MatchExactly);
  ASSERT_EQ(Treffer.size(), 1) << Text.toStdString();
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, L->visualItemRect(Treffer.first()).center());
}

QStringList Gewaehlt(const QListWidget *L) {
  QStringList S;
  for (const QListWidgetItem *I : L->selectedItems()) S << I->text();
  return S;
}

QStringList Datei(const QString &Pfad) {
  QStringList Z;
  TextDateiLesen(Pfad, Z);
  return Z;
}

// The program with the fake box as its one serial port (Ohne: no port at all). The settings file
// is left as the test writes it before the start.
struct TAufbau {
  explicit TAufbau(bool MitPort = true, const std::function<void(TTestProgramm &)> &VorDemStart = {}) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, P.Pfad("settings"));
    QString Fehler;
    EXPECT_TRUE(Fake.Starten(&Fehler)) << Fehler.toStdString();
    if (MitPort) P.Ports.Liste = {QStringLiteral("/dev/ttyS0"), Fake.Port()};
    if (VorDemStart) VorDemStart(P);
    P.Start();
    CentraleTyp = WM_IB1_PROTOKOL;
    AnzahlGleiskontakte = 96;
  }
  ~TAufbau() {
    for (TZug *Z : Zuege) {
      ZugListe.removeAll(Z);
      delete Z;
    }
  }
  TZug *Zug(int Adresse) {
    auto *Z = new TZug;
    Z->Adresse = Adresse;
    Z->ZugIndex = int(ZugListe.size());
    ZugListe.append(Z);
    Zuege << Z;
    return Z;
  }
  TProtokolIB1Form &W() { return *ProtokolIB1Form; }
  QString VerbindungDatei() { return P.Pfad("Data/Verbindung.ib1"); }
  bool Verbinden(TBusRekorder &Bus) {
    QTest::mouseClick(W().VerbindenButton, Qt::LeftButton);
    return Bis([&] { return !Bus.Von(WM_VERBINDENFERTIG).isEmpty(); });
  }
  TTestProgramm P{{"Kalvatron"}, false};
  TFakeIntellibox Fake;
  QList<TZug *> Zuege;
};

} // namespace

TEST(IntelliboxSeiten, ErstellungZeigtWerteModuleUndLampen) {
  TAufbau A;
  TProtokolIB1Form &W = A.W();
  const std::pair<QLabel *, const char *> Werte[] = {{W.LabelBaudrate, "19200"}, {W.LabelStopbits, "2"},
                                                     {W.LabelDatabits, "8"},     {W.LabelParity, "None"},
                                                     {W.LabelFlowControl, "Custom"}};
  for (const auto &[L, Text] : Werte) EXPECT_EQ(L->text(), QLatin1String(Text)) << L->objectName().toStdString();
  EXPECT_EQ(W.ListBoxBaudrate->count(), 15);
  EXPECT_EQ(W.ListBoxBaudrate->item(0)->text(), QStringLiteral("110"));
  EXPECT_EQ(W.ListBoxBaudrate->item(14)->text(), QStringLiteral("256000"));
  EXPECT_EQ(W.ListBoxPort->count(), 2);
  EXPECT_TRUE(W.VerbindenButton->isEnabled());
  EXPECT_TRUE(W.KeinComPortLabel->isHidden());
  EXPECT_EQ(W.VerbindenButton->text(), QStringLiteral("&Mit Zentrale verbinden"));
  EXPECT_EQ(W.RichtungLabel->text(), QStringLiteral("<--"));
  EXPECT_FALSE(W.IBTestRichtung);
  EXPECT_FALSE(W.SpeichernButton->isEnabled());
  EXPECT_EQ(Farbe(W.MagnetArtPanel), QColor(Qt::red));
  EXPECT_EQ(Farbe(W.PowerOff), QColor(Qt::red));

  const std::pair<int, const char *> Module[] = {{1, "Modul 1 / Kontakt 1   -    16"},
                                                 {2, "Modul 2 / Kontakt 17   -    32"},
                                                 {6, "Modul 6 / Kontakt 81   -    96"}};
  for (const auto &[n, Text] : Module) {
    QLabel *L = W.ModulLabels[size_t(n - 1)];
    EXPECT_EQ(L->text(), QLatin1String(Text));
    EXPECT_EQ(L->objectName(), QStringLiteral("NeuLabel%1").arg(n));
    EXPECT_EQ(L->geometry(), QRect(35, 50 * n - 49, 400, 10));
  }
  struct TLampe {
    int k, Links, Oben;
  };
  const TLampe Lampen[] = {{1, 35, 25}, {16, 410, 25}, {17, 35, 75}, {40, 210, 125}, {96, 410, 275}};
  for (const TLampe &L : Lampen) {
    auto *P = W.findChild<TRMPanel *>(QStringLiteral("IB_RM%1").arg(L.k));
    ASSERT_NE(P, nullptr) << L.k;
    EXPECT_EQ(P->geometry(), QRect(L.Links, L.Oben, 20, 20)) << L.k;
    EXPECT_EQ(P->text(), QString::number(L.k));
    EXPECT_EQ(P->Wert, 0);
    EXPECT_EQ(Farbe(P), Knopf());
  }
  EXPECT_EQ(W.findChildren<TRMPanel *>().size(), 96);
}

TEST(IntelliboxSeiten, OhnePortSindKnopfUndListenAus) {
  TAufbau A(false);
  TProtokolIB1Form &W = A.W();
  EXPECT_FALSE(W.VerbindenButton->isEnabled());
  EXPECT_FALSE(W.ListBoxPort->isEnabled());
  EXPECT_FALSE(W.ListBoxBaudrate->isEnabled());
  EXPECT_FALSE(W.KeinComPortLabel->isHidden());
  EXPECT_EQ(W.KeinComPortLabel->text(), QStringLiteral("Kein COM Port gefunden in diesen PC"));
  EXPECT_NE(W.KeinComPortLabel->styleSheet().indexOf(QStringLiteral("red")), -1);
  // the rest of the window works: the test pages, the log
  EXPECT_TRUE(W.SpeedButton->isEnabled());
}

TEST(IntelliboxSeiten, FehlendeDateiWirdMitVorgabenAngelegtUndGelesen) {
  TAufbau A(true, [](TTestProgramm &P) { QFile::remove(P.Pfad("Data/Verbindung.ib1")); });
  EXPECT_EQ(Datei(A.VerbindungDatei()),
            (QStringList{QStringLiteral("Verbindung mit IntellyBox 1 - Twin-Center "), QStringLiteral("COM1"),
                         QStringLiteral("19200")}));
  EXPECT_EQ(A.W().PortName, QStringLiteral("COM1"));
  EXPECT_EQ(Gewaehlt(A.W().ListBoxBaudrate), QStringList{QStringLiteral("19200")});
  EXPECT_TRUE(Gewaehlt(A.W().ListBoxPort).isEmpty()) << "COM1 is no port of this machine";
  EXPECT_EQ(A.W().LabelPort->text(), QStringLiteral("COM1"));
}

TEST(IntelliboxSeiten, WahlSpeichernVerbindenZuruecksetzenUndSchliessen) {
  TAufbau A(true, [&](TTestProgramm &P) {
    EXPECT_TRUE(Verbindung_Speichern(P.Pfad("Data/Verbindung.ib1"), QStringLiteral("/dev/ttyS0"), QStringLiteral("9600")));
  });
  TBusRekorder Bus;
  TProtokolIB1Form &W = A.W();
  W.show();
  // the file's values are selected, and that is not the user's pick
  EXPECT_EQ(Gewaehlt(W.ListBoxPort), QStringList{QStringLiteral("/dev/ttyS0")});
  EXPECT_EQ(Gewaehlt(W.ListBoxBaudrate), QStringList{QStringLiteral("9600")});
  EXPECT_FALSE(W.IBEinstellungGeaendert);
  EXPECT_FALSE(W.SpeichernButton->isEnabled());
  EXPECT_NE(W.ListBoxPort->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(W.ListBoxPort->palette().color(QPalette::Base), Knopf());

  // a pick turns its list red and enables "Speichern"
  Klick(W.ListBoxPort, A.Fake.Port());
  EXPECT_EQ(W.ListBoxPort->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_NE(W.ListBoxBaudrate->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_TRUE(W.SpeichernButton->isEnabled());
  EXPECT_TRUE(W.IBEinstellungGeaendert);

  // "Zurücksetzen auf Standart" restores the file's port, not COM1
  QTest::mouseClick(W.ZuruckSetzenButton, Qt::LeftButton);
  EXPECT_EQ(Gewaehlt(W.ListBoxPort), QStringList{QStringLiteral("/dev/ttyS0")});
  EXPECT_EQ(W.LabelPort->text(), QStringLiteral("/dev/ttyS0"));

  // pick again, save: the file holds the pick and the next connect uses it
  Klick(W.ListBoxPort, A.Fake.Port());
  Klick(W.ListBoxBaudrate, QStringLiteral("19200"));
  QTest::mouseClick(W.SpeichernButton, Qt::LeftButton);
  EXPECT_EQ(Datei(A.VerbindungDatei()).mid(1), (QStringList{A.Fake.Port(), QStringLiteral("19200")}));
  EXPECT_FALSE(W.SpeichernButton->isEnabled());
  EXPECT_FALSE(W.IBEinstellungGeaendert);
  EXPECT_NE(W.ListBoxPort->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(W.LabelPort->text(), A.Fake.Port());

  // the connect button connects, then its caption disconnects
  ASSERT_TRUE(A.Verbinden(Bus));
  EXPECT_EQ(W.Station.Einstellungen.Port, A.Fake.Port());
  EXPECT_EQ(W.VerbindenButton->text(), QStringLiteral("&Zentrale trennen"));
  QTest::mouseClick(W.VerbindenButton, Qt::LeftButton);
  EXPECT_EQ(Bus.Von(WM_TRENNEN).size(), 1);
  EXPECT_EQ(Bus.Von(WM_VERBINDEN).size(), 1) << "a click while connected does not log on again";
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_GETRENNT).isEmpty(); }, 3000));
  EXPECT_EQ(W.VerbindenButton->text(), QStringLiteral("&Mit Zentrale verbinden"));

  // closing with an unsaved pick saves it, and the window is only hidden
  Klick(W.ListBoxBaudrate, QStringLiteral("57600"));
  QTest::mouseClick(W.SchliessenBtn, Qt::LeftButton);
  EXPECT_EQ(Datei(A.VerbindungDatei()).value(2), QStringLiteral("57600"));
  EXPECT_FALSE(W.isVisible());
  EXPECT_EQ(ProtokolIB1Form, &W);
  EXPECT_FALSE(W.SpeichernButton->isEnabled());

  // "Interface Memo Lösschen" empties the log
  ASSERT_FALSE(W.ProtokolIBMemo->toPlainText().isEmpty());
  QTest::mouseClick(W.InterfaceMemoLoesschenButton, Qt::LeftButton);
  EXPECT_TRUE(W.ProtokolIBMemo->toPlainText().isEmpty());
}

TEST(IntelliboxSeiten, VerbindenKnopfFolgtDemVerlustUndGoStopNurVerbunden) {
  TAufbau A;
  TBusRekorder Bus;
  TProtokolIB1Form &W = A.W();
  ASSERT_TRUE(Verbindung_Speichern(A.VerbindungDatei(), A.Fake.Port(), QStringLiteral("19200")));
  W.show();
  QTest::mouseClick(W.PowerOn, Qt::LeftButton);
  QTest::mouseClick(W.PowerOff, Qt::LeftButton);
  EXPECT_TRUE(Bus.Von(WM_POWERON).isEmpty());
  EXPECT_TRUE(Bus.Von(WM_POWEROFF).isEmpty());
  ASSERT_TRUE(A.Verbinden(Bus));
  A.Fake.Box.PowerSetzen(false); // a handheld's stop
  ASSERT_TRUE(Bis([&] { return !W.Station.IBPowerAn; }, 1000));
  QTest::mouseClick(W.PowerOn, Qt::LeftButton);
  EXPECT_EQ(Bus.Von(WM_POWERON).size(), 1);
  EXPECT_TRUE(BisMitStation([&] { return A.Fake.Box.Power(); }));
  ASSERT_TRUE(Bis([&] { return W.IB1StatusBar[3]->text() == QStringLiteral("Power - ON"); }, 1000));
  A.Fake.Ausstecken();
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_GETRENNT).isEmpty(); }, 8000));
  EXPECT_EQ(W.VerbindenButton->text(), QStringLiteral("&Mit Zentrale verbinden"));
  // the panels show the lost link (the port gone), not the last state the box reported
  EXPECT_EQ(W.IB1StatusBar[0]->text(), QStringLiteral("Nicht verbunden"));
  EXPECT_EQ(W.IB1StatusBar[1]->text(), QStringLiteral("Port weg: ") + A.Fake.Port());
  EXPECT_EQ(W.IB1StatusBar[3]->text(), QStringLiteral("Power - ?"));
  EXPECT_EQ(Farbe(W.PowerOn), Knopf());
  EXPECT_EQ(Farbe(W.PowerOff), Knopf());

  // help and the help context
  QTest::mouseClick(W.SpeedBHilfe, Qt::LeftButton);
  EXPECT_EQ(LetzteHilfeAnfrage().Kontext, 5010);
  W.hide();
  HelpKontext = 0;
  W.show();
  EXPECT_EQ(HelpKontext, 5001);
}

TEST(IntelliboxSeiten, LampenZeigenDieKontakteWaehrendDasFensterOffenIst) {
  TAufbau A;
  TProtokolIB1Form &W = A.W();
  AnzahlGleiskontakte = 40;
  for (int k : {1, 17, 40, 41, 96}) GleisKontaktListe.SetBelegt(k, true);
  auto Lampe = [&](int k) { return Farbe(W.RMLampen[size_t(k - 1)]); };
  TZeitBasis::Instanz().Vorruecken(1000);
  EXPECT_EQ(Lampe(1), Knopf()) << "no refresh while hidden";
  W.show();
  TZeitBasis::Instanz().Vorruecken(499);
  EXPECT_EQ(Lampe(1), Knopf());
  TZeitBasis::Instanz().Vorruecken(1);
  const std::pair<int, QColor> Soll[] = {{1, Qt::red},    {2, Qt::gray}, {17, Qt::red},
                                         {39, Qt::gray},  {40, Qt::red}, {41, Knopf()}, {96, Knopf()}};
  for (const auto &[k, F] : Soll) EXPECT_EQ(Lampe(k), F) << k;
  GleisKontaktListe.SetBelegt(1, false);
  TZeitBasis::Instanz().Vorruecken(500);
  EXPECT_EQ(Lampe(1), QColor(Qt::gray));
  QTest::mouseClick(W.SchliessenBtn, Qt::LeftButton);
  EXPECT_FALSE(W.IB1_RM_Timer.Enabled());
  GleisKontaktListe.SetBelegt(2, true);
  TZeitBasis::Instanz().Vorruecken(1000);
  EXPECT_EQ(Lampe(2), QColor(Qt::gray));
  W.show();
  EXPECT_TRUE(W.IB1_RM_Timer.Enabled());
  W.close();
  EXPECT_FALSE(W.IB1_RM_Timer.Enabled()) << "the window's own close stops the timer as well";
  for (int k : {1, 2, 17, 40, 41, 96}) GleisKontaktListe.SetBelegt(k, false);
}

TEST(IntelliboxSeiten, LokSeiteSchaltetFunktionenLichtRichtungUndStop) {
  TAufbau A;
  TBusRekorder Bus;
  TProtokolIB1Form &W = A.W();
  W.show();
  W.PageControl1->setCurrentIndex(1);
  TZug *Z1 = A.Zug(3), *Z2 = A.Zug(3), *Fremd = A.Zug(4);
  Z2->Funktion[3] = true;
  auto Speeds = [&](int Von = 0) {
    QList<QPair<int, int>> L;
    const auto E = Bus.Von(WM_LOKSPEED);
    for (int i = Von; i < E.size(); ++i) L << qMakePair(int(E[i].WParam), int(E[i].LParam));
    return L;
  };

  // F3: every train with address 3 toggles, each once on the bus (the panel's number as lParam)
  QTest::mouseClick(W.FunktionPanels[2], Qt::LeftButton);
  EXPECT_TRUE(Z1->Funktion[3]);
  EXPECT_FALSE(Z2->Funktion[3]);
  EXPECT_FALSE(Fremd->Funktion[3]);
  EXPECT_EQ(Speeds(), (QList<QPair<int, int>>{{Z1->ZugIndex, 3}, {Z2->ZugIndex, 3}}));
  EXPECT_EQ(Farbe(W.FunktionPanels[2]), QColor(Qt::red));
  QTest::mouseClick(W.FunktionPanels[2], Qt::LeftButton);
  EXPECT_EQ(Farbe(W.FunktionPanels[2]), Knopf());
  EXPECT_FALSE(Z1->Funktion[3]);

  // the light also applies the speed in SpeedEdit
  int n = int(Bus.Von(WM_LOKSPEED).size());
  QTest::mouseClick(W.LichtPanel, Qt::LeftButton);
  EXPECT_EQ(Farbe(W.LichtPanel), QColor(Qt::yellow));
  for (TZug *Z : {Z1, Z2}) {
    EXPECT_TRUE(Z->Funktion[0]);
    EXPECT_EQ(Z->Speed, 120);
  }
  EXPECT_EQ(Fremd->Speed, 0);
  EXPECT_EQ(Speeds(n), (QList<QPair<int, int>>{{Z1->ZugIndex, 120}, {Z2->ZugIndex, 120}}));
  QTest::mouseClick(W.LichtPanel, Qt::LeftButton);
  EXPECT_FALSE(Z1->Funktion[0]);
  EXPECT_EQ(Farbe(W.LichtPanel), Knopf());

  // the direction buttons: label, speed 0, the train's direction
  struct TFall {
    QPushButton *Knopf;
    bool Richtung;
    const char *Label;
  };
  const TFall Faelle[] = {{W.RechtsSpeedButton, true, "-->"},
                          {W.UmkehrSpeedButton, false, "<--"},
                          {W.UmkehrSpeedButton, true, "-->"},
                          {W.LinksSpeedButton, false, "<--"}};
  for (const TFall &F : Faelle) {
    W.SpeedEdit->setText(QStringLiteral("50"));
    Z1->Speed = 50;
    n = int(Bus.Von(WM_LOKSPEED).size());
    QTest::mouseClick(F.Knopf, Qt::LeftButton);
    EXPECT_EQ(W.IBTestRichtung, F.Richtung) << F.Label;
    EXPECT_EQ(W.RichtungLabel->text(), QLatin1String(F.Label));
    EXPECT_EQ(W.SpeedEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(Z1->Richtung, F.Richtung ? 1 : 0);
    EXPECT_EQ(Z1->Speed, 0);
    EXPECT_EQ(Speeds(n), (QList<QPair<int, int>>{{Z1->ZugIndex, 0}, {Z2->ZugIndex, 0}}));
  }

  // "Speed" takes the low 8 bits, the stop button sends 0
  W.SpeedEdit->setText(QStringLiteral("300"));
  QTest::mouseClick(W.SpeedButton, Qt::LeftButton);
  EXPECT_EQ(Z1->Speed, 300 & 0xFF);
  n = int(Bus.Von(WM_LOKSPEED).size());
  QTest::mouseClick(W.StopSpeedButton, Qt::LeftButton);
  EXPECT_EQ(W.SpeedEdit->text(), QStringLiteral("0"));
  EXPECT_EQ(Speeds(n), (QList<QPair<int, int>>{{Z1->ZugIndex, 0}, {Z2->ZugIndex, 0}}));
}

TEST(IntelliboxSeiten, FelderNehmenNurZiffernUndLeereFelderMeldenSich) {
  TAufbau A;
  TBusRekorder Bus;
  TProtokolIB1Form &W = A.W();
  W.show();
  A.Zug(3);
  for (QLineEdit *E : {W.AdresseEdit, W.SpeedEdit, W.MagnetArtAdresseEdit, W.KontaktNrEdit, W.MagnetArtEdit}) {
    E->setText(QStringLiteral("1"));
    E->setFocus();
    E->end(false);
    QTest::keyClicks(E, QStringLiteral("2a-3 "));
    QTest::keyClick(E, Qt::Key_Backspace);
    EXPECT_EQ(E->text(), QStringLiteral("123")) << E->objectName().toStdString();
  }
  // an empty field: the conversion error's box, nothing done
  W.AdresseEdit->clear();
  A.P.Dialoge.Erwarte(QStringLiteral("'' ist kein gültiger Integerwert"));
  QTest::mouseClick(W.SpeedButton, Qt::LeftButton);
  EXPECT_EQ(A.P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_TRUE(Bus.Von(WM_LOKSPEED).isEmpty());
  W.MagnetArtAdresseEdit->clear();
  A.P.Dialoge.Erwarte(QStringLiteral("'' ist kein gültiger Integerwert"));
  QTest::mouseClick(W.MagnetArtPanel, Qt::LeftButton);
  EXPECT_EQ(A.P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_TRUE(Bus.Von(WM_MAG).isEmpty());
  EXPECT_EQ(Farbe(W.MagnetArtPanel), QColor(Qt::red));
}

TEST(IntelliboxSeiten, MagnetSeiteFaerbtUndSendetWM_MAG) {
  TAufbau A;
  TBusRekorder Bus;
  TProtokolIB1Form &W = A.W();
  W.show();
  W.PageControl1->setCurrentIndex(2);
  QTest::mouseClick(W.MagnetArtPanel, Qt::LeftButton);
  EXPECT_EQ(Farbe(W.MagnetArtPanel), QColor(Qt::green));
  QTest::mouseClick(W.MagnetArtPanel, Qt::LeftButton);
  EXPECT_EQ(Farbe(W.MagnetArtPanel), QColor(Qt::red));
  const auto M = Bus.Von(WM_MAG);
  ASSERT_EQ(M.size(), 2);
  EXPECT_EQ(M[0].WParam, 10);
  EXPECT_EQ(M[0].LParam, 0);
  EXPECT_EQ(M[1].LParam, 1);
}

TEST(IntelliboxSeiten, TestMessageSetztKontakteUndSchaltetMitXTrnt) {
  TAufbau A;
  TBusRekorder Bus;
  TProtokolIB1Form &W = A.W();
  ASSERT_TRUE(Verbindung_Speichern(A.VerbindungDatei(), A.Fake.Port(), QStringLiteral("19200")));
  W.show();
  W.PageControl1->setCurrentIndex(4);
  // contact numbers out of 1..96 change nothing
  for (const char *Nr : {"0", "97"}) {
    W.KontaktNrEdit->setText(QLatin1String(Nr));
    W.KontaktNrBesetztCheckbox->setChecked(true);
    const QString Log = W.ProtokolIBMemo->toPlainText();
    QTest::mouseClick(W.KontaktNrBtn, Qt::LeftButton);
    EXPECT_EQ(W.ProtokolIBMemo->toPlainText(), Log) << Nr;
  }
  for (int k = 1; k <= 96; ++k) ASSERT_FALSE(GleisKontaktListe.Belegt(k)) << k;
  W.KontaktNrEdit->setText(QStringLiteral("5"));
  QTest::mouseClick(W.KontaktNrBtn, Qt::LeftButton);
  EXPECT_TRUE(GleisKontaktListe.Belegt(5));
  EXPECT_TRUE(W.ProtokolIBMemo->toPlainText().endsWith(QStringLiteral("Kontakt Besetzt 5")));
  W.KontaktNrBesetztCheckbox->setChecked(false);
  QTest::mouseClick(W.KontaktNrBtn, Qt::LeftButton);
  EXPECT_FALSE(GleisKontaktListe.Belegt(5));

  QTest::mouseClick(W.MagnetArtBesetztCheckbox, Qt::LeftButton, {}, QPoint(8, W.MagnetArtBesetztCheckbox->height() / 2));
  EXPECT_EQ(W.MagnetArtBesetztCheckbox->text(), QStringLiteral("Grun"));
  ASSERT_TRUE(A.Verbinden(Bus));
  QTest::mouseClick(W.PowerOn, Qt::LeftButton);
  ASSERT_TRUE(W.Station.IBPowerAn);
  W.MagnetArtEdit->setText(QStringLiteral("5"));
  QTest::mouseClick(W.MagnetArtBtn, Qt::LeftButton);
  EXPECT_TRUE(BisMitStation([&] { return A.Fake.Box.Weiche(5) == 1; })) << "switched at once, not by the poll";
  QTest::mouseClick(W.MagnetArtBesetztCheckbox, Qt::LeftButton, {}, QPoint(8, W.MagnetArtBesetztCheckbox->height() / 2));
  EXPECT_EQ(W.MagnetArtBesetztCheckbox->text(), QStringLiteral("Rot"));
  QTest::mouseClick(W.MagnetArtBtn, Qt::LeftButton);
  EXPECT_TRUE(BisMitStation([&] { return A.Fake.Box.Weiche(5) == 0; }));
}

}  // namespace KALVATRON_DATEI
