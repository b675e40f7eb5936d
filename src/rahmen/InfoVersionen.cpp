// The version history that the start window shows: one heading per version ("*"), what changed
// for the user, and notes for the developers ("#") that the list leaves out.

#include "rahmen/InfoForm.h"

namespace {
// Erstellen turns each entry into a heading and its user lines. Nummer and Datum are read as
// Latin-1 and Aenderung as UTF-8.
struct TVersion {
  const char *Nummer;
  const char *Datum;
  const char *Aenderung;
};

// Newest first.
const TVersion Versionen[] = {
    {"27.6.0", "12.2026", "Startfenster: Projekt mit und ohne Zentrale öffnen"},
    {"27.5.3", "11.2026", "Fahrzeugdatenbank: Artikel übernehmen und anzeigen"},
    {"27.5.2", "10.2026", "Lokinfo: Fenster mit Decoderdaten"},
    {"27.5.1", "09.2026", "Homepage-Export der Verkaufslisten"},
    {"27.5.0", "08.2026", "Verkaufslisten und Preissummen"},
    {"27.4.9", "07.2026", "Fahrzeugbilder und Bildbetrachter"},
    {"27.4.8", "06.2026", "Funktionssymbole der Decoder"},
    {"27.4.7", "05.2026", "Fahrzeugdatenbank-Fenster überarbeitet"},
    {"27.4.6", "04.2026", "Zugdatei mit Lokleiste und Haltestellen"},
    {"27.4.5", "03.2026", "Lokleiste mit zwölf Tasten"},
    {"27.4.4", "02.2026", "Lokpanel: Fahrregler und Funktionen"},
    {"27.4.3", "01.2026", "Blockanzeige mit Signaltasten"},
    {"27.4.2", "12.2025", "Rückmeldekontakte: Anzeige der 96 Kontakte"},
    {"27.4.1", "11.2025", "Carsystem: Kacheln und Haltestellen"},
    {"27.4.0", "10.2025", "Drehscheibe mit 48 Gleisanschlüssen"},
    {"27.3.9", "09.2025", "Taster, Schalter und Texte im Gleisbild"},
    {"27.3.8", "08.2025", "Einstellungen der Blockanzeige"},
    {"27.3.7", "07.2025", "Elementpalette und Richtungstausch"},
    {"27.3.6", "06.2025", "Gleisbild-Editor: Verschieben von Bereichen"},
    {"27.3.5", "05.2025", "Betriebsansicht: Menüs der Elemente"},
    {"27.3.4", "04.2025", "Gleisplandatei Version 023"},
    {"27.3.3", "03.2025", "Raster und Nachbarelemente"},
    {"27.3.2", "02.2025", "Gleisbild-Elemente neu gezeichnet"},
    {"27.3.1", "01.2025", "Menüzustände des Hauptfensters"},
    {"27.3.0", "12.2024", "Nachrichten zwischen den Fenstern"},
    {"27.2.9", "11.2024", "Soundausgabe auf sechs Kanälen"},
    {"27.2.8", "10.2024", "Einstellungsfenster neu geordnet"},
    {"27.2.7", "09.2024", "Projektverwaltung und Sicherung"},
    {"27.2.6", "08.2024", "Hauptfenster: Statusleiste und Speichern"},
    {"27.2.5", "07.2024", "Projekteinstellungen mit 37 Zeilen"},
    {"27.2.4", "06.2024", "Logbuch und Debugfenster"},
    {"27.2.3", "05.2024", "Zugverfolgung"},
    {"27.2.2", "04.2024", "Fahrstrassenprüfung"},
    {"27.2.1", "03.2024", "Fahrplan-Editor"},
    {"27.2.0", "02.2024", "Fahrplan ausführen"},
    {"27.1.9", "01.2024", "Ablaufsteuerung: Aufgaben und Programme"},
    {"27.1.8", "12.2023", "Ablaufsteuerung: Datei Version 3"},
    {"27.1.7", "11.2023", "Uhr mit Modellzeit"},
    {"27.1.6", "10.2023", "Diagnosefenster"},
    {"27.1.5", "09.2023", "Zugsteuerung im Automatikbetrieb"},
    {"27.1.4", "08.2023", "Haltestellen-Editor"},
    {"27.1.3", "07.2023", "Fahrstrassen Version 027"},
    {"27.1.2", "06.2023", "Haltestellen mit Blockanzeige"},
    {"27.1.1", "05.2023", "Ecos 2: Magnetartikel und Rückmelder"},
    {"27.1.0", "04.2023", "Ecos 1 und Ecos 2 mit gemeinsamer Anbindung"},
    {"27.0.9", "03.2023", "Marklin Central Station 2"},
    {"27.0.8", "02.2023", "Marklin Central Station 1"},
    {"27.0.7", "01.2023", "IB-Twin-Center über die serielle Schnittstelle"},
    {"27.0.6", "12.2022", "Power On beim Start"},
    {"27.0.5", "11.2022", "Lokdatenbank aus der Zentrale einlesen"},
    {"27.0.4", "10.2022", "Alternative Lokdatenbank"},
    {"27.0.3", "09.2022", "Panelfarbe einstellbar"},
    {"27.0.2", "08.2022", "Fensterpositionen im Projekt"},
    {"27.0.1", "07.2022", "Startfenster mit Protokoll"},
    {"27.0.0", "06.2022", "Neue Projektdatei Version 27"},
    {"26.2.0", "03.2022", "Systemdatei mit letztem Projekt"},
    {"26.1.0", "12.2021", "Mehrere Projekte"},
    {"26.0.0", "09.2021", "Gleisbild mit 60 x 33 Feldern"},
    {"25.1.0", "05.2021", "Lokpanels auf dem Hauptfenster"},
    {"25.0.0", "01.2021", "Fahrzeugdatenbank"},
    {"24.0.0", "09.2020", "Erste Version"},
};
// The element count comes from the array size, so the loop in Erstellen follows the table without
// a separate number to keep.
constexpr int AnzahlVersionen = int(sizeof(Versionen) / sizeof(Versionen[0]));
// Adding or removing a version breaks the build until this count is changed along with it.
static_assert(AnzahlVersionen == 61, "61 version headings");

// Builds the full list, newest first. Each version gets a heading, its change, a fixed line, a
// file line if i < 21 (27.6.0 down to 27.3.4), two '#' notes, and a third '#' note if i < 18 (down
// to 27.3.7). So index 0 yields 7 lines, index 20 yields 6 and index 60 yields 5, which makes 344
// lines in all.
QStringList Erstellen() {
  QStringList z;
  for (int i = 0; i < AnzahlVersionen; ++i) {
    const TVersion &v = Versionen[i];
    // The heading starts with '*', which VersionsHistorieAnzeige uses to add an underline. Two
    // spaces come before the bracketed date.
    z << QStringLiteral("* Version ") + QString::fromLatin1(v.Nummer) + QStringLiteral("  (") +
             QString::fromLatin1(v.Datum) + QStringLiteral(")");
    z << QStringLiteral("  - ") + QString::fromUtf8(v.Aenderung);
    z << QString::fromUtf8("  - Fehler behoben, Dateien bleiben lesbar");
    // The first 21 versions carry a line on their files, the first 18 a third developer note.
    if (i < 21) z << QString::fromUtf8("  - Projektdateien früherer Versionen werden übernommen");
    // Lines starting with '#' stay in the full list but VersionsHistorieAnzeige drops them.
    z << QStringLiteral("# Stand ") + QString::fromLatin1(v.Nummer) + QStringLiteral(" gebaut");
    z << QStringLiteral("# Tests ") + QString::fromLatin1(v.Datum) + QStringLiteral(" durchgelaufen");
    if (i < 18) z << QString::fromUtf8("# Nacharbeit an den Dateiformaten geprüft");
  }
  return z;
}
} // namespace

// The list is built on the first call, in a function-local static that C++ initialises only once,
// even across threads. Every caller shares this list, '#' notes included.
const QStringList &VersionsHistorie() {
  static const QStringList Zeilen = Erstellen();
  return Zeilen;
}

// Builds the display form: '#' notes dropped, a 50-star underline after each heading, and a
// closing block that states AnzZeilen. For the 61 versions that is 204 kept lines plus 61
// underlines, then 5 closing lines, 270 in all.
QStringList VersionsHistorieAnzeige(qint32 AnzZeilen) {
  QStringList r;
  auto hinzu = [&r](const QString &s) {
    // Developer notes never reach the window.
    if (s.startsWith(QLatin1Char('#'))) return;
    r << s;
    // Applies to any line starting with '*', including the 52-star separators added below, so each
    // separator is also followed by a 50-star line.
    if (s.startsWith(QLatin1Char('*'))) r << QString(50, QLatin1Char('*'));
  };
  for (const QString &s : VersionsHistorie()) hinzu(s);
  // Both separators pass through hinzu, so the closing block reads: 52 stars, 50 stars, the count
  // line, 52 stars, 50 stars.
  const QString sterne(52, QLatin1Char('*'));
  hinzu(sterne);
  // QString::number writes AnzZeilen in decimal, with a minus sign if the value is negative.
  hinzu(QString::fromUtf8("In diesem Programm würden ") + QString::number(AnzZeilen) + QStringLiteral(" Zeilen Programiert"));
  hinzu(sterne);
  return r;
}
