#include "zentralen/ecos/EcosStation.h"

TEcosStation::TEcosStation(const TEcosVariante &Variante, TEcosStationsZiel &Ziel)
    : Parser(Variante, Ziel), ClientThread([this] { Parser.MeldungenAuswerten(); }), FV(Variante),
      FZiel(Ziel) {
  for (int n = 0; n < MagnetArtTabellenGroesse; ++n) {
    MagnetArtTabelle[n] = TEcosMagRecord();
    MagnetArtTabelle[n].Adresse = n;
  }
}

TEcosStation::~TEcosStation() { ClientThread.Beenden(); }
