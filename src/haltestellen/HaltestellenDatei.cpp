#include "haltestellen/HaltestellenDatei.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Hilfsfunktionen.h"
#include "core/LogBuch.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisplanDatei.h"
#include "haltestellen/HaltestellenDienst.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenAnbindung.h"
#include "haltestellen/HaltestellenForm.h"
#include "plattform/Dialoge.h"
#include "plattform/HauptThread.h"
#include "plattform/Pfade.h"
#include "plattform/Spalten.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"

#include <QFileInfo>
#include <QSet>

bool HaltestellenLadeFehler = false;
bool FahrstrassenLadeFehler = false;
QString HaltestellenFehlerText;
QString FahrstrassenFehlerText;
qint32 FahrstrassenDateiVersion = 27;

QWidget *HaltestellenBesitzer() { return HaltestellenForm; }

namespace {

const QString CR = QStringLiteral("\r");

const QString StopsKopfSterne = QStringLiteral("****************** Haltestellen ********************");
const QString StopsKopfSterneVorgabe = QStringLiteral("***************** Haltestellen *********************");
const QString FsKopf1 = QStringLiteral("027************** Fahrstrassen *********************");
const QString FsKopf1Vorgabe = QStringLiteral("024************** Fahrstrassen *********************");
const QString FsKopf2 = QStringLiteral("***************** Fahrstrassen *********************");

QChar Zeichen(const QString &Zeile, int Pos) { return Pos <= Zeile.size() ? Zeile[Pos - 1] : QChar(); }

bool Zahl(const QString &Text, qint32 &Wert) { return TryStrToInt(Text, Wert); }

// A text written as one line: a line break inside it would break the layout.
QString Einzeilig(const QString &Text) {
  QString s = Text;
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

// Zero-filled number in a column of Stellen digits; a value that does not fit is clamped and
// logged.
QString Spalte(qint32 Wert, int Stellen, const QString &Wo) {
  const qint32 max = Stellen == 1 ? 9 : Stellen == 3 ? 999 : 99999;
  qint32 w = Wert;
  if (w < 0) w = 0;
  if (w > max) w = max;
  if (w != Wert)
    LogBuchEintrag(Wo + QStringLiteral(" : Wert ") + QString::number(Wert) +
                       QStringLiteral(" passt nicht in die Datei, gespeichert als ") +
                       QString::number(w),
                   1);
  if (Stellen == 1) return QString::number(w);
  return Stellen == 3 ? IntToStr3Stellig(w) : IntToStr5Stellig(w);
}

// Counts are never clamped.
QString Anzahl3(qsizetype n) { return IntToStr3Stellig(qint32(n)); }

void Melden(const QString &Text) { ShowMessage(Text); }

// Name is the file's text in the log-book line.
bool Schreiben(const TDateiPfad &Pfad, const QString &Name, const QStringList &Zeilen, const QString &Was,
               QString *Fehler) {
  QString f;
  if (TextDateiSchreiben(Pfad, Zeilen, &f)) return true;
  LogBuchEintrag(Was + QStringLiteral(" kann nicht gespeichert werden : ") + Name + QStringLiteral(" ") + f, 1);
  if (Fehler) *Fehler = f;
  return false;
}

QList<THaltestelle *> Haltestellen() {
  QList<THaltestelle *> l;
  for (THaltestelle *h : HaltestelleListe)
    if (h) l.append(h);
  return l;
}

QList<TFahrstrasse *> AktiveFahrstrassen(const THaltestelle *h) {
  QList<TFahrstrasse *> l;
  for (TFahrstrasse *f : h->Fahrstrassen())
    if (!f->FahrstrasseAusgeblendet) l.append(f);
  return l;
}

QList<TZugDaten *> ZugDatenVon(const TFahrstrasse *f) {
  QList<TZugDaten *> l;
  for (const auto &d : f->ZugDatenListe)
    if (d) l.append(d);
  return l;
}

// ---------------------------------------------------------------- stops file

void ZugInHaltestelleSetzen(THaltestelle *h) {
  h->ZugInHaltestelle = KeinZugInHaltestelle;
  TGleisBildElement *e = h->HaltestelleElement;
  TZug *z = Anbindung::ZugZeiger(e);
  if (!z) return;
  const qint32 nr = Anbindung::ZugNr(z);
  const QString wo = QStringLiteral("Haltestelle ") + h->Name();
  if (nr < 0 || nr > 999) {
    LogBuchEintrag(wo + QStringLiteral(" : ZugNr ") + QString::number(nr) +
                       QStringLiteral(" passt nicht in die Datei, Zug wird nicht eingetragen"),
                   1);
    return;
  }
  h->ZugInHaltestelle = IntToStr3Stellig(nr) + QStringLiteral("-") +
                        Spalte(Anbindung::Richtung(z), 3, wo + QStringLiteral(" Richtung")) +
                        QStringLiteral("-") +
                        Spalte(h->Fahrtrichtung, 3, wo + QStringLiteral(" Fahrtrichtung"));
}

QStringList HaltestellenVorgabeZeilen() {
  return {QStringLiteral("Reserve"), QStringLiteral("Reserve 1"), QStringLiteral("Reserve 2"),
          QStringLiteral("Reserve 3"), QStringLiteral("Reserve 4"), StopsKopfSterneVorgabe,
          QStringLiteral("Anzahl Haltestellen : 000")};
}

// ---------------------------------------------------------------- routes file

QStringList FahrstrassenVorgabeZeilen() {
  return {FsKopf1Vorgabe, QStringLiteral("000 Haltestellen"), FsKopf2, QStringLiteral("000 Haltestellen")};
}

QString StueckZeile(const FahrstrasseElement &s, const QString &Wo) {
  const QString w = Wo + QStringLiteral(" Element ") + s.Name;
  return Spalte(s.PosX, 3, w + " PosX") + Spalte(s.PosY, 3, w + " PosY") +
         Spalte(s.Stellung, 3, w + " Stellung") + Spalte(s.Art, 3, w + " Art") +
         Spalte(s.GleisBildNr, 3, w + " GleisBildNr") + Spalte(s.GleisKontaktNr, 3, w + " GleisKontaktNr") +
         Spalte(s.LokAnzeigeArt, 3, w + " LokAnzeigeArt") +
         Spalte(s.FahrstrasseStellung, 3, w + " FahrstrasseStellung");
}

QString KontaktZeile(const TFahrstrasse *f, const QString &Wo) {
  QString s;
  if (f->KontaktListe[1] == 0) s = QStringLiteral("000");
  for (int i = 1; i <= AnzahlFahrstrassenKontakte; ++i)
    if (f->KontaktListe[i] != 0) s += Spalte(f->KontaktListe[i], 3, Wo + QStringLiteral(" KontaktListe"));
  return s;
}

// A reading that cannot go on: the labelled text of the field.
struct TLeseAbbruch {
  QString Text;
};

// The routes file reader.
class TFahrstrassenLeser {
public:
  explicit TFahrstrassenLeser(TTextLeser &Leser) : L(Leser) {}

  void Abschnitt1();
  void Abschnitt2();
  bool MeldungGezeigt = false;

private:
  struct TStueck {
    QString Name;
    QString Felder;
  };

  qint32 Zahl1(const QString &Zeile, int Von, int Anzahl, const QString &Label) {
    qint32 w = 0;
    if (!Zahl(Spalten(Zeile, Von, Anzahl), w)) throw TLeseAbbruch{Label + Zeile};
    return w;
  }
  void FahrstrasseLesen(THaltestelle *Haltestelle);
  void Meldung();
  void ZugDatenLesen(TFahrstrasse *Fahrstrasse);
  // Field error of the per-train data: text collected, flag set, no message.
  bool Feld(const QString &Zeile, int Von, int Anzahl, const QString &FeldName, qint32 &Ziel);

  TTextLeser &L;
  QSet<TFahrstrasse *> FOhneHaltestelle; // routes whose start or destination is unknown
};

void TFahrstrassenLeser::Abschnitt1() {
  const QString z1 = L.ReadLn();
  qint32 v = 0;
  FahrstrassenDateiVersion = Zahl(Spalten(z1, 1, 3), v) ? v : 21;
  const QString z2 = L.ReadLn();
  const qint32 anzahl = Zahl1(z2, 1, 3, QStringLiteral("*1* HaltestelleListeCount "));
  for (qint32 i = 0; i < anzahl; ++i) {
    const QString kopf = L.ReadLn();
    THaltestelle *h = HaltestelleSuchen(kopf.mid(2));
    const QString zf = L.ReadLn();
    const qint32 nf = Zahl1(zf, 1, 3, QStringLiteral("*1* FahrstrasseListeCount "));
    for (qint32 k = 0; k < nf; ++k) FahrstrasseLesen(h);
  }
}

void TFahrstrassenLeser::FahrstrasseLesen(THaltestelle *h) {
  const QString name = L.ReadLn();
  const QString anzeige = L.ReadLn();
  const qint32 ns = Zahl1(L.ReadLn(), 1, 3, QStringLiteral("*1* FahrstrasseElementListeCount "));
  QList<FahrstrasseElement> stuecke;
  for (qint32 i = 0; i < ns; ++i) {
    FahrstrasseElement s;
    s.Name = L.ReadLn();
    const QString f = L.ReadLn();
    const QString label = QStringLiteral("*1* FahrstrasseElement ");
    s.PosX = Zahl1(f, 1, 3, label);
    s.PosY = Zahl1(f, 4, 3, label);
    s.Stellung = Zahl1(f, 7, 3, label);
    s.Art = Zahl1(f, 10, 3, label);
    s.GleisBildNr = Zahl1(f, 13, 3, label);
    s.GleisKontaktNr = Zahl1(f, 16, 3, label);
    s.LokAnzeigeArt = Zahl1(f, 19, 3, label);
    s.FahrstrasseStellung = Zahl1(f, 22, 3, label);
    s.Aktiv = true;
    stuecke.append(s);
  }
  const QString start = L.ReadLn();
  const QString ziel = L.ReadLn();
  const QString seiten = L.ReadLn();
  const qint32 abfahrt = Zahl1(seiten, 1, 3, QStringLiteral("*1* AbfahrtSeite "));
  const qint32 ankunft = Zahl1(seiten, 4, 3, QStringLiteral("*1* AnkunftSeite "));
  const qint32 nw = Zahl1(L.ReadLn(), 1, 3, QStringLiteral("*1* FahrstrasseWeichenListeCount "));
  for (qint32 i = 0; i < nw; ++i) {
    L.ReadLn();
    L.ReadLn();
  }
  const QString kontakte = L.ReadLn();
  std::array<qint32, AnzahlFahrstrassenKontakte + 1> kl{};
  for (int g = 0; 3 * g < kontakte.size() && g < AnzahlFahrstrassenKontakte; ++g)
    kl[g + 1] = Zahl1(kontakte, 3 * g + 1, 3, QStringLiteral("*1* KontaktListe "));
  QString magnet = StartMagnetArtikelLeer;
  if (FahrstrassenDateiVersion >= 24) magnet = L.ReadLn();
  QStringList furAlle;
  if (FahrstrassenDateiVersion >= 27) {
    const qint32 na = Zahl1(L.ReadLn(), 1, 3, QStringLiteral("*1* FahrstrassenFurAlleZugeStringlistCount "));
    for (qint32 i = 0; i < na; ++i) furAlle.append(L.ReadLn());
  }
  if (!h) return; // a stop that does not exist: its routes are skipped

  TFahrstrasse *f = FahrstrasseHinzufugen(h, name);
  f->FahrstrasseName = anzeige;
  f->FahrstrasseElementListe = stuecke;
  THaltestelle *a = HaltestelleSuchen(start);
  THaltestelle *b = HaltestelleSuchen(ziel);
  f->StartHaltestelleNr = a ? qint32(HaltestelleListe.indexOf(a)) : KeinIndex;
  f->ZielHaltestelleNr = b ? qint32(HaltestelleListe.indexOf(b)) : KeinIndex;
  if (!a || !b) {
    // Kept, but inactive: it must not run to (or from) some other stop.
    FOhneHaltestelle.insert(f);
    if (!a)
      FahrstrassenFehlerText += QStringLiteral("*1* StartHaltestelle ") + start +
                                QStringLiteral(" nicht gefunden (Fahrstrasse ") + name + QStringLiteral(") ");
    if (!b)
      FahrstrassenFehlerText += QStringLiteral("*1* ZielHaltestelle ") + ziel +
                                QStringLiteral(" nicht gefunden (Fahrstrasse ") + name + QStringLiteral(") ");
  }
  f->AbfahrtSeite = abfahrt;
  f->AnkunftSeite = ankunft;
  f->FahrstrasseWeichenListe.clear();
  for (const FahrstrasseElement &s : stuecke)
    if (s.GleisBildNr >= 49 && s.GleisBildNr <= 82) f->FahrstrasseWeichenListe.append(s);
  f->KontaktListe = kl;
  if (FahrstrassenDateiVersion >= 24) f->StartMagnetArtikel = magnet;
  f->FahrstrassenFurAlleZugeStringlist = furAlle;
  for (TZug *z : ZugListe)
    if (z) ZugDatenHinzufugen(f, z);
}

void TFahrstrassenLeser::Meldung() {
  Melden(QStringLiteral("Fahrsrassen können nicht geladen werden. ! ") + CR + FahrstrassenFehlerText + CR +
         QStringLiteral(" Fehler im Fahrplan.  "));
  MeldungGezeigt = true;
}

void TFahrstrassenLeser::Abschnitt2() {
  L.ReadLn();
  const QString z2 = L.ReadLn();
  qint32 anzahl = 0;
  if (!Zahl(Spalten(z2, 1, 3), anzahl)) {
    FahrstrassenFehlerText += QStringLiteral("*2* HaltestelleListeCount ") + z2;
    FahrstrassenLadeFehler = true;
    Meldung();
    return;
  }
  for (qint32 i = 0; i < anzahl; ++i) {
    THaltestelle *h = HaltestelleSuchen(L.ReadLn());
    const QString zf = L.ReadLn();
    qint32 nf = 0;
    if (!Zahl(Spalten(zf, 1, 3), nf)) {
      FahrstrassenFehlerText += QStringLiteral("*4* FahrstrasseListeCount ") + zf;
      FahrstrassenLadeFehler = true;
      Meldung();
      return;
    }
    for (qint32 k = 0; k < nf; ++k) {
      const QString name = L.ReadLn();
      TFahrstrasse *f = nullptr;
      if (h)
        for (TFahrstrasse *g : h->Fahrstrassen())
          if (g->Name() == name) f = g;
      const QString zd = L.ReadLn();
      qint32 nd = 0;
      if (!Zahl(Spalten(zd, 1, 3), nd)) {
        FahrstrassenFehlerText += QStringLiteral("*6* ZugDatenListeCount ") + zd;
        FahrstrassenLadeFehler = true;
        Meldung();
        return;
      }
      if (f && !FahrstrassenLadeFehler && !FOhneHaltestelle.contains(f))
        f->FahrstrasseAusgeblendet = Zeichen(zd, 14) == QLatin1Char('1');
      for (qint32 d = 0; d < nd; ++d) {
        ZugDatenLesen(f);
        if (MeldungGezeigt) return;
      }
    }
  }
}

bool TFahrstrassenLeser::Feld(const QString &Zeile, int Von, int Anzahl, const QString &FeldName, qint32 &Ziel) {
  qint32 w = 0;
  if (Zahl(Spalten(Zeile, Von, Anzahl), w)) {
    Ziel = w;
    return true;
  }
  FahrstrassenFehlerText += QStringLiteral("MyZugDaten.") + FeldName + QStringLiteral(" ") + Zeile;
  FahrstrassenLadeFehler = true;
  return false;
}

void TFahrstrassenLeser::ZugDatenLesen(TFahrstrasse *f) {
  QStringList z;
  for (int i = 0; i < 13; ++i) z.append(L.ReadLn());
  qint32 nfunk = 0;
  if (!Zahl(Spalten(z[12], 1, 3), nfunk)) {
    FahrstrassenFehlerText += QStringLiteral("*12* AnzFunc ") + z[12];
    FahrstrassenLadeFehler = true;
    Meldung();
    return;
  }
  QStringList funktionen;
  for (qint32 i = 0; i < nfunk; ++i) funktionen.append(L.ReadLn());
  for (int i = 0; i < 3; ++i) L.ReadLn();

  if (!f || FahrstrassenLadeFehler) return;
  const QString &k = z[0];
  bool aktivGelesen = false, aktiv = true;
  QString name = k;
  if (Zeichen(k, 1) == QLatin1Char('X')) {
    aktivGelesen = true;
    name = k.mid(1);
  } else if (Zeichen(k, 1) == QLatin1Char('0')) {
    aktivGelesen = true;
    aktiv = false;
    name = k.mid(1);
  }
  TZugDaten *d = f->ZugDatenSuchen(name);
  if (!d) return; // a train that is not in ZugListe: skipped
  if (aktivGelesen) d->ZugDatenAktiv = aktiv;

  Feld(z[1], 5, 5, QStringLiteral("ZugDatenStartdelay"), d->ZugDatenStartdelay);
  if (Feld(z[1], 11, 3, QStringLiteral("ZugDatenStarttempo"), d->ZugDatenStarttempo) && d->ZugDatenStarttempo > 127)
    d->ZugDatenStarttempo = 127;
  Feld(z[2], 1, 3, QStringLiteral("ZugDatenBremskontakt1"), d->ZugDatenBremskontakt1);
  Feld(z[2], 11, 3, QStringLiteral("ZugDatenBremstempo1"), d->ZugDatenBremstempo1);
  Feld(z[3], 1, 3, QStringLiteral("ZugDatenBremskontakt2"), d->ZugDatenBremskontakt2);
  Feld(z[3], 11, 3, QStringLiteral("ZugDatenBremstempo2"), d->ZugDatenBremstempo2);
  Feld(z[4], 1, 3, QStringLiteral("ZugDatenBremskontakt3"), d->ZugDatenBremskontakt3);
  Feld(z[4], 5, 5, QStringLiteral("ZugDatenBremsdelay3"), d->ZugDatenBremsdelay3);
  Feld(z[4], 11, 3, QStringLiteral("ZugDatenBremstempo3"), d->ZugDatenBremstempo3);
  Feld(z[5], 5, 5, QStringLiteral("ZugDatenZieldelay"), d->ZugDatenZieldelay);
  d->ZugDatenFreigabeBesetzt = Zeichen(z[5], 15) == QLatin1Char('1');
  Feld(z[5], 17, 1, QStringLiteral("ZugDatenWendenBeiAnkunft"), d->ZugDatenWendenBeiAnkunft);
  d->ZugDatenGebrauchen = Zeichen(z[5], 18) == QLatin1Char('1');
  d->ZugDatenNachsteFahrstrasse = Zeichen(z[5], 19) == QLatin1Char('1');
  for (int n = 1; n <= 5; ++n) {
    const QString &zeile = z[5 + n];
    const QString nr = QString::number(n);
    Feld(zeile, 1, 3, QStringLiteral("ZugDatenFolgeKontakt") + nr, d->FolgeKontakt(n));
    Feld(zeile, 5, 3, QStringLiteral("ZugDatenFolgeMagnetArt") + nr, d->FolgeMagnetArt(n));
    Feld(zeile, 9, 1, QStringLiteral("ZugDatenFolgeschaltungBild") + nr, d->FolgeschaltungBild(n));
  }
  Feld(z[11], 1, 5, QStringLiteral("ZugDatenSoundDelay"), d->ZugDatenSoundDelay);
  d->ZugDatenSoundDatei = z[11].mid(6);
  d->ZugDatenFunktionen.append(funktionen);
}

} // namespace

// ---------------------------------------------------------------- stops file

QStringList HaltestellenDateiZeilen() {
  const QList<THaltestelle *> hs = Haltestellen();
  QStringList z{QStringLiteral("Reserve"), QStringLiteral("Reserve 1"), QStringLiteral("Reserve 2"),
                QStringLiteral("Reserve 3"), QStringLiteral("Reserve 4"), StopsKopfSterne,
                QStringLiteral("Anzahl Haltestellen : ") + Anzahl3(hs.size())};
  for (THaltestelle *h : hs) {
    ZugInHaltestelleSetzen(h);
    const QString wo = QStringLiteral("Haltestelle ") + h->Name();
    z << QString::number(h->Fahrtrichtung) + QStringLiteral("******Haltestelle- ") + Einzeilig(h->Name());
    z << Einzeilig(h->Name());
    z << Spalte(h->HaltestelleSoundOrt, 3, wo + QStringLiteral(" HaltestelleSoundOrt")) +
             QStringLiteral("HaltestelleSoundOrt");
    z << Einzeilig(h->HaltestelleArt);
    z << Spalte(h->HaltestelleWarteZeit, 5, wo + QStringLiteral(" HaltestelleWarteZeit"));
    z << Einzeilig(h->HaltestelleSoundDatei);
    z << QString::number(h->HaltestelleSoundDateiLange);
    z << (h->HaltestelleHierNichtFahren ? QStringLiteral("1") : QStringLiteral("0")) +
             QStringLiteral(" HaltestelleHierNichtFahren");
    z << h->ZugInHaltestelle;
    for (int i = 0; i < 6; ++i) z << QStringLiteral("Reserve");
  }
  return z;
}

bool HaltestellenSpeichern(const QString &Pfad, QString *Fehler) {
  HauptThreadPruefen();
  if (!Schreiben(TDateiPfad(Pfad), Pfad, HaltestellenDateiZeilen(), QStringLiteral("Haltestellen Datei"), Fehler))
    return false;
  HaltestellenGeaendert = false;
  return true;
}

bool HaltestellenLaden(const QString &Pfad) {
  HauptThreadPruefen();
  HaltestellenLoeschen();
  const TDateiPfad datei(Pfad);
  if (!QFileInfo::exists(datei.Aufgeloest())) {
    LogBuchEintrag(QStringLiteral("Gleisplan Datei nicht gefunden !!"), 1);
    Schreiben(datei, datei.Aufgeloest(), HaltestellenVorgabeZeilen(), QStringLiteral("Haltestellen Datei"), nullptr);
  }
  HaltestellenFehlerText.clear();
  LadeFehlerElement.clear();
  HaltestellenLadeFehler = false;
  HaltestellenDienst().HaltestellenBaumLeeren();

  auto abbrechen = [](const QString &Text) {
    HaltestellenFehlerText = Text;
    ShowMessage(QStringLiteral("Haltestellen können nicht geladen werden. ! ") + CR + HaltestellenFehlerText + CR +
                QStringLiteral(" Fehler im Haltestellen Datei.  "));
    HaltestellenLadeFehler = true;
    LogBuchEintrag(QStringLiteral("Haltestellen können nicht geladen werden"), 1);
    return false;
  };

  TTextLeser l;
  if (!l.Oeffnen(datei)) {
    // Neither there nor creatable.
    HaltestellenGeaendert = false;
    return abbrechen(l.Fehler());
  }
  QString z7;
  for (int i = 0; i < 7; ++i) z7 = l.ReadLn();
  qint32 anzahl = 0;
  if (!Zahl(Spalten(z7, 23, 3), anzahl) || anzahl < 0) return abbrechen(QStringLiteral("*2* Anzahl ") + z7);

  for (qint32 i = 1; i <= anzahl; ++i) {
    if (l.Eof()) {
      // Fewer stops than the count says: the count is wrong, and reading on would only make
      // empty stops, each with its own message.
      return abbrechen(QStringLiteral("*2* Anzahl ") + z7);
    }
    const int fehlerVorher = int(HaltestellenFehlerText.size());
    auto *h = new THaltestelle(HaltestellenBesitzer());
    QStringList z;
    for (int k = 0; k < 15; ++k) z.append(l.ReadLn());
    h->Fahrtrichtung = Zeichen(z[0], 1) == QLatin1Char('1') ? 1 : 0;
    h->NameSetzen(z[1]);
    h->HaltestelleName = z[1];
    qint32 w = 0;
    if (Zahl(Spalten(z[2], 1, 3), w)) h->HaltestelleSoundOrt = w;
    else HaltestellenFehlerText += QStringLiteral("*5* HaltestelleSoundOrt ") + Spalten(z[2], 1, 3);
    h->HaltestelleArt = z[3];
    if (Zahl(Spalten(z[4], 1, 5), w)) h->HaltestelleWarteZeit = w;
    else HaltestellenFehlerText += QStringLiteral("*5* HaltestelleWarteZeit ") + Spalten(z[4], 1, 5);
    h->HaltestelleSoundDatei = z[5];
    if (Zahl(z[6], w)) h->HaltestelleSoundDateiLange = w;
    else HaltestellenFehlerText += QStringLiteral("*5* HaltestelleSoundDateiLange ") + z[6];
    h->HaltestelleHierNichtFahren = Zeichen(z[7], 1) == QLatin1Char('1');
    h->ZugInHaltestelle = z[8];
    h->HaltestelleNr = i - 1;
    HaltestelleListe.append(h);
    if (HaltestellenFehlerText.size() > fehlerVorher) {
      ShowMessage(QStringLiteral("Haltestelle kann nicht geladen werden. ! ") + HaltestellenFehlerText.mid(fehlerVorher) +
                  CR + QStringLiteral(" Fehler im Haltestelle.  "));
      HaltestellenLadeFehler = true;
    }
  }
  HaltestellenGeaendert = false;
  return true;
}

// ---------------------------------------------------------------- routes file

QStringList FahrstrassenDateiZeilen() {
  const QList<THaltestelle *> hs = Haltestellen();
  QStringList z{FsKopf1, Anzahl3(hs.size()) + QStringLiteral(" Haltestellen")};
  for (THaltestelle *h : hs) {
    const QList<TFahrstrasse *> fs = AktiveFahrstrassen(h);
    z << QStringLiteral("##") + Einzeilig(h->Name());
    z << Anzahl3(fs.size()) + QStringLiteral(" Fahrstrassen");
    for (TFahrstrasse *f : fs) {
      const QString wo = QStringLiteral("Fahrstrasse ") + f->Name();
      z << Einzeilig(f->Name()) << Einzeilig(f->FahrstrasseName);
      z << Anzahl3(f->FahrstrasseElementListe.size());
      for (const FahrstrasseElement &s : f->FahrstrasseElementListe) z << Einzeilig(s.Name) << StueckZeile(s, wo);
      THaltestelle *a = HaltestelleNachNr(f->StartHaltestelleNr);
      if (!a) a = f->Besitzer();
      THaltestelle *b = HaltestelleNachNr(f->ZielHaltestelleNr);
      z << (a ? Einzeilig(a->Name()) : QString()) << (b ? Einzeilig(b->Name()) : QString());
      z << Spalte(f->AbfahrtSeite, 3, wo + QStringLiteral(" AbfahrtSeite")) +
               Spalte(f->AnkunftSeite, 3, wo + QStringLiteral(" AnkunftSeite"));
      z << Anzahl3(f->FahrstrasseWeichenListe.size()) + QStringLiteral(" MyFahrstrasse.FahrstrasseWeichenListe.Count");
      for (const FahrstrasseElement &s : f->FahrstrasseWeichenListe) z << Einzeilig(s.Name) << StueckZeile(s, wo);
      z << KontaktZeile(f, wo);
      z << Einzeilig(f->StartMagnetArtikel);
      z << Anzahl3(f->FahrstrassenFurAlleZugeStringlist.size()) +
               QStringLiteral(" FahrstrassenFurAlleZugeStringlist.count");
      for (const QString &s : f->FahrstrassenFurAlleZugeStringlist) z << Einzeilig(s);
    }
  }

  z << FsKopf2 << Anzahl3(hs.size()) + QStringLiteral(" Haltestellen");
  for (THaltestelle *h : hs) {
    const QList<TFahrstrasse *> fs = AktiveFahrstrassen(h);
    z << Einzeilig(h->Name()) << Anzahl3(fs.size()) + QStringLiteral(" Fahrstrassen");
    for (TFahrstrasse *f : fs) {
      const QList<TZugDaten *> ds = ZugDatenVon(f);
      z << Einzeilig(f->Name());
      z << Anzahl3(ds.size()) + (f->FahrstrasseAusgeblendet ? QStringLiteral(" ZugDaten 1") : QStringLiteral(" ZugDaten 0"));
      for (TZugDaten *d : ds) {
        const QString wo = QStringLiteral("Fahrstrasse ") + f->Name() + QStringLiteral(" ") + d->Name();
        auto n3 = [&](qint32 w, const char *feld) { return Spalte(w, 3, wo + QStringLiteral(" ") + QLatin1String(feld)); };
        auto n5 = [&](qint32 w, const char *feld) { return Spalte(w, 5, wo + QStringLiteral(" ") + QLatin1String(feld)); };
        const QString m = QStringLiteral("-");
        z << (d->ZugDatenAktiv ? QStringLiteral("X") : QStringLiteral("0")) + Einzeilig(d->Name());
        z << n3(d->ZugDatenStartkontakt, "ZugDatenStartkontakt") + m + n5(d->ZugDatenStartdelay, "ZugDatenStartdelay") +
                 m + n3(d->ZugDatenStarttempo, "ZugDatenStarttempo");
        z << n3(d->ZugDatenBremskontakt1, "ZugDatenBremskontakt1") + QStringLiteral("-00000-") +
                 n3(d->ZugDatenBremstempo1, "ZugDatenBremstempo1");
        z << n3(d->ZugDatenBremskontakt2, "ZugDatenBremskontakt2") + QStringLiteral("-00000-") +
                 n3(d->ZugDatenBremstempo2, "ZugDatenBremstempo2");
        z << n3(d->ZugDatenBremskontakt3, "ZugDatenBremskontakt3") + m + n5(d->ZugDatenBremsdelay3, "ZugDatenBremsdelay3") +
                 m + n3(d->ZugDatenBremstempo3, "ZugDatenBremstempo3");
        z << n3(d->ZugDatenZielkontakt, "ZugDatenZielkontakt") + m + n5(d->ZugDatenZieldelay, "ZugDatenZieldelay") + m +
                 n3(d->ZugDatenFreigabekontakt, "ZugDatenFreigabekontakt") +
                 (d->ZugDatenFreigabeBesetzt ? QStringLiteral("-1") : QStringLiteral("-0")) + m +
                 Spalte(d->ZugDatenWendenBeiAnkunft, 1, wo + QStringLiteral(" ZugDatenWendenBeiAnkunft")) +
                 (d->ZugDatenGebrauchen ? QStringLiteral("1") : QStringLiteral("0")) +
                 (d->ZugDatenNachsteFahrstrasse ? QStringLiteral("1") : QStringLiteral("0"));
        for (int n = 1; n <= 5; ++n)
          z << Spalte(d->FolgeKontakt(n), 3, wo + QStringLiteral(" ZugDatenFolgeKontakt") + QString::number(n)) + m +
                   Spalte(d->FolgeMagnetArt(n), 3, wo + QStringLiteral(" ZugDatenFolgeMagnetArt") + QString::number(n)) + m +
                   Spalte(d->FolgeschaltungBild(n), 1, wo + QStringLiteral(" ZugDatenFolgeschaltungBild") + QString::number(n));
        z << n5(d->ZugDatenSoundDelay, "ZugDatenSoundDelay") + m + Einzeilig(d->ZugDatenSoundDatei);
        z << Anzahl3(d->ZugDatenFunktionen.size()) + QStringLiteral(" Anzahl ZugDatenFunktionen");
        for (const QString &s : d->ZugDatenFunktionen) z << Einzeilig(s);
        for (int i = 0; i < 3; ++i) z << QStringLiteral("Reserve");
      }
    }
  }
  return z;
}

bool FahrstrassenSpeichern(const QString &Pfad, QString *Fehler) {
  HauptThreadPruefen();
  return Schreiben(TDateiPfad(Pfad), Pfad, FahrstrassenDateiZeilen(), QStringLiteral("Fahrstrassen Datei"), Fehler);
}

bool FahrstrassenLaden(const QString &Pfad) {
  HauptThreadPruefen();
  const TDateiPfad datei(Pfad);
  if (!QFileInfo::exists(datei.Aufgeloest()))
    Schreiben(datei, datei.Aufgeloest(), FahrstrassenVorgabeZeilen(), QStringLiteral("Fahrstrassen Datei"), nullptr);
  FahrstrassenFehlerText.clear();
  LadeFehlerElement.clear();
  FahrstrassenLadeFehler = false;

  TTextLeser l;
  TFahrstrassenLeser leser(l);
  bool abschnitt1Gelesen = false;
  if (!l.Oeffnen(datei)) {
    FahrstrassenFehlerText = l.Fehler();
  } else {
    try {
      leser.Abschnitt1();
      abschnitt1Gelesen = true;
    } catch (const TLeseAbbruch &a) {
      FahrstrassenFehlerText += a.Text;
    }
  }
  HaltestellenDienst().MagnetArtikelListeFullen();
  if (!abschnitt1Gelesen) {
    // Nothing that follows can be read in step: the file is not safe to save over.
    FahrstrassenLadeFehler = true;
    ShowMessage(QStringLiteral("Fahrsrassen können nicht geladen werden. ! ") + CR + FahrstrassenFehlerText + CR +
                QStringLiteral(" Fehler im Fahrplan.  "));
    return false;
  }
  leser.Abschnitt2();
  // Field errors of the per-train data and unknown stops have no message of their own.
  if (!leser.MeldungGezeigt && !FahrstrassenFehlerText.isEmpty())
    ShowMessage(QStringLiteral("Fahrsrassen können nicht geladen werden. ! ") + CR + FahrstrassenFehlerText + CR +
                QStringLiteral(" Fehler im Fahrplan.  "));
  return !FahrstrassenLadeFehler;
}

// ---------------------------------------------------------------- the whole set

void HaltestellenLoeschen() {
  HauptThreadPruefen();
  QList<QPointer<THaltestelle>> weg;
  for (THaltestelle *h : HaltestelleListe)
    if (h) weg.append(h);
  HaltestelleListe.clear();
  if (QWidget *besitzer = HaltestellenBesitzer())
    for (THaltestelle *h : besitzer->findChildren<THaltestelle *>(QString(), Qt::FindDirectChildrenOnly))
      if (!weg.contains(h)) weg.append(h);
  for (const QPointer<THaltestelle> &h : weg) delete h.data(); // one by one; a deleted one reads nullptr
  GleisplanWirdGeloescht = false;
}

void ZugeInHaltestellenEintragen() {
  for (THaltestelle *h : Haltestellen()) {
    if (h->ZugInHaltestelle == KeinZugInHaltestelle) continue;
    TGleisBildElement *e = h->HaltestelleElement;
    if (!e) continue;
    const QString &t = h->ZugInHaltestelle;
    qint32 zzz = 0, rrr = 0, ddd = 0;
    if (!Zahl(Spalten(t, 1, 3), zzz) || !Zahl(Spalten(t, 5, 3), rrr) || !Zahl(Spalten(t, 9, 3), ddd)) {
      LogBuchEintrag(QStringLiteral("Haltestelle ") + h->Name() + QStringLiteral(" : Zug in Haltestelle ") + t +
                         QStringLiteral(" kann nicht gelesen werden"),
                     1);
      continue;
    }
    for (int i = 0; i < ZugListe.size(); ++i) {
      TZug *z = ZugListe[i];
      if (!z || Anbindung::ZugNr(z) != zzz) continue;
      Anbindung::RichtungSetzen(z, rrr);
      Anbindung::ZugZuweisen(e, i);
    }
    h->Fahrtrichtung = ddd;
  }
}

void GleisKontaktNrAnpassen() {
  HaltestellenDienst().KontaktNrAnpassenAnzeigen(true);
  for (THaltestelle *h : Haltestellen())
    for (TFahrstrasse *f : h->Fahrstrassen()) {
      f->KontaktListe.fill(0);
      for (FahrstrasseElement &s : f->FahrstrasseElementListe) {
        if (s.PosX < 1 || s.PosX > GleisBildSpalten || s.PosY < 1 || s.PosY > GleisBildZeilen) continue;
        TGleisBildElement *e = GleisBild[s.PosX][s.PosY];
        if (!e) continue;
        s.GleisKontaktNr = Anbindung::GleisKontaktNr(e);
        f->KontaktAnhaengen(s.GleisKontaktNr);
      }
      const qint32 letzter = f->LetzterKontakt();
      for (TZugDaten *d : ZugDatenVon(f)) {
        d->ZugDatenStartkontakt = f->KontaktListe[1];
        d->ZugDatenZielkontakt = letzter;
        d->ZugDatenFreigabekontakt = letzter;
      }
    }
  GleisKontaktNrGeaendert = false;
  HaltestellenDienst().KontaktNrAnpassenAnzeigen(false);
}

void FahrstrassenMarkierungLoeschen() {
  for (THaltestelle *h : Haltestellen())
    for (TFahrstrasse *f : h->Fahrstrassen()) FahrstrasseMarkieren(f, false);
}

THaltestelle *HaltestelleSuchen(const QString &Name) {
  THaltestelle *gefunden = nullptr;
  for (THaltestelle *h : HaltestelleListe)
    if (h && h->Name() == Name) gefunden = h;
  return gefunden;
}

TFahrstrasse *FahrstrasseSuchen(const QString &HaltestellenName, const QString &RoutenName) {
  TFahrstrasse *gefunden = nullptr;
  for (THaltestelle *h : HaltestelleListe)
    if (h && h->Name() == HaltestellenName)
      for (TFahrstrasse *f : h->Fahrstrassen())
        if (f->Name() == RoutenName) gefunden = f;
  return gefunden;
}

QString HaltestellenDateiPfad() {
  return ProgrammPfad() + QStringLiteral("Projekte/") + ProjektName + QStringLiteral("/") + ProjektName +
         QStringLiteral(".hs2");
}

QString FahrstrassenDateiPfad() {
  return ProgrammPfad() + QStringLiteral("Projekte/") + ProjektName + QStringLiteral("/") + ProjektName +
         QStringLiteral(".Fs4");
}
