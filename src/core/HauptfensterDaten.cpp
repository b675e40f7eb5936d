#include "core/HauptfensterDaten.h"

bool PowerEin = false;
bool AutomaticAn = false;
qint32 RasterLinks = 8;
qint32 RasterOben = 30;
QImage LokBildGrafik;
QImage LokBildKlein;
QImage LokBildStandard;
qint32 LokLeisteErste = 1;
qint32 LokLeisteLetzte = 12;
QList<TZug *> LokLeisteListe;
bool DrehscheibeVorhanden = false;
bool RasterAnzeigenGemerkt = false;

const QString ModusTextBetrieb = QStringLiteral("Modus : Betrieb");
const QString ModusTextBetriebOhneZentrale = QStringLiteral("Modus : Betrieb Ohne Zentrale");
