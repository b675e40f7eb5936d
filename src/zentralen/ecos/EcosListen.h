#pragma once
// The records of an ECoS-family station kernel's lists: locomotives, accessories, feedback modules.

#include <QString>
#include <array>

// One station locomotive (a node of the kernel's locomotive list).
struct TZentraleLokEintrag {
  static constexpr int MaxFunktionen = 28;
  QString ID;          // station object id, 4 characters ("1000" and up)
  qint32 Adresse = 0;
  QString Name;
  QString Protokoll;   // "DCC", "MOTOROLA", "MFX", "SX32" or the station's raw value
  qint32 Fahrstufen = 0;
  QString LokTyp;
  QString BildTyp;
  qint32 BildNr = 0;
  // Marks of the current run.
  bool Angemeldet = false;
  bool View = false;
  bool Control = false;
  bool InDatenbank = false;
  // Functions 1..N (index 0 unused).
  std::array<bool, MaxFunktionen + 1> FunktionVorhanden{};
  std::array<QString, MaxFunktionen + 1> FunktionenName;
};

// One accessory (a node of the accessory list and an entry of the accessory table).
struct TEcosMagRecord {
  QString ID = QStringLiteral("00000"); // station object id, 5 characters; "00000" none
  qint32 Adresse = 0;                   // the accessory number of the track plan
  QString Name;
  qint32 Reserve1 = 0;
  qint32 Reserve2 = 0;
  QString Protokoll;
  bool AufGleisplan = false;
};

// One feedback module of the station (object 100 + k).
struct TEcosS88Record {
  QString ID = QStringLiteral("000");
  std::array<qint32, 17> KontaktNr{}; // 1..16
};
