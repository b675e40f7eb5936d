#include "zentralen/cs2/Cs2Konfiguration.h"

#include "plattform/Meldungen.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zeitbasis.h"

#include <QHostAddress>
#include <QPointer>
#include <QStringDecoder>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <cstring>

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
  const TCs2Zeilen Index(Bytes);
  QStringList Zeilen;
  Zeilen.reserve(Index.Anzahl());
  for (qsizetype i = 0; i < Index.Anzahl(); ++i) Zeilen << Index.Zeile(i);
  return Zeilen;
}

TCs2Zeilen::TCs2Zeilen(const QByteArray &Bytes, const std::atomic<bool> *Abbruch)
    : FBytes(Bytes.size() > MaxBytes ? Bytes.left(MaxBytes) : Bytes) {
  const char *const B = FBytes.constData();
  const qsizetype Groesse = FBytes.size();
  qsizetype Anfang = 0;
  qsizetype Meiste = -1;
  while (Anfang < Groesse) {
    if (Abbruch && (FAnfang.size() & 0xFFFF) == 0 && Abbruch->load(std::memory_order_relaxed)) {
      FAnfang.clear();
      FLaengste = -1;
      return;
    }
    const void *Lf = std::memchr(B + Anfang, '\n', size_t(Groesse - Anfang));
    const qsizetype Ende = Lf ? static_cast<const char *>(Lf) - B : Groesse;
    if (Ende - Anfang > Meiste) {
      Meiste = Ende - Anfang;
      FLaengste = qsizetype(FAnfang.size());
    }
    FAnfang.push_back(quint32(Anfang));
    Anfang = Ende + 1;
  }
}

QByteArrayView TCs2Zeilen::ZeileBytes(qsizetype i) const {
  if (i < 0 || i >= Anzahl()) return {};
  const qsizetype Anfang = FAnfang[size_t(i)];
  qsizetype Ende = i + 1 < Anzahl() ? qsizetype(FAnfang[size_t(i + 1)]) - 1
                                    : (FBytes.endsWith('\n') ? FBytes.size() - 1 : FBytes.size());
  if (Ende > Anfang && FBytes[Ende - 1] == '\r') --Ende;
  return QByteArrayView(FBytes.constData() + Anfang, Ende - Anfang);
}

bool Cs2AdresseGueltig(const QString &Adresse) {
  if (Adresse.isEmpty()) return false;
  QHostAddress A;
  if (A.setAddress(Adresse)) return A.scopeId().isEmpty() && !Adresse.contains(QLatin1Char('%'));
  if (Adresse.size() > 253) return false;
  const QStringList Teile = Adresse.split(QLatin1Char('.'));
  for (const QString &T : Teile) {
    if (T.isEmpty() || T.size() > 63 || T.startsWith(QLatin1Char('-')) || T.endsWith(QLatin1Char('-'))) return false;
    for (const QChar C : T)
      if (!(C.isDigit() || (C >= QLatin1Char('a') && C <= QLatin1Char('z')) ||
            (C >= QLatin1Char('A') && C <= QLatin1Char('Z')) || C == QLatin1Char('-')))
        return false;
  }
  // All digits would be a malformed IPv4 address, not a name.
  bool Ziffern = true;
  for (const QChar C : Adresse) Ziffern = Ziffern && (C.isDigit() || C == QLatin1Char('.'));
  return !Ziffern;
}

bool Cs2DateiForm(const QString &Name, const QByteArray &Bytes, QString *Fehler) {
  auto Nein = [&](const QString &Grund) {
    if (Fehler) *Fehler = Grund;
    return false;
  };
  QString Abschnitt = Name;
  if (Abschnitt.endsWith(QLatin1String(".cs2"))) Abschnitt.chop(4);
  const QByteArray Kopf = "[" + Abschnitt.toUtf8() + "]";
  qsizetype Ende = Bytes.indexOf('\n');
  QByteArray Erste = Bytes.left(Ende < 0 ? Bytes.size() : Ende);
  if (Erste.startsWith("\xEF\xBB\xBF")) Erste.remove(0, 3); // a byte order mark
  if (Erste.endsWith('\r')) Erste.chop(1);
  if (Erste.trimmed() != Kopf) return Nein(QStringLiteral("keine Datei der Zentrale (erste Zeile nicht ") + QString::fromUtf8(Kopf) + QLatin1Char(')'));
  for (const char C : Bytes) {
    const uchar U = uchar(C);
    if (U < 0x20 && U != '\t' && U != '\n' && U != '\r') return Nein(QStringLiteral("keine Textdatei (Steuerzeichen)"));
  }
  QStringDecoder D(QStringDecoder::Utf8);
  (void)QString(D(Bytes));
  if (D.hasError()) return Nein(QStringLiteral("keine Textdatei (kein UTF-8)"));
  return true;
}

QHash<int, QString> Cs2Dekodertypen(const QByteArray &Bytes) {
  QHash<int, QString> Typen;
  int Id = -1;
  QString Typ;
  auto Ablegen = [&] {
    if (Id > 0 && !Typ.isEmpty()) Typen.insert(Id, Typ);
    Id = -1;
    Typ.clear();
  };
  const TCs2Zeilen Index(Bytes);
  for (qsizetype i = 0; i < Index.Anzahl(); ++i) {
    const QByteArrayView B = Index.ZeileBytes(i);
    if (!B.startsWith(' ') && !B.startsWith('\t')) {
      Ablegen(); // a new section ("artikel", "version" ...)
      continue;
    }
    // Only the two fields are looked at; every other line is passed over undecoded.
    if (!B.contains(QByteArrayView(".id=")) && !B.contains(QByteArrayView(".dectyp="))) continue;
    const QString T = QString::fromUtf8(B).trimmed();
    if (T.startsWith(QLatin1String(".id="))) {
      bool Ok = false;
      const QString W = T.mid(4);
      const int N = W.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? W.mid(2).toInt(&Ok, 16) : W.toInt(&Ok, 10);
      Id = Ok ? N : -1;
    } else if (T.startsWith(QLatin1String(".dectyp="))) {
      Typ = T.mid(8).trimmed().toLower();
    }
  }
  Ablegen();
  return Typen;
}

TCs2Konfiguration::TCs2Konfiguration(QObject *Eltern) : QObject(Eltern), FManager(new QNetworkAccessManager(this)) {
  FManager->setProxyFactory(new TSystemProxy);
  FArbeiter.setMaxThreadCount(1); // one file after the other, in the order the downloads ended
}

// The worker is joined before the object goes: a result it still posts is dropped with it.
TCs2Konfiguration::~TCs2Konfiguration() { FArbeiter.waitForDone(); }

QString TCs2Konfiguration::Url(const QString &Ip, const QString &Name, int HttpPort) {
  QString Host = Ip;
  if (QHostAddress(Ip).protocol() == QAbstractSocket::IPv6Protocol) Host = QLatin1Char('[') + Ip + QLatin1Char(']');
  if (HttpPort != StandardHttpPort) Host += QLatin1Char(':') + QString::number(HttpPort);
  return QStringLiteral("http://") + Host + QStringLiteral("/config/") + Name;
}

bool TCs2Konfiguration::Speichern(const QString &Datei, const QByteArray &Bytes, QString *Fehler) {
  return DateiAtomarSchreiben(Datei, Bytes, Fehler);
}

// One download under way: its reply, where it goes, and the body taken so far in its pieces.
struct TCs2Konfiguration::TLauf {
  QPointer<QNetworkReply> Antwort;
  QString Name, Datei, Adresse;
  int ZeitLimitMs = 0;
  TZeitBasis::JobId Frist = 0;
  QList<QByteArray> Teile;
  qint64 Groesse = 0;
  QString Grund;            // why it was ended early
  bool Beendet = false;     // the reply has finished
  bool Geplant = false;     // the next piece is asked for in a later turn
  bool Ausgewertet = false;
};

void TCs2Konfiguration::Laden(const QString &Ip, const QString &Name, const QString &Datei, int HttpPort,
                              int ZeitLimitMs, int GesamtFristMs) {
  const QString Adresse = Url(Ip, Name, HttpPort);
  const QUrl U(Adresse, QUrl::StrictMode);
  if (!Cs2AdresseGueltig(Ip) || !U.isValid() || U.host().isEmpty()) {
    // Reported after the caller has returned, as every other end is.
    QMetaObject::invokeMethod(
        this, [=, this] { emit Fertig(0, Adresse, Datei, QStringLiteral("ungültige Adresse"), {}); },
        Qt::QueuedConnection);
    return;
  }
  QNetworkRequest R(U);
  R.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("MyApp"));
  R.setTransferTimeout(ZeitLimitMs);
  R.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply *Antwort = FManager->get(R);
  ++FLaufend;
  auto L = std::make_shared<TLauf>();
  L->Antwort = Antwort;
  L->Name = Name;
  L->Datei = Datei;
  L->Adresse = Adresse;
  L->ZeitLimitMs = ZeitLimitMs;
  L->Frist = TZeitBasis::Instanz().Einmal(GesamtFristMs, [this, L, GesamtFristMs] {
    if (L->Antwort && !L->Beendet) Abbrechen(*L, QStringLiteral("nicht innerhalb von %1 ms geladen").arg(GesamtFristMs));
  });
  connect(Antwort, &QNetworkReply::metaDataChanged, this, [this, L] {
    const QVariant Laenge = L->Antwort->header(QNetworkRequest::ContentLengthHeader);
    if (Laenge.isValid() && Laenge.toLongLong() > MaxBytes) Abbrechen(*L, QStringLiteral("größer als %1 Bytes").arg(MaxBytes));
  });
  connect(Antwort, &QNetworkReply::readyRead, this, [this, L] {
    if (!L->Geplant) Lesen(L);
  });
  connect(Antwort, &QNetworkReply::finished, this, [this, L] {
    L->Beendet = true;
    if (!L->Geplant) Lesen(L);
  });
}

void TCs2Konfiguration::Abbrechen(TLauf &L, const QString &Grund) {
  if (!L.Grund.isEmpty()) return;
  L.Grund = Grund;
  L.Teile.clear();
  L.Antwort->abort();
}

void TCs2Konfiguration::Lesen(const std::shared_ptr<TLauf> &L) {
  L->Geplant = false;
  if (L->Ausgewertet || !L->Antwort) return;
  QNetworkReply *Antwort = L->Antwort;
  // The body is collected as it comes, so that a file above the cap is refused before it is held
  // whole; at most LeseStueck bytes now, the rest in a later turn of the event loop.
  qint64 Rest = LeseStueck;
  while (L->Grund.isEmpty() && Rest > 0 && Antwort->isOpen()) {
    if (L->Groesse + Antwort->bytesAvailable() > MaxBytes) {
      Abbrechen(*L, QStringLiteral("größer als %1 Bytes").arg(MaxBytes));
      break;
    }
    const QByteArray Neu = Antwort->read(qMin(Rest, MaxBytes + 1 - L->Groesse));
    if (Neu.isEmpty()) break;
    Rest -= Neu.size();
    L->Groesse += Neu.size();
    L->Teile << Neu;
    if (L->Groesse > MaxBytes) Abbrechen(*L, QStringLiteral("größer als %1 Bytes").arg(MaxBytes));
  }
  if (L->Grund.isEmpty() && Rest <= 0) {
    L->Geplant = true;
    QMetaObject::invokeMethod(this, [this, L] { Lesen(L); }, Qt::QueuedConnection);
    return;
  }
  if (L->Beendet) Auswerten(L);
}

void TCs2Konfiguration::Auswerten(const std::shared_ptr<TLauf> &L) {
  if (L->Ausgewertet) return;
  L->Ausgewertet = true;
  QNetworkReply *Antwort = L->Antwort;
  Antwort->deleteLater();
  TZeitBasis::Instanz().Abbrechen(L->Frist);
  const QString Name = L->Name, Datei = L->Datei, Adresse = L->Adresse;
  QList<QByteArray> Teile = std::move(L->Teile);
  const qint64 Groesse = L->Groesse;
  L->Teile.clear();
  const int Status = Antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  QString Fehler = L->Grund;
  if (!Fehler.isEmpty()) {
  } else if (Antwort->error() == QNetworkReply::OperationCanceledError)
    Fehler = QStringLiteral("keine Antwort innerhalb von %1 ms").arg(L->ZeitLimitMs);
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
    if (Laenge.isValid() && Laenge.toLongLong() != Groesse)
      Fehler = QStringLiteral("unvollständig: %1 von %2 Bytes").arg(Groesse).arg(Laenge.toLongLong());
  }
  if (!Fehler.isEmpty()) {
    --FLaufend;
    emit Fertig(0, Adresse, Datei, Fehler, {});
    return;
  }
  if (!SchreibenDurchLink(TDateiPfad(Datei).Aufgeloest()).isEmpty()) {
    // Refused at once, with its log-book line, as every write through a link is (before a byte of
    // the body is looked at).
    QString F;
    if (!Speichern(Datei, QByteArray(), &F)) F = Datei + QStringLiteral(" : ") + F;
    --FLaufend;
    emit Fertig(F.isEmpty() ? 1 : 0, Adresse, Datei, F, {});
    return;
  }
  // The whole body: its pieces are joined, its form is checked and it is stored by the worker (a
  // file of megabytes takes the disk's time); the result comes back here, in the order the
  // downloads ended. The pieces go with it, so that they are freed there too.
  FArbeiter.start([=, this, Teile = std::move(Teile)] {
    QByteArray Bytes;
    Bytes.reserve(Groesse);
    for (const QByteArray &T : Teile) Bytes += T;
    // Stored without the log-book line, which a refused write (no regular file there) gets on
    // the main thread.
    QString F, Grund;
    bool Verweigert = false;
    if (Cs2DateiForm(Name, Bytes, &F) &&
        !DateiAtomarSchreibenOhneMeldung(TDateiPfad(Datei).Aufgeloest(), Bytes, Grund, Verweigert))
      F = Datei + QStringLiteral(" : ") + Grund;
    QHash<int, QString> Typen;
    if (F.isEmpty() && Name == QLatin1String("magnetartikel.cs2") && Bytes.size() <= MagnetartikelMaxBytes)
      Typen = Cs2Dekodertypen(Bytes);
    QMetaObject::invokeMethod(
        this,
        [=, this] {
          if (Verweigert) SchreibVerweigerungMelden(TDateiPfad(Datei).Aufgeloest(), Grund);
          --FLaufend;
          emit Fertig(F.isEmpty() ? 1 : 0, Adresse, Datei, F, Typen);
        },
        Qt::QueuedConnection);
  });
}
