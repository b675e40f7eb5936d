/*
 * Builds the debug window's lines from HaltestelleListe, skipping null entries: one line for each
 * stop, followed by one line for each of its routes.
 */
#include "haltestellen/HaltestellenDebug.h"

#include "core/Daten.h"
#include "haltestellen/Haltestelle.h"

QStringList HaltestellenDebugZeilen() {
  QStringList z;
  for (THaltestelle *h : HaltestelleListe) {
    if (!h) continue;
    z << h->HaltestelleName + QString(62, QLatin1Char('+'));
    for (TFahrstrasse *f : h->Fahrstrassen()) z << f->FahrstrasseName;
  }
  return z;
}
