#pragma once
// The windows on the message bus (core/Bus.h): every one of the program's windows is a receiver
// from its creation to its end, so the broadcast order is the windows' creation order.
//
// Threading: main thread only (asserted in debug builds).

#include "core/Bus.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QScrollArea;
class TFensterAnpassung;

// Base of the program's 29 windows: a top-level window that takes part in the bus from its
// creation to its end.
//
// Windows fit the screen. Each time a window is shown, and each time the program moves or resizes
// it while it is shown, its frame is kept within the free area of its screen with its title bar on
// it: a window that fits keeps its place, moved inside as little as possible; a window whose
// content needs more room than the free area is made as large as the free area (no larger than it
// was given) and its content scrolls, at the size and with the layout it was made for. Until the
// window manager has framed a window it is not moved (its frame is not known yet); it is fitted
// once the window system reports it on the screen, however long after the show that comes, and
// again when the free area of the screen changes. The watch that follows the window manager's
// placement lasts from the show until a second after the window was fitted on the screen or after
// the fitting's last move; a move that answers a place the program or the fitting asked for is
// the manager's whenever it comes; the user's own moves and resizes stay as they are. A window
// the program or the user placed is fitted from that place each time it is shown; one nobody
// placed, from where the window manager put it when it was shown before.
//
// A window's menu bar and status bar (LeistenSetzen) stay in view: once the content scrolls they
// are the window's, across its whole width at its top and bottom, and only the rest scrolls
// between them.
//
// A stored window place (the project file's) keeps EigenerPlatz: what the program or the user
// gave the window, never what was done only to fit the screen.
class TFenster : public QWidget, public TNachrichtEmpfaenger {
  Q_OBJECT
public:
  // Name: the instance name ("KalvatronForm"); Caption: the window caption.
  TFenster(const QString &Name, const QString &Caption, QWidget *Eltern = nullptr);
  ~TFenster() override;

  // Receives a bus message; a window dispatches the numbers it handles to its Message<NAME> /
  // MessageRecieve<NAME> methods and ignores the rest.
  void NachrichtEmpfangen(const TNachricht &N) override;
  QString EmpfaengerName() const override;

  // The window's own place: its frame's top-left corner (as pos()) and its size (as size()), as
  // the program or the user last set them. Neither a move or resize made only to fit the screen
  // nor the window manager's placement right after a show changes it.
  QRect EigenerPlatz() const;
  QPoint EigenerOrt() const { return EigenerPlatz().topLeft(); }

  // The widget the window's controls live on: the window itself, or the scrolled content once the
  // window has been made smaller than its content. Its size is the size the controls are laid out
  // for; a control added to the window later moves onto it by itself. Where the window places its
  // menu bar and status bar itself, the content keeps their strips at its top and bottom, under
  // the bars, so its controls keep their places; a bar its layout placed leaves no strip.
  QWidget *Flaeche() const;
  // The window's menu bar (Oben) and status bar (Unten), either may be null; given before the
  // window is first shown. Until the content scrolls the window or its layout places them as
  // before; from then on they stay on the window itself, across its width, at the heights they
  // had (a bar taken out of the layout at the height it asks for).
  void LeistenSetzen(QWidget *Oben, QWidget *Unten);
  // Places one of the window's bars: at Ort (in Flaeche's coordinates) while the content does not
  // scroll; once it scrolls, across the window at its top or bottom, Ort giving only its height.
  void LeisteAnordnen(QWidget *Leiste, const QRect &Ort);
  // Whether the content scrolls (the window was made smaller than its content once).
  bool InhaltRollt() const { return FBereich != nullptr; }
  // Scrolls the content, where it scrolls, as little as needed for the control K (one of the
  // window's) to be in the window's view.
  void InDenBlick(QWidget *K);
  // In a resizeEvent: whether the resize is none the program or the user made (the window fitted
  // to the screen, placed by the window manager after a show, or its scrolled content laid out
  // anew). A window that keeps its size somewhere leaves such a resize alone.
  bool NurEingepasst() const;

protected:
  // The smallest size the content is laid out for without cutting a control off: the window's own
  // minimum where it sets one (with a layout, also the layout's), else as far as its controls
  // reach (with the status bar's strip below them), never beyond the largest size the program gave
  // it. A window that lays itself out in its resizeEvent may give its own. In Flaeche's
  // coordinates: with the strips of the bars the window places itself, without a bar its layout
  // placed once the content scrolls.
  virtual QSize InhaltMindestGroesse() const;
  // The largest size the program has given the window (its size as built, where the program never
  // made it larger): the size a window that lays itself out was drawn for.
  QSize VorgegebeneGroesse() const;

private:
  friend class TFensterAnpassung;
  // The content has a new size: the window lays its controls out again (its resizeEvent runs).
  void FlaecheNeuAnordnen(const QSize &Vorher);
  TFensterAnpassung *FAnpassung = nullptr;
  QScrollArea *FBereich = nullptr;
  QWidget *FInhalt = nullptr;
};

// The top-left corner for a frame Rahmen that puts it inside Verfuegbar: moved as little as
// possible; a frame wider or higher than the area starts at its left or top edge.
QPoint RahmenImBildschirm(const QRect &Rahmen, const QRect &Verfuegbar);

// The screen's window list in creation order.
const QList<TFenster *> &FensterListe();

// The widget the controls of W live on (TFenster::Flaeche), W itself for any other widget.
QWidget *FlaecheVon(QWidget *W);
