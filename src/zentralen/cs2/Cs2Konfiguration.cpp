#include "zentralen/cs2/Cs2Konfiguration.h"

#include "plattform/TextDatei.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// The system's proxy settings, but never a proxy for a station on this machine.
class TSystemProxy : public QNetworkProxyFactory {
public:
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &Q) override {
    const QString Host = Q.peerHostName();
    if (Host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(Host).isLoopback())
      return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return systemProxyForQuery(Q);
  }
};

} // namespace

QStringList Cs2KonfigurationsZeilen(const QByteArray &Bytes) {
  QStringList Zeilen;
  qsizetype Anfang = 0;
  while (Anfang < Bytes.size()) {
    qsizetype Ende = Bytes.indexOf('\n', Anfang);
    if (Ende < 0) Ende = Bytes.size();
    QByteArray Z = Bytes.mid(Anfang, Ende - Anfang);
    if (Z.endsWith('\r')) Z.chop(1);
    Zeilen << QString::fromUtf8(Z);
    Anfang = Ende + 1;
  }
  return Zeilen;
}

TCs2Konfiguration::TCs2Konfiguration(QObject *Eltern) : QObject(Eltern), FManager(new QNetworkAccessManager(this)) {
  FManager->setProxyFactory(new TSystemProxy);
}

TCs2Konfiguration::~TCs2Konfiguration() = default;

QString TCs2Konfiguration::Url(const QString &Ip, const QString &Name, int HttpPort) {
  QString Host = Ip;
  if (HttpPort != StandardHttpPort) Host += QLatin1Char(':') + QString::number(HttpPort);
  return QStringLiteral("http://") + Host + QStringLiteral("/config/") + Name;
}

bool TCs2Konfiguration::Speichern(const QString &Datei, const QByteArray &Bytes, QString *Fehler) {
  return DateiAtomarSchreiben(Datei, Bytes, Fehler);
}

void TCs2Konfiguration::Laden(const QString &Ip, const QString &Name, const QString &Datei, int HttpPort,
                              int ZeitLimitMs) {
  const QString Adresse = Url(Ip, Name, HttpPort);
  const QUrl U(Adresse, QUrl::StrictMode);
  if (!U.isValid() || U.host().isEmpty()) {
    // Reported after the caller has returned, as every other end is.
    QMetaObject::invokeMethod(
        this, [=, this] { emit Fertig(0, Adresse, Datei, QStringLiteral("ungültige Adresse")); },
        Qt::QueuedConnection);
    return;
  }
  QNetworkRequest R(U);
  R.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("MyApp"));
  R.setTransferTimeout(ZeitLimitMs);
  R.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply *Antwort = FManager->get(R);
  ++FLaufend;
  connect(Antwort, &QNetworkReply::finished, this, [=, this] {
    Antwort->deleteLater();
    --FLaufend;
    const QByteArray Bytes = Antwort->isOpen() ? Antwort->readAll() : QByteArray();
    const int Status = Antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString Fehler;
    if (Antwort->error() == QNetworkReply::OperationCanceledError)
      Fehler = QStringLiteral("keine Antwort innerhalb von %1 ms").arg(ZeitLimitMs);
    else if (Antwort->error() != QNetworkReply::NoError && Status == 0)
      Fehler = Antwort->errorString();
    else if (Status != 200)
      Fehler = QStringLiteral("Status %1 %2")
                   .arg(Status)
                   .arg(Antwort->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                   .trimmed();
    else if (Antwort->error() != QNetworkReply::NoError)
      Fehler = Antwort->errorString();
    else {
      const QVariant Laenge = Antwort->header(QNetworkRequest::ContentLengthHeader);
      if (Laenge.isValid() && Laenge.toLongLong() != Bytes.size())
        Fehler = QStringLiteral("unvollständig: %1 von %2 Bytes").arg(Bytes.size()).arg(Laenge.toLongLong());
    }
    if (Fehler.isEmpty() && !Speichern(Datei, Bytes, &Fehler)) Fehler = Datei + QStringLiteral(" : ") + Fehler;
    emit Fertig(Fehler.isEmpty() ? 1 : 0, Adresse, Datei, Fehler);
  });
}
