#pragma once
// Lines of the platform floor for the log book: a file that is not written because its path is a
// symbolic link, a sound file that is refused. The platform has no log book of its own; the frame
// installs a service that writes these lines into it (in red). Without one they go nowhere.
//
// Threading: main thread only (the sound decoder's worker hands its lines to the main thread).

#include <QString>

class TMeldungDienst {
public:
  virtual ~TMeldungDienst();
  // One line for the log book.
  virtual void LogBuchZeile(const QString &Text);
};

// The installed service, or a default one that drops the lines.
TMeldungDienst &MeldungDienst();
// Installs a service; nullptr goes back to the default. Returns the one installed before.
TMeldungDienst *MeldungDienstSetzen(TMeldungDienst *Dienst);
