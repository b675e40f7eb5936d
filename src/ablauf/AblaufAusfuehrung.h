#pragma once
// The sequence executor: the owner of its two slots (TAblaufSlot 1 and 2).
//
// The one instance is reached through AblaufAusfuehrung(): it is made on first use and lives until
// AblaufAusfuehrungFreigeben(), which the frame's end sequence calls when the windows are freed
// (FensterFreigeben); freeing it cancels every job of both slots (their timers and watchers), so
// none fires afterwards. A use after the freeing makes a fresh instance. Tests run in their own
// process, so each starts with a fresh one.
//
// Threading: main thread only.

#include "ablauf/AblaufSlot.h"

class TAblaufAusfuehrung {
public:
  TAblaufAusfuehrung();
  TAblaufAusfuehrung(const TAblaufAusfuehrung &) = delete;
  TAblaufAusfuehrung &operator=(const TAblaufAusfuehrung &) = delete;

  // Slot 2 for 2, slot 1 for any other number.
  TAblaufSlot &Slot(int Nummer);

private:
  TAblaufSlot FSlot1{1};
  TAblaufSlot FSlot2{2};
};

// The program's executor (made on first use).
TAblaufAusfuehrung &AblaufAusfuehrung();
// Frees the executor (the frame's end sequence; tests): every job of its slots is cancelled.
void AblaufAusfuehrungFreigeben();
