#pragma once
// The station kernel of the ECoS text-protocol family (Central Station 1, ECoS 1, ECoS 2): the
// part of an interface window that is not view. It owns the connection to the station
// (TEcosVerbindung, with its flow control and line assembler, over a TLeitung: the TCP socket,
// or a replay in tests), the reply parser (TEcosParser), the reader worker (TEC2ClientThread, a
// job of the time base, one parser step per tick), the station's lists and tables (the locomotive
// list, the accessory list and its table by address, the feedback module table), their list files
// and their item models (TEcosLokModell, TEcosMagnetModell).
//
// It connects (attempts at 3 s and 6 s, failure at 9 s), runs the log-on (eleven steps on a 1 s
// timer: view the station, its info and power off, the locomotives, the
// accessories, the feedback modules and their states, power on when the start asked for it, the
// contact lamps, the locomotives linked with a train) and the disconnect in its fixed order, and
// sends only while connected. It builds every command text, applies the imports and the station's
// reports to its lists, and reads and writes the list files. What differs between the three
// stations it asks TEcosVariante.
//
// The kernel is the parser's target; it broadcasts its reports on the bus itself and reports to
// its window through one interface, TEcosStationsZiel: what to show, and what it leaves to the
// window (comparing with the program's trains, starting the contact lamps, a train's address). The
// window's bus handlers call the kernel's operations.
// Links Qt6::Core and Qt6::Network only.
//
// Threading: main thread only.

#include "zentralen/StationsLeser.h"
#include "zentralen/ecos/EcosListen.h"
#include "zentralen/ecos/EcosLokListe.h"
#include "zentralen/ecos/EcosLokModell.h"
#include "zentralen/ecos/EcosMagnetModell.h"
#include "zentralen/ecos/EcosParser.h"
#include "zentralen/ecos/EcosVariante.h"
#include "zentralen/ecos/EcosVerbindung.h"
#include "plattform/HintergrundSchreiber.h"
#include "plattform/Zeitbasis.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <deque>
#include <memory>
#include <utility>

// What the kernel reports to its window: what to show, and what it leaves to the window.
// The window implements it (tests implement it with a recorder). The kernel broadcasts its reports
// on the bus itself (core/Bus.h):
//   WM_VERBUNDEN (interface number) when the link is up, WM_GETRENNT (3 on the ECoS 2, else 0)
//   when it is lost or closed, WM_VERBINDENERROR (0, 0) when the third attempt is due without a
//   connection, and on the ECoS 2 (interface number, 0) at a link error while not logged on; WM_RECIEVE_POWERON / OFF as the parser reports power (the disconnect's power-off
//   report with the interface number); WM_S88_CHANGE2 (module, state); WM_LOCOADDR ...
//   WM_LOCOFUNCEXIST (interface number, 0, the line), the ECoS 1 batch end as WM_LOCOFUNCEXIST
//   (interface number, 0); WM_LOKSPEED_CHANGE, WM_LOKDIR_CHANGE, WM_LOKFUNK_CHANGE of a listed
//   locomotive (its address as LokMeldeAdresse gives it); WM_LOK_DATEN_CHANGE_2 when the protocol
//   import is done, WM_MAG_DATEN_OK when the accessory names are, WM_S88_DATEN_OK and then
//   WM_VERBINDENFERTIG when the feedback modules are.
class TEcosStationsZiel {
public:
  virtual ~TEcosStationsZiel() = default;

  // ---- what to show
  virtual void ZeileGenommen(const QString &Zeile) = 0; // the taken-lines log
  virtual void Info(const QString &Text) = 0;           // the information log
  // An error reply or a broken block (the kernel writes the log-book line after it).
  virtual void StationsFehler(const QString &Text) = 0;
  virtual void CentraleInfo(const QString &Name, const QString &ProtocolVersion,
                            const QString &ApplicationVersion, const QString &HardwareVersion) = 0;
  // The count line of the locomotive page ("Loks eingelesen : 12").
  virtual void LokAnzahlZeigen(const QString &Text) = 0;
  // The count line of the accessory page.
  virtual void MagnetAnzahlZeigen(const QString &Text) = 0;
  // A locomotive import the user started is done: the menu is enabled again, and with HinweisAus
  // the waiting note goes.
  virtual void LokEinlesenFertig(bool HinweisAus) = 0;
  // The feedback modules were read (their count in the status line, the contact lamps drawn).
  virtual void S88ModuleGelesen(const QString &Status) = 0;
  // Views of the parser's queue and lists (optional).
  virtual void WarteschlangeAngehaengt(const QString &) {}
  virtual void WarteschlangeVorneEntfernt() {}
  virtual void WarteschlangeGeleert() {}
  virtual void ListeAngehaengt(TEcosListe, const QString &) {}
  virtual void ListeGeleert(TEcosListe) {}

  // The connection attempts start afresh: the station's name and versions are not known.
  virtual void CentraleUnbekannt() = 0;
  // The connection was lost (not closed by the disconnect), before WM_GETRENNT: the window names
  // the trains that were under way.
  virtual void VerbindungVerloren() {}
  // The link is up (Verbunden) or lost or closed: what the window shows of it just before
  // WM_VERBUNDEN / WM_GETRENNT, and what just after.
  virtual void VerbindungZeigen(bool) {}
  virtual void VerbindungGemeldetZeigen(bool) {}

  // ---- what the kernel leaves to the window
  // A loaded locomotive list is compared with the program's trains (as the variant says).
  virtual void LoksMitZuegenVergleichen() = 0;
  // Log-on step 9: the contact lamps start their refresh.
  virtual void RueckmeldeLampenStarten() = 0;
  // The address a driving report of this listed locomotive carries on the bus: its own, or, for a
  // locomotive that reports addr[0] (mfx), the address the window knows of its train.
  virtual qint32 LokMeldeAdresse(const TZentraleLokEintrag &Lok) { return Lok.Adresse; }
};

// The kernel is the parser's target: it keeps what is station state (the view and control marks,
// the protocols, the imports, the function batch) and hands what is view or bus to its window.
class TEcosStation : public TEcosParserZiel {
public:
  static constexpr int MagnetArtTabellenGroesse = 251; // accessory addresses 0 to 250
  static constexpr int S88ModulTabellenGroesse = 32;
  static constexpr int S88ErsteModulId = 100; // module 100 has contacts 1 to 16

  // Over the given link (a replay in tests); without one, over a TCP socket.
  TEcosStation(const TEcosVariante &Variante, TEcosStationsZiel &Ziel, std::unique_ptr<TLeitung> Leitung = nullptr);
  ~TEcosStation() override;
  TEcosStation(const TEcosStation &) = delete;
  TEcosStation &operator=(const TEcosStation &) = delete;

  const TEcosVariante &Variante() const { return FV; }
  TEcosStationsZiel &Ziel() const { return FZiel; }

  // ---- connection and log-on state
  // The station's address and port.
  const QString &Ip() const { return FIp; }
  int Port() const { return FPort; }
  void IpSetzen(const QString &Ip) { FIp = Ip; }
  void PortSetzen(int Port) { FPort = Port; }
  int AnmeldeVersuche() const { return FAnmeldeVersuche; } // connection attempts of the current WM_VERBINDEN
  bool Verbunden() const { return FVerbunden; }           // the program's own connection state
  // The log-on imports the locomotives / the accessories, and ends with power on.
  bool LoksImmerEinlesen() const { return FLoksImmerEinlesen; }
  void LoksImmerEinlesenSetzen(bool An) { FLoksImmerEinlesen = An; }
  bool MagnetArtImmerEinlesen() const { return FMagnetArtImmerEinlesen; }
  void MagnetArtImmerEinlesenSetzen(bool An) { FMagnetArtImmerEinlesen = An; }
  bool PowerOnByStart() const { return FPowerOnByStart; }
  void PowerOnByStartSetzen(bool An) { FPowerOnByStart = An; }
  int Anmeldeschritt() const { return FAnmeldeschritt; } // 0 no log-on, 1 to 10 the next step, 11 done
  // Import-done flags, read by the log-on, set by the imports; cleared at every log-on start.
  bool LokAdressenEingelesen() const { return FLokAdressenEingelesen; }
  bool LokProtokolleEingelesen() const { return FLokProtokolleEingelesen; }
  bool MagAdressenEingelesen() const { return FMagAdressenEingelesen; }
  bool MagNamenEingelesen() const { return FMagNamenEingelesen; }
  bool S88ModuleEingelesen() const { return FS88ModuleEingelesen; }
  const QString &LetzteLokID() const { return FLetzteLokID; } // the last locomotive of the list
  // A waiting log-on step reports itself once after this time.
  static constexpr qint64 AnmeldeWarnungMs = 30000;

  // Connecting (WM_VERBINDEN): the queue starts afresh with the window's own line, then connection
  // attempts at 3 s and 6 s; at 9 s, still without a connection, WM_VERBINDENERROR. A
  // connection that comes about after that is still taken up.
  void Verbinden();
  // A line of the window's own into the taken-lines log (through the parser's queue, in order).
  void EigeneZeile(const QString &Zeile) { FParser.EigeneZeile(Zeile); }
  void EC2AnmeldenTimerTimer();
  // The link's connect and disconnect events.
  void ClientSocketConnect();
  void ClientSocketDisconnect();
  // The bus reported the connection (WM_VERBUNDEN of this station): the capture state starts
  // afresh, the window's line "IP <address> verbunden" goes into the queue, the log-on starts.
  void VerbundenGemeldet();
  QString VerbundenZeile() const;

  // The station's lines wait in the parser's queue for the worker's steps. While the worker runs,
  // a queue of EmpfangMaxZeilen lines or EmpfangMaxZeichen characters pauses receiving (TCP then
  // makes the station wait) until the steps have taken half of it; while it does not run (the
  // disconnect has begun), receiving goes on and lines past the bound are dropped.
  static constexpr int EmpfangMaxZeilen = 20000;
  static constexpr qint64 EmpfangMaxZeichen = 4 * 1024 * 1024;

  // Sends a command while connected; otherwise drops it.
  void Senden(const QString &Befehl) override;
  void AnmeldungZuruecksetzen();
  // The log-on start on a new connection: connected, the import-done flags cleared, step 1 next
  // (its waiting time from now), the step timer restarted, the worker started.
  void AnmeldungStarten();
  void EC2RegistrierenTimerTimer();
  // Views every locomotive that a train of the program is linked with and asks its direction and
  // speed, whose replies come back as the station's reports: after a log-on the program's trains
  // drive as the station has them (a station that was lost and came back may have stopped them).
  void AlleLoksAnmelden();

  // ---- the imports: the end of a bulk capture turns the parser's list into the kernel's list or
  // table. A reply with an error end keeps what it would replace; the import still counts as done.
  // After a failed address import the log-on asks no protocols: its list stays as it was.
  bool ErfassungBeendet(TEcosErfassung Art, const TEcosEnde &Ende) override;
  void LoksEinlesenID_Adresse_Name(const TEcosEnde &Ende);
  void LoksEinlesenID_Protocol(const TEcosEnde &Ende);
  // Sets the protocol and speed steps of locomotive Id from the station's protocol word.
  void LokProtokol_Einfugen(const QString &Id, const QString &Protokoll) override;
  void MagEinlesenID_Adresse(const TEcosEnde &Ende);
  void MagEinlesenID_Name(const TEcosEnde &Ende);
  void S88ModuleEinlesen(const TEcosEnde &Ende);

  // ---- the list files: Projekte\<project>\<file> below the program folder, empty without a
  // usable project name. Saving hands the list to the kernel's background writer (the file is
  // encoded and written atomically in its worker; a failure gives its log-book line when the
  // worker is done); a list whose file did not read is not saved over it. Opening a list file
  // waits for a write of it still under way.
  const QString &ProjektName() const { return FProjektName; }
  void ProjektNameSetzen(const QString &Name) { FProjektName = Name; }
  QString LokListeDatei() const;
  void Open_LokListe();
  void Save_LokListe();
  void LoksVSTDummy(); // the example list of a project without a list file
  QString MagnetArtListeDatei() const;
  void Open_MagnetArtListe();
  void Save_MagnetArtListe();
  void MagnetArtVSTDummy(); // the example list, saved at once
  // Blocks until the list files asked to be written are (the end of the program, tests).
  void ListenSchreibenAbwarten() { FSchreiber.Abwarten(); }
  int ListenSchreibenAusstehend() const { return FSchreiber.Ausstehend(); }

  // ---- commands of the bus requests and of the window's buttons (sent only while connected)
  void PowerSetzen(bool An); // set(1, go) / set(1, stop)
  // Driving: control of the locomotive, then its speed, direction or function. An id that is not a
  // station object id of digits gives a log-book line and sends nothing.
  void LokSpeedSenden(const QString &Id, int Speed);
  void LokDirSenden(const QString &Id, int Richtung);
  void LokFunkSenden(const QString &Id, int Wert);
  // Switches accessory Nr of the track plan (nothing for a number without a station id).
  void MagnetSchalten(int Nr, int Zustand);
  void MagnetArtikelEinlesen(); // view the manager, ask addresses and names
  void S88Einlesen();           // view the module manager, ask its modules
  // The whole-list import: address, name, protocol and description of every listed locomotive.
  void AlleLokDatenAbfragen();
  // The last locomotive of the list, whose description ends the whole-list import.
  void LetzteLokMerken();
  // Everything the variant asks of one locomotive (nothing for an id that is not one).
  void EineLokAbfragen(const QString &Id);
  // Functions Von..Bis of every locomotive linked with a train; false when nothing was asked.
  bool LokFunktionenAbfragen(int Von, int Bis);

  // Sorts the locomotive list by column 0 (id), 1 (name) or 2 (address).
  void LokListeSortieren(int Spalte, bool Absteigend);

  // ---- the bus's reports on the lists
  // WM_MAGIDEMPFANG: whether the track plan uses accessory Nr (as the variant says).
  void MagnetAufGleisplan(int Nr, bool Auf);
  void LokInDatenbankAdresse(int Adresse); // WM_LOK_DATEN_1 (while connected)
  void LokInDatenbankId(int Id);           // WM_LOKECOSID_OK
  // The single locomotive data lines the kernel broadcast (WM_LOCOADDR ... WM_LOCOFUNCEXIST); an
  // empty line of the function existence is the end of an ECoS 1 batch.
  void LokAdresseGemeldet(const QString &Zeile);
  void LokNameGemeldet(const QString &Zeile);
  void LokProtokollGemeldet(const QString &Zeile);
  void LokBeschreibungGemeldet(const QString &Zeile);
  void LokFunktionsBeschreibungGemeldet(const QString &Zeile);
  void LokFunktionExistenzGemeldet(const QString &Zeile);
  // The function symbol table (the window reads it from its file).
  const TLokFunktionTabelle &LokFunktionTabelle() const { return FLokFunktionTabelle; }
  void LokFunktionTabelleSetzen(const TLokFunktionTabelle &Tabelle) { FLokFunktionTabelle = Tabelle; }

  // ---- the parser's reports: station state kept here, bus reports broadcast, the rest handed to
  // the window
  void ZeileGenommen(const QString &Zeile) override { FZiel.ZeileGenommen(Zeile); }
  void Info(const QString &Text) override { FZiel.Info(Text); }
  void StationsFehler(const QString &Text) override;
  void PowerGemeldet(bool An, int WParam) override;
  void S88Gemeldet(int Modul, quint32 Zustand) override;
  void LokZeile(TEcosLokMeldung Art, const QString &Zeile) override;
  void FunktionenBatchFertig() override;
  void CentraleInfo(const QString &Name, const QString &ProtocolVersion, const QString &ApplicationVersion,
                    const QString &HardwareVersion) override {
    FZiel.CentraleInfo(Name, ProtocolVersion, ApplicationVersion, HardwareVersion);
  }
  void LokSpeed_Setzen(const QString &Id, int Speed) override;
  void LokDir_Setzen(const QString &Id, int Richtung) override;
  void LokFunc_Setzen(const QString &Id, int Funktion, int Wert) override;
  void LokAbfrageBeantwortet(const QString &Befehl) override;
  bool LokAntwortAktuell(const QString &Id, TEcosLokWert Wert) const override;
  // The reply to a set of a locomotive's speed or direction or of an accessory's state. Carried
  // out: the value is the station's; an accessory's WM_MAG_ANGENOMMEN. Refused, while no newer set
  // of that value is on its way: a locomotive's set no longer counts as its newest command and the
  // value the station has as far as known is reported back (WM_LOKSPEED_CHANGE / WM_LOKDIR_CHANGE);
  // an accessory's refusal goes out as MagnetArtikelAbgelehnt (core/Bus.h) for each of its numbers,
  // with its position when known, and the log book names the accessory and the station's reason
  // once per refusal episode (core/Ablehnungen.h; every refusal is shown in the window). A
  // locomotive's refused set, whatever the station's error (25: another participant controls it;
  // 11 and the others alike), goes out as LokBefehlAbgelehnt for each address of that id, its
  // log-book line once per episode (an older set of that value refused, a panel step before the
  // newest, is shown in the window only); a set carried out ends the episode (LokBefehlAngenommen). The control request's error before a set
  // belongs to the set: the log book gets it only when the set is carried out all the same.
  bool SetBeantwortet(const QString &Befehl, const TEcosEnde &Ende) override;
  bool AnfrageAbgelehnt(const QString &Befehl, const QString &Text) override;
  void SetzeLokAlsView(const QString &Id, bool An) override;
  void SetzeLokAlsControl(const QString &Id, bool An) override;
  QString LetzteFunktionLokID() const override { return FFunktionLokID; }
  QString LetzteFunktionNr() const override { return FFunktionNr; }
  void WarteschlangeAngehaengt(const QString &Zeile) override { FZiel.WarteschlangeAngehaengt(Zeile); }
  void WarteschlangeVorneEntfernt() override { FZiel.WarteschlangeVorneEntfernt(); }
  void WarteschlangeGeleert() override { FZiel.WarteschlangeGeleert(); }
  // A protocol or an address-and-name line is read as it is captured (within the parser's step),
  // so that the end of the import only applies what was read.
  void ListeAngehaengt(TEcosListe Liste, const QString &Zeile) override;
  void ListeGeleert(TEcosListe Liste) override;
  // The disconnect: release the locomotives, the managers, the accessories and the feedback
  // modules, power off, release the station; stop the worker and the log-on; close the link once
  // the commands have left.
  void Trennen();

  // ---- link, parser, worker, log-on timers
  // The link (the window hooks its signals), the parser (its queue shown by the window), the worker.
  TEcosVerbindung &Verbindung() { return FVerbindung; }
  const TEcosVerbindung &Verbindung() const { return FVerbindung; }
  const TEcosParser &Parser() const { return FParser; }
  const TEC2ClientThread &ClientThread() const { return FClientThread; }
  bool RegistrierenTimerAktiv() const { return FRegistrierenTimer.Enabled(); } // the log-on's 1 s step
  bool AnmeldenTimerAktiv() const { return FAnmeldenTimer.Enabled(); }         // the connection attempts' 3 s

private:
  // Destroyed in the reverse order: the link last.
  TEcosVerbindung FVerbindung;
  TEcosParser FParser;
  TEC2ClientThread FClientThread; // one parser step (MeldungenAuswerten) per tick
  TTimer FRegistrierenTimer;
  TTimer FAnmeldenTimer;

public:

  // ---- station lists (filled by the imports and the list files)
  const QList<TZentraleLokEintrag> &LokListe() const { return FLokListe; }
  const QList<TEcosMagRecord> &MagnetArtListe() const { return FMagnetArtListe; }
  // Accessory Adresse (0 to MagnetArtTabellenGroesse - 1) and feedback module k of the tables.
  const TEcosMagRecord &MagnetArtTabelle(int Adresse) const { return FMagnetArtTabelle[Adresse]; }
  const TEcosS88Record &S88ModulTabelle(int k) const { return FS88ModulTabelle[k]; }
  int S88ModulAnzahl() const { return FS88ModulAnzahl; }
  // Listed locomotive Index is in the program's vehicle data (the window's comparison with its trains).
  void LokInDatenbankMarkieren(int Index) { FLokListe[Index].InDatenbank = true; }

private:
  QList<TZentraleLokEintrag> FLokListe;
  QList<TEcosMagRecord> FMagnetArtListe;
  TEcosMagRecord FMagnetArtTabelle[MagnetArtTabellenGroesse]; // by address; Adresse = index
  TEcosS88Record FS88ModulTabelle[S88ModulTabellenGroesse];

public:
  // The two lists as item models for the views (the window's, the vehicle window's link panel,
  // the plan editor's accessory picker); the kernel tells them of every change.
  TEcosLokModell &LokModell() { return FLokModell; }
  TEcosMagnetModell &MagnetModell() { return FMagnetModell; }

private:
  TEcosLokModell FLokModell;
  TEcosMagnetModell FMagnetModell;

public:
  // A locomotive import is under way: the log-on's, from its addresses and names until its
  // protocols are in, or the whole-list import, until the last locomotive's description. The list
  // file is not written meanwhile; an import that breaks off (the connection lost or closed, the
  // protocols refused) puts back the list it replaced, so list and file stay as they were.
  bool LokListeUnsicher() const { return FLokListeUnsicher; } // the list file could not be read: not saved over
  bool LokEinlesenLaeuft() const { return FLokEinlesenLaeuft; }

  // Questions for driving values whose reply may still come, at most this many (the oldest go).
  static constexpr int LokAbfragenMax = 256;

private:
  // A command that left: a set of a locomotive's speed or direction, or a question for them, is
  // kept with its number, so that a late reply is told from a current one.
  void FahrBefehlMerken(const QString &Befehl);
  void FahrBefehleVergessen();
  // The value "<id>/<option>" the station has, as of command Nr (an older one does not replace it).
  void StationsWertMerken(const QString &Schluessel, int Wert, quint64 Nr);
  // The accessory numbers of the table that switch station object Id.
  QList<int> MagnetNummern(const QString &Id) const;
  void LokEinlesenBeginnen();
  void LokEinlesenBeenden();
  void LokEinlesenVerwerfen(const QString &Grund);
  void SchrittWeiter(int Schritt);
  // One parser step of the worker, and the next at once while a long reply is still being read.
  void ParserSchritt();
  // The lines of one portion the link handed on; receiving paused or resumed by the queue's size.
  void ZeilenAnnehmen(const QStringList &Zeilen);
  bool WarteschlangeVoll() const;
  void EmpfangRegeln();
  void NachschrittAbbrechen();
  // The rows of each locomotive id of the list.
  QHash<QString, QList<int>> LokIndex() const;
  void LokIndexErneuern();
  // The rows of locomotive Id, by the id index (made again when the list was replaced, or a row it
  // names no longer has the id).
  QList<int> LokZeilen(const QString &Id);
  void Warten(const QString &Worauf);
  // Sets the view or the control mark of every row of locomotive Id (setting one clears the other)
  // and tells the views of each row that changed.
  void LokMarkeSetzen(const QString &Id, bool TZentraleLokEintrag::*Marke, bool An);

  friend struct TEcosStationTestZugang; // what tests lay out that no operation sets

  const TEcosVariante &FV;
  TEcosStationsZiel &FZiel;
  QString FIp;
  int FPort = 15471;
  int FAnmeldeVersuche = 0;
  bool FVerbunden = false;
  bool FLoksImmerEinlesen = false;
  bool FMagnetArtImmerEinlesen = false;
  bool FPowerOnByStart = false;
  int FAnmeldeschritt = 0;
  bool FLokAdressenEingelesen = false;
  // The log-on's address import failed (an error end, the cap, no line readable): the list stayed,
  // and the later steps of that log-on leave it and its file alone.
  bool FLokAdressenGescheitert = false;
  bool FLokProtokolleEingelesen = false;
  bool FMagAdressenEingelesen = false;
  bool FMagNamenEingelesen = false;
  bool FS88ModuleEingelesen = false;
  QString FLetzteLokID = QStringLiteral("0000");
  // The ECoS 1 function batch: its last locomotive and function (the end of the batch).
  QString FFunktionLokID = QStringLiteral("0000");
  QString FFunktionNr;
  QString FProjektName;
  TLokFunktionTabelle FLokFunktionTabelle;
  int FS88ModulAnzahl = 0;
  bool FLokListeUnsicher = false; // the loco list file could not be read: not saved over
  bool FMagDateiDefekt = false;   // the accessory list file did not read: not overwritten until an import
  qint64 FSchrittSeit = 0;
  bool FSchrittGewarnt = false;
  bool FLokEinlesenLaeuft = false;
  // The commands of a connection are numbered as they leave. The station answers in the order of
  // the commands, so a reply to a question shows the values from before every command sent after
  // that question: of such a reply a value counts only when no set of that locomotive's value was
  // sent after the question.
  quint64 FBefehlNr = 0;
  QHash<QString, quint64> FLetzterSet;             // "<id>/speed", "<id>/dir": the last set's number
  std::deque<std::pair<QString, quint64>> FLokAbfragen; // the questions not answered yet, in order
  quint64 FAntwortNr = 0; // the number of the question whose reply is read; 0 unknown (before every set)
  // The sets of a locomotive's speed or direction and of an accessory's state whose reply has not
  // come, by "<id>/<option>", in the order sent; the value each set, as the station writes it.
  struct TOffenerSet {
    QString Befehl; // without blanks
    quint64 Nr;
    int Wert;
  };
  QHash<QString, std::deque<TOffenerSet>> FOffeneSets;
  // The value the station has as far as known (a set it carried out, its report), by
  // "<id>/<option>", with the number of the command it is as of.
  struct TStationsWert {
    int Wert;
    quint64 Nr;
  };
  QHash<QString, TStationsWert> FStationsWerte;
  // The error reply to the control request of an object whose set is on its way: the set's reply
  // decides whether the log book gets it (the set carried out) or its refusal tells it.
  QHash<QString, QString> FAnfrageFehler;
  QList<TZentraleLokEintrag> FLokListeVorher; // the list before the import under way
  TZeitBasis::JobId FNachschritt = 0;
  // Counts the replacements and reorderings of the locomotive list; the id index holds the count
  // it was made at.
  quint64 FLokListeStand = 0;
  quint64 FLokIndexStand = ~quint64(0);
  qsizetype FLokIndexGroesse = -1;
  QHash<QString, QList<int>> FLokIndex;
  // The protocol import sets each row's protocol and speed steps as its line is read, within the
  // parser's budgeted steps. What a row had before stays here until the import ends, so a failed
  // import puts it back (the list the log-on's address import replaced is put back whole instead).
  struct TAltesProtokoll {
    int Zeile;
    QString Id;
    QString Protokoll;
    qint32 Fahrstufen;
  };
  std::deque<TAltesProtokoll> FProtokolleVorher;
  quint64 FProtokolleVorherStand = 0; // the list's count of replacements when the first was kept
  // Rows whose protocol changed and whose views have not heard of it yet: told once per parser
  // step, one range of neighbouring rows at a time.
  QList<int> FProtokollZeilen;
  void ProtokollZeilenMelden();
  // The import ends: its rows are kept (Behalten) or put back as they were.
  void ProtokolleAbschliessen(bool Behalten);
  // The address-and-name lines read so far, of the parser's locomotive list.
  TEcosLokZeilenLeser FLokLeser;
  // The nodes of an address-and-name reply that has ended, built in pieces of the parser's step
  // budget (one piece per turn of the event loop); the list is replaced once the last is built. A
  // disconnect, a new reply or an opened list file drops what is built.
  TEcosLokBau FLokBau;
  qsizetype FLokBauZeilen = 0; // the reply's lines
  bool FLokBauLaeuft = false;
  TZeitBasis::JobId FLokBauJob = 0;
  void LokBauSchritt();
  void LokBauAbbrechen();
  qsizetype FProtokolleGelesen = 0;
  void ProtokollZeileLesen(const QString &Zeile);
  bool FLokListeUnsicherVorher = false;
  // Writes the list files (declared last: gone first, with the results it has not delivered).
  THintergrundSchreiber FSchreiber;
};
