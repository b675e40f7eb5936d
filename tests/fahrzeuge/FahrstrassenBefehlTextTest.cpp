#include "core/Daten.h"
#include "core/FahrstrassenBefehl.h"
#include "fahrzeuge/FahrstrassenBefehlText.h"
#include "fahrzeuge/Zug.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

TEST(FahrstrassenBefehlText, FahrstrassenBefehlTexte) {
  DatenInitialisieren();
  TZug zug;
  zug.Adresse = 12;
  // The list holds a pointer to the local train, so it is cleared at the end before that train
  // goes away.
  ZugListe = {&zug};
  // Arguments follow the fields in order; for example, B(1, 1, 80, 1500, 5, 0, "") is expected to
  // print wait 01500, contact 005 and speed 080.
  auto B = [](int Art, int Auswahl, int Speed, int Warte, int Kontakt, int Adr, const char *Text) {
    TFahrstrassenBefehl b;
    b.ZugOderMag = Art; b.BefehlAuswahl = Auswahl; b.Speed = Speed; b.WarteZeit = Warte;
    b.KontaktNr = Kontakt; b.Addresse = Adr; b.BefehlText = QString::fromLatin1(Text);
    return b;
  };
  struct Fall { TFahrstrassenBefehl Befehl; const char *Text; };
  const Fall Faelle[] = {
      {B(0, 3, 0, 0, 0, 0, ""), "Info"},
      {B(1, 1, 80, 1500, 5, 0, ""), "01500 - Kontakt(005)  Lokspeed     - Lok(012) Speed(080) "},
      {B(1, 3, 2, 0, 999, 0, ""), "00000 - Kontakt(999)  LokFunktion - Lok(012) Funktion F2 OFF"},
      {B(1, 4, 10, 0, 0, 0, ""), "00000 - Kontakt(000)  LokFunktion - Lok(012) Funktion F10 ON"},
      {B(1, 5, 1, 0, 0, 0, ""), "00000 - Kontakt(000)  LokFunktion - Lok(012) Funktion F1 ON/OFF"},
      {B(1, 6, 0, 0, 0, 0, ""), " Lok alle Funktionen OFF - Lok(012) "},
      {B(1, 2, 0, 0, 0, 0, ""), ""},
      {B(1, 9, 0, 0, 0, 0, ""), ""},
      {B(10, 0, 0, 0, 3, 17, "Weiche"), "Weiche an Kontakt(003) Mag Art(17) Schalten"},
      {B(10, 1, 0, 0, 3, 17, "Weiche"), "Weiche an Kontakt(003) Mag Art(17) Schalten"},
      {B(10, 2, 0, 0, 3, 17, "Weiche"), ""},
      {B(20, 0, 3, 0, 0, 0, ""), "00000 - Sound Ausgabe an "},
      {B(30, 0, 0, 0, 8, 0, "frei"), "XXXXX - Kontakt(008)- Fahrstrasse Freigeben wenn frei"},
      {B(40, 0, 0, 0, 0, 0, ""), "StartHaltestelle - Signale Auf ROT"},
      {B(41, 0, 0, 0, 0, 0, ""), ""},
      {B(50, 0, 0, 0, 0, 0, ""), ""},
      // A stale train index from a routes file.
      {B(1, 1, 80, 0, 5, 3, ""), "00000 - Kontakt(005)  Lokspeed     - Lok(?\?\?) Speed(080) "},
      {B(1, 6, 0, 0, 0, -1, ""), " Lok alle Funktionen OFF - Lok(?\?\?) "},
  };
  // An empty expected text means the combination yields no text, as for kind 1 with selection 2 or
  // 9.
  for (const Fall &f : Faelle) EXPECT_EQ(FahrstrassenBefehlText(f.Befehl), QString::fromLatin1(f.Text));
  ZugListe.clear();
}

}  // namespace KALVATRON_DATEI
