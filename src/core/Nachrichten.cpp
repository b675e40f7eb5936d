#include "core/Nachrichten.h"

#include "plattform/Zeitbasis.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMargins>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>
#include <algorithm>

namespace {
QList<TFenster *> &Liste() {
  static QList<TFenster *> l;
  return l;
}

// The frame's widths around a window: its own once the window manager has framed it, else those
// of another framed window of the program of its kind (the frame is not known before the first
// showing; a maximised window's frame has no borders).
QMargins Rahmenbreiten(const QWidget *W) {
  if (const QWindow *F = W->windowHandle(); F && !F->frameMargins().isNull()) return F->frameMargins();
  QMargins Andere;
  for (const QWidget *A : QApplication::topLevelWidgets()) {
    if (A == W || !A->isVisible() || A->isMaximized() || A->isFullScreen()) continue;
    const QWindow *F = A->windowHandle();
    if (!F || F->frameMargins().isNull()) continue;
    if (A->windowType() == W->windowType()) return F->frameMargins();
    if (Andere.isNull()) Andere = F->frameMargins();
  }
  return Andere;
}

// How long the window manager's placement is awaited after a show.
constexpr qint64 WacheMs = 1000;
} // namespace

// Keeps one window within its screen and knows the window's own place.
//
// The place a window has is the program's (a move or resize of the program, also while the window
// is hidden), the window manager's (its placement right after a show), the user's (a drag or a
// resize later on) or this class's own (to fit the screen). The own place follows the program and
// the user only.
class TFensterAnpassung : public QObject {
public:
  explicit TFensterAnpassung(TFenster *W)
      : QObject(W), FFenster(W), FEigenOrt(W->pos()), FEigeneGroesse(W->size()), FLetztOrt(W->pos()),
        FLetzteGroesse(W->size()) {
    W->installEventFilter(this);
  }
  ~TFensterAnpassung() override { WacheBeenden(); }

  QRect EigenerPlatz() const {
    // A change since the last look was made by the program (nobody else moves a hidden window),
    // unless this class is fitting the window right now.
    if (FInAnpassung) return QRect(FEigenOrt, FEigeneGroesse);
    return QRect(FFenster->pos() != FLetztOrt ? FFenster->pos() : FEigenOrt,
                 FFenster->size() != FLetzteGroesse ? FFenster->size() : FEigeneGroesse);
  }
  // The largest size the program has given the window (invalid while it gave none).
  QSize GroessteVorgabe() const {
    if (FInAnpassung || FFenster->size() == FLetzteGroesse) return FGroessteVorgabe;
    return FGroessteVorgabe.isValid() ? FGroessteVorgabe.expandedTo(FFenster->size()) : FFenster->size();
  }
  // The window's own minimum, as it set it before its content scrolled (none for a window of
  // fixed size).
  QSize EigenesMinimum() const {
    if (FMinimumGemerkt) return FMinimum;
    const QSize m = FFenster->minimumSize();
    return m == FFenster->maximumSize() ? QSize() : m;
  }

  bool eventFilter(QObject *O, QEvent *E) override {
    if (O == FFenster->windowHandle()) {
      // On the screen now, its frame known: checked once more while the watch lasts.
      if (E->type() == QEvent::Expose && FScharf)
        QMetaObject::invokeMethod(this, [this] { Anpassen(); }, Qt::QueuedConnection);
      return false;
    }
    if (O == FFenster->FInhalt) {
      if (E->type() == QEvent::Resize) FFenster->FlaecheNeuAnordnen(static_cast<QResizeEvent *>(E)->oldSize());
      return false;
    }
    if (O != FFenster) return false;
    switch (E->type()) {
    case QEvent::Show:
      if (E->spontaneous()) break; // back from the task bar: no new show
      FScharf = true;
      WacheBeenden();
      if (QWindow *H = FFenster->windowHandle()) H->installEventFilter(this);
      FEnde = TZeitBasis::Instanz().Einmal(WacheMs, [this] {
        FEnde = 0;
        FScharf = false;
      });
      // After the window's own show handling, which may place it.
      QMetaObject::invokeMethod(this, [this] { Anpassen(); }, Qt::QueuedConnection);
      break;
    case QEvent::Hide:
      FScharf = false;
      WacheBeenden();
      break;
    case QEvent::Move:
    case QEvent::Resize: {
      // Set last: the window's own handler of this event runs next (nested events have run).
      bool Eingepasst = FInAnpassung || (E->spontaneous() && FScharf);
      if (E->type() == QEvent::Resize && FFenster->FBereich) FFenster->FBereich->setGeometry(FFenster->rect());
      // The program asking again for the place the window has as its own (where the window was
      // fitted to the screen) gives it no new place either.
      if (!FInAnpassung && !GeometrieGeaendert(E->spontaneous(), E->type() == QEvent::Move)) Eingepasst = true;
      FNurEingepasst = Eingepasst;
      break;
    }
    case QEvent::ChildAdded:
      if (FFenster->FBereich) {
        QObject *K = static_cast<QChildEvent *>(E)->child();
        // Made on the window after its content began to scroll: once built, it moves onto the
        // content (a box or a menu, a window of its own, stays where it is).
        if (K && K->isWidgetType() && K != FFenster->FBereich)
          QMetaObject::invokeMethod(this, [this, W = QPointer<QObject>(K)] { Aufnehmen(qobject_cast<QWidget *>(W)); },
                                    Qt::QueuedConnection);
      }
      break;
    default:
      break;
    }
    return false;
  }

private:
  void WacheBeenden() {
    if (FEnde) TZeitBasis::Instanz().Abbrechen(FEnde);
    FEnde = 0;
  }

  void Merken() {
    FLetztOrt = FFenster->pos();
    FLetzteGroesse = FFenster->size();
  }

  // A move (Bewegt) or a resize of the window reported; true when it changed the window's own
  // place. Each kind of event looks at its own half of the place (the other one has its own event).
  bool GeometrieGeaendert(bool Spontan, bool Bewegt) {
    const bool Neu = Bewegt ? FFenster->pos() != FLetztOrt : FFenster->size() != FLetzteGroesse;
    const QRect Vorher(FEigenOrt, FEigeneGroesse);
    const auto Uebernehmen = [&] {
      if (!Neu) return;
      if (Bewegt) {
        FEigenOrt = FFenster->pos();
      } else {
        if (!Spontan) FGroessteVorgabe = GroessteVorgabe();
        FEigeneGroesse = FFenster->size();
      }
    };
    const auto HalbMerken = [&] {
      if (Bewegt) FLetztOrt = FFenster->pos();
      else FLetzteGroesse = FFenster->size();
    };
    if (!Spontan) {
      // The program placed the window.
      Uebernehmen();
      HalbMerken();
      const bool Eigen = QRect(FEigenOrt, FEigeneGroesse) != Vorher;
      if (FFenster->isVisible()) Anpassen();
      return Eigen;
    }
    if (FScharf) {
      // The window manager placing the window it was asked to show: not the window's own place.
      HalbMerken();
      Anpassen();
      if (Bewegt) {
        FScharf = false;
        WacheBeenden();
      }
      return false;
    }
    // The user moved or resized the window.
    Uebernehmen();
    HalbMerken();
    return QRect(FEigenOrt, FEigeneGroesse) != Vorher;
  }

  // The frame within the screen's free area; where the content needs more room than the area
  // has, the window as large as the area and its content scrolling.
  void Anpassen() {
    TFenster *W = FFenster;
    if (FInAnpassung || !W->isVisible() || !W->isWindow() || W->isFullScreen() || W->isMinimized()) return;
    const QMargins R = Rahmenbreiten(W);
    const QRect Rahmen = W->geometry().marginsAdded(R);
    QScreen *S = QGuiApplication::screenAt(Rahmen.center());
    if (!S) S = W->screen();
    if (!S) return;
    const QRect Frei = S->availableGeometry();
    const QSize Platz(std::max(1, Frei.width() - R.left() - R.right()),
                      std::max(1, Frei.height() - R.top() - R.bottom()));
    const QSize Bedarf = W->InhaltMindestGroesse();
    const bool ZuBreit = Bedarf.width() > Platz.width(), ZuHoch = Bedarf.height() > Platz.height();
    // What the program gave the window so far is its own; from here on the changes are this
    // class's.
    const QRect Eigen = EigenerPlatz();
    FGroessteVorgabe = GroessteVorgabe();
    FEigenOrt = Eigen.topLeft();
    FEigeneGroesse = Eigen.size();
    Merken();
    FInAnpassung = true;
    if (W->FInhalt && !W->FInhalt->layout()) W->FInhalt->setMinimumSize(Bedarf);
    if (W->isMaximized()) {
      // The window manager gives a maximised window the free area.
      if (ZuBreit || ZuHoch) Einpacken();
      if (W->FBereich) QCoreApplication::sendPostedEvents(W->FBereich, QEvent::MetaCall);
    } else {
      QSize Ziel = Eigen.size().boundedTo(Platz);
      // Only where the screen holds less than the window's own size (a window the program or the
      // user made smaller than its controls stays as it is made).
      const bool Rollt = W->FBereich || (Ziel != Eigen.size() && (Bedarf.width() > Ziel.width() ||
                                                                   Bedarf.height() > Ziel.height()));
      if (Rollt) {
        Einpacken();
        // Where only one direction scrolls, its bar takes room the other direction gets back.
        const int Leiste = W->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, W);
        if (Bedarf.height() > Ziel.height() && Bedarf.width() <= Ziel.width())
          Ziel.setWidth(std::min(Platz.width(), std::max(Ziel.width(), Bedarf.width() + Leiste)));
        if (Bedarf.width() > Ziel.width() && Bedarf.height() <= Ziel.height())
          Ziel.setHeight(std::min(Platz.height(), std::max(Ziel.height(), Bedarf.height() + Leiste)));
      }
      if (W->size() != Ziel) W->resize(Ziel);
      // The scroll area shows or hides its bars in a queued step: taken now, the content has its
      // final size before anyone lays out controls for it.
      if (W->FBereich) QCoreApplication::sendPostedEvents(W->FBereich, QEvent::MetaCall);
      // A top-level window's position is its frame's.
      const QRect Neu(W->geometry().topLeft() - QPoint(R.left(), R.top()),
                      W->size() + QSize(R.left() + R.right(), R.top() + R.bottom()));
      if (!Frei.contains(Neu)) W->move(RahmenImBildschirm(Neu, Frei));
    }
    FInAnpassung = false;
    Merken();
  }

  // The window's controls onto a content of their size inside a scroll area that fills the window.
  void Einpacken() {
    TFenster *W = FFenster;
    if (W->FBereich) return;
    const QSize Bedarf = W->InhaltMindestGroesse();
    FMinimum = EigenesMinimum();
    FMinimumGemerkt = true;
    const QSize Hoechstens = W->maximumSize();
    auto *Inhalt = new QWidget;
    Inhalt->setObjectName(QStringLiteral("FensterInhalt"));
    Inhalt->setAutoFillBackground(W->autoFillBackground());
    // The layout first, with the controls it holds (a control taken off the window alone would
    // leave its layout), then every other control, in their order.
    QList<QPair<QWidget *, bool>> Kinder;
    for (QObject *O : W->children())
      if (auto *K = qobject_cast<QWidget *>(O); K && !K->isWindow()) Kinder.append({K, K->isHidden()});
    if (QLayout *L = W->layout()) {
      Inhalt->setLayout(L);
      Inhalt->setMinimumSize(FMinimum.expandedTo(QSize(0, 0)));
    } else {
      Inhalt->setMinimumSize(Bedarf);
    }
    for (const auto &[K, Versteckt] : Kinder) {
      if (K->parentWidget() != W) {
        if (!Versteckt) K->show(); // moved with the layout
        continue;
      }
      Umsetzen(K, Inhalt);
    }
    Inhalt->setMaximumSize(Hoechstens);
    W->setMinimumSize(0, 0);
    W->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto *Bereich = new QScrollArea(W);
    Bereich->setObjectName(QStringLiteral("FensterRollBereich"));
    Bereich->setFrameShape(QFrame::NoFrame);
    Bereich->setFocusPolicy(Qt::NoFocus);
    Bereich->setWidgetResizable(true);
    Bereich->viewport()->setAutoFillBackground(false);
    Bereich->setWidget(Inhalt);
    Bereich->setGeometry(W->rect());
    W->FBereich = Bereich;
    W->FInhalt = Inhalt;
    Inhalt->installEventFilter(this);
    Bereich->show();
    W->FlaecheNeuAnordnen(W->size());
  }

  static void Umsetzen(QWidget *K, QWidget *Ziel) {
    const QRect Ort = K->geometry();
    const bool Versteckt = K->isHidden();
    K->setParent(Ziel);
    K->setGeometry(Ort);
    if (!Versteckt) K->show();
  }

  void Aufnehmen(QWidget *K) {
    if (!K || K->parentWidget() != FFenster || K->isWindow() || K == FFenster->FBereich || !FFenster->FInhalt) return;
    Umsetzen(K, FFenster->FInhalt);
  }

public:
  // The resize being handled is none of the program's or the user's.
  bool FNurEingepasst = false;

private:
  TFenster *FFenster;
  TZeitBasis::JobId FEnde = 0;
  bool FScharf = false;
  bool FInAnpassung = false;
  QPoint FEigenOrt;
  QSize FEigeneGroesse;
  QSize FGroessteVorgabe;
  QSize FMinimum;
  bool FMinimumGemerkt = false;
  QPoint FLetztOrt;
  QSize FLetzteGroesse;
};

QPoint RahmenImBildschirm(const QRect &Rahmen, const QRect &Verfuegbar) {
  const int X = std::max(Verfuegbar.left(), std::min(Rahmen.left(), Verfuegbar.right() + 1 - Rahmen.width()));
  const int Y = std::max(Verfuegbar.top(), std::min(Rahmen.top(), Verfuegbar.bottom() + 1 - Rahmen.height()));
  return {X, Y};
}

TFenster::TFenster(const QString &Name, const QString &Caption, QWidget *Eltern)
    : QWidget(Eltern, Qt::Window) {
  setObjectName(Name);
  setWindowTitle(Caption);
  Liste().append(this);
  AmBusAnmelden();
  FAnpassung = new TFensterAnpassung(this);
}

// Off the bus before the widget is taken apart, so no broadcast reaches a half-destroyed window;
// the screen fitting goes first too, since the widget's own end (its hide and close) would reach
// it as events of a window that is no longer one.
TFenster::~TFenster() {
  VomBusAbmelden();
  Liste().removeAll(this);
  delete FAnpassung;
  FAnpassung = nullptr;
}

void TFenster::NachrichtEmpfangen(const TNachricht &) {}

QString TFenster::EmpfaengerName() const { return objectName(); }

QRect TFenster::EigenerPlatz() const { return FAnpassung ? FAnpassung->EigenerPlatz() : QRect(pos(), size()); }

QWidget *TFenster::Flaeche() const {
  return FInhalt ? FInhalt : const_cast<TFenster *>(this);
}

QSize TFenster::InhaltMindestGroesse() const {
  if (!FAnpassung) return size();
  const QSize Minimum = FAnpassung->EigenesMinimum();
  const QWidget *T = FInhalt ? FInhalt : this;
  if (T->layout()) return Minimum.expandedTo(T->minimumSizeHint());
  if (!Minimum.isEmpty()) return Minimum;
  // As far as its controls reach (the hidden ones at their places too), never beyond the largest
  // size the program gave the window.
  QRect Ausdehnung(0, 0, 1, 1);
  for (const QObject *O : T->children())
    if (const auto *K = qobject_cast<const QWidget *>(O); K && !K->isWindow() && K != FBereich)
      Ausdehnung |= K->geometry();
  QSize Bedarf(Ausdehnung.right() + 1, Ausdehnung.bottom() + 1);
  if (const QSize G = FAnpassung->GroessteVorgabe(); G.isValid()) Bedarf = Bedarf.boundedTo(G);
  return Bedarf;
}

void TFenster::FlaecheNeuAnordnen(const QSize &Vorher) {
  QResizeEvent E(Flaeche()->size(), Vorher);
  const bool War = FAnpassung->FNurEingepasst;
  FAnpassung->FNurEingepasst = true;
  resizeEvent(&E);
  FAnpassung->FNurEingepasst = War;
}

QSize TFenster::VorgegebeneGroesse() const {
  const QSize G = FAnpassung ? FAnpassung->GroessteVorgabe() : QSize();
  return G.isValid() ? G : size();
}

bool TFenster::NurEingepasst() const { return FAnpassung && FAnpassung->FNurEingepasst; }

const QList<TFenster *> &FensterListe() { return Liste(); }

QWidget *FlaecheVon(QWidget *W) {
  if (auto *F = qobject_cast<TFenster *>(W)) return F->Flaeche();
  return W;
}
