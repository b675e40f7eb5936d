// The Central Station 2 window in the started program, on one bus with the main window, against the
// fake station: connect, the nested log-on exchange with the vehicle database, the contact page and
// its captions, power on at start, the project name, disconnect and a refused port.

#include "FakeCs2.h"
#include "KalvatronFormTestHilfe.h"
#include "TestProgramm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "gleisbild/GleisKontaktListe.h"
#include "zentralen/cs2/ProtokolCS2Form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

std::string Text(const QStringList &L) { return L.join(QStringLiteral(" | ")).toStdString(); }

struct Cs2Anmeldung : ::testing::Test {
  TTestProgramm Programm{{"Kalvatron"}, false};
  bool Gestartet = (KalvatronProgrammStarten(Programm), true);
  TTestNachbarn Nachbarn;
  TBusRekorder Bus{"Cs2Bus"};
  TFakeCs2 Fake;
  TProtokolCS2Form &W = *ProtokolCS2Form;

  void SetUp() override {
    ASSERT_TRUE(ProtokolCS2Form);
    ASSERT_TRUE(Fake.Starten());
    W.Station.CS2Ip = QStringLiteral("127.0.0.1");
    W.Station.CS2Port = Fake.Port();
    CentraleTyp = 4;
    AnzahlGleiskontakte = 20;
  }
  bool Bis(const std::function<bool()> &B, qint64 Max = 20000) { return BisMitCs2(&Fake, B, Max); }
  bool Verbinden() {
    NachrichtAnAlle(WM_VERBINDEN, 4, 0);
    return Bis([&] { return W.Station.CS2Verbunden && Fake.Verbunden(); }, 4000);
  }
  QStringList Memo(QPlainTextEdit *M) const { return M->toPlainText().split(QLatin1Char('\n')); }
  QStringList Knoepfe() const {
    QStringList L;
    for (QRadioButton *B : W.S88RadioButtons) L << B->text() + (B->isChecked() ? QStringLiteral("*") : QString());
    return L;
  }
};

QStringList Abfragen(int Anzahl) {
  QStringList L;
  for (int k = 1; k <= Anzahl; ++k) L << Cs2Hex(Cs2RueckmeldungAbfrage(k));
  return L;
}

} // namespace

TEST_F(Cs2Anmeldung, AustauschMitDemHauptfensterKontakteUndPowerBeimStart) {
  Nachbarn.DatenbankLeer = false;
  Nachbarn.Loks = {{3, 1, 28, false}, {0, 2, 14, false}, {78, 2, 128, false}, {5, 1, 27, true}, {1000, 0, 14, false}};
  // A train stands on contact 20, beyond the first 16, its device reporting occupied as 0xFF.
  Fake.Kontakte = {{2, 1}, {16, 1}, {20, 0xFF}};
  NachrichtAnAlle(WM_POWERONSTART, 4, 1);
  ASSERT_TRUE(Verbinden());
  ASSERT_TRUE(Bis([&] { return Fake.Empfangen().size() >= 21 && Fake.Ausstehend() == 0; }, 2000));

  // A query for every one of the project's 20 contacts, then "go".
  EXPECT_EQ(Text(Fake.Frames()), Text(Abfragen(20) << Cs2Hex(Cs2PowerFrame(true))));
  // The exchange on the bus: the end marks answered, the contact count, the queries.
  // (The recorder, last on the bus, sees each broadcast after the ones it caused.)
  EXPECT_EQ(Bus.Nur({WM_VERBUNDEN, WM_LOK_DATEN_CHANGE_1, WM_LOK_DATEN_CHANGE_2, WM_S88_MAX, WM_S88_ABFRAGE}),
            (QList<TBusRekorder::TEintrag>{{WM_LOK_DATEN_CHANGE_2, 0, 0},
                                           {WM_LOK_DATEN_CHANGE_1, 0, 0},
                                           {WM_S88_ABFRAGE, 4, 0},
                                           {WM_S88_MAX, 4, 20},
                                           {WM_VERBUNDEN, 4, 0}}));
  EXPECT_EQ(Bus.Paare(WM_LOK_DATEN_1), (QList<QPair<int, int>>{{3, 1}, {78, 2}, {1000, 0}, {999, 0}}));
  const CS2LOKRecord &L3 = W.Station.CS2LokTabelle[3];
  EXPECT_EQ(L3.Protocol, 1);
  EXPECT_EQ(L3.Fahrstufen, 28);
  EXPECT_EQ(L3.Schrittweite, 37);
  EXPECT_EQ(W.Station.CS2LokTabelle[78].Protocol, 2);
  EXPECT_EQ(W.Station.CS2LokTabelle[78].Schrittweite, 8);
  EXPECT_EQ(W.Station.CS2LokTabelle[5].Fahrstufen, 14); // sold: not sent
  EXPECT_EQ(W.Station.CS2LoksVST.size(), 3);            // the test locomotive, 78 and 1000

  // The window: caption, messages, status bar; the contact page, one column, the answers shown.
  EXPECT_EQ(W.VerbindenButton->text(), "&Zentrale trennen");
  EXPECT_TRUE(Memo(W.CS2MeldungenMemo).contains("IP 127.0.0.1 verbunden"));
  EXPECT_EQ(W.StatusPanel[0]->text(), "Verbunden");
  EXPECT_EQ(W.StatusPanel[1]->text(), "IP 127.0.0.1");
  ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_RECIEVE_POWERON) == 1; }, 2000));
  EXPECT_EQ(Bus.Anzahl(WM_S88_CHANGE), 20);
  // The plan sees the train on 20 as the automatic mode will.
  EXPECT_TRUE(GleisKontaktListe.Belegt(20));
  EXPECT_TRUE(GleisKontaktListe.Belegt(16));
  EXPECT_FALSE(GleisKontaktListe.Belegt(19));
  QStringList Soll;
  for (int n = 1; n <= 16; ++n) Soll << (n == 2 || n == 16 ? QStringLiteral("%1Besetzt*") : QStringLiteral("%1 Frei")).arg(n);
  EXPECT_EQ(Text(Knoepfe()), Text(Soll));
  EXPECT_EQ(W.S88RadioButtons.first()->objectName(), "S88RadioButton1");
  EXPECT_EQ(W.S88RadioButtons.first()->geometry().topLeft(), QPoint(20, 50));
  EXPECT_EQ(W.S88RadioButtons.last()->geometry().topLeft(), QPoint(20, 50 + 20 * 15));
  EXPECT_EQ(W.StatusPanel[3]->text(), "Power - ON");

  // A feedback event frees contact 2; a contact of no button changes nothing on the page.
  Fake.Rueckmeldung(2, 0);
  Fake.Rueckmeldung(40, 1);
  ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_S88_CHANGE) == 22; }, 2000));
  EXPECT_EQ(W.S88RadioButtons[1]->text(), "2 Frei");
  EXPECT_FALSE(W.S88RadioButtons[1]->isChecked());
  EXPECT_EQ(W.S88RadioButtons.size(), 16);

  // A second contact count builds nothing more but asks again, every one of them.
  Fake.AufzeichnungLeeren();
  NachrichtAnAlle(WM_S88_MAX, 4, 96);
  ASSERT_TRUE(Bis([&] { return Fake.Empfangen().size() >= 96; }, 2000));
  EXPECT_EQ(Text(Fake.Frames()), Text(Abfragen(96)));
  EXPECT_EQ(W.S88RadioButtons.size(), 16);
}

TEST_F(Cs2Anmeldung, LeereDatenbankSendetNichts) {
  Nachbarn.DatenbankLeer = true;
  ASSERT_TRUE(Verbinden());
  EXPECT_FALSE(Bis([&] { return !Fake.Empfangen().isEmpty(); }, 500));
  EXPECT_EQ(Bus.Anzahl(WM_S88_MAX), 0);
  EXPECT_TRUE(W.S88RadioButtons.isEmpty());
}

TEST_F(Cs2Anmeldung, FahrenSchaltenUndTrennen) {
  ASSERT_TRUE(Verbinden());
  Fake.AufzeichnungLeeren();
  NachrichtAnAlle(WM_LOKDIR, 3, 1);
  NachrichtAnAlle(WM_LOKDIR, 3, 0);
  NachrichtAnAlle(WM_MAG, 12, 1);
  NachrichtAnAlle(WM_POWERON, 4, 0);
  NachrichtAnAlle(WM_POWERON, 3, 0); // another station's
  ASSERT_TRUE(Bis([&] { return Fake.Empfangen().size() >= 4 && Fake.Ausstehend() == 0; }, 2000));
  EXPECT_EQ(Text(Fake.Frames()), "00 0A 03 00 05 00 00 C0 03 01 00 00 00 | 00 0A 03 00 05 00 00 C0 03 02 00 00 00 | "
                                 "00 16 03 00 06 00 00 38 0B 01 01 00 00 | 00 00 03 00 05 00 00 00 00 01 00 00 00");
  // Another client's frames become reports on the bus.
  Fake.FremderBefehl(0x05, 0xC003, 5, {2});
  Fake.FremderBefehl(0x0B, 0x380B, 6, {1, 1});
  ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_MAG_CHANGE) == 1; }, 2000));
  EXPECT_EQ(Bus.Paare(WM_LOKDIR_CHANGE), (QList<QPair<int, int>>{{3, 0}}));
  EXPECT_EQ(Bus.Paare(WM_MAG_CHANGE), (QList<QPair<int, int>>{{12, 1}}));

  // Disconnect: power off at once, the socket closed 500 ms later.
  Fake.AufzeichnungLeeren();
  const qint64 T0 = TZeitBasis::Instanz().Jetzt();
  NachrichtAnAlle(WM_TRENNEN, 4, 0);
  ASSERT_TRUE(Bis([&] { return Fake.Empfangen().size() == 1; }, 400));
  EXPECT_EQ(Text(Fake.Frames()), "00 00 03 00 05 00 00 00 00 00 00 00 00");
  EXPECT_TRUE(W.Station.CS2Verbunden);
  ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_GETRENNT, 4) == 1; }, 2000));
  EXPECT_GE(TZeitBasis::Instanz().Jetzt() - T0, 500);
  EXPECT_EQ(W.VerbindenButton->text(), "&Mit Zentrale verbinden");
  EXPECT_EQ(W.StatusPanel[0]->text(), "Nicht verbunden");
  EXPECT_EQ(Memo(W.CS2MeldungenMemo).last(), "Nicht verbunden");
}

TEST_F(Cs2Anmeldung, ProjektnameImFenstertitel) {
  NachrichtAnAlle(WM_PROJEKTNAME, 0, 3, QStringLiteral("Andere")); // another station's
  NachrichtAnAlle(WM_PROJEKTNAME, 0, 4, QStringLiteral("Anlage"));
  EXPECT_EQ(W.Station.CS2ProjektName, "Anlage");
  EXPECT_EQ(W.windowTitle(), QString::fromUtf8("Projekt : Anlage --  Protokol : Märklin Central Station 2"));
}

TEST_F(Cs2Anmeldung, AbgewiesenerPortGibtDieMeldungDesHauptfensters) {
  Fake.Ablehnen();
  for (int i = 0; i < 3; ++i) Programm.Dialoge.Erwarte(QString::fromUtf8("Zentrale könnte nich verbunden werden!!"));
  NachrichtAnAlle(WM_VERBINDEN, 4, 0);
  ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_VERBINDENERROR, 0) == 1; }, 10000));
  EXPECT_EQ(Bus.Anzahl(WM_VERBINDENERROR, 4), 2);
  EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0);
  EXPECT_TRUE(Memo(W.InfoMemo).contains("CS2ClientSocketError!! 1"));
  EXPECT_TRUE(Memo(W.InfoMemo).contains("CS2ClientSocketError!! 2"));
  EXPECT_EQ(Memo(W.CS2MeldungenMemo).count(QString::fromUtf8("Verbindung nicht möglich")), 3);
  EXPECT_EQ(W.CentraleLabel->text(), "Nicht verbunden");
}

}  // namespace KALVATRON_DATEI
