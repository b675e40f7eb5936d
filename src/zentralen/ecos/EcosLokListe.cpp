#include "zentralen/ecos/EcosLokListe.h"

#include "zentralen/ecos/EcosBefehl.h"

#include "plattform/BaumStrom.h"
#include "plattform/TextDatei.h"
#include "zentralen/ecos/EcosFelder.h"

#include <algorithm>

// ------------------------------------------------------------------ protocol table

bool EcosProtokollUebersetzen(const QString &Wert, QString &Protokoll, qint32 &Fahrstufen) {
  struct TZeile {
    const char *Station, *Protokoll;
    int Fahrstufen;
  };
  static const TZeile Tabelle[] = {{"MM14", "MOTOROLA", 14}, {"MM27", "MOTOROLA", 27}, {"MM28", "DCC", 28},
                                   {"DCC14", "DCC", 14},     {"DCC28", "DCC", 28},      {"DCC128", "DCC", 128},
                                   {"SX32", "SX32", 128},    {"MMFKT", "MFX", 128},     {"MFX", "MFX", 28}};
  for (const TZeile &T : Tabelle) {
    if (Wert != QLatin1String(T.Station)) continue;
    Protokoll = QString::fromLatin1(T.Protokoll);
    Fahrstufen = T.Fahrstufen;
    return true;
  }
  return false;
}

// ------------------------------------------------------------------ function symbol table

TLokFunktionTabelle LokFunktionTabelleAusZeilen(const QStringList &Zeilen) {
  TLokFunktionTabelle T;
  for (int i = 0; i < 35 && i < Zeilen.size(); ++i) {
    const QString &Z = Zeilen.at(i);
    T[size_t(i)].Code = Z.left(4);
    T[size_t(i)].Name = Z.mid(5);
  }
  return T;
}

bool LokFunktionTabelleLesen(const TDateiPfad &Datei, TLokFunktionTabelle &Tabelle, QString *Fehler) {
  // The file's bytes are kept; only the lines the table takes are made into texts.
  TTextLeser L;
  if (!L.Oeffnen(Datei)) {
    if (Fehler) *Fehler = L.Fehler();
    return false;
  }
  TLokFunktionTabelle T;
  for (size_t i = 0; i < T.size() && !L.Eof(); ++i) {
    QString Z = L.ReadLn();
    T[i].Code = Z.left(4);
    T[i].Name = std::move(Z.remove(0, 5)); // in place: a long line is not copied
  }
  Tabelle = T;
  return true;
}

bool LokFunktionName(const TLokFunktionTabelle &Tabelle, const QString &Code, QString &Name) {
  QString C = Code.trimmed();
  if (C.isEmpty()) return false;
  if (C.size() < 4) C = QString(4 - C.size(), QLatin1Char('0')) + C;
  bool Gefunden = false;
  for (const TLokFunktionEintrag &E : Tabelle) {
    if (E.Code.isEmpty() || E.Code != C) continue;
    Name = E.Name;
    Gefunden = true;
  }
  return Gefunden;
}

// ------------------------------------------------------------------ station lines

QString EcosLokId(const QString &Zeile) {
  const QString Id = Zeile.left(4);
  int Zahl = 0;
  if (Id.size() != 4 || !EcosZahl(Id, Zahl)) return QString();
  return Id;
}

QString EcosOhneQuotes(const QString &Wert) {
  if (Wert.size() >= 2 && Wert.startsWith(QLatin1Char('"')) && Wert.endsWith(QLatin1Char('"')))
    return Wert.mid(1, Wert.size() - 2);
  return Wert;
}

namespace {
// Id, address and name of a locomotive line; false as for EcosLokZeileLesen.
bool LokZeileFelder(const QString &Zeile, const QString &Id, qint32 &Adresse, QString &Name) {
  bool AdrDa = false, NameDa = false;
  const QString Adr = AttributWert(Zeile, QStringLiteral("addr"), &AdrDa);
  const QString Wert = AttributWert(Zeile, QStringLiteral("name"), &NameDa);
  int A = 0;
  if (!AdrDa || !NameDa || !EcosZahl(Adr.trimmed(), A)) return false;
  Adresse = A;
  Name = EcosOhneQuotes(Wert);
  return !Id.isEmpty();
}
} // namespace

bool EcosLokZeileLesen(const QString &Zeile, TZentraleLokEintrag &Lok) {
  const QString Id = EcosLokId(Zeile);
  if (Id.isEmpty()) return false;
  qint32 Adresse = 0;
  QString Name;
  if (!LokZeileFelder(Zeile, Id, Adresse, Name)) return false;
  Lok = TZentraleLokEintrag();
  Lok.ID = Id;
  Lok.Adresse = Adresse;
  Lok.Name = Name;
  Lok.Protokoll = QStringLiteral("DCC");
  Lok.Fahrstufen = 0;
  return true;
}

QList<TZentraleLokEintrag> EcosLokListeAusZeilen(const QStringList &Zeilen, bool Zusammenfuegen,
                                                  int *Kandidaten) {
  TEcosLokZeilenLeser Leser(Zusammenfuegen);
  for (const QString &Z : Zeilen) Leser.Zeile(Z);
  return Leser.Ende(Kandidaten);
}

void TEcosLokZeilenLeser::Zeile(const QString &Zeile) {
  ++FZeilen;
  if (FOffen) Lesen(FLetzte + Zeile);
  FOffen = false;
  FLetzte.clear();
  if (FZusammenfuegen && !Zeile.endsWith(QLatin1Char(']'))) {
    FLetzte = Zeile;
    FOffen = true;
  } else {
    Lesen(Zeile);
  }
}

void TEcosLokZeilenLeser::Lesen(const QString &Z) {
  const QString Id = EcosLokId(Z);
  if (Id.isEmpty()) return;
  ++FKandidaten;
  TEcosLokGelesen G{Id, QString(), 0};
  if (LokZeileFelder(Z, Id, G.Adresse, G.Name)) FGelesen.append(std::move(G));
}

TEcosLokBau TEcosLokZeilenLeser::Abschliessen(int *Kandidaten) {
  if (FOffen) Lesen(FLetzte);
  if (Kandidaten) *Kandidaten = FKandidaten;
  TEcosLokBau Bau(std::move(FGelesen));
  *this = TEcosLokZeilenLeser(FZusammenfuegen);
  return Bau;
}

QList<TZentraleLokEintrag> TEcosLokZeilenLeser::Ende(int *Kandidaten) {
  TEcosLokBau Bau = Abschliessen(Kandidaten);
  Bau.Bauen([] { return true; });
  return std::move(Bau.Liste());
}

void TEcosLokBau::Naechster() {
  static const QString Dcc = QStringLiteral("DCC");
  TEcosLokGelesen &G = FGelesen[FListe.size()];
  FIndex[G.ID].append(int(FListe.size()));
  TZentraleLokEintrag &Lok = FListe.emplace_back();
  Lok.ID = std::move(G.ID);
  Lok.Adresse = G.Adresse;
  Lok.Name = std::move(G.Name);
  Lok.Protokoll = Dcc;
}

bool EcosFunktionWertLesen(const QString &Wert, int &Funktion, QString &Code) {
  const int Komma = Wert.indexOf(QLatin1Char(','));
  if (Komma < 0) return false;
  if (!EcosZahl(Wert.left(Komma).trimmed(), Funktion)) return false;
  const QString Rest = Wert.mid(Komma + 1);
  const int Komma2 = Rest.indexOf(QLatin1Char(','));
  Code = (Komma2 < 0 ? Rest : Rest.left(Komma2)).trimmed();
  return true;
}

bool EcosFunktionAnwenden(TZentraleLokEintrag &Lok, int N, const TLokFunktionTabelle &Tabelle,
                          const QString &Wert, QString *GefundenerName) {
  int f = 0;
  QString Code;
  if (!EcosFunktionWertLesen(Wert, f, Code)) return false;
  if (f < 1 || f > N || f > TZentraleLokEintrag::MaxFunktionen || Code.isEmpty()) return false;
  if (Code.startsWith(QLatin1Char('-')) || Code.startsWith(QLatin1Char('0'))) {
    Lok.FunktionVorhanden[size_t(f)] = false;
    return true;
  }
  Lok.FunktionVorhanden[size_t(f)] = true;
  QString Name;
  if (LokFunktionName(Tabelle, Code, Name)) {
    Lok.FunktionenName[size_t(f)] = Name;
    if (GefundenerName) *GefundenerName = Name;
  }
  return true;
}

bool EcosBeschreibungAnwenden(TZentraleLokEintrag &Lok, const QString &Wert) {
  const int Komma = Wert.indexOf(QLatin1Char(','));
  const QString Typ = Komma < 0 ? Wert : Wert.left(Komma);
  const QString Rest = Komma < 0 ? QString() : Wert.mid(Komma + 1);
  const int Komma2 = Rest.indexOf(QLatin1Char(','));
  const QString Art = Komma2 < 0 ? QString() : Rest.left(Komma2);
  const QString Nummer = Komma2 < 0 ? Rest : Rest.mid(Komma2 + 1);
  int Nr = 0;
  if (!EcosZahl(Nummer.trimmed(), Nr)) return false;
  const QString T = Typ.trimmed();
  if (T == QLatin1String("LOCO_TYPE_DIESEL")) Lok.LokTyp = QStringLiteral("Diesel-Lok");
  else if (T == QLatin1String("LOCO_TYPE_E")) Lok.LokTyp = QStringLiteral("E-Lok");
  else if (T == QLatin1String("LOCO_TYPE_STEAM")) Lok.LokTyp = QStringLiteral("Dampf-Lok");
  Lok.BildTyp = Art.trimmed();
  Lok.BildNr = Nr;
  return true;
}

// ------------------------------------------------------------------ list file

namespace {
constexpr quint16 LokListeFormat = 1;
}

QByteArray EcosLokEintragSchreiben(const TZentraleLokEintrag &Lok, int N) {
  TDatenSchreiber S;
  S.Text8(Lok.ID);
  S.I32(Lok.Adresse);
  S.Text8(Lok.Name);
  S.Text8(Lok.Protokoll);
  S.I32(Lok.Fahrstufen);
  S.Bool(Lok.Angemeldet);
  S.Bool(Lok.View);
  S.Bool(Lok.Control);
  S.Bool(Lok.Angemeldet); // the place of InDatenbank holds a copy of Angemeldet
  S.Text8(Lok.LokTyp);
  S.Text8(Lok.BildTyp);
  S.I32(Lok.BildNr);
  QString Flags;
  for (int n = 1; n <= N; ++n) {
    S.Text8(Lok.FunktionenName[size_t(n)]);
    Flags += Lok.FunktionVorhanden[size_t(n)] ? QLatin1Char('1') : QLatin1Char('0');
  }
  S.Text8(Flags);
  return S.Daten();
}

bool EcosLokEintragLesen(const QByteArray &Daten, int N, TZentraleLokEintrag &Lok) {
  TDatenLeser L(Daten);
  TZentraleLokEintrag E;
  E.ID = L.Text8();
  E.Adresse = L.I32();
  E.Name = L.Text8();
  E.Protokoll = L.Text8();
  E.Fahrstufen = L.I32();
  for (int i = 0; i < 4; ++i) L.U8(); // marks of an earlier run
  E.LokTyp = L.Text8();
  E.BildTyp = L.Text8();
  E.BildNr = L.I32();
  for (int n = 1; n <= N; ++n) E.FunktionenName[size_t(n)] = L.Text8();
  const QString Flags = L.Text8();
  if (!L.Ok() || !L.AmEnde()) return false;
  for (int n = 1; n <= N; ++n) E.FunktionVorhanden[size_t(n)] = Flags.mid(n - 1, 1) == QLatin1String("1");
  Lok = E;
  return true;
}

QByteArray EcosLokListeSchreiben(const QList<TZentraleLokEintrag> &Liste, int N) {
  QList<TBaumKnoten> Knoten;
  for (const TZentraleLokEintrag &Lok : Liste) {
    TBaumKnoten K;
    K.Daten = EcosLokEintragSchreiben(Lok, N);
    Knoten.append(K);
  }
  return BaumStromSchreiben(BaumZentraleLoks, quint16(LokListeFormat * 100 + N), Knoten);
}

bool EcosLokListeLesen(const QByteArray &Bytes, int N, QList<TZentraleLokEintrag> &Liste, QString *Fehler) {
  quint16 Format = 0;
  QList<TBaumKnoten> Knoten;
  QString F;
  if (!BaumStromLesen(Bytes, BaumZentraleLoks, Format, Knoten, &F)) {
    if (Fehler) *Fehler = F;
    return false;
  }
  if (Format != quint16(LokListeFormat * 100 + N)) {
    if (Fehler) *Fehler = QStringLiteral("Datei einer anderen Zentrale (Format %1)").arg(Format);
    return false;
  }
  QList<TZentraleLokEintrag> Neu;
  for (int i = 0; i < Knoten.size(); ++i) {
    TZentraleLokEintrag Lok;
    if (!Knoten.at(i).Kinder.isEmpty() || !EcosLokEintragLesen(Knoten.at(i).Daten, N, Lok)) {
      if (Fehler) *Fehler = QStringLiteral("Lok %1 nicht lesbar").arg(i + 1);
      return false;
    }
    Neu.append(Lok);
  }
  Liste = Neu;
  return true;
}

// ------------------------------------------------------------------ example list

QList<TZentraleLokEintrag> EcosLokBeispielListe() {
  struct TZeile {
    const char *Id;
    int Adresse;
    const char *Name, *Protokoll;
  };
  static const TZeile Zeilen[] = {{"1002", 16, "V 160", "MFX"},
                                  {"1078", 80, "DB 103 137-6", "MM14"},
                                  {"1004", 29, "DB 295 Cargo", "MFX"},
                                  {"1007", 55, "Br 55", "MFX"}};
  QList<TZentraleLokEintrag> L;
  for (const TZeile &Z : Zeilen) {
    TZentraleLokEintrag E;
    E.ID = QString::fromLatin1(Z.Id);
    E.Adresse = Z.Adresse;
    E.Name = QString::fromLatin1(Z.Name);
    E.Protokoll = QString::fromLatin1(Z.Protokoll);
    E.LokTyp = QStringLiteral("Diesel-Lok");
    E.BildTyp = QStringLiteral("USER");
    L.append(E);
  }
  return L;
}

// ------------------------------------------------------------------ sorting

void EcosLokListeSortieren(QList<TZentraleLokEintrag> &Liste, int Spalte, bool Absteigend) {
  auto Schluessel = [Spalte](const TZentraleLokEintrag &E) {
    if (Spalte == 1) return E.Name;
    if (Spalte == 2) return QString::number(E.Adresse);
    return E.ID;
  };
  std::stable_sort(Liste.begin(), Liste.end(), [&](const TZentraleLokEintrag &a, const TZentraleLokEintrag &b) {
    const int c = QString::compare(Schluessel(a), Schluessel(b), Qt::CaseInsensitive);
    return Absteigend ? c > 0 : c < 0;
  });
}

// ------------------------------------------------------------------ driving commands

QString EcosControlBefehl(const QString &Id) { return EcosBefehl::SteuernErzwingen(Id); }

QString EcosSpeedBefehl(const QString &Id, qint32 Speed) {
  // The station's speed is 0..127 and 1 is its emergency stop.
  qint32 v = std::clamp<qint32>(Speed, 0, 127);
  if (v == 1) v = 2;
  return EcosBefehl::Fahrstufe(Id, v);
}

QString EcosDirBefehl(const QString &Id, qint32 Richtung) {
  // dir[0] is forward on the station, Richtung 1 forward in the program.
  return EcosBefehl::Richtung(Id, Richtung == 0 ? 1 : 0);
}

QString EcosFuncBefehl(const QString &Id, qint32 LParam) {
  const int f = (LParam >> 16) & 0xFF;
  const int v = LParam & 0xFF;
  return EcosBefehl::Funktion(Id, f, v);
}

int EcosRichtungGemeldet(int StationsRichtung) { return StationsRichtung == 0 ? 1 : 0; }
