// The Intellibox port named in Data/Verbindung.ib1 is opened only when it is a character device
// (a serial adapter, a pseudo-terminal; a link followed). A regular file, a pipe or a folder there
// gives the window's message of a missing port and is never opened; a pseudo-terminal, also
// behind a link as socat makes it, is taken.

#include "BusRekorder.h"
#include "FakeIntellibox.h"
#include "Sonderdateien.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ib/ProtokolIB1Form.h"
#include "zentralen/ib/IbLeitung.h"

#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace KALVATRON_DATEI {

TEST(IntelliboxPortArt, KeinZeichengeraetGibtDieMeldungDesFehlendenPortsTabelle) {
  struct TFall {
    const char *Name;
    std::function<bool(const QString &, std::unique_ptr<TRohrMitWaechter> &)> Anlegen;
  };
  const TFall Faelle[] = {
      {"a regular file",
       [](const QString &p, auto &) {
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.write("kein Port") == 9;
       }},
      {"a pipe",
       [](const QString &p, std::unique_ptr<TRohrMitWaechter> &r) {
         r = std::make_unique<TRohrMitWaechter>(p);
         return r->Angelegt;
       }},
      {"a folder", [](const QString &p, auto &) { return QDir().mkdir(p); }},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    TTestProgramm P;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, P.Pfad("settings"));
    CentraleTyp = WM_IB1_PROTOKOL;
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString port = d.filePath("ttyKeinPort");
    std::unique_ptr<TRohrMitWaechter> rohr;
    ASSERT_TRUE(f.Anlegen(port, rohr));
    TOeffnungsZaehler zaehler(port);
    ASSERT_TRUE(zaehler.Bereit);
    ASSERT_TRUE(Verbindung_Speichern(P.Pfad("Data/Verbindung.ib1"), port, QStringLiteral("19200")));
    TBusRekorder Bus;
    P.Dialoge.Erwarte(port + QStringLiteral(" Existiert nicht !!"));
    P.Dialoge.Erwarte(QStringLiteral("Zentrale könnte nich verbunden werden!!"));
    NachrichtAnAlle(WM_VERBINDEN, 0, 0);
    TZeitBasis::Instanz().Vorruecken(3000);
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(ProtokolIB1Form->IB1StatusBar[1]->text(), QStringLiteral("Port fehlt: ") + port);
    EXPECT_EQ(Bus.Von(WM_VERBINDENERROR).size(), 1);
    EXPECT_EQ(zaehler.Oeffnungen(), 0) << "the port was opened";
    if (rohr) {
      EXPECT_EQ(rohr->Geoeffnet.load(), 0) << "the pipe was opened";
    }
  }
}

TEST(IntelliboxPortArt, PseudoterminalDirektUndHinterEinemLinkWirdGenommen) {
  TTestProgramm P;
  // One of the system, and the link socat makes for the fake box.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const QString pts = QString::fromLocal8Bit(::ptsname(master));
  TFakeIntellibox Fake;
  QString Fehler;
  ASSERT_TRUE(Fake.Starten(&Fehler)) << Fehler.toStdString();
  ASSERT_TRUE(QFileInfo(Fake.Port()).isSymLink());
  for (const QString &port : {pts, Fake.Port()}) {
    SCOPED_TRACE(port.toStdString());
    TIBSerielleLeitung p;
    EXPECT_TRUE(p.ComPortVorhanden(port));
    TIBPortEinstellungen E;
    E.Port = port;
    QStringList Hinweise;
    EXPECT_TRUE(p.Oeffnen(E, Fehler, Hinweise)) << Fehler.toStdString();
    EXPECT_TRUE(p.IstOffen());
    EXPECT_TRUE(p.Schliessen());
  }
  ::close(master);
}

}  // namespace KALVATRON_DATEI
