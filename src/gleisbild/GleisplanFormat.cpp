/*
 * Turns the plan file's lines into records, and records back into bytes. GleisplanLesen walks the
 * sections in a fixed order (header, element count and elements, three turntable lines, label
 * count and labels, switch count and switches) through TPlanLeser, which counts lines and notes a
 * read past the end. After each section the reader checks that note and stops with the matching
 * TGleisplanEnde. A field that does not read is stored in its record's error list, and reading
 * goes on. GleisplanBytes writes the same order back.
 */
#include "gleisbild/GleisplanFormat.h"

#include "core/Hilfsfunktionen.h"
#include "plattform/BytesZeilen.h"

namespace {

// Gives the lines in turn ("" past the end), counts them and notes when the file ends before a
// line that belongs to the plan.
class TPlanLeser {
public:
  explicit TPlanLeser(TTextLeser &Zeilen) : FZeilen(Zeilen) {}
  QString Zeile() {
    // Past the end the line number still counts up, so an error there names a line after the last
    // one; once set, FEnde stays true.
    if (FZeilen.Eof()) {
      FEnde = true;
      ++FNr;
      return QString("");
    }
    ++FNr;
    return FZeilen.ReadLn();
  }
  int Nr() const { return FNr; } // the line read last (1-based)
  bool Ende() const { return FEnde; }

private:
  TTextLeser &FZeilen;
  int FNr = 0;
  bool FEnde = false;
};

// A colour text that does not parse gives clBtnFace, and surrounding blanks are ignored.
TColor FarbeLesen(const QString &Text) {
  TColor f = clBtnFace;
  return TryStringToColor(Text.trimmed(), f) ? f : clBtnFace;
}

// A number field: on failure the value is 0 and the error is noted.
void Zahl(TPlanLeser &L, const QString &Feld, const QString &Text, const QString &Zeile, qint32 &Wert,
          QList<TGleisplanFehler> &Fehler) {
  // The error takes L.Nr(), the line read last, so a caller must parse a line's fields before it
  // reads the next line.
  if (!TryStrToInt(Feld, Wert)) {
    Wert = 0;
    Fehler << TGleisplanFehler{L.Nr(), Text, Zeile};
  }
}

// Reads one element record (the file may end inside it: see L.Ende()).
TGleisplanElement ElementLesen(TPlanLeser &L, qint32 Version, qint32 Spalten, qint32 RasterZeilen) {
  TGleisplanElement e;
  QList<TGleisplanFehler> &f = e.Fehler;
  // An element field is a whole line: it is parsed whole and stored whole as the error text.
  auto Feld = [&](const QString &Label, qint32 &Wert) {
    const QString z = L.Zeile();
    Zahl(L, z, Label, z, Wert, f);
  };
  e.Name = L.Zeile();
  e.Zeile = L.Nr();
  e.Reserve = L.Zeile();
  e.Programm = L.Zeile();
  if (e.Reserve == "Reserve") e.Reserve.clear();
  if (e.Programm == "Reserve") e.Programm.clear();
  Feld("*6* GleisBildNr", e.GleisBildNr);
  Feld("*7* GleisKontaktNr", e.GleisKontaktNr);
  Feld("*8* MagnetArtNr", e.MagnetArtNr);
  Feld("*9* Stellung", e.Stellung);
  // The first character gives StellungDrehen, and characters 2 and 3 count only from version 23
  // on. For example, "111" in a version 22 file gives true, false, false.
  const QString flags = L.Zeile();
  e.StellungDrehen = flags.left(1) == "1";
  e.NichtRelevant1 = Version >= 23 && flags.mid(1, 1) == "1";
  e.NichtRelevant2 = Version >= 23 && flags.mid(2, 1) == "1";
  Feld("*11* HaltestelleNr", e.HaltestelleNr);
  // Only a line that is exactly "1" is true; any other text reads as false and records no error.
  e.StellungDrehen0 = L.Zeile() == "1";
  Feld("*13* MagnetArtNr0", e.MagnetArtNr0);
  e.StellungDrehen1 = L.Zeile() == "1";
  Feld("*15* MagnetArtNr1", e.MagnetArtNr1);
  // a place outside the grid would be written outside GleisBild and RasterPos
  const QString zx = L.Zeile();
  // Spalten 80 makes "0", "81" and "x" errors alike.
  if (!TryStrToInt(zx, e.PosX) || e.PosX < 1 || e.PosX > Spalten) f << TGleisplanFehler{L.Nr(), "*16* PosX", zx};
  const QString zy = L.Zeile();
  if (!TryStrToInt(zy, e.PosY) || e.PosY < 1 || e.PosY > RasterZeilen)
    f << TGleisplanFehler{L.Nr(), "*17* PosY", zy};
  return e;
}

TGleisplanText TextLesen(TPlanLeser &L) {
  TGleisplanText t;
  QList<TGleisplanFehler> &f = t.Fehler;
  // A field that is no number reports its label with the whole line it stands in.
  const QString z1 = L.Zeile();
  t.Zeile = L.Nr();
  Zahl(L, z1.mid(0, 5), "*22* TextElement.Left", z1, t.Links, f);
  Zahl(L, z1.mid(5, 5), "*22* TextElement.Top", z1, t.Oben, f);
  Zahl(L, z1.mid(10, 5), "*22* TextElement.Width", z1, t.Breite, f);
  Zahl(L, z1.mid(15, 5), "*22* TextElement.Height", z1, t.Hoehe, f);
  t.Text = L.Zeile();
  t.SchriftName = L.Zeile();
  const QString z4 = L.Zeile();
  Zahl(L, z4.left(3), "*25* TextElement.Font.Size", z4, t.SchriftGroesse, f);
  t.SchriftFarbe = FarbeLesen(L.Zeile());
  t.SchriftStil = TFStrToFlags(L.Zeile());
  t.Farbe = FarbeLesen(L.Zeile());
  return t;
}

TGleisplanSchalter SchalterLesen(TPlanLeser &L) {
  TGleisplanSchalter s;
  QList<TGleisplanFehler> &f = s.Fehler;
  // Here Text is an already cut field, which is parsed and also stored as the error text.
  auto Feld = [&](const QString &Text, const QString &Label, qint32 &Wert) { Zahl(L, Text, Label, Text, Wert, f); };
  const QString z1 = L.Zeile();
  s.Zeile = L.Nr();
  Feld(z1.mid(0, 5), "*30* SchalterElement.Left", s.Links);
  Feld(z1.mid(5, 5), "*30* SchalterElement.Top", s.Oben);
  const QString z2 = L.Zeile();
  Feld(z2.mid(0, 3), "*31* SchalterElement.TasterSchalter", s.TasterSchalter);
  Feld(z2.mid(3, 3), "*31* SchalterElement.BildNr", s.BildNr);
  Feld(z2.mid(6, 3), "*31* SchalterElement.MagnetArtNummer", s.MagnetArtNummer);
  s.Farbe = FarbeLesen(L.Zeile());
  Feld(L.Zeile(), "*33* SchalterElement.Font.Size", s.SchriftGroesse);
  s.SchriftFarbe = FarbeLesen(L.Zeile());
  s.SchriftStil = TFStrToFlags(L.Zeile());
  s.SchriftName = L.Zeile();
  s.Beschriftung = L.Zeile();
  return s;
}

// A count line: columns Von.. (3 digits); false when they do not read.
bool AnzahlLesen(TPlanLeser &L, const QString &Zeile, int Von, const QString &Label, qint32 &Anzahl,
                 TGleisplanFehler &Fehler) {
  // For the element count Von is 18, the length of "Anzahl elemente : ". For example, "Anzahl
  // elemente : 012" reads "012" and gives 12. The label and switch counts start at column 0, so
  // "005 Anzahl texte" gives 5.
  if (TryStrToInt(Zeile.mid(Von, 3), Anzahl)) return true;
  Anzahl = 0;
  Fehler = TGleisplanFehler{L.Nr(), Label, Zeile};
  return false;
}

} // namespace

// A recorded error always has Zeile 1 or more, so a Zeile other than 0 marks a count line that
// failed.
bool TGleisplanInhalt::Fehlerfrei() const {
  if (Ende != TGleisplanEnde::Vollstaendig || TexteAnzahlFehler.Zeile || SchalterAnzahlFehler.Zeile) return false;
  for (const TGleisplanElement &e : Elemente)
    if (!e.Fehler.isEmpty()) return false;
  for (const TGleisplanText &t : Texte)
    if (!t.Fehler.isEmpty()) return false;
  for (const TGleisplanSchalter &s : Schalter)
    if (!s.Fehler.isEmpty()) return false;
  return true;
}

TGleisplanInhalt GleisplanLesen(const QStringList &Zeilen, qint32 Spalten, qint32 RasterZeilen) {
  TTextLeser l;
  l.AusZeilen(Zeilen);
  return GleisplanLesen(l, Spalten, RasterZeilen);
}

TGleisplanInhalt GleisplanLesen(TTextLeser &Zeilen, qint32 Spalten, qint32 RasterZeilen) {
  TGleisplanInhalt p;
  TPlanLeser L(Zeilen);
  const QString kopf = L.Zeile();
  // A version of 0 is below 23, so the two NichtRelevant flags are then never read.
  if (!TryStrToInt(kopf.left(3), p.Version)) p.Version = 0;
  const QString z2 = L.Zeile();
  if (L.Ende()) {
    p.Ende = TGleisplanEnde::VorzeitigKopf;
    return p;
  }
  qint32 anzahl = 0;
  // An element count that does not read ends the whole plan; none of the later sections is read.
  if (!AnzahlLesen(L, z2, 18, "*2* AnzahlElement", anzahl, p.Abbruch)) {
    p.Ende = TGleisplanEnde::AnzahlElemente;
    return p;
  }
  // A count of zero or less reads no records.
  for (int i = 0; i < anzahl; ++i) {
    TGleisplanElement e = ElementLesen(L, p.Version, Spalten, RasterZeilen);
    // The record whose reading ran past the end is not kept. Its name and its errors so far go to
    // the Abgeschnitten fields; the empty lines it read past the end add errors of their own.
    if (L.Ende()) {
      p.AbgeschnittenName = e.Name;
      p.AbgeschnittenFehler = e.Fehler;
      p.Ende = TGleisplanEnde::VorzeitigElemente;
      return p;
    }
    p.Elemente << e;
  }
  // All three turntable lines are read before the end is checked.
  const QString dreh = L.Zeile(), drehLinks = L.Zeile(), drehOben = L.Zeile();
  if (L.Ende()) {
    p.Ende = TGleisplanEnde::VorzeitigDrehscheibe;
    return p;
  }
  p.DrehscheibeGelesen = true;
  p.DrehscheibeVorhanden = dreh == "Drehscheibe";
  // A place that does not read keeps the default of 100.
  if (qint32 n = 0; TryStrToInt(drehLinks, n)) p.DrehscheibeLinks = n;
  if (qint32 n = 0; TryStrToInt(drehOben, n)) p.DrehscheibeOben = n;

  const QString texte = L.Zeile();
  if (L.Ende()) {
    p.Ende = TGleisplanEnde::VorzeitigTexte;
    return p;
  }
  // A failed label count does not stop the reading: the loop is skipped and the switches are read
  // next. AnzahlLesen has then set anzahl to 0.
  p.TexteAnzahlGelesen = AnzahlLesen(L, texte, 0, "*21* AnzahlElement", anzahl, p.TexteAnzahlFehler);
  for (int i = 0; p.TexteAnzahlGelesen && i < anzahl; ++i) {
    TGleisplanText t = TextLesen(L);
    if (L.Ende()) {
      // AbgeschnittenName is left empty for a label or a switch.
      p.AbgeschnittenFehler = t.Fehler;
      p.Ende = TGleisplanEnde::VorzeitigTexte;
      return p;
    }
    p.Texte << t;
  }

  const QString schalter = L.Zeile();
  if (L.Ende()) {
    p.Ende = TGleisplanEnde::VorzeitigSchalter;
    return p;
  }
  p.SchalterAnzahlGelesen = AnzahlLesen(L, schalter, 0, "*29* AnzahlElement", anzahl, p.SchalterAnzahlFehler);
  for (int i = 0; p.SchalterAnzahlGelesen && i < anzahl; ++i) {
    TGleisplanSchalter s = SchalterLesen(L);
    if (L.Ende()) {
      p.AbgeschnittenFehler = s.Fehler;
      p.Ende = TGleisplanEnde::VorzeitigSchalter;
      return p;
    }
    p.Schalter << s;
  }
  // Ende stays Vollstaendig, and any lines after the switches are never read.
  return p;
}

// The first three characters, "023", are what GleisplanLesen parses as version 23.
QString GleisplanKopfZeile() { return "023" + QString(18, '*') + " Gleisplan " + QString(20, '*'); }

QByteArray GleisplanBytes(const TGleisplanInhalt &Inhalt) {
  // The buffer size is a guess from the record counts.
  TBytesZeilen z(4096 + Inhalt.Elemente.size() * 160 + (Inhalt.Texte.size() + Inhalt.Schalter.size()) * 128);
  const auto Eins = [&](bool b) { z.Roh(b ? "1" : "0"); };
  // A negative place such as -12 is written as 00000.
  const auto Ort = [&](qint32 x) { z.Zahl(qMax(0, x), 5); };
  const auto ZahlZeile = [&](qint32 w, int Stellen) {
    z.Zahl(w, Stellen);
    z.Ende();
  };
  z.Zeile(GleisplanKopfZeile());
  z.Roh("Anzahl elemente : ");
  // The count is written after the 18-character prefix, which puts it where AnzahlLesen reads at
  // column 18.
  ZahlZeile(qint32(Inhalt.Elemente.size()), 3);
  for (const TGleisplanElement &e : Inhalt.Elemente) {
    z.Zeile(e.Name);
    z.Zeile(e.Reserve);
    z.Zeile(e.Programm);
    ZahlZeile(e.GleisBildNr, 1);
    ZahlZeile(e.GleisKontaktNr, 1);
    ZahlZeile(e.MagnetArtNr, 1);
    ZahlZeile(e.Stellung, 1);
    // The three flag characters share one line with a label, as in
    // "101StellungDrehen/NichtRelevant"; the reader looks only at the first three characters.
    Eins(e.StellungDrehen);
    Eins(e.NichtRelevant1);
    Eins(e.NichtRelevant2);
    z.Zeile("StellungDrehen/NichtRelevant");
    ZahlZeile(e.HaltestelleNr, 1);
    // The flag stands alone on its line, because the reader compares the whole line with "1".
    Eins(e.StellungDrehen0);
    z.Ende();
    ZahlZeile(e.MagnetArtNr0, 1);
    Eins(e.StellungDrehen1);
    z.Ende();
    ZahlZeile(e.MagnetArtNr1, 1);
    ZahlZeile(e.PosX, 1);
    ZahlZeile(e.PosY, 1);
  }
  if (Inhalt.DrehscheibeVorhanden) z.Zeile("Drehscheibe");
  else z.Zeile("Keine Drehscheibe");
  ZahlZeile(Inhalt.DrehscheibeLinks, 3);
  ZahlZeile(Inhalt.DrehscheibeOben, 3);
  // The count and its label share one line; the reader takes only columns 1-3.
  z.Zahl(qint32(Inhalt.Texte.size()), 3);
  z.Zeile(" Anzahl texte");
  for (const TGleisplanText &t : Inhalt.Texte) {
    Ort(t.Links);
    Ort(t.Oben);
    Ort(t.Breite);
    Ort(t.Hoehe);
    z.Ende();
    z.Zeile(t.Text);
    z.Zeile(t.SchriftName);
    ZahlZeile(t.SchriftGroesse, 3);
    z.Zeile(ColorToString(t.SchriftFarbe));
    z.Zeile(FlagsToTFStr(t.SchriftStil));
    z.Zeile(ColorToString(t.Farbe));
  }
  z.Zahl(qint32(Inhalt.Schalter.size()), 3);
  z.Zeile(" Anzahl Schalter");
  for (const TGleisplanSchalter &s : Inhalt.Schalter) {
    // Links and Oben share one line of two 5-digit fields, matching SchalterLesen's mid(0,5) and
    // mid(5,5).
    Ort(s.Links);
    Ort(s.Oben);
    z.Ende();
    // These three 3-digit fields share one line, matching columns 1-3, 4-6 and 7-9 in
    // SchalterLesen.
    z.Zahl(s.TasterSchalter, 3);
    z.Zahl(s.BildNr, 3);
    ZahlZeile(s.MagnetArtNummer, 3);
    z.Zeile(ColorToString(s.Farbe));
    ZahlZeile(s.SchriftGroesse, 3);
    z.Zeile(ColorToString(s.SchriftFarbe));
    z.Zeile(FlagsToTFStr(s.SchriftStil));
    z.Zeile(s.SchriftName);
    z.Zeile(s.Beschriftung);
  }
  return z.Bytes();
}

// The lines are decoded from GleisplanBytes, so both outputs come from the same writer.
QStringList GleisplanZeilen(const TGleisplanInhalt &Inhalt) { return Win1252Zeilen(GleisplanBytes(Inhalt)); }

QString GleisplanElementFehlerText(const QList<TGleisplanFehler> &Fehler) {
  QString t;
  // Each field label is put in front of what came before, and its text is added at the end. Errors
  // A (*6* GleisBildNr, "a4b6") and then B (*8* MagnetArtNr, "x") give "*8* MagnetArtNr *6*
  // GleisBildNr a4b6x". An empty list gives an empty text.
  for (const TGleisplanFehler &f : Fehler) t = f.Feld + " " + t + f.Text;
  return t;
}

QString GleisplanLetzterFehlerText(const QList<TGleisplanFehler> &Fehler) {
  // An empty list gives an empty text.
  return Fehler.isEmpty() ? QString() : GleisplanFehlerText(Fehler.last());
}

QString GleisplanFehlerText(const TGleisplanFehler &Fehler) { return Fehler.Feld + " " + Fehler.Text; }
