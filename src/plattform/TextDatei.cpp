#include "plattform/TextDatei.h"

#include "plattform/Meldungen.h"
#include "plattform/Pfade.h"

#include "plattform/HauptThread.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <atomic>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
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

// The descriptor's file is one to read: a regular file of at most Hoechstens bytes.
bool Lesbar(int Fd, QString *Fehler, qint64 Hoechstens) {
  struct stat st {};
  if (::fstat(Fd, &st) != 0) {
    if (Fehler) *Fehler = qt_error_string(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    if (Fehler) *Fehler = KeineDatei(st.st_mode);
    return false;
  }
  if (qint64(st.st_size) > Hoechstens) {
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

namespace {
// Opens a regular file of at most Hoechstens bytes for reading, as DateiZumLesenOeffnen does.
int ZumLesenOeffnen(const QString &Aufgeloest, QString *Fehler, qint64 Hoechstens) {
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
  if (!Lesbar(fd, Fehler, Hoechstens)) {
    ::close(fd);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}
} // namespace

int DateiZumLesenOeffnen(const QString &Aufgeloest, QString *Fehler) {
  return ZumLesenOeffnen(Aufgeloest, Fehler, DateiLesenMaxBytes);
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
std::function<void(int)> VorDemErstenByteHaken;
std::atomic<bool> UnbenannteDateiAus{false};

// The process's file-creation mask, read once before any thread runs (reading it means setting it).
const mode_t ProzessMaske = [] {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}();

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

// A log-book line from any thread: a worker's goes to the main thread.
void LogBuchZeileVonJedemThread(const QString &Text) {
  QCoreApplication *app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    MeldungDienst().LogBuchZeile(Text);
    return;
  }
  QMetaObject::invokeMethod(app, [Text] { MeldungDienst().LogBuchZeile(Text); }, Qt::QueuedConnection);
}

// ---- Refused writes and their log-book line

bool RechteFehler(int Nr) { return Nr == EACCES || Nr == EPERM || Nr == EROFS; }

// Why a write was refused for the user's rights, with the file's name; Ordner when the folder is
// the one that may not be written.
QString RechteGrund(const QString &Pfad, int Nr, bool Ordner) {
  const QString kopf = QStringLiteral("Datei ") + Pfad + QString::fromUtf8(" nicht geschrieben: ");
  if (Nr == EROFS) return kopf + QString::fromUtf8("das Dateisystem ist schreibgeschützt");
  if (!Ordner) return kopf + QString::fromUtf8("keine Schreibberechtigung");
  return kopf + QString::fromUtf8("keine Schreibberechtigung im Ordner ") + QFileInfo(Pfad).path();
}

// A system error of a file operation in German, for the errors a write meets; any other with its
// number and the system's own text.
QString SystemGrund(int Nr) {
  switch (Nr) {
  case ENOENT: return QString::fromUtf8("Datei oder Ordner nicht vorhanden");
  case ENOSPC: return QString::fromUtf8("kein Platz mehr auf dem Datenträger");
  case EDQUOT: return QString::fromUtf8("das Speicherkontingent ist erschöpft");
  case EFBIG: return QString::fromUtf8("die Datei wäre zu groß");
  case EIO: return QString::fromUtf8("Ein-/Ausgabefehler des Datenträgers");
  case ENOTDIR: return QString::fromUtf8("ein Teil des Pfads ist kein Ordner");
  case EISDIR: return QString::fromUtf8("an ihrer Stelle ist ein Ordner");
  case ENAMETOOLONG: return QString::fromUtf8("der Name ist zu lang");
  case EMFILE:
  case ENFILE: return QString::fromUtf8("zu viele offene Dateien");
  case ENOMEM: return QString::fromUtf8("zu wenig Speicher");
  case EROFS: return QString::fromUtf8("das Dateisystem ist schreibgeschützt");
  default: return QString::fromUtf8("Systemfehler %1 (%2)").arg(Nr).arg(qt_error_string(Nr));
  }
}

// Why a write failed, with the file's name: a refusal for the user's rights (Ordner as for
// RechteGrund), else the system's error.
QString SchreibGrund(const QString &Pfad, int Nr, bool Ordner) {
  if (RechteFehler(Nr)) return RechteGrund(Pfad, Nr, Ordner);
  return QStringLiteral("Datei ") + Pfad + QString::fromUtf8(" nicht geschrieben: ") + SystemGrund(Nr);
}

// The files whose refusal the log book has had since their last write that succeeded.
QMutex GemeldetSperre;
QSet<QString> Gemeldet;

void GemeldetVergessen(const QString &Aufgeloest) {
  QMutexLocker l(&GemeldetSperre);
  Gemeldet.remove(Aufgeloest);
}

// ---- Temporary files

// A temporary file's name is "." + stem + "." + 1 to 7 base-36 digits + ".neu". The stem is the
// target's name where the whole fits the folder's longest name; else the name's first bytes (cut
// before a character, not inside one), "~" and 8 hex digits of the whole name's SHA-1: the
// temporary name fits wherever the target's name fits and still belongs to that one target.
constexpr qsizetype ZufallHoechstens = 7; // 32 bits in base 36
constexpr qsizetype TempZusatz = 1 + 1 + ZufallHoechstens + 4;

QByteArray TempStamm(const QByteArray &Name, long NameMax) {
  const qsizetype platz = qsizetype(NameMax) - TempZusatz;
  if (Name.size() <= platz) return Name;
  const QByteArray kennung = '~' + QCryptographicHash::hash(Name, QCryptographicHash::Sha1).toHex().left(8);
  qsizetype n = qMax<qsizetype>(0, platz - kennung.size());
  while (n > 0 && (static_cast<unsigned char>(Name[n]) & 0xC0) == 0x80) --n;
  return Name.left(n) + kennung;
}

QByteArray NeuerTempName(const QByteArray &Stamm) {
  return '.' + Stamm + '.' + QByteArray::number(QRandomGenerator::system()->generate(), 36) + ".neu";
}

// True when Eintrag has the temporary name form of the target with this stem.
bool IstTempVon(QByteArrayView Eintrag, const QByteArray &Stamm) {
  const qsizetype kopf = 1 + Stamm.size() + 1, schwanz = 4;
  if (Eintrag.size() <= kopf + schwanz || Eintrag.size() > kopf + ZufallHoechstens + schwanz) return false;
  if (Eintrag[0] != '.' || Eintrag.sliced(1, Stamm.size()) != QByteArrayView(Stamm) || Eintrag[kopf - 1] != '.' ||
      !Eintrag.endsWith(".neu"))
    return false;
  for (const char c : Eintrag.sliced(kopf, Eintrag.size() - kopf - schwanz))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// The temporary files that writes of this process have made and not yet renamed or removed, by
// folder and name: a leftover of a write killed midway is removed, one of these never.
QMutex OffenSperre;
QSet<QByteArray> Offen;

QByteArray OffenSchluessel(const QByteArray &Ordner, const QByteArray &Temp) { return Ordner + '/' + Temp; }

void Vormerken(const QByteArray &Schluessel) {
  QMutexLocker l(&OffenSperre);
  Offen.insert(Schluessel);
}

void Freigeben(const QByteArray &Schluessel) {
  QMutexLocker l(&OffenSperre);
  Offen.remove(Schluessel);
}

// Locks the whole file of the open file description without waiting: a write lock (Schreiben,
// which a write holds on its new file from its making until it is renamed and checked) or a read
// lock (a removal's, which a write's lock refuses). 0, or the error number: EAGAIN or EACCES when
// another holds a lock that refuses it (Belegt), others where the file system has no such locks.
int Sperren(int Fd, bool Schreiben) {
  struct flock l {};
  l.l_type = Schreiben ? F_WRLCK : F_RDLCK;
  l.l_whence = SEEK_SET;
  int r;
  do r = ::fcntl(Fd, F_OFD_SETLK, &l);
  while (r != 0 && errno == EINTR);
  return r == 0 ? 0 : errno;
}

bool Belegt(int Nr) { return Nr == EAGAIN || Nr == EACCES; }

// The leftovers whose removal failed and that the log book was told, by folder and name (under
// OffenSperre): each is told once, until it is gone.
QSet<QByteArray> ResteGemeldet;

// Why a leftover was not removed: Oeffnen when it could not even be opened to see whether a write
// holds it.
QString ResteGrund(int Nr, bool Oeffnen, const QByteArray &Ordner, bool Fremd) {
  if (Oeffnen && Nr == EACCES) return QString::fromUtf8("keine Berechtigung, sie zu lesen");
  if (Nr == EACCES) return QString::fromUtf8("keine Schreibberechtigung im Ordner ") + QFile::decodeName(Ordner);
  if (Nr == EPERM)
    return Fremd ? QString::fromUtf8("sie gehört einem anderen Benutzer") : QString::fromUtf8("keine Berechtigung");
  return SystemGrund(Nr);
}

// Removes what earlier writes of this target left behind (killed midway): regular files of its
// temporary name form that no write holds, of this process (Offen) or of another (which holds its
// new file locked); links, folders and other names stay. A leftover that cannot be removed is told
// in the log book once, with its name and why, until it is gone.
void ResteEntfernen(int Dir, const QByteArray &Ordner, const QByteArray &Stamm) {
  int lesen;
  do lesen = ::openat(Dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (lesen < 0 && errno == EINTR);
  if (lesen < 0) return;
  DIR *d = ::fdopendir(lesen);
  if (!d) {
    Schliessen(lesen);
    return;
  }
  struct stat ordner {};
  const bool klebrig = ::fstat(Dir, &ordner) == 0 && (ordner.st_mode & S_ISVTX);
  QSet<QByteArray> geblieben;
  QStringList zeilen;
  while (const dirent *e = ::readdir(d)) {
    if (!IstTempVon(QByteArrayView(e->d_name), Stamm)) continue;
    struct stat st {};
    if (::fstatat(Dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    const QByteArray schluessel = OffenSchluessel(Ordner, e->d_name);
    {
      QMutexLocker l(&OffenSperre);
      if (Offen.contains(schluessel)) continue;
    }
    // Opened to see whether a write of another process holds it: a read lock that its lock refuses.
    int fd;
    do fd = ::openat(Dir, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    int fehler = 0;
    bool oeffnen = false;
    if (fd < 0) {
      if (errno == ENOENT) continue;
      fehler = errno;
      oeffnen = true;
    } else {
      struct stat offen {};
      const bool dieselbe = ::fstat(fd, &offen) == 0 && offen.st_dev == st.st_dev && offen.st_ino == st.st_ino;
      // Held by a write: not a leftover. Where the file system has no locks, as before them.
      if (!dieselbe || Belegt(Sperren(fd, false))) {
        Schliessen(fd);
        continue;
      }
      // Removed while the read lock is held: a write that made it meanwhile cannot take it.
      if (::unlinkat(Dir, e->d_name, 0) != 0 && errno != ENOENT) fehler = errno;
      Schliessen(fd);
    }
    if (!fehler) continue;
    geblieben.insert(schluessel);
    QMutexLocker l(&OffenSperre);
    if (ResteGemeldet.contains(schluessel)) continue;
    ResteGemeldet.insert(schluessel);
    zeilen << QString::fromUtf8("Übrig gebliebene Datei ") + QFile::decodeName(schluessel) +
                  QString::fromUtf8(" nicht entfernt: ") +
                  ResteGrund(fehler, oeffnen, Ordner, klebrig && st.st_uid != ::geteuid());
  }
  ::closedir(d);
  {
    // Told leftovers of this target that are gone now may be told again if one comes back.
    QMutexLocker l(&OffenSperre);
    for (auto i = ResteGemeldet.begin(); i != ResteGemeldet.end();) {
      const QByteArray &k = *i;
      const bool hier = k.size() > Ordner.size() && k.startsWith(Ordner) && k[Ordner.size()] == '/' &&
                        IstTempVon(QByteArrayView(k).sliced(Ordner.size() + 1), Stamm);
      if (hier && !geblieben.contains(k)) i = ResteGemeldet.erase(i);
      else ++i;
    }
  }
  for (const QString &z : zeilen) LogBuchZeileVonJedemThread(z);
}

// The leftovers of the target at Aufgeloest removed, as a write does before it writes (for a write
// that finds the bytes already there).
void ResteEntfernen(const QString &Aufgeloest) {
  QByteArray ordner, name;
  OrdnerUndName(Aufgeloest, ordner, name);
  int dir;
  do dir = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (dir < 0 && errno == EINTR);
  if (dir < 0) return;
  long nameMax = ::fpathconf(dir, _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = 255;
  ResteEntfernen(dir, ordner, TempStamm(name, nameMax));
  Schliessen(dir);
}

// Writes the whole content into Fd, a new empty file, from its start: 0 or the error number. It
// may be asked twice (a write that starts again in a named file).
using TInhaltSchreiber = std::function<int(int Fd)>;

int AllesSchreiben(int Fd, const char *b, qint64 Rest) {
  while (Rest > 0) {
    const ssize_t n = ::write(Fd, b, size_t(qMin<qint64>(Rest, qint64(1) << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    b += n;
    Rest -= n;
  }
  return 0;
}

// Takes the folder's lock (flock) for a rename and the look at what it put in place, so that the
// renames of this program's writes in one folder take turns with those looks: a newer write of the
// same file in another process does not replace the file in between. Another write holds it for
// its rename only, which may wait on a busy disk; the wait is bounded (some 2 s in all, another
// program might hold the lock), and without the lock the write goes on. True when it holds it.
bool OrdnerSperren(int Dir) {
  constexpr long Hoechstens = 2000L * 1000 * 1000; // ns
  long schritt = 50 * 1000;                         // ns, doubled up to 10 ms
  for (long gewartet = 0; gewartet < Hoechstens; gewartet += schritt) {
    if (::flock(Dir, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    const timespec warten{0, schritt};
    ::nanosleep(&warten, nullptr);
    schritt = qMin(2 * schritt, 10L * 1000 * 1000);
  }
  return false;
}

// Writes the content into a new file beside the target and renames it over the target's name.
// The new file is made by this write alone: where the file system can, unnamed (O_TMPFILE) and
// given a name only once it is whole, else under a name that must not exist (a link in its place
// is not followed). It is locked (an open file description's lock) from its making until it is
// renamed, so that no other process's write takes it for a leftover. It has the replaced file's
// permissions (a new file 0600) before a byte is written; a new file gets NeueRechte once it is
// whole (below 0: those of the process's mask). The rename replaces whatever has the target's name
// then: a file, or a link put there meanwhile, which is replaced and never written through; and
// after it the target must be the file written (a link put at the temporary name meanwhile would
// have been moved there), else the write failed. A file that may not be written (as the user's
// rights say), or a folder that may not, refuses the write (Verweigert) with the reason and the
// file's name; every failure names the file. Leftovers of earlier writes of the same target are
// removed first.
bool NeueDateiUmbenennen(const QString &Aufgeloest, const TInhaltSchreiber &Inhalt, QString &Fehler,
                         bool &Verweigert, int NeueRechte = -1) {
  QByteArray ordner, name;
  OrdnerUndName(Aufgeloest, ordner, name);
  int dir;
  do dir = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (dir < 0 && errno == EINTR);
  if (dir < 0) {
    const int e = errno;
    Verweigert = RechteFehler(e);
    Fehler = SchreibGrund(Aufgeloest, e, true);
    return false;
  }
  QByteArray temp, schluessel;
  int fd = -1;
  // Ends a failed write: the new file goes, named or not.
  const auto Aufgeben = [&](int Nr, bool Ordner) {
    Verweigert = RechteFehler(Nr);
    Fehler = SchreibGrund(Aufgeloest, Nr, Ordner);
    if (!temp.isEmpty()) ::unlinkat(dir, temp.constData(), 0);
    if (fd >= 0) Schliessen(fd);
    if (!schluessel.isEmpty()) Freigeben(schluessel);
    Schliessen(dir);
    return false;
  };
  struct stat alt {};
  const bool altDa = ::fstatat(dir, name.constData(), &alt, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(alt.st_mode);
  if (altDa && ::faccessat(dir, name.constData(), W_OK, 0) != 0) return Aufgeben(errno, false);
  long nameMax = ::fpathconf(dir, _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = 255;
  const QByteArray stamm = TempStamm(name, nameMax);
  ResteEntfernen(dir, ordner, stamm);

  const mode_t endModus = altDa            ? mode_t(alt.st_mode & 07777)
                          : NeueRechte >= 0 ? mode_t(NeueRechte & 0777)
                                            : mode_t(0666 & ~ProzessMaske);
  const auto Schreiben = [&](int Fd) {
    if (::fchmod(Fd, altDa ? endModus : 0600) != 0) return errno;
    if (VorDemErstenByteHaken) VorDemErstenByteHaken(Fd);
    if (const int e = Inhalt(Fd)) return e;
    // Set again once written: a write by a user other than root clears set-user-id bits.
    if (::fchmod(Fd, endModus) != 0) return errno;
    return ::fdatasync(Fd) != 0 ? errno : 0;
  };
  // A name of its own beside the target, held for this write while Machen tries it; a name taken
  // meanwhile gives the next one. False with errno as Machen left it.
  const auto Benennen = [&](const auto &Machen) {
    for (int versuch = 0; versuch < 100; ++versuch) {
      temp = NeuerTempName(stamm);
      schluessel = OffenSchluessel(ordner, temp);
      Vormerken(schluessel);
      if (Machen()) return true;
      const int e = errno;
      Freigeben(schluessel);
      schluessel.clear();
      temp.clear();
      errno = e;
      if (e != EEXIST) return false;
    }
    return false;
  };
  // Unnamed while it is written, then linked under a temporary name; a file system without
  // unnamed files, or a link that cannot be made, takes the named way.
  bool benannt = false;
  if (!UnbenannteDateiAus.load()) {
    do fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      // Locked before it has a name: no removal of another process can take it for a leftover.
      if (const int e = Sperren(fd, true); Belegt(e)) return Aufgeben(e, false);
      if (const int e = Schreiben(fd)) return Aufgeben(e, false);
      const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
      benannt = Benennen([&] {
        if (::linkat(AT_FDCWD, proc.constData(), dir, temp.constData(), AT_SYMLINK_FOLLOW) == 0) return true;
        return errno != EEXIST && ::linkat(fd, "", dir, temp.constData(), AT_EMPTY_PATH) == 0;
      });
      if (!benannt) {
        Schliessen(fd);
        fd = -1;
      }
    }
  }
  if (!benannt) {
    // Made, then locked, then found still at its name: a removal of another process that took it
    // for a leftover in between (its read lock refuses this lock, or it is gone) gives the next name.
    if (!Benennen([&] {
          do fd = ::openat(dir, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
          while (fd < 0 && errno == EINTR);
          if (fd < 0) return false;
          struct stat offen {}, da {};
          const int e = Sperren(fd, true);
          if (!Belegt(e) && ::fstat(fd, &offen) == 0 &&
              ::fstatat(dir, temp.constData(), &da, AT_SYMLINK_NOFOLLOW) == 0 && da.st_dev == offen.st_dev &&
              da.st_ino == offen.st_ino)
            return true;
          Schliessen(fd);
          fd = -1;
          errno = EEXIST;
          return false;
        }))
      return Aufgeben(errno, true);
    if (const int e = Schreiben(fd)) return Aufgeben(e, false);
  }
  struct stat geschrieben {};
  if (::fstat(fd, &geschrieben) != 0) return Aufgeben(errno, false);
  if (VorDemUmbenennenHaken) VorDemUmbenennenHaken(Aufgeloest);
  const bool gesperrt = OrdnerSperren(dir);
  if (::renameat(dir, temp.constData(), dir, name.constData()) != 0) {
    const int e = errno;
    if (gesperrt) ::flock(dir, LOCK_UN);
    return Aufgeben(e, false);
  }
  temp.clear();
  struct stat da {};
  const bool unsere = ::fstatat(dir, name.constData(), &da, AT_SYMLINK_NOFOLLOW) == 0 &&
                      da.st_dev == geschrieben.st_dev && da.st_ino == geschrieben.st_ino;
  if (gesperrt) ::flock(dir, LOCK_UN);
  Schliessen(fd);
  fd = -1;
  Freigeben(schluessel);
  schluessel.clear();
  if (!unsere) {
    Verweigert = false;
    Fehler = QStringLiteral("Datei ") + Aufgeloest +
             QString::fromUtf8(" nicht geschrieben: an ihrer Stelle steht nach dem Umbenennen nicht die geschriebene "
                               "Datei (der Ordner wurde von einem anderen Prozess geändert)");
    Schliessen(dir);
    return false;
  }
  Schliessen(dir);
  return true;
}

// Why what is at the resolved path may not be written: a link on the way, or no regular file.
bool SchreibenPruefen(const QString &Aufgeloest, QString &Fehler, bool &Verweigert) {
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
  return true;
}
} // namespace

void DateiAtomarSchreibenVorDemUmbenennen(std::function<void(const QString &Aufgeloest)> Haken) {
  VorDemUmbenennenHaken = std::move(Haken);
}

void DateiAtomarSchreibenVorDemErstenByte(std::function<void(int Fd)> Haken) {
  VorDemErstenByteHaken = std::move(Haken);
}

void DateiAtomarSchreibenOhneUnbenannteDatei(bool Aus) { UnbenannteDateiAus.store(Aus); }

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
                                     bool &Verweigert, int NeueRechte) {
  if (!SchreibenPruefen(Aufgeloest, Fehler, Verweigert)) return false;
  // An atomic write waits for the disk; bytes the file already holds are not written again (the
  // leftovers of earlier writes still go).
  bool ok = SchonGeschrieben(Aufgeloest, Bytes);
  if (ok) ResteEntfernen(Aufgeloest);
  else
    ok = NeueDateiUmbenennen(
        Aufgeloest, [&Bytes](int Fd) { return AllesSchreiben(Fd, Bytes.constData(), Bytes.size()); }, Fehler,
        Verweigert, NeueRechte);
  // written, or failed for a reason that is no refusal: a later refusal is a new one to tell
  if (ok || !Verweigert) GemeldetVergessen(Aufgeloest);
  return ok;
}

bool SchreibVerweigerungMelden(const QString &Aufgeloest, const QString &Fehler) {
  HauptThreadPruefen();
  {
    QMutexLocker l(&GemeldetSperre);
    if (Gemeldet.contains(Aufgeloest)) return false;
    Gemeldet.insert(Aufgeloest);
  }
  MeldungDienst().LogBuchZeile(Fehler);
  return true;
}

bool SchreibVerweigerungGemeldet(const QString &Aufgeloest) {
  QMutexLocker l(&GemeldetSperre);
  return Gemeldet.contains(Aufgeloest);
}

bool DateiAtomarSchreiben(const TDateiPfad &Datei, const QByteArray &Bytes, QString *Fehler) {
  QString fehler;
  bool verweigert = false;
  const bool ok = DateiAtomarSchreibenOhneMeldung(Datei.Aufgeloest(), Bytes, fehler, verweigert);
  if (verweigert) SchreibVerweigerungMelden(Datei.Aufgeloest(), fehler);
  if (!ok && Fehler) *Fehler = fehler;
  return ok;
}

namespace {
// The copy of DateiKopierenOhneMeldung; with QuellRechte a new copy has its source's permission
// bits, else those of the process's mask.
bool KopieMachen(const QString &Quelle, const QString &Ziel, QString &Fehler, bool &Verweigert, bool QuellRechte) {
  Verweigert = false;
  // The source as a reader opens it, but of any size: its bytes go through a buffer, never into
  // memory as a whole.
  const int von = ZumLesenOeffnen(Quelle, &Fehler, std::numeric_limits<qint64>::max());
  if (von < 0) return false;
  struct stat quelle {};
  const int rechte = QuellRechte && ::fstat(von, &quelle) == 0 ? int(quelle.st_mode & 0777) : -1;
  const auto Kopieren = [von](int Fd) -> int {
    off_t pos = 0;
    // In the kernel where it can, else through a buffer of 1 MiB.
    for (;;) {
      const ssize_t n = ::copy_file_range(von, &pos, Fd, nullptr, size_t(1) << 30, 0);
      if (n > 0) continue;
      if (n == 0) return 0;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
      break;
    }
    QByteArray puffer(1 << 20, Qt::Uninitialized);
    for (;;) {
      const ssize_t n = ::pread(von, puffer.data(), size_t(puffer.size()), pos);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (n == 0) return 0;
      if (const int e = AllesSchreiben(Fd, puffer.constData(), n)) return e;
      pos += n;
    }
  };
  const bool ok =
      SchreibenPruefen(Ziel, Fehler, Verweigert) && NeueDateiUmbenennen(Ziel, Kopieren, Fehler, Verweigert, rechte);
  Schliessen(von);
  if (ok || !Verweigert) GemeldetVergessen(Ziel);
  return ok;
}
} // namespace

bool DateiKopierenOhneMeldung(const QString &Quelle, const QString &Ziel, QString &Fehler, bool &Verweigert) {
  // A copy keeps its source's permission bits: a private file's copy (a backup's) is as private.
  return KopieMachen(Quelle, Ziel, Fehler, Verweigert, true);
}

bool DateiKopierenWennFehlt(const QString &Quelle, const QString &Ziel, QString *Fehler) {
  const TDateiPfad ziel(Ziel);
  if (QFileInfo::exists(ziel.Aufgeloest())) return true;
  QString fehler;
  bool verweigert = false;
  // A file made from a template is the user's own to write, whatever the template's rights.
  const bool ok = KopieMachen(TDateiPfad(Quelle).Aufgeloest(), ziel.Aufgeloest(), fehler, verweigert, false);
  if (verweigert) SchreibVerweigerungMelden(ziel.Aufgeloest(), fehler);
  if (!ok && Fehler) *Fehler = fehler;
  return ok;
}
