#include "plattform/TextDatei.h"

#include "plattform/Meldungen.h"
#include "plattform/Pfade.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the undefined bytes.
constexpr char16_t Hoch[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Each byte's character: the byte itself, except the row 0x80..0x9F.
struct TWin1252Tabelle {
  char16_t Zeichen[256];
  constexpr TWin1252Tabelle() : Zeichen{} {
    for (int i = 0; i < 256; ++i) Zeichen[i] = char16_t(i);
    for (int i = 0; i < 32; ++i)
      if (Hoch[i]) Zeichen[0x80 + i] = Hoch[i];
  }
};
constexpr TWin1252Tabelle Win1252;

// Decodes Anzahl bytes into a new string, one table look-up per byte.
QString Dekodiert(const char *Bytes, qsizetype Anzahl) {
  QString s(Anzahl, Qt::Uninitialized);
  char16_t *z = reinterpret_cast<char16_t *>(s.data());
  const unsigned char *b = reinterpret_cast<const unsigned char *>(Bytes);
  for (qsizetype i = 0; i < Anzahl; ++i) z[i] = Win1252.Zeichen[b[i]];
  return s;
}
} // namespace

void Win1252Anhaengen(QByteArray &Ziel, QStringView Text) {
  // One byte per character, written in place.
  const qsizetype alt = Ziel.size();
  Ziel.resize(alt + Text.size());
  char *z = Ziel.data() + alt;
  const char16_t *q = Text.utf16();
  for (qsizetype n = 0; n < Text.size(); ++n) {
    const char16_t u = q[n];
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      z[n] = char(u);
      continue;
    }
    char ziel = '?';
    for (int i = 0; i < 32; ++i) {
      if (Hoch[i] == u || (Hoch[i] == 0 && u == 0x80 + i)) {
        ziel = char(0x80 + i);
        break;
      }
    }
    z[n] = ziel;
  }
}

QByteArray Win1252Kodieren(const QString &Text) {
  QByteArray b;
  b.reserve(Text.size());
  Win1252Anhaengen(b, Text);
  return b;
}

bool Win1252Gleich(QByteArrayView Bytes, QStringView Text) {
  if (Bytes.size() != Text.size()) return false;
  const unsigned char *b = reinterpret_cast<const unsigned char *>(Bytes.data());
  const char16_t *t = Text.utf16();
  for (qsizetype i = 0; i < Bytes.size(); ++i)
    if (Win1252.Zeichen[b[i]] != t[i]) return false;
  return true;
}

QString Win1252Dekodieren(const QByteArray &Bytes) {
  if (Bytes.isEmpty()) return QString("");
  return Dekodiert(Bytes.constData(), Bytes.size());
}

QStringList TextZeilen(const QString &Text) {
  QStringList z = Text.split('\n');
  if (!z.isEmpty() && z.last().isEmpty()) z.removeLast();
  for (QString &l : z)
    if (l.endsWith('\r')) l.chop(1);
  return z;
}

QStringList Win1252Zeilen(const QByteArray &Bytes) {
  // The same lines as TextZeilen(Win1252Dekodieren(Bytes)), in one pass over the bytes: the line
  // ends are found in the bytes and each line is decoded straight into its own string.
  const char *b = Bytes.constData();
  const char *ende = b + Bytes.size();
  qsizetype anzahl = 0;
  for (const char *p = b; (p = static_cast<const char *>(std::memchr(p, '\n', size_t(ende - p)))); ++p) ++anzahl;
  QStringList z;
  z.reserve(anzahl + 1);
  const QString leer("");
  while (b < ende) {
    const char *lf = static_cast<const char *>(std::memchr(b, '\n', size_t(ende - b)));
    const char *zeilenEnde = lf ? lf : ende;
    qsizetype n = zeilenEnde - b;
    if (n > 0 && b[n - 1] == '\r') --n;
    z.append(n > 0 ? Dekodiert(b, n) : leer);
    if (!lf) break;
    b = lf + 1;
  }
  return z;
}

TTextZeilen::TTextZeilen(const QByteArray &Bytes) {
  // Decoded once; the lines are found in the decoded text, where CR and LF are the same as in the
  // bytes.
  if (Bytes.isEmpty()) return;
  FText = Dekodiert(Bytes.constData(), Bytes.size());
  const char16_t *anfang = reinterpret_cast<const char16_t *>(FText.constData());
  const char16_t *ende = anfang + FText.size();
  qsizetype anzahl = 0;
  for (const char *p = Bytes.constData(), *e = p + Bytes.size();
       (p = static_cast<const char *>(std::memchr(p, '\n', size_t(e - p)))); ++p)
    ++anzahl;
  FZeilen.reserve(anzahl + 1);
  const char16_t *b = anfang;
  while (b < ende) {
    const char16_t *lf = std::char_traits<char16_t>::find(b, size_t(ende - b), u'\n');
    const char16_t *zeilenEnde = lf ? lf : ende;
    qsizetype n = zeilenEnde - b;
    if (n > 0 && b[n - 1] == u'\r') --n;
    FZeilen.append(QStringView(b, n));
    if (!lf) break;
    b = lf + 1;
  }
}

TTextZeilen::TTextZeilen(const QStringList &Zeilen) {
  FZeilen.reserve(Zeilen.size());
  for (const QString &z : Zeilen) FZeilen.append(QStringView(z));
}

QChar TRohZeile::operator[](qsizetype i) const { return QChar(Win1252.Zeichen[static_cast<unsigned char>(FDaten[i])]); }

QString TRohZeile::toString() const {
  if (!FDaten) return QString();
  if (FAnzahl == 0) return QString(QLatin1StringView(""));
  return Dekodiert(FDaten, FAnzahl);
}

bool DateiLesen(const QString &Datei, QByteArray &Bytes, QString *Fehler) {
  return DateiLesen(TDateiPfad(Datei), Bytes, Fehler);
}

namespace {
// Why a file of this kind is not read.
QString KeineDatei(mode_t Art) {
  const char *was = S_ISFIFO(Art)  ? "eine Pipe"
                    : S_ISCHR(Art) ? "ein Zeichengerät"
                    : S_ISBLK(Art) ? "ein Blockgerät"
                    : S_ISDIR(Art) ? "ein Ordner"
                    : S_ISSOCK(Art) ? "ein Socket"
                                    : "keine gewöhnliche Datei";
  return QString::fromUtf8("keine gewöhnliche Datei, sondern ") + QString::fromUtf8(was);
}

// Bytes: the file's size where it tells one.
QString ZuGross(qint64 Bytes = -1) {
  const QString grenze = QString::fromUtf8("größer als %1 MiB").arg(DateiLesenMaxBytes / (1024 * 1024));
  return Bytes < 0 ? grenze : QStringLiteral("mit %1 Bytes ").arg(Bytes) + grenze;
}

// The descriptor's file is one to read: a regular file within the bound.
bool Lesbar(int Fd, QString *Fehler) {
  struct stat st {};
  if (::fstat(Fd, &st) != 0) {
    if (Fehler) *Fehler = qt_error_string(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    if (Fehler) *Fehler = KeineDatei(st.st_mode);
    return false;
  }
  if (qint64(st.st_size) > DateiLesenMaxBytes) {
    if (Fehler) *Fehler = ZuGross(qint64(st.st_size));
    return false;
  }
  return true;
}

// Reads the whole file at most up to the bound; false (with Fehler) past it or on a read error.
bool AllesLesen(int Fd, QByteArray &Bytes, QString *Fehler) {
  struct stat st {};
  const qint64 erwartet = ::fstat(Fd, &st) == 0 ? qint64(st.st_size) : 0;
  // A file that says it is empty may still give bytes (files of /proc): it is read in growing
  // steps then, up to a few bytes past the bound, which tell that it goes on. The steps are whole
  // words, as some of those files want them.
  const qint64 hoechstens = DateiLesenMaxBytes + 8;
  QByteArray b;
  b.resize(qsizetype(qBound<qint64>(4096, erwartet + 1, hoechstens)));
  qint64 gelesen = 0;
  for (;;) {
    if (gelesen == b.size()) {
      if (gelesen > DateiLesenMaxBytes) {
        if (Fehler) *Fehler = ZuGross();
        return false;
      }
      b.resize(qsizetype(qMin<qint64>(2 * gelesen, hoechstens)));
    }
    const ssize_t n = ::read(Fd, b.data() + gelesen, size_t(b.size() - gelesen));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (Fehler) *Fehler = qt_error_string(errno);
      return false;
    }
    if (n == 0) break;
    gelesen += n;
  }
  if (gelesen > DateiLesenMaxBytes) {
    if (Fehler) *Fehler = ZuGross();
    return false;
  }
  b.resize(qsizetype(gelesen));
  Bytes = std::move(b);
  return true;
}
} // namespace

QString KeineGewoehnlicheDatei(const QString &Aufgeloest) {
  struct stat st {};
  if (::stat(QFile::encodeName(Aufgeloest).constData(), &st) != 0 || S_ISREG(st.st_mode)) return QString();
  return KeineDatei(st.st_mode);
}

int DateiZumLesenOeffnen(const QString &Aufgeloest, QString *Fehler) {
  const QByteArray name = QFile::encodeName(Aufgeloest);
  // Looked at before it is opened: opening a pipe waits for a writer, and opening a device may
  // already do something.
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) {
    if (Fehler) *Fehler = qt_error_string(errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    if (Fehler) *Fehler = KeineDatei(st.st_mode);
    return -1;
  }
  // Opened without waiting, in case the name changed in between, and looked at again.
  int fd;
  do fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (Fehler) *Fehler = qt_error_string(errno);
    return -1;
  }
  if (!Lesbar(fd, Fehler)) {
    ::close(fd);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool DateiLesen(const TDateiPfad &Datei, QByteArray &Bytes, QString *Fehler) {
  const int fd = DateiZumLesenOeffnen(Datei.Aufgeloest(), Fehler);
  if (fd < 0) return false;
  const bool ok = AllesLesen(fd, Bytes, Fehler);
  ::close(fd);
  return ok;
}

bool TTextLeser::Oeffnen(const QString &Datei) { return Oeffnen(TDateiPfad(Datei)); }

bool TTextLeser::Oeffnen(const TDateiPfad &Datei) {
  AusBytes(QByteArray());
  QByteArray b;
  if (!DateiLesen(Datei, b, &FFehler)) return false;
  AusBytes(b);
  return true;
}

void TTextLeser::AusBytes(const QByteArray &Bytes) {
  FBytes = Bytes;
  FOffset = 0;
  FListe = false;
  FZeilen.clear();
  FPos = 0;
  FAnzahl = -1;
}

void TTextLeser::AusZeilen(const QStringList &Zeilen) {
  AusBytes(QByteArray());
  FListe = true;
  FZeilen = Zeilen;
}

int TTextLeser::AnzahlZeilen() const {
  if (FListe) return int(FZeilen.size());
  if (FAnzahl < 0) {
    // The lines of Win1252Zeilen: one per line feed, and a last line without one.
    const char *b = FBytes.constData();
    const char *ende = b + FBytes.size();
    qsizetype n = 0;
    for (const char *p = b; (p = static_cast<const char *>(std::memchr(p, '\n', size_t(ende - p)))); ++p) ++n;
    if (!FBytes.isEmpty() && FBytes.back() != '\n') ++n;
    FAnzahl = int(qMin<qsizetype>(n, std::numeric_limits<int>::max()));
  }
  return FAnzahl;
}

QString TTextLeser::ReadLn() {
  if (Eof()) return QString("");
  ++FPos;
  if (FListe) return FZeilen[FPos - 1];
  const char *b = FBytes.constData() + FOffset;
  const char *ende = FBytes.constData() + FBytes.size();
  const char *lf = static_cast<const char *>(std::memchr(b, '\n', size_t(ende - b)));
  const char *zeilenEnde = lf ? lf : ende;
  qsizetype n = zeilenEnde - b;
  FOffset = lf ? lf + 1 - FBytes.constData() : FBytes.size();
  if (n > 0 && b[n - 1] == '\r') --n;
  return n > 0 ? Dekodiert(b, n) : QString("");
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
  Zeilen = Win1252Zeilen(b);
  return true;
}

bool TextDateiLesen(const TDateiPfad &Datei, TTextZeilen &Zeilen, QString *Fehler) {
  QByteArray b;
  if (!DateiLesen(Datei, b, Fehler)) return false;
  Zeilen = TTextZeilen(b);
  return true;
}

bool TextDateiLesen(const TDateiPfad &Datei, TRohZeilen &Zeilen, QString *Fehler) {
  QByteArray b;
  if (!DateiLesen(Datei, b, Fehler)) return false;
  Zeilen = TRohZeilen(b);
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

namespace {
// True when the file already holds exactly these bytes and a write would go through: the file and
// its folder are writable, so the atomic write would have succeeded and changed nothing. A file
// that cannot be read, or a write that would fail, is left to the write and its message.
bool SchonGeschrieben(const QString &Pfad, const QByteArray &Bytes) {
  const QFileInfo info(Pfad);
  if (!info.isFile() || info.size() != Bytes.size() || !info.isWritable()) return false;
  if (!QFileInfo(info.absolutePath()).isWritable()) return false;
  const int fd = DateiZumLesenOeffnen(Pfad);
  if (fd < 0) return false;
  QByteArray alt;
  const bool gelesen = AllesLesen(fd, alt, nullptr);
  ::close(fd);
  return gelesen && alt == Bytes;
}
} // namespace

namespace {
std::function<void(const QString &)> VorDemUmbenennenHaken;

int Schliessen(int Fd) {
  int r;
  do r = ::close(Fd);
  while (r != 0 && errno == EINTR);
  return r;
}

// The folder's name the file lives in, and the file's own name.
void OrdnerUndName(const QString &Pfad, QByteArray &Ordner, QByteArray &Name) {
  const QFileInfo info(Pfad);
  Ordner = QFile::encodeName(info.path());
  Name = QFile::encodeName(info.fileName());
}

// Writes the bytes into a new file beside the target and renames it over the target's name. The
// new file is made by this write alone (it must not exist, and a link in its place is not
// followed), and the rename replaces whatever has the target's name then: a file, or a link put
// there meanwhile, which is replaced and never written through. A file that is replaced keeps its
// permissions; one that may not be written (as the user's rights say) is not replaced.
bool NeueDateiUmbenennen(const QString &Aufgeloest, const QByteArray &Bytes, QString &Fehler) {
  QByteArray ordner, name;
  OrdnerUndName(Aufgeloest, ordner, name);
  int dir;
  do dir = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (dir < 0 && errno == EINTR);
  if (dir < 0) {
    Fehler = qt_error_string(errno);
    return false;
  }
  struct stat alt {};
  const bool altDa = ::fstatat(dir, name.constData(), &alt, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(alt.st_mode);
  if (altDa && ::faccessat(dir, name.constData(), W_OK, 0) != 0) {
    Fehler = qt_error_string(errno);
    Schliessen(dir);
    return false;
  }
  // A name of its own beside the target; a name taken meanwhile gives the next one.
  QByteArray temp;
  int fd = -1;
  for (int versuch = 0; fd < 0 && versuch < 100; ++versuch) {
    temp = '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".neu";
    do fd = ::openat(dir, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    Fehler = qt_error_string(errno);
    Schliessen(dir);
    return false;
  }
  const auto Aufgeben = [&](int Fehlernummer) {
    Fehler = qt_error_string(Fehlernummer);
    Schliessen(fd);
    ::unlinkat(dir, temp.constData(), 0);
    Schliessen(dir);
    return false;
  };
  const char *b = Bytes.constData();
  qint64 rest = Bytes.size();
  while (rest > 0) {
    const ssize_t n = ::write(fd, b, size_t(qMin<qint64>(rest, qint64(1) << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Aufgeben(errno);
    }
    if (n == 0) return Aufgeben(ENOSPC);
    b += n;
    rest -= n;
  }
  if (altDa && ::fchmod(fd, alt.st_mode & 07777) != 0) return Aufgeben(errno);
  if (::fdatasync(fd) != 0) return Aufgeben(errno);
  if (Schliessen(fd) != 0) {
    fd = -1;
    Fehler = qt_error_string(errno);
    ::unlinkat(dir, temp.constData(), 0);
    Schliessen(dir);
    return false;
  }
  if (VorDemUmbenennenHaken) VorDemUmbenennenHaken(Aufgeloest);
  if (::renameat(dir, temp.constData(), dir, name.constData()) != 0) {
    Fehler = qt_error_string(errno);
    ::unlinkat(dir, temp.constData(), 0);
    Schliessen(dir);
    return false;
  }
  Schliessen(dir);
  return true;
}
} // namespace

void DateiAtomarSchreibenVorDemUmbenennen(std::function<void(const QString &Aufgeloest)> Haken) {
  VorDemUmbenennenHaken = std::move(Haken);
}

QString SchreibenDurchLink(const QString &Pfad) {
  if (QFileInfo(Pfad).isSymLink())
    return QStringLiteral("Datei ") + Pfad + QString::fromUtf8(" nicht geschrieben: sie ist eine symbolische Verknüpfung");
  // Inside the program folder every folder on the way is checked too (a project folder that is a
  // link would take the project's files elsewhere); above it the folders are the user's business.
  const QString basis = ProgrammPfad();
  if (!Pfad.startsWith(basis)) return QString();
  const QStringList teile = Pfad.mid(basis.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString ordner = basis;
  for (qsizetype i = 0; i + 1 < teile.size(); ++i) {
    ordner += teile[i];
    if (QFileInfo(ordner).isSymLink())
      return QStringLiteral("Datei ") + Pfad + QStringLiteral(" nicht geschrieben: der Ordner ") + ordner +
             QString::fromUtf8(" ist eine symbolische Verknüpfung");
    ordner += QLatin1Char('/');
  }
  return QString();
}

bool DateiAtomarSchreibenOhneMeldung(const QString &Aufgeloest, const QByteArray &Bytes, QString &Fehler,
                                     bool &Verweigert) {
  Verweigert = false;
  // A write never follows a link: the bytes would land wherever the link points.
  if (const QString link = SchreibenDurchLink(Aufgeloest); !link.isEmpty()) {
    Fehler = link;
    Verweigert = true;
    return false;
  }
  // Renaming the new file into place would replace a pipe, a device or a socket that is there
  // (the user's, or set up by someone else), and never write into it: it is left as it is.
  if (const QString art = KeineGewoehnlicheDatei(Aufgeloest); !art.isEmpty()) {
    Fehler = QStringLiteral("Datei ") + Aufgeloest + QString::fromUtf8(" nicht geschrieben: ") + art;
    Verweigert = true;
    return false;
  }
  // An atomic write waits for the disk; bytes the file already holds are not written again.
  if (SchonGeschrieben(Aufgeloest, Bytes)) return true;
  return NeueDateiUmbenennen(Aufgeloest, Bytes, Fehler);
}

bool DateiAtomarSchreiben(const TDateiPfad &Datei, const QByteArray &Bytes, QString *Fehler) {
  QString fehler;
  bool verweigert = false;
  const bool ok = DateiAtomarSchreibenOhneMeldung(Datei.Aufgeloest(), Bytes, fehler, verweigert);
  if (verweigert) MeldungDienst().LogBuchZeile(fehler);
  if (!ok && Fehler) *Fehler = fehler;
  return ok;
}

bool DateiKopierenWennFehlt(const QString &Quelle, const QString &Ziel, QString *Fehler) {
  const TDateiPfad ziel(Ziel);
  if (QFileInfo::exists(ziel.Aufgeloest())) return true;
  QByteArray b;
  return DateiLesen(Quelle, b, Fehler) && DateiAtomarSchreiben(ziel, b, Fehler);
}
