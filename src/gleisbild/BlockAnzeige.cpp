#include "gleisbild/BlockAnzeige.h"

#include "core/BildListen.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBildDienst.h"
#include "gleisbild/GleisBildElement.h"
#include "plattform/Dialoge.h"
#include "plattform/Klartext.h"

#include <QFontMetrics>
#include <QPainter>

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

} // namespace

TBlockAnzeigeText BlockAnzeigeTextEinpassen(const QString &Text, int GroessePx) {
  TBlockAnzeigeText t{AnzeigeSchrift(false), Text};
  // Arial is not everywhere: a wider face in its place would run a long name under the signal
  // buttons, so such a name gets a smaller size, and is cut only when even that is too wide.
  for (int px = GroessePx; px >= BlockAnzeigeKleinsteSchrift; --px) {
    t.Schrift.setPixelSize(px);
    if (QFontMetrics(t.Schrift).horizontalAdvance(Text) <= BlockAnzeigeTextBreite) return t;
  }
  t.Text = QFontMetrics(t.Schrift).elidedText(Text, Qt::ElideRight, BlockAnzeigeTextBreite);
  return t;
}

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
  auto TextBei = [&](int x, const QString &t) {
    const TBlockAnzeigeText Passend = BlockAnzeigeTextEinpassen(t);
    p.setFont(Passend.Schrift);
    p.drawText(QRect(x, 2, W, H), Qt::AlignLeft | Qt::AlignTop, Passend.Text);
    p.setFont(f);
  };
  auto Mittig = [&](const QString &t) {
    const TBlockAnzeigeText Passend = BlockAnzeigeTextEinpassen(t);
    TextBei(BlockAnzeigeMittigX(x0, QFontMetrics(Passend.Schrift).horizontalAdvance(Passend.Text), W), t);
  };

  const THaltestellenAngaben h =
      e.HaltestelleNr != 999 ? GleisBildDienst().HaltestellenAngaben(e.HaltestelleNr) : THaltestellenAngaben();
  if (TZug *zug = e.ZugZeiger.data()) {
    THauptfensterBilder *bilder = HauptfensterBilder();
    if (LokAnzeigeEinstellung == "LokbilderAnzeigen" && bilder) {
      const QPixmap bild = bilder->LokbildImageList.Bild(zug->ZugIndex);
      if (!bild.isNull()) p.drawPixmap(x0 + 4, 1, bild);
    } else {
      Mittig(zug->ZugName);
    }
    if (h.Vorhanden) {
      KlartextHinweis(&e, h.Name + " " + zug->ZugName);
      p.setPen(QPen(h.WarteZeitAbgelaufen ? QColor(Qt::green) : QColor(Qt::magenta), 3));
      const int x = BlockAnzeigeRichtungX(art, W, h.Fahrtrichtung);
      p.drawLine(x, 1, x, 19);
      p.setPen(Qt::black);
    }
  } else if (!e.DurchfahrtZug.isEmpty() || !e.HaltZug.isEmpty()) {
    auto Pfeil = [&](const QString &n) { return e.FahrtRichtungPfeil == 7 ? "<-" + n : n + "->"; };
    if (!e.DurchfahrtZug.isEmpty()) {
      KlartextHinweis(&e, "Zug " + e.DurchfahrtZug + " fährt durch");
      Mittig(Pfeil(e.DurchfahrtZug));
    }
    if (!e.HaltZug.isEmpty()) {
      KlartextHinweis(&e, "Zug " + e.HaltZug + " hält");
      TextBei(x0 + 2, Pfeil(e.HaltZug));
    }
  } else if (h.Vorhanden) {
    Mittig(h.Name);
    if (h.HierNichtFahren && (art == 0 || art == 1)) {
      p.setPen(QPen(Qt::red, 2));
      const int l = art == 0 ? 0 : 20, r = art == 0 ? W : W - 20;
      p.drawLine(l, 0, r, H);
      p.drawLine(l, H, r, 0);
    }
    KlartextHinweis(&e, QString());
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

// ---- trains on the display ----

void TGleisBildElement::ZugZuweisen(int Index) {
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
    const THaltestellenAngaben h = GleisBildDienst().HaltestellenAngaben(HaltestelleNr);
    QString text = "Zug : " + zug->ZugName + " wird aus Haltestelle " +
                   (h.Vorhanden ? h.Name : QString()) + " entfernt";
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
