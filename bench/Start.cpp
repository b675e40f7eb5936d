// Start-up: the time from exec to the start window shown, for the program and, with the argument
// "leer", for a bare Qt Widgets program that shows one empty window. Both end right after the
// first pass of the event loop that follows the showing (std::_Exit, so the tear-down of the
// windows is not counted). Time the two as whole processes side by side; the program also prints
// the in-process figure (main entry to shown) on standard error.
//
//   bench_Start            the program (KALVATRON_PROGRAMMPFAD names a prepared program folder
//                          with Data; without it a temporary copy is made before the clock starts)
//   bench_Start leer       the bare window
//
// Runs offscreen unless QT_QPA_PLATFORM is set. Not a test: it prints figures and never judges.

#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/Start.h"
#include "plattform/Pfade.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
QElapsedTimer Uhr;

void OrdnerKopieren(const QString &Von, const QString &Nach) {
  QDir().mkpath(Nach);
  QDirIterator it(Von, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString d = it.next();
    const QString rel = QDir(Von).relativeFilePath(d);
    QDir().mkpath(QFileInfo(Nach + "/" + rel).path());
    QFile::copy(d, Nach + "/" + rel);
  }
}

// After the window has been shown and the event loop has run once: print and end at once.
void NachDemZeigen(const char *Was, QWidget *Fenster) {
  QTimer::singleShot(0, [Was, Fenster] {
    const double ms = Uhr.nsecsElapsed() / 1e6;
    std::fprintf(stderr, "%s: main -> shown %.1f ms (visible %d)\n", Was, ms,
                 Fenster && Fenster->isVisible() ? 1 : 0);
    std::fflush(stderr);
    std::_Exit(Fenster && Fenster->isVisible() ? 0 : 1);
  });
}
} // namespace

int main(int argc, char **argv) {
  Uhr.start();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  const bool Leer = argc > 1 && std::strcmp(argv[1], "leer") == 0;

  std::unique_ptr<QTemporaryDir> Ordner;
  if (!Leer && qEnvironmentVariableIsEmpty("KALVATRON_PROGRAMMPFAD")) {
    Ordner = std::make_unique<QTemporaryDir>();
    OrdnerKopieren(QStringLiteral(KALVATRON_QUELLPFAD) + "/data", Ordner->path() + "/Data");
    qputenv("KALVATRON_PROGRAMMPFAD", Ordner->path().toLocal8Bit());
    Uhr.restart();
  }

  QApplication App(argc, argv);
  // A box that would wait for an answer ends the run instead of hanging it.
  QTimer::singleShot(30000, [] {
    std::fprintf(stderr, "no window shown within 30 s\n");
    std::_Exit(2);
  });
  if (Leer) {
    auto *w = new QWidget;
    w->resize(640, 480);
    w->show();
    NachDemZeigen("bare Qt window", w);
  } else {
    ProgrammStarten({QStringLiteral("Kalvatron")});
    NachDemZeigen("Kalvatron start window", InfoForm);
  }
  return App.exec();
}
