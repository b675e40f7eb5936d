#include "plattform/Dialoge.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {

bool BleibtOben(const QWidget *w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// The frame of a window as the window system has it (its area alone before it is framed), kept
// within its screen's free area as the show of every window of the program keeps it: the place
// the window has once it is fitted.
QRect GepassterRahmen(const QWidget *W) {
  QRect R = W->windowHandle() ? W->windowHandle()->frameGeometry() : W->frameGeometry();
  const QScreen *S = W->screen();
  if (!S) return R;
  const QRect Frei = S->availableGeometry();
  R.setSize(R.size().boundedTo(Frei.size()));
  R.moveLeft(std::max(Frei.left(), std::min(R.left(), Frei.right() + 1 - R.width())));
  R.moveTop(std::max(Frei.top(), std::min(R.top(), Frei.bottom() + 1 - R.height())));
  return R;
}

// Stacks a box above every window of the program and centres it on its owner once the window
// system shows it.
//
// A box that stays on top (Oben) is made the whole program's box for the window manager, not the
// owner window's alone: a manager stacks a box that belongs to one window in that window's layer
// and raises it only with it (openbox), so a box of the main window, which does not stay on top,
// would open under the start window or the clock; a box of the program stands above each of its
// windows. The owner stays the box's owner in the program: it is blocked, and the box is centred
// on it, by its frame as it is fitted to the screen: a box asked while its owner is being shown
// (the start window reading the project's files) would otherwise stand over the place the owner
// had before it was fitted.
class TBoxAufEigner : public QObject {
public:
  TBoxAufEigner(QDialog *Box, bool Oben) : QObject(Box), FBox(Box), FOben(Oben) { Box->installEventFilter(this); }
  bool eventFilter(QObject *O, QEvent *E) override {
    if (O == FBox && E->type() == QEvent::Show && !E->spontaneous()) {
      if (QWindow *H = FBox->windowHandle()) {
        if (FOben) H->setTransientParent(nullptr);
        H->installEventFilter(this);
      }
    } else if (O != FBox && E->type() == QEvent::Expose && !FFertig && FBox->windowHandle()->isExposed()) {
      FFertig = true;
      QMetaObject::invokeMethod(this, [this] { Zentrieren(); }, Qt::QueuedConnection);
    }
    return false;
  }

private:
  void Zentrieren() {
    const QWidget *Eigner = FBox->parentWidget() ? FBox->parentWidget()->window() : nullptr;
    if (!Eigner || !Eigner->isVisible() || !FBox->isVisible() || !FBox->screen()) return;
    const QRect Box = FBox->windowHandle()->frameGeometry();
    const QRect Frei = FBox->screen()->availableGeometry();
    const QPoint Mitte = GepassterRahmen(Eigner).center();
    QPoint Ort(Mitte.x() - Box.width() / 2, Mitte.y() - Box.height() / 2);
    Ort.setX(std::max(Frei.left(), std::min(Ort.x(), Frei.right() + 1 - Box.width())));
    Ort.setY(std::max(Frei.top(), std::min(Ort.y(), Frei.bottom() + 1 - Box.height())));
    // A few pixels are the frame's widths guessed before the box was framed: left alone, so a box
    // shown where it belongs does not jump.
    if ((Ort - Box.topLeft()).manhattanLength() > 16) FBox->move(Ort);
  }
  QDialog *FBox;
  bool FOben;
  bool FFertig = false;
};

// Makes a box visible above every window of the program: the box belongs to the window the user
// works in, and when a window that stays on top is shown the box stays on top too (else it opens
// behind that window and the program looks frozen behind a modal box nobody can see), above each
// of the program's windows and centred on its owner as fitted (TBoxAufEigner).
void BoxPlatzieren(QDialog &Box) {
  bool oben = false;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w != &Box && w->isVisible() && BleibtOben(w)) oben = true;
  if (oben) Box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  new TBoxAufEigner(&Box, oben);
}

// The font dialog takes the first style of a family for a font that names none, and for some
// families (DejaVu) that is an oblique one, so OK alone would slant the text: the preset names the
// style it really has. The answer names none: its weight and slant say it.
QFont SchriftMitStil(QFont Schrift) {
  if (Schrift.styleName().isEmpty()) Schrift.setStyleName(QFontInfo(Schrift).styleName());
  return Schrift;
}
QFont SchriftOhneStil(QFont Schrift) {
  Schrift.setStyleName(QString());
  return Schrift;
}

// The font choice with a colour: the platform's font dialog has none, so it is embedded in a box
// with a colour button below it. The choice is taken only on OK.
void SchriftMitFarbeWaehlen(const TDialogAnfrage &A, TDialogAntwort &Antwort) {
  QDialog Box(DialogEltern(A.Eltern));
  BoxPlatzieren(Box);
  Box.setWindowTitle(A.Titel.isEmpty() ? QStringLiteral("Schrift") : A.Titel);
  auto *Schrift = new QFontDialog(SchriftMitStil(A.Schrift), &Box);
  Schrift->setWindowFlags(Qt::Widget);
  Schrift->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  QColor Farbe = A.Farbe;
  auto *FarbKnopf = new QPushButton(QStringLiteral("Farbe ..."), &Box);
  const auto FarbeZeigen = [&] {
    QPixmap Muster(24, 16);
    Muster.fill(Farbe);
    FarbKnopf->setIcon(QIcon(Muster));
    FarbKnopf->setIconSize(Muster.size());
  };
  FarbeZeigen();
  QObject::connect(FarbKnopf, &QPushButton::clicked, &Box, [&] {
    QColorDialog Wahl(Farbe, &Box);
    BoxPlatzieren(Wahl);
    if (Wahl.exec() == QDialog::Accepted && Wahl.selectedColor().isValid()) {
      Farbe = Wahl.selectedColor();
      FarbeZeigen();
    }
  });
  auto *Knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Box);
  QObject::connect(Knoepfe, &QDialogButtonBox::accepted, &Box, &QDialog::accept);
  QObject::connect(Knoepfe, &QDialogButtonBox::rejected, &Box, &QDialog::reject);
  auto *Unten = new QHBoxLayout;
  Unten->addWidget(FarbKnopf);
  Unten->addStretch();
  Unten->addWidget(Knoepfe);
  auto *Spalte = new QVBoxLayout(&Box);
  Spalte->addWidget(Schrift);
  Spalte->addLayout(Unten);
  const bool ok = Box.exec() == QDialog::Accepted;
  Antwort.Ergebnis = ok ? mrOk : mrCancel;
  Antwort.Schrift = ok ? SchriftOhneStil(Schrift->currentFont()) : A.Schrift;
  Antwort.Farbe = ok ? Farbe : A.Farbe;
}

} // namespace

QString DateiFilterFuerDialog(const QString &Filter) {
  if (!Filter.contains(QLatin1Char('|')) || Filter.contains(QStringLiteral(";;"))) return Filter;
  const QStringList teile = Filter.split(QLatin1Char('|'));
  QStringList filter;
  for (int i = 0; i < teile.size(); i += 2) {
    const QString text = teile[i].trimmed();
    const QString muster = i + 1 < teile.size() ? teile[i + 1].trimmed() : QString();
    if (muster.isEmpty() || text.contains(QLatin1Char('(') + muster + QLatin1Char(')'))) filter << text;
    else filter << text + QStringLiteral(" (") + QString(muster).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filter.join(QStringLiteral(";;"));
}

namespace {
// The top-level window the user clicked or typed in last.
QPointer<QWidget> &BedienFenster() {
  static QPointer<QWidget> w;
  return w;
}

class TBedienungVerfolger : public QObject {
public:
  bool eventFilter(QObject *O, QEvent *E) override {
    if ((E->type() != QEvent::MouseButtonPress && E->type() != QEvent::KeyPress) || !O->isWidgetType()) return false;
    // A menu or another popup belongs to the window it opened from.
    QWidget *w = static_cast<QWidget *>(O)->window();
    while (w && (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) && w->parentWidget())
      w = w->parentWidget()->window();
    if (w && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) BedienFenster() = w;
    return false;
  }
};
} // namespace

void DialogEignerVerfolgen() {
  static QPointer<TBedienungVerfolger> Verfolger;
  if (Verfolger || !qApp) return;
  Verfolger = new TBedienungVerfolger;
  Verfolger->setParent(qApp);
  qApp->installEventFilter(Verfolger);
}

QWidget *DialogEltern(QWidget *Wunsch) {
  // A hidden owner would hide its box with it.
  if (Wunsch && Wunsch->window()->isVisible()) return Wunsch->window();
  if (QWidget *m = QApplication::activeModalWidget()) return m;
  if (QWidget *b = BedienFenster(); b && b->isVisible() && !b->isMinimized()) return b;
  if (QWidget *a = QApplication::activeWindow()) return a->window();
  // Nothing active (the program starting, or another program in front): the visible window that
  // stays on top, else any visible window of the program (a minimised one is not seen).
  QWidget *sichtbar = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->isMinimized()) continue;
    if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
    if (BleibtOben(w)) return w;
    if (!sichtbar) sichtbar = w;
  }
  return sichtbar;
}

namespace {

// The real dialogs of the window system.
class TQtDialogDienst : public TDialogDienst {
public:
  TDialogAntwort Zeigen(const TDialogAnfrage &A) override {
    TDialogAntwort Antwort;
    switch (A.Typ) {
    case TDialogTyp::Meldung: return Meldung(A);
    case TDialogTyp::Eingabe: {
      QInputDialog Box(DialogEltern(A.Eltern));
      BoxPlatzieren(Box);
      Box.setWindowTitle(A.Titel);
      Box.setLabelText(A.Text);
      // The prompt may name what a file or a station supplied: plain text (see plattform/Klartext.h).
      for (QLabel *l : Box.findChildren<QLabel *>()) l->setTextFormat(Qt::PlainText);
      Box.setInputMode(QInputDialog::TextInput);
      Box.setTextValue(A.Wert);
      bool ok = Box.exec() == QDialog::Accepted;
      Antwort.Ergebnis = ok ? mrOk : mrCancel;
      Antwort.Wert = ok ? Box.textValue() : A.Wert;
      return Antwort;
    }
    case TDialogTyp::DateiOeffnen:
    case TDialogTyp::DateiSpeichern: {
      QString start = A.Ordner;
      if (!A.Wert.isEmpty()) start = A.Ordner.isEmpty() ? A.Wert : A.Ordner + "/" + A.Wert;
      QFileDialog Box(DialogEltern(A.Eltern), A.Titel, start, DateiFilterFuerDialog(A.Filter));
      BoxPlatzieren(Box);
      if (A.Typ == TDialogTyp::DateiOeffnen) {
        Box.setAcceptMode(QFileDialog::AcceptOpen);
        Box.setFileMode(QFileDialog::ExistingFile);
      } else {
        Box.setAcceptMode(QFileDialog::AcceptSave);
        Box.setFileMode(QFileDialog::AnyFile);
      }
      QString d;
      if (Box.exec() == QDialog::Accepted && !Box.selectedFiles().isEmpty()) d = Box.selectedFiles().first();
      Antwort.Ergebnis = d.isEmpty() ? mrCancel : mrOk;
      Antwort.Wert = d;
      return Antwort;
    }
    case TDialogTyp::Ordner: {
      QFileDialog Box(DialogEltern(A.Eltern), A.Titel, A.Ordner);
      BoxPlatzieren(Box);
      Box.setFileMode(QFileDialog::Directory);
      Box.setOption(QFileDialog::ShowDirsOnly, true);
      QString d;
      if (Box.exec() == QDialog::Accepted && !Box.selectedFiles().isEmpty()) d = Box.selectedFiles().first();
      Antwort.Ergebnis = d.isEmpty() ? mrCancel : mrOk;
      Antwort.Wert = d;
      return Antwort;
    }
    case TDialogTyp::Farbe: {
      QColorDialog Box(A.Farbe, DialogEltern(A.Eltern));
      BoxPlatzieren(Box);
      if (!A.Titel.isEmpty()) Box.setWindowTitle(A.Titel);
      QColor c = Box.exec() == QDialog::Accepted ? Box.selectedColor() : QColor();
      Antwort.Ergebnis = c.isValid() ? mrOk : mrCancel;
      Antwort.Farbe = c.isValid() ? c : A.Farbe;
      return Antwort;
    }
    case TDialogTyp::Schrift: {
      if (A.Farbe.isValid()) {
        SchriftMitFarbeWaehlen(A, Antwort);
        return Antwort;
      }
      QFontDialog Box(SchriftMitStil(A.Schrift), DialogEltern(A.Eltern));
      BoxPlatzieren(Box);
      if (!A.Titel.isEmpty()) Box.setWindowTitle(A.Titel);
      bool ok = Box.exec() == QDialog::Accepted;
      QFont f = ok ? SchriftOhneStil(Box.selectedFont()) : A.Schrift;
      Antwort.Ergebnis = ok ? mrOk : mrCancel;
      Antwort.Schrift = ok ? f : A.Schrift;
      return Antwort;
    }
    }
    return Antwort;
  }

private:
  static TDialogAntwort Meldung(const TDialogAnfrage &A) {
    QMessageBox Box(DialogEltern(A.Eltern));
    BoxPlatzieren(Box);
    switch (A.MsgTyp) {
    case mtWarning: Box.setIcon(QMessageBox::Warning); break;
    case mtError: Box.setIcon(QMessageBox::Critical); break;
    case mtInformation: Box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: Box.setIcon(QMessageBox::Question); break;
    case mtCustom: Box.setIcon(QMessageBox::NoIcon); break;
    }
    Box.setWindowTitle(A.Titel.isEmpty() ? QApplication::applicationName() : A.Titel);
    // The text may hold what a file or a station supplied: plain text (see plattform/Klartext.h).
    Box.setTextFormat(Qt::PlainText);
    Box.setText(A.Text);
    struct Knopf { int Flag; const char *Text; int Ergebnis; QMessageBox::ButtonRole Rolle; };
    static const Knopf Knoepfe[] = {
        {mbYes, "&Ja", mrYes, QMessageBox::YesRole},
        {mbNo, "&Nein", mrNo, QMessageBox::NoRole},
        {mbOK, "OK", mrOk, QMessageBox::AcceptRole},
        {mbCancel, "Abbrechen", mrCancel, QMessageBox::RejectRole},
        {mbAbort, "&Abbrechen", mrAbort, QMessageBox::RejectRole},
        {mbRetry, "&Wiederholen", mrRetry, QMessageBox::AcceptRole},
        {mbIgnore, "&Ignorieren", mrIgnore, QMessageBox::AcceptRole},
        {mbAll, "&Alle", mrAll, QMessageBox::AcceptRole},
    };
    QList<QPair<QAbstractButton *, int>> Gemacht;
    int flags = A.Knoepfe == 0 ? mbOK : A.Knoepfe;
    for (const Knopf &k : Knoepfe)
      if (flags & k.Flag) Gemacht.append({Box.addButton(QString::fromUtf8(k.Text), k.Rolle), k.Ergebnis});
    Box.exec();
    TDialogAntwort Antwort;
    Antwort.Ergebnis = (flags & mbCancel) ? mrCancel : (flags & mbNo) ? mrNo : mrOk;
    for (const auto &p : Gemacht)
      if (Box.clickedButton() == p.first) Antwort.Ergebnis = p.second;
    return Antwort;
  }
};

TQtDialogDienst QtDienst;
TDialogDienst *AktuellerDienst = nullptr;

TDialogAntwort Fragen(const TDialogAnfrage &A) { return DialogDienst()->Zeigen(A); }

} // namespace

TDialogDienst *DialogDienst() { return AktuellerDienst ? AktuellerDienst : &QtDienst; }

TDialogDienst *DialogDienstSetzen(TDialogDienst *Dienst) {
  TDialogDienst *alt = AktuellerDienst;
  AktuellerDienst = Dienst;
  return alt;
}

void ShowMessage(const QString &Text) { MessageDlg(Text, mtInformation, mbOK); }

int MessageDlg(const QString &Text, TMsgDlgType Typ, int Knoepfe, QWidget *Eltern) {
  TDialogAnfrage A;
  A.Typ = TDialogTyp::Meldung;
  A.MsgTyp = Typ;
  A.Knoepfe = Knoepfe;
  A.Text = Text;
  A.Eltern = Eltern;
  static const char *Titel[] = {"Warnung", "Fehler", "Information", "Bestätigung", ""};
  A.Titel = QString::fromUtf8(Titel[Typ]);
  return Fragen(A).Ergebnis;
}

int Application_MessageBox(const QString &Text, const QString &Titel, int Flags, QWidget *Eltern) {
  TDialogAnfrage A;
  A.Typ = TDialogTyp::Meldung;
  A.Text = Text;
  A.Titel = Titel;
  A.Eltern = Eltern;
  switch (Flags & 0xF0) {
  case MB_ICONERROR: A.MsgTyp = mtError; break;
  case MB_ICONQUESTION: A.MsgTyp = mtConfirmation; break;
  case MB_ICONWARNING: A.MsgTyp = mtWarning; break;
  case MB_ICONINFORMATION: A.MsgTyp = mtInformation; break;
  default: A.MsgTyp = mtCustom; break;
  }
  switch (Flags & 0x0F) {
  case MB_OKCANCEL: A.Knoepfe = mbOK | mbCancel; break;
  case MB_ABORTRETRYIGNORE: A.Knoepfe = mbAbort | mbRetry | mbIgnore; break;
  case MB_YESNOCANCEL: A.Knoepfe = mbYesNoCancel; break;
  case MB_YESNO: A.Knoepfe = mbYesNo; break;
  case MB_RETRYCANCEL: A.Knoepfe = mbRetry | mbCancel; break;
  default: A.Knoepfe = mbOK; break;
  }
  // The modal results carry the same numbers as the Windows IDs.
  return Fragen(A).Ergebnis;
}

bool InputQuery(const QString &Titel, const QString &Prompt, QString &Wert, QWidget *Eltern) {
  TDialogAnfrage A;
  A.Typ = TDialogTyp::Eingabe;
  A.Titel = Titel;
  A.Text = Prompt;
  A.Wert = Wert;
  A.Eltern = Eltern;
  TDialogAntwort r = Fragen(A);
  if (r.Ergebnis != mrOk) return false;
  Wert = r.Wert;
  return true;
}

QString InputBox(const QString &Titel, const QString &Prompt, const QString &Vorgabe, QWidget *Eltern) {
  QString w = Vorgabe;
  return InputQuery(Titel, Prompt, w, Eltern) ? w : Vorgabe;
}

static bool DateiDialog(TDialogTyp Typ, const QString &Titel, const QString &StartOrdner,
                        const QString &Filter, QString &Datei, QWidget *Eltern) {
  TDialogAnfrage A;
  A.Typ = Typ;
  A.Titel = Titel;
  A.Ordner = StartOrdner;
  A.Filter = Filter;
  A.Wert = Datei;
  A.Eltern = Eltern;
  TDialogAntwort r = Fragen(A);
  if (r.Ergebnis != mrOk || r.Wert.isEmpty()) return false;
  Datei = r.Wert;
  return true;
}

bool DateiOeffnenDialog(const QString &Titel, const QString &StartOrdner, const QString &Filter,
                        QString &Datei, QWidget *Eltern) {
  return DateiDialog(TDialogTyp::DateiOeffnen, Titel, StartOrdner, Filter, Datei, Eltern);
}

bool DateiSpeichernDialog(const QString &Titel, const QString &StartOrdner, const QString &Filter,
                          QString &Datei, QWidget *Eltern) {
  return DateiDialog(TDialogTyp::DateiSpeichern, Titel, StartOrdner, Filter, Datei, Eltern);
}

bool OrdnerWaehlenDialog(const QString &Titel, const QString &StartOrdner, QString &Ordner,
                         QWidget *Eltern) {
  TDialogAnfrage A;
  A.Typ = TDialogTyp::Ordner;
  A.Titel = Titel;
  A.Ordner = StartOrdner;
  A.Eltern = Eltern;
  TDialogAntwort r = Fragen(A);
  if (r.Ergebnis != mrOk || r.Wert.isEmpty()) return false;
  Ordner = r.Wert;
  return true;
}

bool FarbDialog(QColor &Farbe, QWidget *Eltern) {
  TDialogAnfrage A;
  A.Typ = TDialogTyp::Farbe;
  A.Farbe = Farbe;
  A.Eltern = Eltern;
  TDialogAntwort r = Fragen(A);
  if (r.Ergebnis != mrOk) return false;
  Farbe = r.Farbe;
  return true;
}

bool SchriftDialog(QFont &Schrift, QWidget *Eltern, QColor *Farbe) {
  TDialogAnfrage A;
  A.Typ = TDialogTyp::Schrift;
  A.Schrift = Schrift;
  if (Farbe) A.Farbe = Farbe->isValid() ? *Farbe : QColor(Qt::black);
  A.Eltern = Eltern;
  TDialogAntwort r = Fragen(A);
  if (r.Ergebnis != mrOk) return false;
  Schrift = r.Schrift;
  if (Farbe && r.Farbe.isValid()) *Farbe = r.Farbe;
  return true;
}
