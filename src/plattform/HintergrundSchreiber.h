#pragma once
// A file writer with a worker thread of its own, for files that the main thread must not wait for
// (a station's lists written during its log-on, the project's files of save-all). Each write is
// atomic, as DateiAtomarSchreiben writes (DateiAtomarSchreibenOhneMeldung): a temporary file
// renamed into place, bytes the file already holds not written again, never through a symbolic link
// (the file, or inside ProgrammPfad a folder on its way), and nothing there that is not a regular
// file replaced. The writes happen one after the other in the order they were asked; a write of a
// file that is still waiting for the worker is replaced by a newer one of the same file (only the
// newest content is written).
// The content may be made by the worker too (Inhalt), so that a large list is encoded there.
//
// The outcome comes back to the main thread: Fertig(Ok, Fehler, Verweigert) runs there once the
// write is done (not for a write that a newer one replaced); a refusal (a link, no regular file,
// the user's rights) gives the log-book line of the platform (SchreibVerweigerungMelden: once per
// file until a write of it succeeds), as DateiAtomarSchreiben does, and Fertig hears of it with
// Verweigert, so that the log book has it once.
//
// QtCore only. Threading: Schreiben, Abwarten and Ausstehend in the main thread; Inhalt runs in the
// worker and must only read what it was given.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>

class THintergrundSchreiber : public QObject {
public:
  using TInhalt = std::function<QByteArray()>;
  using TFertig = std::function<void(bool Ok, const QString &Fehler, bool Verweigert)>;

  explicit THintergrundSchreiber(QObject *Eltern = nullptr);
  // Waits for the write under way; results not yet delivered are dropped.
  ~THintergrundSchreiber() override;

  // Writes the bytes that Inhalt gives (made in the worker) into the resolved path Aufgeloest;
  // with OrdnerAnlegen the file's folder is made first when it is missing.
  void Schreiben(const QString &Aufgeloest, TInhalt Inhalt, TFertig Fertig = {}, bool OrdnerAnlegen = false);
  void Schreiben(const QString &Aufgeloest, const QByteArray &Bytes, TFertig Fertig = {}, bool OrdnerAnlegen = false);
  // Blocks until every write asked for is done and its Fertig has run: for the end of the program,
  // for a reader of a file that is still being written, and for tests.
  void Abwarten();
  // Writes asked for whose Fertig has not run yet.
  int Ausstehend() const { return FAusstehend; }
  bool Ausstehend(const QString &Aufgeloest) const;

private:
  struct TAuftrag {
    TInhalt Inhalt;
    TFertig Fertig;
    bool OrdnerAnlegen = false;
  };
  void Arbeiten(const QString &Aufgeloest);

  QThreadPool FArbeiter;
  mutable QMutex FSperre;
  QHash<QString, TAuftrag> FWartend; // by path: the newest write not yet taken by the worker
  QHash<QString, int> FOffen;         // by path: writes whose result has not been delivered
  int FAusstehend = 0;
};

// One file to write, made in the main thread: its bytes (a snapshot of what it is to hold) and
// what is told once the write is done (Fertig, on the main thread: a failure's message, a mark
// that the data is saved). Without a path there is nothing to write: Ok is the outcome, known
// already (a file its writer refused before making its bytes; a test's stand-in), and Fertig is
// not called.
struct TSchreibAuftrag {
  QString Aufgeloest;
  QByteArray Bytes;
  bool Ok = false;
  THintergrundSchreiber::TFertig Fertig;
};

// The writer of the project's files (save-all); made on first use, it lives as long as the
// application object. Main thread.
THintergrundSchreiber &DateienSchreiber();
// Waits until no write of the resolved path is under way in DateienSchreiber: for a reader of the
// file and for a write of it that does not go through the worker (which must not be overtaken by
// an older content). Main thread.
void DateiSchreibenAbwarten(const QString &Aufgeloest);
// Writes the order now, in the calling thread, after a write of the same file under way in
// DateienSchreiber, and tells it as DateienSchreiber would (a refusal's log-book line, then
// Fertig). True when the file holds the bytes; Fehler gets the reason of a failure. Main thread.
bool SchreibAuftragAusfuehren(const TSchreibAuftrag &Auftrag, QString *Fehler = nullptr);
