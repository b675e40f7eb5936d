#pragma once
// A pipe in the file system, and a thread that notices whenever someone opens it for reading: a
// widget that took a text like "<img src=pipe>" as markup would open the pipe to load the picture
// (and, without a writer, wait there for ever); the watcher opens the write end and so sees the
// open at once, and lets the reader go on.

#include <QFile>
#include <QString>

#include <atomic>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class TRohrWaechter {
public:
  explicit TRohrWaechter(const QString &Pfad) : FPfad(QFile::encodeName(Pfad).toStdString()) {
    Angelegt = mkfifo(FPfad.c_str(), 0600) == 0;
    if (Angelegt) FFaden = std::thread([this] { Wachen(); });
  }
  ~TRohrWaechter() {
    FEnde = true;
    if (FFaden.joinable()) FFaden.join();
  }
  bool Angelegt = false;
  std::atomic<int> Geoeffnet{0};

private:
  void Wachen() {
    while (!FEnde) {
      // Opening the write end without waiting works only while a reader has the pipe open (or
      // waits in its open); closing it again gives that reader the end of the file.
      const int fd = ::open(FPfad.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        ++Geoeffnet;
        ::close(fd);
      }
      std::this_thread::yield();
    }
  }
  std::string FPfad;
  std::atomic<bool> FEnde{false};
  std::thread FFaden;
};
