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
#include <climits>
#include <optional>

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

// S less H pixels of height (none below 0); an invalid size stays invalid.
QSize Niedriger(const QSize &S, int H) { return S.isValid() ? QSize(S.width(), std::max(0, S.height() - H)) : S; }

// The layout within L (L itself or one of its nested layouts) that holds K, nullptr for none.
QLayout *LayoutMit(QLayout *L, const QWidget *K) {
  if (L->indexOf(K) >= 0) return L;
  for (int i = 0; i < L->count(); ++i)
    if (QLayout *U = L->itemAt(i)->layout())
      if (QLayout *T = LayoutMit(U, K)) return T;
  return nullptr;
}

// Takes the bar Leiste out of the layout L where L places it; true when it did.
bool AusLayoutNehmen(QLayout *L, QWidget *Leiste) {
  if (!L || !Leiste) return false;
  if (L->menuBar() == Leiste) {
    L->setMenuBar(nullptr);
    return true;
  }
  if (QLayout *T = LayoutMit(L, Leiste)) {
    T->removeWidget(Leiste);
    return true;
  }
  return false;
}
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
      : QObject(W), FFenster(W), FOrtGegeben(W->testAttribute(Qt::WA_Moved)), FEigenOrt(W->pos()),
        FEigeneGroesse(W->size()), FLetztOrt(W->pos()), FLetzteGroesse(W->size()) {
    W->installEventFilter(this);
    for (QScreen *S : QGuiApplication::screens()) BildschirmBeobachten(S);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen *S) { BildschirmBeobachten(S); });
  }
  ~TFensterAnpassung() override { WacheBeenden(); }

  QRect EigenerPlatz() const {
    // A change of a hidden window since the last look was made by the program (nobody else moves
    // a hidden window), unless this class is fitting the window right now. A shown window reports
    // each of the program's changes at once; what else changes on it (its frame's widths coming
    // in) is none of its own.
    if (FInAnpassung || FFenster->isVisible()) return QRect(FEigenOrt, FEigeneGroesse);
    return QRect(FFenster->pos() != FLetztOrt ? FFenster->pos() : FEigenOrt,
                 FFenster->size() != FLetzteGroesse ? FFenster->size() : FEigeneGroesse);
  }
  // The largest size the program has given the window (invalid while it gave none).
  QSize GroessteVorgabe() const {
    if (FInAnpassung || FFenster->size() == FLetzteGroesse) return FGroessteVorgabe;
    return FGroessteVorgabe.isValid() ? FGroessteVorgabe.expandedTo(FFenster->size()) : FFenster->size();
  }
  // The window's own minimum, as it set it before its content scrolled (none for a window of
  // fixed size); once it scrolls, less the bars taken out of its layout (its content's share).
  QSize EigenesMinimum() const {
    if (FMinimumGemerkt) return Niedriger(FMinimum, LayoutLeisten());
    const QSize m = FFenster->minimumSize();
    return m == FFenster->maximumSize() ? QSize() : m;
  }

  void LeistenSetzen(QWidget *Oben, QWidget *Unten) {
    FOben = Oben;
    FUnten = Unten;
  }
  bool IstLeiste(const QWidget *K) const { return K && (K == FOben || K == FUnten); }
  QWidget *StatusLeiste() const { return FUnten; }

  // The strip of the scrolled content under a bar that the window places itself (none before the
  // content scrolls, for a hidden bar or one its layout placed).
  int Streifen(const QWidget *Leiste) const {
    if (!FFenster->FBereich || !IstLeiste(Leiste) || AusLayout(Leiste)) return 0;
    return LeistenHoehe(Leiste);
  }

  // The window gives one of its bars a height while the content scrolls.
  void LeistenHoeheSetzen(QWidget *Leiste, int Hoehe) {
    if (AusLayout(Leiste) || Leiste->height() == Hoehe) return;
    Leiste->resize(Leiste->width(), Hoehe);
    Einrichten();
  }

  bool eventFilter(QObject *O, QEvent *E) override {
    if (O == FFenster->windowHandle()) {
      // On the screen now, its frame known: fitted by it, however long after the show that comes,
      // and checked once more while the watch lasts.
      if (E->type() == QEvent::Expose && (FOffen || FScharf))
        QMetaObject::invokeMethod(this, [this] { Anpassen(); }, Qt::QueuedConnection);
      return false;
    }
    if (O == FFenster->FInhalt) {
      if (E->type() == QEvent::Resize) FFenster->FlaecheNeuAnordnen(static_cast<QResizeEvent *>(E)->oldSize());
      return false;
    }
    if (O == FTraeger) {
      if (E->type() == QEvent::Resize) InhaltPlatzieren();
      return false;
    }
    if (O != FFenster) return false;
    switch (E->type()) {
    case QEvent::Show:
      if (E->spontaneous()) break; // back from the task bar: no new show
      if (QWindow *H = FFenster->windowHandle()) H->installEventFilter(this);
      FZuege = 0;
      FOffen = true;
      WacheStarten();
      // After the window's own show handling, which may place it.
      QMetaObject::invokeMethod(this, [this] { Anpassen(); }, Qt::QueuedConnection);
      break;
    case QEvent::Hide:
      FScharf = false;
      FOffen = false;
      if (const QWindow *H = FFenster->windowHandle(); !FOrtGegeben && H && !H->frameMargins().isNull())
        FManagerOrt = H->framePosition();
      WacheBeenden();
      break;
    case QEvent::Move:
    case QEvent::Resize: {
      // Set last: the window's own handler of this event runs next (nested events have run).
      bool Eingepasst = FInAnpassung || (E->spontaneous() && FScharf);
      if (E->type() == QEvent::Resize) Einrichten();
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
  // The window manager's answers to a show or to a move of this class come a little later: they
  // are awaited for a second from the last of them, and in any case until the window is on the
  // screen and fitted by its frame (the watch tells the manager's moves from the user's; it never
  // ends the fitting of a window not yet framed, however long its framing takes).
  void WacheStarten() {
    WacheBeenden();
    FScharf = true;
    FEnde = TZeitBasis::Instanz().Einmal(WacheMs, [this] {
      FEnde = 0;
      FScharf = FOffen;
    });
  }

  // The free area of a screen changed: a shown window fitted to it anew (its own place stays).
  void BildschirmBeobachten(QScreen *S) {
    if (!S) return;
    connect(S, &QScreen::availableGeometryChanged, this, [this] {
      if (FFenster->isVisible() && !FInAnpassung) Anpassen();
    });
  }

  void WacheBeenden() {
    if (FEnde) TZeitBasis::Instanz().Abbrechen(FEnde);
    FEnde = 0;
  }

  // Whether the window's frame is known: the window is on the screen, framed by the window
  // manager where there is one (a frame known from an earlier show may have changed).
  bool Gerahmt() const {
    const QWindow *H = FFenster->windowHandle();
    return !H || H->isExposed();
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
        FOrtGegeben = true;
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
      if (Bewegt) FErbetenOrt = FFenster->pos();
      else FErbeteneGroesse = FFenster->size();
      Uebernehmen();
      HalbMerken();
      const bool Eigen = QRect(FEigenOrt, FEigeneGroesse) != Vorher;
      if (FFenster->isVisible()) Anpassen();
      return Eigen;
    }
    if (FScharf || (Bewegt ? FFenster->pos() == FErbetenOrt : FFenster->size() == FErbeteneGroesse)) {
      // The window manager placing the window it was asked to show, or answering a place the
      // program or this class asked for (however late): not the window's own place.
      HalbMerken();
      Anpassen();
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
    // The content's need, and the window's: with the bars taken out of its layout.
    const QSize InhaltBedarf = W->InhaltMindestGroesse();
    const QSize Bedarf = InhaltBedarf + QSize(0, LayoutLeisten());
    const bool ZuBreit = Bedarf.width() > Platz.width(), ZuHoch = Bedarf.height() > Platz.height();
    // What the program gave the window so far is its own; from here on the changes are this
    // class's.
    const QRect Eigen = EigenerPlatz();
    if (Eigen.topLeft() != FEigenOrt) FOrtGegeben = true;
    FGroessteVorgabe = GroessteVorgabe();
    FEigenOrt = Eigen.topLeft();
    FEigeneGroesse = Eigen.size();
    Merken();
    FInAnpassung = true;
    if (W->FInhalt && !W->FInhalt->layout()) W->FInhalt->setMinimumSize(InhaltBedarf);
    Einrichten();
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
      FErbeteneGroesse = W->size();
      // The scroll area shows or hides its bars in a queued step: taken now, the content has its
      // final size before anyone lays out controls for it.
      if (W->FBereich) QCoreApplication::sendPostedEvents(W->FBereich, QEvent::MetaCall);
      // A top-level window's position is its frame's. A window the program or the user placed
      // goes to its own place, fitted (whatever the window manager reported on the way, and
      // also when it is shown again); one that nobody placed goes where the window manager put
      // it when it was shown before, else stays where it puts it now, fitted. Before the window
      // is on the screen its frame is not known: it is moved once it is there (the watch looks
      // again then).
      const QRect Neu(W->geometry().topLeft() - QPoint(R.left(), R.top()),
                      W->size() + QSize(R.left() + R.right(), R.top() + R.bottom()));
      const QPoint Basis = FOrtGegeben ? Eigen.topLeft() : FManagerOrt ? *FManagerOrt : Neu.topLeft();
      const QPoint Ort = RahmenImBildschirm(QRect(Basis, Neu.size()), Frei);
      if (Ort != Neu.topLeft() && Gerahmt()) {
        // By the window's area and the frame the window system reports now: the widget's own idea
        // of its frame may still be the one it had while hidden (none).
        W->setGeometry(QRect(Ort + QPoint(R.left(), R.top()), W->size()));
        FErbetenOrt = W->pos();
        // The window manager's answer is awaited (a few times per show, should it insist on a
        // place of its own).
        if (FScharf && ++FZuege <= 3) WacheStarten();
      }
    }
    FInAnpassung = false;
    Merken();
    // Fitted by the frame the window system reports: the watch follows the manager's answers
    // from here.
    if (FOffen && Gerahmt()) {
      FOffen = false;
      WacheStarten();
    }
  }

  // The window's controls onto a content of their size inside a scroll area that fills the window
  // between its bars.
  void Einpacken() {
    TFenster *W = FFenster;
    if (W->FBereich) return;
    const QSize Bedarf = W->InhaltMindestGroesse();
    FMinimum = EigenesMinimum();
    FMinimumGemerkt = true;
    const QSize Hoechstens = W->maximumSize();
    // The bars the layout places stay on the window: out of the layout before it moves (it would
    // take them along).
    FObenAusLayout = AusLayoutNehmen(W->layout(), FOben);
    FUntenAusLayout = AusLayoutNehmen(W->layout(), FUnten);
    const int ImLayout = LayoutLeisten();
    auto *Inhalt = new QWidget;
    Inhalt->setObjectName(QStringLiteral("FensterInhalt"));
    Inhalt->setAutoFillBackground(W->autoFillBackground());
    // The layout first, with the controls it holds (a control taken off the window alone would
    // leave its layout), then every other control, in their order.
    QList<QPair<QWidget *, bool>> Kinder;
    for (QObject *O : W->children())
      if (auto *K = qobject_cast<QWidget *>(O); K && !K->isWindow() && !IstLeiste(K)) Kinder.append({K, K->isHidden()});
    if (QLayout *L = W->layout()) {
      Inhalt->setLayout(L);
      Inhalt->setMinimumSize(Niedriger(FMinimum.expandedTo(QSize(0, 0)), ImLayout));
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
    Inhalt->setMaximumSize(Niedriger(Hoechstens, ImLayout));
    W->setMinimumSize(0, 0);
    W->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Under the bars the window places itself the content keeps their strips: it lies in a widget
    // as much lower as they are high, the one that scrolls.
    QWidget *Gerollt = Inhalt;
    if ((FOben && !FObenAusLayout) || (FUnten && !FUntenAusLayout)) {
      FTraeger = new QWidget;
      FTraeger->setObjectName(QStringLiteral("FensterInhaltTraeger"));
      Inhalt->setParent(FTraeger);
      FTraeger->installEventFilter(this);
      Gerollt = FTraeger;
    }
    auto *Bereich = new QScrollArea(W);
    Bereich->setObjectName(QStringLiteral("FensterRollBereich"));
    Bereich->setFrameShape(QFrame::NoFrame);
    Bereich->setFocusPolicy(Qt::NoFocus);
    Bereich->setWidgetResizable(true);
    Bereich->viewport()->setAutoFillBackground(false);
    Bereich->setWidget(Gerollt);
    W->FBereich = Bereich;
    W->FInhalt = Inhalt;
    Inhalt->installEventFilter(this);
    Einrichten();
    Inhalt->show();
    Bereich->show();
    W->FlaecheNeuAnordnen(W->size());
  }

  // A bar's height: as the window gave it, or as it asks for at the window's width where the
  // layout placed it; 0 while it is hidden.
  int LeistenHoehe(const QWidget *Leiste) const {
    if (!Leiste || Leiste->isHidden()) return 0;
    if (!AusLayout(Leiste)) return Leiste->height();
    return Leiste->hasHeightForWidth() ? Leiste->heightForWidth(FFenster->width()) : Leiste->sizeHint().height();
  }
  bool AusLayout(const QWidget *Leiste) const {
    return (Leiste == FOben && FObenAusLayout) || (Leiste == FUnten && FUntenAusLayout);
  }
  // The height of the bars taken out of the window's layout (the room its layout gave them).
  int LayoutLeisten() const {
    return (FObenAusLayout ? LeistenHoehe(FOben) : 0) + (FUntenAusLayout ? LeistenHoehe(FUnten) : 0);
  }

  // While the content scrolls: the menu bar across the window's top, the status bar across its
  // bottom, the scroll area between them, the content under it with the bars' strips.
  void Einrichten() {
    TFenster *W = FFenster;
    if (!W->FBereich) return;
    if (FImEinrichten) {
      // A bar got another height while the content was laid out anew: once more afterwards.
      FNochmal = true;
      return;
    }
    FImEinrichten = true;
    for (int Runde = 0; Runde < 2; ++Runde) {
      FNochmal = false;
      const int Oben = LeistenHoehe(FOben), Unten = LeistenHoehe(FUnten);
      if (Oben) FOben->setGeometry(0, 0, W->width(), Oben);
      if (Unten) FUnten->setGeometry(0, W->height() - Unten, W->width(), Unten);
      if (FTraeger) {
        const int Beide = Streifen(FOben) + Streifen(FUnten);
        QSize Minimum = W->FInhalt->minimumSize();
        if (W->FInhalt->layout()) Minimum = Minimum.expandedTo(W->FInhalt->minimumSizeHint());
        FTraeger->setMinimumSize(Niedriger(Minimum, Beide));
        FTraeger->setMaximumSize(Niedriger(W->FInhalt->maximumSize(), Beide));
      }
      W->FBereich->setGeometry(0, Oben, W->width(), std::max(0, W->height() - Oben - Unten));
      InhaltPlatzieren();
      if (!FNochmal) break;
    }
    FImEinrichten = false;
  }

  // The content in the widget that scrolls, its strips under the bars.
  void InhaltPlatzieren() {
    if (!FTraeger) return;
    const int Oben = Streifen(FOben), Unten = Streifen(FUnten);
    FFenster->FInhalt->setGeometry(0, -Oben, FTraeger->width(), FTraeger->height() + Oben + Unten);
  }

  static void Umsetzen(QWidget *K, QWidget *Ziel) {
    const QRect Ort = K->geometry();
    const bool Versteckt = K->isHidden();
    K->setParent(Ziel);
    K->setGeometry(Ort);
    if (!Versteckt) K->show();
  }

  void Aufnehmen(QWidget *K) {
    if (!K || K->parentWidget() != FFenster || K->isWindow() || K == FFenster->FBereich || IstLeiste(K) ||
        !FFenster->FInhalt)
      return;
    Umsetzen(K, FFenster->FInhalt);
  }

public:
  // The resize being handled is none of the program's or the user's.
  bool FNurEingepasst = false;

private:
  TFenster *FFenster;
  TZeitBasis::JobId FEnde = 0;
  bool FScharf = false;
  // Shown, and not yet fitted by the frame the window system reports.
  bool FOffen = false;
  // The place and size the program or this class last asked for (the window manager answers them
  // with its own moves, however late).
  QPoint FErbetenOrt{INT_MIN, INT_MIN};
  QSize FErbeteneGroesse;
  int FZuege = 0; // the fitting's moves since the show
  bool FInAnpassung = false;
  // Whether the program or the user gave the window a place (else the window manager places it,
  // and its last place there is kept for the next show).
  bool FOrtGegeben = false;
  std::optional<QPoint> FManagerOrt;
  QPoint FEigenOrt;
  QSize FEigeneGroesse;
  QSize FGroessteVorgabe;
  QSize FMinimum;
  bool FMinimumGemerkt = false;
  QPoint FLetztOrt;
  QSize FLetzteGroesse;
  // The window's bars; whether its layout placed them (taken out of it once the content scrolls).
  QPointer<QWidget> FOben, FUnten;
  bool FObenAusLayout = false, FUntenAusLayout = false;
  // The widget that scrolls where the content keeps strips under the bars (else the content).
  QPointer<QWidget> FTraeger;
  bool FImEinrichten = false, FNochmal = false;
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
  // The status bar lies below the controls: on a content that scrolls, its strip.
  QSize Bedarf(Ausdehnung.right() + 1, Ausdehnung.bottom() + 1 + FAnpassung->Streifen(FAnpassung->StatusLeiste()));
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

void TFenster::LeistenSetzen(QWidget *Oben, QWidget *Unten) {
  Q_ASSERT(!FBereich);
  if (FAnpassung) FAnpassung->LeistenSetzen(Oben, Unten);
}

void TFenster::LeisteAnordnen(QWidget *Leiste, const QRect &Ort) {
  if (!Leiste) return;
  if (FBereich && FAnpassung && FAnpassung->IstLeiste(Leiste)) {
    FAnpassung->LeistenHoeheSetzen(Leiste, Ort.height());
    return;
  }
  Leiste->setGeometry(Ort);
}

void TFenster::InDenBlick(QWidget *K) {
  if (!FBereich || !K || !FBereich->widget() || !FBereich->widget()->isAncestorOf(K)) return;
  FBereich->ensureWidgetVisible(K, 0, 0);
}

const QList<TFenster *> &FensterListe() { return Liste(); }

QWidget *FlaecheVon(QWidget *W) {
  if (auto *F = qobject_cast<TFenster *>(W)) return F->Flaeche();
  return W;
}
