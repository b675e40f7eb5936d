#include "core/ProjektDatei.h"
#include "core/ProjektDateiFormat.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/EinstellungenDienst.h"
#include "core/Hilfsfunktionen.h"
#include "core/LogBuch.h"
#include "core/Nachrichten.h"
#include "plattform/Dialoge.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

QString FestesDatum;

// The settings files whose last reading in this run failed: the store holds a mix of such a file
// and older values, so the file is not written over until a reading of it succeeds.
QSet<QString> &NichtGeleseneDateien() {
  static QSet<QString> s;
  return s;
}
QString DateiSchluessel(const QString &Datei) { return QFileInfo(PfadAufloesen(Datei)).absoluteFilePath(); }

// The field of 5 digits for a window position; the columns stay exact for any value.
QString Stellen5(int v) { return IntToStr5Stellig(qBound(0, v, 99999)); }

TFenster *FensterMitNamen(const QString &Name) {
  for (TFenster *f : FensterListe())
    if (f->objectName() == Name) return f;
  return nullptr;
}

const QString LogBuchFensterPosStandard = QStringLiteral("0327027002700400_LogBuchFenster");
const QString AlternativeAusText = QStringLiteral("....Alternative Lokdatenbank");

QString NichtVerbundenText(qint32 Typ) {
  switch (Typ) {
  case 0: return QStringLiteral("Nicht verbunden mit IB-Twin-Center ");
  case 1: return QStringLiteral("Nicht verbunden mit Central Station 1 ");
  case 2: return QStringLiteral("Nicht verbunden mit Ecos 1 ");
  case 3: return QStringLiteral("Nicht verbunden mit Ecos 2 ");
  case 4: return QStringLiteral("Nicht verbunden mit Central Station 2");
  default: return QString();
  }
}

// The folder that holds the file: the project's name for every path.
QString ProjektOrdnerName(const QString &Datei) {
  return QFileInfo(PfadAufloesen(Datei)).absoluteDir().dirName();
}

void FensterPlatzieren(const QString &Name, int Left, int Top) {
  if (TFenster *f = FensterMitNamen(Name)) f->move(Left, Top);
}

// The place the program or the user gave the window: a move made only to fit the screen is not
// written.
QPoint FensterPosition(const QString &Name, int Left, int Top) {
  if (TFenster *f = FensterMitNamen(Name)) return f->EigenerOrt();
  return QPoint(Left, Top);
}

// ---- The vehicle database of the project (steps 7 and 8 of the reading) ----
// The template copied where no database is yet; a failed copy gives a red log-book line.
bool DatenbankAnlegen(const QString &Quelle, const QString &Ziel) {
  QString fehler;
  if (!DateiKopierenWennFehlt(Quelle, Ziel, &fehler)) {
    if (!SchreibVerweigerungGemeldet(TDateiPfad(Ziel).Aufgeloest()))
      LogBuchEintrag(QString::fromUtf8("Fahrzeugdatenbank ") + Ziel +
                         QString::fromUtf8(" konnte nicht angelegt werden: ") + fehler,
                     1);
    return false;
  }
  return true;
}

void FahrzeugDatenbankTitel() {
  const QString titel = QStringLiteral("Fahrzeugdatenbank ") + FahrzeugDatenbankDatei;
  EinstellungenDienst().FahrzeugDatenbankTitelSetzen(titel);
}

void FahrzeugDatenbankLaden(const QString &Datei) { EinstellungenDienst().FahrzeugDatenbankLaden(Datei); }

void FahrzeugDatenbankOeffnen() {
  const QString eigene = ProgrammPfad() + QStringLiteral("Projekte/") + ProjektName +
                         QStringLiteral("/Fahrzeuge20.lda");
  if (!AlternativeLokDatenbank.isEmpty()) {
    FahrzeugDatenbankDatei = AlternativeLokDatenbank;
    AlternativeLokDatenbankAn = true;
  } else {
    FahrzeugDatenbankDatei = eigene;
    AlternativeLokDatenbankAn = false;
  }
  EinstellungenDienst().AlternativeCheckBoxSetzen(AlternativeLokDatenbankAn);

  const auto existiert = [](const QString &Datei) { return QFileInfo(PfadAufloesen(Datei)).isFile(); };
  if (existiert(FahrzeugDatenbankDatei)) {
    FahrzeugDatenbankLaden(FahrzeugDatenbankDatei);
    FahrzeugDatenbankTitel();
    return;
  }
  // An alternative database that is not there (a drive not plugged in): the project's own
  // database is used for this run and never overwritten; line 36 keeps the alternative.
  if (AlternativeLokDatenbankAn && existiert(eigene)) {
    const QString alternative = FahrzeugDatenbankDatei;
    FahrzeugDatenbankDatei = eigene;
    MessageDlg(QString::fromUtf8("Alternative Fahrzeugdatenbank ") + alternative +
                   QString::fromUtf8(" wurde nicht gefunden.\rEs wird die Fahrzeugdatenbank des "
                                     "Projekts geladen: ") +
                   eigene,
               mtInformation, mbOK);
    FahrzeugDatenbankLaden(FahrzeugDatenbankDatei);
    FahrzeugDatenbankTitel();
    return;
  }
  const QString vorlage = ProgrammPfad() + QStringLiteral("Data/Default.lda");
  if (!existiert(vorlage)) return; // nothing to load; the tree is not touched
  // The template becomes the project's own database: copied (only where no file is), then loaded
  // and used. An alternative database is never created: it lies outside the project, wherever
  // line 36 points, and a missing one is used again once it is there.
  FahrzeugDatenbankDatei = eigene;
  DatenbankAnlegen(vorlage, eigene);
  FahrzeugDatenbankLaden(existiert(eigene) ? eigene : vorlage);
  FahrzeugDatenbankTitel();
  MessageDlg(QStringLiteral("Fahrzeugdatenbank ") + FahrzeugDatenbankDatei +
                 QStringLiteral(" !!\n\rnicht gefunden\n\res werden keine Fahrstrassen geladen"),
             mtConfirmation, mbOK);
}

} // namespace

QString ProjektDateiDatum() {
  if (!FestesDatum.isEmpty()) return FestesDatum;
  // Always dd.MM.yyyy: the locale's short form may hold "/" (a backup's folder takes the date)
  // and would not be the 10 characters the project list reads back from the end of line 1.
  return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

void ProjektDateiDatumFestlegen(const QString &Datum) { FestesDatum = Datum; }

QString ProjektEinstellungenPfad(const QString &Projekt) {
  return ProgrammPfad() + QStringLiteral("Projekte/") + Projekt + QStringLiteral("/") + Projekt +
         QStringLiteral(".pro");
}

QStringList ProjektDateiNeueZeilen(const QString &Projekt, const QString &Datum) {
  QStringList z;
  z << QString::fromUtf8("Projekt ") + Projekt + QString::fromUtf8(" erstellt ") + Datum
    << Projekt
    << QStringLiteral("0 Centrale : IB-Twin-Center")
    << QStringLiteral("Anzahl Gleisbesetztmelder:096")
    << QStringLiteral("Anzahl Magnetartikel     :096")
    << QStringLiteral("1LokbilderAnzeigen")
    << QStringLiteral("RasterAnzeigen           :0")
    << QStringLiteral("Anzahl LokAdressen       :200")
    << QStringLiteral("Color $00DBF8AB")
    << QStringLiteral("SignalSchalten")
    << QStringLiteral("0")
    << QStringLiteral("0114500080 Pos Uhr")
    << QStringLiteral("0")
    << QStringLiteral("0017000163")
    << QStringLiteral("NOT AlleLokfunktionenausschalten")
    << QStringLiteral("FunktionenOnOffDelay 00500")
    << QStringLiteral("Automaticdelay       02000")
    << QStringLiteral("0000000000")
    << QStringLiteral("Anzahl Schalter          :096")
    << QStringLiteral("0")
    << QStringLiteral("0009100293")
    << QStringLiteral("0015300345")
    << QStringLiteral("050Sound Vorne")
    << QStringLiteral("050Sound Hinten")
    << QStringLiteral("050Sound Mitte")
    << QStringLiteral("050Sound MitteHinten")
    << QStringLiteral("050Sound Linke Box")
    << QStringLiteral("050Sound Rechte Box")
    << QStringLiteral("Loks")
    << QStringLiteral("Wagen")
    << QStringLiteral("0/0")
    << QStringLiteral("x PowerByStartCheckBox")
    << QStringLiteral("Reserve");
  if (ProgrammVersionNr > 20)
    z << QStringLiteral("0151017305551031_InfoFenster")
      << QStringLiteral("0327027002700400_LogBuchFenster")
      << AlternativeAusText;
  return z;
}

QStringList ProjektDateiZeilen(const QString &Projekt, const QString &Datum) {
  QStringList z;
  const qint32 typ = (CentraleTyp >= 0 && CentraleTyp <= 4) ? CentraleTyp : 0;
  z << QString::fromUtf8("Projekt ") + Projekt + QString::fromUtf8(" geändert ") + Datum
    << Projekt
    << QString::number(typ) + QStringLiteral(" Centrale : ") + CentraleBezeichnung(typ)
    << QStringLiteral("Anzahl Gleisbesetztmelder:") + IntToStr3Stellig(AnzahlGleiskontakte)
    << QStringLiteral("Anzahl Magnetartikel     :") + IntToStr3Stellig(AnzahlMagnetArtikel)
    << QString(SignaleOhneMagnetArtNrAnzeigen ? "1" : "0") + LokAnzeigeEinstellung
    << QStringLiteral("RasterAnzeigen           :") + (RasterAnzeigen ? "1" : "0")
    << QStringLiteral("Anzahl LokAdressen       :200")
    << QStringLiteral("Color ") + PanelFarbe
    << (SignalSchalten ? QStringLiteral("SignalSchalten") : QStringLiteral("NOT SignalSchalten"))
    << QString::number(MaxZugeInAutomatic);
  const QPoint uhr = FensterPosition(QStringLiteral("UhrForm"), UhrFensterLeft, UhrFensterTop);
  z << Stellen5(uhr.x()) + Stellen5(uhr.y()) + QStringLiteral(" Pos Uhr");
  const qint32 zeilen = EinstellungenDienst().ProgrammZeilenZaehlen();
  z << QString::number(zeilen > 0 ? zeilen : AnzZeilenImProgramm)
    << Stellen5(ZugdatenFormLeft) + Stellen5(ZugdatenFormTop)
    << (AlleLokfunktionenAusschalten ? QStringLiteral("AlleLokfunktionenausschalten")
                                     : QStringLiteral("NOT AlleLokfunktionenausschalten"))
    << QStringLiteral("FunktionenOnOffDelay ") + IntToStr5Stellig(FunktionenOnOffDelay)
    << QStringLiteral("Automaticdelay       ") + IntToStr5Stellig(AutomaticDelay);
  const QPoint ablauf = FensterPosition(QStringLiteral("AblaufSteuerungAusfuhrenForm"),
                                        AblaufSteuerungAusfuhrenFensterLeft,
                                        AblaufSteuerungAusfuhrenFensterTop);
  z << Stellen5(ablauf.x()) + Stellen5(ablauf.y())
    << QStringLiteral("reserve")
    << QString::number(FunktionsIconSatz)
    << Stellen5(FahrplanFensterLeft) + Stellen5(FahrplanFensterTop)
    << Stellen5(FahrplanFensterKleinLeft) + Stellen5(FahrplanFensterKleinTop);
  for (int k = 1; k <= AnzahlSoundAusgaben; ++k)
    z << IntToStr3Stellig(qBound(0, SpeakersVolume[k], 999)) + SoundAusgabeName[k];
  z << (VerzeichnisLokBilder == ProgrammPfad() + QStringLiteral("Loks") ? QStringLiteral("Loks")
                                                                         : VerzeichnisLokBilder)
    << (VerzeichnisWagenBilder == ProgrammPfad() + QStringLiteral("Wagen") ? QStringLiteral("Wagen")
                                                                            : VerzeichnisWagenBilder)
    << QString(Zeile31Merker ? "1" : "0") + "/" + (HaltestellenEditorBeimLadenFullen ? "1" : "0")
    << (PowerOnByStart ? QStringLiteral("x PowerOnByStart") : QStringLiteral("- PowerOnByStart"))
    << QStringLiteral("Reserve");
  if (ProgrammVersionNr > 20)
    z << ProjektDateiGeometrieNormalisieren(InfoFensterPos, InfoFensterPosStandard)
      << ProjektDateiGeometrieNormalisieren(LogBuchFensterPos, LogBuchFensterPosStandard)
      << (AlternativeLokDatenbankAn ? QStringLiteral("X") + AlternativeLokDatenbank : AlternativeAusText);
  if (ProgrammVersionNr > 21)
    z << (FahrstrasseCheckAutomatisch ? QStringLiteral("X FahrstrasseCheckAutomatisch an")
                                      : QStringLiteral(". FahrstrasseCheckAutomatisch aus"));
  return z;
}

bool ProjektDateiSchreiben(const QString &Dateiname) {
  return SchreibAuftragAusfuehren(ProjektDateiSchreibAuftrag(Dateiname));
}

TSchreibAuftrag ProjektDateiSchreibAuftrag(const QString &Dateiname) {
  const auto Melden = [Dateiname](const QString &Fehler) {
    LogBuchEintrag(QString::fromUtf8("ProjektDatei ") + Dateiname + QString::fromUtf8(" konnte nicht geschrieben werden: ") +
                       Fehler,
                   1);
  };
  const QString projekt = ProjektOrdnerName(Dateiname);
  if (NichtGeleseneDateien().contains(DateiSchluessel(Dateiname))) {
    Melden(QString::fromUtf8("die Datei konnte in diesem Lauf nicht gelesen werden"));
    return {};
  }
  if (!IstEinfacherPfadteil(projekt)) {
    Melden(QString::fromUtf8("kein gültiger Projektordner"));
    return {};
  }
  TTextSchreiber s;
  for (const QString &z : ProjektDateiZeilen(projekt, ProjektDateiDatum())) s.WriteLn(z);
  TSchreibAuftrag a;
  a.Aufgeloest = TDateiPfad(Dateiname).Aufgeloest();
  a.Bytes = s.Bytes();
  a.Fertig = [Melden, Aufgeloest = a.Aufgeloest](bool Ok, const QString &Fehler, bool) {
    // A refused write has its line in the log book already, once until the file is written.
    if (!Ok && !SchreibVerweigerungGemeldet(Aufgeloest)) Melden(Fehler);
  };
  return a;
}

namespace {

static_assert(ProjektDateiSoundZeilen == AnzahlSoundAusgaben, "one line of the file per sound output");

// The record into the store, with the windows told in the order the reading has always had: the
// screen height first, the project label after line 2, WM_PROJEKTNAME after line 3 (the later
// settings still hold their old values then), the maximum of automatic trains after line 11, the
// clock window and the sequence executor placed at lines 12 and 18, the start window and the log
// book at lines 34 and 35. A reading that stopped applies the lines before the stopping line and
// then shows its error; the result is then false.
bool ProjektDateiAnwenden(const TProjektDateiInhalt &I, const QString &Projekt, const QString &Dateiname) {
  const int hoehe = EinstellungenDienst().BildschirmHoehe();
  const auto obenBegrenzt = [hoehe](qint32 Top) { return Top > hoehe ? hoehe - 50 : Top; };
  const auto gestopptBei = [&I, &Dateiname](int Zeile) {
    if (!I.Abbruch || I.Abbruch->Zeile != Zeile) return false;
    MessageDlg(I.Abbruch->Meldung + QString::fromUtf8("\rProjektDatei ") + Dateiname +
                   QString::fromUtf8(", Zeile ") + QString::number(I.Abbruch->Zeile),
               mtError, mbOK);
    return true;
  };

  // 2: the name written in the file is shown; the folder names the project.
  ProjektNameInDatei = I.NameInDatei;
  ProjektName = Projekt;
  if (ProjektNameInDatei != Projekt)
    LogBuchEintrag(QString::fromUtf8("ProjektDatei - Projektname \"") + ProjektNameInDatei +
                       QString::fromUtf8("\" passt nicht zum Projektordner \"") + Projekt +
                       QString::fromUtf8("\"; es gilt der Projektordner."),
                   1);
  EinstellungenDienst().ProjektLabelSetzen(ProjektNameInDatei);

  // 3: station type, then the interface window of that type is told the project.
  if (I.CentraleTyp) {
    CentraleTyp = *I.CentraleTyp;
    EinstellungenDienst().ProtokolLabelSetzen(QStringLiteral("Centrale : ") + CentraleBezeichnung(CentraleTyp));
    NachrichtAnAlle(WM_PROJEKTNAME, 0, CentraleTyp, ProjektName);
    EinstellungenDienst().ProtokolBildSetzen(CentraleTyp);
  } else {
    CentraleTyp = 0;
  }

  // 4, 5: counts, kept within what the program has room for.
  AnzahlGleiskontakte = qBound(0, I.AnzahlGleiskontakte, AnzahlKontakteMax);
  AnzahlMagnetArtikel = qBound(0, I.AnzahlMagnetArtikel, 250);
  SignaleOhneMagnetArtNrAnzeigen = I.SignaleOhneMagnetArtNrAnzeigen; // 6
  LokAnzeigeEinstellung = I.LokAnzeigeEinstellung;
  RasterAnzeigen = I.RasterAnzeigen;       // 7
  AnzahlLokAdressen = I.AnzahlLokAdressen; // 8
  PanelFarbe = I.PanelFarbe;               // 9
  SignalSchalten = I.SignalSchalten;       // 10
  MaxZugeInAutomatic = I.MaxZugeInAutomatic; // 11
  EinstellungenDienst().MaxZugeInAutomaticAnzeigen(MaxZugeInAutomatic);

  // 12: the clock window, kept inside the main window.
  if (gestopptBei(12)) return false;
  {
    qint32 l = I.UhrFensterLeft;
    qint32 t = I.UhrFensterTop;
    const QSize haupt = EinstellungenDienst().HauptfensterGroesse();
    if (l > haupt.width() - 100) l = haupt.width() - 100;
    if (t > haupt.height() - 120) t = haupt.height() - 120;
    UhrFensterLeft = l;
    UhrFensterTop = t;
    FensterPlatzieren(QStringLiteral("UhrForm"), l, t);
  }

  AnzZeilenImProgramm = I.AnzZeilenImProgramm; // 13
  ZugdatenFormLeft = I.ZugdatenForm.Left;      // 14: the train-data editor
  if (I.ZugdatenForm.Top) ZugdatenFormTop = obenBegrenzt(*I.ZugdatenForm.Top);
  AlleLokfunktionenAusschalten = I.AlleLokfunktionenAusschalten; // 15
  FunktionenOnOffDelay = I.FunktionenOnOffDelay; // 16
  AutomaticDelay = I.AutomaticDelay;             // 17

  // 18: the sequence executor.
  if (I.AblaufSteuerungAusfuhrenFensterLeft)
    AblaufSteuerungAusfuhrenFensterLeft = *I.AblaufSteuerungAusfuhrenFensterLeft;
  if (I.AblaufSteuerungAusfuhrenFensterTop)
    AblaufSteuerungAusfuhrenFensterTop = obenBegrenzt(*I.AblaufSteuerungAusfuhrenFensterTop);
  FensterPlatzieren(QStringLiteral("AblaufSteuerungAusfuhrenForm"), AblaufSteuerungAusfuhrenFensterLeft,
                    AblaufSteuerungAusfuhrenFensterTop);

  // 20: the function icon set.
  if (gestopptBei(20)) return false;
  FunktionsIconSatz = I.FunktionsIconSatz;

  // 21, 22: the timetable executor, full and compact.
  FahrplanFensterLeft = I.FahrplanFenster.Left;
  if (I.FahrplanFenster.Top) FahrplanFensterTop = obenBegrenzt(*I.FahrplanFenster.Top);
  FahrplanFensterKleinLeft = I.FahrplanFensterKlein.Left;
  if (I.FahrplanFensterKlein.Top) FahrplanFensterKleinTop = obenBegrenzt(*I.FahrplanFensterKlein.Top);

  // 23..28: volume and name of each sound output.
  for (int k = 1; k <= AnzahlSoundAusgaben; ++k) {
    SpeakersVolume[k] = I.SpeakersVolume[k];
    SoundAusgabeName[k] = I.SoundAusgabeName[k];
  }

  // 29, 30: "Loks" and "Wagen" are the program's own folders.
  VerzeichnisLokBilder = I.VerzeichnisLokBilder == QStringLiteral("Loks") ? ProgrammPfad() + QStringLiteral("Loks")
                                                                          : I.VerzeichnisLokBilder;
  VerzeichnisWagenBilder = I.VerzeichnisWagenBilder == QStringLiteral("Wagen")
                               ? ProgrammPfad() + QStringLiteral("Wagen")
                               : I.VerzeichnisWagenBilder;

  Zeile31Merker = I.Zeile31Merker; // 31
  HaltestellenEditorBeimLadenFullen = I.HaltestellenEditorBeimLadenFullen;
  PowerOnByStart = I.PowerOnByStart; // 32

  if (I.VersionNr > 20) {
    // 34: the start window.
    if (gestopptBei(34)) return false;
    InfoFensterPos = I.InfoFensterPos;
    EinstellungenDienst().InfoFensterPlatzieren(I.InfoFenster.Left, I.InfoFenster.Top, I.InfoFenster.Hoehe,
                                                I.InfoFenster.Breite);
    // 35: the log book.
    if (gestopptBei(35)) return false;
    LogBuchFensterPos = I.LogBuchFensterPos;
    LogBuchDienst().FensterPosSetzen(
        ProjektDateiGeometrieNormalisieren(I.LogBuchFensterPos, LogBuchFensterPosStandard));
    AlternativeLokDatenbank = I.AlternativeLokDatenbank; // 36
  }
  if (I.VersionNr > 21) FahrstrasseCheckAutomatisch = I.FahrstrasseCheckAutomatisch; // 37
  return true;
}

} // namespace

namespace {
bool ProjektDateiLesenUndAnwenden(const QString &Dateiname);
} // namespace

bool ProjektDateiLesen(const QString &Dateiname) {
  if (ProjektDateiLesenUndAnwenden(Dateiname)) return true;
  // A file that is there but did not read stays unwritten in this run (a file never read, as a
  // new project's, is written as before).
  const QString schluessel = DateiSchluessel(Dateiname);
  if (QFileInfo(schluessel).isFile()) NichtGeleseneDateien().insert(schluessel);
  return false;
}

namespace {
bool ProjektDateiLesenUndAnwenden(const QString &Dateiname) {
  // The path is resolved once for the whole reading; the messages name the file as given.
  const TDateiPfad Pfad(Dateiname);
  const QString pfad = Pfad.Aufgeloest();
  const QString projekt = QFileInfo(pfad).absoluteDir().dirName();
  if (!IstEinfacherPfadteil(projekt)) {
    MessageDlg(QString::fromUtf8("ProjektDatei ") + Dateiname +
                   QString::fromUtf8(" liegt in keinem gültigen Projektordner."),
               mtError, mbOK);
    return false;
  }

  // 1. A missing file is created with the lines of a new project. Something that is there and
  // is no regular file (a pipe, a device) is no missing file: it is left as it is, and the
  // project goes on with the values of a new project in memory.
  TTextLeser zeilen;
  bool vorgaben = false;
  if (const QString art = KeineGewoehnlicheDatei(pfad); !art.isEmpty()) {
    MessageDlg(QString::fromUtf8("ProjektDatei ") + Dateiname + QString::fromUtf8(" kann nicht gelesen werden: ") + art +
                   QString::fromUtf8(". Es gelten die Vorgaben eines neuen Projekts."),
               mtWarning, mbOK);
    zeilen.AusZeilen(ProjektDateiNeueZeilen(projekt, ProjektDateiDatum()));
    vorgaben = true;
  } else if (!QFileInfo(pfad).isFile()) {
    QString fehler;
    if (!TextDateiSchreiben(Pfad, ProjektDateiNeueZeilen(projekt, ProjektDateiDatum()), &fehler)) {
      MessageDlg(QString::fromUtf8("ProjektDatei ") + Dateiname +
                     QString::fromUtf8(" kann nicht erstellt werden: ") + fehler,
                 mtError, mbOK);
      return false;
    }
  }
  if (!vorgaben && !zeilen.Oeffnen(Pfad)) {
    MessageDlg(QString::fromUtf8("ProjektDatei ") + Dateiname +
                   QString::fromUtf8(" kann nicht gelesen werden: ") + zeilen.Fehler(),
               mtError, mbOK);
    return false;
  }

  // 2.-4. The lines into the record, then into the store.
  const TProjektDateiInhalt inhalt = ProjektDateiInhaltLesen(zeilen, ProgrammVersionNr);
  if (!ProjektDateiAnwenden(inhalt, projekt, Dateiname)) return false;
  // Read: the file may be written again (the write-back below included).
  NichtGeleseneDateien().remove(DateiSchluessel(Dateiname));

  // 5., 6. Read to the end; the last unreadable field is shown.
  if (!inhalt.Fehler.isEmpty()) {
    const TProjektDateiFehler &f = inhalt.Fehler.last();
    MessageDlg(QString::fromUtf8("ProjektDatei - ") + f.Feld + QString::fromUtf8(" kann nicht geladen werden. ! ") +
                   f.Text + QStringLiteral("\r") + QStringLiteral(" Fehler im ProjektDatei.  "),
               mtInformation, mbOK);
  }

  // 7., 8. The vehicle database.
  FahrzeugDatenbankOeffnen();

  // 9. The panels take the colour; the file is written back.
  EinstellungenDienst().PanelFarbeMalen();
  ProjektDateiSchreiben(ProjektEinstellungenPfad(ProjektName));

  // 10.
  EinstellungenDienst().FahrzeugDatenbankLabelSetzen(AlternativeLokDatenbank);
  EinstellungenDienst().ImageListErstellen();

  // 11. Loaded, not connected.
  FahrzeugDatenbankGeladen = true;
  Verbunden = false;
  EinstellungenDienst().NichtVerbundenAnzeigen(NichtVerbundenText(CentraleTyp));
  return true;
}
} // namespace
