#include "zentralen/ecos/EcosParser.h"

#include "zentralen/ecos/EcosBefehl.h"

#include "plattform/Spalten.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/EcosFelder.h"

#include <QElapsedTimer>

namespace {

const QString EventStation = QStringLiteral("<EVENT 1>");
const QString EventEins = QStringLiteral("<EVENT 1");

bool IstEnde(const QString &Z) { return Z.startsWith(QLatin1String("<END")); }
bool IstEvent(const QString &Z) { return Z.startsWith(QLatin1String("<EVENT")); }
bool IstReply(const QString &Z) { return Z.startsWith(QLatin1String("<REPLY")); }

constexpr TEcosSammelAbfrage SammelAbfragen[] = {
    {TEcosErfassung::LokNamen, EcosObjekt::Loks, "addr, name", "LOK Adressen und Namen einlesen"},
    {TEcosErfassung::LokProtokolle, EcosObjekt::Loks, "protocol", "LOK Protokolle einlesen"},
    {TEcosErfassung::MagAdressen, EcosObjekt::Magnetartikel, "addr", "MagnetArtikel Adressen einlesen"},
    {TEcosErfassung::MagNamen, EcosObjekt::Magnetartikel, "name1", "MagnetArtikel Namen einlesen"},
    {TEcosErfassung::S88, EcosObjekt::Rueckmelder, "ports", "S88 einlesen"},
};

// The command text of each capture, for messages.
QString ErfassungsBefehl(TEcosErfassung Art) { return EcosSammelBefehl(Art); }

QString ErfassungsEndeText(TEcosErfassung Art) {
  switch (Art) {
  case TEcosErfassung::LokNamen: return QStringLiteral("Einlesen Lok Namen und Adressen Beendet");
  case TEcosErfassung::LokProtokolle: return QStringLiteral("Einlesen Lok Protokolle Beendet");
  case TEcosErfassung::MagAdressen: return QStringLiteral("Einlesen Magnetartikel Adresse Beendet");
  case TEcosErfassung::MagNamen: return QStringLiteral("Einlesen Magnetartikel Name  Beendet");
  case TEcosErfassung::S88: return QStringLiteral("Einlesen S88 Module Beendet");
  case TEcosErfassung::Keine: break;
  }
  return QString();
}

TEcosListe ErfassungsListe(TEcosErfassung Art) {
  switch (Art) {
  case TEcosErfassung::LokNamen: return TEcosListe::LokMemo;
  case TEcosErfassung::LokProtokolle: return TEcosListe::ProtocolMemo;
  case TEcosErfassung::MagAdressen: return TEcosListe::MagnetArtAdresseMemo;
  case TEcosErfassung::MagNamen: return TEcosListe::MagnetArtNameMemo;
  case TEcosErfassung::S88:
  case TEcosErfassung::Keine: break;
  }
  return TEcosListe::S88ModuleMemo;
}

} // namespace

const TEcosSammelAbfrage *EcosSammelAbfrage(TEcosErfassung Art) {
  for (const TEcosSammelAbfrage &A : SammelAbfragen)
    if (A.Art == Art) return &A;
  return nullptr;
}

QString EcosSammelBefehl(TEcosErfassung Art) {
  const TEcosSammelAbfrage *A = EcosSammelAbfrage(Art);
  if (!A) return QString();
  if (Art == TEcosErfassung::S88) return EcosBefehl::RueckmelderPorts();
  return EcosBefehl::QueryObjects(A->Manager, QString::fromLatin1(A->Optionen));
}

TEcosEnde EcosEndeLesen(const QString &Zeile) {
  TEcosEnde E;
  E.Zeile = Zeile;
  const QString Rest = Zeile.mid(4).trimmed();
  int p = 0;
  while (p < Rest.size() && p < 9 && Rest.at(p).isDigit() && Rest.at(p).unicode() < 128) ++p;
  if (p == 0 || (p < Rest.size() && Rest.at(p).isDigit())) E.Code = -1;
  else E.Code = Rest.left(p).toInt();
  const int Auf = Zeile.indexOf(QLatin1Char('('));
  const int Zu = Zeile.lastIndexOf(QLatin1Char(')'));
  if (Auf >= 0 && Zu > Auf) E.Text = Zeile.mid(Auf + 1, Zu - Auf - 1);
  return E;
}

TEcosParser::TEcosParser(const TEcosVariante &Variante, TEcosParserZiel &Ziel) : FV(Variante), Z(Ziel) {}

qint64 TEcosParser::Jetzt() const { return FUhr ? FUhr() : TZeitBasis::Instanz().Jetzt(); }

// ---------------------------------------------------------------- queue

void TEcosParser::StationsZeilen(const QStringList &Zeilen) {
  for (const QString &Zl : Zeilen) {
    FQueue.push_back({Zl, FNaechsteNr++});
    FQueueZeichen += Zl.size();
    Z.WarteschlangeAngehaengt(Zl);
  }
}

void TEcosParser::EigeneZeile(const QString &Zeile) { StationsZeilen(QStringList{Zeile}); }

void TEcosParser::WarteschlangeLeeren() {
  FQueue.clear();
  FQueueZeichen = 0;
  FWarteNr = 0;
  Z.WarteschlangeGeleert();
}

QStringList TEcosParser::Warteschlange() const {
  QStringList L;
  for (const auto &E : FQueue) L.append(E.Text);
  return L;
}

void TEcosParser::MeldungenMemoDelete(int Index) {
  if (Index < 0 || Index >= int(FQueue.size())) return;
  const QString Text = FQueue[size_t(Index)].Text;
  Z.ZeileGenommen(Text);
  FQueueZeichen -= Text.size();
  FQueue.erase(FQueue.begin() + Index);
  if (Index == 0) Z.WarteschlangeVorneEntfernt();
  else {
    Z.WarteschlangeGeleert();
    for (const auto &E : FQueue) Z.WarteschlangeAngehaengt(E.Text);
  }
}

void TEcosParser::StillEntfernen() {
  if (FQueue.empty()) return;
  FQueueZeichen -= FQueue.front().Text.size();
  FQueue.pop_front();
  Z.WarteschlangeVorneEntfernt();
}

void TEcosParser::Anhaengen(TEcosListe L, const QString &Zeile) {
  QStringList &Liste = FListen[int(L)];
  Liste.append(Zeile);
  if (L == TEcosListe::S88Memo && Liste.size() > S88MemoMax) Liste.removeFirst();
  Z.ListeAngehaengt(L, Zeile);
}

void TEcosParser::ListeLeeren(TEcosListe L) {
  FListen[int(L)].clear();
  Z.ListeGeleert(L);
}

void TEcosParser::ZustandZuruecksetzen() {
  FErfassung = TEcosErfassung::Keine;
  FVerwerfen = false;
  for (int &n : FGefragt) n = 0;
  FWarteNr = 0;
  FLetzterKopf.clear();
}

// ---------------------------------------------------------------- blocks

int TEcosParser::BlockEnde(int Kopf) const {
  int Tiefe = 0;
  for (int i = Kopf + 1; i < int(FQueue.size()); ++i) {
    const QString &L = Zeile(i);
    if (IstEvent(L)) ++Tiefe;
    else if (IstEnde(L)) {
      if (Tiefe == 0) return i;
      --Tiefe;
    } else if (IstReply(L) && Tiefe == 0) {
      return -2; // a new reply before this block's end: the end line is lost
    }
  }
  return -1;
}

TEcosParser::TBereit TEcosParser::BlockBereit(int &Ende) {
  Ende = BlockEnde(0);
  if (Ende >= 0) {
    FWarteNr = 0;
    return TBereit::Ja;
  }
  if (Ende == -2) {
    FWarteNr = 0;
    Ende = -1;
    return TBereit::Abgelaufen;
  }
  const TEintrag &Vorn = FQueue.front();
  if (FWarteNr != Vorn.Nr) {
    FWarteNr = Vorn.Nr;
    FWarteSeit = Jetzt();
    return TBereit::Warten;
  }
  if (Jetzt() - FWarteSeit >= HalteZeitMs) {
    FWarteNr = 0;
    return TBereit::Abgelaufen;
  }
  return TBereit::Warten;
}

void TEcosParser::Abgelaufen(const QString &Kopf) {
  Z.StationsFehler(QStringLiteral("Antwort ohne Ende, Zeilen einzeln ausgewertet : ") + Kopf);
}

namespace {
// The command a reply header repeats.
QString EcosAntwortBefehl(const QString &Kopf) {
  QString Befehl = Kopf;
  if (Befehl.startsWith(QLatin1String("<REPLY "))) Befehl = Befehl.mid(7);
  if (Befehl.endsWith(QLatin1Char('>'))) Befehl.chop(1);
  return Befehl;
}

QString EcosFehlerText(const QString &Befehl, const TEcosEnde &Ende) {
  return QStringLiteral("Zentrale meldet Fehler %1 (%2) auf %3")
      .arg(Ende.Code)
      .arg(Ende.Text, Befehl.isEmpty() ? QStringLiteral("?") : Befehl);
}
} // namespace

void TEcosParser::FehlerMelden(const QString &Kopf, const TEcosEnde &Ende) {
  Z.StationsFehler(EcosFehlerText(EcosAntwortBefehl(Kopf), Ende));
}

// ---------------------------------------------------------------- one step

bool TEcosParser::MeldungenAuswerten() {
  if (FQueue.empty()) return false;
  // every line that is queued now, in order; lines that arrive meanwhile wait for the next step
  const quint64 Grenze = FQueue.back().Nr;
  QElapsedTimer Uhr;
  Uhr.start();
  while (!FQueue.empty() && FQueue.front().Nr <= Grenze) {
    const quint64 Vorn = FQueue.front().Nr;
    const size_t Anzahl = FQueue.size();
    const TEcosErfassung Erfassung = FErfassung;
    const bool Verwerfen = FVerwerfen;
    if (!EinDurchgang()) return false;
    // a pass that took nothing (a held block) ends the step
    if (!FQueue.empty() && FQueue.front().Nr == Vorn && FQueue.size() == Anzahl && FErfassung == Erfassung &&
        FVerwerfen == Verwerfen)
      return false;
    // the budget spent: the rest in the next step
    if (Uhr.elapsed() >= FBudgetMs) return !FQueue.empty() && FQueue.front().Nr <= Grenze;
  }
  return false;
}

bool TEcosParser::EinDurchgang() {
  if (FQueue.empty()) return false;
  if (FErfassung != TEcosErfassung::Keine || FVerwerfen) return ErfassungsSchritt();
  const TErgebnis R = ZeileRouten();
  if (R == TErgebnis::Ende) return false;
  if (FQueue.empty()) return true;
  bool Warten = false;
  const bool Anfrage = RequestAntwort(Warten);
  if (Warten) return false;
  if (FQueue.empty()) return true;
  if (R == TErgebnis::Nein && !Anfrage) UebrigeZeile();
  return true;
}

TEcosParser::TErgebnis TEcosParser::ZeileRouten() {
  const QString L = Zeile(0);
  int Ende = -1;

  // Station and object events: the station's own events, and events of every object whose id begins with 1.
  const bool Station = L.left(9) == EventStation;
  if (Station || L.left(8) == EventEins) {
    const TBereit B = BlockBereit(Ende);
    if (B == TBereit::Warten) return TErgebnis::Ende;
    if (B == TBereit::Abgelaufen) Abgelaufen(L);
    const int E = B == TBereit::Ja ? Ende : -1;
    const bool Ok = Station ? StationsEvent(E) : ObjektEvent(E, false);
    return Ok ? TErgebnis::Ja : TErgebnis::Ende;
  }
  // The window's own "IP <address> verbunden" line.
  if (L.left(2) == QLatin1String("IP")) {
    Z.Info(L);
    Nehmen();
    return TErgebnis::Ja;
  }
  // The replies to the power commands.
  const bool Stop = L == EcosBefehl::Antwort(EcosBefehl::Power(false));
  if (Stop || L == EcosBefehl::Antwort(EcosBefehl::Power(true))) {
    const TBereit B = BlockBereit(Ende);
    if (B == TBereit::Warten) return TErgebnis::Ende;
    bool Erfolg = true;
    if (B == TBereit::Abgelaufen) Abgelaufen(L);
    else {
      const TEcosEnde E = EcosEndeLesen(Zeile(Ende));
      if (E.Fehler()) {
        Erfolg = false;
        FehlerMelden(L, E);
        FGemeldetNr = FQueue[size_t(Ende)].Nr;
      }
    }
    if (Erfolg) {
      Z.Info(Stop ? QStringLiteral("STOP") : QStringLiteral("GO"));
      Z.PowerGemeldet(!Stop, FV.Nummer);
    }
    Nehmen();
    return TErgebnis::Ja;
  }
  // The replies to the other "set" commands (locomotives, accessories, modules): whether the
  // station carried the command out goes to the target.
  if (L.startsWith(QLatin1String("<REPLY set(")) && L.endsWith(QLatin1Char('>'))) {
    const TBereit B = BlockBereit(Ende);
    if (B == TBereit::Warten) return TErgebnis::Ende;
    if (B == TBereit::Abgelaufen) {
      // without its end line the outcome is unknown: its lines are judged one by one
      Abgelaufen(L);
      Nehmen();
      return TErgebnis::Ja;
    }
    const TEcosEnde E = EcosEndeLesen(Zeile(Ende));
    Nehmen();
    BlockZeilen(true, [](const QString &) { return true; });
    if (!Z.SetBeantwortet(L.mid(7, L.size() - 8), E) && E.Fehler()) FehlerMelden(L, E);
    return TErgebnis::Ja;
  }
  // The replies to "get" commands.
  if (L.left(10) == QLatin1String("<REPLY get") &&
      (L == EcosBefehl::Antwort(EcosBefehl::Info()) || L == EcosBefehl::Antwort(EcosBefehl::Status()) ||
       ModulZustandKopf(L) || Spalten(L, 18, 8) == QLatin1String("protocol") ||
       Spalten(L, 18, 3) == QLatin1String("dir"))) {
    const TBereit B = BlockBereit(Ende);
    if (B == TBereit::Warten) return TErgebnis::Ende;
    if (B == TBereit::Abgelaufen) Abgelaufen(L);
    return GetAntwort(B == TBereit::Ja ? Ende : -1) ? TErgebnis::Ja : TErgebnis::Ende;
  }
  // The headers of the five bulk replies start a capture.
  if (ErfassungStarten(L)) return TErgebnis::Ja;
  // Single locomotive data lines.
  return EinzelZeile(L) ? TErgebnis::Ja : TErgebnis::Nein;
}

bool TEcosParser::ErfassungStarten(const QString &L) {
  if (!L.startsWith(QLatin1String("<REPLY queryObjects(")) || !L.endsWith(QLatin1Char('>'))) return false;
  const QStringView Befehl = QStringView(L).mid(7, L.size() - 8);
  const TEcosSammelAbfrage *Abfrage = nullptr;
  for (const TEcosSammelAbfrage &A : SammelAbfragen)
    if (Befehl == EcosSammelBefehl(A.Art)) Abfrage = &A;
  if (!Abfrage) return false;
  const TEcosErfassung Art = Abfrage->Art;
  if (FGefragt[int(Art)] <= 0) {
    // Nobody asked for it: read to its end and dropped, the lists as they are.
    Z.StationsFehler(QStringLiteral("Antwort ohne Anfrage, verworfen : ") + L);
    StillEntfernen();
    FVerwerfen = true;
    return true;
  }
  --FGefragt[int(Art)];
  Z.Info(QString::fromLatin1(Abfrage->Info));
  Nehmen();
  ListeLeeren(ErfassungsListe(Art));
  FErfassung = Art;
  FErfassteBytes = 0;
  return true;
}

void TEcosParser::SammelAbfrageGesendet(TEcosErfassung Art) {
  if (Art == TEcosErfassung::Keine) return;
  ++FGefragt[int(Art)];
}

bool TEcosParser::EinzelZeile(const QString &L) {
  TEcosLokMeldung Art;
  if (Spalten(L, 6, 4) == QLatin1String("addr")) Art = TEcosLokMeldung::Addr;
  else if (Spalten(L, 6, 4) == QLatin1String("name")) Art = TEcosLokMeldung::Name;
  else if (Spalten(L, 6, 8) == QLatin1String("protocol")) Art = TEcosLokMeldung::Protocol;
  else if (const QString W = QString::fromLatin1(FV.LokBeschreibungWort); Spalten(L, 6, int(W.size())) == W)
    Art = TEcosLokMeldung::Desc;
  else if (Spalten(L, 6, 8) == QLatin1String(FV.FunktionsBeschreibungWort)) {
    if (FV.FunktionsBeschreibung == TEcosFunktionsBeschreibung::Sammeln) {
      Anhaengen(TEcosListe::FunktionenMemo, L);
      Nehmen();
      return true;
    }
    Art = TEcosLokMeldung::FuncDesc;
  } else if (FV.FunktionsExistenz != TEcosFunktionsExistenz::Keine && Spalten(L, 6, 10) == QLatin1String("funcexists")) {
    if (FV.FunktionsExistenz == TEcosFunktionsExistenz::Sammeln) {
      Anhaengen(TEcosListe::FunktionenExistMemo, L);
      Nehmen();
      const QString Nr = Z.LetzteFunktionNr();
      QString Gelesen;
      if (Nr == QLatin1String("4")) Gelesen = Spalten(L, 17, 1);
      else if (Nr == QLatin1String("10") || Nr == QLatin1String("16") || Nr == QLatin1String("28"))
        Gelesen = Spalten(L, 17, 2);
      if (!Gelesen.isEmpty() && Spalten(L, 1, 4) == Z.LetzteFunktionLokID() && Gelesen == Nr)
        Z.FunktionenBatchFertig();
      return true;
    }
    Art = TEcosLokMeldung::FuncExist;
  } else {
    return false;
  }
  Z.LokZeile(Art, L);
  Nehmen();
  return true;
}

bool TEcosParser::RequestAntwort(bool &Warten) {
  Warten = false;
  const QString L = Zeile(0);
  if (L.left(14) != QLatin1String("<REPLY request")) return false;
  int Ende = -1;
  const TBereit B = BlockBereit(Ende);
  if (B == TBereit::Warten) {
    Warten = true;
    return false;
  }
  bool Erfolg = true;
  if (B == TBereit::Abgelaufen) Abgelaufen(L);
  else {
    const TEcosEnde E = EcosEndeLesen(Zeile(Ende));
    if (E.Fehler()) {
      Erfolg = false;
      const QString Befehl = EcosAntwortBefehl(L);
      const QString Text = EcosFehlerText(Befehl, E);
      if (!Z.AnfrageAbgelehnt(Befehl, Text)) Z.StationsFehler(Text);
    }
  }
  if (Erfolg) {
    if (L == EcosBefehl::Antwort(EcosBefehl::View(EcosObjekt::Zentrale))) Z.Info(QString::fromUtf8(FV.AngemeldetText));
    if (Spalten(L, 22, 7) == QLatin1String("control")) Z.SetzeLokAlsControl(Spalten(L, 16, 4), true);
    if (Spalten(L, 22, 4) == QLatin1String("view")) Z.SetzeLokAlsView(Spalten(L, 16, 4), true);
  }
  Nehmen();
  // The end line follows the header at once: it is the second line taken.
  if (Ende == 1) Nehmen();
  else if (Ende > 1 && !Erfolg) FGemeldetNr = FQueue[size_t(Ende - 1)].Nr;
  return true;
}

void TEcosParser::UebrigeZeile() {
  const QString L = Zeile(0);
  if (L.startsWith(QLatin1Char('<'))) {
    if (IstEnde(L)) {
      const TEcosEnde E = EcosEndeLesen(L);
      if (E.Fehler() && FQueue.front().Nr != FGemeldetNr) FehlerMelden(FLetzterKopf, E);
      FLetzterKopf.clear();
    } else if (IstReply(L)) {
      FLetzterKopf = L;
    }
    StillEntfernen();
    return;
  }
  if (L.isEmpty() || L.startsWith(QLatin1Char('(')) || L.startsWith(QLatin1Char(' '))) {
    StillEntfernen();
    return;
  }
  Z.Info(L);
  Nehmen();
}

// ---------------------------------------------------------------- block rules

bool TEcosParser::EventBlock(int Ende, bool ImErfassen) {
  const QString L = Zeile(0);
  if (L.left(9) == EventStation) return StationsEvent(Ende);
  if (L.left(8) == EventEins) return ObjektEvent(Ende, ImErfassen);
  FremdesEvent(Ende);
  return true;
}

// Walks the lines of the block at the front after its header has been taken: Zeile(0) is the next
// body line. With Vollstaendig the block ends at its end line (taken too), and nested event blocks
// are handled as a whole; otherwise at the first line beginning with "<" or the end of the queue.
// Returns false when Aktion refused a line (it stays first).
bool TEcosParser::BlockZeilen(bool Vollstaendig, const std::function<bool(const QString &)> &Aktion) {
  while (!FQueue.empty()) {
    const QString L = Zeile(0);
    if (Vollstaendig) {
      if (IstEnde(L)) {
        Nehmen();
        return true;
      }
      if (IstEvent(L)) {
        const int Ende = BlockEnde(0);
        if (Ende >= 0) {
          EventBlock(Ende, true);
          continue;
        }
      }
    } else if (L.startsWith(QLatin1Char('<'))) {
      return true;
    }
    if (!Aktion(L)) return false;
    Nehmen();
  }
  return true;
}

bool TEcosParser::ModulZustandKopf(const QString &Kopf) {
  return Kopf.startsWith(QLatin1String("<REPLY get(")) && Kopf.endsWith(QLatin1String(", state)>"));
}

void TEcosParser::StatusZeile(const QString &L) {
  if (!L.startsWith(QLatin1String("1 "))) return;
  bool Da = false;
  const QString Status = AttributWert(L, QStringLiteral("status"), &Da);
  if (Da && Status == QLatin1String("STOP")) {
    Z.Info(QStringLiteral("STOP"));
    Z.PowerGemeldet(false, 0);
  } else if (Da && Status == QLatin1String("GO")) {
    Z.Info(QStringLiteral("GO"));
    Z.PowerGemeldet(true, 0);
  } else if (Da && Status == QLatin1String("SHUTDOWN")) {
    Z.Info(QStringLiteral("SHUTDOWN"));
    Z.PowerGemeldet(false, 0);
  }
}

bool TEcosParser::ModulZustandZeile(const QString &L) {
  int Modul = 0;
  if (!EcosZahl(Spalten(L, 1, 3), Modul)) return false;
  Anhaengen(TEcosListe::S88Memo, L);
  Z.S88Gemeldet(Modul - 99, HexZuInt(KlammerWert(L)));
  return true;
}

bool TEcosParser::StationsEvent(int Ende) {
  Nehmen();
  return BlockZeilen(Ende >= 0, [this](const QString &L) {
    StatusZeile(L);
    if (KlammerWert(L) == QLatin1String("CONTROL_LOST")) {
      const QString Id = Spalten(L, 1, 4);
      Z.Senden(EcosBefehl::View(Id));
      Z.SetzeLokAlsControl(Id, false);
      Z.SetzeLokAlsView(Id, false);
    }
    return true;
  });
}

bool TEcosParser::ObjektEvent(int Ende, bool ImErfassen) {
  Nehmen();
  return BlockZeilen(Ende >= 0, [this, ImErfassen](const QString &L) {
    bool Lesbar = true;
    if (Spalten(L, 5, 5) == QLatin1String("state")) Lesbar = ModulZustandZeile(L);
    const QString Id = Spalten(L, 1, 4);
    bool Da = false;
    int Zahl = 0;
    const QString Speed = AttributWert(L, QStringLiteral("speed"), &Da);
    if (Lesbar && Da) {
      if (EcosZahl(Speed.trimmed(), Zahl)) Z.LokSpeed_Setzen(Id, Zahl);
      else Lesbar = false;
    }
    const QString Dir = AttributWert(L, QStringLiteral("dir"), &Da);
    if (Lesbar && Da) {
      if (EcosZahl(Dir.trimmed(), Zahl)) Z.LokDir_Setzen(Id, Zahl);
      else Lesbar = false;
    }
    const QString Func = AttributWert(L, QStringLiteral("func"), &Da);
    if (Lesbar && Da && !Func.isEmpty()) {
      int f = 0;
      const QChar d = Func.at(Func.size() - 1);
      if (EcosZahl(VorKomma(Func).trimmed(), f) && d.isDigit() && d.unicode() < 128)
        Z.LokFunc_Setzen(Id, f, d.unicode() - '0');
    }
    if (Lesbar && AttributWert(L, QStringLiteral("msg")) == QLatin1String("CONTROL_LOST")) {
      // Another participant took the locomotive: both marks go, the view is asked for again.
      Z.Senden(EcosBefehl::View(Id));
      Z.SetzeLokAlsControl(Id, false);
      Z.SetzeLokAlsView(Id, false);
    }
    if (!Lesbar && ImErfassen) {
      // Inside a bulk reply the line must not stay first: it would be taken as data.
      Z.Info(L);
      return true;
    }
    return Lesbar;
  });
}

void TEcosParser::FremdesEvent(int Ende) {
  StillEntfernen();
  if (Ende < 0) return;
  while (!FQueue.empty()) {
    const QString L = Zeile(0);
    if (IstEnde(L)) {
      StillEntfernen();
      return;
    }
    if (IstEvent(L) && BlockEnde(0) >= 0) {
      EventBlock(BlockEnde(0), true);
      continue;
    }
    Z.Info(L);
    Nehmen();
  }
}

bool TEcosParser::GetAntwort(int Ende) {
  const QString Kopf = Zeile(0);
  TEcosEnde E;
  if (Ende >= 0) {
    E = EcosEndeLesen(Zeile(Ende));
    if (E.Fehler()) {
      FehlerMelden(Kopf, E);
      FGemeldetNr = FQueue[size_t(Ende)].Nr;
    }
  }
  const bool Erfolg = !E.Fehler();
  const bool Vollstaendig = Ende >= 0;

  if (Kopf == EcosBefehl::Antwort(EcosBefehl::Info())) {
    Z.Info(QStringLiteral("Info"));
    Nehmen();
    QString Name, Pv, Av, Hv;
    int n = 0;
    BlockZeilen(Vollstaendig, [&](const QString &L) {
      if (n++ == 0) {
        Name = L.mid(2);
        return true;
      }
      const int Auf = L.indexOf(QLatin1Char('['));
      const QString Schluessel = Auf > 2 ? L.mid(2, Auf - 2).trimmed() : QString();
      if (Schluessel == QLatin1String("ProtocolVersion")) Pv = KlammerWert(L);
      else if (Schluessel == QLatin1String("ApplicationVersion")) Av = KlammerWert(L);
      else if (Schluessel == QLatin1String("HardwareVersion")) Hv = KlammerWert(L);
      return true;
    });
    if (Erfolg) Z.CentraleInfo(Name, Pv, Av, Hv);
    return true;
  }
  // The station's power state and a feedback module's contacts, asked at the log-on: the same
  // paths as the station's status event and the module's state event.
  if (Kopf == EcosBefehl::Antwort(EcosBefehl::Status())) {
    Nehmen();
    return BlockZeilen(Vollstaendig, [&](const QString &L) {
      if (Erfolg) StatusZeile(L);
      return true;
    });
  }
  if (ModulZustandKopf(Kopf)) {
    Nehmen();
    return BlockZeilen(Vollstaendig, [&](const QString &L) {
      if (!Erfolg || Spalten(L, 5, 5) != QLatin1String("state")) return true;
      return ModulZustandZeile(L);
    });
  }
  const bool Protokoll = Spalten(Kopf, 18, 8) == QLatin1String("protocol");
  // A question for driving values: the target tells which of its values are still current.
  if (!Protokoll) Z.LokAbfrageBeantwortet(Kopf.mid(7, Kopf.size() - 8));
  Nehmen();
  return BlockZeilen(Vollstaendig, [&](const QString &L) {
    if (Erfolg && Protokoll && Spalten(L, 6, 8) == QLatin1String("protocol")) {
      Z.LokProtokol_Einfugen(Spalten(L, 1, 4), KlammerWert(L));
    } else if (Erfolg && !Protokoll && Spalten(L, 6, 3) == QLatin1String("dir")) {
      int Richtung = 0;
      if (!EcosZahl(KlammerWert(L).trimmed(), Richtung)) return false;
      const QString Id = Spalten(L, 1, 4);
      if (Z.LokAntwortAktuell(Id, TEcosLokWert::Dir)) Z.LokDir_Setzen(Id, Richtung);
    } else if (Erfolg && !Protokoll && Spalten(L, 6, 6) == QLatin1String("speed[")) {
      // get(<id>, dir, speed) of the log-on: the speed the station has.
      int Speed = 0;
      if (!EcosZahl(KlammerWert(L).trimmed(), Speed)) return false;
      const QString Id = Spalten(L, 1, 4);
      if (Z.LokAntwortAktuell(Id, TEcosLokWert::Speed)) Z.LokSpeed_Setzen(Id, Speed);
    }
    Anhaengen(TEcosListe::LokMemo, L);
    return true;
  });
}

// ---------------------------------------------------------------- capture mode

bool TEcosParser::ErfassungsSchritt() {
  const QString L = Zeile(0);
  if (IstEvent(L)) {
    int Ende = -1;
    const TBereit B = BlockBereit(Ende);
    if (B == TBereit::Warten) return false;
    if (B == TBereit::Abgelaufen) {
      Abgelaufen(L);
      Nehmen();
      return true;
    }
    return EventBlock(Ende, true);
  }
  if (FVerwerfen) {
    // a dropped reply: its lines are gone without a trace, its end line ends it
    if (IstEnde(L)) FVerwerfen = false;
    StillEntfernen();
    return true;
  }
  if (IstEnde(L)) {
    ErfassungBeenden();
    return true;
  }
  const TEcosListe Liste = ErfassungsListe(FErfassung);
  FErfassteBytes += L.size() + 1;
  if (FListen[int(Liste)].size() >= ErfassungMaxZeilen || FErfassteBytes > ErfassungMaxBytes) {
    ErfassungUeberlaufen();
    return true;
  }
  Anhaengen(Liste, L);
  Nehmen();
  return true;
}

void TEcosParser::ErfassungBeenden() {
  const TEcosEnde E = EcosEndeLesen(Zeile(0));
  const TEcosErfassung Art = FErfassung;
  FErfassung = TEcosErfassung::Keine;
  Z.Info(ErfassungsEndeText(Art));
  if (E.Fehler()) FehlerMelden(ErfassungsBefehl(Art), E);
  Nehmen();
  Z.ErfassungBeendet(Art, E);
}

void TEcosParser::ErfassungUeberlaufen() {
  const TEcosErfassung Art = FErfassung;
  FErfassung = TEcosErfassung::Keine;
  FVerwerfen = true;
  // What was captured is of no use: its memory goes now.
  ListeLeeren(ErfassungsListe(Art));
  TEcosEnde E;
  E.Code = -1;
  E.Text = QStringLiteral("mehr als %1 Zeilen oder %2 MiB").arg(ErfassungMaxZeilen).arg(ErfassungMaxBytes / (1024 * 1024));
  E.Zeile = QStringLiteral("Antwort ") + E.Text + QStringLiteral(", Rest verworfen");
  Z.Info(ErfassungsEndeText(Art));
  StillEntfernen();
  if (!Z.ErfassungBeendet(Art, E)) Z.StationsFehler(ErfassungsBefehl(Art) + QStringLiteral(" : ") + E.Zeile);
}
