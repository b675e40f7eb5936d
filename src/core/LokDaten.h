#pragma once
// One locomotive report of the Intellibox poll, handed to the train-tracking table: address,
// speed, direction and the functions the box reported ([0] light, [1]..[8] F1..F8; [9]..[16]
// carry no reported state).
//
// Threading: plain value.

#include <QtGlobal>
#include <array>

struct TLokDaten {
  qint32 Befehl = 1; // always 1
  qint32 Adresse = 0; // 0..16383
  qint32 Speed = 0;   // 0..127
  qint32 Richtung = 0; // 1 forward, 0 backward
  std::array<bool, 17> Funktion{};
};
