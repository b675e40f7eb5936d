#pragma once
// The frame's answers to the services of the floors below: one implementation per service, each
// handing a call to the window that answers it. Windows come and go during start-up and teardown,
// so every answer checks its window's instance pointer first; without the window a call does
// nothing, as with no service installed.
//
// RahmenDiensteInstallieren() runs first in FensterErstellen, before any window exists;
// RahmenDiensteEntfernen() runs last in FensterFreigeben, after every window is gone.

#include "core/LogBuch.h"
#include "haltestellen/HaltestellenDienst.h"

// Log book and debug list: LogBuchForm and DebugForm.
class TRahmenLogBuchDienst : public TLogBuchDienst {
public:
  void Zeile(const QString &Text, quint32 Stil) override;
  void DebugZeile(const QString &Text) override;
  void Zeigen() override;
  void FensterPosSetzen(const QString &Pos) override;
};

// Stops and routes files: the settings window rebuilds the accessory table.
class TRahmenHaltestellenDienst : public THaltestellenDienst {
public:
  void MagnetArtikelListeFullen() override;
};

void RahmenDiensteInstallieren();
void RahmenDiensteEntfernen();
