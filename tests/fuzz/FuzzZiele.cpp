// The fuzz targets over the program's readers and parsers (see FuzzZiele.h).

#include "FuzzZiele.h"
#include "../fixtures/Cs2StillesZiel.h"
#include "../fixtures/EcosStationTestZugang.h"
#include "../fixtures/EcosStillesZiel.h"
#include "../fixtures/P50xPruefung.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/EinstellungenDienst.h"
#include "core/ProjektDatei.h"
#include "core/ProjektDateiFormat.h"
#include "core/SystemDatei.h"
#include "fahrzeuge/FahrzeugDaten.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/HomepageSeite.h"
#include "fahrzeuge/ZugDateiFormat.h"
#include "gleisbild/CarSystemDatei.h"
#include "gleisbild/GleisKontaktListe.h"
#include "ablauf/AblaufSteuerungDatei.h"
#include "ablauf/FahrplanDaten.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/Start.h"
#include "gleisbild/GleisplanDatei.h"
#include "gleisbild/GleisplanFormat.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/HaltestellenFormat.h"
#include "plattform/BaumStrom.h"
#include "plattform/Dialoge.h"
#include "plattform/Klang.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/ProtokolCS1Form.h"
#include "zentralen/cs2/ProtokolCS2Form.h"
#include "zentralen/ecos/ProtokolEC1Form.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/cs2/Cs2Frame.h"
#include "zentralen/cs2/Cs2Konfiguration.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosLokListe.h"
#include "zentralen/ecos/EcosMagnetListe.h"
#include "zentralen/ecos/EcosVariante.h"
#include "zentralen/ecos/EcosParser.h"
#include "zentralen/ecos/EcosZeilen.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTextDocument>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPlainTextEdit>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Accepts every box: OK, Yes, the preset input. Counts the boxes.
class TAllesAnnehmen : public TDialogDienst {
public:
  TDialogAntwort Zeigen(const TDialogAnfrage &Anfrage) override {
    ++Anzahl;
    TDialogAntwort a;
    if (Anfrage.Typ == TDialogTyp::Meldung)
      a.Ergebnis = (Anfrage.Knoepfe & mbYes) && !(Anfrage.Knoepfe & mbOK) ? mrYes : mrOk;
    else
      a.Ergebnis = mrCancel; // no file, folder, colour or font is chosen
    a.Wert = Anfrage.Wert;
    return a;
  }
  qint64 Anzahl = 0;
};

TAllesAnnehmen *Boxen = nullptr;

QTemporaryDir *Ordner = nullptr;
const QString Projekt = QStringLiteral("Fuzz");

QString Pfad(const QString &Relativ) { return Ordner->path() + "/" + Relativ; }

void Schreiben(const QString &Datei, const QByteArray &Bytes) {
  QFile f(Datei);
  // the folders are made once; only when a reader took one away is it made again
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    QDir().mkpath(QFileInfo(Datei).path());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) FuzzBefund("cannot open the input file");
  }
  if (f.write(Bytes) != Bytes.size()) FuzzBefund("cannot write the input file");
}

QByteArray Lesen(const QString &Datei) {
  QFile f(Datei);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return f.readAll();
}

// The program-wide state every reader starts from.
void Grundzustand() {
  DatenInitialisieren();
  GleisBildDatenInitialisieren();
  EinstellungenInitialisieren();
  ProjektName = Projekt;
}

void FuzzOrdnerAnlegen() {
  QDir().mkpath(Pfad("Projekte/" + Projekt));
  QDir().mkpath(Pfad("Data"));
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
  const QString p = Pfad("Data/Kalvatron20Parameter.dat");
  Schreiben(p, b);
  const QString vorher = ProjektName;
  const bool ok = SystemDateiLesen();
  if (Lesen(p) != b) FuzzBefund("reading the system file changed it");
  if (ok && !IstEinfacherPfadteil(ProjektName)) FuzzBefund("project name is no plain folder name");
  if (!ok && ProjektName != vorher) FuzzBefund("failed system file read changed the project");
  // The read makes the folder of the project it names: taken away again, or a long run would fill
  // Projekte with thousands of them and every case-blind path lookup would list them all.
  if (ok && ProjektName != Projekt && ProjektName.compare(Projekt, Qt::CaseInsensitive) != 0)
    QDir(Pfad("Projekte/" + ProjektName)).removeRecursively();
}

void ProjektDatei(const QByteArray &b) {
  Grundzustand();
  EinstellungenDienstSetzen(nullptr);
  ProjektDateiDatumFestlegen(QStringLiteral("15.12.2026"));
  const QString p = Pfad("Projekte/" + Projekt + "/" + Projekt + ".pro");
  Schreiben(p, b);
  // The record reader alone: a stop gives its error at a position line, each field error lies
  // before it, and the store is not touched.
  const qint32 typVorher = CentraleTyp;
  const qint32 kontakteVorher = AnzahlGleiskontakte;
  const TProjektDateiInhalt inhalt = ProjektDateiInhaltLesen(TextZeilen(Win1252Dekodieren(b)), ProgrammVersionNr);
  if (inhalt.Abbruch && (inhalt.Abbruch->Meldung.isEmpty() ||
                         !QList<int>{12, 20, 34, 35}.contains(inhalt.Abbruch->Zeile)))
    FuzzBefund("project settings record stopped without its error or not at a position line");
  for (const TProjektDateiFehler &f : inhalt.Fehler)
    if (f.Feld.isEmpty() || f.Zeile < 3 || f.Zeile > 28 || (inhalt.Abbruch && f.Zeile >= inhalt.Abbruch->Zeile))
      FuzzBefund("project settings field error outside the lines read");
  if (CentraleTyp != typVorher || AnzahlGleiskontakte != kontakteVorher)
    FuzzBefund("the project settings record reader changed the store");
  const bool ok = ProjektDateiLesen(p);
  if (ok == bool(inhalt.Abbruch)) FuzzBefund("the project settings read and its record disagree");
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
  // The record reader alone: a stopped reading and every bad field have their text, and the load
  // keeps exactly the stops the record holds.
  const THaltestellenDateiInhalt inhalt = HaltestellenDateiLesen(TextZeilen(Win1252Dekodieren(b)));
  if (inhalt.Abbruch && inhalt.Abbruch->Text.isEmpty()) FuzzBefund("stopped stops read without a reason");
  for (const THaltestelleSatz &h : inhalt.Haltestellen)
    for (const THaltestellenLeseFehler &f : h.Fehler)
      if (f.Text.isEmpty()) FuzzBefund("stop field error without a text");
  const bool ok = HaltestellenLaden(p);
  if (ok == bool(inhalt.Abbruch)) FuzzBefund("the stops load and its record disagree");
  if (HaltestelleListe.size() != inhalt.Haltestellen.size()) FuzzBefund("the stops load made other stops than read");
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
  const TFahrstrassenDateiInhalt inhalt = FahrstrassenDateiLesen(TextZeilen(Win1252Dekodieren(b)));
  if ((inhalt.Abschnitt1Abbruch && inhalt.Abschnitt1Abbruch->Text.isEmpty()) ||
      (inhalt.Abschnitt2Abbruch && inhalt.Abschnitt2Abbruch->Text.isEmpty()))
    FuzzBefund("stopped routes read without a reason");
  if (inhalt.Abschnitt1Abbruch && (inhalt.Abschnitt2Abbruch || !inhalt.Abschnitt2.isEmpty()))
    FuzzBefund("routes read on after section 1 stopped");
  const bool ok = FahrstrassenLaden(p);
  if (ok && (inhalt.Abschnitt1Abbruch || inhalt.Abschnitt2Abbruch)) FuzzBefund("a stopped routes read loaded");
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

void EcosParser(const QByteArray &b) {
  if (b.isEmpty()) return;
  const TEcosVariante &v = (quint8(b[0]) % 3) == 0   ? EcosVarianteCS1()
                           : (quint8(b[0]) % 3) == 1 ? EcosVarianteEC1()
                                                     : EcosVarianteEC2();
  TEcosStillesZiel ziel;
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
  const QString p = Pfad("Data/Verbindung.ec2");
  Schreiben(p, b);
  TStationsVerbindungsDaten d;
  QString portFehler, fehler;
  const bool ok = VerbindungsDateiLesen(p, QStringLiteral("Verbindung mit ECOS 2  erstellt "), d, portFehler, &fehler);
  if (Lesen(p) != b) FuzzBefund("reading the connection settings changed the file");
  if (ok && (d.Port < 1 || d.Port > 65535)) FuzzBefund("port outside 1..65535");
}

// ---- the whole program, for the readers that fill windows (started once, on first use)
void ProgrammAnlegen() {
  static bool gestartet = false;
  if (gestartet) return;
  gestartet = true;
  // the installed data files, as the program folder of an installation holds them
  const QString quelle = QStringLiteral(KALVATRON_QUELLPFAD "/data");
  QDirIterator it(quelle, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString d = it.next();
    const QString ziel = Pfad("Data/" + QDir(quelle).relativeFilePath(d));
    QDir().mkpath(QFileInfo(ziel).path());
    QFile::copy(d, ziel);
  }
  ProgrammStarten({QStringLiteral("Kalvatron")});
  // The windows go before the application object at the end of the run.
  std::atexit([] { FensterFreigeben(); });
  ProjektName = Projekt;
  QDir().mkpath(Pfad("Projekte/" + Projekt));
}

// A write-and-read check costs more than the read: it runs on every good read of the first
// inputs and then on every 16th, so that a long run still checks many of them.
bool RundeFaellig() {
  static qint64 n = 0;
  return ++n <= 4096 || n % 16 == 0;
}

// ---- gleisbild: the plan file
void Gleisplan(const QByteArray &b) {
  ProgrammAnlegen();
  const QString p = Pfad("Projekte/" + Projekt + "/" + Projekt + ".da2");
  Schreiben(p, b);
  const qint64 boxen = Boxen->Anzahl;
  const bool ok = Open_Gleisplan(p);
  if (Lesen(p) != b) FuzzBefund("reading the plan changed it");
  if (ok == GleisplanLadeFehler) FuzzBefund("plan read result and error flag disagree");
  // The record reader by itself gives the same verdict as the whole load.
  QStringList zeilen;
  if (!TextDateiLesen(p, zeilen)) FuzzBefund("the plan written cannot be read");
  if (GleisplanLesen(zeilen, GleisBildSpalten, GleisBildZeilen).Fehlerfrei() != ok)
    FuzzBefund("plan record reader and plan load disagree");
  if (!ok && Boxen->Anzahl == boxen) FuzzBefund("failed plan read without a box");
  if (!ok && GleisplanSicherGeladen()) FuzzBefund("damaged plan counts as safely loaded");
  if (ok && RundeFaellig()) {
    // What was read is saved, read again and saved again to the same bytes.
    const QString p1 = Pfad("Projekte/" + Projekt + "/runde1.da2");
    const QString p2 = Pfad("Projekte/" + Projekt + "/runde2.da2");
    QString fehler;
    if (!Save_Gleisplan(p1, &fehler)) FuzzBefund("a plan that was read cannot be saved");
    if (!Open_Gleisplan(p1)) FuzzBefund("a saved plan does not read");
    if (!Save_Gleisplan(p2, &fehler)) FuzzBefund("a plan read from its own save cannot be saved");
    if (Lesen(p1) != Lesen(p2)) FuzzBefund("plan does not survive save and read");
  }
  GleisplanLoeschen();
}

// ---- ablauf: the sequence-program file
void AblaufSteuerung(const QByteArray &b) {
  ProjektName = Projekt;
  const QString p = Pfad("Projekte/" + Projekt + "/" + Projekt + ".Ab3");
  Schreiben(p, b);
  // The reader alone, into a tree that already holds a program: a failed read leaves it.
  TAblaufBaum baum;
  baum.Anhaengen(nullptr)->Daten.Name = QStringLiteral("Vorher");
  const QByteArray vorher = AblaufBaumStrom(baum);
  QString fehler;
  const bool ok = AblaufBaumLesen(p, baum, &fehler);
  if (!ok && fehler.isEmpty()) FuzzBefund("failed sequence read without a reason");
  if (!ok && AblaufBaumStrom(baum) != vorher) FuzzBefund("failed sequence read changed the tree");
  if (ok && RundeFaellig()) {
    const QByteArray s1 = AblaufBaumStrom(baum);
    TAblaufBaum zweit;
    if (!AblaufBaumAusStrom(s1, zweit, &fehler)) FuzzBefund("written sequence tree does not read");
    if (AblaufBaumStrom(zweit) != s1) FuzzBefund("sequence tree does not survive write and read");
  }
  // The editor's open over the same file: refuses it exactly when the reader does.
  bool geworfen = false;
  try {
    Open_AblaufSteuerung();
  } catch (const EAblaufDateiFehler &f) {
    geworfen = true;
    if (f.Text().isEmpty()) FuzzBefund("sequence open error without a text");
  }
  if (geworfen == ok) FuzzBefund("sequence open and reader disagree");
  if (geworfen && !AblaufSteuerungEditor.Baum.Wurzeln().isEmpty()) FuzzBefund("refused sequence file left a tree");
  if (Lesen(p) != b) FuzzBefund("reading the sequence file changed it");
  AblaufSteuerungEditor.Baum.Leeren();
}

// ---- zentralen/ecos: list files, function tables, address and name replies
void EcosLokListe(const QByteArray &b) {
  // The ECoS 2 keeps 28 functions per locomotive, the others 16: both readers see every input.
  for (const int N : {16, 28}) {
    QList<TZentraleLokEintrag> liste = EcosLokBeispielListe();
    const QByteArray vorher = EcosLokListeSchreiben(liste, N);
    QString fehler;
    const bool ok = EcosLokListeLesen(b, N, liste, &fehler);
    if (!ok && fehler.isEmpty()) FuzzBefund("failed locomotive list read without a reason");
    if (!ok && EcosLokListeSchreiben(liste, N) != vorher) FuzzBefund("failed locomotive list read changed the list");
    if (!ok) continue;
    for (const TZentraleLokEintrag &l : liste)
      if (l.Angemeldet || l.View || l.Control) FuzzBefund("locomotive list read kept a mark of an earlier run");
    const QByteArray s1 = EcosLokListeSchreiben(liste, N);
    QList<TZentraleLokEintrag> zweit;
    if (!EcosLokListeLesen(s1, N, zweit, &fehler)) FuzzBefund("written locomotive list does not read");
    if (zweit.size() != liste.size() || EcosLokListeSchreiben(zweit, N) != s1)
      FuzzBefund("locomotive list does not survive write and read");
  }
}

QByteArray MagnetListeText(const QList<TEcosMagRecord> &l) { return MagnetArtListeSchreiben(l); }

void EcosMagnetListe(const QByteArray &b) {
  QList<TEcosMagRecord> liste = MagnetArtBeispielListe();
  const QByteArray vorher = MagnetListeText(liste);
  QString fehler;
  const bool ok = MagnetArtListeLesen(b, liste, &fehler);
  if (!ok && fehler.isEmpty()) FuzzBefund("failed accessory list read without a reason");
  if (!ok && MagnetListeText(liste) != vorher) FuzzBefund("failed accessory list read changed the list");
  if (!ok) return;
  for (const TEcosMagRecord &m : liste)
    if (m.AufGleisplan) FuzzBefund("accessory list read set the track-plan mark");
  const QByteArray s1 = MagnetListeText(liste);
  QList<TEcosMagRecord> zweit;
  if (!MagnetArtListeLesen(s1, zweit, &fehler) || MagnetListeText(zweit) != s1)
    FuzzBefund("accessory list does not survive write and read");
  // The table from accessory numbers to ids takes only numbers 1..250.
  static TEcosMagRecord tabelle[MagnetArtTabellenGroesse];
  MagnetArtTabelleLeeren(tabelle);
  MagnetArtTabelleFuellen(tabelle, liste);
  if (!MagnetArtSchaltID(tabelle, 0).isEmpty() || !MagnetArtSchaltID(tabelle, MagnetArtHoechsteNr + 1).isEmpty())
    FuzzBefund("accessory table switches a number outside 1..250");
  // A later entry with the same number wins.
  QString erwartet[MagnetArtTabellenGroesse];
  for (const TEcosMagRecord &m : liste)
    if (m.Adresse >= 1 && m.Adresse <= MagnetArtHoechsteNr) erwartet[m.Adresse] = m.ID;
  for (int nr = 1; nr <= MagnetArtHoechsteNr; ++nr) {
    const QString &id = erwartet[nr];
    const QString soll = id.isEmpty() || id == QLatin1String("00000") ? QString() : id;
    if (MagnetArtSchaltID(tabelle, nr) != soll) FuzzBefund("accessory table does not follow the list");
  }
}

void LokFunktionTabellePruefen(const TEcosVariante &v, const QByteArray &b) {
  const QString p = Pfad("Data/" + QString::fromLatin1(v.FunktionsDatei).section('\\', -1));
  Schreiben(p, b);
  const QString tabellePfad = PfadAufloesen(QString::fromLatin1(v.FunktionsDatei));
  if (!QFileInfo::exists(tabellePfad)) FuzzBefund("function table file not found");
  TLokFunktionTabelle t;
  if (!LokFunktionTabelleLesen(TDateiPfad(tabellePfad), t)) FuzzBefund("function table file does not read");
  if (Lesen(p) != b) FuzzBefund("reading the function table changed it");
  // The table as the file's lines give it.
  QStringList zeilen;
  if (!TextDateiLesen(tabellePfad, zeilen)) FuzzBefund("function table file does not read as lines");
  const TLokFunktionTabelle ausZeilen = LokFunktionTabelleAusZeilen(zeilen);
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].Code != ausZeilen[i].Code || t[i].Name != ausZeilen[i].Name)
      FuzzBefund("the function table read from its file differs from its lines");
  TZentraleLokEintrag lok;
  int f = 1;
  for (const TLokFunktionEintrag &e : t) {
    if (e.Code.size() > 4) FuzzBefund("function code longer than 4 characters");
    QString name;
    if (e.Code.size() == 4 && e.Code.trimmed() == e.Code && !LokFunktionName(t, e.Code, name))
      FuzzBefund("function code of the table not found");
    // The station's function-existence value with this code, as the locomotive import applies it.
    const QString wert = QString::number(f) + "," + e.Code;
    if (EcosFunktionAnwenden(lok, v.LokFunktionen, t, wert)) {
      int fn = 0;
      QString code;
      if (!EcosFunktionWertLesen(wert, fn, code) || fn != f) FuzzBefund("function value applied that does not read");
      if (lok.FunktionVorhanden[size_t(f)] == (code.startsWith('-') || code.startsWith('0')))
        FuzzBefund("function flag does not follow its code");
    }
    f = f % v.LokFunktionen + 1;
  }
}

void LokFunktionen(const QByteArray &b) {
  // The function symbol table as the window of a station reads it: data\Lokfuntion.<station>. The
  // station by the input's length, so that each input costs one file and all three are reached.
  const TEcosVariante *v[] = {&EcosVarianteCS1(), &EcosVarianteEC1(), &EcosVarianteEC2()};
  LokFunktionTabellePruefen(*v[b.size() % 3], b);
}

// ---- zentralen: a downloaded Central Station 2 configuration file and its settings file
void Cs2Konfig(const QByteArray &b) {
  // As lokomotive.cs2 from the station: stored byte for byte, shown line by line in the memo.
  ProgrammAnlegen();
  if (!ProtokolCS2Form) FuzzBefund("no Central Station 2 window");
  TProtokolCS2Form &w = *ProtokolCS2Form;
  w.Station.CS2ProjektName = Projekt;
  const QString datei = Pfad("Projekte/" + Projekt + "/lokomotive.cs2");
  QString fehler;
  if (!TCs2Konfiguration::Speichern(datei, b, &fehler)) FuzzBefund("storing a configuration file failed");
  if (Lesen(datei) != b) FuzzBefund("the stored configuration file differs from the bytes");
  const QStringList zeilen = Cs2KonfigurationsZeilen(b);
  w.LokLadenMemo->clear();
  w.LokLadenMemo->appendPlainText(QStringLiteral("vorher"));
  w.LokdatenAuslocomotive();
  QElapsedTimer warten;
  warten.start();
  while (w.LokLadenMemo->Ausstehend() > 0 && warten.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  if (w.LokLadenMemo->Ausstehend() > 0) FuzzBefund("the stored list was not shown within 10 s");
  if (w.LokLadenMemo->blockCount() < 1 + zeilen.size()) FuzzBefund("the memo lost lines of the file");
  // Lines without line or paragraph separators of their own come back as they are.
  bool schlicht = true;
  for (const QString &z : zeilen)
    for (const QChar c : z)
      if (c == QLatin1Char('\r') || c.unicode() == 0x2028 || c.unicode() == 0x2029 || c.unicode() == 0x0B ||
          c.unicode() == 0x0C || c.unicode() == 0 || c.unicode() == 0xA0) // the memo gives U+00A0 back as a blank
        schlicht = false;
  if (schlicht && w.LokLadenMemo->toPlainText() != (QStringList{QStringLiteral("vorher")} + zeilen).join('\n'))
    FuzzBefund("the memo does not hold the file's lines");

  // As Verbindung.cs2: the shared reader with this window's title and port; a failed read
  // changes nothing, and the file is never changed by reading it.
  const QString p = Pfad("Data/Verbindung.cs2");
  Schreiben(p, b);
  TCs2StillesZiel ziel;
  TCs2Station s(ziel);
  s.CS2Ip = QStringLiteral("vorher");
  s.CS2Port = 4711;
  s.MagnetArtImmerEinlesen = true;
  QString portFehler;
  const bool ok = s.Verbindung_Einlesen(portFehler);
  if (Lesen(p) != b) FuzzBefund("reading the connection settings changed the file");
  if (!ok && (s.CS2Ip != QLatin1String("vorher") || s.CS2Port != 4711 || s.LoksImmerEinlesen || !s.MagnetArtImmerEinlesen))
    FuzzBefund("a failed read changed the settings");
  if (s.CS2Port < 1 || s.CS2Port > 65535) FuzzBefund("port outside 1..65535");
  if (!portFehler.isEmpty() && s.CS2Port != 4711) FuzzBefund("a port line that is no port changed the port");
}

void Cs2Frames(const QByteArray &b) {
  // The station's byte stream, cut into reads of the first byte's length (0: one read): the same
  // frames as from one read, every byte a frame's, dropped or waiting, less than two frames
  // waiting, every frame one the bus can carry, every report in its range.
  if (b.isEmpty()) return;
  const int stueck = quint8(b[0]);
  const QByteArray strom = b.mid(1);
  TCs2Sammler ganz;
  const std::vector<CS2Frame> soll = ganz.Anhaengen(strom);
  if (qint64(soll.size()) * CS2FrameLaenge + ganz.Verworfen() + ganz.Rest() != strom.size())
    FuzzBefund("assembler lost or invented bytes");
  if (ganz.Rest() >= 2 * CS2FrameLaenge || (ganz.ImTakt() && ganz.Rest() >= CS2FrameLaenge))
    FuzzBefund("assembler keeps a frame it could give");
  for (const CS2Frame &f : soll)
    if (!Cs2FrameMoeglich(f.data())) FuzzBefund("assembler gave a frame that cannot be one");
  TCs2StillesZiel ziel;
  TCs2Station station(ziel);
  TCs2Sammler geteilt;
  std::vector<CS2Frame> ist;
  for (int i = 0; i < strom.size(); i += stueck ? stueck : int(strom.size())) {
    const QByteArray teil = strom.mid(i, stueck ? stueck : strom.size());
    for (const CS2Frame &f : geteilt.Anhaengen(teil)) ist.push_back(f);
    station.Empfangen(teil);
    if (station.Rest() >= 2 * CS2FrameLaenge) FuzzBefund("kernel keeps two whole frames unread");
  }
  if (ist != soll) FuzzBefund("reads cut differently gave other frames");
  for (const CS2Frame &f : soll) {
    const TCs2Meldung m = Cs2Dekodieren(f);
    switch (m.Art) {
    case TCs2Meldung::SpeedAntwort:
      if (m.Wert < 0 || m.Wert > 65535 / 9) FuzzBefund("speed out of range");
      [[fallthrough]];
    case TCs2Meldung::Richtung:
    case TCs2Meldung::FunktionAntwort:
      if (m.Adresse < 1 || m.Adresse > 0x3FFF) FuzzBefund("locomotive address out of range");
      break;
    case TCs2Meldung::Zubehoer:
      if (m.Adresse < 1 || m.Adresse > 2048 || (m.Wert != 0 && m.Wert != 1)) FuzzBefund("accessory report out of range");
      break;
    case TCs2Meldung::PingAntwort:
      if (m.Id.size() != 4) FuzzBefund("device id is not four hex digits");
      break;
    default: break;
    }
  }
}

// A configuration download whose HTTP answer is the input, from a server on this machine: it ends
// once, within its deadline; a stored file is one the station could have written, never larger than
// the cap, and any other end leaves the file that was there.
void Cs2Http(const QByteArray &b) {
  static QTcpServer *server = nullptr;
  static QByteArray antwort;
  if (!server) {
    server = new QTcpServer;
    if (!server->listen(QHostAddress::LocalHost, 0)) FuzzBefund("no port for the HTTP server");
    QObject::connect(server, &QTcpServer::newConnection, [] {
      while (QTcpSocket *s = server->nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
          s->setProperty("kopf", s->property("kopf").toByteArray() + s->readAll());
          if (!s->property("kopf").toByteArray().contains("\r\n\r\n") || s->property("fertig").toBool()) return;
          s->setProperty("fertig", true);
          s->write(antwort);
          s->disconnectFromHost();
        });
      }
    });
  }
  antwort = b;
  const QString datei = Pfad("Projekte/" + Projekt + "/lokomotive.cs2");
  const QByteArray vorher = "[lokomotive]\nlokomotive\n .name=vorher\n";
  Schreiben(datei, vorher);
  // One downloader for every input (its network manager is dear to make).
  static TCs2Konfiguration k;
  static int enden = 0, ergebnis = -1;
  static const bool verbunden = [] {
    QObject::connect(&k, &TCs2Konfiguration::Fertig, [](int e, auto &&...) { ++enden, ergebnis = e; });
    return true;
  }();
  (void)verbunden;
  enden = 0;
  ergebnis = -1;
  k.Laden(QStringLiteral("127.0.0.1"), QStringLiteral("lokomotive.cs2"), datei, server->serverPort(), 2000, 3000);
  QElapsedTimer uhr;
  uhr.start();
  while (enden == 0 && uhr.elapsed() < 8000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    TZeitBasis::Instanz().Vorruecken(5);
  }
  QCoreApplication::processEvents();
  if (enden != 1) FuzzBefund("the download did not end exactly once");
  const QByteArray jetzt = Lesen(datei);
  if (ergebnis == 1) {
    if (!Cs2DateiForm(QStringLiteral("lokomotive.cs2"), jetzt)) FuzzBefund("a stored file without the file's shape");
    if (jetzt.size() > TCs2Konfiguration::MaxBytes || jetzt.size() > b.size()) FuzzBefund("stored more than was sent");
    if (!b.startsWith("HTTP/")) FuzzBefund("stored an answer that is no HTTP answer");
  } else if (jetzt != vorher) {
    FuzzBefund("a failed download changed the stored file");
  }
}

void P50xAntworten(const QByteArray &b) {
  // The box's answers to each command the poll decodes, and the connection settings file.
  const QString Grund = P50xPruefen(b);
  if (!Grund.isEmpty()) FuzzBefund(qPrintable(Grund));
}

void EcosAntworten(const QByteArray &b) {
  // The station's reply lines to the address, name and locomotive queries, as the assembler cuts them.
  TEcosZeilenSammler s;
  const QStringList zeilen = s.Hinzufuegen(b + '\n');
  QList<TEcosMagRecord> magnete;
  for (const QString &z : zeilen) {
    QString id;
    int nr = 0;
    if (MagAdressZeileLesen(z, id, nr)) {
      if (id.isEmpty() || id.contains(' ')) FuzzBefund("accessory id is empty or more than a word");
      TEcosMagRecord m;
      m.ID = id;
      m.Adresse = nr;
      magnete.append(m);
    }
    QString name;
    if (MagNamenZeileLesen(z, id, name)) {
      if (id.isEmpty() || id.contains(' ')) FuzzBefund("accessory name line with a bad id");
      for (TEcosMagRecord &m : magnete)
        if (m.ID == id) m.Name = name;
    }
    TZentraleLokEintrag lok;
    if (EcosLokZeileLesen(z, lok) && lok.ID.size() != 4) FuzzBefund("locomotive id is not 4 characters");
    int funktion = 0;
    QString code;
    if (EcosFunktionWertLesen(z, funktion, code) && code != code.trimmed()) FuzzBefund("function code not trimmed");
    EcosFunktionAnwenden(lok, TZentraleLokEintrag::MaxFunktionen, TLokFunktionTabelle(), z);
    EcosBeschreibungAnwenden(lok, z);
  }
  // What the replies gave survives the list files, as far as Windows-1252 (the files' code) holds it:
  // a character outside it is kept as "?".
  auto W = [](const QString &t) { return Win1252Dekodieren(Win1252Kodieren(t)); };
  QList<TEcosMagRecord> magZurueck;
  if (!MagnetArtListeLesen(MagnetArtListeSchreiben(magnete), magZurueck) || magZurueck.size() != magnete.size())
    FuzzBefund("accessories from the station do not survive the list file");
  for (qsizetype i = 0; i < magnete.size(); ++i)
    if (magZurueck[i].ID != W(magnete[i].ID) || magZurueck[i].Adresse != magnete[i].Adresse ||
        magZurueck[i].Name != W(magnete[i].Name))
      FuzzBefund("accessory from the station changed in the list file");
  for (const bool zusammen : {false, true}) {
    int kandidaten = -1;
    const QList<TZentraleLokEintrag> loks = EcosLokListeAusZeilen(zeilen, zusammen, &kandidaten);
    if (kandidaten < loks.size() || kandidaten > zeilen.size()) FuzzBefund("locomotive import miscounts its lines");
    QList<TZentraleLokEintrag> zurueck;
    if (!EcosLokListeLesen(EcosLokListeSchreiben(loks, 28), 28, zurueck) || zurueck.size() != loks.size())
      FuzzBefund("locomotives from the station do not survive the list file");
    for (qsizetype i = 0; i < loks.size(); ++i)
      if (zurueck[i].ID != W(loks[i].ID) || zurueck[i].Adresse != loks[i].Adresse || zurueck[i].Name != W(loks[i].Name))
        FuzzBefund("locomotive from the station changed in the list file");
  }
}


// ---- plattform: a sound file, decoded and resampled as the sound device does it
void Klang(const QByteArray &b) {
  // The rate it is resampled to comes from the length, so that the resampler runs up and down.
  static const int Raten[] = {44100, 48000, 22050, 8000, 96000};
  const int ziel = Raten[size_t(b.size()) % std::size(Raten)];
  const TKlangDekodiert r = KlangDekodierenAusBytes(b, ziel);
  if (r.Fehler != TKlangFehler::Keiner) {
    if (!r.Stereo.empty()) FuzzBefund("a refused sound keeps samples");
    if (r.Fehler == TKlangFehler::Rate && r.Rate >= KlangRateMin && r.Rate <= KlangRateMax)
      FuzzBefund("a rate inside the bounds was refused");
    if (KlangFehlerText(QStringLiteral("x.wav"), r).isEmpty()) FuzzBefund("a refused sound has no log-book line");
    return;
  }
  if (r.Rate < KlangRateMin || r.Rate > KlangRateMax) FuzzBefund("a rate outside the bounds was decoded");
  if (r.Stereo.size() % 2 != 0) FuzzBefund("a sound of half a frame");
  // At most ten minutes at the target rate (and one frame for the rounding).
  if (r.Stereo.size() / 2 > size_t(KlangSekundenMax) * size_t(ziel) + 1) FuzzBefund("a sound longer than the bound");
}

// ---- fahrzeuge: Data/Homepage.ini, the page writer and the price list
void Homepage(const QByteArray &b) {
  // The bytes as the settings file, and their lines as the texts of three records of one page.
  Grundzustand();
  const QString ini = Pfad("Data/Homepage.ini");
  Schreiben(ini, b);
  const THomepageEinstellungen e = HomepageEinstellungenLesen(ini);
  if (Lesen(ini) != b) FuzzBefund("reading the homepage settings changed the file");
  for (const QString &w : {e.HomepageOrdner, e.AuktionSeite, e.AuktionTitel, e.WebsucheSeite, e.Datenbank[0].Titel})
    if (w != w.trimmed()) FuzzBefund("a homepage setting keeps its blanks");
  const QStringList z = Win1252Zeilen(b);
  const auto feld = [&](int i) { return z.isEmpty() ? QString() : z[i % z.size()]; };
  std::vector<TFahrzeugDaten> daten(3);
  QList<const TFahrzeugDaten *> baum;
  const int kategorie = int(size_t(b.size()) % (AnzahlHomepageKategorien - 1));
  for (int i = 0; i < 3; ++i) {
    TFahrzeugDaten &d = daten[size_t(i)];
    d.LokName = feld(7 * i);
    d.HtmlDatei = HomepageListText(kategorie);
    d.HtmlPrioritat = quint8(1 + i);
    d.HtmlHersteller = feld(1); // one manufacturer: one table, whatever the texts
    // An info text of several lines: the joined lines and what lies between them.
    d.HtmlInfo = feld(7 * i + 2) + QLatin1Char('\n') + feld(7 * i + 3) + QStringLiteral("\r\n");
    d.BildGross = feld(7 * i + 4);
    d.DatenbankLink1 = feld(7 * i + 5);
    d.DatenbankLink2 = feld(7 * i + 6);
    d.Preis = i;
    baum << &d;
  }
  const QStringList seite = HomepageSeitenZeilen(baum, kategorie, e);
  if (seite.isEmpty()) FuzzBefund("an empty page");
  // What the records bring is escaped: it adds no tag and no quote to the page. The page written
  // from the same records with every other character than a blank made an "x" has as many.
  std::vector<TFahrzeugDaten> schlicht = daten;
  QList<const TFahrzeugDaten *> baumSchlicht;
  for (TFahrzeugDaten &d : schlicht) {
    for (QString *t : {&d.LokName, &d.HtmlHersteller, &d.HtmlInfo, &d.BildGross})
      for (QChar &c : *t)
        if (!c.isSpace()) c = QLatin1Char('x');
    baumSchlicht << &d;
  }
  const auto zaehlen = [](const QStringList &l, QChar c) {
    qsizetype n = 0;
    for (const QString &t : l) n += t.count(c);
    return n;
  };
  const QStringList seiteSchlicht = HomepageSeitenZeilen(baumSchlicht, kategorie, e);
  for (const QChar c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('"')})
    if (zaehlen(seite, c) != zaehlen(seiteSchlicht, c)) FuzzBefund("a record's text added markup to the page");
  // The price list: the date, then one line per article, whatever its info text holds.
  const QStringList preise = HomepagePreislistenZeilen(baum, kategorie, QStringLiteral("01.01.27"));
  TTextSchreiber w;
  for (const QString &t : preise) w.WriteLn(t);
  if (Win1252Zeilen(w.Bytes()).size() != 1 + baum.size()) FuzzBefund("an article of the price list spans more lines");
}

// ---- ablauf: a timetable record
void Fahrplan(const QByteArray &b) {
  TFahrplanData d;
  QString fehler;
  if (!FahrplanDatenLesen(b, d, &fehler)) {
    if (fehler.isEmpty()) FuzzBefund("a timetable record that does not read gives no reason");
    return;
  }
  // What was read is written and read again to the same record and the same bytes.
  const QByteArray geschrieben = FahrplanDatenSchreiben(d);
  TFahrplanData wieder;
  if (!FahrplanDatenLesen(geschrieben, wieder)) FuzzBefund("a written timetable record does not read");
  if (FahrplanDatenSchreiben(wieder) != geschrieben) FuzzBefund("a timetable record changes when written and read");
}

// ---- rahmen: the project list (the first three lines of every settings file)
void ProjektListe(const QByteArray &b) {
  ProgrammAnlegen();
  if (!InfoForm) FuzzBefund("no start window");
  const QString ordner = QStringLiteral("Liste");
  Schreiben(Pfad("Projekte/" + ordner + "/" + ordner + ".pro"), b);
  // The project management button reads the list (as long as no project is open).
  if (ProjektAktiv) FuzzBefund("a project is open in the fuzz program");
  InfoForm->ProjektVerwaltenSpeedBtnClick();
  int zeile = -1;
  for (int z = 1; z <= InfoForm->ProjektAnzahl(); ++z)
    if (InfoForm->ProjektOrdner(z) == ordner) zeile = z;
  if (zeile < 0) FuzzBefund("a project with a settings file is missing from the list");
  const QStringList z = Win1252Zeilen(b);
  const QString name = z.size() > 1 ? z[1] : QString();
  if (InfoForm->ZellenText(zeile, 0) != name) FuzzBefund("the list does not show line 2 as the name");
  // Selecting it puts the name into the labels of the list, as plain text.
  InfoForm->ProjektVerwaltenStringGridSelectCell(zeile);
  for (QLabel *l : InfoForm->findChildren<QLabel *>()) {
    if (l->textFormat() != Qt::PlainText && Qt::mightBeRichText(l->text()))
      FuzzBefund(qPrintable("a label of the start window shows a project's name as markup: " + l->objectName()));
  }
}

// ---- zentralen: the interface windows' handling of the stations' reports
void LabelsPruefen(QWidget *Fenster) {
  for (QLabel *l : Fenster->findChildren<QLabel *>()) {
    if (l->textFormat() != Qt::PlainText && Qt::mightBeRichText(l->text()))
      FuzzBefund(qPrintable("a label of an interface window shows a station's text as markup: " + l->objectName()));
  }
}

void StationsMeldungen(const QByteArray &b) {
  // The first byte chooses the window: the three ECoS-family windows get the rest as reply lines,
  // the Central Station 2 window as the bytes of its TCP stream. The windows themselves are the
  // kernels' targets here, so what a report shows is shown.
  ProgrammAnlegen();
  if (b.isEmpty()) return;
  const int art = quint8(b[0]) % 4;
  const QByteArray rest = b.mid(1);
  if (art == 3) {
    if (!ProtokolCS2Form) FuzzBefund("no Central Station 2 window");
    ProtokolCS2Form->Station.Empfangen(rest);
    LabelsPruefen(ProtokolCS2Form);
    return;
  }
  TEcosFenster *f = art == 0 ? static_cast<TEcosFenster *>(ProtokolCS1Form)
                    : art == 1 ? static_cast<TEcosFenster *>(ProtokolEC1Form)
                               : static_cast<TEcosFenster *>(ProtokolEC2Form);
  if (!f) FuzzBefund("no ECoS-family window");
  static qint64 uhr = 0;
  TEcosStationTestZugang::Parser(f->Station).UhrSetzen([] { return uhr; });
  TEcosZeilenSammler s;
  const QStringList zeilen = s.Hinzufuegen(rest + '\n');
  TEcosStationTestZugang::Parser(f->Station).StationsZeilen(zeilen);
  const int grenze = 4 * int(zeilen.size()) + 16;
  int schritte = 0;
  while (f->Station.Parser().AnzahlZeilen() > 0) {
    if (++schritte > grenze) FuzzBefund("the window's parser makes no progress");
    const int vorher = f->Station.Parser().AnzahlZeilen();
    TEcosStationTestZugang::Parser(f->Station).MeldungenAuswerten();
    if (f->Station.Parser().AnzahlZeilen() >= vorher) uhr += TEcosParser::HalteZeitMs + 1;
  }
  LabelsPruefen(f);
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
    {"gleisplan", Gleisplan},
    {"ablaufsteuerung", AblaufSteuerung},
    {"ecoslokliste", EcosLokListe},
    {"ecosmagnetliste", EcosMagnetListe},
    {"lokfunktionen", LokFunktionen},
    {"ecosantworten", EcosAntworten},
    {"cs2frames", Cs2Frames},
    {"p50x", P50xAntworten},
    {"cs2konfig", Cs2Konfig},
    {"cs2http", Cs2Http},
    {"klang", Klang},
    {"homepage", Homepage},
    {"fahrplan", Fahrplan},
    {"projektliste", ProjektListe},
    {"stationsmeldungen", StationsMeldungen},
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
  // The application lives as long as the process, as the windows the targets make do: destroyed
  // among the exit handlers, after statics it leans on, it crashed in its input devices' teardown.
  static QApplication *const app = new QApplication(argc, argv);
  (void)app;
  TZeitBasis::Instanz().VirtuellSetzen(true);
  static TAllesAnnehmen dialoge;
  Boxen = &dialoge;
  DialogDienstSetzen(&dialoge);
  // The program folder in memory where there is one: the readers and writers touch it per input.
  const QString shm = QStringLiteral("/dev/shm");
  Ordner = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
               ? new QTemporaryDir(shm + "/kalvatron-fuzz-XXXXXX")
               : new QTemporaryDir;
  if (!Ordner->isValid()) FuzzBefund("no temporary program folder");
  // taken away at the end of the run (after the windows, whose handler is registered later)
  std::atexit([] {
    delete Ordner;
    Ordner = nullptr;
  });
  ProgrammPfadSetzen(Ordner->path());
  FuzzOrdnerAnlegen();
  Grundzustand();
  // A stops file for the routes target: the checked-in golden one when the source tree is there.
  QFile g(QStringLiteral(KALVATRON_QUELLPFAD "/tests/haltestellen/golden/Haltestellen.hs2"));
  if (g.open(QIODevice::ReadOnly)) HaltestellenVorlage() = g.readAll();
}

namespace {
void SaatAblegen(const QString &Ordner, const QString &Name, const QByteArray &Bytes) {
  QDir().mkpath(Ordner);
  QFile f(Ordner + "/" + Name);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Bytes) != Bytes.size())
    FuzzBefund("cannot write a seed");
}

TZentraleLokEintrag SaatLok(const char *Id, int Adresse, const char *Name, int N) {
  TZentraleLokEintrag l;
  l.ID = QString::fromLatin1(Id);
  l.Adresse = Adresse;
  l.Name = QString::fromUtf8(Name);
  l.Protokoll = QStringLiteral("DCC");
  l.Fahrstufen = 28;
  l.LokTyp = QStringLiteral("E-Lok");
  l.BildTyp = QStringLiteral("IMAGE_TYPE_INT");
  l.BildNr = 2;
  for (int n = 1; n <= N; n += 3) {
    l.FunktionVorhanden[size_t(n)] = true;
    l.FunktionenName[size_t(n)] = QStringLiteral("Funktion %1").arg(n);
  }
  return l;
}
} // namespace

bool FuzzSaatSchreiben(const QString &Name, const QString &Ordner) {
  FuzzUmgebungAnlegen();
  if (Name == QLatin1String("p50x")) {
    // The fake box's answers, the settings file as the program writes it.
    for (const auto &[n, Bytes] : P50xSaaten()) SaatAblegen(Ordner, n, Bytes);
    return true;
  }
  if (Name == QLatin1String("gleisplan")) {
    // Plans saved by the program: the default file, and one with every kind of record read in.
    ProgrammAnlegen();
    const QString p = Pfad("Projekte/" + Projekt + "/saat.da2");
    TextDateiSchreiben(p, GleisplanStandardZeilen());
    Open_Gleisplan(p);
    Save_Gleisplan(p);
    SaatAblegen(Ordner, "leer", Lesen(p));
    auto satz = [](const QString &Name, int Nr, int X, int Y, int Kontakt, int Mag, const QString &Flags,
                   const QString &Reserve, const QString &Programm) {
      return QStringList{Name, Reserve, Programm, QString::number(Nr), QString::number(Kontakt),
                         QString::number(Mag), "0", Flags + "StellungDrehen/NichtRelevant", "999", "0", "0",
                         "1", "0", QString::number(X), QString::number(Y)};
    };
    QStringList z{GleisplanStandardZeilen().first(), "Anzahl elemente : 005"};
    z += satz("Element_Gleis_021_0002_0003", 21, 2, 3, 5, 0, "000", "", "");
    z += satz("Element_Weiche_062_0003_0003", 62, 3, 3, 96, 12, "110", "frei", "");
    z += satz("Element_Signal_001_0004_0003", 1, 4, 3, 0, 7, "101", "", "");
    z += satz("AblaufsteuerungTaste_016_0002_0008", 16, 2, 8, 0, 0, "000", "", QString::fromUtf8("Prog Süd"));
    z += satz("Element_LokAnz_101_0010_0005", 101, 10, 5, 17, 0, "000", "", "");
    z += QStringList{"Keine Drehscheibe", "100", "100", "002 Anzahl texte",
                     "00010000200008000020", QString::fromUtf8("Bahnhof Süd"), "Arial", "010", "clRed", "TFTF",
                     "clYellow", "00300001000012000025", "Ohne", "Courier New", "012", "$00123456", "FFFF",
                     "clBtnFace", "002 Anzahl Schalter", "0020000300", "201004012", "clBtnFace", "008",
                     "clWindowText", "FFFF", "MS Sans Serif", "Licht", "0025000310", "202006000", "clLime", "010",
                     "clNavy", "TFFF", "Arial", "S"};
    TextDateiSchreiben(p, z);
    Open_Gleisplan(p);
    Save_Gleisplan(p);
    SaatAblegen(Ordner, "voll", Lesen(p));
    GleisplanLoeschen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
  }
  if (Name == QLatin1String("ablaufsteuerung")) {
    TAblaufBaum baum;
    TAblaufKnoten *prog = baum.Anhaengen(nullptr);
    prog->Daten = NeuerKnoten(0, 0);
    prog->Daten.Name = QStringLiteral("Programm 1");
    SaatAblegen(Ordner, "ein-programm", AblaufBaumStrom(baum));
    int nr = 1;
    for (qint32 typ = 0; typ < AnzahlAufgabeTypen; ++typ) {
      TAblaufKnoten *a = baum.Anhaengen(prog);
      a->Daten = NeuerKnoten(1, nr++);
      a->Daten.AufgabeTyp = typ;
      a->Daten.AnKontaktNr = 5;
      a->Daten.Delay = 2;
      a->Daten.MagnetArtNr = 12;
      a->Daten.Stellung = 1;
      a->Daten.LokAdresse = 3;
      a->Daten.FunktionNr = 2;
      a->Daten.Speed = 40;
      a->Daten.SoundDatei = QStringLiteral("Pfiff.wav");
      a->Daten.Info = QString::fromUtf8("Aufgabe für Süd");
    }
    TAblaufKnoten *zweit = baum.Anhaengen(nullptr);
    zweit->Daten = NeuerKnoten(0, 0);
    zweit->Daten.Name = QStringLiteral("Programm 2");
    baum.Anhaengen(zweit)->Daten = NeuerKnoten(1, 1);
    SaatAblegen(Ordner, "zwei-programme", AblaufBaumStrom(baum));
    return true;
  }
  if (Name == QLatin1String("ecoslokliste")) {
    for (const int N : {16, 28}) {
      SaatAblegen(Ordner, QStringLiteral("beispiel-%1").arg(N), EcosLokListeSchreiben(EcosLokBeispielListe(), N));
      SaatAblegen(Ordner, QStringLiteral("funktionen-%1").arg(N),
                  EcosLokListeSchreiben({SaatLok("1000", 3, "BR 218", N), SaatLok("1001", 9999, "Köf \"II\"", N)}, N));
    }
    SaatAblegen(Ordner, "leer-28", EcosLokListeSchreiben({}, 28));
    return true;
  }
  if (Name == QLatin1String("ecosmagnetliste")) {
    SaatAblegen(Ordner, "beispiel", MagnetArtListeSchreiben(MagnetArtBeispielListe()));
    QList<TEcosMagRecord> l = MagnetArtBeispielListe();
    l[1].Adresse = 250;
    l[2].Adresse = 0;
    l[3].Name = QString::fromUtf8("Weiche Süd");
    l[3].ID = QStringLiteral("00000");
    SaatAblegen(Ordner, "gemischt", MagnetArtListeSchreiben(l));
    SaatAblegen(Ordner, "leer", MagnetArtListeSchreiben({}));
    return true;
  }
  if (Name == QLatin1String("lokfunktionen")) {
    // The installed tables.
    for (const char *d : {"Lokfuntion.cs1", "Lokfuntion.ec1", "Lokfuntion.ec2"}) {
      QFile f(QStringLiteral(KALVATRON_QUELLPFAD "/data/") + QLatin1String(d));
      if (!f.open(QIODevice::ReadOnly)) FuzzBefund("installed function table missing");
      SaatAblegen(Ordner, QString::fromLatin1(d), f.readAll());
    }
    return true;
  }
  if (Name == QLatin1String("ecosantworten")) {
    // Replies in the form the fake station sends them.
    SaatAblegen(Ordner, "adressen",
                "20000 addr[5]\r\n20001 addrext[6g,6r]\r\n20002 addrext[7g,7r] addr[7]\r\n20003 addr[250]\r\n");
    SaatAblegen(Ordner, "namen", "20000 name1[\"Weiche 1\"]\r\n20001 name1[\"Sued \"\"A\"\"\"]\r\n20003 name1[\"\"]\r\n");
    SaatAblegen(Ordner, "loks",
                "1000 addr[3] name[\"BR 218\"]\r\n1001 name[\"V 100\"] addr[12]\r\n1002 name[\"Geteil\r\nt\"] addr[4]\r\n");
    SaatAblegen(Ordner, "funktionen", "3,25\r\n3, 37, moment\r\n4,-1\r\n5,0\r\nLOCO_TYPE_E,IMAGE_TYPE_INT,2\r\n");
    return true;
  }
  return false;
}

bool FuzzZielAusfuehren(const QString &Name, const uint8_t *Daten, size_t Groesse) {
  FuzzUmgebungAnlegen();
  for (const TZiel &z : Ziele)
    if (Name == QLatin1String(z.Name)) {
      z.Lauf(Bytes(Daten, Groesse));
      // What the reader posted (repaints, messages, elements freed with deleteLater) is delivered
      // now: there is no event loop, and a run of a million inputs must not pile them up.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return true;
    }
  return false;
}

const char *const *FuzzZielNamen() {
  static const char *namen[std::size(Ziele) + 1] = {};
  for (size_t i = 0; i < std::size(Ziele); ++i) namen[i] = Ziele[i].Name;
  return namen;
}
