#include "zentralen/ecos/EcosStation.h"

#include "core/LogBuch.h"
#include "core/StartFensterDienst.h"

TEcosStation::TEcosStation(const TEcosVariante &Variante, TEcosStationsZiel &Ziel)
    : Parser(Variante, Ziel), ClientThread([this] { Parser.MeldungenAuswerten(); }), EC2RegistrierenTimer(1000),
      FV(Variante), FZiel(Ziel) {
  for (int n = 0; n < MagnetArtTabellenGroesse; ++n) {
    MagnetArtTabelle[n] = TEcosMagRecord();
    MagnetArtTabelle[n].Adresse = n;
  }
  EC2RegistrierenTimer.OnTimer = [this] { EC2RegistrierenTimerTimer(); };
  // The station's lines go to the parser's queue; the worker takes them from there.
  QObject::connect(&Verbindung, &TEcosVerbindung::ZeilenEmpfangen, &Verbindung,
                   [this](const QStringList &Zeilen) { Parser.StationsZeilen(Zeilen); });
}

TEcosStation::~TEcosStation() {
  ClientThread.Beenden();
  EC2RegistrierenTimer.SetEnabled(false);
}

void TEcosStation::Senden(const QString &Befehl) {
  if (!EC2Verbunden) return;
  Verbindung.Senden(Befehl);
}

// ------------------------------------------------------------------ log-on

void TEcosStation::AnmeldungZuruecksetzen() {
  LokAdressenEingelesen = false;
  LokProtokolleEingelesen = false;
  MagAdressenEingelesen = false;
  MagNamenEingelesen = false;
  S88ModuleEingelesen = false;
}

void TEcosStation::AnmeldungStarten() {
  EC2Verbunden = true;
  AnmeldungZuruecksetzen();
  RegistrierSchritt = 1;
  FSchrittSeit = TZeitBasis::Instanz().Jetzt();
  FSchrittGewarnt = false;
  EC2RegistrierenTimer.SetEnabled(false);
  EC2RegistrierenTimer.SetEnabled(true);
  ClientThread.Starten(); // one worker per connection; a running one is restarted, never doubled
}

void TEcosStation::AlleLoksAnmelden() {
  for (TZentraleLokEintrag &E : LokListe) {
    if (!E.InDatenbank) continue;
    E.Angemeldet = true;
    Senden(QStringLiteral("request(") + E.ID + QStringLiteral(", view)"));
  }
  if (LokListe.isEmpty()) return;
  LetzteLokID = LokListe.last().ID;
  // In the taken-lines log, where the window has always shown it.
  FZiel.ZeileGenommen(QStringLiteral("AlleLoksAnmelden ") + QString::fromLatin1(FV.Kennung) +
                      QStringLiteral("LOKSLetztelocodesc ") + LetzteLokID);
}

void TEcosStation::SchrittWeiter(int Schritt) {
  RegistrierSchritt = Schritt;
  FSchrittSeit = TZeitBasis::Instanz().Jetzt();
  FSchrittGewarnt = false;
}

void TEcosStation::Warten(const QString &Worauf) {
  if (FSchrittGewarnt) return;
  if (TZeitBasis::Instanz().Jetzt() - FSchrittSeit < AnmeldeWarnungMs) return;
  FSchrittGewarnt = true;
  const QString Zeile = QStringLiteral("Anmeldung wartet seit 30 s bei Schritt %1 auf : %2")
                            .arg(RegistrierSchritt)
                            .arg(Worauf);
  FZiel.Info(Zeile);
  LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : ") + Zeile, 1);
  // The start window, which stays on top while the log-on runs, shows it too (its lines name the
  // station already).
  StartFensterMeldung(QStringLiteral("** ") + Zeile);
}

void TEcosStation::EC2RegistrierenTimerTimer() {
  switch (RegistrierSchritt) {
  case 0: return; // no log-on running
  case 1: // view the station
    Senden(QStringLiteral("request(1, view)"));
    SchrittWeiter(2);
    break;
  case 2: // its info, and power off
    Senden(QStringLiteral("get(1, info)"));
    Senden(QStringLiteral("set(1, stop)"));
    SchrittWeiter(3);
    break;
  case 3: // view the loco manager; ask the locos' addresses and names, or skip both loco imports
    Senden(QStringLiteral("request(10, view)"));
    if (LoksImmerEinlesen) {
      Senden(QStringLiteral("queryObjects(10, addr, name)"));
      SchrittWeiter(4);
    } else {
      LokAdressenEingelesen = true;
      LokProtokolleEingelesen = true;
      SchrittWeiter(5);
    }
    break;
  case 4: // once the addresses and names are in: ask the protocols
    if (!LokAdressenEingelesen) {
      Warten(QStringLiteral("Lok Adressen und Namen"));
      return;
    }
    Senden(QStringLiteral("queryObjects(10, protocol)"));
    SchrittWeiter(5);
    break;
  case 5: // save the loco list (as the variant says), view the accessory manager; once the
          // protocols are in: ask the accessories' addresses, or skip both accessory imports
    if (FV.ListenImAnmelden) FZiel.LokListeSpeichern();
    Senden(QStringLiteral("request(11, view)"));
    if (!LokProtokolleEingelesen) {
      Warten(QStringLiteral("Lok Protokolle"));
      return;
    }
    if (MagnetArtImmerEinlesen) {
      Senden(QStringLiteral("queryObjects(11, addr)"));
      SchrittWeiter(6);
    } else {
      MagAdressenEingelesen = true;
      MagNamenEingelesen = true;
      SchrittWeiter(7);
    }
    break;
  case 6: // once the addresses are in: ask the accessory names
    if (!MagAdressenEingelesen) {
      Warten(QStringLiteral("Magnetartikel Adressen"));
      return;
    }
    if (FV.MagListeBeiSchritt6) FZiel.MagnetArtListeSpeichern();
    Senden(QStringLiteral("queryObjects(11, name1)"));
    SchrittWeiter(7);
    break;
  case 7: // once the names are in: save the accessory list (as the variant says), ask the feedback modules
    if (!MagNamenEingelesen) {
      Warten(QStringLiteral("Magnetartikel Namen"));
      return;
    }
    if (FV.ListenImAnmelden && !FV.MagListeBeiSchritt6) FZiel.MagnetArtListeSpeichern();
    Senden(QStringLiteral("request(26, view)"));
    Senden(QStringLiteral("queryObjects(26,ports)"));
    SchrittWeiter(8);
    break;
  case 8: // once the modules are in: power on when the start asked for it
    if (!S88ModuleEingelesen) {
      Warten(QStringLiteral("S88 Module"));
      return;
    }
    if (EC2PowerOnByStart) Senden(QStringLiteral("set(1, go)"));
    SchrittWeiter(9);
    break;
  case 9: // start the contact lamps' refresh
    FZiel.RueckmeldeLampenStarten();
    SchrittWeiter(10);
    break;
  case 10: // view every locomotive that a train of the program is linked with
    AlleLoksAnmelden();
    SchrittWeiter(11);
    break;
  default: // log-on done
    EC2RegistrierenTimer.SetEnabled(false);
    RegistrierSchritt = 11;
    break;
  }
}

// ------------------------------------------------------------------ disconnect

void TEcosStation::Trennen() {
  for (TZentraleLokEintrag &E : LokListe) {
    E.View = false;
    E.Control = false;
    Senden(QStringLiteral("release(") + E.ID + QStringLiteral(", control)"));
  }
  Senden(QStringLiteral("release(10, view)"));
  for (const TEcosMagRecord &M : MagnetArtListe)
    Senden(QStringLiteral("release(") + M.ID + QStringLiteral(", control)"));
  Senden(QStringLiteral("release(11, view)"));
  Senden(QStringLiteral("release(20, view)"));
  for (int i = 0; i < S88ModulAnzahl; ++i)
    Senden(QStringLiteral("release(") + S88ModulTabelle[i].ID + QStringLiteral(", view)"));
  Senden(QStringLiteral("release(26, view)"));
  Senden(QStringLiteral("set(1, stop)"));
  FZiel.PowerGemeldet(false, FV.Nummer);
  Senden(QStringLiteral("release(1, view)"));
  ClientThread.Beenden();
  EC2RegistrierenTimer.SetEnabled(false);
  Verbindung.Schliessen(); // closes once the commands above have left
  EC2Verbunden = false;
}
