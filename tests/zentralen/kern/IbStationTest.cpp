// The Intellibox station kernel on its own, on the scripted port and the virtual clock: the log-on
// steps and their timing, the port settings of a connect, the poll cycle and its reports, the send
// queue and the box's result codes, failed, late and noisy exchanges, a lost link, the disconnect,
// and the replay of a recorded exchange.

#include "FakeIntellibox.h"
#include "LogBuchRekorder.h"
#include "core/StartFensterDienst.h"
#include "core/StationsVerbindung.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ib/IbStation.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

class TStartRekorder : public TStartFensterDienst {
public:
  TStartRekorder() : FVorher(StartFensterDienstSetzen(this)) {}
  ~TStartRekorder() override { StartFensterDienstSetzen(FVorher); }
  QStringList Log;
  QStringList Info;
  int Verborgen = 0;
  void LogMeldung(const QString &Text) override { Log << QStringLiteral("*") + Text; }
  void LogZeile(const QString &Text) override { Log << Text; }
  void LogSternAnhaengen() override {
    if (Log.isEmpty()) Log << QString();
    Log.last() += QLatin1Char('*');
  }
  void InfoZeile(const QString &Text) override { Info << Text; }
  void Verbergen() override { ++Verborgen; }

private:
  TStartFensterDienst *FVorher;
};

// Records what the kernel shows (its broadcasts go to the bus).
class TZiel : public TIBStationsZiel {
public:
  TIBStation *Station = nullptr;
  QStringList Protokolle;
  QStringList Meldungen;
  int Unbekannt = 0;     // power shown as unknown
  QList<bool> Verbunden; // the connect button's state, in order
  QMap<int, QString> Panels;
  QList<bool> PowerAnzeige;
  QList<bool> Heiss;
  int Kontakte = 96;
  QMap<int, int> Kontakt;
  QList<int> KontaktFolge;
  bool Zugdaten = true;
  QList<TLokDaten> Lokdaten;
  QMap<int, QList<int>> Zuege9_16; // address -> ZugIndex
  QMap<int, quint8> F9bis16;
  int Gezeigt = 0;

  void Protokoll(const QString &Zeile) override { Protokolle << Zeile; }
  void StatusPanel(int Panel, const QString &Text) override { Panels[Panel] = Text; }
  void PowerAnzeigen(bool An) override { PowerAnzeige << An; }
  void HeissAnzeigen(bool H) override { Heiss << H; }
  void VersionAnzeigen() override {}
  void FensterZeigen() override { ++Gezeigt; }
  std::function<void()> BeiMeldung; // called as a box opens
  void Meldung(const QString &Text) override {
    Meldungen << Text;
    if (BeiMeldung) BeiMeldung();
  }
  void PowerUnbekannt() override { ++Unbekannt; }
  void VerbundenAnzeigen(bool V) override { Verbunden << V; }
  int AnzahlGleiskontakte() override { return Kontakte; }
  void SetKontakt(int Nr, int State) override {
    Kontakt[Nr] = State;
    KontaktFolge << Nr;
  }
  bool ZugdatenGeladen() override { return Zugdaten; }
  void LokDatenGeaendert(const TLokDaten &D) override { Lokdaten << D; }
  QList<int> ZuegeMitFunktionen9_16(int Adresse) override { return Zuege9_16.value(Adresse); }
  void Funktionen9_16Setzen(int ZugIndex, quint8 Bits) override { F9bis16[ZugIndex] = Bits; }
};

class IbStation : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Ordner.isValid());
    FAlterPfad = ProgrammPfad();
    ProgrammPfadSetzen(Ordner.path() + QLatin1Char('/'));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Ordner.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Ordner.path() + QStringLiteral("/settings"));
    DateiSchreiben(QStringLiteral("/dev/ttyIB0"), QStringLiteral("19200"));
    Ziel.Station = &Station;
  }
  void TearDown() override { ProgrammPfadSetzen(FAlterPfad); }

  void DateiSchreiben(const QString &Port, const QString &Baud) {
    QDir().mkpath(Ordner.path() + QStringLiteral("/Data"));
    ASSERT_TRUE(Verbindung_Speichern(Ordner.path() + QStringLiteral("/Data/Verbindung.ib1"), Port, Baud));
  }
  void Vor(qint64 Ms) { TZeitBasis::Instanz().Vorruecken(Ms); }
  // Connect and run the log-on to its end (ticks at 3 s, 6 s, then 1 s apart); power on by the box.
  void Anmelden() {
    Box.PowerSetzen(true);
    Station.Verbinden();
    Vor(3000);
    Vor(3000);
    ASSERT_TRUE(Station.IBVerbunden);
    Vor(4000);
    ASSERT_FALSE(Station.IB1AnmeldenTimer.Enabled());
  }
  QList<QByteArray> Mit(quint8 Op) const { return Box.BefehleMit(Op); }

  QTemporaryDir Ordner;
  TLogBuchRekorder LogBuch;
  TStartRekorder Start;
  TFakeIntelliboxModell Box;
  TIBSkriptPort Port{Box};
  TZiel Ziel;
  TIBStation Station{Port, Ziel};
  TIBBusFenster Bus{Station};
  QString FAlterPfad;
};

TEST_F(IbStation, AnmeldungSchritteUndTakt) {
  Station.IBPowerOnByStart = true;
  Station.Verbinden();
  Vor(2999);
  EXPECT_FALSE(Port.IstOffen());
  Vor(1);
  EXPECT_TRUE(Port.IstOffen()) << "step 0 opens the port at 3 s";
  EXPECT_TRUE(Mit(0xA0).isEmpty());
  Vor(3000);
  EXPECT_EQ(Mit(0xA0).size(), 1) << "step 1 asks the version at 6 s";
  EXPECT_TRUE(Station.IBVerbunden);
  EXPECT_TRUE(Station.ClientThread.Laeuft());
  EXPECT_EQ(Bus.Texte, QStringList{QStringLiteral("WM_VERBUNDEN")});
  EXPECT_TRUE(Ziel.Protokolle.contains(QStringLiteral("ItellyBox / Twin-Center ist verbunden")));
  EXPECT_EQ(Ziel.Panels.value(1), QStringLiteral("Connected to /dev/ttyIB0"));
  EXPECT_EQ(Ziel.Panels.value(2), QStringLiteral("IB Serial - 0102030405"));
  EXPECT_EQ(Station.VersionTexte[0], QStringLiteral("SPU  2.001"));
  EXPECT_EQ(Station.IB1AnmeldenTimer.Interval(), 1000);
  EXPECT_EQ(Start.Log.value(0), QStringLiteral("*"));
  Vor(1000);
  EXPECT_EQ(Mit(0xA7).size(), 1) << "step 2: power on by the start";
  EXPECT_TRUE(Start.Log.last().endsWith(QStringLiteral("***** PowerOn *****")));
  EXPECT_TRUE(Station.IBPowerAn);
  Vor(1000);
  EXPECT_EQ(Mit(0x99).size(), 1) << "step 3: XSensOff";
  EXPECT_FALSE(Bus.Texte.contains(QStringLiteral("WM_VERBINDENFERTIG")));
  Vor(1000);
  EXPECT_EQ(Bus.Texte.last(), QStringLiteral("WM_VERBINDENFERTIG"));
  EXPECT_EQ(Start.Verborgen, 0);
  Vor(1000);
  EXPECT_EQ(Start.Verborgen, 1);
  EXPECT_FALSE(Station.IB1AnmeldenTimer.Enabled());
  // the poll ran every 50 ms meanwhile; the power is reported once, not at every status answer
  EXPECT_GE(Mit(0xA2).size(), 70);
  EXPECT_EQ(Bus.PowerMeldungen, QList<bool>{true});
  Box.PowerSetzen(false);
  Vor(500);
  Box.PowerSetzen(true);
  Vor(500);
  EXPECT_EQ(Bus.PowerMeldungen, (QList<bool>{true, false, true})) << "each change once";
}

TEST_F(IbStation, FehlenderPortMeldetUndGibtAuf) {
  DateiSchreiben(QStringLiteral("ttyUSB7"), QStringLiteral("19200"));
  Station.Verbinden();
  Vor(3000);
  const QString Text = QStringLiteral("ttyUSB7 Existiert nicht !!\r Bitte Comport Auswählen");
  EXPECT_EQ(Start.Log, QStringList{Text});
  EXPECT_EQ(Ziel.Meldungen, QStringList{Text});
  EXPECT_EQ(Start.Verborgen, 1);
  EXPECT_EQ(Ziel.Gezeigt, 1);
  EXPECT_EQ(Bus.Texte, QStringList{QStringLiteral("WM_VERBINDENERROR")});
  EXPECT_FALSE(Station.IB1AnmeldenTimer.Enabled());
}

TEST_F(IbStation, OhneVersionsantwortDreimalDannFehlerAuchNachFrueherErfolg) {
  for (int Runde = 0; Runde < 2; ++Runde) {
    SCOPED_TRACE(Runde == 0 ? "first log-on" : "after a successful log-on");
    if (Runde == 1) {
      Anmelden();
      Station.Trennen();
      Vor(1000);
      ASSERT_FALSE(Station.IBVerbunden);
      Bus.Texte.clear();
    }
    Box.StoerungSetzen(0xA0, TFakeIntelliboxModell::TStoerung::Stille, 2);
    Box.BefehleLeeren();
    Station.Verbinden();
    const int Takt = Station.IB1AnmeldenTimer.Interval();
    int Ticks = 0;
    while (Bus.Texte.isEmpty() && Ticks < 10) {
      Vor(Takt);
      ++Ticks;
    }
    EXPECT_EQ(Mit(0xA0).size(), 2) << "the version is asked twice";
    EXPECT_EQ(Station.IBAnmeldeVersuche, 3) << "the third tick of step 1 gives up";
    EXPECT_EQ(Bus.Texte, QStringList{QStringLiteral("WM_VERBINDENERROR")});
    EXPECT_FALSE(Station.IBVerbunden);
    EXPECT_FALSE(Station.ClientThread.Laeuft());
    EXPECT_FALSE(Station.IB1AnmeldenTimer.Enabled());
    EXPECT_EQ(Port.Verworfen > 0, true) << "the missing answer purges the port";
  }
}

struct TPortFall {
  const char *Name;
  const char *Datei; // port line of the file; nullptr: no file
  QMap<QString, QString> Werte;
  const char *Port;
  int Baud;
  const char *StopBits, *Parity, *FlowControl;
  bool Hinweis;
};

TEST_F(IbStation, PortEinstellungenAusVorgabeDateiUndQSettings) {
  const TPortFall Faelle[] = {
      {"ohne Datei", nullptr, {}, "COM1", 19200, "2", "None", "Custom", false},
      {"Datei", "ttyUSB1", {}, "ttyUSB1", 9600, "2", "None", "Custom", false},
      {"QSettings", "ttyUSB1",
       {{"Port", "/dev/ttyS3"}, {"BaudRate", "38400"}, {"StopBits", "1"}, {"parity", "x"}, {"FlowControl", "hardware"}},
       "/dev/ttyS3", 38400, "1", "None", "Hardware", false},
      {"unbekannte Paritaet", "ttyUSB1", {{"Parity", "Lila"}}, "ttyUSB1", 9600, "2", "None", "Custom", true},
  };
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Name);
    QFile::remove(Ordner.path() + QStringLiteral("/Data/Verbindung.ib1"));
    if (F.Datei) DateiSchreiben(QString::fromLatin1(F.Datei), QStringLiteral("9600"));
    {
      QSettings S(QStringLiteral("Kalvatron"), QStringLiteral("Kalvatron"));
      S.clear();
      for (auto i = F.Werte.cbegin(); i != F.Werte.cend(); ++i) S.setValue(i.key(), i.value());
    }
    const int LogVorher = int(LogBuch.Zeilen().size());
    Station.Verbinden();
    EXPECT_EQ(Station.Einstellungen.Port, QString::fromLatin1(F.Port));
    EXPECT_EQ(Station.Einstellungen.BaudRate, F.Baud);
    EXPECT_EQ(Station.Einstellungen.StopBits, QString::fromLatin1(F.StopBits));
    EXPECT_EQ(Station.Einstellungen.DataBits, QStringLiteral("8"));
    EXPECT_EQ(Station.Einstellungen.Parity, QString::fromLatin1(F.Parity));
    EXPECT_EQ(Station.Einstellungen.FlowControl, QString::fromLatin1(F.FlowControl));
    EXPECT_EQ(LogBuch.Zeilen().size() > LogVorher, F.Hinweis) << LogBuch.Zeilen().join(QLatin1Char('|')).toStdString();
  }
  // "COM1" names no device here: step 0 reports it missing
  QFile::remove(Ordner.path() + QStringLiteral("/Data/Verbindung.ib1"));
  QSettings(QStringLiteral("Kalvatron"), QStringLiteral("Kalvatron")).clear();
  Station.Verbinden();
  Vor(3000);
  EXPECT_TRUE(Ziel.Meldungen.value(0).startsWith(QStringLiteral("COM1 Existiert nicht !!")));
  EXPECT_TRUE(QFile::exists(Ordner.path() + QStringLiteral("/Data/Verbindung.ib1")) == false)
      << "the connect reads the file, it does not make it";
}

TEST_F(IbStation, VerbindungsdateiMitVorgabenUndFehlendenZeilen) {
  const QString Datei = Ordner.path() + QStringLiteral("/neu/Data/Verbindung.ib1");
  QString Port, Baud;
  ASSERT_TRUE(Verbindung_Einlesen(Datei, Port, Baud));
  EXPECT_EQ(Port, QStringLiteral("COM1"));
  EXPECT_EQ(Baud, QStringLiteral("19200"));
  QByteArray Bytes;
  ASSERT_TRUE(DateiLesen(Datei, Bytes));
  EXPECT_EQ(Bytes, QByteArray("Verbindung mit IntellyBox 1 - Twin-Center \r\nCOM1\r\n19200\r\n"));
  // a file of the title alone: the missing lines read as empty, the file stays as it is
  ASSERT_TRUE(DateiAtomarSchreiben(Datei, QByteArray("Titel\r\n")));
  ASSERT_TRUE(Verbindung_Einlesen(Datei, Port, Baud));
  EXPECT_TRUE(Port.isEmpty());
  EXPECT_TRUE(Baud.isEmpty());
  ASSERT_TRUE(DateiLesen(Datei, Bytes));
  EXPECT_EQ(Bytes, QByteArray("Titel\r\n"));
  // saved and read back
  ASSERT_TRUE(Verbindung_Speichern(Datei, QStringLiteral("/dev/ttyUSB3"), QStringLiteral("38400")));
  ASSERT_TRUE(Verbindung_Einlesen(Datei, Port, Baud));
  EXPECT_EQ(Port, QStringLiteral("/dev/ttyUSB3"));
  EXPECT_EQ(Baud, QStringLiteral("38400"));
}

TEST_F(IbStation, RueckmeldungenWeichenUndStatus) {
  Anmelden();
  // module 6 with 96 contacts, 0x80 0x01: its first and 16th contact occupied
  Box.SensorSetzen(6, 0x80, 0x01);
  Box.SensorSetzen(7, 0xFF, 0xFF);
  Vor(50);
  ASSERT_EQ(Ziel.KontaktFolge.size(), 16);
  EXPECT_EQ(Ziel.KontaktFolge.first(), 81);
  EXPECT_EQ(Ziel.KontaktFolge.last(), 96);
  for (int k = 81; k <= 96; ++k) EXPECT_EQ(Ziel.Kontakt.value(k), (k == 81 || k == 96) ? 1 : 0) << k;
  EXPECT_FALSE(Ziel.Kontakt.contains(97)) << "module 7 lies beyond 96 contacts";
  // with 90 contacts module 6 is ignored as a whole
  Ziel.Kontakte = 90;
  Ziel.KontaktFolge.clear();
  Box.SensorSetzen(6, 0xFF, 0xFF);
  Vor(50);
  EXPECT_TRUE(Ziel.KontaktFolge.isEmpty());
  // turnouts: 0xC1 0x05 -> 261 position 1, 0x41 -> position 0, 0x01 nothing
  Bus.Texte.clear();
  Box.WeicheEreignis(261, 1);
  Box.WeicheEreignis(261, 0);
  Vor(50);
  EXPECT_EQ(Bus.Texte, (QStringList{QStringLiteral("WM_MAG_CHANGE 261 1"), QStringLiteral("WM_MAG_CHANGE 261 0")}));
  // the colour is bit 7; bit 6 is only the output: "02 04 c0 04 00" leaves turnout 4 red
  Bus.Texte.clear();
  Box.WeicheEreignisBytes(0x04, 0xC0);
  Box.WeicheEreignisBytes(0x04, 0x00);
  Vor(50);
  EXPECT_EQ(Bus.Texte, (QStringList{QStringLiteral("WM_MAG_CHANGE 4 1"), QStringLiteral("WM_MAG_CHANGE 4 0")}));
  // hot in one cycle, clear in the next: red, then back, "wieder OK" once
  Box.HeissSetzen(true);
  Vor(50);
  Box.HeissSetzen(false);
  Vor(50);
  Vor(50);
  EXPECT_EQ(Ziel.Heiss, (QList<bool>{true, false}));
  EXPECT_EQ(Ziel.Protokolle.count(QStringLiteral("Twin-Center wieder OK")), 1);
  EXPECT_EQ(Ziel.Protokolle.count(QStringLiteral("IB/Twin-Center zu HEIS !!!")), 1);
  // a handheld switches power off: the poll shows it and asks no more events
  Box.PowerSetzen(false);
  Box.BefehleLeeren();
  Vor(50);
  EXPECT_FALSE(Station.IBPowerAn);
  EXPECT_EQ(Ziel.Panels.value(3), QStringLiteral("Power - OFF"));
  Vor(50);
  EXPECT_TRUE(Mit(0xC8).isEmpty());
}

TEST_F(IbStation, LocoNetModulNebenS88ModulBehaeltDieKontakte) {
  Anmelden();
  // "01 20 00 21 80 00 00": module 1 with contact 3, module 33 (LocoNet sensors) with its first
  Box.SensorSetzen(1, 0x20, 0x00);
  Box.SensorSetzen(33, 0x80, 0x00);
  const int LogVorher = int(LogBuch.Zeilen().size());
  Vor(50);
  EXPECT_EQ(Ziel.Kontakt.value(3), 1);
  EXPECT_EQ(Ziel.KontaktFolge.size(), 16) << "module 33 lies beyond the 96 contacts";
  EXPECT_EQ(Station.FehlZyklen, 0);
  EXPECT_EQ(LogBuch.Zeilen().size(), LogVorher) << LogBuch.Zeilen().join(QLatin1Char('|')).toStdString();
  // with 528 contacts module 33 is the layout's too
  Ziel.Kontakte = 528;
  Box.SensorSetzen(33, 0x80, 0x01);
  Vor(50);
  EXPECT_EQ(Ziel.Kontakt.value(513), 1);
  EXPECT_EQ(Ziel.Kontakt.value(528), 1);
}

TEST_F(IbStation, LokMeldungenUndFunktionen9bis16) {
  Anmelden();
  Ziel.Zuege9_16[300] = {4};
  Box.LokF9bisF16Setzen(300, 0x81);
  Box.LokEreignis(3, 20, 1, true, 0x80); // F8 only: r0 0x80 is no end of the list
  Box.LokEreignis(300, 5, 0, false, 0x01);
  Vor(50);
  ASSERT_EQ(Ziel.Lokdaten.size(), 2);
  EXPECT_EQ(Ziel.Lokdaten[0].Adresse, 3);
  EXPECT_EQ(Ziel.Lokdaten[0].Speed, 20);
  EXPECT_EQ(Ziel.Lokdaten[0].Richtung, 1);
  EXPECT_TRUE(Ziel.Lokdaten[0].Funktion[0]);
  EXPECT_TRUE(Ziel.Lokdaten[0].Funktion[8]);
  EXPECT_FALSE(Ziel.Lokdaten[0].Funktion[1]);
  EXPECT_EQ(Ziel.Lokdaten[1].Adresse, 300);
  EXPECT_TRUE(Ziel.Lokdaten[1].Funktion[1]);
  EXPECT_TRUE(Ziel.Protokolle.contains(QStringLiteral("XEvtLok 300")));
  EXPECT_EQ(Ziel.F9bis16.value(4), 0x81);
  // before the trains file is read nothing is handed over, XFunc2Sts is still asked
  Ziel.Zugdaten = false;
  Ziel.F9bis16.clear();
  Box.LokEreignis(300, 7, 1, false, 0);
  Vor(50);
  EXPECT_EQ(Ziel.Lokdaten.size(), 2);
  EXPECT_EQ(Ziel.F9bis16.value(4), 0x81);
}

TIBZug Motorola() {
  TIBZug Z;
  Z.ZugIndex = 2;
  Z.Adresse = 10;
  Z.Speed = 60;
  Z.Richtung = 1;
  Z.Lokdatenformat = 1;
  Z.Folgeadresse1 = 11;
  Z.Folgeadresse2 = 12;
  Z.Folgeadresse3 = 13;
  Z.Funktionen9_16 = true;
  Z.Funktion[0] = true;
  for (int f : {1, 5, 8, 9, 14, 16}) Z.Funktion[size_t(f)] = true;
  return Z;
}

TEST_F(IbStation, WarteschlangeEinesMotorolaZugs) {
  Station.LokFunk(Motorola());
  ASSERT_EQ(Station.BefehlsQueue.size(), 4u);
  const int Adressen[4] = {10, 11, 12, 13};
  const int Befehle[4] = {1, 2, 2, 2};
  // each follow-up carries its four functions in F1..F4
  const std::array<bool, 4> Vier[4] = {{true, false, false, false},
                                       {true, false, false, true},   // F5..F8
                                       {true, false, false, false},  // F9..F12
                                       {false, true, false, true}};  // F13..F16
  for (int i = 0; i < 4; ++i) {
    const TSendenBefehl &B = Station.BefehlsQueue[size_t(i)];
    EXPECT_EQ(B.Adresse, Adressen[i]);
    EXPECT_EQ(B.Befehl, Befehle[i]);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(B.Funktion[size_t(f + 1)], Vier[i][size_t(f)]) << i << " F" << f + 1;
    for (int f = 5; f <= 16; ++f) {
      if (i > 0) {
        EXPECT_FALSE(B.Funktion[size_t(f)]) << i << " F" << f;
      }
    }
    EXPECT_EQ(B.Funktion[0], i == 0);
  }
  // with power off the queue only grows; with power one item per cycle, oldest first
  Station.BefehlsQueue.clear();
  Anmelden();
  Box.PowerSetzen(false);
  Vor(50);
  Station.LokSpeed(Motorola());
  Station.LokSpeed(Motorola());
  Vor(200);
  EXPECT_EQ(Station.BefehlsQueue.size(), 8u);
  EXPECT_TRUE(Mit(0x80).isEmpty());
  Box.PowerSetzen(true);
  Box.BefehleLeeren();
  for (int i = 0; i < 8; ++i) {
    Vor(50);
    EXPECT_EQ(Station.BefehlsQueue.size(), size_t(7 - i));
  }
  const auto Lok = Mit(0x80);
  ASSERT_EQ(Lok.size(), 8);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quint8(Lok[i][2]), Adressen[i]);
    EXPECT_EQ(quint8(Lok[i][4]), 60) << "every address gets the speed";
    EXPECT_EQ(quint8(Lok[i][5]) & 0x30, i == 0 ? 0x30 : 0x20) << "forward; light on the main address only";
  }
  // every accepted XLok is followed by XFunc and XFunc2
  EXPECT_EQ(Mit(0x88).size(), 8);
  EXPECT_EQ(Mit(0x89).size(), 8);
  EXPECT_EQ(quint8(Mit(0x88)[1][4]), 0x09) << "F5 and F8 as F1 and F4 of the first follow-up";
}

TEST_F(IbStation, FolgeadresseNullSendetNichts) {
  TIBZug Z = Motorola();
  Z.Folgeadresse1 = 0;
  Z.Funktionen9_16 = false;
  Anmelden();
  Box.BefehleLeeren();
  Station.LokFunk(Z);
  Vor(50);
  Vor(50);
  EXPECT_TRUE(Station.BefehlsQueue.empty());
  EXPECT_EQ(Mit(0x80).size(), 1);
  EXPECT_EQ(Mit(0x88).size(), 1) << "only the main address' XFunc";
}

struct TCodeFall {
  const char *Name;
  QList<quint8> Codes;
  int Gesendet;   // XLok commands on the wire
  int Zyklen;     // cycles until the item is gone
  bool RoteZeile; // a red log-book line with the box's text
};

TEST_F(IbStation, ErgebnisCodesDerWarteschlange) {
  const TCodeFall Faelle[] = {
      {"0", {0}, 1, 1, false},
      {"0x41 angenommen", {0x41}, 1, 1, false},
      {"2 verworfen", {2}, 1, 1, true},
      {"11 wiederholt und angenommen", {11, 11, 0}, 3, 3, false},
      {"11 viermal verworfen", {11, 11, 11, 11}, 4, 4, true},
  };
  Anmelden();
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Name);
    Box.BefehleLeeren();
    const int LogVorher = int(LogBuch.Zeilen().size());
    Box.LokAntwortenSetzen(F.Codes);
    TIBZug Z;
    Z.Adresse = 3;
    Z.Speed = 40;
    Station.LokSpeed(Z);
    int Zyklen = 0;
    while (!Station.BefehlsQueue.empty() && Zyklen < 10) {
      Vor(50);
      ++Zyklen;
    }
    EXPECT_EQ(Zyklen, F.Zyklen);
    EXPECT_EQ(Mit(0x80).size(), F.Gesendet);
    EXPECT_TRUE(Ziel.Meldungen.isEmpty()) << "no box for a queued command";
    bool Rot = false;
    for (int i = LogVorher; i < LogBuch.Zeilen().size(); ++i)
      if (LogBuch.Stile()[i] == 1 && LogBuch.Zeilen()[i].startsWith(QStringLiteral("Halt Error"))) Rot = true;
    EXPECT_EQ(Rot, F.RoteZeile) << LogBuch.Zeilen().join(QLatin1Char('|')).toStdString();
  }
}

// The box's "try later" answers: the command goes again, 100 ms apart, 3 times at most, while the
// poll goes on; still refused, one log-book line and the box's last confirmed state is reported.
TEST_F(IbStation, VersuchSpaeterWiederholtOhneZuWarten) {
  struct TFall {
    const char *Name;
    bool Weiche;        // XTrnt, else XLok
    QList<quint8> Codes; // the box's answers before it takes the command
    int Gesendet;       // commands on the wire
    bool Abgelehnt;     // refused for good
  };
  const TFall Faelle[] = {
      {"XTrnt 0x09 einmal", true, {0x09}, 2, false},
      {"XTrnt 0x10 zweimal", true, {0x10, 0x10}, 3, false},
      {"XTrnt 0x09 immer", true, {0x09, 0x09, 0x09, 0x09, 0x09}, 4, true},
      {"XLok 0x08 einmal", false, {0x08}, 2, false},
      {"XLok 0x08 immer", false, {0x08, 0x08, 0x08, 0x08, 0x08}, 4, true},
  };
  Anmelden();
  // what the box confirmed before: turnout 5 red, locomotive 3 at speed 20
  Station.XTrnt(5, 0);
  TIBZug Z;
  Z.ZugIndex = 1;
  Z.Adresse = 3;
  Z.Speed = 20;
  Z.Richtung = 1;
  Station.LokSpeed(Z);
  Vor(200);
  ASSERT_EQ(Box.Weiche(5), 0);
  ASSERT_EQ(Box.Lok(3).Speed, 20);
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Name);
    const quint8 Op = F.Weiche ? 0x90 : 0x80;
    Box.BefehleLeeren();
    Bus.Texte.clear();
    Ziel.Lokdaten.clear();
    const int LogVorher = int(LogBuch.Zeilen().size());
    if (F.Weiche) {
      Box.WeichenAntwortenSetzen(F.Codes);
      Station.XTrnt(5, 1);
    } else {
      Box.LokAntwortenSetzen(F.Codes);
      Z.Speed = 60;
      Station.LokSpeed(Z);
    }
    Vor(1000);
    QList<qint64> Zeiten;
    for (const auto &B : Box.Befehle())
      if (quint8(B.Bytes[1]) == Op) Zeiten << B.Ms;
    ASSERT_EQ(Zeiten.size(), F.Gesendet);
    for (int i = 1; i < Zeiten.size(); ++i) {
      EXPECT_GE(Zeiten[i] - Zeiten[i - 1], TIBStation::SpaeterMs) << i;
      EXPECT_LE(Zeiten[i] - Zeiten[i - 1], TIBStation::SpaeterMs + 60) << i;
    }
    // the poll went on meanwhile
    int Status = 0;
    for (const auto &B : Box.Befehle())
      if (quint8(B.Bytes[1]) == 0xA2 && B.Ms > Zeiten.first() && B.Ms < Zeiten.last()) ++Status;
    if (F.Gesendet > 1) {
      EXPECT_GE(Status, 1);
    }
    QStringList Rot;
    for (int i = LogVorher; i < LogBuch.Zeilen().size(); ++i)
      if (LogBuch.Stile()[i] == 1) Rot << LogBuch.Zeilen()[i];
    EXPECT_EQ(Rot.size(), F.Abgelehnt ? 1 : 0) << Rot.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Ziel.Meldungen.isEmpty());
    if (F.Weiche) {
      EXPECT_EQ(Box.Weiche(5), F.Abgelehnt ? 0 : 1);
      EXPECT_EQ(Bus.Texte, F.Abgelehnt ? QStringList{QStringLiteral("WM_MAG_CHANGE 5 0")} : QStringList{})
          << "the plan is given the box's last confirmed state";
      if (!F.Abgelehnt) {
        Station.XTrnt(5, 0);
        Vor(100);
      }
    } else {
      EXPECT_EQ(Box.Lok(3).Speed, F.Abgelehnt ? 20 : 60);
      if (F.Abgelehnt) {
        ASSERT_EQ(Ziel.Lokdaten.size(), 1) << "the panel is given the box's last confirmed state";
        EXPECT_EQ(Ziel.Lokdaten[0].Adresse, 3);
        EXPECT_EQ(Ziel.Lokdaten[0].Speed, 20);
      } else {
        EXPECT_TRUE(Ziel.Lokdaten.isEmpty());
        Z.Speed = 20;
        Station.LokSpeed(Z);
        Vor(200);
      }
    }
  }
  // a newer command for the same turnout or locomotive takes the place of the waiting one
  Box.BefehleLeeren();
  Box.WeichenAntwortenSetzen({0x09});
  Box.LokAntwortenSetzen({0x08});
  Station.XTrnt(5, 1);
  Z.Speed = 60;
  Station.LokSpeed(Z);
  for (int i = 0; i < 60 && Mit(0x80).isEmpty(); ++i) Vor(1);
  ASSERT_EQ(Mit(0x80).size(), 1);
  Station.XTrnt(5, 0);
  Z.Speed = 30;
  Station.LokSpeed(Z);
  Vor(1000);
  const auto Weichen = Mit(0x90);
  ASSERT_EQ(Weichen.size(), 2);
  EXPECT_EQ(quint8(Weichen[1][3]) & 0x80, 0) << "the newer command, red";
  EXPECT_EQ(Box.Weiche(5), 0);
  const auto Loks = Mit(0x80);
  ASSERT_EQ(Loks.size(), 2);
  EXPECT_EQ(quint8(Loks[1][4]), 30);
  EXPECT_EQ(Box.Lok(3).Speed, 30);
  EXPECT_EQ(Station.WartendeWiederholungen(), 0);
}

TEST_F(IbStation, FehlendeKurzeUndKaputteAntwortenBeendenNurIhrenZyklus) {
  using S = TFakeIntelliboxModell::TStoerung;
  struct TFall {
    const char *Name;
    quint8 Opcode;
    S Art;
  };
  const TFall Faelle[] = {{"Stille in der Kontaktliste", 0xCB, S::Stille},
                          {"kurze Kontaktliste", 0xCB, S::Kurz},
                          {"Muell als Kontaktliste", 0xCB, S::Muell},
                          {"Rauschen hinter der Kontaktliste", 0xCB, S::Rauschen},
                          {"Stille im Status", 0xA2, S::Stille},
                          {"Muell als Lokliste", 0xC9, S::Muell},
                          {"Rauschen hinter der Weichenliste", 0xCA, S::Rauschen}};
  Anmelden();
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Name);
    // the log book tells a kind of fault once per 10 s: each case comes after the last one's line
    Vor(TIBStation::KeineAntwortMeldungMs);
    Bus.Texte.clear();
    Ziel.KontaktFolge.clear();
    Ziel.Lokdaten.clear();
    Box.StoerungSetzen(F.Opcode, F.Art);
    Box.SensorSetzen(1, 0xFF, 0x00);
    Box.LokEreignis(3, 1, 1, false, 0);
    Box.WeicheEreignis(5, 1);
    const int LogVorher = int(LogBuch.Zeilen().size());
    for (int Ms = 0; Ms < 1000 && Station.FehlZyklen == 0; Ms += 10) Vor(10);
    EXPECT_EQ(Station.FehlZyklen, 1);
    EXPECT_GT(LogBuch.Zeilen().size(), LogVorher) << "a log-book line for the dropped answer";
    const int NachStoerung = Ziel.KontaktFolge.size();
    // the line falls quiet, then the next cycle reads clean answers again; nothing of the broken
    // one is decoded
    Box.SensorSetzen(1, 0xFF, 0x00);
    Box.LokEreignis(3, 1, 1, false, 0);
    Box.WeicheEreignis(5, 1);
    Vor(TIBStation::SpaeteAntwortMs + TIBStation::RuheMs + 50);
    EXPECT_EQ(Station.FehlZyklen, 0);
    EXPECT_EQ(Ziel.KontaktFolge.size() - NachStoerung, 16);
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(Ziel.Kontakt.value(k), k <= 8 ? 1 : 0);
    for (const auto &L : Ziel.Lokdaten) EXPECT_EQ(L.Adresse, 3);
    for (const QString &T : Bus.Texte)
      EXPECT_EQ(T, QStringLiteral("WM_MAG_CHANGE 5 1")) << "a report the box never made";
    EXPECT_TRUE(Station.IBVerbunden);
  }
}

TEST_F(IbStation, RauschenZwischenDenZyklenIstKeinEreignis) {
  Anmelden();
  Bus.Texte.clear();
  Ziel.Protokolle.clear();
  const int LogVorher = int(LogBuch.Zeilen().size());
  // between two cycles: bytes that read as a turnout event, a hot box, a red key
  Port.Einspielen(QByteArray::fromHex("2001c105"), 20);
  Port.Einspielen(QByteArray::fromHex("0f8020"), 520);
  Vor(1200);
  EXPECT_TRUE(Bus.Texte.isEmpty()) << Bus.Texte.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(Ziel.Heiss.isEmpty());
  EXPECT_TRUE(Ziel.Protokolle.isEmpty()) << Ziel.Protokolle.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(Station.IBPowerAn);
  EXPECT_EQ(LogBuch.Zeilen().size() - LogVorher, 1) << "the first burst is told, the second counted for the next line";
  EXPECT_TRUE(Station.IBVerbunden);
  // the poll goes on after the line fell quiet
  Box.WeicheEreignis(7, 0);
  Vor(100);
  EXPECT_EQ(Bus.Texte, QStringList{QStringLiteral("WM_MAG_CHANGE 7 0")});
  // 10 s after the first line, a burst is told again, with the one left out before
  Vor(TIBStation::KeineAntwortMeldungMs);
  Port.Einspielen(QByteArray::fromHex("0f8020"), 20);
  Vor(600);
  ASSERT_EQ(LogBuch.Zeilen().size() - LogVorher, 2);
  EXPECT_TRUE(LogBuch.Zeilen().last().endsWith(QStringLiteral(" (2 Mal seit der letzten Meldung)")))
      << LogBuch.Zeilen().last().toStdString();
}

struct TSpaetFall {
  const char *Name;
  int VerzoegerungMs; // -1: silent
  bool Warteschlange; // each answer that long after the one before (they pile up)
};

TEST_F(IbStation, StummeUndSpaeteBoxNachZehnFehlzyklenVerloren) {
  // A box that answers every command late is given up just as a silent one, however late it is;
  // every failure counts, nothing in between resets the count, and no late answer is ever read as
  // a later command's (the power display never changes, no report the box never made).
  const TSpaetFall Faelle[] = {{"stumm", -1, false},
                               {"400 ms spaet", 400, false},
                               {"460 ms spaet", 460, false},
                               {"900 ms spaet", 900, false},
                               {"1100 ms spaet", 1100, false},
                               {"3 s spaet", 3000, false},
                               {"10 s spaet", 10000, false},
                               {"gestaut, je 400 ms nach der vorigen", 400, true},
                               {"gestaut, je 460 ms nach der vorigen", 460, true},
                               {"gestaut, je 1100 ms nach der vorigen", 1100, true},
                               {"gestaut, je 3 s nach der vorigen", 3000, true},
                               {"gestaut, je 10 s nach der vorigen", 10000, true}};
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Name);
    Port.VerzoegerungMs = 0;
    Port.Warteschlange = false;
    Anmelden();
    Ziel.Panels.clear();
    Ziel.Verbunden.clear();
    Ziel.Protokolle.clear();
    Bus.Texte.clear();
    Box.BefehleLeeren();
    Bus.PowerMeldungen.clear();
    Ziel.PowerAnzeige.clear();
    if (F.VerzoegerungMs < 0) Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 1000);
    else Port.VerzoegerungMs = F.VerzoegerungMs;
    Port.Warteschlange = F.Warteschlange;
    int Hoechster = 0;
    bool Rueckgesetzt = false;
    qint64 Ms = 0;
    for (; Ms < 30000 && Station.IBVerbunden; Ms += 10) {
      Vor(10);
      if (Station.FehlZyklen < Hoechster) Rueckgesetzt = true;
      Hoechster = qMax(Hoechster, Station.FehlZyklen);
    }
    EXPECT_FALSE(Station.IBVerbunden) << "given up within 30 s";
    EXPECT_FALSE(Rueckgesetzt) << "a late answer is no answer";
    EXPECT_TRUE(Bus.PowerMeldungen.isEmpty()) << "no other answer was read as a status";
    EXPECT_TRUE(Mit(0xC8).isEmpty()) << "no late answer was taken for a status question's (the events follow one)";
    EXPECT_FALSE(Ziel.PowerAnzeige.contains(false));
    EXPECT_EQ(Ziel.Protokolle, (QStringList{QStringLiteral("Intellibox antwortet nicht mehr"),
                                            QStringLiteral("Nicht verbunden")}))
        << "no report the box never made";
    EXPECT_EQ(Station.FehlZyklen, TIBStation::MaxFehlZyklen);
    EXPECT_GE(Mit(0xA2).size(), 1);
    EXPECT_LE(Mit(0xA2).size(), TIBStation::MaxFehlZyklen) << "no status question without a failure of its own";
    EXPECT_EQ(Bus.Texte, QStringList{QStringLiteral("WM_GETRENNT")});
    // the window shows the lost link, not the last state the box reported
    EXPECT_EQ(Ziel.Panels.value(1), QStringLiteral("Verbindung verloren: /dev/ttyIB0"));
    EXPECT_EQ(Ziel.Panels.value(3), QStringLiteral("Power - ?"));
    EXPECT_GE(Ziel.Unbekannt, 1);
    EXPECT_FALSE(Station.IBPowerAn);
    EXPECT_EQ(Ziel.Verbunden, QList<bool>{false});
    Box.StoerungenLoeschen();
    Port.VerzoegerungMs = 0;
    Vor(12000); // what the box still sends goes nowhere
  }
}

TEST_F(IbStation, GestauteAntwortenImmerLangsamerDannPromptBleibtImTakt) {
  // A box stalled for 3.5 s answers its backlog in order, each answer a little longer after the
  // one before (1.1 s, 1.2 s, 1.3 s: its load grows), and promptly again after it. The quiet after
  // each version answer outlasts the time since the one before (the last two gaps are longer than
  // a version question's spacing and the line's quiet together), so nothing is sent into the
  // backlog and no late version answer is taken for the next status question's: once the last one
  // has come the link is in step, the next cycle is answered, and it stays in step.
  Anmelden();
  for (int i = 0; i < 100 && Station.Beschaeftigt(); ++i) Vor(1);
  ASSERT_FALSE(Station.Beschaeftigt());
  Box.BefehleLeeren();
  Ziel.PowerAnzeige.clear();
  Ziel.Protokolle.clear();
  Bus.PowerMeldungen.clear();
  const int LogVorher = int(LogBuch.Zeilen().size());
  // each answer's delay after the one before, by the commands the box got: the status question the
  // stall begins with, then the version questions asked meanwhile (one a second until the first
  // answer comes at 3.5 s); the box is prompt for every later command
  const int Abstand[] = {2500, 1000, 1100, 1200, 1300};
  const int Stau = int(std::size(Abstand));
  qint64 LetzteSpaete = 0; // after the first command: when the backlog's last answer leaves
  for (int A : Abstand) LetzteSpaete += A;
  Port.Warteschlange = true;
  bool ImTakt = false;
  bool WiederAusserTakt = false;
  for (int Ms = 0; Ms < 12000 && Station.IBVerbunden; Ms += 10) {
    const int Geschrieben = int(Box.Befehle().size());
    Port.VerzoegerungMs = Geschrieben < Stau ? Abstand[Geschrieben] : 0;
    Vor(10);
    if (!ImTakt && Station.FehlZyklen == 0 && !Station.AusserTakt() && Box.Befehle().size() > Stau) ImTakt = true;
    else if (ImTakt && (Station.FehlZyklen > 0 || Station.AusserTakt())) WiederAusserTakt = true;
  }
  EXPECT_TRUE(Station.IBVerbunden);
  EXPECT_TRUE(ImTakt) << "the cycle after the backlog is answered";
  EXPECT_FALSE(WiederAusserTakt);
  EXPECT_EQ(Station.FehlZyklen, 0);
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Oben);
  const auto Befehle = Box.Befehle();
  ASSERT_GT(Befehle.size(), Stau);
  EXPECT_EQ(quint8(Befehle[0].Bytes[1]), 0xA2);
  EXPECT_EQ(Mit(0xA0).size(), Stau - 1) << "asked until the first version answer came, and not again";
  for (int i = 1; i < Stau; ++i) EXPECT_EQ(quint8(Befehle[i].Bytes[1]), 0xA0) << i;
  EXPECT_EQ(quint8(Befehle[Stau].Bytes[1]), 0xA2);
  EXPECT_GE(Befehle[Stau].Ms - Befehle[0].Ms, LetzteSpaete) << "a status question sent into the backlog";
  const QStringList Zeilen{QStringLiteral("Intellibox: keine gültige Antwort auf XStatus"),
                           QStringLiteral("Intellibox antwortet nicht: Befehle werden gehalten"),
                           QStringLiteral("Intellibox antwortet wieder: gehaltene Befehle werden gesendet")};
  EXPECT_EQ(LogBuch.Zeilen().mid(LogVorher).join(QLatin1Char('|')).toStdString(), Zeilen.join(QLatin1Char('|')).toStdString())
      << "no late answer read as a later command's";
  EXPECT_FALSE(Ziel.PowerAnzeige.contains(false));
  EXPECT_EQ(Bus.PowerMeldungen, QList<bool>{true}) << "reported again after the silence, and only so";
  EXPECT_TRUE(Ziel.Protokolle.isEmpty()) << Ziel.Protokolle.join(QLatin1Char('|')).toStdString();
}

// Answers the commands of every other exchange and drops those of the ones between; an exchange
// is a poll cycle (from its status question on) or a turnout command. The version question the
// kernel asks after a failure is answered.
class TJedeZweitePort : public TIBSkriptPort {
public:
  using TIBSkriptPort::TIBSkriptPort;
  bool Schreiben(const QByteArray &Bytes) override {
    const quint8 Op = Bytes.size() > 1 ? quint8(Bytes[1]) : 0;
    if (Op == 0xA2 || Op == 0x90) ++Austausch;
    if (Op != 0xA0 && Austausch % 2 == 0) return IstOffen();
    return TIBSkriptPort::Schreiben(Bytes);
  }
  int Austausch = 0;
};

TEST_F(IbStation, JedeZweiteAntwortFehltBoxBleibtMitUndOhneBedienung) {
  // The user's commands count as exchanges of their own: a failed turnout command never marks the
  // poll cycle beside it failed, and no cycle starts while a command is on the line.
  for (const bool Bedienung : {false, true}) {
    SCOPED_TRACE(Bedienung ? "Weiche und Fahrstufe alle 2 s" : "ohne Bedienung");
    TFakeIntelliboxModell B;
    TJedeZweitePort P(B);
    TZiel Z;
    TIBStation S(P, Z);
    Z.Station = &S;
    TIBBusFenster Bf(S);
    S.Verbinden();
    Vor(3000);
    Vor(3000);
    ASSERT_TRUE(S.IBVerbunden);
    Vor(4000);
    TIBZug Zug;
    Zug.ZugIndex = 1;
    Zug.Adresse = 3;
    Zug.Richtung = 1;
    int Hoechster = 0;
    for (int Ms = 0; Ms < 30000 && S.IBVerbunden; Ms += 10) {
      if (Bedienung && Ms % 2000 == 0) {
        S.XTrnt(5, (Ms / 2000) % 2);
        Zug.Speed = (Ms / 2000) % 2 ? 40 : 20;
        S.LokSpeed(Zug);
      }
      Vor(10);
      Hoechster = qMax(Hoechster, S.FehlZyklen);
    }
    EXPECT_TRUE(S.IBVerbunden) << "the highest failure count: " << Hoechster;
    EXPECT_LE(Hoechster, 2);
    EXPECT_GE(B.BefehleMit(0xC8).size(), 30) << "the poll went on";
    if (Bedienung) {
      EXPECT_GE(B.BefehleMit(0x90).size(), 12);
      EXPECT_GE(B.BefehleMit(0x80).size(), 12);
    }
    S.Trennen();
    Vor(TIBStation::TrennenWarteMs);
  }
}

TEST_F(IbStation, StilleBoxInElfSekundenAufgegebenAuchBeiBedienung) {
  // A user command with no answer counts as a failed exchange: the clicks do not keep the box.
  for (const bool Bedienung : {false, true}) {
    SCOPED_TRACE(Bedienung ? "Weiche und Fahrstufe alle 2 s" : "ohne Bedienung");
    Anmelden();
    TIBZug Zug;
    Zug.ZugIndex = 1;
    Zug.Adresse = 3;
    Zug.Richtung = 1;
    Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 100000);
    qint64 Ms = 0;
    for (; Ms < 20000 && Station.IBVerbunden; Ms += 10) {
      if (Bedienung && Ms % 2000 == 0) {
        Station.XTrnt(5, (Ms / 2000) % 2);
        Zug.Speed = (Ms / 2000) % 2 ? 40 : 20;
        Station.LokSpeed(Zug);
      }
      Vor(10);
    }
    EXPECT_FALSE(Station.IBVerbunden);
    EXPECT_LE(Ms, 11000) << "given up " << Ms << " ms after falling silent";
    Box.StoerungenLoeschen();
    Vor(2000);
  }
}

TEST_F(IbStation, KurzeStilleBehaeltDieBoxUndHoltNach) {
  // A box silent for 5 s, which loses what it got meanwhile, is brought back in step when it
  // answers again (the version question goes again), and what was asked for meanwhile goes then.
  Anmelden();
  Box.BefehleLeeren();
  Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 100000);
  Vor(1000);
  Station.XTrnt(5, 1);
  Vor(4000);
  EXPECT_EQ(Box.Weiche(5), -1);
  Box.StoerungenLoeschen();
  Vor(2000);
  EXPECT_TRUE(Station.IBVerbunden);
  EXPECT_EQ(Station.FehlZyklen, 0);
  EXPECT_EQ(Box.Weiche(5), 1);
  EXPECT_FALSE(Ziel.PowerAnzeige.contains(false));
}

TIBZug Fahrt(int Adresse, int Speed) {
  TIBZug Z;
  Z.ZugIndex = Adresse;
  Z.Adresse = Adresse;
  Z.Speed = Speed;
  Z.Richtung = 1;
  return Z;
}

// The drive and turnout commands the box got, in order ("L3 0", "W5 1").
QStringList Fahrbefehle(const TFakeIntelliboxModell &Box) {
  QStringList L;
  for (const auto &B : Box.Befehle()) {
    const quint8 Op = quint8(B.Bytes[1]);
    if (Op == 0x80) L << QStringLiteral("L%1 %2").arg(quint8(B.Bytes[2])).arg(quint8(B.Bytes[4]));
    if (Op == 0x90) L << QStringLiteral("W%1 %2").arg(quint8(B.Bytes[2])).arg((quint8(B.Bytes[3]) & 0x80) ? 1 : 0);
  }
  return L;
}

TEST_F(IbStation, StilleBoxHaeltAbDemZweitenFehlschlagWasFaelligWird) {
  // From the second failure in a row the link counts as down: a stop that falls due 2 s into the
  // silence is held, and sent when the box answers again; the power is reported anew first.
  Anmelden();
  Station.LokSpeed(Fahrt(3, 40));
  Vor(300);
  ASSERT_EQ(Box.Lok(3).Speed, 40);
  ASSERT_EQ(StationsVerbindung(), TStationsVerbindung::Oben);
  Bus.PowerMeldungen.clear();
  Box.BefehleLeeren();
  Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 100000);
  qint64 Ms = 0;
  for (; Ms < 2000 && Station.FehlZyklen < 1; Ms += 10) Vor(10);
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Oben) << "one failure is no silence";
  for (; Ms < 2000 && Station.FehlZyklen < 2; Ms += 10) Vor(10);
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Unten) << "the second failure in a row";
  Vor(2000 - Ms);
  StationsBefehl([&] { Station.LokSpeed(Fahrt(3, 0)); }); // the stop falls due
  EXPECT_EQ(GehalteneStationsBefehle(), 1);
  Vor(3000);
  EXPECT_TRUE(Mit(0x80).isEmpty());
  EXPECT_TRUE(Station.IBVerbunden);
  Box.StoerungenLoeschen();
  for (Ms = 0; Ms < 3000 && StationsVerbindung() != TStationsVerbindung::Oben; Ms += 10) Vor(10);
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Oben) << "an answered cycle";
  Vor(200);
  EXPECT_EQ(Box.Lok(3).Speed, 0);
  EXPECT_EQ(Fahrbefehle(Box), QStringList{QStringLiteral("L3 0")});
  EXPECT_EQ(Bus.PowerMeldungen, QList<bool>{true}) << "reported again after the silence";
  EXPECT_EQ(GehalteneStationsBefehle(), 0);
}

TEST_F(IbStation, StilleBoxAufgegebenWasNichtGetanIstGehtNachDerAnmeldung) {
  // Given up: the queue, a turnout command written without an answer and a stop held in the
  // silence go after the next log-on in the order they fell due; a newer command for a locomotive
  // takes the place of its held one. Meanwhile the panel and the plan show what the box confirmed.
  Anmelden();
  Station.LokSpeed(Fahrt(3, 40));
  Station.LokSpeed(Fahrt(4, 10));
  Station.XTrnt(5, 0);
  Vor(300);
  ASSERT_EQ(Box.Lok(4).Speed, 10);
  ASSERT_EQ(Box.Weiche(5), 0);
  for (int i = 0; i < 100 && Station.Beschaeftigt(); ++i) Vor(1);
  ASSERT_FALSE(Station.Beschaeftigt());
  Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 100000);
  Box.BefehleLeeren();
  Bus.Texte.clear();
  Ziel.Lokdaten.clear();
  Station.XTrnt(5, 1);
  ASSERT_EQ(Mit(0x90).size(), 1) << "written into the silence";
  Station.LokSpeed(Fahrt(4, 30)); // in the queue
  qint64 Ms = 0;
  for (; Ms < 2000 && !Station.Stumm(); Ms += 10) Vor(10);
  ASSERT_TRUE(Station.Stumm());
  EXPECT_TRUE(Bus.Texte.contains(QStringLiteral("WM_MAG_CHANGE 5 0"))) << Bus.Texte.join('|').toStdString();
  ASSERT_FALSE(Ziel.Lokdaten.isEmpty());
  EXPECT_EQ(Ziel.Lokdaten.last().Adresse, 4);
  EXPECT_EQ(Ziel.Lokdaten.last().Speed, 10) << "the panel shows the confirmed speed";
  Vor(2000 - Ms);
  StationsBefehl([&] { Station.LokSpeed(Fahrt(3, 0)); }); // the stop falls due
  Vor(1000);
  Station.LokSpeed(Fahrt(4, 35));
  EXPECT_EQ(Ziel.Lokdaten.last().Speed, 10);
  for (Ms = 0; Ms < 20000 && Station.IBVerbunden; Ms += 10) Vor(10);
  ASSERT_FALSE(Station.IBVerbunden);
  EXPECT_EQ(Fahrbefehle(Box), QStringList{QStringLiteral("W5 1")}) << "nothing more in the silence";
  EXPECT_EQ(GehalteneStationsBefehle(), 3);

  Box.StoerungenLoeschen();
  Box.BefehleLeeren();
  Bus.Texte.clear();
  Ziel.Lokdaten.clear();
  Anmelden();
  Vor(500);
  EXPECT_EQ(Fahrbefehle(Box), (QStringList{QStringLiteral("W5 1"), QStringLiteral("L3 0"), QStringLiteral("L4 35")}));
  EXPECT_EQ(Box.Lok(3).Speed, 0);
  EXPECT_EQ(Box.Lok(4).Speed, 35);
  EXPECT_EQ(Box.Weiche(5), 1);
  EXPECT_TRUE(Bus.Texte.contains(QStringLiteral("WM_MAG_CHANGE 5 1"))) << "shown once the box took it";
  ASSERT_FALSE(Ziel.Lokdaten.isEmpty());
  EXPECT_EQ(Ziel.Lokdaten.last().Adresse, 4);
  EXPECT_EQ(Ziel.Lokdaten.last().Speed, 35);
  EXPECT_EQ(GehalteneStationsBefehle(), 0);
}

// Tells the moment the link is reported up: the drive and turnout commands the box had by then.
class TObenZaehler : public TStationsVerbindungDienst {
public:
  explicit TObenZaehler(const TFakeIntelliboxModell &Box) : FBox(Box), FVorher(StationsVerbindungDienstSetzen(this)) {}
  ~TObenZaehler() override { StationsVerbindungDienstSetzen(FVorher); }
  void VerbindungOben() override { BeimOben = Fahrbefehle(FBox); }
  QStringList BeimOben;

private:
  const TFakeIntelliboxModell &FBox;
  TStationsVerbindungDienst *FVorher;
};

TEST_F(IbStation, InDieStilleUndNachDerAufgabeGegebenJedesEinmalInDerReiheSeinesNeuesten) {
  // Written into the silence before it counts as one (turnouts 6 and 5, two speeds for address 3),
  // held in it (address 4) and given after the give-up (address 4 and turnout 6 again): after the next log-on
  // each address and turnout gets one command, its newest, in the order of the newest commands,
  // and only then is the link up.
  Anmelden();
  Station.LokSpeed(Fahrt(3, 40));
  Vor(300);
  for (int i = 0; i < 100 && Station.Beschaeftigt(); ++i) Vor(1);
  ASSERT_EQ(Box.Lok(3).Speed, 40);
  Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 100000);
  Box.BefehleLeeren();
  Station.XTrnt(6, 1);
  Station.XTrnt(5, 1);
  Station.LokSpeed(Fahrt(3, 20));
  Station.LokSpeed(Fahrt(3, 50));
  ASSERT_EQ(Fahrbefehle(Box), QStringList{QStringLiteral("W6 1")}) << "written into the silence";
  qint64 Ms = 0;
  for (; Ms < 3000 && !Station.Stumm(); Ms += 10) Vor(10);
  ASSERT_TRUE(Station.Stumm());
  Station.LokSpeed(Fahrt(4, 30));
  for (Ms = 0; Ms < 20000 && Station.IBVerbunden; Ms += 10) Vor(10);
  ASSERT_FALSE(Station.IBVerbunden);
  Station.LokSpeed(Fahrt(4, 35));
  Station.XTrnt(6, 0);
  EXPECT_EQ(GehalteneStationsBefehle(), 4);
  EXPECT_TRUE(Station.BefehlsQueue.empty()) << "after the give-up nothing goes into the send queue";

  Box.StoerungenLoeschen();
  Box.BefehleLeeren();
  TObenZaehler Oben(Box);
  Anmelden();
  Vor(1000);
  const QStringList Erwartet{QStringLiteral("W5 1"), QStringLiteral("L3 50"), QStringLiteral("L4 35"),
                             QStringLiteral("W6 0")};
  EXPECT_EQ(Fahrbefehle(Box), Erwartet);
  EXPECT_EQ(Oben.BeimOben, Erwartet) << "the link is up once what was held has gone out";
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Oben);
  EXPECT_EQ(GehalteneStationsBefehle(), 0);
}

TEST_F(IbStation, OhnePowerNachDerAnmeldungWartetGehaltenesUndDieWarteschlangeBleibtWieSieIst) {
  // Held in the silence: turnouts 7 and 5, addresses 3 and 4. The box comes back with its power off: what
  // is held waits for it, and what is given meanwhile goes into the send queue in order (address 6
  // twice), address 3 taking the place of its held command; turnout 5 given again is not sent with
  // the power off and takes the place of its held command too. Meanwhile the run time is told that
  // what is held waits for the Go. With the power on the held ones go first, then the queue, then
  // the link is up.
  Anmelden();
  Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 100000);
  qint64 Ms = 0;
  for (; Ms < 3000 && !Station.Stumm(); Ms += 10) Vor(10);
  ASSERT_TRUE(Station.Stumm());
  EXPECT_FALSE(StationsVerbindungWartetAufGo()) << "a silent box: nothing waits for the power";
  Station.XTrnt(7, 1);
  Station.XTrnt(5, 1);
  Station.LokSpeed(Fahrt(3, 20));
  Station.LokSpeed(Fahrt(4, 10));
  for (Ms = 0; Ms < 20000 && Station.IBVerbunden; Ms += 10) Vor(10);
  ASSERT_FALSE(Station.IBVerbunden);
  Box.StoerungenLoeschen();
  Box.PowerSetzen(false);
  Station.Verbinden();
  for (Ms = 0; Ms < 10000 && !Station.IBVerbunden; Ms += 10) Vor(10);
  ASSERT_TRUE(Station.IBVerbunden);
  Vor(200); // a few poll cycles: the box's status read
  ASSERT_LT(Station.IBAnmeldeSchritt, 5);
  EXPECT_FALSE(Station.IBPowerAn);
  EXPECT_FALSE(StationsVerbindungWartetAufGo()) << "the log-on still runs";
  Vor(10000);
  ASSERT_TRUE(Station.IBVerbunden);
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Unten) << "what is held waits for the power";
  EXPECT_TRUE(StationsVerbindungWartetAufGo()) << "and the run time is told so";
  Station.XTrnt(5, 0); // not sent with the power off, and what is held for it is older
  Station.LokSpeed(Fahrt(3, 30));
  Station.LokSpeed(Fahrt(6, 15));
  Station.LokSpeed(Fahrt(6, 25));
  EXPECT_EQ(Station.BefehlsQueue.size(), 3u);
  EXPECT_EQ(GehalteneStationsBefehle(), 2);
  Box.BefehleLeeren();
  Box.PowerSetzen(true);
  Vor(1000);
  EXPECT_EQ(Fahrbefehle(Box), (QStringList{QStringLiteral("W7 1"), QStringLiteral("L4 10"), QStringLiteral("L3 30"),
                                           QStringLiteral("L6 15"), QStringLiteral("L6 25")}));
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Oben);
  // the power off again with the link up holds nothing: no wait for the Go
  Box.PowerSetzen(false);
  Vor(1000);
  EXPECT_FALSE(Station.IBPowerAn);
  EXPECT_FALSE(StationsVerbindungWartetAufGo());
}

TEST_F(IbStation, PowerAusWaehrendGehaltenesGehtWartetAufDasGo) {
  // Three turnouts held in the silence; the box answers again and the first goes out, then a
  // handheld's Stop: the rest waits for the power, the link stays down, and the run time is told
  // that what is held waits for the Go. The Go sends the rest, and the link is up.
  Anmelden();
  Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 100000);
  qint64 Ms = 0;
  for (; Ms < 3000 && !Station.Stumm(); Ms += 10) Vor(10);
  ASSERT_TRUE(Station.Stumm());
  for (int Nr : {5, 6, 7}) Station.XTrnt(Nr, 1);
  ASSERT_EQ(GehalteneStationsBefehle(), 3);
  Box.StoerungenLoeschen();
  Box.BefehleLeeren();
  for (Ms = 0; Ms < 3000 && GehalteneStationsBefehle() == 3; Ms += 10) Vor(10);
  ASSERT_EQ(GehalteneStationsBefehle(), 2);
  EXPECT_FALSE(StationsVerbindungWartetAufGo()) << "the power is on: they are going out";
  Box.PowerSetzen(false);
  Vor(1000);
  EXPECT_FALSE(Station.IBPowerAn);
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Unten);
  EXPECT_TRUE(StationsVerbindungWartetAufGo());
  EXPECT_EQ(Fahrbefehle(Box), QStringList{QStringLiteral("W5 1")});
  Box.PowerSetzen(true);
  Vor(1000);
  EXPECT_EQ(Fahrbefehle(Box), (QStringList{QStringLiteral("W5 1"), QStringLiteral("W6 1"), QStringLiteral("W7 1")}));
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Oben);
  EXPECT_FALSE(StationsVerbindungWartetAufGo());
}

TEST_F(IbStation, GehaltenerRichtungswechselUndFunktionUeberEinemHalt) {
  // Held in the silence: a direction change and then a speed for address 3 from its panel (each
  // with its kind, as the panel gives it; the panel's message carries the box's state it shows):
  // the held direction stays, and goes as speed 0 in the new direction first; the run time's stop
  // of address 4, and then a function key of its panel: the stop stays, with the function, first.
  Anmelden();
  Station.LokSpeed(Fahrt(3, 40));
  Station.LokSpeed(Fahrt(4, 60));
  Vor(400);
  for (int i = 0; i < 100 && Station.Beschaeftigt(); ++i) Vor(1);
  ASSERT_EQ(Box.Lok(3).Speed, 40);
  ASSERT_EQ(Box.Lok(4).Speed, 60);
  Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 100000);
  qint64 Ms = 0;
  for (; Ms < 3000 && !Station.Stumm(); Ms += 10) Vor(10);
  ASSERT_TRUE(Station.Stumm());
  {
    const TLokBefehlGeben Gegeben(TLokBefehl::Wenden());
    Station.LokSpeed(Fahrt(3, 40));
  }
  {
    const TLokBefehlGeben Gegeben(TLokBefehl::Fahren(30));
    Station.LokSpeed(Fahrt(3, 40));
  }
  TLokZustand Halt;
  Halt.Richtung = 1;
  LokBefehlHalten(4, Halt, [this](const TLokZustand &) { Station.LokSpeed(Fahrt(4, 0)); }, {}, true);
  {
    const TLokBefehlGeben Gegeben(TLokBefehl::FunktionWechseln(1));
    Station.LokFunk(Fahrt(4, 60));
  }
  Box.StoerungenLoeschen();
  Box.BefehleLeeren();
  for (Ms = 0; Ms < 5000 && StationsVerbindung() != TStationsVerbindung::Oben; Ms += 10) Vor(10);
  ASSERT_EQ(StationsVerbindung(), TStationsVerbindung::Oben);
  Vor(300);
  QStringList Fahrten;
  for (const QByteArray &B : Mit(0x80))
    Fahrten << QStringLiteral("L%1 %2 %3").arg(quint8(B[2])).arg(quint8(B[4])).arg((quint8(B[5]) & 0x20) ? 1 : 0);
  EXPECT_EQ(Fahrten, (QStringList{QStringLiteral("L4 0 1"), QStringLiteral("L3 0 0"), QStringLiteral("L3 30 0")}));
  EXPECT_EQ(Box.Lok(4).F1bisF8 & 1, 1) << "the function with the stop";
  EXPECT_EQ(Box.Lok(3).Richtung, 0);
}

TEST_F(IbStation, GehalteneRichtungUndTempoEinesMotorolaZugsFuerJedeAdresse) {
  // A Motorola train driven at 60 forward (addresses 10, follow-ups 11 to 13): its panel's
  // direction change and then its speed bar at 30, held in the silence (the panel's message
  // carries the box's state it shows): every address gets 30 reverse after it, the follow-ups
  // their F1..F4 from the train's F5..F16.
  Anmelden();
  Station.LokSpeed(Motorola());
  Vor(600);
  for (int i = 0; i < 200 && Station.Beschaeftigt(); ++i) Vor(1);
  ASSERT_EQ(Box.Lok(10).Speed, 60);
  Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 100000);
  qint64 Ms = 0;
  for (; Ms < 3000 && !Station.Stumm(); Ms += 10) Vor(10);
  ASSERT_TRUE(Station.Stumm());
  {
    const TLokBefehlGeben Gegeben(TLokBefehl::Wenden());
    Station.LokSpeed(Motorola());
  }
  {
    const TLokBefehlGeben Gegeben(TLokBefehl::Fahren(30));
    Station.LokSpeed(Motorola());
  }
  Box.StoerungenLoeschen();
  for (Ms = 0; Ms < 5000 && StationsVerbindung() != TStationsVerbindung::Oben; Ms += 10) Vor(10);
  ASSERT_EQ(StationsVerbindung(), TStationsVerbindung::Oben);
  Vor(600);
  for (int i = 0; i < 200 && Station.Beschaeftigt(); ++i) Vor(1);
  const std::pair<int, quint8> Vier[4] = {{10, 0x01}, {11, 0x09}, {12, 0x01}, {13, 0x0A}};
  for (const auto &[Adresse, F1bisF4] : Vier) {
    SCOPED_TRACE(Adresse);
    EXPECT_EQ(Box.Lok(Adresse).Speed, 30);
    EXPECT_EQ(Box.Lok(Adresse).Richtung, 0);
    EXPECT_EQ(Box.Lok(Adresse).F1bisF8 & 0x0F, F1bisF4);
  }
}

// Answers every command but the poll's status question, while Stumm is set (Verschluckt counts
// the questions left unanswered).
class TPollStummPort : public TIBSkriptPort {
public:
  using TIBSkriptPort::TIBSkriptPort;
  bool Schreiben(const QByteArray &Bytes) override {
    if (Stumm && Bytes.size() > 1 && quint8(Bytes[1]) == 0xA2) {
      ++Verschluckt;
      return IstOffen();
    }
    return TIBSkriptPort::Schreiben(Bytes);
  }
  bool Stumm = false;
  int Verschluckt = 0;
};

TEST_F(IbStation, BoxOhnePollAntwortenAberMitBefehlsantwortenBleibtBisIhreFehlschlaegeZaehlen) {
  // Every poll fails, and between two of them the box answers a turnout command of the user's:
  // each answered command sets the count back, so the box is kept and nothing is held. Without a
  // command between them, the second failed poll in a row makes it silent.
  TFakeIntelliboxModell B;
  TPollStummPort P(B);
  TZiel Z;
  TIBStation S(P, Z);
  Z.Station = &S;
  TIBBusFenster Bf(S);
  B.PowerSetzen(true);
  S.Verbinden();
  Vor(3000);
  Vor(3000);
  ASSERT_TRUE(S.IBVerbunden);
  Vor(4000);
  ASSERT_EQ(StationsVerbindung(), TStationsVerbindung::Oben);
  P.Stumm = true;
  int Ms = 0;
  for (; Ms < 3000 && S.FehlZyklen == 0; Ms += 10) Vor(10);
  ASSERT_EQ(S.FehlZyklen, 1) << "a failed poll";
  for (int Runde = 0; Runde < 5; ++Runde) {
    SCOPED_TRACE(Runde);
    S.XTrnt(5, Runde % 2);
    // the turnout is answered, then the next poll fails and is counted
    const int Vorher = P.Verschluckt;
    bool Oben = true;
    for (Ms = 0; Ms < 3000 && P.Verschluckt == Vorher; Ms += 10) {
      Vor(10);
      Oben = Oben && StationsVerbindung() == TStationsVerbindung::Oben;
    }
    ASSERT_GT(P.Verschluckt, Vorher);
    for (Ms = 0; Ms < TIBStation::ErstesByteVerbundenMs + 50; Ms += 10) {
      Vor(10);
      Oben = Oben && StationsVerbindung() == TStationsVerbindung::Oben;
    }
    EXPECT_TRUE(Oben) << "the box answers: it is kept";
    EXPECT_FALSE(S.Stumm());
    EXPECT_EQ(S.FehlZyklen, 1);
    EXPECT_EQ(B.Weiche(5), Runde % 2);
  }
  for (Ms = 0; Ms < 3000 && !S.Stumm(); Ms += 10) Vor(10);
  EXPECT_TRUE(S.Stumm()) << "two failed polls in a row";
  EXPECT_EQ(S.FehlZyklen, TIBStation::StummAbFehlZyklen);
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Unten);
  P.Stumm = false;
  S.Trennen();
  Vor(TIBStation::TrennenWarteMs);
}

TEST_F(IbStation, FehlerDerLeitungHoechstensEineZeileJeZehnSekundenMitZahl) {
  // A busy box that misses an answer every second (the status, the event query or a turnout
  // command of the user's, who clicks every 2 s), and line noise behind an answer every second:
  // over 60 s one line per 10 s for each kind, each later line with the count it stands for.
  using S = TFakeIntelliboxModell::TStoerung;
  struct TFall {
    const char *Name;
    S Stoerung;
    QList<quint8> Opcodes;
    QRegularExpression Art; // the lines of the kind
  };
  const TFall Faelle[] = {
      {"beschaeftigte Box", S::Stille, {0xA2, 0xC8, 0x90},
       QRegularExpression(QStringLiteral("^Intellibox: keine gültige Antwort auf "))},
      {"Rauschen auf der Leitung", S::Rauschen, {0xA2, 0xC8},
       QRegularExpression(QStringLiteral("^Intellibox: (Antwort auf .*|\\d+ Bytes ohne Befehl) verworfen"))}};
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    Anmelden();
    const int LogVorher = int(LogBuch.Zeilen().size());
    int Gestoert = 0;
    for (int Ms = 0; Ms < 60000; Ms += 10) {
      if (Ms % 1000 == 0) {
        Box.StoerungSetzen(F.Opcodes[Gestoert % F.Opcodes.size()], F.Stoerung, 1);
        ++Gestoert;
      }
      if (Ms % 2000 == 500) Station.XTrnt(5, (Ms / 2000) % 2);
      Vor(10);
    }
    EXPECT_TRUE(Station.IBVerbunden);
    QStringList Zeilen;
    for (const QString &Z : LogBuch.Zeilen().mid(LogVorher))
      if (F.Art.match(Z).hasMatch()) Zeilen << Z;
    EXPECT_GE(Zeilen.size(), 6) << Zeilen.join(QLatin1Char('|')).toStdString();
    EXPECT_LE(Zeilen.size(), 7) << Zeilen.join(QLatin1Char('|')).toStdString();
    int Summe = 0;
    const QRegularExpression Zahl(QStringLiteral(" \\((\\d+) Mal seit der letzten Meldung\\)$"));
    for (int i = 0; i < Zeilen.size(); ++i) {
      const QRegularExpressionMatch M = Zahl.match(Zeilen[i]);
      EXPECT_EQ(M.hasMatch(), i > 0) << Zeilen[i].toStdString();
      Summe += M.hasMatch() ? M.captured(1).toInt() : 1;
    }
    // the faults of the last seconds wait for the next line
    EXPECT_LE(Summe, Gestoert);
    EXPECT_GE(Summe, Gestoert - 11);
    Box.StoerungenLoeschen();
    Station.Trennen();
    Vor(TIBStation::TrennenWarteMs);
  }
}

TEST_F(IbStation, AusgesteckterPortIstWegMitSeinemNamen) {
  // The adapter pulled: the link ends at the first failed exchange, and the log book and the
  // status bar say that the port went away, with its name.
  Anmelden();
  const int LogVorher = int(LogBuch.Zeilen().size());
  Port.Ausgesteckt = true;
  qint64 Ms = 0;
  for (; Ms < 3000 && Station.IBVerbunden; Ms += 10) Vor(10);
  EXPECT_FALSE(Station.IBVerbunden);
  EXPECT_LE(Ms, 100) << "given up at once";
  const QStringList Zeilen = LogBuch.Zeilen().mid(LogVorher);
  EXPECT_EQ(Zeilen.filter(QStringLiteral("Intellibox: der Port /dev/ttyIB0 ist weg (Adapter ausgesteckt?)")).size(), 1)
      << Zeilen.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(Zeilen.filter(QStringLiteral("keine gültige Antwort")).isEmpty());
  EXPECT_TRUE(Zeilen.filter(QStringLiteral("schreibt nicht")).isEmpty());
  EXPECT_EQ(Ziel.Panels.value(1), QStringLiteral("Port weg: /dev/ttyIB0"));
  EXPECT_EQ(Bus.Texte.last(), QStringLiteral("WM_GETRENNT"));
}

TEST_F(IbStation, BefehlOhneAntwortGehtNochEinmal) {
  // The box may not have got it: a drive or turnout command whose answer is lost goes again.
  for (const quint8 Op : {quint8(0x80), quint8(0x90)}) {
    SCOPED_TRACE(Op == 0x80 ? "XLok" : "XTrnt");
    Anmelden();
    Box.BefehleLeeren();
    Box.StoerungSetzen(Op, TFakeIntelliboxModell::TStoerung::Stille, 1);
    if (Op == 0x80) Station.LokSpeed(Fahrt(3, 50));
    else Station.XTrnt(7, 1);
    Vor(2000);
    EXPECT_EQ(Mit(Op).size(), 2);
    EXPECT_TRUE(Station.IBVerbunden);
    EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Oben);
  }
}

TEST_F(IbStation, OftOhneAntwortHoechstensEineZeileJeZehnSekunden) {
  Anmelden();
  const int LogVorher = int(LogBuch.Zeilen().size());
  // 21 s in which a status question goes unanswered every 2 s, with good cycles between
  for (int Ms = 0; Ms < 21000; Ms += 10) {
    if (Ms % 2000 == 0) Box.StoerungSetzen(0xA2, TFakeIntelliboxModell::TStoerung::Stille, 1);
    Vor(10);
  }
  int Stumm = 0;
  for (const auto &B : Box.Befehle())
    if (quint8(B.Bytes[1]) == 0xA2 && B.Antwort.isEmpty()) ++Stumm;
  ASSERT_GE(Stumm, 10);
  EXPECT_TRUE(Station.IBVerbunden);
  QStringList Zeilen;
  for (int i = LogVorher; i < LogBuch.Zeilen().size(); ++i)
    if (LogBuch.Zeilen()[i].startsWith(QStringLiteral("Intellibox: keine gültige Antwort auf XStatus")))
      Zeilen << LogBuch.Zeilen()[i];
  ASSERT_EQ(Zeilen.size(), 3) << Zeilen.join(QLatin1Char('|')).toStdString(); // at 0 s, 10 s, 20 s
  EXPECT_EQ(Zeilen[0], QStringLiteral("Intellibox: keine gültige Antwort auf XStatus"));
  // each later line counts the failures it stands for; together they are every failure up to it
  int Summe = 1;
  for (int i = 1; i < 3; ++i) {
    const QRegularExpressionMatch M =
        QRegularExpression(QStringLiteral("^Intellibox: keine gültige Antwort auf XStatus \\((\\d+) Mal seit der letzten Meldung\\)$"))
            .match(Zeilen[i]);
    ASSERT_TRUE(M.hasMatch()) << Zeilen[i].toStdString();
    EXPECT_GE(M.captured(1).toInt(), 4);
    EXPECT_LE(M.captured(1).toInt(), 6);
    Summe += M.captured(1).toInt();
  }
  EXPECT_LE(Summe, Stumm);
  EXPECT_GE(Summe, Stumm - 1);
}

TEST_F(IbStation, ZehnFehlzyklenSindEineVerloreneVerbindung) {
  Anmelden();
  Station.LokSpeed(Motorola());
  Box.StoerungSetzen(0xA2, TFakeIntelliboxModell::TStoerung::Stille, 9);
  for (int i = 0; i < 2000 && Station.FehlZyklen < 9; ++i) Vor(10);
  ASSERT_EQ(Station.FehlZyklen, 9);
  EXPECT_TRUE(Station.IBVerbunden) << "nine failed cycles are not yet a lost link";
  // The tenth unanswered status request in a row loses the link, and the box is asked no more.
  Box.BefehleLeeren();
  Box.StoerungSetzen(0xA2, TFakeIntelliboxModell::TStoerung::Stille, 20);
  for (int i = 0; i < 200 && Station.IBVerbunden; ++i) Vor(10);
  EXPECT_FALSE(Station.IBVerbunden);
  EXPECT_EQ(Station.FehlZyklen, 10);
  EXPECT_EQ(Mit(0xA2).size(), 1) << "the tenth failed cycle in a row ends the link, not a later one";
  Vor(2000);
  EXPECT_EQ(Mit(0xA2).size(), 1) << "the box is asked no more after the link is lost";
  EXPECT_EQ(Bus.Texte.last(), QStringLiteral("WM_GETRENNT"));
  EXPECT_FALSE(Station.ClientThread.Laeuft());
  EXPECT_TRUE(Station.BefehlsQueue.empty());
  EXPECT_FALSE(Port.IstOffen());
}

TEST_F(IbStation, TrennenSchaltetAusWartetUndLeertDieWarteschlange) {
  Anmelden();
  Box.PowerSetzen(false); // power off: the queue keeps what comes
  Vor(50);
  Station.LokSpeed(Motorola());
  Box.BefehleLeeren();
  Bus.Texte.clear();
  Station.Trennen();
  EXPECT_EQ(Bus.Texte, QStringList{QStringLiteral("WM_POWEROFF")});
  Vor(0); // XPwrOff follows the answer to XHalt
  const auto Befehle = Box.Befehle();
  ASSERT_GE(Befehle.size(), 2);
  EXPECT_EQ(Befehle[0].Bytes.toHex(), QByteArray("78a5"));
  EXPECT_EQ(Befehle[1].Bytes.toHex(), QByteArray("78a6"));
  Vor(999);
  EXPECT_TRUE(Station.IBVerbunden) << "the disconnect waits 1000 ms without blocking";
  Vor(1);
  EXPECT_FALSE(Station.IBVerbunden);
  EXPECT_TRUE(Station.BefehlsQueue.empty());
  EXPECT_EQ(Bus.Texte.last(), QStringLiteral("WM_GETRENNT"));
  EXPECT_EQ(Ziel.Protokolle.last(), QStringLiteral("Nicht verbunden"));
  EXPECT_EQ(Start.Info, QStringList{QStringLiteral("Nicht verbunden")});
  EXPECT_EQ(Ziel.Panels.value(0), QStringLiteral("Nicht verbunden"));
  EXPECT_EQ(Ziel.Panels.value(1), QStringLiteral("Getrennt: /dev/ttyIB0"));
  EXPECT_EQ(Ziel.Panels.value(3), QStringLiteral("Power - OFF"));
  // a port that does not close: no WM_GETRENNT, still connected
  Anmelden();
  Port.SchliessenScheitert = true;
  Bus.Texte.clear();
  Station.Trennen();
  Vor(1000);
  EXPECT_TRUE(Station.IBVerbunden);
  EXPECT_FALSE(Bus.Texte.contains(QStringLiteral("WM_GETRENNT")));
  Port.SchliessenScheitert = false;
}

TEST_F(IbStation, ZweitesVerbindenBeendetDenLaufendenPoll) {
  Anmelden();
  Station.LokSpeed(Motorola());
  Box.PowerSetzen(false);
  Vor(50);
  Station.Verbinden();
  EXPECT_FALSE(Station.ClientThread.Laeuft());
  EXPECT_TRUE(Station.BefehlsQueue.empty());
  Box.BefehleLeeren();
  Vor(1000);
  EXPECT_TRUE(Mit(0xA2).isEmpty()) << "no poll between the two log-ons";
  Vor(1000);
  EXPECT_TRUE(Station.IBVerbunden) << "the second log-on runs at 1 s ticks";
  Vor(500);
  EXPECT_EQ(Mit(0xA2).size(), 10) << "one poll, 50 ms apart";
}

TEST_F(IbStation, WeicheUndPowerBefehleMitIhrenMeldungen) {
  Anmelden();
  Box.BefehleLeeren();
  Station.XTrnt(261, 1);
  EXPECT_EQ(Box.Weiche(261), 1);
  EXPECT_TRUE(LogBuch.Zeilen().contains(QStringLiteral("XTrnt 261 1")));
  Vor(0);
  Station.XTrnt(0, 1);
  EXPECT_EQ(Mit(0x90).size(), 1) << "turnout 0 is not sent";
  struct TFall {
    int Nummer;
    bool Gesendet;
    const char *Meldung;
  };
  const TFall Faelle[] = {
      {2047, true, "Halt Error Weichenadresse von der Zentrale abgelehnt 14 : Weiche 2047"}, // the box's 0x0E
      {2048, false, "Weiche 2048 nicht geschaltet: die Intellibox kennt nur die Weichen 1 .. 2047"},
      {2100, false, "Weiche 2100 nicht geschaltet: die Intellibox kennt nur die Weichen 1 .. 2047"},
      {4095, false, "Weiche 4095 nicht geschaltet: die Intellibox kennt nur die Weichen 1 .. 2047"},
  };
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Nummer);
    Box.BefehleLeeren();
    Ziel.Meldungen.clear();
    Station.XTrnt(F.Nummer, 1);
    Vor(0);
    EXPECT_EQ(Mit(0x90).size(), F.Gesendet ? 1 : 0);
    EXPECT_EQ(Ziel.Meldungen, QStringList{QString::fromUtf8(F.Meldung)});
    EXPECT_EQ(Box.Weiche(F.Nummer & 0x7FF), -1) << "no other turnout switched";
  }
  Ziel.Meldungen.clear();
  Box.HeissSetzen(true);
  Station.PowerEin();
  Vor(0);
  EXPECT_EQ(Ziel.Meldungen.value(0), QStringLiteral("IB Overheating Power Off"));
  EXPECT_FALSE(Station.IBPowerAn);
}

TEST_F(IbStation, WeichenWarnungUndAblehnungenDerZentrale) {
  // 0x40 is a warning (the box took the command): a log-book line, no box, the plan keeps the new
  // position. 0x02, 0x06, 0x0E leave the turnout where it was: their box, and the plan is given the
  // box's last confirmed position, as after a "try later" still refused.
  struct TFall {
    const char *Name;
    quint8 Code;
    const char *Meldung; // nullptr: no box
    bool Zurueck;        // the plan is given the last confirmed position
  };
  const TFall Faelle[] = {
      {"0x40 fast voll", 0x40, nullptr, false},
      {"0x02 Bereich", 0x02, "Halt Error Weichenadresse außerhalb des Bereichs (1 .. 4095)2 : Weiche 5", true},
      {"0x06 abgeschaltet", 0x06, "Halt Error abgeschaltet!6 : Weiche 5", true},
      {"0x0E abgelehnt", 0x0E, "Halt Error Weichenadresse von der Zentrale abgelehnt 14 : Weiche 5", true},
  };
  Anmelden();
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Name);
    Station.XTrnt(5, 0); // confirmed: red
    Vor(100);
    ASSERT_EQ(Box.Weiche(5), 0);
    Bus.Texte.clear();
    Ziel.Meldungen.clear();
    const int LogVorher = int(LogBuch.Zeilen().size());
    Box.WeichenAntwortenSetzen({F.Code});
    Station.XTrnt(5, 1);
    Vor(100);
    EXPECT_EQ(Ziel.Meldungen, F.Meldung ? QStringList{QString::fromUtf8(F.Meldung)} : QStringList{});
    EXPECT_EQ(Bus.Texte, F.Zurueck ? QStringList{QStringLiteral("WM_MAG_CHANGE 5 0")} : QStringList{});
    QStringList Rot;
    for (int i = LogVorher; i < LogBuch.Zeilen().size(); ++i)
      if (LogBuch.Stile()[i] == 1) Rot << LogBuch.Zeilen()[i];
    EXPECT_EQ(Rot, F.Code == 0x40 ? QStringList{QStringLiteral("Intellibox: die Weichen-Queue der Zentrale ist fast voll (64)")}
                                  : QStringList{});
    // the warning counts as a confirmation: a later refusal goes back to the new position
    if (F.Code == 0x40) {
      Box.WeichenAntwortenSetzen({0x0E});
      Station.XTrnt(5, 0);
      Vor(100);
      EXPECT_EQ(Bus.Texte, QStringList{QStringLiteral("WM_MAG_CHANGE 5 1")});
    }
    Vor(TIBStation::KeineAntwortMeldungMs);
  }
  // twelve warnings in a row: no box, one log-book line
  Ziel.Meldungen.clear();
  const int LogVorher = int(LogBuch.Zeilen().size());
  for (int i = 0; i < 12; ++i) {
    Box.WeichenAntwortenSetzen({0x40});
    Station.XTrnt(5, i % 2);
    Vor(50);
  }
  EXPECT_TRUE(Ziel.Meldungen.isEmpty());
  EXPECT_EQ(LogBuch.Zeilen().mid(LogVorher).filter(QStringLiteral("fast voll")).size(), 1);
  // a turnout refused again and again (a route tried over it): its box once per refusal episode,
  // each refusal reported; carried out and refused again: the box again
  Bus.Texte.clear();
  Box.WeicheAblehnen(5, 0x0E);
  for (int i = 0; i < 3; ++i) {
    Station.XTrnt(5, 0);
    Vor(100);
  }
  EXPECT_EQ(Ziel.Meldungen.size(), 1) << Ziel.Meldungen.join('|').toStdString();
  EXPECT_EQ(Bus.Texte.filter(QStringLiteral("WM_MAG_CHANGE 5")).size(), 3) << Bus.Texte.join('|').toStdString();
  Box.WeicheAblehnen(5, 0);
  Station.XTrnt(5, 0);
  Vor(100);
  Box.WeicheAblehnen(5, 0x0E);
  Station.XTrnt(5, 1);
  Vor(100);
  EXPECT_EQ(Ziel.Meldungen.size(), 2) << Ziel.Meldungen.join('|').toStdString();
}

// Turnouts given together (a route's) and refused outright share one box, which comes once the
// last of their answers is in and after their refusals went out on the bus: each reason on its
// line with the turnouts it refused. Given again in the same refusal episode: no box; a turnout
// carried out and refused again: a box naming only it.
TEST_F(IbStation, AbgelehnteWeichenZusammenGegebenEineMeldung) {
  Anmelden();
  for (int Nr : {4, 9, 12}) Box.WeicheAblehnen(Nr, 0x06);
  Box.WeicheAblehnen(7, 0x0E);
  Bus.Texte.clear();
  Ziel.Meldungen.clear();
  QList<int> GemeldetBeiDerMeldung; // the turnouts refused on the bus as the box opens
  Ziel.BeiMeldung = [&] {
    for (int Nr : {4, 7, 9, 12})
      if (Bus.Anzahl(WM_MAG_ABGELEHNT, Nr) > 0) GemeldetBeiDerMeldung << Nr;
  };
  Box.BefehleLeeren();
  for (int Nr : {12, 4, 5, 9, 7}) Station.XTrnt(Nr, 0);
  Vor(300);
  EXPECT_EQ(Box.BefehleMit(0x90).size(), 5);
  EXPECT_EQ(Ziel.Meldungen.join('|').toStdString(), "Halt Error abgeschaltet!6 : Weichen 4, 9, 12\n"
                                                   "Halt Error Weichenadresse von der Zentrale abgelehnt 14 : Weiche 7");
  EXPECT_EQ(GemeldetBeiDerMeldung, (QList<int>{4, 7, 9, 12})) << "the refusals reported before the box";
  // again: refused and reported, no box
  Ziel.Meldungen.clear();
  for (int Nr : {12, 4, 9, 7}) Station.XTrnt(Nr, 1);
  Vor(300);
  EXPECT_TRUE(Ziel.Meldungen.isEmpty()) << Ziel.Meldungen.join('|').toStdString();
  // turnout 9 carried out, then refused again with the others: its box alone
  Box.WeicheAblehnen(9, 0);
  Station.XTrnt(9, 1);
  Vor(100);
  Box.WeicheAblehnen(9, 0x06);
  for (int Nr : {12, 4, 9, 7}) Station.XTrnt(Nr, 0);
  Vor(300);
  EXPECT_EQ(Ziel.Meldungen.join('|').toStdString(), "Halt Error abgeschaltet!6 : Weiche 9");
}

TEST_F(IbStation, AnmeldungOhneAntwortZeigtDenZustand) {
  Box.StoerungSetzen(0xA0, TFakeIntelliboxModell::TStoerung::Stille, 5);
  Station.Verbinden();
  EXPECT_EQ(Ziel.Panels.value(1), QStringLiteral("Connecting..."));
  for (int i = 0; i < 5 && Bus.Texte.isEmpty(); ++i) Vor(3000);
  EXPECT_EQ(Bus.Texte, QStringList{QStringLiteral("WM_VERBINDENERROR")});
  EXPECT_EQ(Ziel.Panels.value(1), QStringLiteral("Keine Antwort von /dev/ttyIB0"));
  EXPECT_EQ(Ziel.Verbunden, QList<bool>{false});
  EXPECT_FALSE(Port.IstOffen());
  // a missing port
  DateiSchreiben(QStringLiteral("ttyUSB7"), QStringLiteral("19200"));
  Station.Verbinden();
  Vor(3000);
  EXPECT_EQ(Ziel.Panels.value(1), QStringLiteral("Port fehlt: ttyUSB7"));
}

// What the kernel reported in a run, for comparing two runs.
struct TBericht {
  QStringList Bus;
  QList<bool> Power;
  QList<int> KontaktFolge;
  QMap<int, int> Kontakt;
  QStringList Loks;
  QMap<int, quint8> F9bis16;
  QList<bool> Heiss;
  QStringList Protokolle;
};

TBericht BerichtVon(const TZiel &Z, const TIBBusFenster &B) {
  TBericht R{B.Texte, B.PowerMeldungen, Z.KontaktFolge, Z.Kontakt, {}, Z.F9bis16, Z.Heiss, Z.Protokolle};
  for (const TLokDaten &L : Z.Lokdaten) {
    QString T = QStringLiteral("%1 %2 %3 ").arg(L.Adresse).arg(L.Speed).arg(L.Richtung);
    for (int i = 0; i <= 8; ++i) T += L.Funktion[size_t(i)] ? QLatin1Char('1') : QLatin1Char('0');
    R.Loks << T;
  }
  return R;
}

void BerichteGleich(const TBericht &Soll, const TBericht &Ist) {
  EXPECT_EQ(Ist.Bus, Soll.Bus);
  EXPECT_EQ(Ist.Power, Soll.Power);
  EXPECT_EQ(Ist.KontaktFolge, Soll.KontaktFolge);
  EXPECT_EQ(Ist.Kontakt, Soll.Kontakt);
  EXPECT_EQ(Ist.Loks, Soll.Loks);
  EXPECT_EQ(Ist.F9bis16, Soll.F9bis16);
  EXPECT_EQ(Ist.Heiss, Soll.Heiss);
  EXPECT_EQ(Ist.Protokolle, Soll.Protokolle) << Ist.Protokolle.join(QLatin1Char('|')).toStdString();
}

TEST_F(IbStation, MitschnittGanzInEinzelnenBytesUndMitRauschenGleicheMeldungen) {
  // the recorded run: log-on with power on, then what others do on the layout
  Box.SensorSetzen(2, 0x80, 0x01); // occupied before the log-on: reported after XSensOff
  Station.IBPowerOnByStart = true;
  Ziel.Zuege9_16[300] = {4};
  Box.LokF9bisF16Setzen(300, 0x81);
  Anmelden();
  Box.SensorSetzen(1, 0x08, 0x00);
  Vor(100);
  Box.WeicheEreignis(261, 1);
  Box.LokEreignis(300, 5, 0, true, 0x01);
  Vor(100);
  Box.HeissSetzen(true);
  Vor(100);
  Box.HeissSetzen(false);
  Vor(100);
  Box.PowerSetzen(false);
  Vor(100);
  Box.PowerSetzen(true);
  Vor(100);
  Box.WeicheEreignis(12, 0);
  Box.SensorSetzen(1, 0x00, 0x00);
  Vor(100);
  const QList<TFakeIntelliboxModell::TBefehl> Mitschnitt = Box.Befehle();
  const TBericht Soll = BerichtVon(Ziel, Bus);
  ASSERT_EQ(Soll.Bus, (QStringList{QStringLiteral("WM_VERBUNDEN"), QStringLiteral("WM_VERBINDENFERTIG"),
                                   QStringLiteral("WM_MAG_CHANGE 261 1"), QStringLiteral("WM_MAG_CHANGE 12 0")}));
  ASSERT_EQ(Soll.Kontakt.value(17), 1) << "module 2 reported after XSensOff";
  ASSERT_EQ(Soll.Loks.size(), 1);
  ASSERT_TRUE(Soll.Heiss.contains(true));
  ASSERT_FALSE(Soll.Heiss.last());
  ASSERT_TRUE(Soll.Power.contains(false));
  Station.Trennen();
  Vor(TIBStation::TrennenWarteMs);

  // Phantom events the line noise looks like: a turnout report, a hot box with its key pressed,
  // a sensor list, a locomotive list.
  const QByteArray Rauschen[] = {QByteArray::fromHex("2005c1"), QByteArray::fromHex("0f84"),
                                 QByteArray::fromHex("040180ff00"), QByteArray::fromHex("01140003c100")};
  enum class TArt { Ganz, Einzeln, Rauschen };
  for (TArt Art : {TArt::Ganz, TArt::Einzeln, TArt::Rauschen}) {
    SCOPED_TRACE(Art == TArt::Ganz ? "ganz" : Art == TArt::Einzeln ? "in einzelnen Bytes" : "mit Rauschen");
    TFakeIntelliboxModell Leer;
    TIBWiedergabePort Wiedergabe(Leer, Mitschnitt);
    Wiedergabe.Einzeln = Art != TArt::Ganz;
    TZiel Z;
    Z.Zuege9_16[300] = {4};
    TIBStation S(Wiedergabe, Z);
    Z.Station = &S;
    TIBBusFenster B(S);
    S.IBPowerOnByStart = true;
    const int LogVorher = int(LogBuch.Zeilen().size());
    S.Verbinden();
    int Eingespielt = 0;
    int Ms = 0;
    for (; Ms < 60000 && Wiedergabe.Rest() > 0; ++Ms) {
      // noise while no command is on the line, after the log-on
      if (Art == TArt::Rauschen && S.IBAnmeldeSchritt >= 5 && !S.Beschaeftigt() && Ms % 97 == 0)
        Wiedergabe.Einspielen(Rauschen[Eingespielt++ % 4]);
      Vor(1);
    }
    EXPECT_EQ(Wiedergabe.Rest(), 0);
    EXPECT_TRUE(Wiedergabe.OhneAntwort.isEmpty()) << "every command as recorded, in the recorded order";
    Vor(100); // the last answer's bytes are in
    BerichteGleich(Soll, BerichtVon(Z, B));
    if (Art == TArt::Rauschen) {
      EXPECT_GE(Eingespielt, 3);
      // the noise is told, at most once per 10 s
      const int Zeilen = int(LogBuch.Zeilen().mid(LogVorher).filter(QStringLiteral("verworfen")).size());
      EXPECT_GE(Zeilen, 1);
      EXPECT_LE(Zeilen, Ms / TIBStation::KeineAntwortMeldungMs + 1);
    }
    S.Trennen();
    Vor(TIBStation::TrennenWarteMs);
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
