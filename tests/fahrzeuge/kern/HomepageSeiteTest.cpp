// The homepage export without a window: a category page and the "Suche" page against golden files
// (golden/seiten.py writes them from the page table), the escaping of what the records bring,
// the price list's bytes, the settings file and the web-address check.

#include "fahrzeuge/HomepageSeite.h"

#include "AndererBenutzer.h"
#include "LogBuchRekorder.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace KALVATRON_DATEI {

namespace {

// A missing golden file yields "<fehlt>", so the comparison fails with a visible text rather than
// against empty bytes.
QByteArray Golden(const QString &Name) {
  QFile f(QStringLiteral(KALVATRON_QUELLPFAD) + "/tests/fahrzeuge/kern/golden/" + Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// The lines go through the same text writer as a file. That is where the "\r\n" endings and the
// euro as 0x80 in the price-list tests come from.
QByteArray AlsDatei(const QStringList &Zeilen) {
  TTextSchreiber s;
  for (const QString &z : Zeilen) s.WriteLn(z);
  return s.Bytes();
}

THomepageEinstellungen Einstellungen() {
  THomepageEinstellungen e;
  e.Datenbank[0] = {"https://dba.de/", "", "dba.gif", "in A anzeigen"};
  e.Datenbank[1] = {"https://www.dbb.de", "", "dbb.gif", "in B anzeigen"};
  e.Datenbank[2] = {"https://www.dbc.de", "http://www.dbc.de", "dbc.gif", "in C anzeigen"};
  e.Datenbank[3] = {"https://www.dbd.info", "", "dbd.gif", "in D anzeigen"};
  e.AuktionSeite = "https://www.auktion.example/";
  e.AuktionAbfrage = "&_sacat=0";
  e.AuktionIcon = "auktion.gif";
  e.AuktionTitel = "bei Auktion suchen";
  e.WebsucheSeite = "https://www.suche.example";
  e.WebsucheAbfrage = "&ie=UTF-8";
  e.WebsucheIcon = "suche.gif";
  e.WebsucheTitel = "im Netz suchen";
  return e;
}

// A tree of records in tree order.
class Baum {
public:
  // Each record lives in its own heap allocation. Growing the vector moves only the unique_ptrs,
  // so the returned reference and Liste's pointers stay valid as more records are added.
  TFahrzeugDaten &Neu(const QString &Name, const QString &Seite, int Prioritat, const QString &Hersteller = {}) {
    FDaten.push_back(std::make_unique<TFahrzeugDaten>());
    TFahrzeugDaten &d = *FDaten.back();
    d.LokName = Name;
    d.HtmlDatei = Seite;
    d.HtmlPrioritat = quint8(Prioritat);
    d.HtmlHersteller = Hersteller;
    return d;
  }
  // Pointers come out in insertion order, which is the tree order the page functions are given.
  QList<const TFahrzeugDaten *> Liste() const {
    QList<const TFahrzeugDaten *> r;
    for (const auto &d : FDaten) r << d.get();
    return r;
  }

private:
  std::vector<std::unique_ptr<TFahrzeugDaten>> FDaten;
};

// "E-Loks" with the priorities 2, 1, 11, 1, 0, a sold one, 3; manufacturers X, X, Y and none; a
// wagon of another page.
void ELoks(Baum &b) {
  // This node has no HtmlDatei, so neither the page nor the price list of category 1 includes it.
  b.Neu("E-Loks", "", 0).Art = "NodeLevel1";
  TFahrzeugDaten &br103 = b.Neu("BR 103", "E-Loks", 2, "X");
  br103.BildGross = "C:\\Bilder\\br103.jpg";
  br103.HtmlInfo = "Intercity";
  br103.DatenbankLink1 = "https://dba.de/br103";
  br103.DatenbankLink2 = "https://www.dbb.de/x?id=1";
  br103.Preis = 120;
  TFahrzeugDaten &e94 = b.Neu("E 94", "E-Loks", 1, "X");
  e94.BildGross = "/pics/e94.jpg";
  e94.HtmlInfo = "Krokodil";
  e94.DatenbankLink3 = "https://www.anders.de/e94";
  e94.Preis = 300;
  b.Neu("E 44", "E-Loks", 11, "X").HtmlInfo = "zu hoch";
  TFahrzeugDaten &e10 = b.Neu("E 10", "E-Loks", 1, "Y");
  e10.HtmlInfo = "Rheingold";
  e10.DatenbankLink1 = "https://www.dbc.de/e10";
  e10.DatenbankLink2 = "http://www.dbc.de/e10";
  e10.Preis = 95;
  b.Neu("E 18", "E-Loks", 0, "X").HtmlInfo = "ohne Prioritaet";
  TFahrzeugDaten &e41 = b.Neu("E 41", "E-Loks", 1, "X");
  // The sold article is left out of the price list below.
  e41.Verkauft = true;
  e41.HtmlInfo = "verkauft";
  e41.Preis = 70;
  // E 50 has neither info nor price, which gives the price list's last line "0\x80 " with nothing
  // after the space.
  TFahrzeugDaten &e50 = b.Neu("E 50", "E-Loks", 3);
  e50.BildGross = "e50.jpg";
  e50.DatenbankLink3 = "https://www.dbd.info/e50";
  // G 10 belongs to another page, so category 1's page and price list leave it out.
  b.Neu("G 10", QString::fromUtf8("Güterwagen"), 1, "X").HtmlInfo = "anderer Wagen";
}

// Category 1 is the page that the records with HtmlDatei "E-Loks" land on.
TEST(HomepageSeite, EineKategorieSeiteByteFuerByte) {
  Baum b;
  ELoks(b);
  EXPECT_EQ(AlsDatei(HomepageSeitenZeilen(b.Liste(), 1, Einstellungen())), Golden("Seite_E-Loks.html"));
}

TEST(HomepageSeite, DieSucheSeiteHatDieVierteZelleMitDenSuchadressen) {
  Baum b;
  TFahrzeugDaten &br01 = b.Neu("BR 01", "Suche", 1, "Fleischmann");
  br01.BildGross = "br01.jpg";
  br01.HtmlInfo = "Dampflok";
  b.Neu(QString::fromUtf8("Köf II"), "Suche", 1, "Fleischmann").HtmlInfo = "Rangierlok";
  EXPECT_EQ(AlsDatei(HomepageSeitenZeilen(b.Liste(), HomepageKategorieSuche, Einstellungen())),
            Golden("Seite_Suche.html"));
}

TEST(HomepageSeite, DieNavigationNenntDieElfAnderenSeiten) {
  // An empty record list isolates the page frame and its navigation.
  for (int k = 0; k < AnzahlHomepageKategorien; ++k) {
    const QStringList z = HomepageSeitenZeilen({}, k, Einstellungen());
    const QString seite = z.join('\n');
    int eintraege = 0;
    for (int j = 0; j < AnzahlHomepageKategorien; ++j) {
      // Only an exact anchor of the form <a href="file"> counts, so each page file is searched for
      // once.
      const bool drin = seite.contains(QStringLiteral("<a href=\"") + QString::fromUtf8(HomepageKategorien()[j].Seite) + "\">");
      EXPECT_EQ(drin, j != k) << k << " " << j;
      eintraege += drin;
    }
    // Every index except k is found, so eleven entries means there are 12 categories.
    EXPECT_EQ(eintraege, 11);
    // No rows: no table at all; the frame has its 31 lines.
    EXPECT_FALSE(seite.contains("<table"));
    EXPECT_EQ(z.size(), 1 + 30 + 10);
  }
}

// What a record brings into a page arrives escaped: as text, as an attribute, as a search query,
// or, for a link that is no web address, not at all.
TEST(HomepageSeite, WasDieDatensaetzeBringenWirdMaskiert) {
  // Each case sets one field of a record that is otherwise shown. Enthalten must appear and
  // NichtEnthalten must not; an empty string skips that check.
  const struct {
    const char *Was;
    std::function<void(TFahrzeugDaten &)> Setzen;
    int Kategorie;
    QString Enthalten;
    QString NichtEnthalten;
  } faelle[] = {
      {"Info mit Markup", [](TFahrzeugDaten &d) { d.HtmlInfo = "<script>alert(\"x\")</script>"; }, 1,
       "<FONT SIZE=5>&lt;</FONT>script&gt;alert(&quot;x&quot;)&lt;/script&gt;</td>", "<script>"},
      {"Hersteller mit & und Anfuehrung", [](TFahrzeugDaten &d) { d.HtmlHersteller = "&B \"<i>\""; }, 1,
       "<FONT SIZE=5>&amp;</FONT>B &quot;&lt;i&gt;&quot;<u/></b></caption>", "<i>"},
      {"Zeichen ausserhalb 1252", [](TFahrzeugDaten &d) { d.HtmlInfo = QString::fromUtf8("Ω → € ä"); }, 1,
       QString::fromUtf8("<FONT SIZE=5>&#937;</FONT> &#8594; € ä</td>"), ""},
      {"Zeichen jenseits der Ebene 0", [](TFahrzeugDaten &d) { d.HtmlInfo = QString::fromUtf8("🚂x"); }, 1,
       "<FONT SIZE=5>&#128642;</FONT>x</td>", ""},
      // A link that is no web address leaves no anchor: the link cell stays empty.
      {"javascript-Link", [](TFahrzeugDaten &d) { d.DatenbankLink1 = "javascript:alert(1)"; }, 1,
       "<td height=\"35\" >\n         </tr>", "javascript"},
      {"file-Link", [](TFahrzeugDaten &d) { d.DatenbankLink2 = "file:///etc/passwd"; }, 1,
       "<td height=\"35\" >\n         </tr>", "passwd"},
      {"Link mit Anfuehrung",
       [](TFahrzeugDaten &d) { d.DatenbankLink3 = "https://x.de/a\"onmouseover=\"alert(1)"; }, 1,
       "<a href=\"https://x.de/a&quot;onmouseover=&quot;alert(1)\" target=\"main\">", "a\"onmouseover"},
      {"Link in Grossbuchstaben", [](TFahrzeugDaten &d) { d.DatenbankLink1 = "HTTPS://X.DE/'1'"; }, 1,
       "<a href=\"HTTPS://X.DE/&#39;1&#39;\" target=\"main\">", ""},
      {"Bildname mit Anfuehrung", [](TFahrzeugDaten &d) { d.BildGross = "C:\\b\\a\" onerror=\"x.jpg"; }, 1,
       "<img src=\"../img/modellbahn/modelleeloks/a&quot; onerror=&quot;x.jpg\"></a></td> ", "onerror=\""},
      {"Name in der Suche", [](TFahrzeugDaten &d) { d.LokName = "A&B <1> \"x\" #?"; }, HomepageKategorieSuche,
       "_nkw=A%26B%20%3C1%3E%20%22x%22%20%23%3F&amp;_sacat=0\" target=\"main\">", "<1>"},
      {"Name mit Umlaut in der Websuche", [](TFahrzeugDaten &d) { d.LokName = QString::fromUtf8("Köf"); },
       HomepageKategorieSuche, "/search?q=K%C3%B6f&amp;oq=K%C3%B6f&amp;ie=UTF-8\"", ""},
  };
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Was);
    Baum b;
    // The record is put on the case's page with priority 1 and manufacturer "H", and its info is
    // set before the case changes one field.
    TFahrzeugDaten &d = b.Neu("Lok", HomepageListText(f.Kategorie), 1, "H");
    d.HtmlInfo = "Info";
    f.Setzen(d);
    const QString seite = HomepageSeitenZeilen(b.Liste(), f.Kategorie, Einstellungen()).join("\n");
    if (!f.Enthalten.isEmpty()) {
      EXPECT_TRUE(seite.contains(f.Enthalten)) << seite.toStdString();
    }
    if (!f.NichtEnthalten.isEmpty()) {
      EXPECT_FALSE(seite.contains(f.NichtEnthalten)) << seite.toStdString();
    }
  }
}

// A search page that is empty or no web address gives "Kein". Otherwise the name is
// percent-encoded after "sch/i.html?_nkw=" (space becomes %20) and the query follows.
TEST(HomepageSeite, SucheOhneEingestellteSeiteVerlinktKein) {
  THomepageEinstellungen e = Einstellungen();
  e.AuktionSeite.clear();
  e.WebsucheSeite = "javascript:alert(1)//";
  EXPECT_EQ(AuktionsSuche(e, "BR 01"), "Kein");
  EXPECT_EQ(WebSuche(e, "BR 01"), "Kein");
  EXPECT_EQ(AuktionsSuche(Einstellungen(), "BR 01"), "https://www.auktion.example/sch/i.html?_nkw=BR%2001&_sacat=0");
}

TEST(HomepageSeite, WebAdressen) {
  const struct {
    const char *Text;
    bool Web;
  } faelle[] = {
      {"https://a.de", true}, {"http://a.de", true}, {"HTTP://A.DE", true}, {"https://", false},
      {"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {" https://a.de", false},
      {"ftp://a.de", false}, {"", false}, {"C:\\Programme\\x.exe", false}, {"httpsx://a", false},
  };
  for (const auto &f : faelle) EXPECT_EQ(IstWebAdresse(QString::fromLatin1(f.Text)), f.Web) << f.Text;
}

// The date line comes first. Then each article gets price, euro sign, one space and info, with the
// sold E 41 and the other page's G 10 left out.
TEST(HomepageSeite, DiePreislisteHatDatumUndEineZeileJeUnverkauftemArtikel) {
  Baum b;
  ELoks(b);
  // All of the page's unsold articles in tree order, whatever their priority; the euro as 0x80.
  EXPECT_EQ(AlsDatei(HomepagePreislistenZeilen(b.Liste(), 1, "15.12.26")),
            QByteArray("15.12.26\r\n120\x80 Intercity\r\n300\x80 Krokodil\r\n0\x80 zu hoch\r\n95\x80 Rheingold\r\n"
                       "0\x80 ohne Prioritaet\r\n0\x80 \r\n"));
}

// A CR LF pair gives one space and every other break one space each, so "leer\n\n" keeps two
// trailing spaces. U+2028, U+2029, VT, FF and U+0085 count as breaks. A no-break space stays and
// is written as byte A0.
TEST(HomepageSeite, ZeilenumbruecheImInfoTextWerdenZuLeerzeichen) {
  // Each article stays on its one line, whatever breaks its info text holds.
  const struct {
    const char *Info;
    const char *Zeile;
  } faelle[] = {
      {"Intercity\r\nneu lackiert", "7\x80 Intercity neu lackiert"},
      {"eins\ndrei\rzwei", "7\x80 eins drei zwei"},
      {"leer\n\n", "7\x80 leer  "},
      {"\xe2\x80\xa8" "Absatz" "\xe2\x80\xa9" "Ende", "7\x80  Absatz Ende"},
      {"senkrecht\vTab\fSeite", "7\x80 senkrecht Tab Seite"},
      {"Nachfolge\xc2\x85" "Zeile", "7\x80 Nachfolge Zeile"},
      {"\xc2\xa0" "bleibt", "7\x80 \xa0" "bleibt"},
  };
  QList<QPair<QString, QByteArray>> alle;
  for (const auto &f : faelle) alle.append({QString::fromUtf8(f.Info), QByteArray(f.Zeile)});
  // Every C0 character, DEL and every C1 character, each alone between two letters.
  for (char16_t c = 0; c < 0xA0; ++c)
    if (c < 0x20 || c >= 0x7F) alle.append({QStringLiteral("a") + QChar(c) + QStringLiteral("b"), QByteArray("7\x80 a b")});
  // Each text is the only article of a one-record tree, so the file must be exactly the date line
  // and that one line.
  for (const auto &[info, zeile] : alle) {
    Baum b;
    TFahrzeugDaten &d = b.Neu("BR 103", "E-Loks", 1, "X");
    d.HtmlInfo = info;
    d.Preis = 7;
    EXPECT_EQ(AlsDatei(HomepagePreislistenZeilen(b.Liste(), 1, "15.12.26")), QByteArray("15.12.26\r\n") + zeile + "\r\n")
        << info.toUtf8().toHex(' ').toStdString();
  }
}

// Lines starting with ';' or '#' and lines without '=' are ignored. A line splits at its first '='
// and both sides are trimmed. Byte E4 reads as 'ä'.
TEST(HomepageSeite, DieEinstellungsdateiWirdZeilenweiseGelesen) {
  QTemporaryDir t;
  ASSERT_TRUE(t.isValid());
  const QString datei = t.filePath("Homepage.ini");
  {
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; Kommentar\r\n# auch einer\r\nHomepageOrdner = C:\\Seite\\site\r\nohne Gleichheitszeichen\r\n"
            "Startseite2=https://b.de/ncontent/ndb/ndb-search.asp\r\nDatenbankCAnfang2=http://c.de\r\n"
            "DatenbankATitel=in A anzeigen\r\nDatenbankATitel=M\xe4rklin\r\n=leer\r\nAuktionAbfrage=&x=1=2\r\n");
  }
  const THomepageEinstellungen e = HomepageEinstellungenLesen(datei);
  EXPECT_EQ(e.HomepageOrdner, "C:\\Seite\\site");
  // Backslashes become slashes and a '/' is appended.
  EXPECT_EQ(HomepageOrdnerPfad(e), "C:/Seite/site/");
  EXPECT_EQ(e.Startseite[0], "");
  EXPECT_EQ(e.Startseite[1], "https://b.de/ncontent/ndb/ndb-search.asp");
  EXPECT_EQ(e.Datenbank[2].Anfang2, "http://c.de");
  EXPECT_EQ(e.Datenbank[0].Titel, QString::fromUtf8("Märklin")); // the later line wins
  EXPECT_EQ(e.AuktionAbfrage, "&x=1=2");
  // No file: every value empty, no homepage folder.
  const THomepageEinstellungen leer = HomepageEinstellungenLesen(t.filePath("fehlt.ini"));
  EXPECT_TRUE(leer.HomepageOrdner.isEmpty());
  EXPECT_TRUE(HomepageOrdnerPfad(leer).isEmpty());
  EXPECT_TRUE(leer.Datenbank[0].Anfang.isEmpty());
}

// A settings file that is there and cannot be read gives empty settings and a log-book line with
// the file and the reason: over the readers' bound, a folder in its place, no read rights (as a
// user other than root); a missing file gives none.
TEST(HomepageSeite, EineUnlesbareEinstellungsdateiSagtWarum) {
  QTemporaryDir t;
  ASSERT_TRUE(t.isValid());
  const QString gross = t.filePath("Gross.ini"), ordner = t.filePath("Ordner.ini"), gesperrt = t.filePath("Gesperrt.ini");
  {
    QFile f(gross);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("HomepageOrdner=C:\\Seite\r\n");
    // 67108865 bytes is 64 MiB plus one, one byte over DateiLesenMaxBytes, as the expected reason
    // shows.
    ASSERT_TRUE(f.resize(DateiLesenMaxBytes + 1)); // sparse: no disk taken
  }
  ASSERT_TRUE(QDir().mkdir(ordner));
  ASSERT_TRUE(DateiAtomarSchreiben(gesperrt, "HomepageOrdner=C:\\Seite\r\n"));
  // Mode 0 takes every right away from the file.
  ASSERT_EQ(::chmod(QFile::encodeName(gesperrt).constData(), 0), 0);
  const struct {
    QString Datei;
    const char *Grund; // empty: no line
  } faelle[] = {{gross, "mit 67108865 Bytes größer als 64 MiB"},
                {ordner, "keine gewöhnliche Datei, sondern ein Ordner"},
                {gesperrt, "Permission denied"},
                {t.filePath("fehlt.ini"), ""}};
  // The reads run under another user and return their report as one string. Each case gets its own
  // log recorder, so its lines cannot mix with another's.
  const QString bericht = AlsAndererBenutzer(t.path(), [&] {
    QStringList b;
    for (const auto &f : faelle) {
      TLogBuchRekorder log;
      const THomepageEinstellungen e = HomepageEinstellungenLesen(f.Datei);
      // "empty: " means HomepageOrdner was not read, whatever log lines follow.
      b << (e.HomepageOrdner.isEmpty() ? "empty: " : "read: ") + log.Zeilen().join(" / ");
    }
    return b.join('\n');
  });
  // Every case must give empty settings; a missing file gives no log line at all.
  QStringList erwartet;
  for (const auto &f : faelle)
    erwartet << QStringLiteral("empty: ") +
                    (*f.Grund ? "Homepage Einstellungen " + f.Datei + QString::fromUtf8(" können nicht gelesen werden: ") +
                                    QString::fromUtf8(f.Grund)
                              : QString());
  // Comparing std::string lets the test framework print both full reports when they differ.
  EXPECT_EQ(bericht.toStdString(), erwartet.join('\n').toStdString());
}

// With default settings every start address is empty. An empty start must match no link, so the
// link falls back to the "andere" image and title.
TEST(HomepageSeite, EinLeererAnfangPasstZuKeinemLink) {
  Baum b;
  b.Neu("Lok", "E-Loks", 1, "H").DatenbankLink1 = "https://irgendwo.de/1";
  const QString seite = HomepageSeitenZeilen(b.Liste(), 1, THomepageEinstellungen{}).join("\n");
  EXPECT_TRUE(seite.contains("<a href=\"https://irgendwo.de/1\" target=\"main\">\n" + QString(18, ' ') +
                             "<img src=\"../org/modellbahn/andere.jpg\"   title=\"in andere anzeigen\"></a>"));
}

} // namespace

}  // namespace KALVATRON_DATEI
