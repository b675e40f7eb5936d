#include "gleisbild/BlockAnzeige.h"

#include "core/BildListen.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "haltestellen/Haltestelle.h"
#include "plattform/Dialoge.h"

#include <QFontMetrics>
#include <QPainter>
#include <QToolButton>

TBlockAnzeigeDienste BlockAnzeigeDienste;

namespace {

QFont AnzeigeSchrift(bool Fett) {
  QFont f("Arial");
  f.setPixelSize(11);
  f.setBold(Fett);
  return f;
}

void NummerZeichnen(QPainter &p, int x, int y, const QString &Text) {
  const QFont f = AnzeigeSchrift(true);
  p.setFont(f);
  const QFontMetrics m(f);
  const QRect r(x, y, m.horizontalAdvance(Text), m.height());
  p.fillRect(r, Qt::white);
  p.setPen(Qt::red);
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop, Text);
}

void LinksHinweis(TGleisBildElement *Anzeige, const QString &Text) {
  if (Anzeige && Anzeige->ImageLinks) Anzeige->ImageLinks->setToolTip(Text);
}

} // namespace

int BlockAnzeigeMittigX(int x0, int TextBreite, int ElementBreite) {
  return TextBreite < ElementBreite ? x0 + (80 - TextBreite) / 2 : x0 + 2;
}

int BlockAnzeigeTextBasis(int LokAnzeigeArt) { return LokAnzeigeArt == 0 ? 1 : 20; }

int BlockAnzeigeRichtungX(int LokAnzeigeArt, int ElementBreite, int Fahrtrichtung) {
  const int x0 = BlockAnzeigeTextBasis(LokAnzeigeArt);
  if (Fahrtrichtung == 0) return x0 + 1;
  // a plain display is 83 wide: x0 + 82 would lie on its right edge, outside what is drawn
  return qMin(x0 + 82, ElementBreite - 2);
}

void BlockAnzeigeZeichnen(QPainter &p, TGleisBildElement &e) {
  const int W = e.width(), H = e.height();
  const int art = e.LokAnzeigeArt;
  // background (the fill of the whole inside), frame
  p.fillRect(QRect(1, 1, W - 2, H - 2), e.FahrstrasseGesetzt ? Qt::yellow : Qt::white);
  p.setPen(QPen(e.Besetzt ? Qt::red : Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  if (art == 0) p.drawRect(QRect(0, 0, W - 1, H - 1));
  else p.drawRect(QRect(20, 0, W - 41, H - 1));
  const int x0 = BlockAnzeigeTextBasis(art);
  const QFont f = AnzeigeSchrift(false);
  p.setFont(f);
  p.setPen(Qt::black);
  const QFontMetrics m(f);
  auto TextBei = [&](int x, const QString &t) {
    p.drawText(QRect(x, 2, W, H), Qt::AlignLeft | Qt::AlignTop, t);
  };
  auto Mittig = [&](const QString &t) { TextBei(BlockAnzeigeMittigX(x0, m.horizontalAdvance(t), W), t); };

  THaltestelle *h = e.HaltestelleNr != 999 ? HaltestelleNachNr(e.HaltestelleNr) : nullptr;
  if (TZug *zug = e.ZugZeiger.data()) {
    THauptfensterBilder *bilder = HauptfensterBilder();
    if (LokAnzeigeEinstellung == "LokbilderAnzeigen" && bilder) {
      const QPixmap bild = bilder->LokbildImageList.Bild(zug->ZugIndex);
      if (!bild.isNull()) p.drawPixmap(x0 + 4, 1, bild);
    } else {
      Mittig(zug->ZugName);
    }
    if (h) {
      e.setToolTip(h->HaltestelleName + " " + zug->ZugName);
      p.setPen(QPen(h->WarteZeitAbgelaufen ? QColor(Qt::green) : QColor(Qt::magenta), 3));
      const int x = BlockAnzeigeRichtungX(art, W, h->Fahrtrichtung);
      p.drawLine(x, 1, x, 19);
      p.setPen(Qt::black);
    }
  } else if (!e.DurchfahrtZug.isEmpty() || !e.HaltZug.isEmpty()) {
    auto Pfeil = [&](const QString &n) { return e.FahrtRichtungPfeil == 7 ? "<-" + n : n + "->"; };
    if (!e.DurchfahrtZug.isEmpty()) {
      e.setToolTip("Zug " + e.DurchfahrtZug + " fährt durch");
      Mittig(Pfeil(e.DurchfahrtZug));
    }
    if (!e.HaltZug.isEmpty()) {
      e.setToolTip("Zug " + e.HaltZug + " hält");
      TextBei(x0 + 2, Pfeil(e.HaltZug));
    }
  } else if (h) {
    Mittig(h->HaltestelleName);
    if (h->HaltestelleHierNichtFahren && (art == 0 || art == 1)) {
      p.setPen(QPen(Qt::red, 2));
      const int l = art == 0 ? 0 : 20, r = art == 0 ? W : W - 20;
      p.drawLine(l, 0, r, H);
      p.drawLine(l, H, r, 0);
    }
    e.setToolTip(QString());
  }
  if (GleisKontaktNrAnzeigen) NummerZeichnen(p, art == 0 ? 25 : 55, 4, QString::number(e.GleisKontaktNr));
  if (MagnetArtikelNrAnzeigen) {
    switch (art) {
    case 0: NummerZeichnen(p, 25, 4, QString::number(e.MagnetArtNr)); break;
    case 1:
      NummerZeichnen(p, 25, 4, QString::number(e.MagnetArtNr0));
      NummerZeichnen(p, 90, 4, QString::number(e.MagnetArtNr1));
      break;
    case 2: NummerZeichnen(p, 92, 4, QString::number(e.MagnetArtNr1)); break;
    default: NummerZeichnen(p, 25, 4, QString::number(e.MagnetArtNr0)); break;
    }
  }
}

void BlockAnzeigeSignalTasteMitHaltestelle(TGleisBildElement *e, int Tag) {
  if (!e || (Tag != 0 && Tag != 1)) return;
  TZug *zug = e->ZugZeiger.data();
  // without a train on the display the click only toggles the signal (the offer is kept)
  if (!zug) return;
  const bool links = Tag == 0;
  qint32 &angebotHalt = links ? e->FahrstrasseHaltestelleNr0 : e->FahrstrasseHaltestelleNr1;
  qint32 &angebotNr = links ? e->FahrstrasseNr0 : e->FahrstrasseNr1;
  THaltestelle *eigene = HaltestelleNachNr(e->HaltestelleNr);

  if (angebotHalt != 999 || angebotNr != 999) {
    THaltestelle *start = HaltestelleNachNr(angebotHalt);
    TFahrstrasse *f = FahrstrasseNachNr(angebotHalt, angebotNr);
    if (!f || !start) {
      // the offered route no longer exists
      angebotHalt = angebotNr = 999;
      LinksHinweis(e, "Signal");
      return;
    }
    if (!BlockAnzeigeDienste.FahrstrasseMoeglich) return;
    QStringList gruende;
    BlockAnzeigeDienste.FahrstrasseMoeglich(f, gruende);
    if (!gruende.isEmpty()) {
      angebotHalt = angebotNr = 999;
      LinksHinweis(start->HaltestelleElement.data(), "Signal");
      MessageDlg(f->FahrstrasseName + " ist nicht mehr frei !!", mtConfirmation, mbOK);
      return;
    }
    if (links) e->SetSignalLinks(e->Stellung0 == 1 ? 0 : 1);
    const QList<QPointer<TZugDaten>> daten = f->ZugDatenListe;
    for (const QPointer<TZugDaten> &zd : daten) {
      if (!zd || !zd->Zug || zd->Zug->Adresse != zug->Adresse) continue;
      f->AktuelleZugDaten = zd;
      if (BlockAnzeigeDienste.FahrstrasseSetzen) BlockAnzeigeDienste.FahrstrasseSetzen(f);
      zug->SetZugStatus(1);
      start->HaltestelleBelegt = true;
      if (BlockAnzeigeDienste.FahrstrasseStarten) BlockAnzeigeDienste.FahrstrasseStarten(f, 0);
      LinksHinweis(start->HaltestelleElement.data(), "Fahrstraße gesetzt");
      zug->SetZugStatus(2);
      zug->LetzteHaltestelle = start->HaltestelleNr;
      zug->LetzteFahrstrasse = f->FahrstrasseNr;
      FahrzeugDienst().ZugZeileAktualisieren(zug);
      if (e->IstGeloescht() || e->ZugZeiger.data() != zug) break;
    }
    angebotHalt = angebotNr = 999;
    return;
  }
  if (eigene && eigene->ReservierteFahrstrasse) {
    TFahrstrasse *f = eigene->ReservierteFahrstrasse.data();
    if (BlockAnzeigeDienste.FahrstrasseStarten) BlockAnzeigeDienste.FahrstrasseStarten(f, 0);
    LinksHinweis(e, "Fahrstraße gesetzt");
    zug->SetZugStatus(2);
    zug->LetzteHaltestelle = eigene->HaltestelleNr;
    zug->LetzteFahrstrasse = f->FahrstrasseNr;
    FahrzeugDienst().ZugZeileAktualisieren(zug);
  }
}

void BlockAnzeigeDiensteInstallieren() {
  if (!GleisBildDienste.SignalTasteMitHaltestelle)
    GleisBildDienste.SignalTasteMitHaltestelle = BlockAnzeigeSignalTasteMitHaltestelle;
}

// ---- trains on the display ----

void TGleisBildElement::ZugZuweisen(int Index) {
  BlockAnzeigeDiensteInstallieren();
  if (Index < 0 || Index >= ZugListe.size() || !ZugListe[Index]) return;
  TZug *zug = ZugListe[Index];
  ZugZeiger = zug;
  zug->HaltestelleNr = HaltestelleNr;
  zug->AktuellerKontakt = GleisKontaktNr;
  FahrzeugDienst().ZugVerfolgungHinzufugen(zug);
  update();
}

void TGleisBildElement::ZugEntfernen(bool Ausfuehren, bool Fragen) {
  TZug *zug = ZugZeiger.data();
  if (!zug) return;
  if (Fragen) {
    const THaltestelle *h = HaltestelleNachNr(HaltestelleNr);
    QString text = "Zug : " + zug->ZugName + " wird aus Haltestelle " +
                   (h ? h->HaltestelleName : QString()) + " entfernt";
    if (zug->ExterneKontrolle)
      text += "\rZug war unter Externe Kontrolle : Virt Addr " + QString::number(zug->VirtuelleAdresse);
    Ausfuehren = MessageDlg(text, mtConfirmation, mbYesNo) == mrYes;
    // the box may have let the train or the display go
    zug = ZugZeiger.data();
    if (!zug || IstGeloescht()) return;
  }
  if (!Ausfuehren) return;
  zug->ExterneKontrolle = false;
  zug->HaltestelleNr = 999;
  FahrzeugDienst().ZugVerfolgungEntfernen(zug);
  zug->Neuzeichnen();
  ZugZeiger = nullptr;
  FahrstrasseHaltestelleNr0 = FahrstrasseNr0 = FahrstrasseHaltestelleNr1 = FahrstrasseNr1 = 999;
  SetSignalLinks(0);
  SetSignalRechts(0);
  update();
}
