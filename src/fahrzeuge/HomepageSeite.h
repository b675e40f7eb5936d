#pragma once
// The homepage export of the vehicle database: the twelve categories of the collection's web site,
// the settings file Data/Homepage.ini, and the lines of a category page and of its price list.
//
// A page is Windows-1252 text with CR LF like every text file of the program. Whatever it takes
// from the records goes through the escaping below: text is HTML-escaped, attribute values
// (href, src, title) attribute-escaped, characters outside Windows-1252 become numeric character
// references, the name in the two search addresses is percent-encoded (UTF-8), and a link that is
// not an http:// or https:// address is written as "Kein" (and so left out of the link cell).
//
// Data/Homepage.ini holds lines "Name=Wert" (blanks around both are dropped; lines starting with
// ";" or "#" and lines without "=" are ignored; a later line wins). It is read at each use; a
// missing file or key is empty. A file that is there and cannot be read (no regular file, over the
// readers' bound, no read rights) is empty too, and the log book has the reason. The program
// ships no values.
//
// Threading: plain functions, main thread.

#include "fahrzeuge/FahrzeugDaten.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

struct THomepageKategorie {
  const char *ListText;     // the value of HtmlDatei (UTF-8)
  const char *Seite;        // the page file in the site's folder "info"
  const char *Bilderordner; // the picture subfolder below "../org/" and "../img/"
  const char *Preisliste;   // the price list in Data/ (empty: none)
  const char *NaviText;     // the page's entry in the navigation of the other pages
};

constexpr int AnzahlHomepageKategorien = 12;
constexpr int HomepageKategorieSuche = 11;
const std::array<THomepageKategorie, AnzahlHomepageKategorien> &HomepageKategorien();
QString HomepageListText(int Kategorie);
// The category whose list text is Text, or -1.
int HomepageKategorieVon(const QString &Text);

// The values of Data/Homepage.ini (key names in the comments).
struct THomepageDatenbank {
  QString Anfang;  // DatenbankXAnfang: the beginning of its addresses (empty matches nothing)
  QString Anfang2; // DatenbankCAnfang2: database C's second beginning (its plain http form)
  QString Icon;    // DatenbankXIcon: the icon file in the site's "org/modellbahn/"
  QString Titel;   // DatenbankXTitel
};

struct THomepageEinstellungen {
  QString HomepageOrdner;              // HomepageOrdner: the site's folder
  std::array<QString, 3> Startseite;   // Startseite1..3: the start pages of the three link edits
  std::array<THomepageDatenbank, 4> Datenbank; // X = A, B, C, D
  // AuktionSeite, AuktionAbfrage, AuktionIcon, AuktionTitel: the auction search is
  // Seite + "/sch/i.html?_nkw=" + name + Abfrage.
  QString AuktionSeite, AuktionAbfrage, AuktionIcon, AuktionTitel;
  // WebsucheSeite, WebsucheAbfrage, WebsucheIcon, WebsucheTitel: the web search is
  // Seite + "/search?q=" + name + "&oq=" + name + Abfrage.
  QString WebsucheSeite, WebsucheAbfrage, WebsucheIcon, WebsucheTitel;
};

// The settings file below ProgrammPfad.
QString HomepageEinstellungenDatei();
THomepageEinstellungen HomepageEinstellungenLesen(const QString &Datei);
// HomepageOrdner with "/" separators and a trailing "/"; empty when it is not set.
QString HomepageOrdnerPfad(const THomepageEinstellungen &E);

// The escaping of what a page takes from outside.
QString HtmlText(const QString &Text);
QString HtmlAttribut(const QString &Text);
// True for an http:// or https:// address (any case) with something after the "//".
bool IstWebAdresse(const QString &Text);
// The two search addresses of an article name ("Kein" when the setting is no web address).
QString AuktionsSuche(const THomepageEinstellungen &E, const QString &Name);
QString WebSuche(const THomepageEinstellungen &E, const QString &Name);

// The lines of a category page (without line ends). Baum: every node's record in tree order; the
// rows are the unsold records of the category with priority 1..10, by priority, then tree order.
QStringList HomepageSeitenZeilen(const QList<const TFahrzeugDaten *> &Baum, int Kategorie,
                                 const THomepageEinstellungen &E);
// The lines of a category's price list: the date, then "<Preis>€ <HtmlInfo>" for every unsold
// record of the category in tree order.
QStringList HomepagePreislistenZeilen(const QList<const TFahrzeugDaten *> &Baum, int Kategorie,
                                      const QString &Datum);
