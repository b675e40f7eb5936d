#include "core/BildListen.h"

#include <QIconEngine>
#include <QPainter>

namespace {
THauptfensterBilder *Registriert = nullptr;

QPixmap Angepasst(const QPixmap &Bild, int Breite, int Hoehe) {
  if (Bild.isNull() || (Bild.width() == Breite && Bild.height() == Hoehe)) return Bild;
  return Bild.scaled(Breite, Hoehe, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The symbol of a picture not drawn yet: it draws the picture at its first use and from then on
// answers as the symbol made of the drawn picture would.
class TBeiBedarfSymbol : public QIconEngine {
public:
  explicit TBeiBedarfSymbol(std::shared_ptr<TKalvatronBildListe::TEintrag> Eintrag) : FEintrag(std::move(Eintrag)) {}
  void paint(QPainter *Maler, const QRect &Rechteck, QIcon::Mode Modus, QIcon::State Zustand) override {
    Symbol().paint(Maler, Rechteck, Qt::AlignCenter, Modus, Zustand);
  }
  QSize actualSize(const QSize &Groesse, QIcon::Mode Modus, QIcon::State Zustand) override {
    return Symbol().actualSize(Groesse, Modus, Zustand);
  }
  QPixmap pixmap(const QSize &Groesse, QIcon::Mode Modus, QIcon::State Zustand) override {
    return Symbol().pixmap(Groesse, 1.0, Modus, Zustand);
  }
  QPixmap scaledPixmap(const QSize &Groesse, QIcon::Mode Modus, QIcon::State Zustand, qreal Skala) override {
    // Groesse is in device pixels here, QIcon::pixmap takes it in logical ones.
    return Symbol().pixmap(Skala > 0 ? Groesse / Skala : Groesse, Skala, Modus, Zustand);
  }
  QList<QSize> availableSizes(QIcon::Mode Modus, QIcon::State Zustand) override {
    return Symbol().availableSizes(Modus, Zustand);
  }
  bool isNull() override { return false; }
  QIconEngine *clone() const override { return new TBeiBedarfSymbol(*this); }
  QString key() const override { return QStringLiteral("TBeiBedarfSymbol"); }

private:
  const QIcon &Symbol() {
    if (FSymbol.isNull()) FSymbol = QIcon(FEintrag->Fertig());
    return FSymbol;
  }
  std::shared_ptr<TKalvatronBildListe::TEintrag> FEintrag;
  QIcon FSymbol;
};
} // namespace

const QPixmap &TKalvatronBildListe::TEintrag::Fertig() {
  if (Zeichnen) {
    Bild = Angepasst(Zeichnen(), Breite, Hoehe);
    Zeichnen = nullptr;
  }
  return Bild;
}

THauptfensterBilder *HauptfensterBilder() { return Registriert; }

void HauptfensterBilderSetzen(THauptfensterBilder *Bilder) { Registriert = Bilder; }

void TKalvatronBildListe::GroesseSetzen(int Breite, int Hoehe) {
  FBreite = Breite;
  FHoehe = Hoehe;
  FBilder.clear();
}

QPixmap TKalvatronBildListe::Bild(int i) const {
  return (i >= 0 && i < FBilder.size()) ? FBilder[i]->Fertig() : QPixmap();
}

QIcon TKalvatronBildListe::Symbol(int i) const {
  if (i < 0 || i >= FBilder.size()) return QIcon();
  const std::shared_ptr<TEintrag> &e = FBilder[i];
  if (e->Zeichnen) return QIcon(new TBeiBedarfSymbol(e));
  return e->Bild.isNull() ? QIcon() : QIcon(e->Bild);
}

int TKalvatronBildListe::Hinzufuegen(const QPixmap &Bild) {
  FBilder.append(std::make_shared<TEintrag>(TEintrag{nullptr, Angepasst(Bild, FBreite, FHoehe), FBreite, FHoehe}));
  return int(FBilder.size()) - 1;
}

int TKalvatronBildListe::HinzufuegenBeiBedarf(std::function<QPixmap()> Zeichnen) {
  FBilder.append(std::make_shared<TEintrag>(TEintrag{std::move(Zeichnen), QPixmap(), FBreite, FHoehe}));
  return int(FBilder.size()) - 1;
}

void TKalvatronBildListe::Ersetzen(int i, const QPixmap &Bild) {
  if (i < 0 || i >= FBilder.size()) return;
  // A new entry: symbols made of the old picture keep showing it.
  FBilder[i] = std::make_shared<TEintrag>(
      TEintrag{nullptr, Bild.scaled(FBreite, FHoehe, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), FBreite, FHoehe});
}
