#include "zentralen/ib/IbStation.h"

#include "core/LogBuch.h"
#include "core/StartFensterDienst.h"
#include "plattform/Pfade.h"

#include <QTime>

std::recursive_mutex ProtokolIBLock;

namespace {

QString FehlerText(const QString &Text, quint8 Code) { return Text + QString::number(Code); }

const QString LokBereich = QStringLiteral("Halt Error Lokadresse außerhalb des Bereichs (1 .. 10239)");
const QString QueueVoll = QStringLiteral("Halt Error Queues sind voll, Kommando wurde verworfen");

bool Angenommen(quint8 Code) { return Code == 0 || Code == 0x40 || Code == 0x41 || Code == 0x42; }

quint8 Bits(const std::array<bool, 17> &F, int Von) {
  quint8 B = 0;
  for (int i = 0; i < 8; ++i)
    if (F[size_t(Von + i)]) B |= quint8(1 << i);
  return B;
}

} // namespace

TIBStation::TIBStation(TIBPort &Port, TIBStationsZiel &Ziel)
    : IB1AnmeldenTimer(3000), ClientThread([this] { AbfrageZyklus(); }), FPort(Port), FZiel(Ziel) {
  IB1AnmeldenTimer.OnTimer = [this] { IB1AnmeldenTimerTimer(); };
  ClientThread.SetInterval(PollMs);
  FFlush = TZeitBasis::Instanz().FlushRegistrieren([this] { FPort.Leeren(); });
}

TIBStation::~TIBStation() {
  TZeitBasis::Instanz().FlushEntfernen(FFlush);
  if (FTrennenJob) TZeitBasis::Instanz().Abbrechen(FTrennenJob);
  ClientThread.Beenden();
  IB1AnmeldenTimer.SetEnabled(false);
}

QString TIBStation::VerbindungDatei() const {
  const QString Pfad = ProgrammPfad() + QStringLiteral("Data/Verbindung.ib1");
  const QString Echt = PfadAufloesen(Pfad);
  return Echt.isEmpty() ? Pfad : Echt;
}

// ---- exchanges

bool TIBStation::Austausch(const QByteArray &Befehl, P50x::TDecoder &Antwort, const QString &Name) {
  if (FImAustausch || !FPort.IstOffen()) {
    FZyklusFehler = true;
    return false;
  }
  FImAustausch = true;
  FPort.Verwerfen(); // bytes left from an earlier answer are never read as this one
  const bool Ok = FPort.Schreiben(Befehl) && AntwortLesen(Antwort);
  FImAustausch = false;
  if (Ok) return true;
  FPort.Verwerfen();
  if (!FZyklusFehler && FehlZyklen == 0)
    LogBuchEintrag(QStringLiteral("Intellibox: keine gültige Antwort auf ") + Name, 1);
  FZyklusFehler = true;
  return false;
}

bool TIBStation::AntwortLesen(P50x::TDecoder &Antwort) {
  int Warte = IBVerbunden ? ErstesByteVerbundenMs : ErstesByteAnmeldungMs;
  while (Antwort.Stand() == P50x::TStand::Weiter) {
    const int B = FPort.ByteLesen(Warte);
    if (B < 0) return false;
    Antwort.Byte(quint8(B));
    Warte = NaechstesByteMs;
  }
  return Antwort.Stand() == P50x::TStand::Fertig;
}

bool TIBStation::Ergebnis(const QByteArray &Befehl, quint8 &Code, const QString &Name) {
  P50x::TErgebnis E;
  if (!Austausch(Befehl, E, Name)) return false;
  Code = E.Code;
  return true;
}

// ---- log-on

void TIBStation::Verbinden() {
  if (ClientThread.Laeuft() || IBVerbunden || FTrennenJob) {
    if (FTrennenJob) TZeitBasis::Instanz().Abbrechen(FTrennenJob);
    FTrennenJob = 0;
    PollBeenden();
  }
  IBVerbunden = false;
  if (FPort.IstOffen()) FPort.Schliessen();
  QStringList Hinweise;
  Einstellungen = IBPortLaden(VerbindungDatei(), &Hinweise);
  for (const QString &H : Hinweise) LogBuchEintrag(H, 1);
  IBAnmeldeSchritt = 0;
  IBAnmeldeVersuche = 0;
  FehlZyklen = 0;
  IB1AnmeldenTimer.SetEnabled(true);
}

void TIBStation::IB1AnmeldenTimerTimer() {
  switch (IBAnmeldeSchritt) {
  case 0: {
    if (FPort.ComPortVorhanden(Einstellungen.Port)) {
      QString Fehler;
      QStringList Hinweise;
      if (FPort.Oeffnen(Einstellungen, Fehler, Hinweise)) {
        for (const QString &H : Hinweise) LogBuchEintrag(H, 1);
        IBAnmeldeSchritt = 1;
      } else {
        // Step 0 runs again at the next tick.
        LogBuchEintrag(Einstellungen.Port + QStringLiteral(" : ") + Fehler, 1);
      }
      return;
    }
    IB1AnmeldenTimer.SetEnabled(false);
    const QString Text = Einstellungen.Port + QStringLiteral(" Existiert nicht !!") + QLatin1Char('\r') +
                         QStringLiteral(" Bitte Comport Auswählen");
    StartFensterLogZeile(Text);
    FZiel.Meldung(Text);
    StartFensterVerbergen();
    FZiel.FensterZeigen();
    FZiel.VerbindenFehlgeschlagen();
    return;
  }
  case 1:
    ++IBAnmeldeVersuche;
    StartFensterLogStern();
    if (IBAnmeldeVersuche >= 3) {
      IB1AnmeldenTimer.SetEnabled(false);
      FZiel.VerbindenFehlgeschlagen();
      return;
    }
    if (FPort.IstOffen() && XVer()) {
      ClientThread.Starten();
      IBVerbunden = true;
      FZiel.Protokoll(QStringLiteral("ItellyBox / Twin-Center ist verbunden"));
      FZiel.StatusPanel(1, QStringLiteral("Connected to ") + Einstellungen.Port);
      FZiel.StatusPanel(2, QStringLiteral("IB Serial - ") + VersionTexte[5]);
      FZiel.StationVerbunden();
      IBAnmeldeSchritt = 2;
      IB1AnmeldenTimer.SetInterval(1000);
    }
    return;
  case 2:
    if (IBPowerOnByStart) {
      XPwrOn();
      FZiel.Protokoll(QStringLiteral("XPwrOn"));
      StartFensterLogZeile(QStringLiteral("*") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
                           QStringLiteral("***** PowerOn *****"));
    }
    IBAnmeldeSchritt = 3;
    return;
  case 3:
    XSensOff();
    IBAnmeldeSchritt = 4;
    return;
  case 4:
    FZiel.VerbindenFertig();
    IBAnmeldeSchritt = 5;
    return;
  default:
    IB1AnmeldenTimer.SetEnabled(false);
    StartFensterVerbergen();
    return;
  }
}

bool TIBStation::XVer() {
  P50x::TVersion V;
  if (!Austausch(P50x::XVer(), V, QStringLiteral("XVer"))) return false;
  const QString Texte[6] = {V.Spu(), V.Kpu(), V.Ppu(), V.Lipu(), V.Dnc(), V.Seriennummer()};
  for (int i = 0; i < 6; ++i)
    if (!Texte[i].isEmpty()) VersionTexte[size_t(i)] = Texte[i];
  FZiel.VersionAnzeigen();
  // This answer decides: it carried a serial number or the log-on goes on trying.
  return !Texte[5].isEmpty();
}

// ---- disconnect

void TIBStation::PollBeenden() {
  ClientThread.Beenden();
  BefehlsQueue.clear();
}

void TIBStation::Trennen() {
  if (!IBVerbunden || FTrennenJob) return;
  FZiel.Protokoll(QStringLiteral("Zentrale Getrennt"));
  FZiel.PowerAusSenden();
  FTrennenJob = TZeitBasis::Instanz().Einmal(TrennenWarteMs, [this] {
    FTrennenJob = 0;
    TrennenAbschliessen();
  });
}

void TIBStation::TrennenAbschliessen() {
  PollBeenden();
  IB1AnmeldenTimer.SetEnabled(false);
  FPort.Leeren();
  if (!FPort.Schliessen()) return;
  FZiel.Protokoll(QStringLiteral("Nicht verbunden"));
  StartFensterInfoZeile(QStringLiteral("Nicht verbunden"));
  FZiel.StatusPanel(0, QStringLiteral("Nicht verbunden"));
  FZiel.StationGetrennt();
  IBVerbunden = false;
}

// ---- power

void TIBStation::ZeigePower(int State) {
  if (State != 0 && State != 1) return;
  IBPowerAn = State == 1;
  FZiel.StatusPanel(3, IBPowerAn ? QStringLiteral("Power - ON") : QStringLiteral("Power - OFF"));
  FZiel.PowerAnzeigen(IBPowerAn);
}

void TIBStation::PowerEin() {
  if (IBVerbunden) XPwrOn();
}

void TIBStation::PowerAus() {
  if (!IBVerbunden) return;
  XHalt();
  XPwrOff();
}

void TIBStation::XPwrOn() {
  quint8 Code = 0;
  if (!Ergebnis(P50x::XPwrOn(), Code, QStringLiteral("XPwrOn"))) return;
  if (Code == 0) {
    ZeigePower(1);
    return;
  }
  FZiel.Meldung(Code == 6 ? QStringLiteral("IB Overheating Power Off") : FehlerText(QStringLiteral("Halt Error XPwrOn "), Code));
  ZeigePower(0);
}

void TIBStation::XPwrOff() {
  quint8 Code = 0;
  if (Ergebnis(P50x::XPwrOff(), Code, QStringLiteral("XPwrOff")) && Code == 0) ZeigePower(0);
}

void TIBStation::XHalt() {
  quint8 Code = 0;
  if (Ergebnis(P50x::XHalt(), Code, QStringLiteral("XHalt")) && Code == 0) ZeigePower(0);
}

void TIBStation::XSensOff() {
  quint8 Code = 0;
  Ergebnis(P50x::XSensOff(), Code, QStringLiteral("XSensOff"));
}

// ---- the poll

void TIBStation::AbfrageZyklus() {
  if (FImAustausch) return;
  FZyklusFehler = false;
  XStatus();
  if (!FZyklusFehler && IBPowerAn) {
    XEvent();
    if (!FZyklusFehler && !BefehlsQueue.empty()) {
      TSendenBefehl &Item = BefehlsQueue.front();
      const bool Fertig = Item.Befehl == 1 ? XLok(Item) : XFunc(Item);
      if (Fertig && !BefehlsQueue.empty()) BefehlsQueue.pop_front();
    }
  }
  if (!FZyklusFehler) {
    FehlZyklen = 0;
    return;
  }
  if (++FehlZyklen >= MaxFehlZyklen && IBVerbunden && !FTrennenJob) {
    LogBuchEintrag(QStringLiteral("Intellibox antwortet nicht mehr: Verbindung verloren"), 1);
    FZiel.Protokoll(QStringLiteral("Intellibox antwortet nicht mehr"));
    TrennenAbschliessen();
  }
}

void TIBStation::XStatus() {
  P50x::TStatus S;
  if (!Austausch(P50x::XStatus(), S, QStringLiteral("XStatus"))) return;
  if (S.StopTaste()) FZiel.Protokoll(QStringLiteral("IB/Twin-Center rote Taste wurde gedrückt!"));
  if (S.GoTaste()) FZiel.Protokoll(QStringLiteral("IB/Twin-Center grüne Taste wurde gedrückt!"));
  if (S.Heiss()) {
    if (!IBHeiss) FZiel.Protokoll(QStringLiteral("IB/Twin-Center zu HEIS !!!"));
    FZiel.HeissAnzeigen(true);
    IBHeiss = true;
  } else if (IBHeiss) {
    FZiel.HeissAnzeigen(false);
    FZiel.Protokoll(QStringLiteral("Twin-Center wieder OK"));
    IBHeiss = false;
  }
  IBPowerAn = S.PowerAn();
  FZiel.PowerGemeldet(IBPowerAn);
  FZiel.PowerGemeldet(IBPowerAn);
}

void TIBStation::XEvent() {
  P50x::TEvent E;
  if (!Austausch(P50x::XEvent(), E, QStringLiteral("XEvent"))) return;
  const quint8 B1 = E.Bytes[0], B2 = E.Bytes[1], B3 = E.Bytes[2];
  auto P = [this](const char *Text) { FZiel.Protokoll(QString::fromUtf8(Text)); };
  if (B1 & 0x01) XEvtLok();
  if (FZyklusFehler) return;
  if (B1 & 0x02) FZiel.Protokoll(QStringLiteral("Lok Daten ") + QString::number(B1));
  if (B1 & 0x04) XEvtSen();
  if (FZyklusFehler) return;
  if (B1 & 0x08) {
    P("IB/Twin-Center grüne Taste wurde gedrückt!");
    XStatus();
  }
  if (B1 & 0x10) P("there has been at least one non-PC attempt at changing the status of a reserved Turnout");
  if (B1 & 0x20) XEvtTrn();
  if (FZyklusFehler) return;
  if (B1 & 0x40) {
    P("LSY   1: da war ein Lissy Event");
    XStatus();
  }
  static const char *const Texte2[6] = {"Short on an external Booster!", "Short on Lokmaus bus!",
                                        "Short from IB (internal) booster!",
                                        "Overload or short on PT, C/D or Rail Sync +/- lines!",
                                        "Illegal electrical contact btw PT, C/D or Rail Sync +/- and Poweron tracks!",
                                        "IB overheated!"};
  for (int i = 0; i < 6; ++i)
    if (B2 & (1 << i)) P(Texte2[i]);
  if (B2 & 0x40) XStatus();
  static const char *const Texte3[7] = {"Programming Track Event!",
                                        "RS232 Overflow!",
                                        "Memory Event!",
                                        "Uebernahme einer Lok durch andere Controller!",
                                        "Fremdspannung vorhanden!",
                                        "CV-Meldung eingetroffen, Abfrage mit XEvtPT!",
                                        "Orts- oder Geschwindigkeitsrückmeldung eingetroffen"};
  for (int i = 0; i < 7; ++i)
    if (B3 & (1 << i)) P(Texte3[i]);
}

void TIBStation::XEvtSen() {
  P50x::TEvtSen S;
  if (!Austausch(P50x::XEvtSen(), S, QStringLiteral("XEvtSen"))) return;
  for (const auto &M : S.Module) RMModulSetzen(M.Modul, M.Byte1, M.Byte2);
}

void TIBStation::RMModulSetzen(int Modul, quint8 Byte1, quint8 Byte2) {
  std::lock_guard<std::recursive_mutex> Sperre(ProtokolIBLock);
  if (Modul < 1 || Modul * 16 > FZiel.AnzahlGleiskontakte()) return;
  const int Erster = (Modul - 1) * 16 + 1;
  for (int i = 0; i < 16; ++i) {
    const quint8 B = i < 8 ? Byte1 : Byte2;
    FZiel.SetKontakt(Erster + i, (B >> (7 - i % 8)) & 1);
  }
}

void TIBStation::XEvtTrn() {
  P50x::TEvtTrn T;
  if (!Austausch(P50x::XEvtTrn(), T, QStringLiteral("XEvtTrn"))) return;
  for (const auto &W : T.Weichen)
    if (W.Position >= 0) FZiel.MagnetGemeldet(W.Nummer, W.Position);
}

void TIBStation::XEvtLok() {
  P50x::TEvtLok L;
  if (!Austausch(P50x::XEvtLok(), L, QStringLiteral("XEvtLok"))) return;
  for (const auto &E : L.Loks) {
    TLokDaten D;
    D.Befehl = 1;
    D.Adresse = E.Adresse;
    D.Speed = E.Speed;
    D.Richtung = E.Richtung;
    D.Funktion[0] = E.Licht;
    for (int i = 0; i < 8; ++i) D.Funktion[size_t(i + 1)] = (E.F1bisF8 >> i) & 1;
    if (FZiel.ZugdatenGeladen()) {
      std::lock_guard<std::recursive_mutex> Sperre(ProtokolIBLock);
      FZiel.LokDatenGeaendert(D);
    }
  }
  if (L.Loks.isEmpty()) return;
  const int Adresse = L.Loks.last().Adresse;
  FZiel.Protokoll(QStringLiteral("XEvtLok ") + QString::number(Adresse));
  for (int Zug : FZiel.ZuegeMitFunktionen9_16(Adresse)) XFunc2Sts(Zug, Adresse);
}

void TIBStation::XFunc2Sts(int ZugIndex, int Adresse) {
  if (!IBPowerAn) return;
  P50x::TFunc2Sts F;
  if (!Austausch(P50x::XFunc2Sts(Adresse), F, QStringLiteral("XFunc2Sts"))) return;
  if (F.Code == 0) FZiel.Funktionen9_16Setzen(ZugIndex, F.F9bisF16);
}

// ---- turnouts

void TIBStation::XTrnt(int Nummer, int Position) {
  LogBuchEintrag(QStringLiteral("XTrnt %1 %2").arg(Nummer).arg(Position), 5);
  if (Nummer == 0 || !IBPowerAn) return;
  quint8 Code = 0;
  if (!Ergebnis(P50x::XTrnt(Nummer, Position), Code, QStringLiteral("XTrnt"))) return;
  if (Code == 2) FZiel.Meldung(FehlerText(QStringLiteral("Halt Error Weichenadresse außerhalb des Bereichs (1 .. 4095)"), Code));
  else if (Code == 6) FZiel.Meldung(FehlerText(QStringLiteral("Halt Error abgeschaltet!"), Code));
  else if (Code == 64) FZiel.Meldung(FehlerText(QStringLiteral("Halt Error Die Queue ist fast voll"), Code));
}

// ---- the send queue

void TIBStation::LokSpeed(const TIBZug &Zug) { Anstellen(Zug, false); }
void TIBStation::LokFunk(const TIBZug &Zug) { Anstellen(Zug, true); }

void TIBStation::Anstellen(const TIBZug &Zug, bool Funk) {
  if (Zug.Adresse == 0) return;
  TSendenBefehl Haupt;
  Haupt.Befehl = 1;
  Haupt.Adresse = Zug.Adresse;
  Haupt.Speed = Zug.Speed;
  Haupt.Richtung = Zug.Richtung;
  Haupt.Funktion = Zug.Funktion;
  BefehlsQueue.push_back(Haupt);
  if (Zug.Lokdatenformat != 1) return;
  auto Folge = [&](int Adresse, int Erste) {
    TSendenBefehl F;
    F.Befehl = Funk ? 2 : 1;
    F.Adresse = Adresse;
    F.Speed = Zug.Speed;
    F.Richtung = Zug.Richtung;
    for (int i = 0; i < 4; ++i) F.Funktion[size_t(i + 1)] = Zug.Funktion[size_t(Erste + i)];
    BefehlsQueue.push_back(F);
  };
  Folge(Zug.Folgeadresse1, 5);
  if (Zug.Funktionen9_16) {
    Folge(Zug.Folgeadresse2, 9);
    Folge(Zug.Folgeadresse3, 13);
  }
}

void TIBStation::Abgelehnt(const TSendenBefehl &Item, const QString &Befehl, quint8 Code) {
  const QString Text = Code == 2 ? LokBereich : Code == 11 ? QueueVoll : Befehl + QStringLiteral(" Fehler ");
  LogBuchEintrag(FehlerText(Text, Code) + QStringLiteral(" (") + Befehl + QLatin1Char(' ') +
                     QString::number(Item.Adresse) + QLatin1Char(')'),
                 1);
}

bool TIBStation::XLok(TSendenBefehl &Item) {
  if (Item.Adresse == 0) return true;
  LogBuchEintrag(QStringLiteral("XLOK ") + QString::number(Item.Adresse), 5);
  if (!IBPowerAn) return true;
  quint8 Code = 0;
  const std::array<bool, 4> F{Item.Funktion[1], Item.Funktion[2], Item.Funktion[3], Item.Funktion[4]};
  if (!Ergebnis(P50x::XLok(Item.Adresse, Item.Speed, Item.Richtung, Item.Funktion[0], F), Code, QStringLiteral("XLok")))
    return true;
  if (Angenommen(Code)) {
    XFunc(Item);
    return true;
  }
  if (Code == 11 && ++Item.Wiederholungen <= MaxWiederholungen) return false;
  Abgelehnt(Item, QStringLiteral("XLok"), Code);
  return true;
}

bool TIBStation::XFunc(TSendenBefehl &Item) {
  if (Item.Adresse == 0) return true;
  if (!IBPowerAn) return false;
  quint8 Code = 0;
  if (!Ergebnis(P50x::XFunc(Item.Adresse, Bits(Item.Funktion, 1)), Code, QStringLiteral("XFunc")))
    return ++Item.Wiederholungen > MaxWiederholungen;
  if (Angenommen(Code)) {
    XFunc2(Item);
    return true;
  }
  if (Code != 2 && ++Item.Wiederholungen <= MaxWiederholungen) return false;
  Abgelehnt(Item, QStringLiteral("XFunc"), Code);
  return true;
}

void TIBStation::XFunc2(const TSendenBefehl &Item) {
  quint8 Code = 0;
  if (!Ergebnis(P50x::XFunc2(Item.Adresse, Bits(Item.Funktion, 9)), Code, QStringLiteral("XFunc2"))) return;
  if (Code == 2 || Code == 11) Abgelehnt(Item, QStringLiteral("XFunc2"), Code);
}
