#include "gleisbild/GleisBildZustand.h"

#include "gleisbild/GleisBildElement.h"

#include <QMap>

qint32 GleisbildModus = 0;
qint32 NeuesElementTyp = 0;
QPointer<TGleisBildElement> AktGleisBildElement;
bool GleisKontaktNrGeaendert = false;
bool MagnetArtNrGeaendert = false;
qint32 KontaktNrAuswahl = 0;
qint32 MagnetArtNrAuswahl = 0;
QString MagnetArtAuswahlText;
bool KontaktNrZiehen = false;
bool VerschiebenAktiv = false;
qint32 VerschiebenLeft = 0, VerschiebenTop = 0, VerschiebenPosX = 0, VerschiebenPosY = 0;
qint32 FolgeschaltungZeile = 0;

TGleisBildDienste GleisBildDienste;
QString GleisBildLetzterStatus;

void GleisBildStatus(const QString &Text) {
  GleisBildLetzterStatus = Text;
  if (GleisBildDienste.Statuszeile) GleisBildDienste.Statuszeile(Text);
}

namespace {
QMap<int, std::function<void(TGleisBildElement *)>> &Beobachter() {
  static QMap<int, std::function<void(TGleisBildElement *)>> b;
  return b;
}
int NaechsteBeobachterNummer = 1;
} // namespace

int ElementEntferntBeobachten(std::function<void(TGleisBildElement *)> B) {
  const int nr = NaechsteBeobachterNummer++;
  Beobachter().insert(nr, std::move(B));
  return nr;
}

void ElementEntferntBeobachtungEnde(int Nummer) { Beobachter().remove(Nummer); }

void ElementEntferntMelden(TGleisBildElement *Element) {
  if (AktGleisBildElement == Element) AktGleisBildElement = nullptr;
  const auto kopie = Beobachter(); // a listener may end its watch meanwhile
  for (const auto &b : kopie)
    if (b) b(Element);
}

void GleisBildZustandInitialisieren() {
  GleisbildModus = 0;
  NeuesElementTyp = 0;
  AktGleisBildElement = nullptr;
  GleisKontaktNrGeaendert = false;
  MagnetArtNrGeaendert = false;
  KontaktNrAuswahl = 0;
  MagnetArtNrAuswahl = 0;
  MagnetArtAuswahlText.clear();
  KontaktNrZiehen = false;
  VerschiebenAktiv = false;
  VerschiebenLeft = VerschiebenTop = VerschiebenPosX = VerschiebenPosY = 0;
  FolgeschaltungZeile = 0;
  GleisBildLetzterStatus.clear();
}
