// The vehicle database window's link to the command station's locomotives.

#include "fahrzeuge/FahrzeugForm.h"

#include "core/Daten.h"
#include "fahrzeuge/Zug.h"

void TFahrzeugForm::NachrichtEmpfangen(const TNachricht &N) {
  if (N.Msg == WM_LOKECOSID) MessageRecieveLOKECOSID(N);
}

void TFahrzeugForm::MessageRecieveLOKECOSID(const TNachricht &N) {
  for (TZug *Zug : ZugListe) {
    if (!Zug || Zug->Adresse != N.LParam) continue;
    bool Zahl = false;
    const qint32 Id = Zug->EcosID.trimmed().toInt(&Zahl);
    if (!Zahl || Id != N.WParam) continue;
    NachrichtAnAlle(WM_LOKECOSID_OK, N.WParam, N.LParam);
    Zug->ZugVerbunden = true;
  }
}
