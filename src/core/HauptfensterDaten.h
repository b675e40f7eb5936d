#pragma once
// The main window's program-wide variables: the track power and automatic state it shows, the
// raster origin of the plan, the work pictures for loco pictures, the loco bar's page and the
// status texts of the modes. The main window sets them; the loco panels, the loco bar, the trains
// file, the plan file and the track elements read and change them. The main window's mode
// GleisbildModus is kept with the plan editor's state (gleisbild/GleisBildZustand.h).
//
// Threading: main thread only.

#include <QImage>
#include <QList>
#include <QString>

class TZug;

extern bool PowerEin;           // track power is shown as on
extern bool AutomaticAn;        // automatic mode is switched on
extern qint32 RasterLinks;      // pixel origin of the raster: 8, and 30 below the client top
extern qint32 RasterOben;
extern QImage LokBildGrafik;    // 160 x 40 work picture for loading loco pictures
extern QImage LokBildKlein;     // 80 x 20 work picture for scaled loco pictures
extern QImage LokBildStandard;  // the built-in loco picture, for locos without a picture
extern qint32 LokLeisteErste;   // loco bar: first and last entry of the page shown (1-based)
extern qint32 LokLeisteLetzte;
extern QList<TZug *> LokLeisteListe; // loco bar: the trains offered, in creation order
extern bool DrehscheibeVorhanden;
extern bool RasterAnzeigenGemerkt;   // the user's grid setting while the editor forces it on

// The status texts of the modes (panel 1).
extern const QString ModusTextBetrieb;        // "Modus : Betrieb"
extern const QString ModusTextBetriebOhneZentrale;
