#pragma once
// Services of the operating system: the user name, opening files and web pages, starting the
// program file again, ending the program's run. Tests replace the shell service so nothing is
// opened, started or ended.

#include <QString>
#include <QStringList>

// Name of the logged-on user; empty when it cannot be read.
QString WindowsBenutzer();

class TShellDienst {
public:
  virtual ~TShellDienst() = default;
  // Opens a file with its program, or a web page; false when that failed.
  virtual bool Oeffnen(const QString &DateiOderUrl);
  // Starts a program detached.
  virtual bool Starten(const QString &Programm, const QStringList &Argumente);
  // Ends the program's event loop (after the main window has closed); does nothing while no event
  // loop runs.
  virtual void Beenden();
};

TShellDienst *ShellDienst();
// Installs a service (tests); nullptr returns to the real one. Returns the one it replaces.
TShellDienst *ShellDienstSetzen(TShellDienst *Dienst);
