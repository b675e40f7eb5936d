// The fuzz targets over the program's readers and parsers (see FuzzZiele.h).

#include "FuzzZiele.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/ProjektDatei.h"
#include "core/SystemDatei.h"
#include "fahrzeuge/FahrzeugDaten.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/ZugDatei.h"
#include "gleisbild/CarSystemDatei.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/BaumStrom.h"
#include "plattform/Dialoge.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/EcosEinstellungen.h"
#include "zentralen/ecos/EcosParser.h"
#include "zentralen/ecos/EcosZeilen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Accepts every box: OK, Yes, the preset input.
class TAllesAnnehmen : public TDialogDienst {
public:
  TDialogAntwort Zeigen(const TDialogAnfrage &Anfrage) override {
    TDialogAntwort a;
    if (Anfrage.Typ == TDialogTyp::Meldung)
      a.Ergebnis = (Anfrage.Knoepfe & mbYes) && !(Anfrage.Knoepfe & mbOK) ? mrYes : mrOk;
    else
      a.Ergebnis = mrCancel; // no file, folder, colour or font is chosen
    a.Wert = Anfrage.Wert;
    return a;
  }
};

QTemporaryDir *Ordner = nullptr;
const QString Projekt = QStringLiteral("Fuzz");

QString Pfad(const QString &Relativ) { return Ordner->path() + "/" + Relativ; }

void Schreiben(const QString &Datei, const QByteArray &Bytes) {
  QFile f(Datei);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Bytes) != Bytes.size())
    FuzzBefund("cannot write the input file");
}

QByteArray Lesen(const QString &Datei) {
  QFile f(Datei);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return f.readAll();
}

// The program-wide state every reader starts from.
void Grundzustand() {
  DatenInitialisieren();
  EinstellungenInitialisieren();
  ProjektName = Projekt;
  QDir().mkpath(Pfad("Projekte/" + Projekt));
  QDir().mkpath(Pfad("data"));
}

QByteArray Bytes(const uint8_t *d, size_t n) {
  return QByteArray(reinterpret_cast<const char *>(d), qsizetype(n));
}

// ---- plattform
void BaumStrom(const QByteArray &b) {
  // The content kind from the header, so the nodes are reached; and a fixed kind for the checks.
  quint16 inhalt = b.size() >= 12 ? quint16(quint8(b[10]) | (quint8(b[11]) << 8)) : 1;
  for (quint16 k : {inhalt, quint16(BaumFahrzeuge)}) {
    quint16 format = 4711;
    QList<TBaumKnoten> w;
    QString fehler;
    const bool ok = BaumStromLesen(b, k, format, w, &fehler);
    if (!ok && (format != 4711 || !w.isEmpty())) FuzzBefund("failed tree read changed its output");
    if (!ok && fehler.isEmpty()) FuzzBefund("failed tree read without a reason");
    if (ok && BaumStromSchreiben(k, format, w) != b) FuzzBefund("tree read does not round-trip");
  }
  // The record reader over the same bytes, in a mix of reads chosen by the bytes.
  TDatenLeser l(b);
  for (int i = 0; i < 64 && l.Ok() && !l.AmEnde(); ++i) {
    switch (l.U8() % 6) {
    case 0: l.U16(); break;
    case 1: l.U32(); break;
    case 2: l.Text8(); break;
    case 3: l.TextW(); break;
    case 4: l.Bytes(l.U8()); break;
    default: l.Bool(); break;
    }
    if (l.Rest() < 0) FuzzBefund("record reader past the end");
  }
}

void TextDatei(const QByteArray &b) {
  const QString t = Win1252Dekodieren(b);
  if (t.size() != b.size()) FuzzBefund("decoded text length differs");
  if (Win1252Kodieren(t) != b) FuzzBefund("Windows-1252 does not round-trip");
  TTextLeser l;
  l.AusBytes(b);
  const int n = l.AnzahlZeilen();
  if (n > b.size() + 1) FuzzBefund("more lines than bytes");
  for (int i = 0; i < n + 3; ++i) l.ReadLn();
  if (!l.Eof() || !l.ReadLn().isEmpty()) FuzzBefund("line reader past the end gives text");
}

void ZahlenText(const QByteArray &b) {
  const QString t = Win1252Dekodieren(b);
  int code = -1;
  const qint32 v = Val(t, code);
  if (code < 0 || code > t.size() + 1) FuzzBefund("Val code outside the text");
  qint32 w = 0;
  if (TryStrToInt(t, w) != (code == 0)) FuzzBefund("TryStrToInt disagrees with Val");
  if (code == 0 && w != v) FuzzBefund("TryStrToInt value differs from Val");
  try {
    StrToInt(t);
    if (code != 0) FuzzBefund("StrToInt took a bad text");
  } catch (const EConvertError &) {
    if (code == 0) FuzzBefund("StrToInt refused a good text");
  }
  TColor c = 0;
  if (TryStringToColor(t, c)) {
    TColor d = 0;
    if (!TryStringToColor(ColorToString(c), d) || d != c) FuzzBefund("colour text does not round-trip");
  }
  StrToIntDef(t, 7);
}

// ---- core
void SystemDatei(const QByteArray &b) {
  Grundzustand();
  const QString p = Pfad("data/Kalvatron20Parameter.dat");
  Schreiben(p, b);
  const QString vorher = ProjektName;
  const bool ok = SystemDateiLesen();
  if (Lesen(p) != b) FuzzBefund("reading the system file changed it");
  if (ok && !IstEinfacherPfadteil(ProjektName)) FuzzBefund("project name is no plain folder name");
  if (!ok && ProjektName != vorher) FuzzBefund("failed system file read changed the project");
}

void ProjektDatei(const QByteArray &b) {
  Grundzustand();
  EinstellungenAnbindungZuruecksetzen();
  ProjektDateiDatumFestlegen(QStringLiteral("15.12.2026"));
  const QString p = Pfad("Projekte/" + Projekt + "/" + Projekt + ".pro");
  Schreiben(p, b);
  const bool ok = ProjektDateiLesen(p);
  const QByteArray danach = Lesen(p);
  if (!ok && danach != b) FuzzBefund("a failed project settings read changed the file");
  if (ok && danach != b) {
    QStringList z = TextZeilen(Win1252Dekodieren(danach));
    if (z.size() < 36) FuzzBefund("project settings file written back incomplete");
  }
}

// ---- fahrzeuge
void FahrzeugDatensatz(const QByteArray &b) {
  if (b.isEmpty()) return;
  TFahrzeugLadeZustand z;
  z.Format = (quint8(b[0]) & 1) ? FahrzeugFormat23 : FahrzeugFormat22;
  TFahrzeugDaten d = FahrzeugDatenVorgabe(0, 2);
  QString fehler;
  const bool ok = FahrzeugDatenLesen(b.mid(1), d, z, &fehler);
  if (!ok && fehler.isEmpty()) FuzzBefund("failed record read without a reason");
  if (ok) {
    // What was read is written back and read again to the same record.
    TFahrzeugLadeZustand z2;
    z2.Format = FahrzeugFormat23;
    TFahrzeugDaten e = FahrzeugDatenVorgabe(0, 2);
    if (!FahrzeugDatenLesen(FahrzeugDatenSchreiben(d), e, z2)) FuzzBefund("written record does not read");
  }
}

void FahrzeugDatenbank(const QByteArray &b) {
  Grundzustand();
  TFahrzeugBaum baum;
  QString fehler;
  baum.AusStrom(b, QStringLiteral("Fuzz.lda"), &fehler);
  baum.Strom();
}

void ZugDatei(const QByteArray &b) {
  TZugDateiInhalt inhalt;
  QString fehler;
  ZugDateiLesen(TextZeilen(Win1252Dekodieren(b)), inhalt, &fehler);
  ZugDateiZeilen(inhalt);
}

// ---- gleisbild
void CarSystem(const QByteArray &b) {
  TCarSystemDatei d;
  const bool ok = d.LesenAusBytes(b);
  if (!ok && d.Fehler.isEmpty()) FuzzBefund("failed car-system read without a reason");
  TCarSystemDatei::Zeilen(d.Elemente);
}

// ---- haltestellen
void Haltestellen(const QByteArray &b) {
  Grundzustand();
  const QString p = HaltestellenDateiPfad();
  Schreiben(p, b);
  HaltestellenLaden(p);
  if (Lesen(p) != b) FuzzBefund("reading the stops file changed it");
  HaltestellenDateiZeilen();
  HaltestellenLoeschen();
}

QByteArray &HaltestellenVorlage() {
  static QByteArray v;
  return v;
}

void Fahrstrassen(const QByteArray &b) {
  Grundzustand();
  const QString hs = HaltestellenDateiPfad();
  Schreiben(hs, HaltestellenVorlage());
  HaltestellenLaden(hs);
  const QString p = FahrstrassenDateiPfad();
  Schreiben(p, b);
  FahrstrassenLaden(p);
  if (Lesen(p) != b) FuzzBefund("reading the routes file changed it");
  FahrstrassenDateiZeilen();
  HaltestellenLoeschen();
}

// ---- zentralen/ecos
void EcosZeilen(const QByteArray &b) {
  // The first byte sets the size of the reads the bytes arrive in.
  if (b.isEmpty()) return;
  const int stueck = 1 + quint8(b[0]);
  TEcosZeilenSammler s;
  qsizetype summe = 0;
  for (qsizetype i = 1; i < b.size(); i += stueck) {
    for (const QString &z : s.Hinzufuegen(b.mid(i, stueck))) summe += z.size();
    if (s.Rest().size() > TEcosZeilenSammler::MaxZeilenLaenge) FuzzBefund("line tail unbounded");
  }
  if (summe > b.size()) FuzzBefund("more characters than bytes");
}

class TStilleZiel : public TEcosParserZiel {
public:
  void ZeileGenommen(const QString &) override {}
  void Info(const QString &) override {}
  void StationsFehler(const QString &) override {}
  void Senden(const QString &) override { ++Gesendet; }
  void PowerGemeldet(bool, int) override {}
  void S88Gemeldet(int, quint32) override {}
  void LokZeile(TEcosLokMeldung, const QString &) override {}
  void FunktionenBatchFertig() override {}
  void CentraleInfo(const QString &, const QString &, const QString &, const QString &) override {}
  void LokSpeed_Setzen(const QString &, int) override {}
  void LokDir_Setzen(const QString &, int) override {}
  void LokFunc_Setzen(const QString &, int, int) override {}
  void SetzeLokAlsView(const QString &, bool) override {}
  void SetzeLokAlsControl(const QString &, bool) override {}
  void LokProtokol_Einfugen(const QString &, const QString &) override {}
  void ErfassungBeendet(TEcosErfassung, const TEcosEnde &) override {}
  int Gesendet = 0;
};

void EcosParser(const QByteArray &b) {
  if (b.isEmpty()) return;
  const TEcosVariante &v = (quint8(b[0]) % 3) == 0   ? EcosVarianteCS1()
                           : (quint8(b[0]) % 3) == 1 ? EcosVarianteEC1()
                                                     : EcosVarianteEC2();
  TStilleZiel ziel;
  TEcosParser p(v, ziel);
  qint64 uhr = 0;
  p.UhrSetzen([&uhr] { return uhr; });
  TEcosZeilenSammler s;
  const QStringList zeilen = s.Hinzufuegen(b.mid(1) + '\n');
  p.StationsZeilen(zeilen);
  // Every step takes a line or holds an incomplete block; a held block is given up after the
  // hold time, so the queue must run dry within a bounded number of steps.
  const int grenze = 4 * int(zeilen.size()) + 16;
  int schritte = 0;
  while (p.AnzahlZeilen() > 0) {
    if (++schritte > grenze) FuzzBefund("reply parser makes no progress");
    const int vorher = p.AnzahlZeilen();
    p.MeldungenAuswerten();
    if (p.AnzahlZeilen() >= vorher) uhr += TEcosParser::HalteZeitMs + 1;
  }
  if (p.S88Memo().size() > TEcosParser::S88MemoMax) FuzzBefund("S88 list unbounded");
  if (ziel.Gesendet > 4 * int(zeilen.size()) + 16) FuzzBefund("parser sends without end");
}

void EcosVerbindung(const QByteArray &b) {
  Grundzustand();
  const QString p = Pfad("data/Verbindung.ec2");
  Schreiben(p, b);
  TEcosVerbindungsDaten d;
  QString portFehler, fehler;
  const bool ok = EcosVerbindungLesen(p, QStringLiteral("Verbindung mit ECOS 2  erstellt "), d, portFehler, &fehler);
  if (Lesen(p) != b) FuzzBefund("reading the connection settings changed the file");
  if (ok && (d.Port < 1 || d.Port > 65535)) FuzzBefund("port outside 1..65535");
}

struct TZiel {
  const char *Name;
  void (*Lauf)(const QByteArray &);
};

const TZiel Ziele[] = {
    {"baumstrom", BaumStrom},
    {"textdatei", TextDatei},
    {"zahlen", ZahlenText},
    {"systemdatei", SystemDatei},
    {"projektdatei", ProjektDatei},
    {"fahrzeugdaten", FahrzeugDatensatz},
    {"fahrzeugdatenbank", FahrzeugDatenbank},
    {"zugdatei", ZugDatei},
    {"carsystem", CarSystem},
    {"haltestellen", Haltestellen},
    {"fahrstrassen", Fahrstrassen},
    {"ecoszeilen", EcosZeilen},
    {"ecosparser", EcosParser},
    {"ecosverbindung", EcosVerbindung},
};

} // namespace

void FuzzBefund(const char *Text) {
  std::fprintf(stderr, "FUZZ FINDING: %s\n", Text);
  std::fflush(stderr);
  std::abort();
}

void FuzzUmgebungAnlegen() {
  static bool fertig = false;
  if (fertig) return;
  fertig = true;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  static QTemporaryDir laufzeit;
  qputenv("XDG_RUNTIME_DIR", laufzeit.path().toLocal8Bit());
  static int argc = 1;
  static char name[] = "kalvatron-fuzz";
  static char *argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  TZeitBasis::Instanz().VirtuellSetzen(true);
  static TAllesAnnehmen dialoge;
  DialogDienstSetzen(&dialoge);
  Ordner = new QTemporaryDir;
  ProgrammPfadSetzen(Ordner->path());
  Grundzustand();
  // A stops file for the routes target: the checked-in golden one when the source tree is there.
  QFile g(QStringLiteral(KALVATRON_QUELLPFAD "/tests/haltestellen/golden/Haltestellen.hs2"));
  if (g.open(QIODevice::ReadOnly)) HaltestellenVorlage() = g.readAll();
}

bool FuzzZielAusfuehren(const QString &Name, const uint8_t *Daten, size_t Groesse) {
  FuzzUmgebungAnlegen();
  for (const TZiel &z : Ziele)
    if (Name == QLatin1String(z.Name)) {
      z.Lauf(Bytes(Daten, Groesse));
      return true;
    }
  return false;
}

const char *const *FuzzZielNamen() {
  static const char *namen[std::size(Ziele) + 1] = {};
  for (size_t i = 0; i < std::size(Ziele); ++i) namen[i] = Ziele[i].Name;
  return namen;
}
