#pragma once
// The three stations of the ECoS text-protocol family share one implementation; this table holds
// everything in which the Central Station 1 (interface number 1), the ECoS 1 (2) and the ECoS 2 (3)
// differ. The code asks the table for a named difference, never for the interface number.
// QtCore only.

#include <QString>

// What the parser does with a function description line ("<id> funcdesc[...]", "<id> funcsymb[...]"):
// report each line (ProZeile) or collect the lines in FunktionenMemo (Sammeln).
enum class TEcosFunktionsBeschreibung { ProZeile, Sammeln };
// What the parser does with a function existence line ("<id> funcexists[...]"): nothing (Keine),
// collect the lines in FunktionenExistMemo up to the batch's last function (Sammeln), or report each.
enum class TEcosFunktionsExistenz { Keine, Sammeln, ProZeile };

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
  const char *LokBeschreibungWort;       // attribute of a loco description line: "symbol" (CS1) or "locodesc"
  const char *FunktionsBeschreibungWort; // attribute of a function description line: "funcsymb" (CS1) or "funcdesc"
  TEcosFunktionsBeschreibung FunktionsBeschreibung;
  TEcosFunktionsExistenz FunktionsExistenz;
  bool ZweiterWertOhneQuotes;   // ZweiterKlammerWert strips the quotes (CS1, ECoS 1)
  // Window
  bool Ec2Ablauf;               // the ECoS 2's own behaviour at connect, disconnect and socket error
  int LokFunktionen;            // functions per locomotive: 28 on the ECoS 2, 16 on the others
  bool MagListeBeiSchritt6;     // CS1: the accessory list is saved at log-on step 6
  bool ListenImAnmelden;        // the lists are saved during the log-on
  bool ListenBeimSchliessen;    // the close button saves both lists
  bool StrgJ;                   // Ctrl+J toggles the diagnostic controls
  bool DebugMitTabSheet1;       // WM_DEBUG also shows and hides the page "TabSheet1"
  bool MagnetImmerEinlesenAus;  // the window starts with "load accessories at log-on" off
  // Locomotive list
  bool LokSymbolSpalte;         // column 5 is "Loco Symbol" with the symbol number, not the loco type
  bool FunktionsSymbolInListe;  // a function cell shows "F<n>(<symbol>)", not "F<n>"
  int FunktionsSpaltenBreite;   // width of the columns F1..F28 in pixels
  bool LokSortierKnoepfe;       // the buttons "ID", "Name", "Adresse" sort the list
  bool LokDateiImProtokoll;     // the loco list file's path goes into the taken-lines log
  bool LokBeispielSpeichern;    // a missing loco list file gives the example list, saved at once
  bool LokVergleichNachLaden;   // a loaded loco list is compared with the program's trains
  bool LokZeilenZusammenfuegen; // the address-and-name import joins a line cut in two
  bool LokVergleichMitAdresse;  // linking a train needs the same address besides the same id
  bool LokEinzelMitZustand;     // the one-loco import asks symbol, dir, speed, speedstep, func, funcsymbol
  bool LokEinzelFunktionenMerken; // the one-loco import names the loco and count for the batch end
  bool LokBeschreibungIstSymbol; // the description report carries the symbol number
  bool FunktionsSymboleSpeichern; // the function description reports are stored in the list
  // Accessories
  bool MagnetGleisplanFarben;   // the list shows its rows in the colours of the track-plan comparison
  int MagnetIdBreite;           // width of the list's column "ID"
  int MagnetAdresseBreite;      // width of the list's column "Adresse"
  bool MagnetListeKnoepfe;      // the buttons "Speichern" and "Laden" on the page "MagnetArt"
  bool MagnetSteuernBeimLesen;  // "request(<id>, control, force)" already for each address line read
  bool MagnetGleisplanAntwort;  // WM_MAGIDEMPFANG marks the accessories that the track plan uses
};

inline const TEcosVariante &EcosVarianteCS1() {
  static const TEcosVariante V{
      .Nummer = 1,
      .Kennung = "CS1",
      .Anzeigename = "CS1",
      .ProtokolName = "WM_CS1_PROTOKOL",
      .VerbindungsDatei = "Data\\Verbindung.CS1",
      .FunktionsDatei = "data\\Lokfuntion.cs1",
      .LokListeDatei = "CS1Loks.lda",
      .MagnetArtDatei = "CS1MagnetArt.ma2",
      .Titelzeile = "Verbindung mit CS1  erstellt ",
      .Fenstertitel = "Protokol . Central Station 1",
      .AngemeldetText = "CS1 ANGEMELDET",
      .ClearKnopf = "Memo1ClearButton",
      .LokBeschreibungWort = "symbol",
      .FunktionsBeschreibungWort = "funcsymb",
      .FunktionsBeschreibung = TEcosFunktionsBeschreibung::ProZeile,
      .FunktionsExistenz = TEcosFunktionsExistenz::Keine,
      .ZweiterWertOhneQuotes = true,
      .Ec2Ablauf = false,
      .LokFunktionen = 16,
      .MagListeBeiSchritt6 = true,
      .ListenImAnmelden = true,
      .ListenBeimSchliessen = false,
      .StrgJ = false,
      .DebugMitTabSheet1 = false,
      .MagnetImmerEinlesenAus = false,
      .LokSymbolSpalte = true,
      .FunktionsSymbolInListe = true,
      .FunktionsSpaltenBreite = 60,
      .LokSortierKnoepfe = false,
      .LokDateiImProtokoll = false,
      .LokBeispielSpeichern = true,
      .LokVergleichNachLaden = false,
      .LokZeilenZusammenfuegen = false,
      .LokVergleichMitAdresse = true,
      .LokEinzelMitZustand = true,
      .LokEinzelFunktionenMerken = false,
      .LokBeschreibungIstSymbol = true,
      .FunktionsSymboleSpeichern = true,
      .MagnetGleisplanFarben = false,
      .MagnetIdBreite = 100,
      .MagnetAdresseBreite = 100,
      .MagnetListeKnoepfe = true,
      .MagnetSteuernBeimLesen = false,
      .MagnetGleisplanAntwort = false,
  };
  return V;
}

inline const TEcosVariante &EcosVarianteEC1() {
  static const TEcosVariante V{
      .Nummer = 2,
      .Kennung = "EC1",
      .Anzeigename = "ECOS 1",
      .ProtokolName = "WM_ECOS1_PROTOKOL",
      .VerbindungsDatei = "Data\\Verbindung.EC1",
      .FunktionsDatei = "data\\Lokfuntion.ec1",
      .LokListeDatei = "ECOS1Loks.lda",
      .MagnetArtDatei = "ECOS1MagnetArt.ma2",
      .Titelzeile = "Verbindung mit ECOS 1  erstellt ",
      .Fenstertitel = "",
      .AngemeldetText = "ECOS 1 ANGEMELDET",
      .ClearKnopf = "Memo1ClearButton",
      .LokBeschreibungWort = "locodesc",
      .FunktionsBeschreibungWort = "funcdesc",
      .FunktionsBeschreibung = TEcosFunktionsBeschreibung::Sammeln,
      .FunktionsExistenz = TEcosFunktionsExistenz::Sammeln,
      .ZweiterWertOhneQuotes = true,
      .Ec2Ablauf = false,
      .LokFunktionen = 16,
      .MagListeBeiSchritt6 = false,
      .ListenImAnmelden = false,
      .ListenBeimSchliessen = false,
      .StrgJ = false,
      .DebugMitTabSheet1 = true,
      .MagnetImmerEinlesenAus = true,
      .LokSymbolSpalte = false,
      .FunktionsSymbolInListe = false,
      .FunktionsSpaltenBreite = 30,
      .LokSortierKnoepfe = false,
      .LokDateiImProtokoll = false,
      .LokBeispielSpeichern = false,
      .LokVergleichNachLaden = true,
      .LokZeilenZusammenfuegen = false,
      .LokVergleichMitAdresse = false,
      .LokEinzelMitZustand = false,
      .LokEinzelFunktionenMerken = true,
      .LokBeschreibungIstSymbol = false,
      .FunktionsSymboleSpeichern = false,
      .MagnetGleisplanFarben = false,
      .MagnetIdBreite = 100,
      .MagnetAdresseBreite = 100,
      .MagnetListeKnoepfe = false,
      .MagnetSteuernBeimLesen = false,
      .MagnetGleisplanAntwort = false,
  };
  return V;
}

inline const TEcosVariante &EcosVarianteEC2() {
  static const TEcosVariante V{
      .Nummer = 3,
      .Kennung = "EC2",
      .Anzeigename = "ECOS 2",
      .ProtokolName = "WM_ECOS2_PROTOKOL",
      .VerbindungsDatei = "Data\\Verbindung.ec2",
      .FunktionsDatei = "data\\Lokfuntion.ec2",
      .LokListeDatei = "ECOS2Loks.lda",
      .MagnetArtDatei = "ECOS2MagnetArt.ma2",
      .Titelzeile = "Verbindung mit ECOS 2  erstellt ",
      .Fenstertitel = "Protokol. ECOS 2",
      .AngemeldetText = "ECOS 2 ANGEMELDET",
      .ClearKnopf = "Clear",
      .LokBeschreibungWort = "locodesc",
      .FunktionsBeschreibungWort = "funcdesc",
      .FunktionsBeschreibung = TEcosFunktionsBeschreibung::ProZeile,
      .FunktionsExistenz = TEcosFunktionsExistenz::ProZeile,
      .ZweiterWertOhneQuotes = false,
      .Ec2Ablauf = true,
      .LokFunktionen = 28,
      .MagListeBeiSchritt6 = false,
      .ListenImAnmelden = true,
      .ListenBeimSchliessen = true,
      .StrgJ = true,
      .DebugMitTabSheet1 = true,
      .MagnetImmerEinlesenAus = true,
      .LokSymbolSpalte = false,
      .FunktionsSymbolInListe = false,
      .FunktionsSpaltenBreite = 30,
      .LokSortierKnoepfe = true,
      .LokDateiImProtokoll = true,
      .LokBeispielSpeichern = false,
      .LokVergleichNachLaden = true,
      .LokZeilenZusammenfuegen = true,
      .LokVergleichMitAdresse = false,
      .LokEinzelMitZustand = false,
      .LokEinzelFunktionenMerken = false,
      .LokBeschreibungIstSymbol = false,
      .FunktionsSymboleSpeichern = false,
      .MagnetGleisplanFarben = true,
      .MagnetIdBreite = 60,
      .MagnetAdresseBreite = 50,
      .MagnetListeKnoepfe = false,
      .MagnetSteuernBeimLesen = true,
      .MagnetGleisplanAntwort = true,
  };
  return V;
}
