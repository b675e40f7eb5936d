#include "gleisbild/GleisplanDatei.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/HauptfensterDaten.h"
#include "core/Hilfsfunktionen.h"
#include "core/Komponenten.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisplanFormat.h"
#include "gleisbild/SchalterElement.h"
#include "gleisbild/TextElement.h"
#include "plattform/Dialoge.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

// Program-wide load state (the project loading and the other readers share LadeFehlerElement).
bool GleisplanLadeFehler = false;
QString LadeFehlerText;
QString LadeFehlerElement;

namespace {

const QString CR = QStringLiteral("\r");
const QString FehlerEnde = QStringLiteral(" Fehler im Gleisplan.  ");
bool PlanGelesen = false;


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

// While the plan is cleared and made anew the main window does not take up the place of each
// element hidden or shown (every one adds a rectangle to the window's dirty region, and the
// region grows with each); it repaints as a whole when the reading is done. A box that the
// reading shows sees the window as it stands.
//
// Each element made, hidden or shown also asks the window for a new layout: a posted layout
// request, of which the event queue keeps one per widget, found by walking the queue up to it.
// The window's request is put at the head of the queue, so that the walk ends at once.
class TPlanSammeln {
public:
  TPlanSammeln() : FFenster(Hauptfenster()) { Anhalten(); }
  ~TPlanSammeln() { Fortsetzen(); }
  TPlanSammeln(const TPlanSammeln &) = delete;
  TPlanSammeln &operator=(const TPlanSammeln &) = delete;
  void Anhalten() {
    if (!FFenster) return;
    if (FFenster->isVisible() && !FFenster->layout()) {
      QCoreApplication::removePostedEvents(FFenster, QEvent::LayoutRequest);
      QCoreApplication::postEvent(FFenster, new QEvent(QEvent::LayoutRequest), Qt::HighEventPriority);
    }
    if (!FFenster->updatesEnabled()) return;
    FFenster->setUpdatesEnabled(false);
    FAngehalten = true;
  }
  void Fortsetzen() {
    if (FAngehalten && FFenster) FFenster->setUpdatesEnabled(true);
    FAngehalten = false;
  }
  void Melden(const QString &Text) {
    Fortsetzen();
    ShowMessage(Text);
    Anhalten();
  }

private:
  QPointer<QWidget> FFenster;
  bool FAngehalten = false;
};

// What the apply step leaves in the program-wide load state.
struct TLadeStand {
  bool Fehler = false;
  QString Text;    // LadeFehlerText
  QString Element; // LadeFehlerElement
};

// Makes the elements, labels and switches of the records in file order and shows the boxes in
// that order: each damaged element's box where the element would have been made, the dropped
// labels in one box after the last label, each damaged switch's box in its place, and the box
// for the end of the reading last.
void PlanAnwenden(const TGleisplanInhalt &p, TLadeStand &S, TPlanSammeln &Sammeln) {
  auto Melden = [&S, &Sammeln](const QString &Grund) {
    S.Fehler = true;
    Sammeln.Melden("Gleisplan kann nicht geladen werden. ! " + S.Element + CR + Grund + CR + FehlerEnde);
  };
  const QString vorzeitig = QStringLiteral("Die Datei endet vorzeitig.");
  switch (p.Ende) {
  case TGleisplanEnde::VorzeitigKopf:
    return Melden(vorzeitig);
  case TGleisplanEnde::AnzahlElemente:
    S.Text = GleisplanFehlerText(p.Abbruch);
    return Melden(S.Text);
  default:
    break;
  }

  for (const TGleisplanElement &e : p.Elemente) {
    S.Element = e.Name;
    S.Text = GleisplanElementFehlerText(e.Fehler);
    if (!e.Fehler.isEmpty()) {
      S.Fehler = true;
      Sammeln.Melden("Element kann nicht geladen werden. ! " + e.Name + CR + S.Text + CR + FehlerEnde);
      continue;
    }
    const qint32 kontakt = e.GleisKontaktNr < 0 || e.GleisKontaktNr > AnzahlKontakteMax ? 0 : e.GleisKontaktNr;
    const qint32 halt = e.HaltestelleNr < 0 || e.HaltestelleNr >= HaltestelleListe.size() ? 999 : e.HaltestelleNr;
    GleisBildElementErzeugen(e.GleisBildNr, e.PosX, e.PosY, kontakt, e.MagnetArtNr, e.MagnetArtNr0,
                             e.MagnetArtNr1, e.Stellung, halt, e.StellungDrehen, e.StellungDrehen0,
                             e.StellungDrehen1, e.Programm, e.Reserve, e.NichtRelevant1, e.NichtRelevant2);
  }
  if (p.Ende == TGleisplanEnde::VorzeitigElemente) {
    S.Element = p.AbgeschnittenName;
    S.Text = GleisplanElementFehlerText(p.AbgeschnittenFehler);
    return Melden(vorzeitig);
  }

  S.Text.clear();
  S.Element = "Drehscheibe";
  if (p.Ende == TGleisplanEnde::VorzeitigDrehscheibe) return Melden(vorzeitig);
  if (TKomponentenListe *k = HauptKomponenten())
    if (auto *d = qobject_cast<QWidget *>(k->FindComponent("Drehscheibe1"))) d->hide();
  DrehscheibeVorhanden = false;
  S.Element.clear();

  if (p.TexteAnzahlFehler.Zeile) {
    S.Text = GleisplanFehlerText(p.TexteAnzahlFehler);
    S.Fehler = true;
    Sammeln.Melden("TextElemente können nicht geladen werden. ! " + S.Element + CR + S.Text + CR + FehlerEnde);
  }
  QStringList fehler;
  for (const TGleisplanText &r : p.Texte) {
    S.Text = GleisplanLetzterFehlerText(r.Fehler);
    if (!r.Fehler.isEmpty()) {
      S.Fehler = true;
      fehler << S.Text;
      continue;
    }
    auto *t = new TTextElement(Hauptfenster());
    t->Caption = r.Text;
    t->SchriftName = r.SchriftName;
    t->SchriftGroesse = r.SchriftGroesse;
    t->SchriftFarbe = r.SchriftFarbe;
    t->SchriftStil = r.SchriftStil;
    t->Farbe = r.Farbe;
    t->setGeometry(r.Links, r.Oben + PlanOben(), r.Breite, r.Hoehe);
    t->AussehenAnwenden();
    t->show();
  }
  if (p.Ende == TGleisplanEnde::VorzeitigTexte) {
    S.Text = GleisplanLetzterFehlerText(p.AbgeschnittenFehler);
    return Melden(vorzeitig);
  }
  if (!fehler.isEmpty()) {
    // one box for the labels that were dropped
    S.Text = fehler.join(CR);
    Sammeln.Melden("TextElement kann nicht geladen werden. ! " + S.Element + CR + S.Text + CR + " Fehler im Gleisplan. ");
  }

  S.Text.clear();
  if (p.SchalterAnzahlFehler.Zeile) {
    S.Text = GleisplanFehlerText(p.SchalterAnzahlFehler);
    S.Fehler = true;
    Sammeln.Melden("SchalterElemente können nicht geladen werden. ! " + S.Element + CR + FehlerEnde);
  }
  for (const TGleisplanSchalter &r : p.Schalter) {
    S.Text = GleisplanLetzterFehlerText(r.Fehler);
    if (!r.Fehler.isEmpty()) {
      S.Fehler = true;
      Sammeln.Melden("SchalterElement kann nicht geladen werden. ! " + S.Element + CR + FehlerEnde);
      continue;
    }
    auto *s = new TSchalterElement(Hauptfenster());
    s->move(r.Links, r.Oben + PlanOben());
    s->TasterSchalter = r.TasterSchalter;
    s->BildNr = r.BildNr;
    s->MagnetArtNummer = r.MagnetArtNummer;
    s->Farbe = r.Farbe;
    s->SchriftGroesse = r.SchriftGroesse;
    s->SchriftFarbe = r.SchriftFarbe;
    s->SchriftStil = r.SchriftStil;
    s->SchriftName = r.SchriftName;
    s->AussehenAnwenden();
    s->SetText(r.Beschriftung);
    if (r.TasterSchalter == 201) s->TasterAussehen();
    s->show();
  }
  if (p.Ende == TGleisplanEnde::VorzeitigSchalter) {
    S.Text = GleisplanLetzterFehlerText(p.AbgeschnittenFehler);
    Melden(vorzeitig);
  }
}

// Reads the file into records and applies them.
TLadeStand PlanLesen(const TDateiPfad &Datei, TPlanSammeln &Sammeln) {
  TLadeStand S;
  TTextLeser zeilen;
  if (!zeilen.Oeffnen(Datei)) {
    S.Fehler = true;
    Sammeln.Melden("Gleisplan kann nicht geladen werden. ! " + CR + "Die Datei kann nicht gelesen werden: " +
                Datei.Aufgeloest() + " (" + zeilen.Fehler() + ")" + CR + FehlerEnde);
    return S;
  }
  PlanAnwenden(GleisplanLesen(zeilen, GleisBildSpalten, GleisBildZeilen), S, Sammeln);
  return S;
}

} // namespace

QStringList GleisplanStandardZeilen() {
  return {GleisplanKopfZeile(), "Anzahl elemente : 000", "Keine Drehscheibe", "000", "000", "000 Anzahl Texte",
          "000 Anzahl Schalter"};
}

bool GleisplanSicherGeladen() { return PlanGelesen && !GleisplanLadeFehler; }

bool Open_Gleisplan(const QString &Datei) {
  TPlanSammeln sammeln;
  GleisplanLoeschen();
  const TDateiPfad pfad(Datei);
  // a default file that cannot be written is reported by the reading below
  if (!QFileInfo::exists(pfad.Aufgeloest())) TextDateiSchreiben(pfad, GleisplanStandardZeilen());
  const TLadeStand stand = PlanLesen(pfad, sammeln);
  sammeln.Fortsetzen();
  // the program-wide load state, set once for the whole reading
  GleisplanLadeFehler = stand.Fehler;
  LadeFehlerText = stand.Text;
  LadeFehlerElement = stand.Element;
  // whatever happened: the grid matches the elements that were made
  GleisKontaktNrAnzeigen = false;
  MagnetArtikelNrAnzeigen = false;
  Neuzeichnen();
  if (QWidget *h = Hauptfenster()) h->update();
  GleisBildVerknuepfen();
  PlanGelesen = true;
  return !GleisplanLadeFehler;
}

bool Save_Gleisplan(const QString &Datei, QString *Fehler) {
  return SchreibAuftragAusfuehren(GleisplanSchreibAuftrag(Datei, Fehler), Fehler);
}

TSchreibAuftrag GleisplanSchreibAuftrag(const QString &Datei, QString *Fehler) {
  const QList<TGleisBildElement *> elemente = GleisBildElemente();
  const QList<TTextElement *> texte = PlanTexte();
  const QList<TSchalterElement *> schalter = PlanSchalter();
  if (elemente.size() > 999 || texte.size() > 999 || schalter.size() > 999) {
    // the reader takes three digits: such a file could not be read back
    const QString f = "Der Gleisplan hat mehr als 999 Elemente einer Art und wird nicht gespeichert.";
    if (Fehler) *Fehler = f;
    ShowMessage(f);
    return {};
  }
  // The records, as the reader gives them.
  TGleisplanInhalt inhalt;
  for (TGleisBildElement *e : elemente) {
    if (e->GleisKontaktNr > AnzahlKontakteMax) e->SetGleisKontaktNr(0);
    TGleisplanElement r;
    r.Name = e->Name();
    r.Reserve = e->ReserveText;
    r.Programm = e->AblaufProgrammName;
    r.GleisBildNr = e->Art == ArtLokAnzeige ? e->GleisBildNr + e->LokAnzeigeArt : e->GleisBildNr;
    r.GleisKontaktNr = e->GleisKontaktNr;
    r.MagnetArtNr = e->MagnetArtNr;
    r.Stellung = e->Stellung;
    r.StellungDrehen = e->StellungDrehen;
    r.NichtRelevant1 = e->NichtRelevant1;
    r.NichtRelevant2 = e->NichtRelevant2;
    r.HaltestelleNr = e->HaltestelleNr;
    r.StellungDrehen0 = e->StellungDrehen0;
    r.MagnetArtNr0 = e->MagnetArtNr0;
    r.StellungDrehen1 = e->StellungDrehen1;
    r.MagnetArtNr1 = e->MagnetArtNr1;
    r.PosX = e->PosX;
    r.PosY = e->PosY;
    inhalt.Elemente << r;
  }
  inhalt.DrehscheibeVorhanden = DrehscheibeVorhanden;
  TKomponentenListe *k = HauptKomponenten();
  if (QWidget *dreh = k ? qobject_cast<QWidget *>(k->FindComponent("Drehscheibe1")) : nullptr) {
    inhalt.DrehscheibeLinks = dreh->x();
    inhalt.DrehscheibeOben = dreh->y() - PlanOben();
  }
  for (TTextElement *t : texte) {
    TGleisplanText r;
    r.Links = t->x();
    r.Oben = t->y() - PlanOben();
    r.Breite = t->width();
    r.Hoehe = t->height();
    r.Text = t->Caption;
    r.SchriftName = t->SchriftName;
    r.SchriftGroesse = t->SchriftGroesse;
    r.SchriftFarbe = t->SchriftFarbe;
    r.SchriftStil = t->SchriftStil;
    r.Farbe = t->Farbe;
    inhalt.Texte << r;
  }
  for (TSchalterElement *k : schalter) {
    TGleisplanSchalter r;
    r.Links = k->x();
    r.Oben = k->y() - PlanOben();
    r.TasterSchalter = k->TasterSchalter;
    r.BildNr = k->BildNr;
    r.MagnetArtNummer = k->MagnetArtNummer;
    r.Farbe = k->Farbe;
    r.SchriftGroesse = k->SchriftGroesse;
    r.SchriftFarbe = k->SchriftFarbe;
    r.SchriftStil = k->SchriftStil;
    r.SchriftName = k->SchriftName;
    r.Beschriftung = k->Beschriftung;
    inhalt.Schalter << r;
  }
  TSchreibAuftrag a;
  a.Aufgeloest = TDateiPfad(Datei).Aufgeloest();
  a.Bytes = GleisplanBytes(inhalt);
  return a;
}

void GleisplanLoeschen() {
  for (int i = 0; i <= GleisBildSpalten; ++i)
    for (int j = 0; j <= GleisBildZeilen; ++j) GleisBild[i][j] = nullptr;
  GleisplanWirdGeloescht = true;
  TGleisBildElement::AlleFreigeben(GleisBildElemente());
  for (TSchalterElement *s : PlanSchalter()) delete s;
  for (TTextElement *t : PlanTexte()) delete t;
  GleisplanWirdGeloescht = false;
  PlanGelesen = false;
}
