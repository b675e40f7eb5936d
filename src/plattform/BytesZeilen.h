#pragma once
// A text file's lines built straight into its Windows-1252 bytes, each ended by CR LF, as
// TTextSchreiber writes them, but without a string per line or per number: for the program's
// large files (the routes file of a large project has some 340,000 lines, mostly numbers in fixed
// columns), which are written digit by digit into one buffer.

#include "plattform/TextDatei.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

namespace BytesZeilenDetail {
// "000001002...999": three digits of a column at once.
inline constexpr std::array<char, 3000> Dreier = [] {
  std::array<char, 3000> a{};
  for (int i = 0; i < 1000; ++i) {
    a[size_t(3 * i)] = char('0' + i / 100);
    a[size_t(3 * i + 1)] = char('0' + i / 10 % 10);
    a[size_t(3 * i + 2)] = char('0' + i % 10);
  }
  return a;
}();
} // namespace BytesZeilenDetail

class TBytesZeilen {
public:
  // Vorrat: the bytes expected (the buffer grows past it when needed).
  explicit TBytesZeilen(qsizetype Vorrat) : FB(qMax<qsizetype>(Vorrat, 64), Qt::Uninitialized) {
    FPos = FB.data();
    FEnde = FPos + FB.size();
  }
  TBytesZeilen(const TBytesZeilen &) = delete; // it points into its own buffer
  TBytesZeilen &operator=(const TBytesZeilen &) = delete;
  // Bytes as they are (ASCII).
  template <qsizetype N> Q_ALWAYS_INLINE void Roh(const char (&Text)[N]) { Kopieren(Text, N - 1); }
  template <qsizetype N> void Zeile(const char (&Text)[N]) {
    Roh(Text);
    Ende();
  }
  // A text as the code page has it; a line break inside it stays (as TTextSchreiber writes it).
  void Text(QStringView T) { Text_(T, false); }
  void Zeile(QStringView T) {
    Text_(T, false);
    Ende();
  }
  // A text written as one line: a CR or LF inside it becomes a blank, so it cannot break the
  // layout.
  void Einzeilig(QStringView T) { Text_(T, true); }
  void EinzeiligeZeile(QStringView T) {
    Text_(T, true);
    Ende();
  }
  // A number zero-filled to at least Stellen digits, as IntToStr3Stellig and its kin write it (a
  // negative number gets Stellen - 1 zeros before its sign); with Stellen 1 as QString::number.
  Q_ALWAYS_INLINE void Zahl(qint32 W, int Stellen = 1) {
    using BytesZeilenDetail::Dreier;
    if (Stellen == 3 && W >= 0 && W <= 999) {
      std::memcpy(Platz(3), Dreier.data() + 3 * W, 3);
      return;
    }
    if (Stellen == 5 && W >= 0 && W <= 99999) {
      char *p = Platz(5);
      const qint32 hoch = W / 1000;
      p[0] = char('0' + hoch / 10);
      p[1] = char('0' + hoch % 10);
      std::memcpy(p + 2, Dreier.data() + 3 * (W % 1000), 3);
      return;
    }
    if (Stellen == 1 && W >= 0 && W <= 9) {
      *Platz(1) = char('0' + W);
      return;
    }
    ZahlAllgemein(W, Stellen);
  }
  Q_ALWAYS_INLINE void Ende() { Kopieren("\r\n", 2); }
  // The bytes built (the object is empty afterwards).
  QByteArray Bytes() {
    FB.resize(FPos - FB.constData());
    FPos = FEnde = nullptr;
    return std::move(FB);
  }

private:
  // Where the next N bytes go.
  Q_ALWAYS_INLINE char *Platz(qsizetype N) {
    if (FEnde - FPos < N) Wachsen(N);
    char *p = FPos;
    FPos += N;
    return p;
  }
  Q_NEVER_INLINE void Wachsen(qsizetype N) {
    const qsizetype belegt = FPos - FB.constData();
    FB.resize(qMax(FB.size() * 2, belegt + N));
    FPos = FB.data() + belegt;
    FEnde = FB.data() + FB.size();
  }
  Q_ALWAYS_INLINE void Kopieren(const char *Q, qsizetype N) { std::memcpy(Platz(N), Q, size_t(N)); }
  Q_NEVER_INLINE void ZahlAllgemein(qint32 W, int Stellen) {
    char z[12];
    const qsizetype k = std::to_chars(z, z + sizeof z, W).ptr - z;
    for (qsizetype i = W < 0 ? 1 : k; i < Stellen; ++i) *Platz(1) = '0';
    Kopieren(z, k);
  }
  void Text_(QStringView T, bool OhneUmbruch) {
    // Most texts are ASCII and copied as they are; any other goes through the code page.
    const char16_t *q = T.utf16();
    const qsizetype n = T.size();
    char *p = Platz(n);
    char16_t alle = 0;
    for (qsizetype i = 0; i < n; ++i) {
      alle |= q[i];
      p[i] = OhneUmbruch && (q[i] == u'\r' || q[i] == u'\n') ? ' ' : char(q[i]);
    }
    if (alle < 0x80) return;
    FPos = p;
    const QByteArray b = Win1252Kodieren(T.toString());
    p = Platz(b.size());
    for (qsizetype i = 0; i < b.size(); ++i) p[i] = OhneUmbruch && (b[i] == '\r' || b[i] == '\n') ? ' ' : b[i];
  }

  QByteArray FB;
  char *FPos = nullptr; // the next byte's place in FB
  char *FEnde = nullptr;
};
