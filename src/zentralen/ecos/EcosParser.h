#pragma once
// The reply parser of the ECoS text protocol (Central Station 1, ECoS 1, ECoS 2): the receive
// queue, the capture mode of the five bulk imports and the ordered rules that route every reply and
// event line to the operation, list or bus report that deals with it (MeldungenAuswerten).
//
// The parser knows no widget and no socket: it reads whole lines from its queue and reports through
// TEcosParserZiel, which the station kernel implements (tests implement it with a recorder).
//
// Blocks. A reply is "<REPLY <command>>", data lines, "<END <code> (<text>)>"; an event is
// "<EVENT <id>>", lines, "<END ...>". The end code is read as a number: 0 is success whatever the
// text says, anything else is an error, logged and handed to whoever asked. A block that a rule
// handles as a whole is held until its end line is queued, at most HalteZeitMs; then its lines are
// judged one by one, with a log line. An event block inside a bulk reply is handled by the normal
// rules as a whole and never ends the capture.
//
// The rules outside a capture, tried on the front line in this order; the first that applies
// takes it (the order matters: a bulk header is never read as a data line):
//
//   recognises                                   routes to
//   "<EVENT 1>" block (the station itself)       StationsEvent: power state, a loco taken over
//   "<EVENT 1..." block (feedback modules, locos) ObjektEvent: S88Gemeldet, speed and direction
//   "IP <address> verbunden" (the kernel's own)  InfoMemo
//   "<REPLY set(1, stop)>", "<REPLY set(1, go)>" InfoMemo "STOP"/"GO", PowerGemeldet
//   any other "<REPLY set(...)>" block           SetBeantwortet: whether the station carried it out
//   "<REPLY get(1, info)>", get protocol / dir   GetAntwort (a dir reply's speed lines too; each
//                                                value only while the target holds it current)
//   "<REPLY get(1, status)>"                     GetAntwort: as the station's power event
//   "<REPLY get(<module>, state)>"               GetAntwort: as the module's state event
//   the five bulk reply headers                  ErfassungStarten: capture into its list (only a
//                                                query the kernel told of; any other is read to
//                                                its end and dropped)
//   "<id> addr/name/protocol[...]"               LokZeile (Addr, Name, Protocol)
//   "<id> <LokBeschreibungWort>[...]"            LokZeile (Desc)
//   "<id> <FunktionsBeschreibungWort>[...]"      LokZeile (FuncDesc) or FunktionenMemo
//   "<id> funcexists[...]"                       LokZeile (FuncExist) or FunktionenExistMemo
//   "<REPLY request...>" block                   RequestAntwort: view / control marks, AngemeldetText
//   any other "<..." line, empty or protocol     removed silently (an error end line is reported)
//   lines ("(...", " ...")
//   any other text                               InfoMemo
//
// Threading: main thread only (the reader worker hands each step to the main thread).

#include "zentralen/ecos/EcosVariante.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

// The five bulk imports, in the order in which their flags are tested.
enum class TEcosErfassung { Keine = -1, LokNamen = 0, LokProtokolle, MagAdressen, MagNamen, S88 };

// The five bulk queries as the kernel sends them and the parser knows their replies by: the manager
// asked (the locomotives, the accessories or the feedback modules, EcosBefehl.h) and the options;
// the command is EcosSammelBefehl, the reply header "<REPLY " + command + ">".
struct TEcosSammelAbfrage {
  TEcosErfassung Art;
  int Manager;
  const char *Optionen; // "addr, name" ...
  const char *Info;     // the line for the information log when its reply begins
};
// The table, in the order of the captures; a query of another kind gives null.
const TEcosSammelAbfrage *EcosSammelAbfrage(TEcosErfassung Art);
QString EcosSammelBefehl(TEcosErfassung Art);

// The lists the parser keeps; the kernel's window shows them.
enum class TEcosListe {
  LokMemo, ProtocolMemo, MagnetArtAdresseMemo, MagnetArtNameMemo, S88ModuleMemo, S88Memo,
  FunktionenMemo, FunktionenExistMemo
};

// The reports of single locomotive data lines (WM_LOCOADDR ... WM_LOCOFUNCEXIST).
enum class TEcosLokMeldung { Addr, Name, Protocol, Desc, FuncDesc, FuncExist };

// The driving values a reply to a question may hold.
enum class TEcosLokWert { Speed, Dir };

// An end line, read.
struct TEcosEnde {
  int Code = 0;       // 0 success; -1 when the code could not be read
  QString Text;       // the text in parentheses
  QString Zeile;      // the whole line
  bool Fehler() const { return Code != 0; }
};
// Reads "<END 15 (unknown object at 11)>"; a line whose code does not read gives Code -1.
TEcosEnde EcosEndeLesen(const QString &Zeile);

class TEcosParserZiel {
public:
  virtual ~TEcosParserZiel() = default;
  // Logs and messages
  virtual void ZeileGenommen(const QString &Zeile) = 0;   // the taken-lines log Memo1
  virtual void Info(const QString &Text) = 0;             // InfoMemo
  virtual void StationsFehler(const QString &Text) = 0;   // an error reply or a broken block
  // To the station
  virtual void Senden(const QString &Befehl) = 0;
  // Reports
  virtual void PowerGemeldet(bool An, int WParam) = 0;              // WM_RECIEVE_POWERON / OFF
  virtual void S88Gemeldet(int Modul, quint32 Zustand) = 0;          // WM_S88_CHANGE2
  virtual void LokZeile(TEcosLokMeldung Art, const QString &Zeile) = 0; // a single locomotive data line
  virtual void FunktionenBatchFertig() = 0;                          // ECoS 1: WM_LOCOFUNCEXIST (2, 0)
  virtual void CentraleInfo(const QString &Name, const QString &ProtocolVersion,
                            const QString &ApplicationVersion, const QString &HardwareVersion) = 0;
  // Operations of the locomotive list and the driving reports
  virtual void LokSpeed_Setzen(const QString &Id, int Speed) = 0;
  virtual void LokDir_Setzen(const QString &Id, int Richtung) = 0;
  virtual void LokFunc_Setzen(const QString &Id, int Funktion, int Wert) = 0;
  virtual void SetzeLokAlsView(const QString &Id, bool An) = 0;
  virtual void SetzeLokAlsControl(const QString &Id, bool An) = 0;
  virtual void LokProtokol_Einfugen(const QString &Id, const QString &Protokoll) = 0;
  // A reply to a question for locomotive driving values ("get(<id>, dir, speed)", "get(<id>, dir)")
  // is read: Befehl is the command it answers, told before its lines. A value of the reply reaches
  // LokSpeed_Setzen / LokDir_Setzen only while LokAntwortAktuell agrees, so that a late reply does
  // not undo a command sent after the question (events are not asked: they report what happened).
  virtual void LokAbfrageBeantwortet(const QString &Befehl) { (void)Befehl; }
  virtual bool LokAntwortAktuell(const QString &Id, TEcosLokWert Wert) const {
    (void)Id;
    (void)Wert;
    return true;
  }
  // The reply to a "set" command other than the power commands is read (Befehl the command as the
  // header repeats it, Ende its end line): the station carried it out (code 0) or refused it. True
  // when the target reported a refusal itself; otherwise the parser reports it as an error reply.
  virtual bool SetBeantwortet(const QString &Befehl, const TEcosEnde &Ende) {
    (void)Befehl;
    (void)Ende;
    return false;
  }
  // The reply to a "request" command is an error end (Text the error line the parser reports).
  // True when the target reports it itself; otherwise the parser reports it (StationsFehler).
  virtual bool AnfrageAbgelehnt(const QString &Befehl, const QString &Text) {
    (void)Befehl;
    (void)Text;
    return false;
  }
  // The end of a bulk capture: the import that asked reads the parser's list; on an error end
  // line it keeps the data it would replace, and still counts as finished. True when the target
  // told the failed import itself, with Ende's line: a capture that the parser ended past its cap
  // is then told once, by the target; otherwise the parser tells it (StationsFehler). (A station's
  // error end is the parser's to tell as every error reply, whatever this returns.)
  virtual bool ErfassungBeendet(TEcosErfassung Art, const TEcosEnde &Ende) = 0;
  // ECoS 1 function batches (the locomotive list's state)
  virtual QString LetzteFunktionLokID() const { return QStringLiteral("0000"); }
  virtual QString LetzteFunktionNr() const { return QString(); }
  // Views of the queue and lists (optional)
  virtual void WarteschlangeAngehaengt(const QString &) {}
  virtual void WarteschlangeVorneEntfernt() {}
  virtual void WarteschlangeGeleert() {}
  virtual void ListeAngehaengt(TEcosListe, const QString &) {}
  virtual void ListeGeleert(TEcosListe) {}
};

class TEcosParser {
public:
  static constexpr qint64 HalteZeitMs = 2000;
  static constexpr int S88MemoMax = 5000;
  // A capture holds at most this many lines and bytes of text (far above a real station's largest
  // list): past either the import ends as failed and the rest of the reply is dropped.
  static constexpr int ErfassungMaxZeilen = 100000;
  static constexpr qint64 ErfassungMaxBytes = 32 * 1024 * 1024;
  // A step works at most this long (real time) before it hands the rest to the next step.
  static constexpr int StandardSchrittBudgetMs = 5;

  TEcosParser(const TEcosVariante &Variante, TEcosParserZiel &Ziel);

  // The clock for holding incomplete blocks (default: the program's time base).
  void UhrSetzen(std::function<qint64()> Uhr) { FUhr = std::move(Uhr); }

  // ---- the receive queue
  // Complete station lines, in order.
  void StationsZeilen(const QStringList &Zeilen);
  // A line of the kernel itself ("IP ... verbunden", "Nicht verbunden" ...), always a whole line.
  void EigeneZeile(const QString &Zeile);
  void WarteschlangeLeeren();
  int AnzahlZeilen() const { return int(FQueue.size()); }
  // The characters of the queued lines.
  qint64 ZeichenInWarteschlange() const { return FQueueZeichen; }
  QStringList Warteschlange() const;
  // Queue line Index (0 the front); empty outside the queue.
  QString ZeileAn(int Index) const {
    return Index >= 0 && Index < int(FQueue.size()) ? FQueue[size_t(Index)].Text : QString();
  }
  // The take operation on queue line Index: logged to Memo1, then removed.
  void MeldungenMemoDelete(int Index);

  // ---- capture state
  // The kernel sent the bulk query Art: its reply is captured (one capture per query sent).
  void SammelAbfrageGesendet(TEcosErfassung Art);
  bool S88Erfassen() const { return FErfassung == TEcosErfassung::S88; }
  TEcosErfassung Erfassung() const { return FErfassung; }
  // A bulk reply being read to its end and dropped (unasked, or past the capture's cap).
  bool Verwirft() const { return FVerwerfen; }
  // Clears the capture flags, the queries asked and the hold of an incomplete block (at connect
  // and on loss).
  void ZustandZuruecksetzen();

  // ---- lists read by the imports
  const QStringList &Liste(TEcosListe L) const { return FListen[int(L)]; }
  void ListeLeeren(TEcosListe L);
  const QStringList &LokMemo() const { return Liste(TEcosListe::LokMemo); }
  const QStringList &ProtocolMemo() const { return Liste(TEcosListe::ProtocolMemo); }
  const QStringList &MagnetArtAdresseMemo() const { return Liste(TEcosListe::MagnetArtAdresseMemo); }
  const QStringList &MagnetArtNameMemo() const { return Liste(TEcosListe::MagnetArtNameMemo); }
  const QStringList &S88ModuleMemo() const { return Liste(TEcosListe::S88ModuleMemo); }
  const QStringList &S88Memo() const { return Liste(TEcosListe::S88Memo); }
  const QStringList &FunktionenMemo() const { return Liste(TEcosListe::FunktionenMemo); }
  const QStringList &FunktionenExistMemo() const { return Liste(TEcosListe::FunktionenExistMemo); }

  // ---- one parser step: takes, in order, every line that was queued when the step began, until
  // a block is held (not yet complete), a number does not read, those lines are gone or the step
  // has worked its budget; lines queued during the step wait for the next one. Nothing when the
  // queue is empty. True when the budget ended it with such lines left (the next step is due at
  // once).
  bool MeldungenAuswerten();
  // The budget of a step in ms of real time; 0: one pass over the front per step.
  void SchrittBudgetSetzen(int Ms) { FBudgetMs = Ms; }
  int SchrittBudget() const { return FBudgetMs; }

  const TEcosVariante &Variante() const { return FV; }

private:
  struct TEintrag {
    QString Text;
    quint64 Nr;
  };
  enum class TBereit { Ja, Warten, Abgelaufen };
  enum class TErgebnis { Nein, Ja, Ende }; // no rule applied / one applied / the step ends here

  const QString &Zeile(int i) const { return FQueue[size_t(i)].Text; }
  void Nehmen() { MeldungenMemoDelete(0); }
  void StillEntfernen();
  void Anhaengen(TEcosListe L, const QString &Zeile);
  qint64 Jetzt() const;

  // Index of the end line of the block whose header is queue line Kopf (nested event blocks
  // skipped), -1 when it is not queued yet.
  int BlockEnde(int Kopf = 0) const;
  // Whether the block at the front is complete; holds it for at most HalteZeitMs.
  TBereit BlockBereit(int &Ende);
  void Abgelaufen(const QString &Kopf);

  // One pass over the front of the queue (the former single step); false when the step ends here.
  bool EinDurchgang();
  // One line of a capture; false when the step ends here (a held or unreadable event block).
  bool ErfassungsSchritt();
  void ErfassungBeenden();
  // Past the cap: the import ends as failed, the rest of the reply is dropped.
  void ErfassungUeberlaufen();
  // The rules of the table above in their order, outside a capture: ZeileRouten (events up to the
  // single data lines), then RequestAntwort, then UebrigeZeile for a line that none of them took.
  TErgebnis ZeileRouten();
  bool RequestAntwort(bool &Warten);
  void UebrigeZeile();

  // A complete event block at the front (or, with Ende -1, the lines of one held too long).
  bool EventBlock(int Ende, bool ImErfassen);
  bool BlockZeilen(bool Vollstaendig, const std::function<bool(const QString &)> &Aktion);
  // The station's own events and the object events on a complete event block at the front; false when a number did not read (the
  // step then ends with that line first).
  bool StationsEvent(int Ende);
  bool ObjektEvent(int Ende, bool ImErfassen);
  // Any other event block as a whole (inside a capture): header and end dropped, lines to InfoMemo.
  void FremdesEvent(int Ende);
  bool GetAntwort(int Ende);
  static bool ModulZustandKopf(const QString &Kopf);
  // A station line "1 status[GO|STOP|SHUTDOWN]": InfoMemo and PowerGemeldet (other lines: nothing).
  void StatusZeile(const QString &L);
  // A module line "<id> state[0x...]": S88Memo and S88Gemeldet(<id> - 99); false when the id does
  // not read.
  bool ModulZustandZeile(const QString &L);
  bool ErfassungStarten(const QString &Kopf);
  bool EinzelZeile(const QString &Z);
  void FehlerMelden(const QString &Kopf, const TEcosEnde &Ende);

  const TEcosVariante &FV;
  TEcosParserZiel &Z;
  std::function<qint64()> FUhr;
  std::deque<TEintrag> FQueue;
  qint64 FQueueZeichen = 0;
  quint64 FNaechsteNr = 1;
  QStringList FListen[8];
  TEcosErfassung FErfassung = TEcosErfassung::Keine;
  // The bulk queries sent and not yet answered, by kind.
  int FGefragt[5] = {0, 0, 0, 0, 0};
  // A bulk reply read to its end and dropped.
  bool FVerwerfen = false;
  qint64 FErfassteBytes = 0;
  int FBudgetMs = StandardSchrittBudgetMs;
  // Hold of an incomplete block: the queue entry waited for, and since when.
  quint64 FWarteNr = 0;
  qint64 FWarteSeit = 0;
  // The last reply header removed silently by UebrigeZeile, to name the command of a following error end line.
  QString FLetzterKopf;
  // The queue entry of an error end line already reported by the rule that read it.
  quint64 FGemeldetNr = 0;
};
