#pragma once
// What the station refused, kept once for the whole program: an accessory or a locomotive is
// refused from the station's refusal of its newest command until the station carries out a
// command for it, or the link goes down (core/StationsVerbindung reports it). The station kernels
// report into it (core/Bus.h: MagnetArtikelAbgelehnt / MagnetArtikelAngenommen, LokBefehlAbgelehnt
// / LokBefehlAngenommen); the route run-time, automatic mode, the sequence slots and the messages
// read it. A station that does not answer commands (the Central Station 2) never refuses one.
//
// One refusal episode is the time from entering the state to leaving it. Whoever tells the user of
// a refusal asks AblehnungMelden first, so that each of them tells it once per episode, however
// often the station refuses meanwhile.
//
// Threading: main thread only.

#include <QString>
#include <QtGlobal>

// ---- accessories (the number WM_MAG carries)
// True while the station refuses accessory Nr.
bool MagnetArtikelIstAbgelehnt(qint32 Nr);
// The station's reason of the last refusal, empty while not refused.
QString MagnetArtikelAblehnungsGrund(qint32 Nr);
// How long the refusing link may take to answer a new command for accessory Nr (ms); 0 while not
// refused.
qint32 MagnetArtikelAntwortFrist(qint32 Nr);
// True once per refusal episode of accessory Nr for each Wer (who tells it: "Zentrale",
// "Fahrstrasse Gleis 1 nach Waldheim"); false while not refused.
bool MagnetArtikelAblehnungMelden(qint32 Nr, const QString &Wer);
// The kernels' reports (core/Bus.cpp calls them before its broadcast): the refusal of the newest
// command enters the state (a refusal while refused keeps the episode and takes the new reason);
// a command carried out leaves it.
void MagnetArtikelAblehnungEintragen(qint32 Nr, const QString &Grund, qint32 AntwortFristMs);
void MagnetArtikelAblehnungAustragen(qint32 Nr);

// ---- locomotives (the address WM_LOKSPEED_CHANGE carries)
bool LokIstAbgelehnt(qint32 Adresse);
bool LokAblehnungMelden(qint32 Adresse, const QString &Wer);
void LokAblehnungEintragen(qint32 Adresse, const QString &Grund);
void LokAblehnungAustragen(qint32 Adresse);

// ---- a route tried again over a refused accessory
// Each try of a route while one of its accessories stays refused gives the same commands again
// (automatic mode tries it every tick). While a TWiederholterVersuch lives, the kernels leave their
// echo lines of accessory commands out of the log book, so that the tries do not push the refusal
// out of it; the commands go out as always, and the interface windows' logs keep what they keep.
class TWiederholterVersuch {
public:
  TWiederholterVersuch();
  ~TWiederholterVersuch();
  TWiederholterVersuch(const TWiederholterVersuch &) = delete;
  TWiederholterVersuch &operator=(const TWiederholterVersuch &) = delete;
};
bool WiederholterVersuchLaeuft();

// The link went down (or a program start): nothing counts as refused any more.
void AblehnungenVergessen();
