/*
 * Each call overwrites one file-local record, blanking the other call kind's fields, and
 * LetzteHilfeAnfrage returns that record by reference.
 */
#include "plattform/Hilfe.h"

bool HtmlHelpGeladen = false;

namespace {
THilfeAnfrage Letzte;
}

void HtmlHilfeKontext(int Kontext) {
  Letzte.Kontext = Kontext;
  Letzte.Datei.clear();
  Letzte.Thema.clear();
  // Counts calls, so identical repeated requests stay visible.
  ++Letzte.Anzahl;
  if (!HtmlHelpGeladen) return;
}

void WinHilfeThema(const QString &Datei, const QString &Thema) {
  Letzte.Kontext = 0;
  Letzte.Datei = Datei;
  Letzte.Thema = Thema;
  ++Letzte.Anzahl;
}

const THilfeAnfrage &LetzteHilfeAnfrage() { return Letzte; }
