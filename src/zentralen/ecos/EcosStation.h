#pragma once
// The station kernel of the ECoS text-protocol family (Central Station 1, ECoS 1, ECoS 2): the
// part of an interface window that is not view. It owns the link to the station (TEcosVerbindung,
// with its line assembler), the reply parser (TEcosParser), the reader worker (TEC2ClientThread, a
// job of the time base, one parser step per tick) and the station's lists and tables: the
// locomotive list, the accessory list and its table by address, the feedback module table.
//
// The kernel reports to its window through one interface, TEcosStationsZiel: the parser's reports
// (what to show, what to send, what the station said) pass through it unchanged. Links Qt6::Core
// and Qt6::Network only.
//
// Threading: main thread only.

#include "zentralen/ecos/EcosClientThread.h"
#include "zentralen/ecos/EcosListen.h"
#include "zentralen/ecos/EcosParser.h"
#include "zentralen/ecos/EcosVariante.h"
#include "zentralen/ecos/EcosVerbindung.h"

#include <QList>

// What the kernel reports to its window. Today it is the parser's target as it stands; the window
// implements it.
class TEcosStationsZiel : public TEcosParserZiel {};

class TEcosStation {
public:
  static constexpr int MagnetArtTabellenGroesse = 251; // accessory addresses 0 to 250
  static constexpr int S88ModulTabellenGroesse = 32;

  TEcosStation(const TEcosVariante &Variante, TEcosStationsZiel &Ziel);
  ~TEcosStation();
  TEcosStation(const TEcosStation &) = delete;
  TEcosStation &operator=(const TEcosStation &) = delete;

  const TEcosVariante &Variante() const { return FV; }
  TEcosStationsZiel &Ziel() const { return FZiel; }

  // ---- link, parser, worker (declared in this order: the worker goes first, the link last)
  TEcosVerbindung Verbindung;
  TEcosParser Parser;
  TEC2ClientThread ClientThread; // one parser step (MeldungenAuswerten) per tick

  // ---- station lists (filled by the imports and the list files)
  QList<TZentraleLokEintrag> LokListe;
  QList<TEcosMagRecord> MagnetArtListe;
  TEcosMagRecord MagnetArtTabelle[MagnetArtTabellenGroesse]; // by address; Adresse = index
  TEcosS88Record S88ModulTabelle[S88ModulTabellenGroesse];
  int S88ModulAnzahl = 0;

private:
  const TEcosVariante &FV;
  TEcosStationsZiel &FZiel;
};
