#include "core/Einstellungen.h"

#include "plattform/Farben.h"

const QString PanelFarbeStandard = QStringLiteral("$00DBF8AB");
const QString InfoFensterPosStandard = QStringLiteral("0151017306241031_InfoFenster");

QString ProjektName;
qint32 CentraleTyp = 0;
qint32 AnzahlGleiskontakte = 0;
qint32 AnzahlMagnetArtikel = 0;
bool SignaleOhneMagnetArtNrAnzeigen = false;
QString LokAnzeigeEinstellung;
bool RasterAnzeigen = false;
qint32 AnzahlLokAdressen = 200;
QString PanelFarbe = PanelFarbeStandard;
bool SignalSchalten = false;
qint32 MaxZugeInAutomatic = 0;
qint32 UhrFensterLeft = 0, UhrFensterTop = 0;
qint32 AnzZeilenImProgramm = 0;
qint32 ZugdatenFormLeft = 0, ZugdatenFormTop = 0;
bool AlleLokfunktionenAusschalten = false;
qint32 FunktionenOnOffDelay = 200;
qint32 AutomaticDelay = 1000;
qint32 AblaufSteuerungAusfuhrenFensterLeft = 0, AblaufSteuerungAusfuhrenFensterTop = 0;
qint32 FunktionsIconSatz = 2;
qint32 FahrplanFensterLeft = 0, FahrplanFensterTop = 0;
qint32 FahrplanFensterKleinLeft = 0, FahrplanFensterKleinTop = 0;
qint32 SpeakersVolume[AnzahlSoundAusgaben + 1] = {};
QString SoundAusgabeName[AnzahlSoundAusgaben + 1];
QString VerzeichnisLokBilder;
QString VerzeichnisWagenBilder;
bool Zeile31Merker = false;
bool HaltestellenEditorBeimLadenFullen = false;
bool PowerOnByStart = false;
QString InfoFensterPos = InfoFensterPosStandard;
QString AlternativeLokDatenbank;
bool AlternativeLokDatenbankAn = false;
bool FahrstrasseCheckAutomatisch = false;

bool Verbunden = false;
bool ProjektAktiv = false;
QString FahrzeugDatenbankDatei;
bool FahrzeugDatenbankGeladen = false;
bool NurFahrzeugDatenbank = false;
bool SystemGeaendert = false;
bool GleisplanGeaendert = false;
bool HaltestellenGeaendert = false;
QString ProjektNameInDatei;
bool GleisKontaktSimulation = true;
bool GleisKontaktNrAnzeigen = false;
bool MagnetArtikelNrAnzeigen = false;
bool AuswahlHaltestelleMagnetArt = false;
bool AuswahlHaltestelleKontakt = false;
bool AuswahlFolgeschaltung = false;
bool AuswahlZugFolgeMagnetArt = false;
bool AuswahlZugdatenKontakt = false;
bool AuswahlZugdatenMagnetArt = false;
bool UhrSekundenzeiger = false;

namespace {
// The settings window's default names of the six outputs.
const char *const SoundAusgabeStandardName[AnzahlSoundAusgaben + 1] = {
    "", "Sound Vorne", "Sound Hinten", "Sound Mitte", "Sound Hinten Mitte", "Sound Linke Box",
    "Sound Rechte Box"};

struct TSoundNamenVorbelegen {
  TSoundNamenVorbelegen() {
    for (int k = 1; k <= AnzahlSoundAusgaben; ++k) SoundAusgabeName[k] = QString::fromUtf8(SoundAusgabeStandardName[k]);
  }
} SoundNamenVorbelegen;
} // namespace

TColor PanelFarbeAlsTColor() {
  TColor Farbe = 0;
  if (TryStringToColor(PanelFarbe.trimmed(), Farbe)) return Farbe;
  TryStringToColor(PanelFarbeStandard, Farbe);
  return Farbe;
}

QColor PanelFarbeAlsQColor() { return TColorZuQColor(PanelFarbeAlsTColor()); }

QString CentraleBezeichnung(qint32 Typ) {
  switch (Typ) {
  case 0: return QStringLiteral("IB-Twin-Center");
  case 1: return QStringLiteral("Marklin Central Station 1");
  case 2: return QStringLiteral("Ecos 1");
  case 3: return QStringLiteral("Ecos 2");
  case 4: return QStringLiteral("Marklin Central Station 2");
  default: return QString();
  }
}

void EinstellungenInitialisieren() {
  ProjektName.clear();
  CentraleTyp = 0;
  AnzahlGleiskontakte = 0;
  AnzahlMagnetArtikel = 0;
  SignaleOhneMagnetArtNrAnzeigen = false;
  LokAnzeigeEinstellung.clear();
  RasterAnzeigen = false;
  AnzahlLokAdressen = 200;
  PanelFarbe = PanelFarbeStandard;
  SignalSchalten = false;
  MaxZugeInAutomatic = 0;
  UhrFensterLeft = UhrFensterTop = 0;
  AnzZeilenImProgramm = 0;
  ZugdatenFormLeft = ZugdatenFormTop = 0;
  AlleLokfunktionenAusschalten = false;
  FunktionenOnOffDelay = 200;
  AutomaticDelay = 1000;
  AblaufSteuerungAusfuhrenFensterLeft = AblaufSteuerungAusfuhrenFensterTop = 0;
  FunktionsIconSatz = 2;
  FahrplanFensterLeft = FahrplanFensterTop = 0;
  FahrplanFensterKleinLeft = FahrplanFensterKleinTop = 0;
  for (int k = 0; k <= AnzahlSoundAusgaben; ++k) {
    SpeakersVolume[k] = 0;
    SoundAusgabeName[k] = QString::fromUtf8(SoundAusgabeStandardName[k]);
  }
  VerzeichnisLokBilder.clear();
  VerzeichnisWagenBilder.clear();
  Zeile31Merker = false;
  HaltestellenEditorBeimLadenFullen = false;
  PowerOnByStart = false;
  InfoFensterPos = InfoFensterPosStandard;
  AlternativeLokDatenbank.clear();
  AlternativeLokDatenbankAn = false;
  FahrstrasseCheckAutomatisch = false;

  Verbunden = false;
  ProjektAktiv = false;
  FahrzeugDatenbankDatei.clear();
  FahrzeugDatenbankGeladen = false;
  NurFahrzeugDatenbank = false;
  SystemGeaendert = false;
  GleisplanGeaendert = false;
  HaltestellenGeaendert = false;
  ProjektNameInDatei.clear();
  GleisKontaktSimulation = true;
  GleisKontaktNrAnzeigen = false;
  MagnetArtikelNrAnzeigen = false;
  AuswahlHaltestelleMagnetArt = AuswahlHaltestelleKontakt = AuswahlFolgeschaltung = false;
  AuswahlZugFolgeMagnetArt = AuswahlZugdatenKontakt = AuswahlZugdatenMagnetArt = false;
  UhrSekundenzeiger = false;
}
