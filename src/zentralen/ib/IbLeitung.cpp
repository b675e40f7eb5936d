#include "zentralen/ib/IbLeitung.h"

#include "plattform/BenutzerEinstellungen.h"
#include "plattform/GeraeteArt.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>


namespace {
// The port and baud-rate lines of the connection file (its lines 2 and 3): only these are made into
// texts, the file's bytes are kept.
bool VerbindungZeilenLesen(const QString &Datei, QString &Port, QString &BaudRate, QString *Fehler) {
  TTextLeser L;
  if (!L.Oeffnen(Datei)) {
    if (Fehler) *Fehler = L.Fehler();
    return false;
  }
  L.ReadLn(); // the title
  Port = L.ReadLn();
  BaudRate = L.ReadLn();
  return true;
}
} // namespace

QString IBVerbindungDateiTitel() { return QStringLiteral("Verbindung mit IntellyBox 1 - Twin-Center "); }

bool Verbindung_Einlesen(const QString &Datei, QString &Port, QString &BaudRate, QString *Fehler) {
  if (!QFileInfo::exists(Datei)) {
    QDir().mkpath(QFileInfo(Datei).absolutePath());
    if (!Verbindung_Speichern(Datei, QStringLiteral("COM1"), QStringLiteral("19200"), Fehler)) return false;
  }
  return VerbindungZeilenLesen(Datei, Port, BaudRate, Fehler);
}

bool Verbindung_Speichern(const QString &Datei, const QString &Port, const QString &BaudRate, QString *Fehler) {
  if (!QDir().mkpath(QFileInfo(Datei).absolutePath())) {
    if (Fehler) *Fehler = QStringLiteral("Ordner fehlt: ") + QFileInfo(Datei).absolutePath();
    return false;
  }
  return TextDateiSchreiben(Datei, {IBVerbindungDateiTitel(), Port, BaudRate}, Fehler);
}

namespace {

bool Passt(const QString &Wert, std::initializer_list<const char *> Erlaubt, QString &Ziel) {
  for (const char *E : Erlaubt)
    if (Wert.compare(QLatin1String(E), Qt::CaseInsensitive) == 0) {
      Ziel = QLatin1String(E);
      return true;
    }
  return false;
}

} // namespace

TIBPortEinstellungen IBPortLaden(const QString &VerbindungDatei, QStringList *Hinweise) {
  TIBPortEinstellungen E;
  auto Hinweis = [&](const QString &Name, const QString &Wert) {
    if (Hinweise) *Hinweise << QStringLiteral("Intellibox: %1 \"%2\" ist keine Einstellung des Ports").arg(Name, Wert);
  };
  if (QFileInfo::exists(VerbindungDatei)) {
    QString Port, BaudZeile, Grund;
    if (VerbindungZeilenLesen(VerbindungDatei, Port, BaudZeile, &Grund)) {
      Port = Port.trimmed();
      if (!Port.isEmpty()) E.Port = Port;
      bool Ok = false;
      const int Baud = BaudZeile.trimmed().toInt(&Ok);
      if (Ok && Baud > 0) E.BaudRate = Baud;
      else if (!BaudZeile.trimmed().isEmpty()) Hinweis(QStringLiteral("BaudRate"), BaudZeile);
    } else if (Hinweise) {
      // The port then comes from the other sources (COM1 without them): the user learns why.
      *Hinweise << QStringLiteral("Intellibox: Verbindungsdatei %1 nicht gelesen: %2").arg(VerbindungDatei, Grund);
    }
  }
  // The user's settings file, through the guarded open: a pipe there would keep the reading waiting.
  QHash<QString, QString> Werte;
  QString Grund;
  if (!BenutzerEinstellungenLesen(QStringLiteral("Kalvatron"), QStringLiteral("Kalvatron"), Werte, &Grund) && Hinweise)
    *Hinweise << QStringLiteral("Intellibox: Einstellungen %1 nicht gelesen: %2")
                     .arg(BenutzerEinstellungenDatei(QStringLiteral("Kalvatron"), QStringLiteral("Kalvatron")), Grund);
  auto Wert = [&](const char *Name, QString &Text) {
    const auto W = Werte.constFind(QLatin1String(Name));
    if (W == Werte.cend()) return false;
    Text = W->trimmed();
    return true;
  };
  QString T;
  if (Wert("Port", T) && !T.isEmpty()) E.Port = T;
  if (Wert("BaudRate", T)) {
    bool Ok = false;
    const int Baud = T.toInt(&Ok);
    if (Ok && Baud > 0) E.BaudRate = Baud;
    else Hinweis(QStringLiteral("BaudRate"), T);
  }
  if (Wert("StopBits", T) && !Passt(T, {"1", "1.5", "2"}, E.StopBits)) Hinweis(QStringLiteral("StopBits"), T);
  if (Wert("DataBits", T) && !Passt(T, {"5", "6", "7", "8"}, E.DataBits)) Hinweis(QStringLiteral("DataBits"), T);
  if (Wert("Parity", T) && !Passt(T, {"None", "Odd", "Even", "Mark", "Space"}, E.Parity))
    Hinweis(QStringLiteral("Parity"), T);
  if (Wert("FlowControl", T) && !Passt(T, {"Hardware", "Software", "None", "Custom"}, E.FlowControl))
    Hinweis(QStringLiteral("FlowControl"), T);
  return E;
}

QString IBGeraetePfad(const QString &Port) {
  return Port.contains(QLatin1Char('/')) ? Port : QStringLiteral("/dev/") + Port;
}

TIBSerielleLeitung::TIBSerielleLeitung() : FPort(new QSerialPort) {
  QObject::connect(FPort, &QSerialPort::readyRead, FPort, [this] {
    if (BeiDaten) BeiDaten();
  });
  QObject::connect(FPort, &QSerialPort::errorOccurred, FPort, [this](QSerialPort::SerialPortError E) {
    if (E == QSerialPort::ResourceError || E == QSerialPort::ReadError || E == QSerialPort::WriteError)
      FAusgefallen = true;
  });
}

TIBSerielleLeitung::~TIBSerielleLeitung() {
  if (FPort->isOpen()) FPort->close();
  delete FPort;
}

bool TIBSerielleLeitung::ComPortVorhanden(const QString &Port) {
  // Decided before any open: opening a device may already do something, and the port's open
  // makes a lock file.
  if (!IstSeriellerPort(IBGeraetePfad(Port))) return false;
  QSerialPort P(IBGeraetePfad(Port));
  if (!P.open(QIODevice::ReadWrite)) return false;
  P.close();
  return true;
}

bool TIBSerielleLeitung::Oeffnen(const TIBPortEinstellungen &E, QString &Fehler, QStringList &Hinweise) {
  if (FPort->isOpen()) FPort->close();
  FAusgefallen = false;
  FPort->setPortName(IBGeraetePfad(E.Port));
  if (QString grund; !IstSeriellerPort(IBGeraetePfad(E.Port), &grund)) {
    Fehler = grund;
    return false;
  }
  if (!FPort->open(QIODevice::ReadWrite)) {
    Fehler = FPort->errorString();
    return false;
  }
  auto Pruefen = [&](bool Ok, const QString &Was) {
    if (!Ok) Hinweise << QStringLiteral("Intellibox: %1 nicht gesetzt (%2)").arg(Was, FPort->errorString());
    FPort->clearError();
  };
  Pruefen(FPort->setBaudRate(E.BaudRate), QStringLiteral("BaudRate ") + QString::number(E.BaudRate));
  const QSerialPort::DataBits D = E.DataBits == QLatin1String("5")   ? QSerialPort::Data5
                                  : E.DataBits == QLatin1String("6") ? QSerialPort::Data6
                                  : E.DataBits == QLatin1String("7") ? QSerialPort::Data7
                                                                     : QSerialPort::Data8;
  Pruefen(FPort->setDataBits(D), QStringLiteral("DataBits ") + E.DataBits);
  const QSerialPort::Parity P = E.Parity == QLatin1String("Odd")    ? QSerialPort::OddParity
                                : E.Parity == QLatin1String("Even")  ? QSerialPort::EvenParity
                                : E.Parity == QLatin1String("Mark")  ? QSerialPort::MarkParity
                                : E.Parity == QLatin1String("Space") ? QSerialPort::SpaceParity
                                                                      : QSerialPort::NoParity;
  Pruefen(FPort->setParity(P), QStringLiteral("Parity ") + E.Parity);
  const QSerialPort::StopBits S = E.StopBits == QLatin1String("1")     ? QSerialPort::OneStop
                                  : E.StopBits == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                                                       : QSerialPort::TwoStop;
  Pruefen(FPort->setStopBits(S), QStringLiteral("StopBits ") + E.StopBits);
  const QSerialPort::FlowControl F = E.FlowControl == QLatin1String("Hardware")   ? QSerialPort::HardwareControl
                                     : E.FlowControl == QLatin1String("Software") ? QSerialPort::SoftwareControl
                                                                                  : QSerialPort::NoFlowControl;
  Pruefen(FPort->setFlowControl(F), QStringLiteral("FlowControl ") + E.FlowControl);
  if (E.FlowControl == QLatin1String("Custom")) {
    // RTS on, DTR off where the port has modem lines; a pseudo-terminal has none.
    for (int i = 0; i < 2; ++i) {
      const bool Ok = i == 0 ? FPort->setRequestToSend(true) : FPort->setDataTerminalReady(false);
      if (!Ok && FPort->error() != QSerialPort::UnsupportedOperationError)
        Hinweise << QStringLiteral("Intellibox: %1 nicht gesetzt (%2)")
                        .arg(i == 0 ? QStringLiteral("RTS") : QStringLiteral("DTR"), FPort->errorString());
      FPort->clearError();
    }
  }
  FPort->clear();
  return true;
}

bool TIBSerielleLeitung::IstOffen() const { return FPort->isOpen(); }

bool TIBSerielleLeitung::Schreiben(const QByteArray &Bytes) {
  if (!FPort->isOpen() || FAusgefallen) return false;
  if (FPort->write(Bytes) != Bytes.size()) {
    FAusgefallen = true;
    return false;
  }
  FPort->flush(); // starts the write at once; it never waits
  return true;
}

QByteArray TIBSerielleLeitung::Lesen() {
  if (!FPort->isOpen()) return {};
  return FPort->readAll();
}

void TIBSerielleLeitung::Verwerfen() {
  if (FPort->isOpen()) {
    FPort->readAll();
    FPort->clear();
  }
}

void TIBSerielleLeitung::Leeren() {
  if (FPort->isOpen() && !FAusgefallen) FPort->flush();
}

bool TIBSerielleLeitung::Schliessen() {
  if (FPort->isOpen()) FPort->close();
  return !FPort->isOpen();
}

bool TIBSerielleLeitung::Ausgefallen() const { return FAusgefallen; }
