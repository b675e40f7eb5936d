/*
 * Turns one vehicle record into its byte payload and back, and supplies the small helpers the tree
 * uses around it. FahrzeugDatenSchreiben emits every field in the fixed stream order through
 * TDatenSchreiber, always as format 23 with the "#" marker before ZugArt. FahrzeugDatenLesen walks
 * the same order through TFeldLeser and stops at the first field that fails. Only after the whole
 * record is consumed does it write the format, the used address and the highest FahrzeugID into
 * the caller's TFahrzeugLadeZustand. The caller pre-fills the record with FahrzeugDatenVorgabe, so
 * the fields 80..84 that format 22 lacks keep their defaults.
 */
#include "fahrzeuge/FahrzeugDaten.h"

#include "plattform/BaumStrom.h"
#include "plattform/TextDatei.h"

TFahrzeugDaten FahrzeugDatenVorgabe(int AbsoluterIndex, int Ebene) {
  TFahrzeugDaten d;
  d.LokInfo = "Text" + QString::number(AbsoluterIndex);
  d.BildIndex = Ebene <= 1 ? -1 : 0;
  return d;
}

QString NurDateiname(const QString &Pfad) {
  // The separator found furthest to the right wins. For "C:\Bilder/lok.bmp" the positions are 1, 2
  // and 9, so i is 9 and the result is "lok.bmp". With no separator all three searches give -1,
  // and the path comes back unchanged.
  const int i = std::max({Pfad.lastIndexOf('\\'), Pfad.lastIndexOf('/'), Pfad.lastIndexOf(':')});
  return i < 0 ? Pfad : Pfad.mid(i + 1);
}

QString FahrzeugKnotenText(const TFahrzeugDaten &Daten, int Format) {
  return Format < FahrzeugFormat23 ? Daten.LokName : Daten.Name;
}

QByteArray FahrzeugDatenSchreiben(const TFahrzeugDaten &d) {
  TDatenSchreiber s;
  s.Reservieren(1024); // a record with its default texts takes about 700 bytes
  s.Text8(d.LokInfo);
  s.I32(d.Adresse);
  s.I32(d.Lokdatenformat);
  s.I32(d.Folgeadresse1);
  s.I32(d.Folgeadresse2);
  s.I32(d.Folgeadresse3);
  s.Text8(d.Art);
  s.TextW(d.LokName);
  s.I32(d.FahrzeugID);
  s.I32(d.BildIndex);
  s.Text8(d.Bild);
  s.Text8(d.BildGross);
  s.I32(d.Richtung);
  s.I32(d.MaxSpeed);
  s.Bool(d.ImSchrank);
  s.Bool(d.Verkauft);
  s.Text8(d.DekoderName);
  s.Text8(d.DekoderInfo);
  s.Text8(d.DekoderInfoDatei1);
  s.Text8(d.DekoderInfoDatei2);
  s.Text8(d.LokSoundStart);
  s.Text8(d.LokSoundZiel);
  s.Text8(d.ReserveText2);
  s.Text8(d.FunktionAktiv1_8);
  s.Text8(d.FunktionName1_8);
  s.Text8(d.FunktionIcon1_8);
  s.I32(d.ReserveZahl1);
  s.I32(d.ReserveZahl2);
  s.I32(d.ReserveZahl3);
  // All six command slots are always written, three fields each, filling field numbers 30..47.
  for (const TFunktionsBefehl &b : d.FunktionsBefehl) {
    s.Text8(b.BefehlName);
    s.I32(b.BefehlWert);
    s.Text8(b.BefehlSchalten);
  }
  s.Text8(d.HtmlDatei);
  s.Text8(d.DatenbankLink1);
  s.Text8(d.DatenbankLink2);
  s.Text8(d.DatenbankLink3);
  s.U8(d.HtmlPrioritat);
  s.Text8(d.HtmlHersteller);
  s.I32(d.HtmlBildBreite);
  s.I32(d.HtmlBildHoehe);
  s.Text8(d.HtmlInfo);
  s.I32(d.Preis);
  // The "#" is how FahrzeugDatenLesen recognises format 23. Without it, a file whose header says
  // format 22 would stop reading after field 78 and reject fields 79..84 as surplus bytes.
  s.Text8("#" + d.ZugArt);
  s.I32(d.Epoche);
  s.Bool(d.OVP);
  s.Text8(d.FahrzeugInfoDatei);
  s.Text8(d.ReserveText1);
  s.Text8(d.ReserveText3);
  s.Text8(d.FunktionAktiv9_16);
  s.Text8(d.FunktionName9_16);
  s.Text8(d.FunktionIcon9_16);
  s.Bool(d.Funktionen9_16);
  s.Bool(d.ZuVerkaufen);
  s.U8(d.ReserveFlag);
  s.I32(d.Verkaufpreis);
  s.I32(d.ReserveZahl4);
  s.I32(d.ReserveZahl5);
  s.I32(d.Fahrstufen);
  s.I32(d.ReserveZahl6);
  s.I32(d.ReserveZahl7);
  s.I32(d.ReserveZahl8);
  s.I32(d.ReserveZahl9);
  s.I32(d.ReserveZahl10);
  // Fields 79..84 exist only in format 23, and the reader skips them below it.
  s.Text8(d.Name);
  s.Text8(d.EcosID);
  s.Text8(d.BilderName);
  s.Text8(d.ReserveText4);
  s.Text8(d.ReserveText5);
  s.Text8(d.ReserveText6);
  return s.Daten();
}

namespace {
// Reads field by field and remembers the first field that could not be read.
class TFeldLeser {
public:
  // Each accessor reads one field from L and then calls Pruefen. The chained || calls in
  // FahrzeugDatenLesen stop at the first false, so Fehler names the field where the record broke.
  explicit TFeldLeser(const QByteArray &Satz) : L(Satz) {}

  // A field that holds its default text keeps the default's string.
  bool S(int Nr, const char *Feld, QString &Ziel) { L.Text8In(Ziel); return Pruefen(Nr, Feld); }
  bool W(int Nr, const char *Feld, QString &Ziel) { Ziel = L.TextW(); return Pruefen(Nr, Feld); }
  bool I(int Nr, const char *Feld, qint32 &Ziel) { Ziel = L.I32(); return Pruefen(Nr, Feld); }
  bool B(int Nr, const char *Feld, bool &Ziel) { Ziel = L.Bool(); return Pruefen(Nr, Feld); }
  bool U8(int Nr, const char *Feld, quint8 &Ziel) { Ziel = L.U8(); return Pruefen(Nr, Feld); }

  TDatenLeser L;
  QString Fehler;

private:
  // Only the first failure is recorded, so a later check cannot overwrite it. For example, a
  // record cut inside field 11 gives "Feld 11 (Bild) fehlt oder ist zu lang".
  bool Pruefen(int Nr, const char *Feld) {
    if (L.Ok()) return true;
    if (Fehler.isEmpty())
      Fehler = QString("Feld %1 (%2) fehlt oder ist zu lang").arg(Nr).arg(QString::fromLatin1(Feld));
    return false;
  }
};
} // namespace

bool FahrzeugDatenLesen(const QByteArray &Satz, TFahrzeugDaten &d, TFahrzeugLadeZustand &z,
                        QString *Fehler) {
  TFeldLeser f(Satz);
  // Copies the first recorded field error out. Fehler may be null.
  auto Fehlschlag = [&]() {
    if (Fehler) *Fehler = f.Fehler;
    return false;
  };
  if (!f.S(1, "LokInfo", d.LokInfo) || !f.I(2, "Adresse", d.Adresse) ||
      !f.I(3, "Lokdatenformat", d.Lokdatenformat) || !f.I(4, "Folgeadresse1", d.Folgeadresse1) ||
      !f.I(5, "Folgeadresse2", d.Folgeadresse2) || !f.I(6, "Folgeadresse3", d.Folgeadresse3) ||
      !f.S(7, "Art", d.Art))
    return Fehlschlag();
  // This is decided as soon as Art and Adresse are known, but it is applied only at the end, so a
  // record that fails later marks no address. For example, "Lok" with Adresse 5 marks entry 4,
  // while Adresse 0 or 201 marks nothing.
  const bool adresseMarkieren =
      d.Art == "Lok" && d.Adresse >= 1 && d.Adresse <= AnzahlBelegbareAdressen;
  if (!f.W(8, "LokName", d.LokName) || !f.I(9, "FahrzeugID", d.FahrzeugID)) return Fehlschlag();
  // Kept aside and folded into the load state only once the whole record has been read.
  const qint32 id = d.FahrzeugID;
  if (!f.I(10, "BildIndex", d.BildIndex) || !f.S(11, "Bild", d.Bild)) return Fehlschlag();
  d.Bild = NurDateiname(d.Bild);
  if (!f.S(12, "BildGross", d.BildGross) || !f.I(13, "Richtung", d.Richtung) ||
      !f.I(14, "MaxSpeed", d.MaxSpeed))
    return Fehlschlag();
  if (d.MaxSpeed == 0) d.MaxSpeed = 100;
  if (!f.B(15, "ImSchrank", d.ImSchrank) || !f.B(16, "Verkauft", d.Verkauft) ||
      !f.S(17, "DekoderName", d.DekoderName) || !f.S(18, "DekoderInfo", d.DekoderInfo) ||
      !f.S(19, "DekoderInfoDatei1", d.DekoderInfoDatei1) ||
      !f.S(20, "DekoderInfoDatei2", d.DekoderInfoDatei2) ||
      !f.S(21, "LokSoundStart", d.LokSoundStart) || !f.S(22, "LokSoundZiel", d.LokSoundZiel) ||
      !f.S(23, "ReserveText2", d.ReserveText2) ||
      !f.S(24, "FunktionAktiv1_8", d.FunktionAktiv1_8) ||
      !f.S(25, "FunktionName1_8", d.FunktionName1_8) ||
      !f.S(26, "FunktionIcon1_8", d.FunktionIcon1_8) || !f.I(27, "ReserveZahl1", d.ReserveZahl1) ||
      !f.I(28, "ReserveZahl2", d.ReserveZahl2) || !f.I(29, "ReserveZahl3", d.ReserveZahl3))
    return Fehlschlag();
  // Command slots take consecutive field numbers from 30, three per slot. The six slots therefore
  // end at 47, and the next field is 48.
  int nr = 30;
  for (TFunktionsBefehl &b : d.FunktionsBefehl) {
    if (!f.S(nr, "BefehlName", b.BefehlName) || !f.I(nr + 1, "BefehlWert", b.BefehlWert) ||
        !f.S(nr + 2, "BefehlSchalten", b.BefehlSchalten))
      return Fehlschlag();
    nr += 3;
  }
  // Read into a local because the optional "#" must be stripped and decides the format.
  QString zugArt;
  if (!f.S(48, "HtmlDatei", d.HtmlDatei) || !f.S(49, "DatenbankLink1", d.DatenbankLink1) ||
      !f.S(50, "DatenbankLink2", d.DatenbankLink2) ||
      !f.S(51, "DatenbankLink3", d.DatenbankLink3) ||
      !f.U8(52, "HtmlPrioritat", d.HtmlPrioritat) ||
      !f.S(53, "HtmlHersteller", d.HtmlHersteller) ||
      !f.I(54, "HtmlBildBreite", d.HtmlBildBreite) ||
      !f.I(55, "HtmlBildHoehe", d.HtmlBildHoehe) || !f.S(56, "HtmlInfo", d.HtmlInfo) ||
      !f.I(57, "Preis", d.Preis) || !f.S(58, "ZugArt", zugArt))
    return Fehlschlag();
  // Starts from the load's current format. Once one record has raised it to 23, the later records
  // of the same load are read as format 23 even without the marker.
  int format = z.Format;
  if (zugArt.startsWith('#')) {
    zugArt.remove(0, 1);
    format = FahrzeugFormat23;
  }
  d.ZugArt = zugArt;
  // Below format 23 Name has no field of its own. It is derived from LokName by encoding to
  // Windows-1252 and back, so it holds only what that 8-bit encoding carries.
  if (format < FahrzeugFormat23) d.Name = Win1252Dekodieren(Win1252Kodieren(d.LokName));
  if (!f.I(59, "Epoche", d.Epoche) || !f.B(60, "OVP", d.OVP) ||
      !f.S(61, "FahrzeugInfoDatei", d.FahrzeugInfoDatei) ||
      !f.S(62, "ReserveText1", d.ReserveText1) || !f.S(63, "ReserveText3", d.ReserveText3) ||
      !f.S(64, "FunktionAktiv9_16", d.FunktionAktiv9_16) ||
      !f.S(65, "FunktionName9_16", d.FunktionName9_16) ||
      !f.S(66, "FunktionIcon9_16", d.FunktionIcon9_16) ||
      !f.B(67, "Funktionen9_16", d.Funktionen9_16) || !f.B(68, "ZuVerkaufen", d.ZuVerkaufen) ||
      !f.U8(69, "ReserveFlag", d.ReserveFlag) || !f.I(70, "Verkaufpreis", d.Verkaufpreis) ||
      !f.I(71, "ReserveZahl4", d.ReserveZahl4) || !f.I(72, "ReserveZahl5", d.ReserveZahl5) ||
      !f.I(73, "Fahrstufen", d.Fahrstufen) || !f.I(74, "ReserveZahl6", d.ReserveZahl6) ||
      !f.I(75, "ReserveZahl7", d.ReserveZahl7) || !f.I(76, "ReserveZahl8", d.ReserveZahl8) ||
      !f.I(77, "ReserveZahl9", d.ReserveZahl9) || !f.I(78, "ReserveZahl10", d.ReserveZahl10))
    return Fehlschlag();
  // Read only when this record or an earlier one of the load established format 23.
  if (format >= FahrzeugFormat23) {
    if (!f.S(79, "Name", d.Name) || !f.S(80, "EcosID", d.EcosID) ||
        !f.S(81, "BilderName", d.BilderName) || !f.S(82, "ReserveText4", d.ReserveText4) ||
        !f.S(83, "ReserveText5", d.ReserveText5) || !f.S(84, "ReserveText6", d.ReserveText6))
      return Fehlschlag();
  }
  // Left-over bytes mean the record does not fit the chosen format, so the whole record is
  // rejected.
  if (!f.L.AmEnde()) {
    if (Fehler)
      *Fehler = QString("%1 Bytes hinter dem letzten Feld des Satzes").arg(f.L.Rest());
    return false;
  }
  // The node is whole: only now does it change the state of the load.
  z.Format = format;
  // adresseMarkieren guarantees Adresse 1..200 here, so the index stays within 0..199.
  if (adresseMarkieren) z.AdresseBelegt[size_t(d.Adresse - 1)] = true;
  z.HoechsteFahrzeugID = std::max(z.HoechsteFahrzeugID, id);
  return true;
}

// "/" separates the names inside FunktionName1_8 and FunktionName9_16, so it must not occur within
// one name. For example, "Licht/Sound" becomes "Licht-Sound".
QString FunktionsNameBereinigen(const QString &Name) {
  QString n = Name;
  n.replace(QLatin1Char('/'), QLatin1Char('-'));
  return n;
}
