/*
 * Turns vehicle records into the HTML lines of a collection category page and into the lines of
 * its price list, and reads the homepage settings those pages need. HomepageEinstellungenLesen
 * parses the settings file into a THomepageEinstellungen. HomepageSeitenZeilen then takes the
 * records in tree order, keeps the unsold ones of one category as TZeile rows, and writes a fixed
 * head, navigation lines for the other categories, one table per run of equal manufacturers, and a
 * fixed tail. All record text reaches the page through HtmlText or HtmlAttribut (both Maskieren)
 * or through the percent-encoded search addresses; the price list flattens each record's text with
 * EinzeiligerText.
 */
#include "fahrzeuge/HomepageSeite.h"

#include "core/LogBuch.h"

#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

// The index into this table is the category number used everywhere else: NaviZeile picks its
// indent by index, and the last entry is the search page (HomepageKategorieSuche = 11), the only
// one with an empty price-list name.
const std::array<THomepageKategorie, AnzahlHomepageKategorien> Kategorien = {{
    {"Dampf-Dieselloks", "modellbahnmodelledampf-dieselloks.html", "modellbahn/modelledampfdiesel/",
     "modelledampfdiesel.txt", "Dampf-Diesel Loks"},
    {"E-Loks", "modellbahnmodelleeloks.html", "modellbahn/modelleeloks/", "modelleeloks.txt", "E Loks"},
    {"Güterwagen", "modellbahnmodelleguter.html", "modellbahn/modelleguter/", "modelleguter.txt", "Güterwagen"},
    {"Personenwagen", "modellbahnmodellepersonen.html", "modellbahn/modellepersonen/", "modellepersonen.txt",
     "Personenwagen"},
    {"Kesselwagen", "modellbahnmodellekessel.html", "modellbahn/modellekesselwagen/", "modellekesselwagen.txt",
     "Kesselwagen"},
    {"Special", "modellbahnmodellespecial.html", "modellbahn/modellespecial/", "modellespecial.txt",
     "Specialwagen"},
    {"K.Bay.St.B", "modellbahnmodellekbay.html", "modellbahn/modellekbay/", "modellekbay.txt", "K.Bay.St.B"},
    {"Bierwagen", "modellbahnmodellebierwagen.html", "modellbahn/modellebierwagen/", "modellebierwagen.txt",
     "Kühlwagen(Bier) mit Brhs "},
    {"Minitrixclub", "modellbahnmodelleclub.html", "modellbahn/modelleminitrixclub/", "modelleminitrixclub.txt",
     "Minitrix Club Modelle"},
    {"Spielwarenmesse", "modellbahnmodellespielwarenmesse.html", "modellbahn/modellespielwarenmesse/",
     "modellespielwarenmesse.txt", "Spielwarenmesse-Modelle"},
    {"Sammlungsstücke", "modellbahnmodellesammlung.html", "modellbahn/modellesammlung/", "modellesammlung.txt",
     "Sammler Modelle"},
    {"Suche", "suche.html", "modellbahn/modellesuche/", "", "Suche Modelle"},
}};

// Marker for a missing value: OderKein puts it in place of an empty picture, info or manufacturer,
// which then shows on the page as the word itself, and a link that is not a web address becomes it
// so the link loop skips it.
const QString Kein = QStringLiteral("Kein");

QString Blanks(int n) { return QString(n, QChar(' ')); }

bool In1252(char32_t c) {
  if (c < 0x80) return true;
  if (c <= 0x9F) return false; // C1 controls: the page would show the byte's 1252 character
  if (c <= 0xFF) return true;
  if (c > 0xFFFF) return false;
  // Only characters above 0xFF get here, so a "?" from the encoder can only mean the character has
  // no Windows-1252 byte, never a real question mark.
  return Win1252Kodieren(QString(QChar(char16_t(c)))) != "?";
}

// "&", "<", ">", '"' (and in an attribute "'") as entities; characters outside Windows-1252 as
// numeric references.
QString Maskieren(const QString &Text, bool Attribut) {
  QString r;
  r.reserve(Text.size());
  // toUcs4 joins surrogate pairs, so a character above the BMP becomes one reference: U+1F600
  // gives "&#128512;" and not two references to its halves.
  for (char32_t c : Text.toUcs4()) {
    switch (c) {
    case '&': r += QStringLiteral("&amp;"); continue;
    case '<': r += QStringLiteral("&lt;"); continue;
    case '>': r += QStringLiteral("&gt;"); continue;
    case '"': r += QStringLiteral("&quot;"); continue;
    // An apostrophe is escaped only inside attribute values; in element text it is written as is.
    case '\'':
      if (Attribut) {
        r += QStringLiteral("&#39;");
        continue;
      }
      break;
    default: break;
    }
    // Every character that needed no entity and has a Windows-1252 byte is copied unchanged.
    if (In1252(c)) r += QString::fromUcs4(&c, 1);
    else r += QStringLiteral("&#") + QString::number(quint32(c)) + QChar(';');
  }
  return r;
}

// "<FONT SIZE=5>" + the first character + "</FONT>" + the rest, each part escaped.
QString GrosserAnfang(const QString &Text) {
  // n is 2 when the text starts with a surrogate pair, so the enlarged first character is never
  // split in half. Example: "Abc" gives "<FONT SIZE=5>A</FONT>bc".
  const int n = Text.size() > 1 && Text[0].isHighSurrogate() && Text[1].isLowSurrogate() ? 2 : 1;
  return QStringLiteral("<FONT SIZE=5>") + HtmlText(Text.left(n)) + QStringLiteral("</FONT>") +
         HtmlText(Text.mid(n));
}

QString OderKein(const QString &Text) { return Text.isEmpty() ? Kein : Text; }

QString OhneSchraegstrichAmEnde(QString Text) {
  while (Text.endsWith(QChar('/'))) Text.chop(1);
  return Text;
}

// The file-name part of a path written with "/" or "\".
QString DateiTeil(const QString &Pfad) {
  // lastIndexOf gives -1 when there is no separator, so mid(0) returns the whole text.
  // "C:\bilder\lok.jpg" gives "lok.jpg", and mixed separators work because the later one wins.
  const int i = std::max(Pfad.lastIndexOf(QChar('/')), Pfad.lastIndexOf(QChar('\\')));
  return Pfad.mid(i + 1);
}

// The navigation line of category k (the page of another category).
QString NaviZeile(int k) {
  // The indent depends only on k: categories 0..1, 2..4, 5..9 and 10..11 each get their own blanks
  // and tabs, and categories 2 and 4 end with two blanks instead of one.
  QString einzug;
  if (k <= 1) einzug = Blanks(13) + QChar('\t') + Blanks(2);
  else if (k <= 4) einzug = Blanks(12) + QStringLiteral("\t\t");
  else if (k <= 9) einzug = Blanks(16);
  else einzug = Blanks(15);
  const THomepageKategorie &kat = Kategorien[k];
  return einzug + QStringLiteral("<p><li><a href=\"") + QString::fromUtf8(kat.Seite) + QStringLiteral("\">") +
         QString::fromUtf8(kat.NaviText) + QStringLiteral("</a></li>") + Blanks(k == 2 || k == 4 ? 2 : 1);
}

// One table row; fields are already replaced by "Kein" where empty or, for the links, not a web
// address.
struct TZeile {
  QString Bild, Info, Hersteller;
  std::array<QString, 3> Links;
  QString LokName;
};

// The anchor end and icon line of a database link.
void LinkZeilen(const THomepageEinstellungen &E, const QString &Link, QStringList &z) {
  // An empty beginning never matches, so a database without settings does not catch every link.
  auto beginntMit = [&Link](const QString &Anfang) { return !Anfang.isEmpty() && Link.startsWith(Anfang); };
  int db = -1;
  // Databases A to D are tried in order and the first match wins; only database C (index 2) is
  // also tried against its second beginning Anfang2.
  for (int i = 0; i < 4 && db < 0; ++i)
    if (beginntMit(E.Datenbank[i].Anfang) || (i == 2 && beginntMit(E.Datenbank[i].Anfang2))) db = i;
  const QString anker = Blanks(15) + QStringLiteral("<a href=\"") + HtmlAttribut(Link) + QChar('"');
  // A link of no configured database gets the generic icon andere.jpg.
  if (db < 0) {
    z << anker + QStringLiteral(" target=\"main\">")
      << Blanks(18) + QStringLiteral("<img src=\"../org/modellbahn/andere.jpg\"   title=\"in andere anzeigen\"></a>");
    return;
  }
  const THomepageDatenbank &d = E.Datenbank[db];
  z << anker + (db == 0 ? QStringLiteral(" target=\"main\">") : QStringLiteral(" target=\"main\" >"))
    << Blanks(18) + QStringLiteral("<img src=\"../org/modellbahn/") + HtmlAttribut(d.Icon) +
           QStringLiteral("\"   title=\"") + HtmlAttribut(d.Titel) + QStringLiteral("\"></a>");
}

// The address is written as given, so a search whose setting is not a web address appears with the
// href "Kein".
void SuchZeilen(const QString &Adresse, const QString &Icon, const QString &Titel, QStringList &z) {
  z << Blanks(15) + QStringLiteral("<a href=\"") + HtmlAttribut(Adresse) + QStringLiteral("\" target=\"main\">")
    << Blanks(18) + QStringLiteral("<img src=\"../org/modellbahn/") + HtmlAttribut(Icon) +
           QStringLiteral("\"  height=\"20\" width=\"50\" title=\"") + HtmlAttribut(Titel) +
           QStringLiteral("\"></a>");
}

// toPercentEncoding encodes the name as UTF-8 and leaves only unreserved ASCII, so "Lok 1" becomes
// "Lok%201"; the result is pure ASCII and fromLatin1 keeps it unchanged.
QString NameKodiert(const QString &Name) { return QString::fromLatin1(QUrl::toPercentEncoding(Name)); }

} // namespace

const std::array<THomepageKategorie, AnzahlHomepageKategorien> &HomepageKategorien() { return Kategorien; }

// Any number outside 0..11 gives an empty text.
QString HomepageListText(int Kategorie) {
  if (Kategorie < 0 || Kategorie >= AnzahlHomepageKategorien) return {};
  return QString::fromUtf8(Kategorien[Kategorie].ListText);
}

// Linear search over the twelve list texts; none is empty, so an empty Text gives -1.
int HomepageKategorieVon(const QString &Text) {
  for (int k = 0; k < AnzahlHomepageKategorien; ++k)
    if (HomepageListText(k) == Text) return k;
  return -1;
}

QString HomepageEinstellungenDatei() { return ProgrammPfad() + QStringLiteral("Data/Homepage.ini"); }

namespace {
// The names of the values the settings take; the file's other lines are passed over.
const QSet<QString> &HomepageNamen() {
  // Built once on first call: 25 names (HomepageOrdner, DatenbankCAnfang2, three Startseite,
  // twelve Datenbank names, eight Auktion and Websuche names).
  static const QSet<QString> Namen = [] {
    QSet<QString> n{QStringLiteral("HomepageOrdner"), QStringLiteral("DatenbankCAnfang2")};
    for (int i = 1; i <= 3; ++i) n << QStringLiteral("Startseite") + QString::number(i);
    for (int i = 0; i < 4; ++i)
      for (const char *t : {"Anfang", "Icon", "Titel"})
        n << QStringLiteral("Datenbank") + QChar('A' + i) + QLatin1String(t);
    for (const char *a : {"Auktion", "Websuche"})
      for (const char *t : {"Seite", "Abfrage", "Icon", "Titel"}) n << QLatin1String(a) + QLatin1String(t);
    return n;
  }();
  return Namen;
}
} // namespace

THomepageEinstellungen HomepageEinstellungenLesen(const QString &Datei) {
  // The file's bytes are kept and each line looked at in them: only the values of known names are
  // made into texts, so a long file costs its bytes and the values taken.
  QHash<QString, QString> werte;
  TRohZeilen zeilen;
  const TDateiPfad pfad(Datei);
  QString fehler;
  const bool gelesen = TextDateiLesen(pfad, zeilen, &fehler);
  // A missing file is empty settings; one that is there and cannot be read says why.
  if (!gelesen && QFileInfo::exists(pfad.Aufgeloest()))
    LogBuchEintrag(QStringLiteral("Homepage Einstellungen ") + pfad.Aufgeloest() +
                       QString::fromUtf8(" können nicht gelesen werden: ") + fehler,
                   1);
  if (gelesen) {
    // A name part longer than this is skipped before any QString is made; every known name is
    // shorter, the longest being DatenbankCAnfang2 with 17 characters.
    const qsizetype laengsterName = 32;
    for (TRohZeilen::TLeser l(zeilen); !l.Ende();) {
      const TRohZeile z = l.Naechste();
      // a and b are trimmed to the first and past the last non-blank byte of the line.
      qsizetype a = 0, b = z.size();
      while (a < b && z[a].isSpace()) ++a;
      while (b > a && z[b - 1].isSpace()) --b;
      if (a == b || z[a] == QChar(';') || z[a] == QChar('#')) continue;
      // The first "=" splits name and value, so a value may itself contain "=".
      const char *gleich = static_cast<const char *>(std::memchr(z.data() + a, '=', size_t(b - a)));
      // Lines without "=" or with nothing before it are skipped.
      if (!gleich || gleich == z.data() + a) continue;
      const qsizetype g = gleich - z.data();
      qsizetype nameEnde = g;
      while (nameEnde > a && z[nameEnde - 1].isSpace()) --nameEnde;
      if (nameEnde - a > laengsterName) continue;
      const QString name = z.mid(a, nameEnde - a).toString();
      // Names are matched exactly, so a name differing only in case is ignored.
      if (!HomepageNamen().contains(name)) continue;
      qsizetype wertAnfang = g + 1;
      while (wertAnfang < b && z[wertAnfang].isSpace()) ++wertAnfang;
      // insert replaces an earlier value, which makes a later line win. Example: "  AuktionTitel =
      // Suche  " stores "Suche" under "AuktionTitel".
      werte.insert(name, z.mid(wertAnfang, b - wertAnfang).toString());
    }
  }
  // A key not in the file, or a file that could not be read, leaves the field as an empty text
  // from value().
  THomepageEinstellungen e;
  e.HomepageOrdner = werte.value(QStringLiteral("HomepageOrdner"));
  for (int i = 0; i < 3; ++i) e.Startseite[i] = werte.value(QStringLiteral("Startseite") + QString::number(i + 1));
  for (int i = 0; i < 4; ++i) {
    const QString x = QStringLiteral("Datenbank") + QChar('A' + i);
    e.Datenbank[i].Anfang = werte.value(x + QStringLiteral("Anfang"));
    e.Datenbank[i].Icon = werte.value(x + QStringLiteral("Icon"));
    e.Datenbank[i].Titel = werte.value(x + QStringLiteral("Titel"));
  }
  e.Datenbank[2].Anfang2 = werte.value(QStringLiteral("DatenbankCAnfang2"));
  e.AuktionSeite = werte.value(QStringLiteral("AuktionSeite"));
  e.AuktionAbfrage = werte.value(QStringLiteral("AuktionAbfrage"));
  e.AuktionIcon = werte.value(QStringLiteral("AuktionIcon"));
  e.AuktionTitel = werte.value(QStringLiteral("AuktionTitel"));
  e.WebsucheSeite = werte.value(QStringLiteral("WebsucheSeite"));
  e.WebsucheAbfrage = werte.value(QStringLiteral("WebsucheAbfrage"));
  e.WebsucheIcon = werte.value(QStringLiteral("WebsucheIcon"));
  e.WebsucheTitel = werte.value(QStringLiteral("WebsucheTitel"));
  return e;
}

// Example: "C:\site" gives "C:/site/", "C:/site/" stays unchanged, and an empty setting stays
// empty instead of becoming "/".
QString HomepageOrdnerPfad(const THomepageEinstellungen &E) {
  QString o = E.HomepageOrdner;
  if (o.isEmpty()) return {};
  o.replace(QChar('\\'), QChar('/'));
  if (!o.endsWith(QChar('/'))) o += QChar('/');
  return o;
}

QString HtmlText(const QString &Text) { return Maskieren(Text, false); }
QString HtmlAttribut(const QString &Text) { return Maskieren(Text, true); }

bool IstWebAdresse(const QString &Text) {
  for (const QLatin1String anfang : {QLatin1String("http://"), QLatin1String("https://")})
    if (Text.startsWith(anfang, Qt::CaseInsensitive) && Text.size() > anfang.size()) return true;
  return false;
}

QString AuktionsSuche(const THomepageEinstellungen &E, const QString &Name) {
  const QString a = OhneSchraegstrichAmEnde(E.AuktionSeite) + QStringLiteral("/sch/i.html?_nkw=") +
                    NameKodiert(Name) + E.AuktionAbfrage;
  return IstWebAdresse(E.AuktionSeite) ? a : Kein;
}

// The encoded name goes into both q and oq.
QString WebSuche(const THomepageEinstellungen &E, const QString &Name) {
  const QString n = NameKodiert(Name);
  const QString a = OhneSchraegstrichAmEnde(E.WebsucheSeite) + QStringLiteral("/search?q=") + n +
                    QStringLiteral("&oq=") + n + E.WebsucheAbfrage;
  return IstWebAdresse(E.WebsucheSeite) ? a : Kein;
}

QStringList HomepageSeitenZeilen(const QList<const TFahrzeugDaten *> &Baum, int Kategorie,
                                 const THomepageEinstellungen &E) {
  // std::array::at throws for a category outside 0..11.
  const THomepageKategorie &kat = Kategorien.at(Kategorie);
  const QString listText = QString::fromUtf8(kat.ListText);
  const bool suche = Kategorie == HomepageKategorieSuche;
  // The anchor points into ../org/ and the image into ../img/, both followed by the category's
  // subfolder and the picture's file name.
  const QString linkOrdner = QStringLiteral("../org/") + QString::fromUtf8(kat.Bilderordner);
  const QString bildOrdner = QStringLiteral("../img/") + QString::fromUtf8(kat.Bilderordner);

  // The rows: by priority 1..10, within one priority in tree order.
  QList<TZeile> zeilen;
  // Ten passes over the records give the priority order; a record whose priority lies outside
  // 1..10 never appears on the page.
  for (int p = 1; p <= 10; ++p) {
    for (const TFahrzeugDaten *d : Baum) {
      if (d->Verkauft || d->HtmlDatei != listText || d->HtmlPrioritat != p) continue;
      TZeile z;
      // Only the file name of BildGross is kept; the folder comes from the category.
      z.Bild = OderKein(DateiTeil(d->BildGross));
      z.Info = OderKein(d->HtmlInfo);
      z.Hersteller = OderKein(d->HtmlHersteller);
      const QString *links[] = {&d->DatenbankLink1, &d->DatenbankLink2, &d->DatenbankLink3};
      // Each of the three links is kept only if it is a web address.
      for (int i = 0; i < 3; ++i) z.Links[i] = IstWebAdresse(*links[i]) ? *links[i] : Kein;
      z.LokName = d->LokName;
      zeilen << z;
    }
  }

  QStringList s;
  s << QStringLiteral("<!-- Torvek-Modellbahn erstellt aus Kalvatron -->")
    << QStringLiteral("<link rel=\"stylesheet\" media=\"screen,projection\" title=\"Standardstylesheet\" "
                      "href=\"../css/meinesammlung.css\" type=\"text/css\" />")
    << QStringLiteral("<style>") << QStringLiteral("</style>") << QStringLiteral("<body>")
    << QStringLiteral("<div class=\"bg\">") << QStringLiteral("<div id=\"container\">")
    << Blanks(2) + QStringLiteral("<div id=\"header\">   </div> <!-- header-->")
    << Blanks(2) + QStringLiteral("<div id=\"navi\">") << Blanks(4) + QStringLiteral("<div id=\"navinews\">  <p>")
    << Blanks(7) + QStringLiteral("<a href=\"../software.html\"><img src=\"../img/kalvatronlogo.gif\" height=\"34\" "
                                  "width=\"94\" />  modellbahnsteuerung und Intellibox <p>")
    << QChar('\t') + Blanks(6) + QStringLiteral("<p><li><a href=\"../modelbahn.html\">Modelbahn</a></li> ")
    << Blanks(4) + QStringLiteral("</div> <!-- navinews-->") << Blanks(4) + QStringLiteral("<div id=\"navilinks\">")
    << Blanks(8) + QStringLiteral("<ul id=\"navigation\">");
  // Every category but the current one, so each page has eleven navigation lines.
  for (int k = 0; k < AnzahlHomepageKategorien; ++k)
    if (k != Kategorie) s << NaviZeile(k);
  s << QChar('\t') + QStringLiteral("</ul>") << Blanks(4) + QStringLiteral("</div> <!-- navilinks-->")
    << Blanks(4) + QStringLiteral("<div id=\"naviinfo\">")
    << Blanks(7) + QStringLiteral("<p> <a href=\"../linksmodellbahn.html\">Links</a></p>")
    << Blanks(7) + QStringLiteral("<p> <a href=\"../kontakt.html\">kontakt</a></p>")
    << Blanks(4) + QStringLiteral("</div> <!-- naviinfo-->") << Blanks(2) + QStringLiteral("</div> <!-- navi-->")
    << Blanks(2) + QStringLiteral("<div id=\"scroll\">") << Blanks(4) + QStringLiteral("<div id=\"content\">");

  const QString zelle = Blanks(11) + QStringLiteral("<td height=\"35\" >");
  // offen records whether a table is open, so one is closed before the next starts and after the
  // last row; with no rows no table is written.
  bool offen = false;
  QString hersteller;
  for (const TZeile &z : zeilen) {
    // A new table whenever the manufacturer changes (one met again gets a table of its own).
    if (!offen || z.Hersteller != hersteller) {
      if (offen) s << Blanks(7) + QStringLiteral("</table>");
      s << Blanks(7) + QStringLiteral("<table border=\"1\" cellspacing=\"4\" cellpadding=\"3\">")
        << Blanks(7) + QStringLiteral("<caption align=\"top\"><b><u>") + GrosserAnfang(z.Hersteller) +
               QStringLiteral("<u/></b></caption>");
      offen = true;
      hersteller = z.Hersteller;
    }
    s << Blanks(9) + QStringLiteral("<tr>");
    // The picture name is escaped once and used for both the anchor and the image source.
    const QString bild = HtmlAttribut(z.Bild);
    s << zelle + QStringLiteral("<a href=\"") + HtmlAttribut(linkOrdner) + bild + QStringLiteral("\" target=\"main\">")
      << Blanks(14) + QStringLiteral("<img src=\"") + HtmlAttribut(bildOrdner) + bild + QStringLiteral("\"></a></td> ");
    s << zelle + GrosserAnfang(z.Info) + QStringLiteral("</td>");
    // The link cell gets one anchor and icon pair per link that is not "Kein".
    s << zelle;
    for (const QString &link : z.Links)
      if (link != Kein) LinkZeilen(E, link, s);
    // Only the search page adds a cell with the auction and web search links built from the
    // article name.
    if (suche) {
      s << zelle;
      SuchZeilen(AuktionsSuche(E, z.LokName), E.AuktionIcon, E.AuktionTitel, s);
      SuchZeilen(WebSuche(E, z.LokName), E.WebsucheIcon, E.WebsucheTitel, s);
    }
    s << Blanks(9) + QStringLiteral("</tr>");
  }
  if (offen) s << Blanks(7) + QStringLiteral("</table>");

  s << Blanks(4) + QStringLiteral("</div> <!-- content-->") << Blanks(2) + QStringLiteral("</div> <!-- scroll-->")
    << QStringLiteral("</div> <!-- container-->") << QStringLiteral("</body>") << QString() << QString();
  return s;
}

namespace {

// A control character (C0, DEL, C1) or the Unicode line or paragraph separator: none may stand
// in a line of the list, since a reader could take any of them for the line's end.
bool KeinZeilenZeichen(char16_t c) {
  // Covers C0 controls, DEL with the C1 range 0x7F..0x9F, and U+2028 and U+2029.
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The text on one line: every such character becomes one blank (CR LF one blank for the pair),
// so a text of several lines keeps its article on one line.
QString EinzeiligerText(const QString &Text) {
  QString t;
  t.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text[i];
    // CR LF gives one blank and a lone CR or LF gives one each: "A\r\nB" becomes "A B", "A\n\nB"
    // becomes "A  B", and a tab also becomes a blank.
    if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') continue; // CR LF: the LF gives the blank
    t += KeinZeilenZeichen(c.unicode()) ? QChar(u' ') : c;
  }
  return t;
}

} // namespace

// Unlike the page, the list includes records of every priority and keeps tree order; the date is
// always its first line, even when no record matches.
QStringList HomepagePreislistenZeilen(const QList<const TFahrzeugDaten *> &Baum, int Kategorie,
                                      const QString &Datum) {
  const QString listText = HomepageListText(Kategorie);
  QStringList z{Datum};
  for (const TFahrzeugDaten *d : Baum)
    if (!d->Verkauft && d->HtmlDatei == listText)
      z << QString::number(d->Preis) + QString::fromUtf8("€ ") + EinzeiligerText(d->HtmlInfo);
  return z;
}
