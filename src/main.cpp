// The main block: the program-wide data, the 29 windows, then the message loop.

#include "rahmen/Start.h"

#include <QApplication>

int main(int argc, char **argv) {
  QApplication App(argc, argv); // removes Qt's own options (-platform, -style ...) from argv
  ProgrammStarten(App.arguments());
  const int Ergebnis = App.exec();
  FensterFreigeben();
  return Ergebnis;
}
