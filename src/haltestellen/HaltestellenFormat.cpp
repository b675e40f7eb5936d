#include "haltestellen/HaltestellenFormat.h"

#include "plattform/Spalten.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"

namespace {

QChar Zeichen(QStringView Zeile, int Pos) { return Pos <= Zeile.size() ? Zeile[Pos - 1] : QChar(); }

// The lines in the manner of ReadLn: past the end every line is "". A line is a view into the
// text; what a record keeps is copied out of it.
class TZeilen {
public:
  explicit TZeilen(const TTextZeilen &Zeilen) : FZeilen(Zeilen) {}
  QStringView ReadLn() {
    ++FNr;
    return FNr <= FZeilen.size() ? FZeilen[FNr - 1] : QStringView(u"");
  }
  bool Eof() const { return FNr >= FZeilen.size(); }
  int Nr() const { return FNr; } // the line read last (1-based)

private:
  const TTextZeilen &FZeilen;
  int FNr = 0;
};

// A number the structure depends on did not read.
struct TAbbruch {
  THaltestellenLeseFehler Fehler;
};

// The routes file reader.
class TFahrstrassenLeser {
public:
  explicit TFahrstrassenLeser(const TTextZeilen &Zeilen, const TFahrstrassenLeseSchritte *Schritte = nullptr)
      : L(Zeilen), S(Schritte) {}
  void Abschnitt1(TFahrstrassenDateiInhalt &I);
  void Abschnitt2(TFahrstrassenDateiInhalt &I);

private:
  qint32 Zahl1(QStringView Zeile, int Von, int Anzahl, const QString &Label) {
    qint32 w = 0;
    if (!TryStrToInt(SpaltenAnsicht(Zeile, Von, Anzahl), w))
      throw TAbbruch{{L.Nr(), Label.mid(4).trimmed(), Label + Zeile.toString()}};
    return w;
  }
  TFahrstrasseSatz FahrstrasseLesen(qint32 Version);
  // False when its function count did not read (then Abbruch is set).
  bool ZugDatenLesen(TZugDatenSatz &D, std::optional<THaltestellenLeseFehler> &Abbruch);
  // FeldName and Nr (when not 0, appended) name the field; the name is made only for an error.
  TZugDatenZahl Feld(QStringView Zeile, int ZeilenNr, int Von, int Anzahl, const char *FeldName, int Nr = 0);

  // A route of section 2 read (or cut short): into its stop's list, or handed to S.
  void FahrstrasseFertig(TFahrstrassenDateiInhalt &I, TFahrstrassenZugDatenSatz &F);

  TZeilen L;
  const TFahrstrassenLeseSchritte *S = nullptr;
};

void TFahrstrassenLeser::Abschnitt1(TFahrstrassenDateiInhalt &I) {
  const QStringView z1 = L.ReadLn();
  qint32 v = 0;
  I.Version = TryStrToInt(SpaltenAnsicht(z1, 1, 3), v) ? v : 21;
  const QStringView z2 = L.ReadLn();
  const qint32 anzahl = Zahl1(z2, 1, 3, QStringLiteral("*1* HaltestelleListeCount "));
  for (qint32 i = 0; i < anzahl; ++i) {
    TFahrstrassenHaltestelleSatz h;
    h.Name = L.ReadLn().mid(2).toString();
    const QStringView zf = L.ReadLn();
    const qint32 nf = Zahl1(zf, 1, 3, QStringLiteral("*1* FahrstrasseListeCount "));
    I.Abschnitt1.append(std::move(h));
    QList<TFahrstrasseSatz> &fahrstrassen = I.Abschnitt1.last().Fahrstrassen;
    for (qint32 k = 0; k < nf; ++k) fahrstrassen.append(FahrstrasseLesen(I.Version));
  }
}

TFahrstrasseSatz TFahrstrassenLeser::FahrstrasseLesen(qint32 Version) {
  TFahrstrasseSatz f;
  f.Name = L.ReadLn().toString();
  f.FahrstrasseName = L.ReadLn().toString();
  const qint32 ns = Zahl1(L.ReadLn(), 1, 3, QStringLiteral("*1* FahrstrasseElementListeCount "));
  for (qint32 i = 0; i < ns; ++i) {
    FahrstrasseElement s;
    s.Name = L.ReadLn().toString();
    const QStringView z = L.ReadLn();
    const QString label = QStringLiteral("*1* FahrstrasseElement ");
    s.PosX = Zahl1(z, 1, 3, label);
    s.PosY = Zahl1(z, 4, 3, label);
    s.Stellung = Zahl1(z, 7, 3, label);
    s.Art = Zahl1(z, 10, 3, label);
    s.GleisBildNr = Zahl1(z, 13, 3, label);
    s.GleisKontaktNr = Zahl1(z, 16, 3, label);
    s.LokAnzeigeArt = Zahl1(z, 19, 3, label);
    s.FahrstrasseStellung = Zahl1(z, 22, 3, label);
    s.Aktiv = true;
    f.Stuecke.append(std::move(s));
  }
  f.StartHaltestelle = L.ReadLn().toString();
  f.ZielHaltestelle = L.ReadLn().toString();
  const QStringView seiten = L.ReadLn();
  f.AbfahrtSeite = Zahl1(seiten, 1, 3, QStringLiteral("*1* AbfahrtSeite "));
  f.AnkunftSeite = Zahl1(seiten, 4, 3, QStringLiteral("*1* AnkunftSeite "));
  // The switch pieces are written for older readers; they are made again from the pieces.
  const qint32 nw = Zahl1(L.ReadLn(), 1, 3, QStringLiteral("*1* FahrstrasseWeichenListeCount "));
  for (qint32 i = 0; i < nw; ++i) {
    L.ReadLn();
    L.ReadLn();
  }
  const QStringView kontakte = L.ReadLn();
  for (int g = 0; 3 * g < kontakte.size() && g < AnzahlFahrstrassenKontakte; ++g)
    f.KontaktListe[g + 1] = Zahl1(kontakte, 3 * g + 1, 3, QStringLiteral("*1* KontaktListe "));
  if (Version >= 24) f.StartMagnetArtikel = L.ReadLn().toString();
  if (Version >= 27) {
    const qint32 na = Zahl1(L.ReadLn(), 1, 3, QStringLiteral("*1* FahrstrassenFurAlleZugeStringlistCount "));
    for (qint32 i = 0; i < na; ++i) f.FahrstrassenFurAlleZugeStringlist.append(L.ReadLn().toString());
  }
  return f;
}

void TFahrstrassenLeser::Abschnitt2(TFahrstrassenDateiInhalt &I) {
  L.ReadLn();
  const QStringView z2 = L.ReadLn();
  qint32 anzahl = 0;
  if (!TryStrToInt(SpaltenAnsicht(z2, 1, 3), anzahl)) {
    I.Abschnitt2Abbruch = THaltestellenLeseFehler{L.Nr(), QStringLiteral("HaltestelleListeCount"),
                                                  QStringLiteral("*2* HaltestelleListeCount ") + z2.toString()};
    return;
  }
  for (qint32 i = 0; i < anzahl; ++i) {
    TZugDatenHaltestelleSatz h;
    h.Name = L.ReadLn().toString();
    const QStringView zf = L.ReadLn();
    qint32 nf = 0;
    if (!TryStrToInt(SpaltenAnsicht(zf, 1, 3), nf)) {
      I.Abschnitt2Abbruch = THaltestellenLeseFehler{L.Nr(), QStringLiteral("FahrstrasseListeCount"),
                                                    QStringLiteral("*4* FahrstrasseListeCount ") + zf.toString()};
      return;
    }
    I.Abschnitt2.append(std::move(h));
    for (qint32 k = 0; k < nf; ++k) {
      TFahrstrassenZugDatenSatz f;
      f.Name = L.ReadLn().toString();
      const QStringView zd = L.ReadLn();
      qint32 nd = 0;
      if (!TryStrToInt(SpaltenAnsicht(zd, 1, 3), nd)) {
        I.Abschnitt2Abbruch = THaltestellenLeseFehler{L.Nr(), QStringLiteral("ZugDatenListeCount"),
                                                      QStringLiteral("*6* ZugDatenListeCount ") + zd.toString()};
        return;
      }
      f.Ausgeblendet = Zeichen(zd, 14) == QLatin1Char('1');
      f.ZugDaten.reserve(nd > 0 ? qMin(nd, 1000) : 0);
      for (qint32 d = 0; d < nd; ++d) {
        TZugDatenSatz s;
        if (!ZugDatenLesen(s, I.Abschnitt2Abbruch)) {
          FahrstrasseFertig(I, f);
          return;
        }
        f.ZugDaten.append(std::move(s));
      }
      FahrstrasseFertig(I, f);
    }
  }
}

void TFahrstrassenLeser::FahrstrasseFertig(TFahrstrassenDateiInhalt &I, TFahrstrassenZugDatenSatz &F) {
  if (S && S->Fahrstrasse) S->Fahrstrasse(I.Abschnitt2.last().Name, F);
  else I.Abschnitt2.last().Fahrstrassen.append(std::move(F));
}

TZugDatenZahl TFahrstrassenLeser::Feld(QStringView Zeile, int ZeilenNr, int Von, int Anzahl,
                                       const char *FeldName, int Nr) {
  TZugDatenZahl f;
  qint32 w = 0;
  if (TryStrToInt(SpaltenAnsicht(Zeile, Von, Anzahl), w)) {
    f.Wert = w;
  } else {
    QString name = QString::fromLatin1(FeldName);
    if (Nr) name += QString::number(Nr);
    f.Fehler = {ZeilenNr, QStringLiteral("MyZugDaten.") + name + QStringLiteral(" ") + Zeile.toString()};
  }
  return f;
}

bool TFahrstrassenLeser::ZugDatenLesen(TZugDatenSatz &D, std::optional<THaltestellenLeseFehler> &Abbruch) {
  const int erste = L.Nr() + 1;
  std::array<QStringView, 13> z;
  for (QStringView &zeile : z) zeile = L.ReadLn();
  qint32 nfunk = 0;
  if (!TryStrToInt(SpaltenAnsicht(z[12], 1, 3), nfunk)) {
    Abbruch = THaltestellenLeseFehler{L.Nr(), QStringLiteral("AnzFunc"), QStringLiteral("*12* AnzFunc ") + z[12].toString()};
    return false;
  }
  for (qint32 i = 0; i < nfunk; ++i) D.Funktionen.append(L.ReadLn().toString());
  for (int i = 0; i < 3; ++i) L.ReadLn();

  const QStringView k = z[0];
  if (Zeichen(k, 1) == QLatin1Char('X')) {
    D.Aktiv = true;
    D.Name = k.mid(1).toString();
  } else if (Zeichen(k, 1) == QLatin1Char('0')) {
    D.Aktiv = false;
    D.Name = k.mid(1).toString();
  } else {
    D.Name = k.toString();
  }
  D.Startdelay = Feld(z[1], erste + 1, 5, 5, "ZugDatenStartdelay");
  D.Starttempo = Feld(z[1], erste + 1, 11, 3, "ZugDatenStarttempo");
  D.Bremskontakt1 = Feld(z[2], erste + 2, 1, 3, "ZugDatenBremskontakt1");
  D.Bremstempo1 = Feld(z[2], erste + 2, 11, 3, "ZugDatenBremstempo1");
  D.Bremskontakt2 = Feld(z[3], erste + 3, 1, 3, "ZugDatenBremskontakt2");
  D.Bremstempo2 = Feld(z[3], erste + 3, 11, 3, "ZugDatenBremstempo2");
  D.Bremskontakt3 = Feld(z[4], erste + 4, 1, 3, "ZugDatenBremskontakt3");
  D.Bremsdelay3 = Feld(z[4], erste + 4, 5, 5, "ZugDatenBremsdelay3");
  D.Bremstempo3 = Feld(z[4], erste + 4, 11, 3, "ZugDatenBremstempo3");
  D.Zieldelay = Feld(z[5], erste + 5, 5, 5, "ZugDatenZieldelay");
  D.FreigabeBesetzt = Zeichen(z[5], 15) == QLatin1Char('1');
  D.WendenBeiAnkunft = Feld(z[5], erste + 5, 17, 1, "ZugDatenWendenBeiAnkunft");
  D.Gebrauchen = Zeichen(z[5], 18) == QLatin1Char('1');
  D.NachsteFahrstrasse = Zeichen(z[5], 19) == QLatin1Char('1');
  for (int n = 1; n <= 5; ++n) {
    const QStringView zeile = z[5 + n];
    D.FolgeKontakt[n] = Feld(zeile, erste + 5 + n, 1, 3, "ZugDatenFolgeKontakt", n);
    D.FolgeMagnetArt[n] = Feld(zeile, erste + 5 + n, 5, 3, "ZugDatenFolgeMagnetArt", n);
    D.FolgeschaltungBild[n] = Feld(zeile, erste + 5 + n, 9, 1, "ZugDatenFolgeschaltungBild", n);
  }
  D.SoundDelay = Feld(z[11], erste + 11, 1, 5, "ZugDatenSoundDelay");
  D.SoundDatei = z[11].mid(6).toString();
  return true;
}

} // namespace

THaltestellenDateiInhalt HaltestellenDateiLesen(const QStringList &Zeilen) {
  return HaltestellenDateiLesenAnsicht(TTextZeilen(Zeilen));
}

THaltestellenDateiInhalt HaltestellenDateiLesenAnsicht(const TTextZeilen &Zeilen) {
  THaltestellenDateiInhalt I;
  TZeilen l(Zeilen);
  QStringView z7;
  for (int i = 0; i < 7; ++i) z7 = l.ReadLn();
  qint32 anzahl = 0;
  const THaltestellenLeseFehler anzahlFehler{7, QStringLiteral("Anzahl"), QStringLiteral("*2* Anzahl ") + z7.toString()};
  if (!TryStrToInt(SpaltenAnsicht(z7, 23, 3), anzahl) || anzahl < 0) {
    I.Abbruch = anzahlFehler;
    return I;
  }
  for (qint32 i = 1; i <= anzahl; ++i) {
    if (l.Eof()) {
      // Fewer stops than the count says: the count is wrong, and reading on would only make
      // empty stops, each with its own message.
      I.Abbruch = anzahlFehler;
      return I;
    }
    const int erste = l.Nr() + 1;
    std::array<QStringView, 15> z;
    for (QStringView &zeile : z) zeile = l.ReadLn();
    THaltestelleSatz h;
    h.Fahrtrichtung = Zeichen(z[0], 1) == QLatin1Char('1') ? 1 : 0;
    h.Name = z[1].toString();
    auto zahl = [&](int k, QStringView Text, const QString &Feld, std::optional<qint32> &Ziel) {
      qint32 w = 0;
      if (TryStrToInt(Text, w)) Ziel = w;
      else h.Fehler.append({erste + k, Feld, QStringLiteral("*5* ") + Feld + QStringLiteral(" ") + Text.toString()});
    };
    zahl(2, SpaltenAnsicht(z[2], 1, 3), QStringLiteral("HaltestelleSoundOrt"), h.HaltestelleSoundOrt);
    h.HaltestelleArt = z[3].toString();
    zahl(4, SpaltenAnsicht(z[4], 1, 5), QStringLiteral("HaltestelleWarteZeit"), h.HaltestelleWarteZeit);
    h.HaltestelleSoundDatei = z[5].toString();
    zahl(6, z[6], QStringLiteral("HaltestelleSoundDateiLange"), h.HaltestelleSoundDateiLange);
    h.HaltestelleHierNichtFahren = Zeichen(z[7], 1) == QLatin1Char('1');
    h.ZugInHaltestelle = z[8].toString();
    I.Haltestellen.append(std::move(h));
  }
  return I;
}

TFahrstrassenDateiInhalt FahrstrassenDateiLesen(const QStringList &Zeilen) {
  return FahrstrassenDateiLesenAnsicht(TTextZeilen(Zeilen));
}

TFahrstrassenDateiInhalt FahrstrassenDateiLesenAnsicht(const TTextZeilen &Zeilen) {
  TFahrstrassenDateiInhalt I;
  TFahrstrassenLeser l(Zeilen);
  try {
    l.Abschnitt1(I);
  } catch (const TAbbruch &a) {
    I.Abschnitt1Abbruch = a.Fehler;
    return I;
  }
  l.Abschnitt2(I);
  return I;
}

TFahrstrassenDateiInhalt FahrstrassenDateiLesenSchritte(const TTextZeilen &Zeilen, const TFahrstrassenLeseSchritte &Schritte) {
  TFahrstrassenDateiInhalt I;
  TFahrstrassenLeser l(Zeilen, &Schritte);
  try {
    l.Abschnitt1(I);
  } catch (const TAbbruch &a) {
    I.Abschnitt1Abbruch = a.Fehler;
    return I;
  }
  if (Schritte.Abschnitt1Fertig) Schritte.Abschnitt1Fertig(I);
  l.Abschnitt2(I);
  return I;
}
