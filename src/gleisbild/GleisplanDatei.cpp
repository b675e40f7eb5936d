#include "gleisbild/GleisplanDatei.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/HauptfensterDaten.h"
#include "core/Hilfsfunktionen.h"
#include "core/Komponenten.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/SchalterElement.h"
#include "gleisbild/TextElement.h"
#include "plattform/Dialoge.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"

#include <QFileInfo>

// Program-wide load state (the project loading and the other readers share LadeFehlerElement).
bool GleisplanLadeFehler = false;
QString LadeFehlerText;
QString LadeFehlerElement;

namespace {

constexpr int Version = 23;
const QString CR = QStringLiteral("\r");
const QString FehlerEnde = QStringLiteral(" Fehler im Gleisplan.  ");
bool PlanGelesen = false;

QString KopfZeile() {
  return "023" + QString(18, '*') + " Gleisplan " + QString(20, '*');
}

// Reads the lines and notes when the file ends before a line that belongs to the plan.
class TPlanLeser {
public:
  explicit TPlanLeser(TTextLeser &L) : FL(L) {}
  QString Zeile() {
    if (FL.Eof()) FEnde = true;
    return FL.ReadLn();
  }
  bool Ende() const { return FEnde; }

private:
  TTextLeser &FL;
  bool FEnde = false;
};

void GleisplanFehlerMelden(const QString &Grund) {
  GleisplanLadeFehler = true;
  ShowMessage("Gleisplan kann nicht geladen werden. ! " + LadeFehlerElement + CR + Grund + CR + FehlerEnde);
}

TColor FarbeLesen(const QString &Text) {
  TColor f = clBtnFace;
  return TryStringToColor(Text.trimmed(), f) ? f : clBtnFace;
}

QList<TTextElement *> PlanTexte() {
  QList<TTextElement *> r;
  if (TKomponentenListe *k = HauptKomponenten())
    for (QObject *o : k->Komponenten())
      if (auto *t = qobject_cast<TTextElement *>(o)) r.append(t);
  return r;
}

QList<TSchalterElement *> PlanSchalter() {
  QList<TSchalterElement *> r;
  if (TKomponentenListe *k = HauptKomponenten())
    for (QObject *o : k->Komponenten())
      if (auto *s = qobject_cast<TSchalterElement *>(o)) r.append(s);
  return r;
}

// Reads the N element records; false when the file ended inside them.
bool ElementeLesen(TPlanLeser &L, int Anzahl, int DateiVersion) {
  for (int i = 0; i < Anzahl; ++i) {
    LadeFehlerText.clear();
    auto Zahl = [](const QString &Z, const char *Label, qint32 &Wert) {
      if (!TryStrToInt(Z, Wert)) {
        Wert = 0;
        LadeFehlerText = QString::fromUtf8(Label) + LadeFehlerText + Z;
      }
    };
    const QString name = L.Zeile();
    LadeFehlerElement = name;
    QString reserve = L.Zeile();
    QString programm = L.Zeile();
    if (reserve == "Reserve") reserve.clear();
    if (programm == "Reserve") programm.clear();
    qint32 nr = 0, kontakt = 0, mag = 0, stellung = 0, halt = 999, mag0 = 0, mag1 = 0, px = 0, py = 0;
    Zahl(L.Zeile(), "*6* GleisBildNr ", nr);
    Zahl(L.Zeile(), "*7* GleisKontaktNr ", kontakt);
    Zahl(L.Zeile(), "*8* MagnetArtNr ", mag);
    Zahl(L.Zeile(), "*9* Stellung ", stellung);
    const QString flags = L.Zeile();
    const bool drehen = flags.left(1) == "1";
    const bool nr1 = DateiVersion >= 23 && flags.mid(1, 1) == "1";
    const bool nr2 = DateiVersion >= 23 && flags.mid(2, 1) == "1";
    Zahl(L.Zeile(), "*11* HaltestelleNr ", halt);
    const bool drehen0 = L.Zeile() == "1";
    Zahl(L.Zeile(), "*13* MagnetArtNr0 ", mag0);
    const bool drehen1 = L.Zeile() == "1";
    Zahl(L.Zeile(), "*15* MagnetArtNr1 ", mag1);
    // a place outside the grid would be written outside GleisBild and RasterPos
    const QString zx = L.Zeile();
    if (!TryStrToInt(zx, px) || px < 1 || px > GleisBildSpalten) LadeFehlerText = "*16* PosX " + LadeFehlerText + zx;
    const QString zy = L.Zeile();
    if (!TryStrToInt(zy, py) || py < 1 || py > GleisBildZeilen) LadeFehlerText = "*17* PosY " + LadeFehlerText + zy;
    if (L.Ende()) return false;
    if (!LadeFehlerText.isEmpty()) {
      GleisplanLadeFehler = true;
      ShowMessage("Element kann nicht geladen werden. ! " + name + CR + LadeFehlerText + CR + FehlerEnde);
      continue;
    }
    if (kontakt < 0 || kontakt > AnzahlKontakteMax) kontakt = 0;
    if (halt < 0 || halt >= HaltestelleListe.size()) halt = 999;
    GleisBildElementErzeugen(nr, px, py, kontakt, mag, mag0, mag1, stellung, halt, drehen, drehen0,
                             drehen1, programm, reserve, nr1, nr2);
  }
  return true;
}

// Reads the text labels; false when the file ended inside them.
bool TexteLesen(TPlanLeser &L) {
  const QString zeile = L.Zeile();
  if (L.Ende()) return false;
  qint32 anzahl = 0;
  if (!TryStrToInt(zeile.left(3), anzahl)) {
    LadeFehlerText = "*21* AnzahlElement " + zeile;
    GleisplanLadeFehler = true;
    ShowMessage("TextElemente können nicht geladen werden. ! " + LadeFehlerElement + CR + LadeFehlerText +
                CR + FehlerEnde);
    return true;
  }
  QStringList fehler;
  for (int i = 0; i < anzahl; ++i) {
    LadeFehlerText.clear();
    // A field that is no number reports its label with the whole line it stands in.
    auto Zahl = [](const QString &Feld, const QString &Zeile, const QString &Label, qint32 &Wert) {
      if (!TryStrToInt(Feld, Wert)) LadeFehlerText = Label + Zeile;
    };
    const QString z1 = L.Zeile();
    qint32 links = 0, oben = 0, breite = 0, hoehe = 0, groesse = 0;
    Zahl(z1.mid(0, 5), z1, "*22* TextElement.Left ", links);
    Zahl(z1.mid(5, 5), z1, "*22* TextElement.Top ", oben);
    Zahl(z1.mid(10, 5), z1, "*22* TextElement.Width ", breite);
    Zahl(z1.mid(15, 5), z1, "*22* TextElement.Height ", hoehe);
    const QString text = L.Zeile();
    const QString schrift = L.Zeile();
    const QString z4 = L.Zeile();
    Zahl(z4.left(3), z4, "*25* TextElement.Font.Size ", groesse);
    const TColor schriftFarbe = FarbeLesen(L.Zeile());
    const quint8 stil = TFStrToFlags(L.Zeile());
    const TColor farbe = FarbeLesen(L.Zeile());
    if (L.Ende()) return false;
    if (!LadeFehlerText.isEmpty()) {
      GleisplanLadeFehler = true;
      fehler << LadeFehlerText;
      continue;
    }
    auto *t = new TTextElement(Hauptfenster());
    t->Caption = text;
    t->SchriftName = schrift;
    t->SchriftGroesse = groesse;
    t->SchriftFarbe = schriftFarbe;
    t->SchriftStil = stil;
    t->Farbe = farbe;
    t->setGeometry(links, oben + PlanOben(), breite, hoehe);
    t->AussehenAnwenden();
    t->show();
  }
  if (!fehler.isEmpty()) {
    // one box for the labels that were dropped
    LadeFehlerText = fehler.join(CR);
    ShowMessage("TextElement kann nicht geladen werden. ! " + LadeFehlerElement + CR + LadeFehlerText + CR +
                " Fehler im Gleisplan. ");
  }
  return true;
}

// Reads the switches; false when the file ended inside them.
bool SchalterLesen(TPlanLeser &L) {
  const QString zeile = L.Zeile();
  if (L.Ende()) return false;
  qint32 anzahl = 0;
  if (!TryStrToInt(zeile.left(3), anzahl)) {
    LadeFehlerText = "*29* AnzahlElement " + zeile;
    GleisplanLadeFehler = true;
    ShowMessage("SchalterElemente können nicht geladen werden. ! " + LadeFehlerElement + CR + FehlerEnde);
    return true;
  }
  for (int i = 0; i < anzahl; ++i) {
    LadeFehlerText.clear();
    auto Zahl = [](const QString &Z, const QString &Label, qint32 &Wert) {
      if (!TryStrToInt(Z, Wert)) LadeFehlerText = Label + Z;
    };
    qint32 links = 0, oben = 0, art = 201, bild = 0, mag = 0, groesse = 0;
    const QString z1 = L.Zeile();
    Zahl(z1.mid(0, 5), "*30* SchalterElement.Left ", links);
    Zahl(z1.mid(5, 5), "*30* SchalterElement.Top ", oben);
    const QString z2 = L.Zeile();
    Zahl(z2.mid(0, 3), "*31* SchalterElement.TasterSchalter ", art);
    Zahl(z2.mid(3, 3), "*31* SchalterElement.BildNr ", bild);
    Zahl(z2.mid(6, 3), "*31* SchalterElement.MagnetArtNummer ", mag);
    const TColor farbe = FarbeLesen(L.Zeile());
    Zahl(L.Zeile(), "*33* SchalterElement.Font.Size ", groesse);
    const TColor schriftFarbe = FarbeLesen(L.Zeile());
    const quint8 stil = TFStrToFlags(L.Zeile());
    const QString schrift = L.Zeile();
    const QString beschriftung = L.Zeile();
    if (L.Ende()) return false;
    if (!LadeFehlerText.isEmpty()) {
      GleisplanLadeFehler = true;
      ShowMessage("SchalterElement kann nicht geladen werden. ! " + LadeFehlerElement + CR + FehlerEnde);
      continue;
    }
    auto *s = new TSchalterElement(Hauptfenster());
    s->move(links, oben + PlanOben());
    s->TasterSchalter = art;
    s->BildNr = bild;
    s->MagnetArtNummer = mag;
    s->Farbe = farbe;
    s->SchriftGroesse = groesse;
    s->SchriftFarbe = schriftFarbe;
    s->SchriftStil = stil;
    s->SchriftName = schrift;
    s->AussehenAnwenden();
    s->SetText(beschriftung);
    if (art == 201) s->TasterAussehen();
    s->show();
  }
  return true;
}

void PlanLesen(const TDateiPfad &Datei) {
  TTextLeser leser;
  if (!leser.Oeffnen(Datei)) {
    GleisplanFehlerMelden("Die Datei kann nicht gelesen werden: " + Datei.Aufgeloest());
    return;
  }
  TPlanLeser L(leser);
  const QString kopf = L.Zeile();
  qint32 version = 0;
  if (!TryStrToInt(kopf.left(3), version)) version = 0;
  const QString z2 = L.Zeile();
  qint32 anzahl = 0;
  if (L.Ende()) {
    GleisplanFehlerMelden("Die Datei endet vorzeitig.");
    return;
  }
  if (!TryStrToInt(z2.mid(18, 3), anzahl)) {
    LadeFehlerText = "*2* AnzahlElement " + z2;
    GleisplanLadeFehler = true;
    ShowMessage("Gleisplan kann nicht geladen werden. ! " + LadeFehlerElement + CR + LadeFehlerText + CR +
                FehlerEnde);
    return;
  }
  auto Vorzeitig = [] { GleisplanFehlerMelden("Die Datei endet vorzeitig."); };
  if (!ElementeLesen(L, anzahl, version)) return Vorzeitig();
  LadeFehlerText.clear();
  LadeFehlerElement = "Drehscheibe";
  L.Zeile();
  L.Zeile();
  L.Zeile();
  if (L.Ende()) return Vorzeitig();
  if (TKomponentenListe *k = HauptKomponenten())
    if (auto *d = qobject_cast<QWidget *>(k->FindComponent("Drehscheibe1"))) d->hide();
  DrehscheibeVorhanden = false;
  LadeFehlerText.clear();
  LadeFehlerElement.clear();
  if (!TexteLesen(L)) return Vorzeitig();
  LadeFehlerText.clear();
  if (!SchalterLesen(L)) return Vorzeitig();
}

} // namespace

QStringList GleisplanStandardZeilen() {
  return {KopfZeile(),        "Anzahl elemente : 000", "Keine Drehscheibe",  "000", "000",
          "000 Anzahl Texte", "000 Anzahl Schalter"};
}

bool GleisplanSicherGeladen() { return PlanGelesen && !GleisplanLadeFehler; }

bool Open_Gleisplan(const QString &Datei) {
  GleisplanLoeschen();
  LadeFehlerText.clear();
  LadeFehlerElement.clear();
  GleisplanLadeFehler = false;
  const TDateiPfad pfad(Datei);
  // a default file that cannot be written is reported by the reading below
  if (!QFileInfo::exists(pfad.Aufgeloest())) TextDateiSchreiben(pfad, GleisplanStandardZeilen());
  PlanLesen(pfad);
  // whatever happened: the grid matches the elements that were made
  GleisKontaktNrAnzeigen = false;
  MagnetArtikelNrAnzeigen = false;
  for (TGleisBildElement *e : GleisBildElemente()) e->Neuzeichnen();
  if (QWidget *h = Hauptfenster()) h->update();
  GleisBildVerknuepfen();
  PlanGelesen = true;
  return !GleisplanLadeFehler;
}

bool Save_Gleisplan(const QString &Datei, QString *Fehler) {
  const QList<TGleisBildElement *> elemente = GleisBildElemente();
  const QList<TTextElement *> texte = PlanTexte();
  const QList<TSchalterElement *> schalter = PlanSchalter();
  if (elemente.size() > 999 || texte.size() > 999 || schalter.size() > 999) {
    // the reader takes three digits: such a file could not be read back
    const QString f = "Der Gleisplan hat mehr als 999 Elemente einer Art und wird nicht gespeichert.";
    if (Fehler) *Fehler = f;
    ShowMessage(f);
    return false;
  }
  auto Eins = [](bool b) { return QString(b ? "1" : "0"); };
  TTextSchreiber s;
  s.WriteLn(KopfZeile());
  s.WriteLn("Anzahl elemente : " + IntToStr3Stellig(qint32(elemente.size())));
  for (TGleisBildElement *e : elemente) {
    if (e->GleisKontaktNr > AnzahlKontakteMax) e->SetGleisKontaktNr(0);
    s.WriteLn(e->Name());
    s.WriteLn(e->ReserveText);
    s.WriteLn(e->AblaufProgrammName);
    s.WriteLn(QString::number(e->Art == 10 ? e->GleisBildNr + e->LokAnzeigeArt : e->GleisBildNr));
    s.WriteLn(QString::number(e->GleisKontaktNr));
    s.WriteLn(QString::number(e->MagnetArtNr));
    s.WriteLn(QString::number(e->Stellung));
    s.WriteLn(Eins(e->StellungDrehen) + Eins(e->NichtRelevant1) + Eins(e->NichtRelevant2) +
              "StellungDrehen/NichtRelevant");
    s.WriteLn(QString::number(e->HaltestelleNr));
    s.WriteLn(Eins(e->StellungDrehen0));
    s.WriteLn(QString::number(e->MagnetArtNr0));
    s.WriteLn(Eins(e->StellungDrehen1));
    s.WriteLn(QString::number(e->MagnetArtNr1));
    s.WriteLn(QString::number(e->PosX));
    s.WriteLn(QString::number(e->PosY));
  }
  s.WriteLn(DrehscheibeVorhanden ? "Drehscheibe" : "Keine Drehscheibe");
  TKomponentenListe *k = HauptKomponenten();
  QWidget *dreh = k ? qobject_cast<QWidget *>(k->FindComponent("Drehscheibe1")) : nullptr;
  s.WriteLn(IntToStr3Stellig(dreh ? dreh->x() : 100));
  s.WriteLn(IntToStr3Stellig(dreh ? dreh->y() - PlanOben() : 100));
  // places are kept at 0 or more: "0000-12" could not be read back
  auto Ort = [](int x) { return IntToStr5Stellig(qMax(0, x)); };
  s.WriteLn(IntToStr3Stellig(qint32(texte.size())) + " Anzahl texte");
  for (TTextElement *t : texte) {
    s.WriteLn(Ort(t->x()) + Ort(t->y() - PlanOben()) + Ort(t->width()) + Ort(t->height()));
    s.WriteLn(t->Caption);
    s.WriteLn(t->SchriftName);
    s.WriteLn(IntToStr3Stellig(t->SchriftGroesse));
    s.WriteLn(ColorToString(t->SchriftFarbe));
    s.WriteLn(FlagsToTFStr(t->SchriftStil));
    s.WriteLn(ColorToString(t->Farbe));
  }
  s.WriteLn(IntToStr3Stellig(qint32(schalter.size())) + " Anzahl Schalter");
  for (TSchalterElement *k : schalter) {
    s.WriteLn(Ort(k->x()) + Ort(k->y() - PlanOben()));
    s.WriteLn(IntToStr3Stellig(k->TasterSchalter) + IntToStr3Stellig(k->BildNr) +
              IntToStr3Stellig(k->MagnetArtNummer));
    s.WriteLn(ColorToString(k->Farbe));
    s.WriteLn(IntToStr3Stellig(k->SchriftGroesse));
    s.WriteLn(ColorToString(k->SchriftFarbe));
    s.WriteLn(FlagsToTFStr(k->SchriftStil));
    s.WriteLn(k->SchriftName);
    s.WriteLn(k->Beschriftung);
  }
  QString fehler;
  if (!s.Speichern(Datei, &fehler)) {
    if (Fehler) *Fehler = fehler;
    return false;
  }
  return true;
}

void GleisplanLoeschen() {
  for (int i = 0; i <= GleisBildSpalten; ++i)
    for (int j = 0; j <= GleisBildZeilen; ++j) GleisBild[i][j] = nullptr;
  GleisplanWirdGeloescht = true;
  for (TGleisBildElement *e : GleisBildElemente()) TGleisBildElement::Freigeben(e);
  for (TSchalterElement *s : PlanSchalter()) delete s;
  for (TTextElement *t : PlanTexte()) delete t;
  GleisplanWirdGeloescht = false;
  PlanGelesen = false;
}
