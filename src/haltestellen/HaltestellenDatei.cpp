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
#include "haltestellen/HaltestellenFormat.h"
#include "plattform/BytesZeilen.h"
#include "plattform/Dialoge.h"
#include "plattform/HauptThread.h"
#include "plattform/Pfade.h"
#include "plattform/Spalten.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

bool HaltestellenLadeFehler = false;
bool FahrstrassenLadeFehler = false;
QString HaltestellenFehlerText;
QString FahrstrassenFehlerText;
qint32 FahrstrassenDateiVersion = 27;

QWidget *HaltestellenBesitzer() { return FlaecheVon(HaltestellenForm); }

namespace {

const QString CR = QStringLiteral("\r");

const QString StopsKopfSterne = QStringLiteral("****************** Haltestellen ********************");
const QString StopsKopfSterneVorgabe = QStringLiteral("***************** Haltestellen *********************");
const QString FsKopf1 = QStringLiteral("027************** Fahrstrassen *********************");
const QString FsKopf1Vorgabe = QStringLiteral("024************** Fahrstrassen *********************");
const QString FsKopf2 = QStringLiteral("***************** Fahrstrassen *********************");

bool Zahl(const QString &Text, qint32 &Wert) { return TryStrToInt(Text, Wert); }

// A text written as one line: a line break inside it would break the layout.
QString Einzeilig(const QString &Text) {
  QString s = Text;
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

// The log-book line of a value that does not fit its column, written as W.
void BegrenztMelden(qint32 Wert, qint32 W, const QString &Wo) {
  LogBuchEintrag(Wo + QStringLiteral(" : Wert ") + QString::number(Wert) +
                     QStringLiteral(" passt nicht in die Datei, gespeichert als ") + QString::number(W),
                 1);
}

// A value clamped to a column of Stellen digits; a value that does not fit is logged, with the
// text Wo() names it by (made only then).
template <class TWo> Q_ALWAYS_INLINE qint32 Begrenzt(qint32 Wert, int Stellen, const TWo &Wo) {
  const qint32 max = Stellen == 1 ? 9 : Stellen == 3 ? 999 : 99999;
  if (Wert >= 0 && Wert <= max) return Wert;
  const qint32 w = Wert < 0 ? 0 : max;
  BegrenztMelden(Wert, w, Wo());
  return w;
}

// Zero-filled number in a column of Stellen digits (clamped and logged as Begrenzt does).
template <class TWo> QString SpalteMit(qint32 Wert, int Stellen, const TWo &Wo) {
  const qint32 w = Begrenzt(Wert, Stellen, Wo);
  if (Stellen == 1) return QString::number(w);
  return Stellen == 3 ? IntToStr3Stellig(w) : IntToStr5Stellig(w);
}
QString Spalte(qint32 Wert, int Stellen, const QString &Wo) {
  return SpalteMit(Wert, Stellen, [&] { return Wo; });
}

template <class TWo> Q_ALWAYS_INLINE void SpalteMit(TBytesZeilen &Z, qint32 Wert, int Stellen, const TWo &Wo) {
  Z.Zahl(Begrenzt(Wert, Stellen, Wo), Stellen);
}
void Spalte(TBytesZeilen &Z, qint32 Wert, int Stellen, const QString &Wo) {
  SpalteMit(Z, Wert, Stellen, [&] { return Wo; });
}

// Counts are never clamped.
QString Anzahl3(qsizetype n) { return IntToStr3Stellig(qint32(n)); }
void Anzahl(TBytesZeilen &Z, qsizetype n) { Z.Zahl(qint32(n), 3); }

void Melden(const QString &Text) { ShowMessage(Text); }

// The write of a file as an order; a failure gives the log-book line (Name is the file's text in
// it), unless the refusal has its line already.
TSchreibAuftrag Auftrag(const TDateiPfad &Pfad, const QString &Name, QByteArray Bytes, const QString &Was) {
  TSchreibAuftrag a;
  a.Aufgeloest = Pfad.Aufgeloest();
  a.Bytes = std::move(Bytes);
  a.Fertig = [Aufgeloest = a.Aufgeloest, Name, Was](bool Ok, const QString &Fehler, bool) {
    if (!Ok && !SchreibVerweigerungGemeldet(Aufgeloest))
      LogBuchEintrag(Was + QStringLiteral(" kann nicht gespeichert werden : ") + Name + QStringLiteral(" ") + Fehler, 1);
  };
  return a;
}
QByteArray Bytes(const QStringList &Zeilen) {
  TTextSchreiber s;
  for (const QString &z : Zeilen) s.WriteLn(z);
  return s.Bytes();
}

bool Schreiben(const TDateiPfad &Pfad, const QString &Name, const QByteArray &Bytes, const QString &Was,
               QString *Fehler) {
  return SchreibAuftragAusfuehren(Auftrag(Pfad, Name, Bytes, Was), Fehler);
}
bool Schreiben(const TDateiPfad &Pfad, const QString &Name, const QStringList &Zeilen, const QString &Was,
               QString *Fehler) {
  return Schreiben(Pfad, Name, Bytes(Zeilen), Was, Fehler);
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

// The name line of a piece and the line of its numbers.
void StueckZeilen(TBytesZeilen &Z, const FahrstrasseElement &s, const QString &Wo) {
  Z.EinzeiligeZeile(s.Name);
  const auto feld = [&](qint32 Wert, const char *Feld) {
    SpalteMit(Z, Wert, 3, [&] { return Wo + QStringLiteral(" Element ") + s.Name + QLatin1String(Feld); });
  };
  feld(s.PosX, " PosX");
  feld(s.PosY, " PosY");
  feld(s.Stellung, " Stellung");
  feld(s.Art, " Art");
  feld(s.GleisBildNr, " GleisBildNr");
  feld(s.GleisKontaktNr, " GleisKontaktNr");
  feld(s.LokAnzeigeArt, " LokAnzeigeArt");
  feld(s.FahrstrasseStellung, " FahrstrasseStellung");
  Z.Ende();
}

void KontaktZeile(TBytesZeilen &Z, const TFahrstrasse *f, const QString &Wo) {
  if (f->KontaktListe[1] == 0) Z.Roh("000");
  for (int i = 1; i <= AnzahlFahrstrassenKontakte; ++i)
    if (f->KontaktListe[i] != 0) Spalte(Z, f->KontaktListe[i], 3, Wo + QStringLiteral(" KontaktListe"));
  Z.Ende();
}

// The per-train data of a route from their record. A number that did not read adds its text
// and sets FahrstrassenLadeFehler; the fields after it are still taken.
void ZugDatenAnwenden(TZugDaten *d, const TZugDatenSatz &s) {
  auto feld = [](const TZugDatenZahl &f, qint32 &Ziel) {
    if (f.Wert) {
      Ziel = *f.Wert;
      return true;
    }
    FahrstrassenFehlerText += f.Fehler.Text;
    FahrstrassenLadeFehler = true;
    return false;
  };
  if (s.Aktiv) d->ZugDatenAktiv = *s.Aktiv;
  feld(s.Startdelay, d->ZugDatenStartdelay);
  if (feld(s.Starttempo, d->ZugDatenStarttempo) && d->ZugDatenStarttempo > 127) d->ZugDatenStarttempo = 127;
  feld(s.Bremskontakt1, d->ZugDatenBremskontakt1);
  feld(s.Bremstempo1, d->ZugDatenBremstempo1);
  feld(s.Bremskontakt2, d->ZugDatenBremskontakt2);
  feld(s.Bremstempo2, d->ZugDatenBremstempo2);
  feld(s.Bremskontakt3, d->ZugDatenBremskontakt3);
  feld(s.Bremsdelay3, d->ZugDatenBremsdelay3);
  feld(s.Bremstempo3, d->ZugDatenBremstempo3);
  feld(s.Zieldelay, d->ZugDatenZieldelay);
  d->ZugDatenFreigabeBesetzt = s.FreigabeBesetzt;
  feld(s.WendenBeiAnkunft, d->ZugDatenWendenBeiAnkunft);
  d->ZugDatenGebrauchen = s.Gebrauchen;
  d->ZugDatenNachsteFahrstrasse = s.NachsteFahrstrasse;
  for (int n = 1; n <= 5; ++n) {
    feld(s.FolgeKontakt[n], d->FolgeKontakt(n));
    feld(s.FolgeMagnetArt[n], d->FolgeMagnetArt(n));
    feld(s.FolgeschaltungBild[n], d->FolgeschaltungBild(n));
  }
  feld(s.SoundDelay, d->ZugDatenSoundDelay);
  d->ZugDatenSoundDatei = s.SoundDatei;
  d->ZugDatenFunktionen.append(s.Funktionen);
}

// Section 1: the routes of the stops that exist, each with one TZugDaten per train. A route whose
// start or destination stop does not exist is added to OhneHaltestelle with its text. When the
// trains' numbers all differ, so do the names of each new route's train data: those routes are
// added to EindeutigBenannt.
void Abschnitt1Anwenden(const TFahrstrassenDateiInhalt &I, QSet<TFahrstrasse *> &OhneHaltestelle,
                        QSet<TFahrstrasse *> &EindeutigBenannt) {
  qsizetype zuege = 0;
  QSet<qint32> nummern;
  for (TZug *z : ZugListe)
    if (z) {
      ++zuege;
      nummern.insert(Anbindung::ZugNr(z));
    }
  const bool nummernEindeutig = nummern.size() == zuege;
  for (const TFahrstrassenHaltestelleSatz &hs : I.Abschnitt1) {
    THaltestelle *h = HaltestelleSuchen(hs.Name);
    if (!h) continue; // a stop that does not exist: its routes are skipped
    for (const TFahrstrasseSatz &s : hs.Fahrstrassen) {
      TFahrstrasse *f = FahrstrasseHinzufugen(h, s.Name);
      f->FahrstrasseName = s.FahrstrasseName;
      f->FahrstrasseElementListe = s.Stuecke;
      THaltestelle *a = HaltestelleSuchen(s.StartHaltestelle);
      THaltestelle *b = HaltestelleSuchen(s.ZielHaltestelle);
      f->StartHaltestelleNr = a ? qint32(HaltestelleListe.indexOf(a)) : KeinIndex;
      f->ZielHaltestelleNr = b ? qint32(HaltestelleListe.indexOf(b)) : KeinIndex;
      if (!a || !b) {
        // Kept, but inactive: it must not run to (or from) some other stop.
        OhneHaltestelle.insert(f);
        if (!a)
          FahrstrassenFehlerText += QStringLiteral("*1* StartHaltestelle ") + s.StartHaltestelle +
                                    QStringLiteral(" nicht gefunden (Fahrstrasse ") + s.Name + QStringLiteral(") ");
        if (!b)
          FahrstrassenFehlerText += QStringLiteral("*1* ZielHaltestelle ") + s.ZielHaltestelle +
                                    QStringLiteral(" nicht gefunden (Fahrstrasse ") + s.Name + QStringLiteral(") ");
      }
      f->AbfahrtSeite = s.AbfahrtSeite;
      f->AnkunftSeite = s.AnkunftSeite;
      f->FahrstrasseWeichenListe.clear();
      for (const FahrstrasseElement &e : s.Stuecke)
        if (e.GleisBildNr >= 49 && e.GleisBildNr <= 82) f->FahrstrasseWeichenListe.append(e);
      f->KontaktListe = s.KontaktListe;
      if (I.Version >= 24) f->StartMagnetArtikel = s.StartMagnetArtikel;
      f->FahrstrassenFurAlleZugeStringlist = s.FahrstrassenFurAlleZugeStringlist;
      ZugDatenHinzufugen(f, ZugListe);
      if (nummernEindeutig) EindeutigBenannt.insert(f);
    }
  }
}

// Section 2: the active flag and the per-train data of one route listed under the stop H (nullptr
// when there is none of that name). Once a number has not read (FahrstrassenLadeFehler), nothing
// more is taken.
void Abschnitt2FahrstrasseAnwenden(THaltestelle *H, const TFahrstrassenZugDatenSatz &Fs,
                                   const QSet<TFahrstrasse *> &OhneHaltestelle,
                                   const QSet<TFahrstrasse *> &EindeutigBenannt) {
  TFahrstrasse *f = nullptr;
  if (H)
    for (TFahrstrasse *g : H->Fahrstrassen())
      if (g->Name() == Fs.Name) f = g;
  if (f && !FahrstrassenLadeFehler && !OhneHaltestelle.contains(f)) f->FahrstrasseAusgeblendet = Fs.Ausgeblendet;
  if (!f || Fs.ZugDaten.isEmpty()) return;
  // The route's train data by name, the last of a name winning (as TFahrstrasse::ZugDatenSuchen
  // finds them); applying them changes no name. Where the names are known to differ (the data were
  // made by this read, each named after the route and its train's number), the data at the
  // record's own position are taken when the record bears their name (the file lists them in the
  // order they were made), and the names are looked up only for a record that is not in its place.
  const bool eindeutig = EindeutigBenannt.contains(f);
  const QString route = f->objectName();
  QHash<QString, TZugDaten *> nachName;
  bool nachNameGemacht = false;
  for (qsizetype k = 0; k < Fs.ZugDaten.size(); ++k) {
    const TZugDatenSatz &s = Fs.ZugDaten[k];
    if (FahrstrassenLadeFehler) continue;
    TZugDaten *d = nullptr;
    if (eindeutig && k < f->ZugDatenListe.size()) {
      TZugDaten *c = f->ZugDatenListe[k];
      if (c && IstZugDatenName(s.Name, route, c->ZugNr)) d = c;
    }
    if (!d) {
      if (!nachNameGemacht) {
        nachNameGemacht = true;
        nachName.reserve(f->ZugDatenListe.size());
        for (TZugDaten *e : f->ZugDatenListe)
          if (e) nachName.insert(e->Name(), e);
      }
      d = nachName.value(s.Name);
    }
    if (!d) continue; // a train that is not in ZugListe: skipped
    ZugDatenAnwenden(d, s);
  }
}

void FahrstrassenMeldung() {
  Melden(QStringLiteral("Fahrsrassen können nicht geladen werden. ! ") + CR + FahrstrassenFehlerText + CR +
         QStringLiteral(" Fehler im Fahrplan.  "));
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
  return SchreibAuftragAusfuehren(HaltestellenSchreibAuftrag(Pfad), Fehler);
}

TSchreibAuftrag HaltestellenSchreibAuftrag(const QString &Pfad) {
  HauptThreadPruefen();
  TSchreibAuftrag a =
      Auftrag(TDateiPfad(Pfad), Pfad, Bytes(HaltestellenDateiZeilen()), QStringLiteral("Haltestellen Datei"));
  // Saved from now on: a change made while the write is under way marks the stops again. A write
  // that fails gives back the mark it found.
  const bool geaendert = HaltestellenGeaendert;
  HaltestellenGeaendert = false;
  a.Fertig = [Melden = std::move(a.Fertig), geaendert](bool Ok, const QString &Fehler, bool Verweigert) {
    if (!Ok && geaendert) HaltestellenGeaendert = true;
    Melden(Ok, Fehler, Verweigert);
  };
  return a;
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

  TRohZeilen zeilen;
  QString fehler;
  if (!TextDateiLesen(datei, zeilen, &fehler)) {
    // Neither there nor creatable.
    HaltestellenGeaendert = false;
    return abbrechen(fehler);
  }
  const THaltestellenDateiInhalt inhalt = HaltestellenDateiLesenAnsicht(zeilen);
  for (qsizetype i = 0; i < inhalt.Haltestellen.size(); ++i) {
    const THaltestelleSatz &s = inhalt.Haltestellen[i];
    auto *h = new THaltestelle(HaltestellenBesitzer());
    h->Fahrtrichtung = s.Fahrtrichtung;
    h->NameSetzen(s.Name);
    h->HaltestelleName = s.Name;
    if (s.HaltestelleSoundOrt) h->HaltestelleSoundOrt = *s.HaltestelleSoundOrt;
    h->HaltestelleArt = s.HaltestelleArt;
    if (s.HaltestelleWarteZeit) h->HaltestelleWarteZeit = *s.HaltestelleWarteZeit;
    h->HaltestelleSoundDatei = s.HaltestelleSoundDatei;
    if (s.HaltestelleSoundDateiLange) h->HaltestelleSoundDateiLange = *s.HaltestelleSoundDateiLange;
    h->HaltestelleHierNichtFahren = s.HaltestelleHierNichtFahren;
    h->ZugInHaltestelle = s.ZugInHaltestelle;
    h->HaltestelleNr = qint32(i);
    HaltestelleListe.append(h);
    if (!s.Fehler.isEmpty()) {
      // Each stop's message follows its panel, in file order.
      QString text;
      for (const THaltestellenLeseFehler &f : s.Fehler) text += f.Text;
      HaltestellenFehlerText += text;
      ShowMessage(QStringLiteral("Haltestelle kann nicht geladen werden. ! ") + text + CR +
                  QStringLiteral(" Fehler im Haltestelle.  "));
      HaltestellenLadeFehler = true;
    }
  }
  if (inhalt.Abbruch) return abbrechen(inhalt.Abbruch->Text);
  HaltestellenGeaendert = false;
  return true;
}

// ---------------------------------------------------------------- routes file

QByteArray FahrstrassenDateiBytes() {
  const QList<THaltestelle *> hs = Haltestellen();
  qsizetype zugDaten = 0;
  for (THaltestelle *h : hs)
    for (TFahrstrasse *f : AktiveFahrstrassen(h)) zugDaten += f->ZugDatenListe.size();
  // Some 250 bytes per train data set, which make most of the file.
  TBytesZeilen z(4096 + zugDaten * 256);
  z.Zeile(FsKopf1);
  Anzahl(z, hs.size());
  z.Zeile(" Haltestellen");
  for (THaltestelle *h : hs) {
    const QList<TFahrstrasse *> fs = AktiveFahrstrassen(h);
    z.Roh("##");
    z.Einzeilig(h->Name());
    z.Ende();
    Anzahl(z, fs.size());
    z.Zeile(" Fahrstrassen");
    for (TFahrstrasse *f : fs) {
      const QString wo = QStringLiteral("Fahrstrasse ") + f->Name();
      z.EinzeiligeZeile(f->Name());
      z.EinzeiligeZeile(f->FahrstrasseName);
      Anzahl(z, f->FahrstrasseElementListe.size());
      z.Ende();
      for (const FahrstrasseElement &s : f->FahrstrasseElementListe) StueckZeilen(z, s, wo);
      THaltestelle *a = HaltestelleNachNr(f->StartHaltestelleNr);
      if (!a) a = f->Besitzer();
      THaltestelle *b = HaltestelleNachNr(f->ZielHaltestelleNr);
      z.EinzeiligeZeile(a ? a->Name() : QString());
      z.EinzeiligeZeile(b ? b->Name() : QString());
      Spalte(z, f->AbfahrtSeite, 3, wo + QStringLiteral(" AbfahrtSeite"));
      Spalte(z, f->AnkunftSeite, 3, wo + QStringLiteral(" AnkunftSeite"));
      z.Ende();
      Anzahl(z, f->FahrstrasseWeichenListe.size());
      z.Zeile(" MyFahrstrasse.FahrstrasseWeichenListe.Count");
      for (const FahrstrasseElement &s : f->FahrstrasseWeichenListe) StueckZeilen(z, s, wo);
      KontaktZeile(z, f, wo);
      z.EinzeiligeZeile(f->StartMagnetArtikel);
      Anzahl(z, f->FahrstrassenFurAlleZugeStringlist.size());
      z.Zeile(" FahrstrassenFurAlleZugeStringlist.count");
      for (const QString &s : f->FahrstrassenFurAlleZugeStringlist) z.EinzeiligeZeile(s);
    }
  }

  z.Zeile(FsKopf2);
  Anzahl(z, hs.size());
  z.Zeile(" Haltestellen");
  for (THaltestelle *h : hs) {
    const QList<TFahrstrasse *> fs = AktiveFahrstrassen(h);
    z.EinzeiligeZeile(h->Name());
    Anzahl(z, fs.size());
    z.Zeile(" Fahrstrassen");
    for (TFahrstrasse *f : fs) {
      qsizetype anzahl = 0;
      for (const auto &d : f->ZugDatenListe) anzahl += d ? 1 : 0;
      z.EinzeiligeZeile(f->Name());
      Anzahl(z, anzahl);
      z.Zeile(f->FahrstrasseAusgeblendet ? " ZugDaten 1" : " ZugDaten 0");
      for (TZugDaten *d : f->ZugDatenListe) {
        if (!d) continue;
        // What a clamped value is logged as, made only for one (20,000 train data sets are written
        // for a large project).
        const auto wo = [&] { return QStringLiteral("Fahrstrasse ") + f->Name() + QStringLiteral(" ") + d->Name(); };
        auto feldWo = [&](const char *feld) { return [&wo, feld] { return wo() + QStringLiteral(" ") + QLatin1String(feld); }; };
        auto n3 = [&](qint32 w, const char *feld) { SpalteMit(z, w, 3, feldWo(feld)); };
        auto n5 = [&](qint32 w, const char *feld) { SpalteMit(z, w, 5, feldWo(feld)); };
        z.Roh(d->ZugDatenAktiv ? "X" : "0");
        z.Einzeilig(d->Name());
        z.Ende();
        n3(d->ZugDatenStartkontakt, "ZugDatenStartkontakt");
        z.Roh("-");
        n5(d->ZugDatenStartdelay, "ZugDatenStartdelay");
        z.Roh("-");
        n3(d->ZugDatenStarttempo, "ZugDatenStarttempo");
        z.Ende();
        n3(d->ZugDatenBremskontakt1, "ZugDatenBremskontakt1");
        z.Roh("-00000-");
        n3(d->ZugDatenBremstempo1, "ZugDatenBremstempo1");
        z.Ende();
        n3(d->ZugDatenBremskontakt2, "ZugDatenBremskontakt2");
        z.Roh("-00000-");
        n3(d->ZugDatenBremstempo2, "ZugDatenBremstempo2");
        z.Ende();
        n3(d->ZugDatenBremskontakt3, "ZugDatenBremskontakt3");
        z.Roh("-");
        n5(d->ZugDatenBremsdelay3, "ZugDatenBremsdelay3");
        z.Roh("-");
        n3(d->ZugDatenBremstempo3, "ZugDatenBremstempo3");
        z.Ende();
        n3(d->ZugDatenZielkontakt, "ZugDatenZielkontakt");
        z.Roh("-");
        n5(d->ZugDatenZieldelay, "ZugDatenZieldelay");
        z.Roh("-");
        n3(d->ZugDatenFreigabekontakt, "ZugDatenFreigabekontakt");
        z.Roh(d->ZugDatenFreigabeBesetzt ? "-1-" : "-0-");
        SpalteMit(z, d->ZugDatenWendenBeiAnkunft, 1, feldWo("ZugDatenWendenBeiAnkunft"));
        z.Roh(d->ZugDatenGebrauchen ? "1" : "0");
        z.Roh(d->ZugDatenNachsteFahrstrasse ? "1" : "0");
        z.Ende();
        for (int n = 1; n <= 5; ++n) {
          auto folgeWo = [&](const char *feld) {
            return [&wo, feld, n] { return wo() + QStringLiteral(" ") + QLatin1String(feld) + QString::number(n); };
          };
          SpalteMit(z, d->FolgeKontakt(n), 3, folgeWo("ZugDatenFolgeKontakt"));
          z.Roh("-");
          SpalteMit(z, d->FolgeMagnetArt(n), 3, folgeWo("ZugDatenFolgeMagnetArt"));
          z.Roh("-");
          SpalteMit(z, d->FolgeschaltungBild(n), 1, folgeWo("ZugDatenFolgeschaltungBild"));
          z.Ende();
        }
        n5(d->ZugDatenSoundDelay, "ZugDatenSoundDelay");
        z.Roh("-");
        z.Einzeilig(d->ZugDatenSoundDatei);
        z.Ende();
        Anzahl(z, d->ZugDatenFunktionen.size());
        z.Zeile(" Anzahl ZugDatenFunktionen");
        for (const QString &s : d->ZugDatenFunktionen) z.EinzeiligeZeile(s);
        z.Zeile("Reserve\r\nReserve\r\nReserve");
      }
    }
  }
  return z.Bytes();
}

QStringList FahrstrassenDateiZeilen() { return Win1252Zeilen(FahrstrassenDateiBytes()); }

bool FahrstrassenSpeichern(const QString &Pfad, QString *Fehler) {
  return SchreibAuftragAusfuehren(FahrstrassenSchreibAuftrag(Pfad), Fehler);
}

TSchreibAuftrag FahrstrassenSchreibAuftrag(const QString &Pfad) {
  HauptThreadPruefen();
  return Auftrag(TDateiPfad(Pfad), Pfad, FahrstrassenDateiBytes(), QStringLiteral("Fahrstrassen Datei"));
}

bool FahrstrassenLaden(const QString &Pfad) {
  HauptThreadPruefen();
  const TDateiPfad datei(Pfad);
  if (!QFileInfo::exists(datei.Aufgeloest()))
    Schreiben(datei, datei.Aufgeloest(), FahrstrassenVorgabeZeilen(), QStringLiteral("Fahrstrassen Datei"), nullptr);
  FahrstrassenFehlerText.clear();
  LadeFehlerElement.clear();
  FahrstrassenLadeFehler = false;

  TRohZeilen zeilen; // most of the file is numbers: only the texts kept are decoded
  QString fehler;
  TFahrstrassenDateiInhalt inhalt;
  QSet<TFahrstrasse *> ohneHaltestelle; // routes whose start or destination is unknown
  QSet<TFahrstrasse *> eindeutigBenannt; // routes made here whose train data's names all differ
  bool abschnitt1Gelesen = false;
  if (!TextDateiLesen(datei, zeilen, &fehler)) {
    FahrstrassenFehlerText = fehler;
    HaltestellenDienst().MagnetArtikelListeFullen();
  } else {
    // Section 1 is applied once it is read, each route of section 2 as soon as its per-train
    // records are read: all records are never held at once.
    bool abschnitt1Angewandt = false;
    auto abschnitt1 = [&](const TFahrstrassenDateiInhalt &I) {
      abschnitt1Angewandt = true;
      FahrstrassenDateiVersion = I.Version;
      Abschnitt1Anwenden(I, ohneHaltestelle, eindeutigBenannt);
      HaltestellenDienst().MagnetArtikelListeFullen();
    };
    QString stopName;
    THaltestelle *stop = nullptr;
    TFahrstrassenLeseSchritte schritte;
    schritte.Abschnitt1Fertig = abschnitt1;
    schritte.Fahrstrasse = [&](const QString &Haltestelle, TFahrstrassenZugDatenSatz &Fs) {
      if (!stop || Haltestelle != stopName) {
        stopName = Haltestelle;
        stop = HaltestelleSuchen(Haltestelle);
      }
      Abschnitt2FahrstrasseAnwenden(stop, Fs, ohneHaltestelle, eindeutigBenannt);
    };
    inhalt = FahrstrassenDateiLesenSchritte(zeilen, schritte);
    zeilen = TRohZeilen();
    if (!abschnitt1Angewandt) abschnitt1(inhalt); // cut short: the routes read before the fault
    if (inhalt.Abschnitt1Abbruch) FahrstrassenFehlerText += inhalt.Abschnitt1Abbruch->Text;
    else abschnitt1Gelesen = true;
  }
  if (!abschnitt1Gelesen) {
    // Nothing that follows can be read in step: the file is not safe to save over.
    FahrstrassenLadeFehler = true;
    FahrstrassenMeldung();
    return false;
  }
  if (inhalt.Abschnitt2Abbruch) {
    FahrstrassenFehlerText += inhalt.Abschnitt2Abbruch->Text;
    FahrstrassenLadeFehler = true;
    FahrstrassenMeldung();
  } else if (!FahrstrassenFehlerText.isEmpty()) {
    // Field errors of the per-train data and unknown stops have no message of their own.
    FahrstrassenMeldung();
  }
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
