/*
 * Schreiben, on the main thread, parks the newest job for a path in FWartend under FSperre and
 * starts a pool task only when none was parked; Arbeiten takes that job in the single worker
 * thread, writes it and posts the outcome back by a queued call. FAusstehend and FOffen change
 * only on the main thread, raised when a task starts and lowered when its result is delivered.
 * Abwarten alternates waiting for the pool with delivering those posted calls.
 * SchreibAuftragAusfuehren writes in the caller's thread after draining writes of the same path.
 */
#include "plattform/HintergrundSchreiber.h"

#include "plattform/HauptThread.h"
#include "plattform/Meldungen.h"
#include "plattform/TextDatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>

THintergrundSchreiber::THintergrundSchreiber(QObject *Eltern) : QObject(Eltern) {
  FArbeiter.setMaxThreadCount(1); // one file after the other, in the order asked
}

THintergrundSchreiber::~THintergrundSchreiber() { FArbeiter.waitForDone(); }

void THintergrundSchreiber::Schreiben(const QString &Aufgeloest, const QByteArray &Bytes, TFertig Fertig,
                                      bool OrdnerAnlegen) {
  Schreiben(Aufgeloest, [Bytes] { return Bytes; }, std::move(Fertig), OrdnerAnlegen);
}

void THintergrundSchreiber::Schreiben(const QString &Aufgeloest, TInhalt Inhalt, TFertig Fertig, bool OrdnerAnlegen) {
  HauptThreadPruefen();
  {
    QMutexLocker L(&FSperre);
    const bool Wartet = FWartend.contains(Aufgeloest);
    FWartend.insert(Aufgeloest, {std::move(Inhalt), std::move(Fertig), OrdnerAnlegen});
    // A write of this file not yet taken by the worker: the newer content replaces it.
    if (Wartet) return;
  }
  // Only a new task is counted; a replaced job's Fertig is dropped with it and never runs.
  ++FAusstehend;
  ++FOffen[Aufgeloest];
  FArbeiter.start([this, Aufgeloest] { Arbeiten(Aufgeloest); });
}

void THintergrundSchreiber::Arbeiten(const QString &Aufgeloest) {
  TAuftrag A;
  {
    QMutexLocker L(&FSperre);
    // Once the job is taken, a later Schreiben of this path starts a new task instead of replacing
    // this job.
    A = FWartend.take(Aufgeloest);
  }
  QString Fehler;
  bool Link = false;
  if (A.OrdnerAnlegen) QDir().mkpath(QFileInfo(Aufgeloest).absolutePath());
  // A job without Inhalt counts as failed and leaves the file untouched.
  const bool Ok = A.Inhalt && DateiAtomarSchreibenOhneMeldung(Aufgeloest, A.Inhalt(), Fehler, Link);
  QMetaObject::invokeMethod(
      this,
      [this, Aufgeloest, Fertig = std::move(A.Fertig), Ok, Fehler, Link] {
        --FAusstehend;
        if (--FOffen[Aufgeloest] <= 0) FOffen.remove(Aufgeloest);
        if (Link) SchreibVerweigerungMelden(Aufgeloest, Fehler);
        if (Fertig) Fertig(Ok, Fehler, Link);
      },
      Qt::QueuedConnection);
}

void THintergrundSchreiber::Abwarten() {
  HauptThreadPruefen();
  // Loops because a Fertig delivered by sendPostedEvents may call Schreiben and raise FAusstehend
  // again.
  while (FAusstehend > 0) {
    FArbeiter.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  }
}

bool THintergrundSchreiber::Ausstehend(const QString &Aufgeloest) const { return FOffen.contains(Aufgeloest); }

THintergrundSchreiber &DateienSchreiber() {
  HauptThreadPruefen();
  static QPointer<THintergrundSchreiber> Schreiber;
  // With the application object it goes (its destructor waits for the write under way).
  if (!Schreiber) Schreiber = new THintergrundSchreiber(QCoreApplication::instance());
  return *Schreiber;
}

void DateiSchreibenAbwarten(const QString &Aufgeloest) {
  THintergrundSchreiber &s = DateienSchreiber();
  if (s.Ausstehend(Aufgeloest)) s.Abwarten();
}

bool SchreibAuftragAusfuehren(const TSchreibAuftrag &Auftrag, QString *Fehler) {
  if (Auftrag.Aufgeloest.isEmpty()) return Auftrag.Ok;
  DateiSchreibenAbwarten(Auftrag.Aufgeloest);
  QString fehler;
  bool verweigert = false;
  const bool ok = DateiAtomarSchreibenOhneMeldung(Auftrag.Aufgeloest, Auftrag.Bytes, fehler, verweigert);
  if (verweigert) SchreibVerweigerungMelden(Auftrag.Aufgeloest, fehler);
  if (Auftrag.Fertig) Auftrag.Fertig(ok, fehler, verweigert);
  if (!ok && Fehler) *Fehler = fehler;
  return ok;
}
