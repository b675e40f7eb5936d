#include "core/ProjektDatei.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/EinstellungenDienst.h"
#include "core/Hilfsfunktionen.h"
#include "core/LogBuch.h"
#include "core/Nachrichten.h"
#include "plattform/Dialoge.h"
#include "plattform/Pfade.h"
#include "plattform/Spalten.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {

QString FestesDatum;

// ---- Numbers as the file's readers take them ----
// Blanks before the number are skipped, a sign is taken, "$" in front marks hexadecimal; any
// other character ends the number with an error. The value is that of the digits before the
// first bad character (0 when there are none).
qint32 ZahlLesen(const QString &Text, bool &Ok) {
  const int n = int(Text.size());
  int i = 0;
  while (i < n && Text[i] == ' ') ++i;
  bool negativ = false;
  if (i < n && (Text[i] == '-' || Text[i] == '+')) {
    negativ = Text[i] == '-';
    ++i;
  }
  int basis = 10;
  if (i < n && Text[i] == '$') {
    basis = 16;
    ++i;
  }
  qint64 wert = 0;
  int ziffern = 0;
  const qint64 grenze = basis == 16 ? 0xFFFFFFFFLL : (negativ ? 2147483648LL : 2147483647LL);
  for (; i < n; ++i) {
    const QChar c = Text[i];
    int z = -1;
    if (c >= '0' && c <= '9') z = c.unicode() - '0';
    else if (basis == 16 && c >= 'a' && c <= 'f') z = c.unicode() - 'a' + 10;
    else if (basis == 16 && c >= 'A' && c <= 'F') z = c.unicode() - 'A' + 10;
    if (z < 0) break;
    const qint64 neu = wert * basis + z;
    if (neu > grenze) break;
    wert = neu;
    ++ziffern;
  }
  Ok = ziffern > 0 && i >= n;
  if (negativ) wert = -wert;
  return qint32(quint32(quint64(wert)));
}

// The strict form: the platform's conversion error when the text is not a whole number.
qint32 ZahlStreng(const QString &Text) {
  bool ok = false;
  const qint32 v = ZahlLesen(Text, ok);
  if (!ok) throw EConvertError(QString::fromUtf8("'%1' ist kein gültiger Integerwert").arg(Text));
  return v;
}

// ---- Geometry texts of lines 34 and 35: left, top, height, width in 4 digits + a suffix ----
// A negative value written by the windows' resize handlers takes the form "000-n"; it is read as
// 0, so a window pushed off the screen's edge never makes the file unreadable.
struct TGeometrie {
  int Left = 0, Top = 0, Hoehe = 0, Breite = 0;
  QString Rest;
};

bool GeometrieLesen(const QString &Text, TGeometrie &G) {
  int w[4];
  bool alle = true;
  for (int k = 0; k < 4; ++k) {
    bool ok = false;
    w[k] = ZahlLesen(Spalten(Text, 1 + 4 * k, 4), ok);
    alle = alle && ok;
  }
  if (alle) {
    G.Rest = Text.mid(16);
  } else {
    static const QRegularExpression Muster(
        QStringLiteral("^(000-\\d+?|\\d{4})(000-\\d+?|\\d{4})(000-\\d+?|\\d{4})(000-\\d+?|\\d{4})(\\D.*)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto m = Muster.match(Text);
    if (!m.hasMatch()) return false;
    for (int k = 0; k < 4; ++k) {
      const QString f = m.captured(k + 1);
      w[k] = f.startsWith(QStringLiteral("000-")) ? 0 : f.toInt();
    }
    G.Rest = m.captured(5);
  }
  G.Left = w[0];
  G.Top = w[1];
  G.Hoehe = w[2];
  G.Breite = w[3];
  return true;
}

// As GeometrieLesen; a text that holds no geometry stops the reading with the conversion error of
// its first field that is not a number.
TGeometrie GeometrieOderFehler(const QString &Text) {
  TGeometrie g;
  if (GeometrieLesen(Text, g)) return g;
  for (int k = 0; k < 4; ++k) ZahlStreng(Spalten(Text, 1 + 4 * k, 4));
  throw EConvertError(QString::fromUtf8("'%1' ist kein gültiger Integerwert").arg(Text));
}

QString Stellen4(int v) { return IntToStr4Stellig(qBound(0, v, 9999)); }

// The text as the writer writes it: every field in exactly 4 digits.
QString GeometrieNormalisieren(const QString &Text, const QString &Standard) {
  TGeometrie g;
  if (!GeometrieLesen(Text, g)) return Standard;
  return Stellen4(g.Left) + Stellen4(g.Top) + Stellen4(g.Hoehe) + Stellen4(g.Breite) + g.Rest;
}

// The field of 5 digits for a window position; the columns stay exact for any value.
QString Stellen5(int v) { return IntToStr5Stellig(qBound(0, v, 99999)); }

QWidget *FensterMitNamen(const QString &Name) {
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
  if (QWidget *f = FensterMitNamen(Name)) f->move(Left, Top);
}

QPoint FensterPosition(const QString &Name, int Left, int Top) {
  if (QWidget *f = FensterMitNamen(Name)) return f->pos();
  return QPoint(Left, Top);
}

// ---- The vehicle database of the project (steps 7 and 8 of the reading) ----
bool DateiKopierenWennFehlt(const QString &Quelle, const QString &Ziel) {
  if (QFileInfo::exists(PfadAufloesen(Ziel))) return true;
  QByteArray b;
  QString fehler;
  if (!DateiLesen(Quelle, b, &fehler) || !DateiAtomarSchreiben(Ziel, b, &fehler)) {
    LogBuchEintrag(QString::fromUtf8("Fahrzeugdatenbank ") + Ziel +
                       QString::fromUtf8(" konnte nicht angelegt werden: ") + fehler, 1);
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
  // The template becomes the database: copied (only where no file is) to the database in use and
  // to the project's own file, then loaded.
  if (!DateiKopierenWennFehlt(vorlage, FahrzeugDatenbankDatei)) FahrzeugDatenbankDatei = eigene;
  DateiKopierenWennFehlt(vorlage, eigene);
  FahrzeugDatenbankLaden(existiert(FahrzeugDatenbankDatei) ? FahrzeugDatenbankDatei : vorlage);
  FahrzeugDatenbankTitel();
  MessageDlg(QStringLiteral("Fahrzeugdatenbank ") + FahrzeugDatenbankDatei +
                 QStringLiteral(" !!\n\rnicht gefunden\n\res werden keine Fahrstrassen geladen"),
             mtConfirmation, mbOK);
}

} // namespace

QString ProjektDateiDatum() {
  if (!FestesDatum.isEmpty()) return FestesDatum;
  return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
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
    z << GeometrieNormalisieren(InfoFensterPos, InfoFensterPosStandard)
      << GeometrieNormalisieren(LogBuchFensterPos, LogBuchFensterPosStandard)
      << (AlternativeLokDatenbankAn ? QStringLiteral("X") + AlternativeLokDatenbank : AlternativeAusText);
  if (ProgrammVersionNr > 21)
    z << (FahrstrasseCheckAutomatisch ? QStringLiteral("X FahrstrasseCheckAutomatisch an")
                                      : QStringLiteral(". FahrstrasseCheckAutomatisch aus"));
  return z;
}

bool ProjektDateiSchreiben(const QString &Dateiname) {
  const QString projekt = ProjektOrdnerName(Dateiname);
  QString fehler;
  if (!IstEinfacherPfadteil(projekt)) {
    fehler = QString::fromUtf8("kein gültiger Projektordner");
  } else if (TextDateiSchreiben(Dateiname, ProjektDateiZeilen(projekt, ProjektDateiDatum()), &fehler)) {
    return true;
  }
  LogBuchEintrag(QString::fromUtf8("ProjektDatei ") + Dateiname +
                     QString::fromUtf8(" konnte nicht geschrieben werden: ") + fehler,
                 1);
  return false;
}

bool ProjektDateiLesen(const QString &Dateiname) {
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

  // 1. A missing file is created with the lines of a new project.
  if (!QFileInfo(pfad).isFile()) {
    QString fehler;
    if (!TextDateiSchreiben(Pfad, ProjektDateiNeueZeilen(projekt, ProjektDateiDatum()), &fehler)) {
      MessageDlg(QString::fromUtf8("ProjektDatei ") + Dateiname +
                     QString::fromUtf8(" kann nicht erstellt werden: ") + fehler,
                 mtError, mbOK);
      return false;
    }
  }
  TTextLeser leser;
  if (!leser.Oeffnen(Pfad)) {
    MessageDlg(QString::fromUtf8("ProjektDatei ") + Dateiname +
                   QString::fromUtf8(" kann nicht gelesen werden: ") + leser.Fehler(),
               mtError, mbOK);
    return false;
  }

  // 2.-4. Line by line; one error text is kept, a later one replaces it.
  QString fehlerText;
  const auto fehler = [&fehlerText](const char *Schluessel, const QString &Text) {
    fehlerText = QString::fromUtf8("ProjektDatei - ") + QString::fromUtf8(Schluessel) +
                 QString::fromUtf8(" kann nicht geladen werden. ! ") + Text;
  };
  const int hoehe = EinstellungenDienst().BildschirmHoehe();
  const auto obenBegrenzt = [hoehe](qint32 Top) { return Top > hoehe ? hoehe - 50 : Top; };
  int zeile = 0;
  const auto lesen = [&leser, &zeile]() {
    ++zeile;
    return leser.ReadLn();
  };
  bool ok = false;
  QString z;

  try {
    lesen(); // 1: ignored

    // 2: the name written in the file is shown; the folder names the project.
    ProjektNameInDatei = lesen();
    ProjektName = projekt;
    if (ProjektNameInDatei != projekt)
      LogBuchEintrag(QString::fromUtf8("ProjektDatei - Projektname \"") + ProjektNameInDatei +
                         QString::fromUtf8("\" passt nicht zum Projektordner \"") + projekt +
                         QString::fromUtf8("\"; es gilt der Projektordner."),
                     1);
    EinstellungenDienst().ProjektLabelSetzen(ProjektNameInDatei);

    // 3: station type, then the interface window of that type is told the project.
    z = lesen();
    const QString typText = Spalten(z, 1, 1);
    const qint32 typ = ZahlLesen(typText, ok);
    if (ok && typ >= 0 && typ <= 4) {
      CentraleTyp = typ;
      EinstellungenDienst().ProtokolLabelSetzen(QStringLiteral("Centrale : ") + CentraleBezeichnung(typ));
      NachrichtAnAlle(WM_PROJEKTNAME, 0, CentraleTyp, ProjektName);
      EinstellungenDienst().ProtokolBildSetzen(CentraleTyp);
    } else {
      CentraleTyp = 0;
      fehler("Protokol", typText);
    }

    // 4, 5: counts, kept within what the program has room for.
    z = lesen();
    AnzahlGleiskontakte = qBound(0, ZahlLesen(Spalten(z, 27, 3), ok), AnzahlKontakteMax);
    if (!ok) fehler("GleiskontaktAnzahl", Spalten(z, 27, 3));
    z = lesen();
    AnzahlMagnetArtikel = qBound(0, ZahlLesen(Spalten(z, 27, 3), ok), 250);
    if (!ok) fehler("MagnetArtikelAnzahl", Spalten(z, 27, 3));

    // 6: flag and display choice.
    z = lesen();
    if (z.startsWith('1') || z.startsWith('0')) {
      SignaleOhneMagnetArtNrAnzeigen = z.startsWith('1');
      LokAnzeigeEinstellung = z.mid(1);
    } else {
      SignaleOhneMagnetArtNrAnzeigen = true;
      LokAnzeigeEinstellung = z;
    }

    z = lesen(); // 7
    RasterAnzeigen = Spalten(z, 27, 1) != QStringLiteral("0");

    z = lesen(); // 8
    AnzahlLokAdressen = ZahlLesen(Spalten(z, 27, 3), ok);
    if (!ok) fehler("AnzahlLokAdressen", z);

    z = lesen(); // 9
    PanelFarbe = Spalten(z, 7);

    z = lesen(); // 10
    SignalSchalten = z == QStringLiteral("SignalSchalten");

    z = lesen(); // 11
    MaxZugeInAutomatic = ZahlLesen(z, ok);
    if (!ok) fehler("MaxZugeInAutomaticAktiv", z);
    EinstellungenDienst().MaxZugeInAutomaticAnzeigen(MaxZugeInAutomatic);

    // 12: the clock window, kept inside the main window.
    z = lesen();
    {
      qint32 l = ZahlStreng(Spalten(z, 1, 5));
      qint32 t = ZahlStreng(Spalten(z, 6, 5));
      const QSize haupt = EinstellungenDienst().HauptfensterGroesse();
      if (l > haupt.width() - 100) l = haupt.width() - 100;
      if (t > haupt.height() - 120) t = haupt.height() - 120;
      UhrFensterLeft = l;
      UhrFensterTop = t;
      FensterPlatzieren(QStringLiteral("UhrForm"), l, t);
    }

    z = lesen(); // 13
    AnzZeilenImProgramm = ZahlLesen(z, ok);
    if (!ok) fehler("AnzZeilenImProgramm", z);

    z = lesen(); // 14: the train-data editor
    ZugdatenFormLeft = ZahlLesen(Spalten(z, 1, 5), ok);
    if (!ok) fehler("ZugdatenFormLeft", z);
    {
      const qint32 t = ZahlLesen(Spalten(z, 6, 5), ok);
      if (ok) ZugdatenFormTop = obenBegrenzt(t);
      else fehler("ZugdatenFormTop", Spalten(z, 6, 5));
    }

    z = lesen(); // 15
    AlleLokfunktionenAusschalten = z == QStringLiteral("AlleLokfunktionenausschalten");

    z = lesen(); // 16
    FunktionenOnOffDelay = ZahlLesen(Spalten(z, 22), ok);
    if (!ok) fehler("FunktionenOnOffDelay", Spalten(z, 22));
    z = lesen(); // 17
    AutomaticDelay = ZahlLesen(Spalten(z, 22), ok);
    if (!ok) fehler("Automaticdelay", Spalten(z, 22));

    z = lesen(); // 18: the sequence executor
    {
      const qint32 l = ZahlLesen(Spalten(z, 1, 5), ok);
      if (ok) AblaufSteuerungAusfuhrenFensterLeft = l;
      else fehler("*18* AblaufSteuerungAusfuhrenForm.Left", Spalten(z, 1, 5));
      const qint32 t = ZahlLesen(Spalten(z, 6, 5), ok);
      if (ok) AblaufSteuerungAusfuhrenFensterTop = obenBegrenzt(t);
      else fehler("*18* AblaufSteuerungAusfuhrenForm.Top", Spalten(z, 6, 5));
      FensterPlatzieren(QStringLiteral("AblaufSteuerungAusfuhrenForm"),
                        AblaufSteuerungAusfuhrenFensterLeft, AblaufSteuerungAusfuhrenFensterTop);
    }

    lesen(); // 19: reserve

    z = lesen(); // 20
    FunktionsIconSatz = ZahlStreng(z);

    // 21, 22: the timetable executor, full and compact.
    const auto fahrplan = [&](const char *Schluessel, qint32 &Left, qint32 &Top) {
      z = lesen();
      Left = ZahlLesen(Spalten(z, 1, 5), ok);
      if (!ok) fehler(Schluessel, z);
      const qint32 t = ZahlLesen(Spalten(z, 6, 5), ok);
      if (ok) Top = obenBegrenzt(t);
      else fehler(Schluessel, z);
    };
    fahrplan("*21* FahrplanAusfuhrenFormMaxPosX", FahrplanFensterLeft, FahrplanFensterTop);
    fahrplan("*22* FahrplanAusfuhrenFormMiniPosX", FahrplanFensterKleinLeft, FahrplanFensterKleinTop);

    // 23..28: volume and name of each sound output.
    for (int k = 1; k <= AnzahlSoundAusgaben; ++k) {
      z = lesen();
      SpeakersVolume[k] = ZahlLesen(Spalten(z, 1, 3), ok);
      if (!ok) {
        const QByteArray schluessel =
            QStringLiteral("*%1* SpeakersVolume[%2]").arg(22 + k).arg(k).toUtf8();
        fehler(schluessel.constData(), z);
      }
      SoundAusgabeName[k] = Spalten(z, 4);
    }

    z = lesen(); // 29
    VerzeichnisLokBilder = z == QStringLiteral("Loks") ? ProgrammPfad() + QStringLiteral("Loks") : z;
    z = lesen(); // 30
    VerzeichnisWagenBilder = z == QStringLiteral("Wagen") ? ProgrammPfad() + QStringLiteral("Wagen") : z;

    z = lesen(); // 31
    Zeile31Merker = Spalten(z, 1, 1) != QStringLiteral("0");
    HaltestellenEditorBeimLadenFullen = Spalten(z, 3, 1) != QStringLiteral("0");

    z = lesen(); // 32
    PowerOnByStart = Spalten(z, 1, 1) == QStringLiteral("x");

    lesen(); // 33: reserve

    if (ProgrammVersionNr > 20) {
      z = lesen(); // 34: the start window
      TGeometrie g = GeometrieOderFehler(z);
      InfoFensterPos = z;
      EinstellungenDienst().InfoFensterPlatzieren(g.Left, g.Top, g.Hoehe, g.Breite);

      z = lesen(); // 35: the log book
      g = GeometrieOderFehler(z);
      LogBuchFensterPos = z;
      LogBuchDienst().FensterPosSetzen(GeometrieNormalisieren(z, LogBuchFensterPosStandard));

      z = lesen(); // 36
      AlternativeLokDatenbank.clear();
      if (Spalten(z, 1, 1) == QStringLiteral("X")) AlternativeLokDatenbank = z.mid(1);
    }
    if (ProgrammVersionNr > 21) {
      z = lesen(); // 37
      FahrstrasseCheckAutomatisch = Spalten(z, 1, 1) == QStringLiteral("X");
    }
  } catch (const EConvertError &e) {
    MessageDlg(e.Meldung() + QString::fromUtf8("\rProjektDatei ") + Dateiname +
                   QString::fromUtf8(", Zeile ") + QString::number(zeile),
               mtError, mbOK);
    return false;
  }

  // 5., 6. Read to the end; the last unreadable field is shown.
  if (!fehlerText.isEmpty())
    MessageDlg(fehlerText + QStringLiteral("\r") + QStringLiteral(" Fehler im ProjektDatei.  "),
               mtInformation, mbOK);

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
