#include "plattform/System.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <pwd.h>
#include <unistd.h>

QString WindowsBenutzer() {
  if (const passwd *pw = getpwuid(getuid())) {
    QString n = QString::fromLocal8Bit(pw->pw_name);
    return n.left(260);
  }
  return QString();
}

bool TShellDienst::Oeffnen(const QString &DateiOderUrl) {
  const QUrl url = DateiOderUrl.contains("://") ? QUrl(DateiOderUrl)
                                                 : QUrl::fromLocalFile(QFileInfo(DateiOderUrl).absoluteFilePath());
  return QDesktopServices::openUrl(url);
}

bool TShellDienst::Starten(const QString &Programm, const QStringList &Argumente) {
  return QProcess::startDetached(Programm, Argumente);
}

void TShellDienst::Beenden() { QCoreApplication::quit(); }

namespace {
TShellDienst EchterDienst;
TShellDienst *Aktuell = nullptr;
} // namespace

TShellDienst *ShellDienst() { return Aktuell ? Aktuell : &EchterDienst; }

TShellDienst *ShellDienstSetzen(TShellDienst *Dienst) {
  TShellDienst *alt = Aktuell;
  Aktuell = Dienst;
  return alt;
}
