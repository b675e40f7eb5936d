#pragma once
// The log book and the debug list as sinks: every floor writes its operating messages and its
// developer lines here without knowing the windows that show them. The frame installs the service
// that hands them to the log-book and debug windows; until then (and in tests without a recorder)
// the lines go nowhere, as they did before those windows existed.
//
// Threading: main thread only.

#include <QString>

// Geometry of the log book: left, top, height, width as 4-digit numbers + "_LogBuchFenster"
// (settings line 35). The log-book window keeps it in step with its place and size.
extern QString LogBuchFensterPos;

// True while the debug window exists: it sets the flag when it is created, the teardown clears it.
extern bool DebugAktiv;

class TLogBuchDienst {
public:
  virtual ~TLogBuchDienst() = default;
  // One log-book line in style 0..5 (see LogBuchEintrag) — log-book window (now).
  virtual void Zeile(const QString & /*Text*/, quint32 /*Stil*/) {}
  // One line of the debug list — debug window (now).
  virtual void DebugZeile(const QString & /*Text*/) {}
  // Between these two (nested, counted) the debug lines may be held back and reach the debug
  // window together at the end, in their order and as the same lines; nothing may look at the
  // debug window in between. See TDebugZeilenSammeln.
  virtual void DebugSammelnBeginnen() {}
  virtual void DebugSammelnEnden() {}
  // Shows the log book (the error path of a position report) — log-book window (now).
  virtual void Zeigen() {}
  // Places the log book by a geometry text as LogBuchFensterPos holds it (settings line 35) —
  // log-book window (now).
  virtual void FensterPosSetzen(const QString & /*Pos*/) {}
};

// The installed service, or a default one that does nothing.
TLogBuchDienst &LogBuchDienst();

// For a stretch of code that writes many debug lines and shows nothing on the way (no box, no
// event loop): the installed service may hold them until the end of the scope and append them in
// one go, which costs one text layout instead of one per line.
class TDebugZeilenSammeln {
public:
  TDebugZeilenSammeln();
  ~TDebugZeilenSammeln();
  TDebugZeilenSammeln(const TDebugZeilenSammeln &) = delete;
  TDebugZeilenSammeln &operator=(const TDebugZeilenSammeln &) = delete;

private:
  TLogBuchDienst &FDienst; // the one that was installed at the start
};
// Installs a service; nullptr goes back to the default. Returns the one installed before (nullptr
// for the default).
TLogBuchDienst *LogBuchDienstSetzen(TLogBuchDienst *Dienst);

// A line in the log book. Styles: 0 black, 1 red, 2 green bold, 3 maroon bold, 4 teal bold,
// 5 highlight colour bold; a style above 5 keeps the attributes of the previous line. The book is
// cleared first when it holds more than 100 lines.
void LogBuchEintrag(const QString &Text, quint32 Stil);

// A line for the debug window while DebugAktiv; other lines are dropped.
void DebugAusgabe(const QString &Text);
