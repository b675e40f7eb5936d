#pragma once
// The loco bar: the main window's panel LokBtnPanel with 12 buttons (TLokTaste), each showing one
// train of the current page of LokLeisteListe (the trains not in the cabinet) with its picture,
// name, a stop and a light button. A click on the picture shows or hides the train's control
// panel. The bar pages through LokLeisteListe 12 at a time (LokLeisteErste, LokLeisteLetzte:
// 1-based positions of the page's first and last train; program-wide, core/HauptfensterDaten.h).
//
// The main window keeps the bar's controls; TLokLeiste binds to them: it creates the 12 buttons on
// the bar, drives the two page buttons and lets the user drag the bar. The main window creates it
// once at its creation (step 5 of its creation):
//
//   LokLeiste = new TLokLeiste(LokBtnPanel, SpeedBLokPanelPlus, SpeedBLokPanelMinus);
//   for (int n = 1; n <= 12; ++n) LokTaste[n] = LokLeiste->LokTaste(n);
//
// and places LokBtnPanel itself (5 pixels above the status bar, as wide as the drawing area,
// the page buttons 25 pixels from its right edge). The free functions below act on the bar bound
// last (the main window's).
//
// Threading: main thread only.

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <array>

#include "fahrzeuge/Zug.h"

class QLabel;
class QToolButton;

class TLokTaste : public QFrame {
  Q_OBJECT
public:
  // A button "LokTaste" + Tag on the bar; hidden until filled.
  TLokTaste(QWidget *Eltern, int Tag);

  int Tag;
  // The train shown, nullptr for an empty button.
  QPointer<TZug> ZugZeiger;

  TLokBildAnzeige *LokBild;       // "LokBild": stretched, proportional; click = LokBildClick
  QToolButton *LokStopBtn;        // "LokStopBtn", hint "Stop Lok"
  QToolButton *SpeedButtonLicht;  // "SpeedButtonLicht", hint "Licht An - Aus"
  QLabel *LokLabel;               // "LokLabel": the train's name ("Keine Lok" until filled)
  QLabel *ZugverfolgungLabel;     // "ZugverfolgungLabel": "<--->"
  QLabel *ZugVerbundenLabel;      // "ZugVerbundenLabel": red, created hidden

  // Handlers.
  void LokBildClick();
  void LokStopBtnClick();
  void LichtBtnClick();
};

class TLokLeiste : public QObject {
  Q_OBJECT
public:
  // Binds to the bar and its page buttons (either may be nullptr in a test), creates the 12
  // buttons on the bar and becomes the bar the free functions act on.
  TLokLeiste(QFrame *LokBtnPanel, QToolButton *Plus, QToolButton *Minus);
  ~TLokLeiste() override;

  QFrame *LokBtnPanel() const { return FPanel; }
  // Button n = 1..12, nullptr otherwise.
  TLokTaste *LokTaste(int n) const { return (n >= 1 && n <= 12) ? FTasten[n] : nullptr; }

  // Rebuilds the 12 buttons for the current page.
  void LokLeisteAufbauen();
  // Sizes and fills one button from its ZugZeiger.
  void LokTasteFuellen(TLokTaste *Taste);
  // Page buttons: next page (the upper) and previous page (the lower).
  void SpeedBLokPanelPlusClick();
  void SpeedBLokPanelMinusClick();

  // The bar the free functions act on (the last bound), nullptr when none.
  static TLokLeiste *Aktuell();

protected:
  // LokBtnPanelMouseMove: the user drags the bar with the left button.
  bool eventFilter(QObject *Objekt, QEvent *Ereignis) override;

private:
  QPointer<QFrame> FPanel;
  QPointer<QToolButton> FPlus, FMinus;
  std::array<TLokTaste *, 13> FTasten{};
  QPoint FZiehStart;
  bool FZiehen = false;
};

// The bar of the main window (TLokLeiste::Aktuell()); nothing when there is none.
void LokLeisteAufbauen();
void SpeedBLokPanelPlusClick();
void SpeedBLokPanelMinusClick();

// Before the plan editor: every train of ZugListe remembers whether its panel is shown
// (Sichtbar) and its panel is hidden.
void ZugeVerstecken();
// After the plan editor: every train's panel is shown when Sichtbar, else hidden.
void ZugeAnzeigen();
