#pragma once
// The three stations of the ECoS text-protocol family share one implementation; this table holds
// everything in which the Central Station 1 (interface number 1), the ECoS 1 (2) and the ECoS 2 (3)
// differ. QtCore only.

#include <QString>

enum class TEcosRegel13 { ProZeile, Sammeln };      // function description lines
enum class TEcosRegel14 { Keine, Sammeln, ProZeile }; // function existence lines

struct TEcosVariante {
  int Nummer;                   // interface number on the bus (CentraleTyp)
  const char *Kennung;          // "CS1", "EC1", "EC2": prefix of the window's names
  const char *Anzeigename;      // "CS1", "ECOS 1", "ECOS 2": in texts and captions
  const char *ProtokolName;     // "WM_CS1_PROTOKOL" ... for the first queue line
  const char *VerbindungsDatei; // "Data\\Verbindung.ec2" ...
  const char *FunktionsDatei;   // "data\\Lokfuntion.ec2" ...
  const char *LokListeDatei;    // file name of the loco list in the project folder
  const char *MagnetArtDatei;   // file name of the accessory list in the project folder
  const char *Titelzeile;       // text after the two flags in line 1 of the settings file
  const char *Fenstertitel;     // caption before the first WM_PROJEKTNAME ("" none)
  const char *AngemeldetText;   // info line of a granted "request(1, view)"
  const char *ClearKnopf;       // caption of the button under the taken-lines log
  // Parser
  const char *Regel12Wort;      // "symbol" (CS1) or "locodesc"
  const char *Regel13Wort;      // "funcsymb" (CS1) or "funcdesc"
  TEcosRegel13 Regel13;
  TEcosRegel14 Regel14;
  bool ZweiterWertOhneQuotes;   // ZweiterKlammerWert strips the quotes (CS1, ECoS 1)
  // Window
  bool Ec2Ablauf;               // the ECoS 2's own behaviour at connect, disconnect and socket error
  int LokFunktionen;            // functions per locomotive: 28 on the ECoS 2, 16 on the others
  bool MagListeBeiSchritt6;     // CS1: the accessory list is saved at log-on step 6
  bool ListenImAnmelden;        // the lists are saved during the log-on
  bool ListenBeimSchliessen;    // the close button saves both lists
  bool StrgJ;                   // Ctrl+J toggles the diagnostic controls
  bool DebugMitTabSheet1;       // WM_DEBUG also shows and hides the page "TabSheet1"
};

inline const TEcosVariante &EcosVarianteCS1() {
  static const TEcosVariante V{1, "CS1", "CS1", "WM_CS1_PROTOKOL", "Data\\Verbindung.CS1",
                               "data\\Lokfuntion.cs1", "CS1Loks.lda", "CS1MagnetArt.ma2",
                               "Verbindung mit CS1  erstellt ", "Protokol . Central Station 1",
                               "CS1 ANGEMELDET", "Memo1ClearButton", "symbol", "funcsymb",
                               TEcosRegel13::ProZeile, TEcosRegel14::Keine, true,
                               false, 16, true, true, false, false, false};
  return V;
}

inline const TEcosVariante &EcosVarianteEC1() {
  static const TEcosVariante V{2, "EC1", "ECOS 1", "WM_ECOS1_PROTOKOL", "Data\\Verbindung.EC1",
                               "data\\Lokfuntion.ec1", "ECOS1Loks.lda", "ECOS1MagnetArt.ma2",
                               "Verbindung mit ECOS 1  erstellt ", "", "ECOS 1 ANGEMELDET",
                               "Memo1ClearButton", "locodesc", "funcdesc", TEcosRegel13::Sammeln,
                               TEcosRegel14::Sammeln, true,
                               false, 16, false, false, false, false, true};
  return V;
}

inline const TEcosVariante &EcosVarianteEC2() {
  static const TEcosVariante V{3, "EC2", "ECOS 2", "WM_ECOS2_PROTOKOL", "Data\\Verbindung.ec2",
                               "data\\Lokfuntion.ec2", "ECOS2Loks.lda", "ECOS2MagnetArt.ma2",
                               "Verbindung mit ECOS 2  erstellt ", "Protokol. ECOS 2",
                               "ECOS 2 ANGEMELDET", "Clear", "locodesc", "funcdesc",
                               TEcosRegel13::ProZeile, TEcosRegel14::ProZeile, false,
                               true, 28, false, true, true, true, true};
  return V;
}
