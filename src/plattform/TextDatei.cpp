#include "plattform/TextDatei.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the undefined bytes.
const char16_t Hoch[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QByteArray Win1252Kodieren(const QString &Text) {
  QByteArray b;
  b.reserve(Text.size());
  for (QChar c : Text) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      b.append(char(u));
      continue;
    }
    char ziel = '?';
    for (int i = 0; i < 32; ++i) {
      if (Hoch[i] == u || (Hoch[i] == 0 && u == 0x80 + i)) {
        ziel = char(0x80 + i);
        break;
      }
    }
    b.append(ziel);
  }
  return b;
}

QString Win1252Dekodieren(const QByteArray &Bytes) {
  QString s;
  s.reserve(Bytes.size());
  for (char ch : Bytes) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (u >= 0x80 && u < 0xA0)
      s.append(QChar(Hoch[u - 0x80] ? Hoch[u - 0x80] : char16_t(u)));
    else
      s.append(QChar(char16_t(u)));
  }
  return s;
}

QStringList TextZeilen(const QString &Text) {
  QStringList z = Text.split('\n');
  if (!z.isEmpty() && z.last().isEmpty()) z.removeLast();
  for (QString &l : z)
    if (l.endsWith('\r')) l.chop(1);
  return z;
}

bool DateiLesen(const QString &Datei, QByteArray &Bytes, QString *Fehler) {
  return DateiLesen(TDateiPfad(Datei), Bytes, Fehler);
}

bool DateiLesen(const TDateiPfad &Datei, QByteArray &Bytes, QString *Fehler) {
  QFile f(Datei.Aufgeloest());
  if (!f.open(QIODevice::ReadOnly)) {
    if (Fehler) *Fehler = f.errorString();
    return false;
  }
  Bytes = f.readAll();
  return true;
}

bool TTextLeser::Oeffnen(const QString &Datei) { return Oeffnen(TDateiPfad(Datei)); }

bool TTextLeser::Oeffnen(const TDateiPfad &Datei) {
  FZeilen.clear();
  FPos = 0;
  QByteArray b;
  if (!DateiLesen(Datei, b, &FFehler)) return false;
  AusBytes(b);
  return true;
}

void TTextLeser::AusBytes(const QByteArray &Bytes) {
  FZeilen = TextZeilen(Win1252Dekodieren(Bytes));
  FPos = 0;
}

QString TTextLeser::ReadLn() {
  if (FPos >= FZeilen.size()) return QString("");
  return FZeilen[FPos++];
}

QByteArray TTextSchreiber::Bytes() const {
  QByteArray b;
  for (const QString &z : FZeilen) {
    b += Win1252Kodieren(z);
    b += "\r\n";
  }
  return b;
}

bool TTextSchreiber::Speichern(const QString &Datei, QString *Fehler) const {
  return Speichern(TDateiPfad(Datei), Fehler);
}

bool TTextSchreiber::Speichern(const TDateiPfad &Datei, QString *Fehler) const {
  return DateiAtomarSchreiben(Datei, Bytes(), Fehler);
}

bool TextDateiLesen(const QString &Datei, QStringList &Zeilen, QString *Fehler) {
  return TextDateiLesen(TDateiPfad(Datei), Zeilen, Fehler);
}

bool TextDateiLesen(const TDateiPfad &Datei, QStringList &Zeilen, QString *Fehler) {
  QByteArray b;
  if (!DateiLesen(Datei, b, Fehler)) return false;
  Zeilen = TextZeilen(Win1252Dekodieren(b));
  return true;
}

bool TextDateiSchreiben(const QString &Datei, const QStringList &Zeilen, QString *Fehler) {
  return TextDateiSchreiben(TDateiPfad(Datei), Zeilen, Fehler);
}

bool TextDateiSchreiben(const TDateiPfad &Datei, const QStringList &Zeilen, QString *Fehler) {
  TTextSchreiber s;
  for (const QString &z : Zeilen) s.WriteLn(z);
  return s.Speichern(Datei, Fehler);
}

bool DateiAtomarSchreiben(const QString &Datei, const QByteArray &Bytes, QString *Fehler) {
  return DateiAtomarSchreiben(TDateiPfad(Datei), Bytes, Fehler);
}

bool DateiAtomarSchreiben(const TDateiPfad &Datei, const QByteArray &Bytes, QString *Fehler) {
  QSaveFile f(Datei.Aufgeloest());
  if (!f.open(QIODevice::WriteOnly)) {
    if (Fehler) *Fehler = f.errorString();
    return false;
  }
  if (f.write(Bytes) != Bytes.size()) {
    if (Fehler) *Fehler = f.errorString();
    f.cancelWriting();
    return false;
  }
  if (!f.commit()) {
    if (Fehler) *Fehler = f.errorString();
    return false;
  }
  return true;
}

bool DateiKopierenWennFehlt(const QString &Quelle, const QString &Ziel, QString *Fehler) {
  const TDateiPfad ziel(Ziel);
  if (QFileInfo::exists(ziel.Aufgeloest())) return true;
  QByteArray b;
  return DateiLesen(Quelle, b, Fehler) && DateiAtomarSchreiben(ziel, b, Fehler);
}
