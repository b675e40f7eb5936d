#pragma once
// The program's own text files: Windows-1252 text, lines ended by CR LF (readers take LF too).
// Every file is written to a temporary file and renamed into place, so a failed write never
// leaves a truncated file.

#include "plattform/Pfade.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstring>
#include <functional>

// Windows-1252 both ways. Characters that the code page lacks are written as "?"; the five bytes
// the code page leaves undefined (81 8D 8F 90 9D) read as the control characters of the same number.
QByteArray Win1252Kodieren(const QString &Text);
// The same bytes appended to Ziel (one byte per character).
void Win1252Anhaengen(QByteArray &Ziel, QStringView Text);
// True when the bytes decode to exactly this text (compared without decoding them).
bool Win1252Gleich(QByteArrayView Bytes, QStringView Text);
QString Win1252Dekodieren(const QByteArray &Bytes);

// Reads a text file line by line, in the manner of Pascal's ReadLn: past the end every line is "".
// It keeps the file's bytes and finds and decodes each line when it is read, so a file of many
// short lines costs no more than its bytes (a string per line would cost some 30 bytes per line).
class TTextLeser {
public:
  TTextLeser() = default;
  // Opens the file (path resolved case-insensitively); false when it cannot be read.
  bool Oeffnen(const QString &Datei);
  bool Oeffnen(const TDateiPfad &Datei);
  // Reads from a buffer instead of a file.
  void AusBytes(const QByteArray &Bytes);
  // Reads the given lines.
  void AusZeilen(const QStringList &Zeilen);
  bool Eof() const { return FListe ? FPos >= FZeilen.size() : FOffset >= FBytes.size(); }
  QString ReadLn();
  int ZeilenNr() const { return FPos; } // lines read so far
  int AnzahlZeilen() const;
  const QString &Fehler() const { return FFehler; }

private:
  QByteArray FBytes;
  qsizetype FOffset = 0; // where the next line begins in FBytes
  bool FListe = false;   // reads FZeilen instead of FBytes
  QStringList FZeilen;
  int FPos = 0;
  mutable int FAnzahl = -1; // counted when first asked
  QString FFehler;
};

// Collects lines and writes them at once, atomically.
class TTextSchreiber {
public:
  void WriteLn(const QString &Zeile) { FZeilen.append(Zeile); }
  const QStringList &Zeilen() const { return FZeilen; }
  QByteArray Bytes() const;
  // Writes the file (path resolved case-insensitively; its folder must exist). On failure the old
  // file is untouched and Fehler tells why.
  bool Speichern(const QString &Datei, QString *Fehler = nullptr) const;
  bool Speichern(const TDateiPfad &Datei, QString *Fehler = nullptr) const;

private:
  QStringList FZeilen;
};

// Splits bytes into lines at CR LF or LF (a last line without end counts).
QStringList TextZeilen(const QString &Text);
// The lines of Windows-1252 bytes: TextZeilen(Win1252Dekodieren(Bytes)) in one pass.
QStringList Win1252Zeilen(const QByteArray &Bytes);

// The lines of a text as views, without a string per line: read from Windows-1252 bytes, they look
// into one decoded copy of the text that the object holds (copies share it); made from lines, they
// look into those lines, which must outlive the object. The lines are those of Win1252Zeilen.
class TTextZeilen {
public:
  TTextZeilen() = default;
  explicit TTextZeilen(const QByteArray &Bytes);
  explicit TTextZeilen(const QStringList &Zeilen);
  qsizetype size() const { return FZeilen.size(); }
  QStringView operator[](qsizetype i) const { return FZeilen[i]; }

private:
  QString FText;
  QList<QStringView> FZeilen;
};

// The lines of Windows-1252 bytes left as bytes, for a reader that takes most of a file as
// numbers and reads it from the top: a line (TRohZeile) is a view into the bytes the object holds
// (copies share them), found when it is read and decoded only where a text is taken from it. The
// lines are those of Win1252Zeilen.
class TRohZeile {
public:
  TRohZeile() = default; // a null line, as QStringView()
  TRohZeile(const char *Daten, qsizetype Anzahl) : FDaten(Daten), FAnzahl(Anzahl) {}
  qsizetype size() const { return FAnzahl; }
  bool isNull() const { return !FDaten; }
  const char *data() const { return FDaten; }
  // The decoded character at i (0 <= i < size()).
  QChar operator[](qsizetype i) const;
  // As QStringView::mid: Pos and Anzahl are clamped to the line, past its end the line is null.
  TRohZeile mid(qsizetype Pos, qsizetype Anzahl = -1) const {
    if (Pos > FAnzahl) return TRohZeile();
    if (Pos < 0) {
      if (Anzahl < 0 || Anzahl + Pos >= FAnzahl) return *this;
      if (Anzahl + Pos <= 0) return TRohZeile();
      Anzahl += Pos;
      Pos = 0;
    } else if (Anzahl < 0 || Anzahl > FAnzahl - Pos) {
      Anzahl = FAnzahl - Pos;
    }
    return TRohZeile(FDaten + Pos, Anzahl);
  }
  // The decoded text; a null line gives a null string.
  QString toString() const;

private:
  const char *FDaten = nullptr;
  qsizetype FAnzahl = 0;
};

class TRohZeilen {
public:
  TRohZeilen() = default;
  explicit TRohZeilen(const QByteArray &Bytes) : FBytes(Bytes) {}

  // Reads the lines one after the other, from the first; the lines must outlive it.
  class TLeser {
  public:
    explicit TLeser(const TRohZeilen &Zeilen)
        : FPos(Zeilen.FBytes.constData()), FEnde(Zeilen.FBytes.constData() + Zeilen.FBytes.size()) {}
    bool Ende() const { return FPos >= FEnde; } // no line left
    // The next line (not at the end).
    TRohZeile Naechste() {
      const char *lf = static_cast<const char *>(std::memchr(FPos, '\n', size_t(FEnde - FPos)));
      const char *zeilenEnde = lf ? lf : FEnde;
      qsizetype n = zeilenEnde - FPos;
      if (n > 0 && FPos[n - 1] == '\r') --n;
      const TRohZeile z(FPos, n);
      FPos = lf ? lf + 1 : FEnde;
      return z;
    }

  private:
    const char *FPos;
    const char *FEnde;
  };

private:
  QByteArray FBytes;
};

// Each file function comes twice: the QString version resolves the path (case-insensitively),
// the TDateiPfad version uses the path its caller resolved once.

// Reads a whole text file as lines; false when it cannot be read.
bool TextDateiLesen(const QString &Datei, QStringList &Zeilen, QString *Fehler = nullptr);
bool TextDateiLesen(const TDateiPfad &Datei, QStringList &Zeilen, QString *Fehler = nullptr);
bool TextDateiLesen(const TDateiPfad &Datei, TTextZeilen &Zeilen, QString *Fehler = nullptr);
bool TextDateiLesen(const TDateiPfad &Datei, TRohZeilen &Zeilen, QString *Fehler = nullptr);
// Writes lines with CR LF atomically.
bool TextDateiSchreiben(const QString &Datei, const QStringList &Zeilen, QString *Fehler = nullptr);
bool TextDateiSchreiben(const TDateiPfad &Datei, const QStringList &Zeilen, QString *Fehler = nullptr);
// Writes bytes atomically; bytes the file already holds are not written again (a write that could
// not happen is still tried and fails). A write never goes through a symbolic link: when the file
// is one, or (inside ProgrammPfad) a folder on its way is one, nothing is written, the caller gets
// false with the reason in Fehler and the log book a line (MeldungDienst). Nor does it replace
// what is there and is no regular file (a pipe, a device, a socket, a folder): the same refusal.
// A file or folder the user may not write is refused the same way, the reason in German with the
// file's name. The log book has a file's refusal once, until a write of that file succeeds.
bool DateiAtomarSchreiben(const QString &Datei, const QByteArray &Bytes, QString *Fehler = nullptr);
// Why a write to the resolved path would go through a symbolic link (the text DateiAtomarSchreiben
// logs and refuses with); empty when it would not. Any thread.
QString SchreibenDurchLink(const QString &Pfad);
bool DateiAtomarSchreiben(const TDateiPfad &Datei, const QByteArray &Bytes, QString *Fehler = nullptr);
// How a write replaces the file: the bytes go into a new file made beside it by this write alone,
// where the file system can unnamed (O_TMPFILE) and named only once it is whole, else under a
// temporary name ("." + name + "." + random + ".neu", the name shortened where the whole would not
// fit, so that any name the folder takes can be written), a link in its place never followed. The
// new file has the replaced file's permissions (a new file 0600, and those of the process's mask
// once it is whole) before its first byte. From its making until it is renamed it is locked (an
// open file description's lock, F_OFD_SETLK). It is then renamed over the file's name; a link put
// at that name meanwhile is replaced by the rename, never written through; and after the rename
// the file's name must hold the file written (device and inode), else the write failed. An
// existing file the user may not write is not replaced. Before it (and in a write that finds the
// bytes already there), the temporary files an earlier write of the same file left behind (killed
// midway) are removed: regular files of that name form that no write holds, of this process or of
// another (whose lock refuses the removal's). A leftover that cannot be removed is told in the log
// book once, in German with its name and why, until it is gone; nothing else is said of them.
// A failure's reason is German and names the file.
// The same write without the log-book line, for a worker thread: false with the reason in Fehler;
// Verweigert is true when the write was refused (a link, no regular file, the user's rights),
// which is the line DateiAtomarSchreiben logs. The caller logs it on the main thread
// (SchreibVerweigerungMelden). A new file gets the permission bits NeueRechte where it is 0 or
// more, else those of the process's mask. Any thread.
bool DateiAtomarSchreibenOhneMeldung(const QString &Aufgeloest, const QByteArray &Bytes, QString &Fehler,
                                     bool &Verweigert, int NeueRechte = -1);
// The log-book line of a refused write (Fehler, as the write gave it) of the resolved path: once,
// until a write of that file succeeds or fails for another reason (which its caller tells). True
// when it was logged now. Main thread.
bool SchreibVerweigerungMelden(const QString &Aufgeloest, const QString &Fehler);
// True while the log book has a refusal of this file that no other write's end followed. Any thread.
bool SchreibVerweigerungGemeldet(const QString &Aufgeloest);
// For tests: runs in every atomic write after the new file is written, just before it is renamed
// over the target (the resolved path), so that a test can change what is there in between. Set it
// while no write runs; an empty function removes it.
void DateiAtomarSchreibenVorDemUmbenennen(std::function<void(const QString &Aufgeloest)> Haken);
// For tests: runs in every atomic write once the new file is made and has its permissions, before
// its first byte, with its descriptor. Set it while no write runs; an empty function removes it.
void DateiAtomarSchreibenVorDemErstenByte(std::function<void(int Fd)> Haken);
// For tests: with Aus, every write takes the named temporary file, as on a file system without
// unnamed files.
void DateiAtomarSchreibenOhneUnbenannteDatei(bool Aus);
// Every file the program reads is a regular file (a symbolic link is followed) of at most this
// many bytes; anything else is refused before a byte is read.
constexpr qint64 DateiLesenMaxBytes = qint64(64) * 1024 * 1024;
// Opens a file for reading, by its resolved path, only when it is a regular file of at most
// DateiLesenMaxBytes: a pipe, device, socket or folder is refused without opening it (so nothing
// waits for a writer), a larger file without reading it. Returns the open descriptor, which the
// caller closes, or -1 with the reason in Fehler (as a QFile's error string, without the name).
int DateiZumLesenOeffnen(const QString &Aufgeloest, QString *Fehler = nullptr);
// Why what is at the resolved path (a link followed) is neither a file to read nor one a write may
// replace: empty when nothing is there or it is a regular file, else the reason as the readers
// give it ("keine gewöhnliche Datei, sondern eine Pipe"). A reader that would make a missing file
// with its defaults asks this first: such a thing is there, not missing.
QString KeineGewoehnlicheDatei(const QString &Aufgeloest);
// Reads a whole file, through DateiZumLesenOeffnen (a file that grows past the bound while it is
// read is refused too); false when it cannot be read, and Bytes is left as it was.
bool DateiLesen(const QString &Datei, QByteArray &Bytes, QString *Fehler = nullptr);
bool DateiLesen(const TDateiPfad &Datei, QByteArray &Bytes, QString *Fehler = nullptr);
// Copies a file's bytes to Ziel, byte for byte and of any size (the bytes go through a buffer),
// written as DateiAtomarSchreibenOhneMeldung writes: both paths resolved, false with the reason in
// Fehler, Verweigert for a refused write. A new copy has its source's permission bits. The source
// is read only if it is a regular file (a link followed). Any thread.
bool DateiKopierenOhneMeldung(const QString &Quelle, const QString &Ziel, QString &Fehler, bool &Verweigert);
// Copies a file's bytes to Ziel when no file is there yet (Ziel is written to a temporary file and
// renamed into place; a new file of the user's, with the rights of the process's mask). True when
// Ziel exists afterwards; false, with Fehler telling why, when the
// source cannot be read or the target cannot be written.
bool DateiKopierenWennFehlt(const QString &Quelle, const QString &Ziel, QString *Fehler = nullptr);
