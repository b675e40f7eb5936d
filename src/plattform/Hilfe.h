#pragma once
// Context help. The program's help files are Windows help files that this platform cannot show:
// HtmlHelpGeladen stays false and the calls do nothing but remember the last request, which tests
// read. Every call site of the program exists all the same.

#include <QString>

extern bool HtmlHelpGeladen;

// Opens the HTML help at a context number (F1).
void HtmlHilfeKontext(int Kontext);
// Opens a topic of a WinHelp file ("KALVATRON.hlp", "IDH_carsystem").
void WinHilfeThema(const QString &Datei, const QString &Thema);

// The last request, for tests.
struct THilfeAnfrage {
  int Kontext = 0;
  QString Datei;
  QString Thema;
  int Anzahl = 0;
};
const THilfeAnfrage &LetzteHilfeAnfrage();
