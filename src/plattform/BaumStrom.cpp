#include "plattform/BaumStrom.h"

#include "plattform/TextDatei.h"

#include <QtEndian>

namespace {
const QByteArray Magic("KVBAUM\r\n", 8);
constexpr qint64 KopfGroesse = 8 + 2 + 2 + 2 + 4;
constexpr qint64 KleinsterKnoten = 4 + 1 + 4;

void Knoten(TDatenSchreiber &s, const TBaumKnoten &k) {
  s.U32(quint32(k.Daten.size()));
  s.Bytes(k.Daten);
  s.U8(k.CheckState);
  s.U32(quint32(k.Kinder.size()));
  for (const TBaumKnoten &c : k.Kinder) Knoten(s, c);
}

bool KnotenLesen(TDatenLeser &l, TBaumKnoten &k, int Tiefe, QString &Fehler) {
  if (Tiefe > BaumStromMaxTiefe) {
    Fehler = "Baum zu tief verschachtelt";
    return false;
  }
  const quint32 len = l.U32();
  if (!l.Ok() || len > l.Rest()) {
    Fehler = "Satzlänge größer als der Rest der Datei";
    return false;
  }
  k.Daten = l.Bytes(len);
  k.CheckState = l.U8();
  const quint32 kinder = l.U32();
  if (!l.Ok()) {
    Fehler = "Datei zu kurz";
    return false;
  }
  if (qint64(kinder) * KleinsterKnoten > l.Rest()) {
    Fehler = "Anzahl der Unterknoten größer als der Rest der Datei";
    return false;
  }
  k.Kinder.reserve(int(kinder));
  for (quint32 i = 0; i < kinder; ++i) {
    TBaumKnoten c;
    if (!KnotenLesen(l, c, Tiefe + 1, Fehler)) return false;
    k.Kinder.append(std::move(c));
  }
  return true;
}
} // namespace

QByteArray BaumStromSchreiben(quint16 Inhalt, quint16 Format, const QList<TBaumKnoten> &Wurzeln) {
  TDatenSchreiber s;
  s.Bytes(Magic);
  s.U16(BaumStromVersion);
  s.U16(Inhalt);
  s.U16(Format);
  s.U32(quint32(Wurzeln.size()));
  for (const TBaumKnoten &k : Wurzeln) Knoten(s, k);
  return s.Daten();
}

bool BaumStromLesen(const QByteArray &Bytes, quint16 Inhalt, quint16 &Format,
                    QList<TBaumKnoten> &Wurzeln, QString *Fehler) {
  QString f;
  auto Fehlschlag = [&](const QString &t) {
    if (Fehler) *Fehler = t;
    return false;
  };
  if (Bytes.size() < KopfGroesse || !Bytes.startsWith(Magic))
    return Fehlschlag("Keine Baumdatei (Kennung fehlt)");
  TDatenLeser l(Bytes);
  l.Bytes(Magic.size());
  const quint16 version = l.U16();
  const quint16 inhalt = l.U16();
  const quint16 format = l.U16();
  const quint32 anzahl = l.U32();
  if (version != BaumStromVersion) return Fehlschlag(QString("Unbekannte Version %1").arg(version));
  if (inhalt != Inhalt) return Fehlschlag(QString("Falscher Inhalt %1").arg(inhalt));
  if (qint64(anzahl) * KleinsterKnoten > l.Rest())
    return Fehlschlag("Anzahl der Knoten größer als der Rest der Datei");
  QList<TBaumKnoten> neu;
  neu.reserve(int(anzahl));
  for (quint32 i = 0; i < anzahl; ++i) {
    TBaumKnoten k;
    if (!KnotenLesen(l, k, 1, f)) return Fehlschlag(f);
    neu.append(std::move(k));
  }
  if (!l.AmEnde()) return Fehlschlag("Daten hinter dem Ende des Baums");
  Format = format;
  Wurzeln = std::move(neu);
  return true;
}

void TDatenSchreiber::U16(quint16 v) {
  char b[2];
  qToLittleEndian(v, b);
  FDaten.append(b, 2);
}

void TDatenSchreiber::U32(quint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  FDaten.append(b, 4);
}

void TDatenSchreiber::Text8(const QString &t) {
  // The count, then one byte per character.
  const qsizetype alt = FDaten.size();
  FDaten.resize(alt + 4);
  qToLittleEndian(quint32(t.size()), FDaten.data() + alt);
  Win1252Anhaengen(FDaten, t);
}

void TDatenSchreiber::TextW(const QString &t) {
  U32(quint32(t.size()));
  for (QChar c : t) U16(c.unicode());
}

bool TDatenLeser::Brauche(qint64 n) {
  if (!FOk || n < 0 || n > Rest()) {
    FOk = false;
    return false;
  }
  return true;
}

quint8 TDatenLeser::U8() {
  if (!Brauche(1)) return 0;
  return quint8(FDaten[FPos++]);
}

quint16 TDatenLeser::U16() {
  if (!Brauche(2)) return 0;
  quint16 v = qFromLittleEndian<quint16>(FDaten.constData() + FPos);
  FPos += 2;
  return v;
}

quint32 TDatenLeser::U32() {
  if (!Brauche(4)) return 0;
  quint32 v = qFromLittleEndian<quint32>(FDaten.constData() + FPos);
  FPos += 4;
  return v;
}

QByteArray TDatenLeser::Bytes(qint64 n) {
  if (!Brauche(n)) return {};
  QByteArray b = FDaten.mid(FPos, n);
  FPos += n;
  return b;
}

QString TDatenLeser::Text8() {
  const quint32 n = U32();
  if (!Brauche(n)) return QString();
  // Decoded straight from the record, without a copy of its bytes.
  const QString t = Win1252Dekodieren(QByteArray::fromRawData(FDaten.constData() + FPos, qsizetype(n)));
  FPos += n;
  return t;
}

void TDatenLeser::Text8In(QString &Ziel) {
  const quint32 n = U32();
  if (!Brauche(n)) {
    Ziel = QString();
    return;
  }
  const char *b = FDaten.constData() + FPos;
  FPos += n;
  if (n > 0 && Win1252Gleich(QByteArrayView(b, qsizetype(n)), Ziel)) return;
  Ziel = Win1252Dekodieren(QByteArray::fromRawData(b, qsizetype(n)));
}

QString TDatenLeser::TextW() {
  const quint32 n = U32();
  if (!Brauche(qint64(n) * 2)) return QString();
  QString s;
  s.reserve(int(n));
  for (quint32 i = 0; i < n; ++i) s.append(QChar(char16_t(U16())));
  return s;
}
