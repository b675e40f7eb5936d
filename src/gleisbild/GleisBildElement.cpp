#include "gleisbild/GleisBildElement.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Komponenten.h"
#include "core/LogBuch.h"
#include "core/Nachrichten.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/BlockAnzeige.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildDienst.h"
#include "gleisbild/GleisBildSymbole.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "plattform/Dialoge.h"
#include "plattform/HauptThread.h"
#include "plattform/Klartext.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QToolButton>
#include <exception>

namespace {

QList<TGleisBildElement *> &Lebende() {
  static QList<TGleisBildElement *> l;
  return l;
}

// Elements that left the plan while the accessory table still names them.
QList<TGleisBildElement *> &Geparkte() {
  static QList<TGleisBildElement *> l;
  return l;
}

#ifndef QT_NO_DEBUG
// Nothing in the plan refers to the element: no cell, no neighbour link, no contact.
bool UnverwiesenImPlan(const TGleisBildElement *e) {
  for (int i = 1; i <= GleisBildSpalten; ++i)
    for (int j = 1; j <= GleisBildZeilen; ++j)
      if (GleisBild[i][j] == e) return false;
  for (const TGleisBildElement *x : TGleisBildElement::AlleElemente())
    for (int d = 1; d <= 8; ++d)
      if (x->Nachbar(d) == e) return false;
  for (int k = 1; k <= AnzahlKontakteMax; ++k)
    if (auto *eintrag = GleisKontaktListe.Kontakt(k); eintrag && eintrag->Elemente.contains(e)) return false;
  return true;
}
#endif

qint32 Invertiert(qint32 Wert, bool Drehen) {
  if (!Drehen) return Wert;
  return Wert != 0 ? 0 : 1;
}

} // namespace

QWidget *GleisBildHost() { return Hauptfenster(); }

const QList<TGleisBildElement *> &TGleisBildElement::AlleElemente() { return Lebende(); }

TGleisBildElement::TGleisBildElement(QWidget *Eltern) : QWidget(Eltern) {
  HauptThreadPruefen();
  Lebende().append(this);
  setVisible(false);
  HaltestelleNr = 999;
  Initialisieren();
}

TGleisBildElement::~TGleisBildElement() {
  if (!FAusgetragen) {
    Lebende().removeAll(this);
    Geparkte().removeAll(this);
  }
  // Nothing may keep a reference to a freed element. One that left the plan before took itself out
  // of the grid, the neighbour links and the contacts then, and none can reach it since: links are
  // made only from the grid, and only elements in the plan enter the grid.
  if (!FGeloescht) AusDemPlanNehmen();
#ifndef QT_NO_DEBUG
  Q_ASSERT(UnverwiesenImPlan(this));
#endif
}

void TGleisBildElement::Initialisieren() {
  resize(20, 20);
  setVisible(false);
  KlartextHinweis(this, QString());
  BildX = 1;
  BildY = 1;
  Art = PosX = PosY = GleisBildNr = GleisKontaktNr = MagnetArtNr = 0;
  ReserveText.clear();
  Stellung = 0;
  StellungDrehen = false;
  LokAnzeigeArt = Stellung0 = MagnetArtNr0 = Stellung1 = MagnetArtNr1 = 0;
  StellungDrehen0 = StellungDrehen1 = false;
  HaltestelleNr = 999;
  ZugZeiger = nullptr;
  FahrstrasseHaltestelleNr0 = FahrstrasseNr0 = FahrstrasseHaltestelleNr1 = FahrstrasseNr1 = 999;
  Besetzt = FahrstrasseGesetzt = WeicheGesperrt = false;
  for (int d = 1; d <= 8; ++d) Nachbar(d) = nullptr;
  FahrstrasseStellung = 0;
  FahrtRichtungPfeil = 0;
  DurchfahrtZug.clear();
  HaltZug.clear();
  AblaufProgrammName.clear();
  BahnuebergangBelegt = 0;
  DiagnoseMarkiert = NichtRelevant1 = NichtRelevant2 = false;
}

TGleisBildElement *&TGleisBildElement::Nachbar(int Richtung) {
  switch (Richtung) {
  case 1: return NachbarN;
  case 2: return NachbarNO;
  case 3: return NachbarO;
  case 4: return NachbarSO;
  case 5: return NachbarS;
  case 6: return NachbarSW;
  case 7: return NachbarW;
  default: return NachbarNW;
  }
}

TGleisBildElement *TGleisBildElement::Nachbar(int Richtung) const {
  return const_cast<TGleisBildElement *>(this)->Nachbar(Richtung);
}

TGleisBildElement *TGleisBildElement::BahnuebergangPartner() const {
  const int richtung = BahnuebergangPartnerRichtung(GleisBildNr);
  if (!richtung) return nullptr;
  TGleisBildElement *p = Nachbar(richtung);
  if (!p || p->FGeloescht || p->GleisBildNr != BahnuebergangPartnerNr(GleisBildNr)) return nullptr;
  return p;
}

int TGleisBildElement::Zellen() const {
  if (Art != ArtLokAnzeige) return 1;
  return LokAnzeigeArt == 0 ? 4 : 6;
}

bool TGleisBildElement::AufDemHauptfenster() const {
  return Hauptfenster() && parentWidget() == Hauptfenster();
}

// ---- setters ----

void TGleisBildElement::SetGleisBildNr(qint32 n) {
  GleisBildNr = n;
  BildX = n * 21 - 20;
  update();
  if (GleisbildModus == 2) GleisplanGeaendert = true;
}

void TGleisBildElement::SetGleisKontaktNr(qint32 n) {
  GleisKontaktNr = n;
  if (GleisbildModus == 5) {
    GleisplanGeaendert = true;
    update();
  }
  GleisKontaktNrGeaendert = true;
}

void TGleisBildElement::SetMagnetArtNr(qint32 n) {
  MagnetArtNr = n;
  if (GleisbildModus == 6) {
    GleisplanGeaendert = true;
    update();
  }
}

void TGleisBildElement::SetStellungDrehen(bool b) {
  StellungDrehen = b;
  if (GleisbildModus == 2) GleisplanGeaendert = true;
}

void TGleisBildElement::SetBesetzt(bool b) {
  Besetzt = b;
  update();
}

void TGleisBildElement::SetFahrstrasseGesetzt(bool b) {
  FahrstrasseGesetzt = b;
  update();
}

// ---- switching ----

void TGleisBildElement::Stellen(qint32 Wert) {
  HauptThreadPruefen();
  StellungVorStellen = Stellung;
  Stellung = Wert;
  NachrichtAnAlle(WM_MAG, MagnetArtNr, Invertiert(Stellung, StellungDrehen));
  const QString text = (GleisBildNr == 78 || GleisBildNr == 79)
                           ? QString()
                           : GleisBildStellenText(GleisBildNr, MagnetArtNr, Stellung);
  if (!text.isEmpty()) GleisBildStatus(text);
  update();
}

void TGleisBildElement::SetStellungOhneSenden(qint32 Wert) {
  Stellung = Wert;
  GleisBildStatus(Name() + " MagnetArtNr " + QString::number(MagnetArtNr) + " Stellung " +
                  QString::number(Stellung));
}

void TGleisBildElement::StellungZurueck() {
  HauptThreadPruefen();
  Stellung = StellungVorStellen;
  GleisBildBerichtStatus(Name() + " MagnetArtNr " + QString::number(MagnetArtNr) + " Stellung " +
                         QString::number(Stellung));
  update();
}

void TGleisBildElement::MessageStellung(TGleisBildElement *e, qint32 MagnetArt, qint32 Position) {
  HauptThreadPruefen();
  if (!e || e->FGeloescht) return;
  try {
    if (e->Art == ArtLokAnzeige) {
      if (MagnetArt == e->MagnetArtNr0)
        e->SetSignalLinksOhneSenden(Invertiert(Position, e->StellungDrehen0));
      if (MagnetArt == e->MagnetArtNr1)
        e->SetSignalRechtsOhneSenden(Invertiert(Position, e->StellungDrehen1));
    } else {
      e->Stellung = Invertiert(Position, e->StellungDrehen);
      e->update();
    }
  } catch (const std::exception &) {
    LogBuchEintrag("Fehler in MessageStellung\n\rWeiche (" + QString::number(e->MagnetArtNr) + ")",
                   1);
    LogBuchDienst().Zeigen();
  }
  GleisBildBerichtStatus(e->Name() + " MagnetArtNr " + QString::number(e->MagnetArtNr) + " Stellung " +
                         QString::number(e->Stellung));
}

void TGleisBildElement::BahnuebergangSchalten(qint32 Zustand, bool VonFahrstrasse) {
  TGleisBildElement *partner = BahnuebergangPartner();
  // the accessory of the crossing is the first half's
  const bool ersteHaelfte = GleisBildNr == 49 || GleisBildNr == 51;
  auto Senden = [&](qint32 Wert) {
    const qint32 nr = ersteHaelfte ? MagnetArtNr : (partner ? partner->MagnetArtNr : MagnetArtNr);
    NachrichtAnAlle(WM_MAG, nr, Invertiert(Wert, StellungDrehen));
  };
  if (!VonFahrstrasse) {
    Stellung = Stellung == 1 ? 0 : 1;
    BahnuebergangBelegt = Zustand;
    update();
    if (partner) {
      partner->Stellung = Stellung;
      partner->update();
      Senden(Stellung);
    }
    return;
  }
  if (!partner) return;
  if (Zustand == 1 && BahnuebergangBelegt == 0) {
    BahnuebergangBelegt = 1;
    if (partner->BahnuebergangBelegt == 0) {
      Stellung = partner->Stellung = 1;
      update();
      partner->update();
      Senden(1);
    }
  } else if (Zustand == 0 && BahnuebergangBelegt == 1) {
    BahnuebergangBelegt = 0;
    if (partner->BahnuebergangBelegt == 0) {
      Stellung = partner->Stellung = 0;
      update();
      partner->update();
      Senden(0);
    }
  }
}

// ---- leaving the plan ----

void TGleisBildElement::AusDemPlanNehmen() {
  VerweiseAufElementLoeschen(this);
  for (int d = 1; d <= 8; ++d) Nachbar(d) = nullptr;
  ElementAustragen(this);
  for (int k = 1; k <= AnzahlKontakteMax; ++k)
    if (auto *eintrag = GleisKontaktListe.Kontakt(k)) eintrag->Elemente.removeAll(this);
  if (NeuesGleisBildElement == this) NeuesGleisBildElement = nullptr;
  GleisBildDienst().ElementEntfernt(this);
  if (AktGleisBildElement == this) AktGleisBildElement = nullptr;
}

// Frees every parked element the accessory table no longer names, in parking order, at the next
// pass of the event loop (as deleteLater would). They go together: one pass over the lists of
// elements for all of them, and with no size, so that none gives its place back to the main
// window as it is deleted (each was hidden when it left the plan, which repainted its place;
// the place of every deleted widget adds a rectangle to the window's dirty region).
void TGleisBildElement::GeparkteFreigeben() {
  if (Geparkte().isEmpty()) return;
  QSet<TGleisBildElement *> tabelle;
  for (int n = 1; n <= MagnetArtikelListe.Anzahl(); ++n)
    if (TGleisBildElement *e = MagnetArtikelListe.Element(n)) tabelle.insert(e);
  QList<QPointer<TGleisBildElement>> weg;
  Geparkte().removeIf([&](TGleisBildElement *x) {
    if (tabelle.contains(x)) return false;
    weg.append(x);
    return true;
  });
  if (weg.isEmpty()) return;
  // owned by the application, so that it goes with it when no event loop runs any more
  auto *stapel = new QObject(QCoreApplication::instance());
  QObject::connect(stapel, &QObject::destroyed, [weg = std::move(weg)]() {
    QSet<TGleisBildElement *> noch; // those not deleted by other means meanwhile
    for (TGleisBildElement *x : weg)
      if (x) noch.insert(x);
    Lebende().removeIf([&](TGleisBildElement *x) { return noch.contains(x); });
    Geparkte().removeIf([&](TGleisBildElement *x) { return noch.contains(x); });
    for (TGleisBildElement *x : weg) {
      if (!x) continue;
      x->FAusgetragen = true;
      x->resize(0, 0);
      delete x;
    }
  });
  stapel->deleteLater();
}

void TGleisBildElement::Freigeben(TGleisBildElement *e) {
  if (e && !Geparkte().contains(e)) {
    if (!e->FGeloescht) {
      e->AusDemPlanNehmen();
      e->FGeloescht = true;
    }
    e->hide();
    if (TKomponentenListe *k = HauptKomponenten()) k->Entfernen(e);
    Geparkte().append(e);
  }
  GeparkteFreigeben();
}

void TGleisBildElement::AlleFreigeben(const QList<TGleisBildElement *> &Elemente) {
  const QSet<TGleisBildElement *> geparkt(Geparkte().cbegin(), Geparkte().cend());
  QList<TGleisBildElement *> neu; // in list order, each once
  QSet<QObject *> komponenten;    // the same as a set
  QSet<TGleisBildElement *> weg;  // those of them still in the plan
  for (TGleisBildElement *e : Elemente) {
    if (!e || geparkt.contains(e) || komponenten.contains(e)) continue;
    neu.append(e);
    komponenten.insert(e);
    if (!e->FGeloescht) weg.insert(e);
  }
  if (neu.isEmpty()) return GeparkteFreigeben();
  // Out of the plan (AusDemPlanNehmen for each of weg): the links, cells and contacts in one pass.
  if (!weg.isEmpty()) {
    for (TGleisBildElement *x : Lebende()) {
      if (x->FGeloescht) continue; // its links went when it left the plan, and none came since
      for (int d = 1; d <= 8; ++d)
        if (weg.contains(x->Nachbar(d))) x->Nachbar(d) = nullptr;
    }
    for (int i = 1; i <= GleisBildSpalten; ++i)
      for (int j = 1; j <= GleisBildZeilen; ++j)
        if (weg.contains(GleisBild[i][j])) GleisBild[i][j] = nullptr;
    for (int k = 1; k <= AnzahlKontakteMax; ++k)
      if (auto *eintrag = GleisKontaktListe.Kontakt(k))
        eintrag->Elemente.removeIf([&](TGleisBildElement *x) { return weg.contains(x); });
    if (weg.contains(NeuesGleisBildElement.data())) NeuesGleisBildElement = nullptr;
    if (weg.contains(AktGleisBildElement.data())) AktGleisBildElement = nullptr;
  }
  for (TGleisBildElement *e : neu) {
    if (weg.contains(e)) {
      for (int d = 1; d <= 8; ++d) e->Nachbar(d) = nullptr;
      GleisBildDienst().ElementEntfernt(e);
      e->FGeloescht = true;
    }
    e->hide();
    Geparkte().append(e);
  }
  if (TKomponentenListe *k = HauptKomponenten()) k->Entfernen(komponenten);
  GeparkteFreigeben();
}

void TGleisBildElement::Loeschen() {
  if (GleisplanWirdGeloescht || FGeloescht) return;
  if (Art == ArtLokAnzeige) {
    // its links and cells; the caller frees the display (Freigeben)
    AusDemPlanNehmen();
    FGeloescht = true;
    hide();
    return;
  }
  QString partnerName;
  if (TGleisBildElement *p = BahnuebergangPartner()) partnerName = p->Name();
  Freigeben(this);
  if (TKomponentenListe *k = HauptKomponenten(); !partnerName.isEmpty() && k) {
    if (auto *p = qobject_cast<TGleisBildElement *>(k->FindComponent(partnerName)))
      p->Loeschen();
  }
}

// ---- block display signals ----

void TGleisBildElement::SignalSetzen(int Seite, qint32 Wert, bool Senden) {
  const bool links = Seite == 0;
  const bool vorhanden =
      links ? (LokAnzeigeArt == 1 || LokAnzeigeArt == 3) : (LokAnzeigeArt == 1 || LokAnzeigeArt == 2);
  if (vorhanden) {
    qint32 &stellung = links ? Stellung0 : Stellung1;
    stellung = Wert;
    setEnabled(true);
    const bool angeboten = links ? (FahrstrasseHaltestelleNr0 != 999 || FahrstrasseNr0 != 999)
                                 : (FahrstrasseHaltestelleNr1 != 999 || FahrstrasseNr1 != 999);
    const bool zug = !ZugZeiger.isNull();
    int bild;
    if (links) bild = Wert == 1 ? 16 : ((angeboten && zug) ? 20 : 17);
    else bild = Wert == 1 ? 18 : (!angeboten ? 19 : (zug ? 21 : 17));
    if (QToolButton *t = links ? ImageLinks : ImageRechts) SignalTasteBildSetzen(t, bild);
    const qint32 nr = links ? MagnetArtNr0 : MagnetArtNr1;
    if (Senden && nr != 0)
      NachrichtAnAlle(WM_MAG, nr, Invertiert(stellung, links ? StellungDrehen0 : StellungDrehen1));
  }
  const qint32 nr = links ? MagnetArtNr0 : MagnetArtNr1;
  const qint32 s = links ? Stellung0 : Stellung1;
  GleisBildBerichtStatus("Signal " + QString::number(nr) + (s == 1 ? " Grun " : " Rot "));
}

void TGleisBildElement::SetSignalLinks(qint32 Wert) { SignalSetzen(0, Wert, true); }
void TGleisBildElement::SetSignalRechts(qint32 Wert) { SignalSetzen(1, Wert, true); }
void TGleisBildElement::SetSignalLinksOhneSenden(qint32 Wert) { SignalSetzen(0, Wert, false); }
void TGleisBildElement::SetSignalRechtsOhneSenden(qint32 Wert) { SignalSetzen(1, Wert, false); }

void TGleisBildElement::SignalTasteClick(QToolButton *Taste) {
  if (!Taste || FGeloescht) return;
  const int tag = Taste->property("Tag").toInt();
  if (GleisbildModus == 1) {
    const THaltestellenAngaben h =
        HaltestelleNr != 999 ? GleisBildDienst().HaltestellenAngaben(HaltestelleNr) : THaltestellenAngaben();
    if (h.Vorhanden && h.Zustand >= 2) {
      update(); // the train has started: the signal stays
      return;
    }
    const bool MitHaltestelle = h.Vorhanden && tag != 2 && SignalSchalten;
    // a start that must wait for the station gives the go itself: no toggle reaches the station
    const bool Umschalten = !MitHaltestelle || !GleisBildDienst().SignalTasteOhneUmschalten(this, tag);
    if (Umschalten && tag == 0) SetSignalLinks(Stellung0 == 1 ? 0 : 1);
    else if (Umschalten && tag == 1) SetSignalRechts(Stellung1 == 1 ? 0 : 1);
    if (MitHaltestelle) GleisBildDienst().SignalTasteMitHaltestelle(this, tag);
    update();
  } else if (GleisbildModus == 2) {
    GleisBildDienst().EditorPanelsVerbergen();
    if (tag != 2) GleisBildDienst().SignalTasteBearbeiten(this, tag);
  }
}

// ---- painting ----

void TGleisBildElement::NummerZeichnen(QPainter &p, int x, int y, const QString &Text) {
  QFont f("Arial");
  f.setBold(true);
  f.setPixelSize(11);
  p.setFont(f);
  const QFontMetrics m(f);
  const QRect r(x, y, m.horizontalAdvance(Text), m.height());
  p.fillRect(r, Qt::white);
  p.setPen(Qt::red);
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop, Text);
}

// the block display draws its stop, train, direction bar and numbers (BlockAnzeige.cpp)
void TGleisBildElement::LokAnzeigeZeichnen(QPainter &p) { BlockAnzeigeZeichnen(p, *this); }

void TGleisBildElement::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const int W = width(), H = height();
  if (Art < ArtLokAnzeige) {
    IconsBitmapSicherstellen();
    int r = 0;
    const int n = GleisBildNr;
    switch (GleisBildZeilenRegel(n)) {
    case TZeilenRegel::Stellung:
      r = (Stellung == 1 ? 21 : 0) + (FahrstrasseGesetzt ? 42 : 0) + (Besetzt ? 84 : 0);
      break;
    case TZeilenRegel::FahrstrasseStellung:
      if (FahrstrasseGesetzt) r = 42 + (FahrstrasseStellung == 1 ? 21 : 0);
      else r = Stellung == 1 ? 21 : 0;
      if (Besetzt) r += 84;
      break;
    case TZeilenRegel::Starttaste:
      if (AufDemHauptfenster()) {
        if (AblaufProgrammName.isEmpty()) {
          r = 0;
          KlartextHinweis(this, "Noch kein Ablaufsteuerungs-Programm zugewiesen");
        } else if (Stellung == 0) {
          r = 42;
          KlartextHinweis(this, AblaufProgrammName);
        } else if (Stellung == 1) {
          r = 84;
          KlartextHinweis(this, AblaufProgrammName + " Gestartet");
        } else if (Stellung == 2) {
          r = 126;
          KlartextHinweis(this, "Es sind nur 2 Programme zugleich möglich");
        }
      }
      break;
    case TZeilenRegel::NurNull:
      break;
    }
    p.drawImage(QRect(0, 0, 20, 20), IconsBitmap, QRect(BildX, BildY + r, 20, 20));
    if (GleisKontaktNrAnzeigen) NummerZeichnen(p, 5, 4, QString::number(GleisKontaktNr));
    if (MagnetArtikelNrAnzeigen && Art > ArtGleis) NummerZeichnen(p, 2, 4, QString::number(MagnetArtNr));
    if (WeicheGesperrt) {
      p.setPen(QPen(Qt::red, 1));
      p.drawLine(5, 5, W - 5, H - 5);
      p.drawLine(5, H - 5, W - 5, 5);
    }
  } else {
    LokAnzeigeZeichnen(p);
  }
  if (DiagnoseMarkiert) {
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(1, 1, W - 1, 1);
    p.drawPolyline(QPolygon({QPoint(W - 1, H - 1), QPoint(1, H - 1), QPoint(1, 1)}));
  }
  if (AuswahlMarkiert) {
    p.setPen(QPen(Qt::red, 1));
    p.drawPolyline(QPolygon({QPoint(0, 0), QPoint(19, 0), QPoint(19, 19), QPoint(0, 19), QPoint(0, 0)}));
  }
}

void TGleisBildElement::AuswahlAufhebenAlle() {
  for (TGleisBildElement *e : Lebende())
    if (e->AuswahlMarkiert) {
      e->AuswahlMarkiert = false;
      e->update();
    }
}

// ---- mouse ----

bool TGleisBildElement::AuswahlBedienen() {
  struct TFlag { bool *Flag; TAuswahlAnfrage Anfrage; };
  const TFlag flags[] = {
      {&AuswahlHaltestelleMagnetArt, TAuswahlAnfrage::HaltestelleMagnetArt},
      {&AuswahlHaltestelleKontakt, TAuswahlAnfrage::HaltestelleKontakt},
      {&AuswahlFolgeschaltung, TAuswahlAnfrage::Folgeschaltung},
      {&AuswahlZugFolgeMagnetArt, TAuswahlAnfrage::ZugFolgeMagnetArt},
      {&AuswahlZugdatenKontakt, TAuswahlAnfrage::ZugdatenKontakt},
      {&AuswahlZugdatenMagnetArt, TAuswahlAnfrage::ZugdatenMagnetArt},
  };
  for (const TFlag &f : flags) {
    if (!*f.Flag) continue;
    *f.Flag = false;
    GleisBildDienst().AuswahlUebernehmen(f.Anfrage, this);
    return true;
  }
  return false;
}

void TGleisBildElement::KontaktSimulation() {
  if (!GleisKontaktSimulation || GleisKontaktNr == 0 || Verbunden) return;
  GleisKontaktListe.SetKontakt(GleisKontaktNr, Besetzt ? 0 : 1);
}

void TGleisBildElement::MouseDownBetrieb(Qt::MouseButton Taste) {
  const QPoint popupOrt(x() + 50, y() + 50);
  switch (Art) {
  case ArtWeiche:
  case ArtSignal:
  case ArtKreuzungsweiche:
    if (Taste == Qt::LeftButton) {
      Stellen(Stellung == 1 ? 0 : 1);
    } else if (Taste == Qt::RightButton) {
      GleisBildDienst().UmkehrPanelZeigen(this, QPoint(x() + 20, y()));
    }
    break;
  case ArtStarttaste: {
    TAblaufPopupAuswahl a;
    const bool programm = !AblaufProgrammName.isEmpty();
    if (Taste == Qt::LeftButton) {
      if (programm && Stellung != 0) break;
      AktGleisBildElement = this;
      if (programm) {
        a.Starten = true;
        a.Loeschen = true;
        a.StartenText = AblaufProgrammName + " &Starten";
      }
      GleisBildDienst().AblaufPopup(this, a, popupOrt);
      update();
    } else if (Taste == Qt::RightButton && !programm) {
      AktGleisBildElement = this;
      a.Zuweisen = true;
      GleisBildDienst().AblaufPopup(this, a, popupOrt);
    }
    break;
  }
  case ArtBahnuebergangErste:
  case ArtBahnuebergangZweite:
    if (Taste == Qt::LeftButton) BahnuebergangSchalten(0, false);
    break;
  case ArtLokAnzeige:
    if (Taste == Qt::LeftButton) {
      if (HaltestelleNr != 999) {
        AktGleisBildElement = this;
        GleisBildDienst().GleisBildPopup(this, popupOrt);
      }
    } else if (Taste == Qt::RightButton) {
      KontaktSimulation();
    }
    break;
  default:
    if (Taste == Qt::RightButton) KontaktSimulation();
    break;
  }
}

void TGleisBildElement::MouseDownEntwurf() {
  if (NeuesElementTyp != 0) {
    MessageDlg("An dieser Stelle befindet sich schon ein Gleiselement !", mtInformation, mbOK);
    return;
  }
  GleisBildDienst().EditorPanelsVerbergen();
  int links = x() + 20;
  if (QWidget *host = parentWidget(); host && links > host->width() - 250)
    links = host->width() - 250;
  const QPoint ort(links, y() + 10);
  if (Art == ArtLokAnzeige) {
    GleisBildDienst().LokAnzeigeSettingsZeigen(this, ort);
  } else {
    GleisBildDienst().SettingsPanelZeigen(this, ort);
  }
}

void TGleisBildElement::mousePressEvent(QMouseEvent *e) {
  QWidget::mousePressEvent(e);
  if (FGeloescht) return;
  try {
    GleisBildDienst().UmkehrPanelVerbergen();
    if (AuswahlBedienen()) return;
    switch (GleisbildModus) {
    case 1:
      MouseDownBetrieb(e->button());
      break;
    case 2:
      MouseDownEntwurf();
      break;
    case 3:
      setCursor(Qt::PointingHandCursor);
      VerschiebenLeft = x();
      VerschiebenTop = y();
      VerschiebenPosX = PosX;
      VerschiebenPosY = PosY;
      VerschiebenAktiv = true;
      FZiehen = false;
      FZiehenStart = e->globalPosition().toPoint();
      FZiehenOrt = pos();
      break;
    case 4:
      if (AufDemHauptfenster()) {
        // only the palette's samples choose what to insert
        MessageDlg("An dieser Stelle befindet sich schon ein Gleiselement !", mtInformation, mbOK);
        break;
      }
      AuswahlAufhebenAlle();
      GleisBildDienst().ElementpanelAuswahlAufheben();
      AuswahlMarkiert = true;
      update();
      NeuesElementTyp = GleisBildNr;
      break;
    case 5:
      if (KontaktNrAuswahl != 0) {
        KontaktNrZiehen = !KontaktNrZiehen;
        SetGleisKontaktNr(KontaktNrAuswahl);
      }
      break;
    case 6:
      if (MagnetArtNrAuswahl != 0) SetMagnetArtNr(MagnetArtNrAuswahl);
      if (CentraleTyp == 3) KlartextHinweis(this, MagnetArtAuswahlText);
      break;
    default:
      break;
    }
  } catch (const std::exception &x) {
    MessageDlg(QString::fromUtf8(x.what()), mtError, mbOK);
  }
}

void TGleisBildElement::DragOver() {
  if (GleisbildModus == 5 && KontaktNrZiehen && KontaktNrAuswahl != 0)
    SetGleisKontaktNr(KontaktNrAuswahl);
}

void TGleisBildElement::mouseMoveEvent(QMouseEvent *e) {
  QWidget::mouseMoveEvent(e);
  if (FGeloescht) return;
  if (GleisbildModus == 3 && VerschiebenAktiv && (e->buttons() & Qt::LeftButton)) {
    setCursor(Qt::PointingHandCursor);
    FZiehen = true;
    raise();
    move(FZiehenOrt + (e->globalPosition().toPoint() - FZiehenStart));
    return;
  }
  if (GleisbildModus == 5 && KontaktNrZiehen && KontaktNrAuswahl != 0) {
    // the pressed element holds the mouse: find the element under the pointer
    QWidget *host = parentWidget();
    if (!host) return;
    const QPoint punkt = host->mapFromGlobal(e->globalPosition().toPoint());
    for (TGleisBildElement *x : GleisBildElemente())
      if (x->parentWidget() == host && x->isVisible() && x->geometry().contains(punkt)) {
        x->DragOver();
        break;
      }
  }
}

void TGleisBildElement::mouseReleaseEvent(QMouseEvent *e) {
  QWidget::mouseReleaseEvent(e);
  if (GleisbildModus == 3) {
    unsetCursor();
    if (FZiehen && VerschiebenAktiv && !FGeloescht) {
      FZiehen = false;
      try {
        VerschiebenBeenden();
      } catch (const std::exception &x) {
        MessageDlg(QString::fromUtf8(x.what()), mtError, mbOK);
      }
    }
    FZiehen = false;
  } else if (GleisbildModus == 5) {
    KontaktNrZiehen = false;
  }
}

namespace {
// Column (row) of a moved element's left (top) edge: the first cell whose successor starts right
// of Wert + 5; the last cell while the point still lies inside it; 0 beyond the grid.
int RasterIndex(int Wert, int Anzahl, bool Spalte) {
  for (int i = 1; i < Anzahl; ++i) {
    const int naechste = Spalte ? RasterPos[i + 1][1].x() : RasterPos[1][i + 1].y();
    if (Wert + 5 < naechste) return i;
  }
  const int letzte = Spalte ? RasterPos[Anzahl][1].x() : RasterPos[1][Anzahl].y();
  return Wert + 5 < letzte + 21 ? Anzahl : 0;
}
} // namespace

void TGleisBildElement::VerschiebenBeenden() {
  const int spalte = RasterIndex(x(), GleisBildSpalten, true);
  const int zeile = RasterIndex(y(), GleisBildZeilen, false);
  bool frei = spalte != 0 && zeile != 0;
  if (frei && Art == ArtLokAnzeige) frei = spalte <= 55 && ZellenFrei(spalte, zeile, Zellen());
  else if (frei) frei = GleisBild[spalte][zeile] == nullptr;
  if (!frei) {
    MessageDlg("An dieser Stelle befindet sich schon ein Gleiselement !", mtInformation, mbOK);
    move(VerschiebenLeft, VerschiebenTop);
    VerschiebenAktiv = false;
    return;
  }
  // every link to the element goes, also those of neighbours at its old place
  for (int d = 1; d <= 8; ++d) Nachbar(d) = nullptr;
  VerweiseAufElementLoeschen(this);
  ElementAustragen(this);
  move(RasterPos[spalte][zeile]);
  PosX = spalte;
  PosY = zeile;
  ElementEintragen(this);
  EigeneNachbarnSetzen(this);
  VerschiebenAktiv = false;
  GleisplanGeaendert = true;
}
