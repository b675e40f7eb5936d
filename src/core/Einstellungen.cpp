#include "core/Einstellungen.h"

QString ProjektName;
qint32 CentraleTyp = 0;
qint32 AnzahlGleiskontakte = 0;
qint32 AnzahlMagnetArtikel = 0;
bool Verbunden = false;
bool ProjektAktiv = false;
bool GleisplanGeaendert = false;
bool HaltestellenGeaendert = false;

void EinstellungenInitialisieren() {
  ProjektName.clear();
  CentraleTyp = 0;
  AnzahlGleiskontakte = 0;
  AnzahlMagnetArtikel = 0;
  Verbunden = false;
  ProjektAktiv = false;
  GleisplanGeaendert = false;
  HaltestellenGeaendert = false;
}
