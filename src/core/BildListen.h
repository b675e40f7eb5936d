#pragma once
// The picture lists of the main window that the panels and the track elements draw from. The main
// window owns them, draws them at its creation and registers them at the end of it; until then
// and from the start of its destruction HauptfensterBilder() is nullptr, and whoever draws from
// them falls back to its own picture (or none).
//
// Threading: main thread only.

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <functional>
#include <memory>

// ---- A list of equally sized pictures addressed by index (the window's image lists) ----
class TKalvatronBildListe {
public:
  TKalvatronBildListe(int Breite = 16, int Hoehe = 16) : FBreite(Breite), FHoehe(Hoehe) {}
  int Breite() const { return FBreite; }
  int Hoehe() const { return FHoehe; }
  // Sets the picture size; the list is emptied.
  void GroesseSetzen(int Breite, int Hoehe);
  int Anzahl() const { return int(FBilder.size()); }
  // Picture i, a null pixmap for an index outside the list.
  QPixmap Bild(int i) const;
  QIcon Symbol(int i) const;
  // Appends a picture (scaled to the list's size when it differs); gives its index.
  int Hinzufuegen(const QPixmap &Bild);
  // Appends a picture that Zeichnen draws when it is first asked for (Bild, or a Symbol painted
  // or asked for a pixmap), scaled as Hinzufuegen scales; Zeichnen must give a non-null picture.
  int HinzufuegenBeiBedarf(std::function<QPixmap()> Zeichnen);
  void Ersetzen(int i, const QPixmap &Bild);
  void Leeren() { FBilder.clear(); }

  // One picture, drawn or still to be drawn; shared with the symbols made of it.
  struct TEintrag {
    std::function<QPixmap()> Zeichnen; // empty once drawn
    QPixmap Bild;
    int Breite, Hoehe;
    const QPixmap &Fertig();
  };

private:
  int FBreite, FHoehe;
  QList<std::shared_ptr<TEintrag>> FBilder;
};

// The main window's four lists.
struct THauptfensterBilder {
  // Tool-bar glyphs; the numbers below 50 are also the plan's (number displays, signal buttons).
  TKalvatronBildListe SpeedBtnPanelImageList{20, 20};
  // The switch pictures.
  TKalvatronBildListe TastenImageList{20, 20};
  // The glyphs of the loco panels and the loco bar.
  TKalvatronBildListe ZugImageList{16, 16};
  // One thumbnail per loco panel, in ZugListe order.
  TKalvatronBildListe LokbildImageList{76, 18};
};

// The registered lists, nullptr without a main window.
THauptfensterBilder *HauptfensterBilder();
// Registers the lists (the main window); nullptr takes them back.
void HauptfensterBilderSetzen(THauptfensterBilder *Bilder);
