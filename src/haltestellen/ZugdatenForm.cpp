/*
 * Edits one route's data for one train (TZugDaten) in a fixed-size, stay-on-top window with six
 * tabs: start, brake and target contacts with delays and speeds; five follow-up switchings; a
 * sound before departure; the route's command list; locomotive functions at contacts; and commands
 * for all trains on the route. ZugDatenZeiger and FahrstrasseZeiger name what is edited,
 * LetzteZugDaten the data last shown; ZugDatenAnzeigen fills the fields, and ZugDatenSpeichern
 * writes the first-tab and follow-up fields into LetzteZugDaten only when every one reads as a
 * number. Other parts reach the window through a TZugdatenAnbindung registered in the constructor
 * and handed back in the destructor. Contact picks from the contact column or the track plan land
 * in the field named by FolgeschaltungZeile, which EditKlick sets and KontaktWartet(0) clears.
 */
#include "haltestellen/ZugdatenForm.h"
#include "core/ReiterZeilen.h"

#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/Hilfsfunktionen.h"
#include "core/LogBuch.h"
#include "core/Sound.h"
#include "fahrzeuge/FahrstrassenBefehlText.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBildZustand.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/FurAlleZugeEingabe.h"
#include "haltestellen/FurAlleZugeZeile.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/HaltestellenDienst.h"
#include "haltestellen/HaltestellenForm.h"
#include "haltestellen/ZugdatenZeilen.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/Klartext.h"
#include "plattform/Pfade.h"

#include <QButtonGroup>
#include <QStyle>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

TZugdatenForm *ZugdatenForm = nullptr;
// The data last shown, which ZugDatenSpeichern writes to; a guarded pointer, so it turns null when
// those data are deleted.
QPointer<TZugDaten> LetzteZugDaten;
// Tag of the field last clicked; 0 when none, set back to 0 on show and on every tab change.
qint32 LetzterEditTag = 0;

namespace {

const QString Aus = QStringLiteral(".OFF..");
const QString Ein = QStringLiteral("..ON..");
// Blank lines shown in the two "new line" labels before anything is composed.
const QString FunktionZeileLeer = QStringLiteral("000-00000-0-");
const QString FurAlleZugeZeileLeer = QStringLiteral("000-00000-000-0");
// Name of the dynamic property that holds each field's tag.
const char *TagEigenschaft = "Tag";

// An object without the property gives 0, as an invalid QVariant converts to 0.
int Tag(const QObject *o) { return o->property(TagEigenschaft).toInt(); }

// An edit for digits only: other typed characters are dropped, and no more digits than the field
// holds (Backspace is dropped in the event filter).
// A digit field: it keeps its tag, takes no more than Stellen digits and drops other keys.
QLineEdit *Ziffernfeld(QWidget *Eltern, const QString &Name, int Stellen, int TagWert, const QRect &Ort) {
  auto *e = FormElement<QLineEdit>(Eltern, Name, Ort);
  e->setProperty(TagEigenschaft, TagWert);
  // Marks the field for the window's eventFilter, which drops Backspace on it.
  e->setProperty("NurZiffern", true);
  // The length cap stops typing past Stellen characters, e.g. three for a contact.
  e->setMaxLength(Stellen);
  // textEdited fires only for user edits, not for setText, so values filled by the window pass
  // unfiltered; the text is rewritten only when filtering changed it, so ordinary typing keeps the
  // cursor where it is.
  QObject::connect(e, &QLineEdit::textEdited, e, [e, Stellen](const QString &t) {
    const QString z = NurZiffern(t, Stellen);
    if (z != t) e->setText(z);
  });
  return e;
}

// The texts of all items in list order, used to store the function lines.
QStringList Zeilen(const QListWidget *l) {
  QStringList z;
  for (int i = 0; i < l->count(); ++i) z << l->item(i)->text();
  return z;
}

// An edit's text as a number: false for an empty text or one that holds other characters.
bool Zahl(const QString &Text, qint32 &Wert) {
  bool ok = false;
  // Leading and trailing spaces are ignored, so " 12 " reads as 12; on failure Wert is left as it
  // was, which callers use to keep a default such as 0 or the stored sound length.
  const qint32 w = Text.trimmed().toInt(&ok);
  if (!ok) return false;
  Wert = w;
  return true;
}

// Shows the offending text in quotes in an error box owned by Eltern.
void KeineZahlMelden(const QString &Text, QWidget *Eltern) {
  MessageDlg(QStringLiteral("'") + Text + QString::fromUtf8("' ist kein gültiger Integerwert"), mtError, mbOK,
             Eltern);
}

// The command list's items: drawn in black at the top left corner of their 13 pixel rows.
class TBefehlZeileZeichner : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Paints the selection background if selected, then the text at 11 pixels in black at the top
  // left; the style's own item drawing is not used.
  void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override {
    p->save();
    if (o.state & QStyle::State_Selected) p->fillRect(o.rect, o.palette.highlight());
    QFont f = o.font;
    f.setPixelSize(11);
    p->setFont(f);
    p->setPen(Qt::black);
    p->drawText(o.rect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, i.data().toString());
    p->restore();
  }
  // A fixed 13 pixel row height, matching setUniformItemSizes on the command list.
  QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {200, 13}; }
};

// The stops editor's seam, answered by the window.
class TZugdatenAnbindung : public TZugDatenEditorAnbindung {
public:
  // F is not owned; the window deletes this object in its destructor.
  explicit TZugdatenAnbindung(TZugdatenForm *Form) : F(Form) {}
  void ZugDatenSpeichern() override { F->ZugDatenSpeichern(); }
  // Prefers the route's current data when they belong to the train, else looks them up by train; a
  // null route or no data for that train changes nothing.
  void ZugDatenAnzeigen(TFahrstrasse *Fahrstrasse, TZug *Zug) override {
    if (!Fahrstrasse) return;
    TZugDaten *d = Fahrstrasse->AktuelleZugDaten;
    if (!d || d->Zug != Zug) d = Fahrstrasse->ZugDatenVonZug(Zug);
    if (!d) return;
    F->FahrstrasseZeiger = Fahrstrasse;
    F->ZugDatenZeiger = d;
    F->ZugDatenAnzeigen();
    // Only when the new data took over is the window shown and brought to front.
    if (F->ZugDatenZeiger != d) return; // the data shown before could not be stored
    F->show();
    F->raise();
  }
  void PlatzierenUndVerbergen(int Left, int Top) override {
    F->move(Left, Top);
    F->hide();
  }
  // Left and Top are written only when the window was visible, so a hidden window leaves the
  // caller's values as they were.
  void Verbergen(int &Left, int &Top) override {
    if (F->isVisible()) {
      Left = F->x();
      Top = F->y();
    }
    F->hide();
  }
  void FahrstrasseVergessen(TFahrstrasse *Fahrstrasse) override {
    // Acts when the window edits that route or last showed data of it: it hides and drops every
    // pointer into the route, so nothing refers to a route being forgotten.
    const bool gezeigt = F->FahrstrasseZeiger == Fahrstrasse ||
                         (LetzteZugDaten && LetzteZugDaten->Fahrstrasse() == Fahrstrasse);
    if (!gezeigt) return;
    F->hide();
    F->ZugDatenZeiger = nullptr;
    F->FahrstrasseZeiger = nullptr;
    LetzteZugDaten = nullptr;
  }

private:
  TZugdatenForm *F;
};

} // namespace

// ---- construction

TZugdatenForm::TZugdatenForm() : TFenster("ZugdatenForm", QString::fromUtf8("ZugDaten für ")) {
  // single border, a caption without border icons, always on top
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Fixed size; every geometry below is in absolute pixels inside it.
  setFixedSize(452, 439);
  ObenBauen();

  // The contact column at the left, beside the tabs; TabWechsel shows it only for the first two
  // tabs.
  KontaktPanel = FormElement<QFrame>(this, "KontaktPanel", {0, 76, 60, 363});
  KontaktPanel->setAutoFillBackground(true);
  FormElement<QLabel>(KontaktPanel, {}, QRect(2, 10, 56, 30), QStringLiteral("Kontakt Nr"))->setWordWrap(true);
  ZugdatenKontaktNrListBox = FormElement<QListWidget>(KontaktPanel, "ZugdatenKontaktNrListBox", {4, 44, 52, 312});
  connect(ZugdatenKontaktNrListBox, &QListWidget::itemClicked, this, &TZugdatenForm::KontaktSpalteClick);

  PageControl = FormElement<QTabWidget>(this, "PageControl", {60, 76, 392, 363});
  {
    // six tabs: a smaller font keeps their rows few
    QFont k = PageControl->tabBar()->font();
    // Tab captions at 85 percent of the normal size.
    k.setPointSizeF(k.pointSizeF() * 0.85);
    PageControl->tabBar()->setFont(k);
  }
  const QString titel[] = {QStringLiteral("Start/Brems/Ziel"), QStringLiteral("Folgeschaltungen"),
                           QStringLiteral("Sounds"), QStringLiteral("ZugDaten Befehle"),
                           QStringLiteral("Lok Funktionen"),
                           QString::fromUtf8("*****Für alle Zuge in diese Fahrstrasse *****")};
  // Pages are created without a parent; addTab gives them to the tab widget.
  QWidget *seiten[6];
  for (int i = 0; i < 6; ++i) {
    seiten[i] = FormElement<QWidget>(nullptr, QStringLiteral("TabSheet%1").arg(i + 1));
    PageControl->addTab(seiten[i], titel[i]);
  }
  SeiteStartBauen(seiten[0]);
  SeiteFolgeBauen(seiten[1]);
  SeiteSoundBauen(seiten[2]);
  // The command tab holds only this list, filled by BefehlListeAnzeigen.
  BefehlListBox = FormElement<QListWidget>(seiten[3], "BefehlListBox", {4, 4, 430, 326});
  BefehlListBox->setItemDelegate(new TBefehlZeileZeichner(BefehlListBox));
  BefehlListBox->setUniformItemSizes(true);
  SeiteFunktionenBauen(seiten[4]);
  SeiteFurAlleZugeBauen(seiten[5]);

  // The captions take two rows of tabs; the pages below them are as high as the rows leave, and
  // the lists that reach the pages' bottom end above it.
  PageControlReiter = new TReiterZeilen(PageControl, this);
  // Height of the caption rows for the 392 pixel tab width, also used by SeitenPlatzieren.
  FReiterHoehe = PageControlReiter->HoeheFuer(392);
  {
    const int rahmen = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, PageControl);
    // Example: caption rows of 44 and a frame of 1 give 363 - 44 - 2 = 317; BefehlListBox ends at
    // 330, above 313, so it is cut to 317 - 4 - 4 = 309 high.
    const int seitenHoehe = 363 - FReiterHoehe - 2 * rahmen;
    for (QListWidget *l : {BefehlListBox, FunktionListBox, FurAlleZugeListBox})
      if (l->geometry().bottom() + 1 > seitenHoehe - 4) l->resize(l->width(), seitenHoehe - 4 - l->y());
  }

  // At first the last tab is active; afterwards the tab last chosen stays.
  PageControl->setCurrentIndex(5);
  // The last tab has no contact column, so the column starts hidden and the pages take the full
  // width.
  KontaktPanel->hide();
  SeitenPlatzieren(false);
  // Nothing is shown yet, so no store can hit earlier data.
  LetzteZugDaten = nullptr;
  // Connected after the first setCurrentIndex, so TabWechsel does not run during construction.
  connect(PageControl, &QTabWidget::currentChanged, this, &TZugdatenForm::TabWechsel);

  FAnbindung = new TZugdatenAnbindung(this);
  // The previous editor is kept to be put back when this window goes.
  FAnbindungVorher = ZugDatenEditorSetzen(FAnbindung);
}

TZugdatenForm::~TZugdatenForm() {
  // The previous editor is restored before ours is deleted, so the registry never holds a deleted
  // one.
  ZugDatenEditorSetzen(FAnbindungVorher);
  delete FAnbindung;
}

void TZugdatenForm::ObenBauen() {
  // "Panel1" takes the panel colour with the other tool panels
  ObenPanel = FormElement<QFrame>(this, "Panel1", {0, 0, 452, 52});
  ObenPanel->setFrameShape(QFrame::Panel);
  // Train name in bold at the top left, beside its picture.
  ZugDatenLokNameLabel = FormElement<QLabel>(ObenPanel, "ZugDatenLokNameLabel", QRect(8, 4, 200, 15));
  QFont fett = ZugDatenLokNameLabel->font();
  fett.setBold(true);
  ZugDatenLokNameLabel->setFont(fett);
  ZugDatenLokImage = FormElement<TLokBildAnzeige>(ObenPanel, "ZugDatenLokImage", {210, 6, 160, 40});
  LokInfoButton = FormElement<QToolButton>(ObenPanel, "LokInfoButton", QRect(8, 22, 25, 25), QStringLiteral("i"),
                                           QStringLiteral("Lok Info"));
  HilfeButton = FormElement<QToolButton>(ObenPanel, "HilfeButton", QRect(384, 14, 25, 25), QStringLiteral("?"),
                                         QStringLiteral("Hilfe"));
  SchliessenButton = FormElement<QToolButton>(ObenPanel, "SchliessenButton", QRect(416, 14, 25, 25),
                                              QStringLiteral("x"), QStringLiteral("Schliessen"));
  connect(LokInfoButton, &QToolButton::clicked, this, &TZugdatenForm::LokInfoClick);
  connect(HilfeButton, &QToolButton::clicked, this, &TZugdatenForm::HilfeClick);
  connect(SchliessenButton, &QToolButton::clicked, this, &TZugdatenForm::SchliessenClick);

  ZugDatenGebrauchenCheckBox =
      FormElement<QCheckBox>(this, "ZugDatenGebrauchenCheckBox", {8, 55, 440, 19},
                             QStringLiteral("ZugDaten fur diese Fahrstrasse aus der ZugDatenbank Gebrauchen"));
  // clicked fires only for the user, so setChecked in ZugDatenAnzeigen does not run
  // GebrauchenClick.
  connect(ZugDatenGebrauchenCheckBox, &QCheckBox::clicked, this, &TZugdatenForm::GebrauchenClick);
}

void TZugdatenForm::SeiteStartBauen(QWidget *S) {
  // x of the contact, delay and speed columns.
  const int xK = 96, xD = 160, xT = 290;
  FormElement<QLabel>(S, {}, QRect(xK, 4, 60, 15), QStringLiteral("Kontakt"));
  FormElement<QLabel>(S, {}, QRect(xD + 18, 4, 70, 15), QStringLiteral("Nach/MSec"));
  FormElement<QLabel>(S, {}, QRect(xT, 4, 60, 15), QStringLiteral("Tempo"));
  auto zeile = [&](const QString &Text, int y) { FormElement<QLabel>(S, {}, QRect(4, y + 2, 90, 15), Text); };
  auto kontakt = [&](const char *Name, int TagWert, int y) {
    return Ziffernfeld(S, Name, 3, TagWert, QRect(xK, y, 40, 21));
  };
  // A five-digit delay field between a minus and a plus button; Knopf 1 to 3 indexes the button
  // arrays and picks the field in DelayClick.
  auto delay = [&](const char *Name, int TagWert, int Knopf, int y) {
    QLineEdit *e = Ziffernfeld(S, Name, 5, TagWert, QRect(xD + 18, y, 50, 21));
    DelayMinusButton[Knopf - 1] =
        FormElement<QToolButton>(S, QStringLiteral("DelayMinusButton%1").arg(Knopf), QRect(xD, y + 2, 17, 17),
                                 QStringLiteral("-"), QStringLiteral("- 500 MSec"));
    DelayPlusButton[Knopf - 1] =
        FormElement<QToolButton>(S, QStringLiteral("DelayPlusButton%1").arg(Knopf), QRect(xD + 69, y + 2, 17, 17),
                                 QStringLiteral("+"), QStringLiteral("+ 500 MSec"));
    connect(DelayMinusButton[Knopf - 1], &QToolButton::clicked, this, [this, Knopf] { DelayClick(Knopf, -1); });
    connect(DelayPlusButton[Knopf - 1], &QToolButton::clicked, this, [this, Knopf] { DelayClick(Knopf, +1); });
    return e;
  };
  auto tempo = [&](const char *Name, int TagWert, int y) {
    return Ziffernfeld(S, Name, 3, TagWert, QRect(xT, y, 40, 21));
  };
  zeile(QStringLiteral("Start :"), 24);
  ZugStartEdit = kontakt("ZugStartEdit", 1, 24);
  // Start, target and release contacts are disabled: shown and stored, not typed here.
  ZugStartEdit->setEnabled(false);
  ZugStartDelayEdit = delay("ZugStartDelayEdit", 6, 1, 24);
  ZugStartTempoEdit = tempo("ZugStartTempoEdit", 10, 24);
  zeile(QStringLiteral("Bremsen :"), 52);
  FormElement<QLabel>(S, {}, QRect(80, 54, 12, 15), QStringLiteral("1"));
  FormElement<QLabel>(S, {}, QRect(80, 78, 12, 15), QStringLiteral("2"));
  FormElement<QLabel>(S, {}, QRect(80, 102, 12, 15), QStringLiteral("3"));
  // Brake contacts carry tags 2 to 4, which EditKlick hands to KontaktWartet and WartendesEdit
  // maps back to these fields.
  ZugBremsEdit1 = kontakt("ZugBremsEdit1", 2, 52);
  ZugBremsTempoEdit1 = tempo("ZugBremsTempoEdit1", 11, 52);
  ZugBremsEdit2 = kontakt("ZugBremsEdit2", 3, 76);
  ZugBremsTempoEdit2 = tempo("ZugBremsTempoEdit2", 12, 76);
  ZugBremsEdit3 = kontakt("ZugBremsEdit3", 4, 100);
  ZugBremsDelayEdit3 = delay("ZugBremsDelayEdit3", 8, 2, 100);
  ZugBremsTempoEdit3 = tempo("ZugBremsTempoEdit3", 13, 100);
  zeile(QStringLiteral("Ziel :"), 128);
  ZugZielEdit = kontakt("ZugZielEdit", 5, 128);
  ZugZielEdit->setEnabled(false);
  ZugZielDelayEdit = delay("ZugZielDelayEdit", 9, 3, 128);
  FormElement<QLabel>(S, {}, QRect(xT, 130, 80, 15), QStringLiteral("Tempo = 0"));
  {
    QLabel *l = FormElement<QLabel>(S, {}, QRect(4, 150, 88, 42), QStringLiteral("Wieder Frei geben an Kontakt"));
    l->setWordWrap(true);
    QFont k = l->font();
    k.setPointSizeF(k.pointSizeF() * 0.85);
    l->setFont(k);
  }
  ZugFreigabeEdit = kontakt("ZugFreigabeEdit", 6, 156);
  ZugFreigabeEdit->setEnabled(false);
  BesetztCheckBox = FormElement<QCheckBox>(S, "BesetztCheckBox", {xD, 158, 100, 17}, QStringLiteral("BESETZT"));
  connect(BesetztCheckBox, &QCheckBox::clicked, this, [this](bool An) {
    // Written straight into the edited data and marked changed; a store reads the box again.
    if (ZugDatenZeiger) ZugDatenZeiger->ZugDatenFreigabeBesetzt = An;
    ZugDatenGeaendert = true;
  });
  NachsteFahrstrasseCheckBox =
      FormElement<QCheckBox>(S, "NachsteFahrstrasseCheckBox", {4, 186, 300, 17},
                             QString::fromUtf8("Gleich nächste Fahrstrasse setzen wenn möglich"));
  // Hidden, yet still loaded and stored with the data.
  NachsteFahrstrasseCheckBox->hide();
  FunktionenAmZielBauen(S);

  for (QLineEdit *e : {ZugStartEdit, ZugBremsEdit1, ZugBremsEdit2, ZugBremsEdit3, ZugZielEdit, ZugFreigabeEdit,
                       ZugStartDelayEdit, ZugBremsDelayEdit3, ZugZielDelayEdit, ZugStartTempoEdit, ZugBremsTempoEdit1,
                       ZugBremsTempoEdit2, ZugBremsTempoEdit3}) {
    // "ErsteSeite" lets eventFilter give these fields the click and focus-out handling of the
    // first tab.
    e->setProperty("ErsteSeite", true);
    e->installEventFilter(this);
    connect(e, &QLineEdit::textEdited, this, [] { ZugDatenGeaendert = true; });
  }
}

void TZugdatenForm::FunktionenAmZielBauen(QWidget *S) {
  auto *gruppe =
      FormElement<QGroupBox>(S, "FunktionenAmZielRadioGroup", {4, 210, 250, 100}, QStringLiteral("Funktionen Am Ziel"));
  // Button ids 0 to 2 equal the values of ZugDatenWendenBeiAnkunft.
  FunktionenAmZielGroup = new QButtonGroup(this);
  const QString texte[] = {QStringLiteral("Nichts"), QStringLiteral("Wenden"), QStringLiteral("Wenden und Abkuppeln")};
  for (int i = 0; i < 3; ++i) {
    FunktionenAmZiel[i] = FormElement<QRadioButton>(gruppe, {}, {10, 20 + 24 * i, 220, 19}, texte[i]);
    FunktionenAmZielGroup->addButton(FunktionenAmZiel[i], i);
  }
  connect(FunktionenAmZielGroup, &QButtonGroup::idClicked, this, &TZugdatenForm::RadioGroupClick);
}

QPixmap TZugdatenForm::StatusGlyph(int Tag) {
  // A state outside 0 to 8 gives a null pixmap, which FolgeschaltungImageNeuZeichnen shows as an
  // empty label.
  if (Tag < 0 || Tag > 8) return QPixmap();
  QPixmap p(33, 33);
  p.fill(Qt::transparent);
  QPainter m(&p);
  m.setRenderHint(QPainter::Antialiasing);
  const QPen gleis(Qt::black, 3);
  switch (Tag) {
  case 0: // no switching: a crossed-out circle
    m.setPen(QPen(Qt::gray, 2));
    m.drawEllipse(QRect(7, 7, 19, 19));
    m.drawLine(10, 23, 23, 10);
    break;
  case 1: // turnout straight
  case 2: // turnout diverging
    m.setPen(QPen(Qt::lightGray, 3));
    // The branch not taken is drawn light grey first; the lead-in and the branch taken follow in
    // black on top.
    if (Tag == 1) m.drawLine(16, 16, 28, 5);
    else m.drawLine(16, 16, 29, 16);
    m.setPen(gleis);
    m.drawLine(3, 16, 16, 16);
    if (Tag == 1) m.drawLine(16, 16, 29, 16);
    else m.drawLine(16, 16, 28, 5);
    break;
  case 3: // signal red
  case 4: // signal green
    m.setPen(QPen(Qt::black, 1));
    m.setBrush(Qt::black);
    m.drawRoundedRect(QRect(10, 3, 13, 24), 3, 3);
    m.setBrush(Tag == 3 ? QColor(Qt::red) : QColor(Qt::green));
    // The red lamp sits high, the green one lower, on the same dark body.
    m.drawEllipse(QRect(12, Tag == 3 ? 5 : 15, 9, 9));
    m.drawLine(16, 27, 16, 31);
    break;
  case 5: // off
  case 6: // on
    m.setPen(QPen(Qt::black, 2));
    m.setBrush(Tag == 6 ? QColor(Qt::yellow) : QColor(Qt::darkGray));
    m.drawEllipse(QRect(8, 4, 17, 17));
    m.drawRect(QRect(12, 22, 9, 6));
    break;
  default: { // 7 barrier open, 8 barrier closed
    m.setPen(QPen(Qt::black, 2));
    m.drawRect(QRect(4, 18, 5, 12));
    m.setPen(QPen(Qt::red, 4));
    if (Tag == 7) m.drawLine(7, 18, 16, 3);
    else m.drawLine(7, 18, 30, 18);
    break;
  }
  }
  return p;
}

void TZugdatenForm::SeiteFolgeBauen(QWidget *S) {
  FormElement<QLabel>(S, {}, QRect(30, 4, 60, 15), QStringLiteral("Kontakt"));
  FormElement<QLabel>(S, {}, QRect(108, 4, 100, 15), QStringLiteral("MagnetartikelNr"));
  for (int r = 1; r <= 5; ++r) {
    // Rows are 32 pixels apart, e.g. row 3 at y 90; both fields of a row take tag r.
    const int y = 26 + (r - 1) * 32;
    FormElement<QLabel>(S, {}, QRect(4, y + 3, 20, 15), QStringLiteral("K%1").arg(r));
    ZugFolgeKontaktEdit[r - 1] =
        Ziffernfeld(S, QStringLiteral("ZugFolgeKontaktEdit%1").arg(r), 3, r, QRect(30, y, 40, 21));
    FolgeschaltungImage[r - 1] =
        FormElement<QLabel>(S, QStringLiteral("FolgeschaltungImage%1").arg(r), {76, y - 2, 25, 25});
    // Tag and filter let a click on the picture choose the row the state buttons act on.
    FolgeschaltungImage[r - 1]->setProperty(TagEigenschaft, r);
    FolgeschaltungImage[r - 1]->setAlignment(Qt::AlignCenter);
    FolgeschaltungImage[r - 1]->installEventFilter(this);
    ZugFolgeMagnetArtEdit[r - 1] =
        Ziffernfeld(S, QStringLiteral("ZugFolgeMagnetArtEdit%1").arg(r), 3, r, QRect(108, y, 40, 21));
    for (QLineEdit *e : {ZugFolgeKontaktEdit[r - 1], ZugFolgeMagnetArtEdit[r - 1]}) {
      e->installEventFilter(this);
      connect(e, &QLineEdit::textEdited, this, [] { ZugDatenGeaendert = true; });
    }
  }
  // Tooltips for states 0 to 8 in the order StatusGlyph draws them.
  const QString hinweise[] = {QStringLiteral("Keine Funktion"), QStringLiteral("Weiche Gerade"),
                              QStringLiteral("Weiche Abbiegen"), QStringLiteral("Signal Rot"),
                              QString::fromUtf8("Signal Grün"),  QStringLiteral("Ausschalten"),
                              QStringLiteral("Einschalten"),     QStringLiteral("Ausschalten"),
                              QStringLiteral("Ausschalten")};
  for (int t = 0; t <= 8; ++t) {
    auto *b = FormElement<QToolButton>(S, QStringLiteral("StatusButton%1").arg(t),
                                       {180 + (t % 3) * 38, 26 + (t / 3) * 38, 33, 33}, QString(), hinweise[t]);
    b->setProperty(TagEigenschaft, t);
    b->setIcon(QIcon(StatusGlyph(t)));
    b->setIconSize(QSize(29, 29));
    StatusButton[t] = b;
    connect(b, &QToolButton::clicked, this, [this, t] { StatusButtonClick(t); });
  }
}

void TZugdatenForm::SeiteSoundBauen(QWidget *S) {
  auto *g = FormElement<QGroupBox>(S, "VorAbfahrtGroupBox", {8, 8, 370, 110}, QStringLiteral("Vor Abfahrt"));
  ZugSoundEdit = FormElement<QLineEdit>(g, "ZugSoundEdit", {8, 22, 280, 21}, QString(),
                                        QString::fromUtf8("Mit Mause Rechts löschen"));
  // No context menu, so a right click reaches eventFilter, which clears the sound file.
  ZugSoundEdit->setContextMenuPolicy(Qt::NoContextMenu);
  ZugSoundEdit->installEventFilter(this);
  connect(ZugSoundEdit, &QLineEdit::textEdited, this, [] { ZugDatenGeaendert = true; });
  SoundOeffnenButton = FormElement<QToolButton>(g, "SoundOeffnenButton", QRect(294, 20, 25, 25), QString::fromUtf8("…"),
                                                QString::fromUtf8("Sound Datei Öffnen"));
  SoundAbspielenButton = FormElement<QToolButton>(g, "SoundAbspielenButton", QRect(324, 20, 25, 25),
                                                  QString::fromUtf8("▶"), QStringLiteral("Sound Abspielen"));
  connect(SoundOeffnenButton, &QToolButton::clicked, this, &TZugdatenForm::SoundOeffnenClick);
  connect(SoundAbspielenButton, &QToolButton::clicked, this, &TZugdatenForm::SoundAbspielenClick);
  FormElement<QLabel>(g, {}, QRect(8, 54, 300, 15), QStringLiteral("Wenn leer wird Lok Startsound aus"));
  FormElement<QLabel>(g, {}, QRect(8, 72, 300, 15), QStringLiteral("Haltestelle gebraucht"));
  // Hidden labels carry the sound length and place: ZugDatenSpeichern reads the length back from
  // the first five characters, SoundAbspielenClick reads the place.
  ZugSoundLangeLabel = FormElement<QLabel>(g, "ZugSoundLangeLabel", QRect(8, 90, 100, 15));
  ZugSoundLangeLabel->hide();
  ZugSoundOrtLabel = FormElement<QLabel>(g, "ZugSoundOrtLabel", QRect(120, 90, 40, 15));
  ZugSoundOrtLabel->hide();
}

void TZugdatenForm::SeiteFunktionenBauen(QWidget *S) {
  FormElement<QLabel>(S, {}, QRect(4, 4, 50, 15), QStringLiteral("Kontakt"));
  FunktionKontaktListBox = FormElement<QListWidget>(S, "FunktionKontaktListBox", {4, 22, 49, 150});
  // Tag 0; read-only and hidden until a line is taken from the function list.
  FunktionKontaktEdit = Ziffernfeld(S, "FunktionKontaktEdit", 3, 0, QRect(60, 2, 40, 19));
  KlartextHinweis(FunktionKontaktEdit, QString::fromUtf8("Wenn 0 dan wird Funktion Bei Fahrstrassen-Start ausgeführt"));
  FunktionKontaktEdit->setReadOnly(true);
  FunktionKontaktEdit->hide();
  FunktionDelayMinusButton = FormElement<QToolButton>(S, "FunktionDelayMinusButton", QRect(60, 24, 17, 17),
                                                      QStringLiteral("-"), QStringLiteral("- 500 MSec"));
  // Tag 212, which eventFilter also sets as LetzterEditTag when this field is clicked.
  FunktionDelayEdit = Ziffernfeld(S, "FunktionDelayEdit", 5, 212, QRect(78, 22, 50, 21));
  FunktionDelayPlusButton = FormElement<QToolButton>(S, "FunktionDelayPlusButton", QRect(129, 24, 17, 17),
                                                     QStringLiteral("+"), QStringLiteral("+ 500 MSec"));
  FunktionNameEdit = FormElement<QLineEdit>(S, "FunktionNameEdit", {152, 22, 130, 21});
  FunktionNameEdit->setReadOnly(true);
  FunktionImage = FormElement<QLabel>(S, "FunktionImage", {286, 20, 25, 25});
  FunktionImage->setAlignment(Qt::AlignCenter);
  FunktionOnOffEdit = FormElement<QLineEdit>(S, "FunktionOnOffEdit", {316, 22, 50, 21}, Aus);
  FunktionOnOffEdit->setReadOnly(true);
  FunktionHinzufuegenButton =
      FormElement<QPushButton>(S, "FunktionHinzufuegenButton", {296, 50, 75, 25}, QString::fromUtf8("Hinzufügen"));
  // FunktionStringErstellen and FunktionListeClick show it once a line can be added.
  FunktionHinzufuegenButton->hide();
  FunktionNeuLabel = FormElement<QLabel>(S, "FunktionNeuLabel", QRect(60, 54, 230, 15), FunktionZeileLeer);
  FunktionListBox = FormElement<QListWidget>(S, "FunktionListBox", {60, 80, 320, 250});
  KlartextHinweis(FunktionListBox, QStringLiteral("Nach Auswahl - Bearbeiten und wiederhinzufügen"));
  // the choice lists lie over the others while they are open
  FunktionNameListBox = FormElement<QListWidget>(S, "FunktionNameListBox", {152, 43, 130, 17});
  FunktionNameListBox->hide();
  FunktionOnOffListBox = FormElement<QListWidget>(S, "FunktionOnOffListBox", {316, 43, 50, 54});
  FunktionOnOffListBox->hide();

  connect(FunktionKontaktListBox, &QListWidget::itemClicked, this, &TZugdatenForm::FunktionKontaktListeClick);
  connect(FunktionDelayMinusButton, &QToolButton::clicked, this, [this] { FunktionDelayClick(-1); });
  connect(FunktionDelayPlusButton, &QToolButton::clicked, this, [this] { FunktionDelayClick(+1); });
  connect(FunktionDelayEdit, &QLineEdit::textEdited, this, [this] {
    ZugDatenGeaendert = true;
    FunktionStringErstellen();
  });
  connect(FunktionNameListBox, &QListWidget::itemClicked, this, &TZugdatenForm::FunktionNameListeClick);
  connect(FunktionOnOffListBox, &QListWidget::itemClicked, this, &TZugdatenForm::FunktionOnOffListeClick);
  connect(FunktionHinzufuegenButton, &QPushButton::clicked, this, &TZugdatenForm::FunktionHinzufuegenClick);
  connect(FunktionListBox, &QListWidget::itemClicked, this, &TZugdatenForm::FunktionListeClick);
  for (QWidget *w : {static_cast<QWidget *>(FunktionDelayEdit), static_cast<QWidget *>(FunktionNameEdit),
                     static_cast<QWidget *>(FunktionOnOffEdit)})
    w->installEventFilter(this);
}

void TZugdatenForm::SeiteFurAlleZugeBauen(QWidget *S) {
  FurAlleZugeAnKontaktCheckBox =
      FormElement<QCheckBox>(S, "FurAlleZugeAnKontaktCheckBox", {8, 8, 110, 17}, QStringLiteral("An Kontakt Nr"));
  FurAlleZugeKontaktListBox = FormElement<QListWidget>(S, "FurAlleZugeKontaktListBox", {8, 32, 49, 60});
  FurAlleZugeDelayMinusButton = FormElement<QToolButton>(S, "FurAlleZugeDelayMinusButton", QRect(64, 34, 17, 17),
                                                         QStringLiteral("-"), QStringLiteral("- 500 MSec"));
  FurAlleZugeDelayEdit = Ziffernfeld(S, "FurAlleZugeDelayEdit", 5, 0, QRect(82, 32, 50, 21));
  FurAlleZugeDelayPlusButton = FormElement<QToolButton>(S, "FurAlleZugeDelayPlusButton", QRect(133, 34, 17, 17),
                                                        QStringLiteral("+"), QStringLiteral("+ 500 MSec"));
  FormElement<QLabel>(S, {}, QRect(160, 8, 80, 15), QStringLiteral("MagnetArt Nr"));
  // takes any key; a line gets its number in three digits
  FurAlleZugeMagNetArtAdresseEdit =
      FormElement<QLineEdit>(S, "FurAlleZugeMagNetArtAdresseEdit", {160, 32, 57, 21}, QStringLiteral("000"));
  // Hidden and without a place, filled by TFurAlleZugeEingabe.
  FurAlleZugeKontaktEdit = FormElement<QLineEdit>(S, "FurAlleZugeKontaktEdit", QStringLiteral("000"));
  FurAlleZugeKontaktEdit->hide();
  FurAlleZugeOnOffEdit = FormElement<QLineEdit>(S, "FurAlleZugeOnOffEdit", {240, 32, 50, 21}, Aus);
  FurAlleZugeOnOffEdit->setReadOnly(true);
  FurAlleZugeHinzufuegenButton =
      FormElement<QPushButton>(S, "FurAlleZugeHinzufuegenButton", {300, 30, 75, 25}, QString::fromUtf8("Hinzufügen"));
  FurAlleZugeHinzufuegenButton->hide();
  FurAllezugeNeuLabel = FormElement<QLabel>(S, "FurAllezugeNeuLabel", QRect(160, 64, 200, 15), FurAlleZugeZeileLeer);
  FurAlleZugeListBox = FormElement<QListWidget>(S, "FurAlleZugeListBox", {8, 100, 370, 230});
  KlartextHinweis(FurAlleZugeListBox, QStringLiteral("Nach Auswahl - Bearbeiten und wiederhinzufügen"));
  FurAllezugeOnOffListBox = FormElement<QListWidget>(S, "FurAllezugeOnOffListBox", {240, 53, 50, 36});
  FurAllezugeOnOffListBox->hide();

  // the tab's Backspace rule for digit fields (the input answers the rest)
  FurAlleZugeDelayEdit->installEventFilter(this);
  // The tab's logic lives in TFurAlleZugeEingabe; it gets the widgets and a function that reads
  // FahrstrasseZeiger at each call, so it follows whichever route is shown.
  FurAlleZugeEingabe = new TFurAlleZugeEingabe(this,
                                               {.AnKontaktCheckBox = FurAlleZugeAnKontaktCheckBox,
                                                .KontaktListBox = FurAlleZugeKontaktListBox,
                                                .DelayEdit = FurAlleZugeDelayEdit,
                                                .DelayPlusButton = FurAlleZugeDelayPlusButton,
                                                .DelayMinusButton = FurAlleZugeDelayMinusButton,
                                                .MagnetArtEdit = FurAlleZugeMagNetArtAdresseEdit,
                                                .KontaktEdit = FurAlleZugeKontaktEdit,
                                                .OnOffEdit = FurAlleZugeOnOffEdit,
                                                .OnOffListBox = FurAllezugeOnOffListBox,
                                                .HinzufuegenButton = FurAlleZugeHinzufuegenButton,
                                                .NeuLabel = FurAllezugeNeuLabel,
                                                .ListBox = FurAlleZugeListBox},
                                               FurAlleZugeImZugdatenEditor, [this] { return FahrstrasseZeiger.data(); });
  // When the input stores its list, the command tab is refilled.
  connect(FurAlleZugeEingabe, &TFurAlleZugeEingabe::ListeGespeichert, this, &TZugdatenForm::BefehlListeAnzeigen);
}

// ---- events

void TZugdatenForm::showEvent(QShowEvent *e) {
  // The on/off choices are filled afresh on every show.
  FunktionOnOffListBox->clear();
  FunktionOnOffListBox->addItems({Aus, Ein, QStringLiteral("ON/OFF")});
  LetzterEditTag = 0;
  FFolgeZeile = 0;
  // A pick waiting from earlier ends, so the next contact click cannot fill a field from before.
  KontaktWartet(0);
  TFenster::showEvent(e);
}

bool TZugdatenForm::eventFilter(QObject *Objekt, QEvent *e) {
  const QEvent::Type t = e->type();
  // Backspace is dropped like every other key that is not a digit.
  if (t == QEvent::KeyPress && Objekt->property("NurZiffern").toBool() &&
      static_cast<QKeyEvent *>(e)->key() == Qt::Key_Backspace)
    return true;
  auto *edit = qobject_cast<QLineEdit *>(Objekt);
  if (edit && edit->property("ErsteSeite").toBool()) {
    // A click makes this field the pick target, or ends a waiting pick.
    if (t == QEvent::MouseButtonPress) EditKlick(edit);
    // Leaving a first-tab field marks the data changed; speed fields are also checked against the
    // train's top speed.
    if (t == QEvent::FocusOut) {
      ZugDatenGeaendert = true;
      if (edit == ZugStartTempoEdit || edit == ZugBremsTempoEdit1 || edit == ZugBremsTempoEdit2 ||
          edit == ZugBremsTempoEdit3)
        SpeedVerlassen(edit);
    }
    // The event is passed on, never consumed, so typing and focus work as usual.
    return TFenster::eventFilter(Objekt, e);
  }
  for (int r = 1; r <= 5; ++r) {
    QLineEdit *k = ZugFolgeKontaktEdit[r - 1], *m = ZugFolgeMagnetArtEdit[r - 1];
    if (Objekt == k || Objekt == m) {
      // Follow-up fields: a click makes the row wait for a contact or accessory pick.
      if (t == QEvent::MouseButtonPress) EditKlick(edit);
      if (t == QEvent::FocusOut) ZugDatenGeaendert = true;
      return TFenster::eventFilter(Objekt, e);
    }
    if (Objekt == FolgeschaltungImage[r - 1] && t == QEvent::MouseButtonPress) {
      FolgeBildClick(r);
      // A click on a row's picture is consumed after choosing that row.
      return true;
    }
  }
  if (Objekt == ZugSoundEdit) {
    // A right click clears the sound file and marks both the data and the stops changed; the click
    // is consumed.
    if (t == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
      ZugSoundEdit->clear();
      ZugDatenGeaendert = true;
      HaltestellenGeaendert = true;
      return true;
    }
    if (t == QEvent::MouseButtonPress || t == QEvent::FocusOut) ZugDatenGeaendert = true;
  } else if (Objekt == FunktionDelayEdit) {
    if (t == QEvent::MouseButtonPress) {
      // Clicking the delay field ends any follow-up row choice and recomposes the function line.
      LetzterEditTag = 212;
      FFolgeZeile = 0;
      ZugDatenGeaendert = true;
      FunktionStringErstellen();
    }
    if (t == QEvent::FocusOut) {
      qint32 d = 0;
      Zahl(FunktionDelayEdit->text(), d);
      // Leaving the field clamps to 0 to FurAlleZugeDelayMax and writes five digits; text that is
      // not a number becomes 0.
      FunktionDelayEdit->setText(IntToStr5Stellig(std::clamp(d, 0, FurAlleZugeDelayMax)));
      ZugDatenGeaendert = true;
      FunktionStringErstellen();
    }
  } else if (Objekt == FunktionNameEdit && t == QEvent::MouseButtonPress) {
    FunktionNameEditClick();
  } else if (Objekt == FunktionOnOffEdit && t == QEvent::MouseButtonPress) {
    FunktionOnOffEditClick();
  }
  return TFenster::eventFilter(Objekt, e);
}

// ---- helpers

qint32 TZugdatenForm::MaxSpeed() const {
  const TZug *z = ZugDatenZeiger ? ZugDatenZeiger->Zug.data() : nullptr;
  // Without data or train the cap is 999.
  return z ? z->MaxSpeed : 999;
}

void TZugdatenForm::KontaktWartet(qint32 Zeile) {
  // Values: 2 to 4 wait for a brake contact, 11 to 15 for follow-up row 1 to 5, 0 waits for
  // nothing.
  FolgeschaltungZeile = Zeile;
  // Ending the wait also clears both pick flags.
  if (Zeile == 0) AuswahlFolgeschaltung = AuswahlZugFolgeMagnetArt = false;
  // While a field waits, the contact column takes the panel colour as a sign.
  KontaktPanel->setStyleSheet(Zeile ? QStringLiteral("QFrame#KontaktPanel { background-color: %1; }")
                                          .arg(PanelFarbeAlsQColor().name())
                                    : QString());
}

QLineEdit *TZugdatenForm::WartendesEdit() const {
  switch (FolgeschaltungZeile) {
  case 2: return ZugBremsEdit1;
  case 3: return ZugBremsEdit2;
  case 4: return ZugBremsEdit3;
  default: break;
  }
  // Example: 13 gives ZugFolgeKontaktEdit[2], the contact field of row 3.
  if (FolgeschaltungZeile >= 11 && FolgeschaltungZeile <= 15) return ZugFolgeKontaktEdit[FolgeschaltungZeile - 11];
  return nullptr;
}

void TZugdatenForm::EditKlick(QLineEdit *Edit) {
  ZugDatenGeaendert = true;
  for (int r = 1; r <= 5; ++r) {
    const bool kontakt = Edit == ZugFolgeKontaktEdit[r - 1];
    // Both fields of a follow-up row set the wait to 10 + r; the flags tell whether a contact or
    // an accessory number is awaited.
    if (!kontakt && Edit != ZugFolgeMagnetArtEdit[r - 1]) continue;
    LetzterEditTag = r;
    FFolgeZeile = r;
    KontaktWartet(10 + r);
    AuswahlFolgeschaltung = kontakt;
    AuswahlZugFolgeMagnetArt = !kontakt;
    return;
  }
  // Other fields record their tag; only the brake contacts wait for a pick.
  LetzterEditTag = Tag(Edit);
  FFolgeZeile = 0;
  if (Edit == ZugBremsEdit1 || Edit == ZugBremsEdit2 || Edit == ZugBremsEdit3) {
    // the next click in the contact column or on a track element fills the brake contact
    KontaktWartet(Tag(Edit));
    AuswahlFolgeschaltung = true;
    AuswahlZugFolgeMagnetArt = false;
  } else {
    KontaktWartet(0);
  }
}

void TZugdatenForm::SpeedVerlassen(QLineEdit *Edit) {
  qint32 v = 0;
  // Text that is not a number is reported and left for the user to mend.
  if (!Zahl(Edit->text(), v)) {
    KeineZahlMelden(Edit->text(), this);
    return;
  }
  // Above the cap it is replaced, e.g. 140 with MaxSpeed 120 becomes "120".
  if (v > MaxSpeed()) Edit->setText(QString::number(MaxSpeed()));
}

// ---- showing and storing

void TZugdatenForm::ZugDatenAnzeigen() {
  TZugDaten *Z = ZugDatenZeiger;
  TFahrstrasse *F = FahrstrasseZeiger;
  if (!Z || !F) return;
  // the data shown before are stored first; when they cannot be, they stay shown
  if (ZugDatenGeaendert && LetzteZugDaten && LetzteZugDaten != Z && !ZugDatenSpeichern()) {
    // The pointers go back to the earlier data, and the new data are not shown.
    ZugDatenZeiger = LetzteZugDaten;
    FahrstrasseZeiger = LetzteZugDaten->Fahrstrasse();
    return;
  }
  TZug *T = Z->Zug;
  ZugDatenLokNameLabel->setText(T ? T->ZugName : QString());
  // An empty or missing picture clears the image.
  if (T && T->ZugImage && !T->ZugImage->Leer()) ZugDatenLokImage->SetBild(T->ZugImage->Bild());
  else ZugDatenLokImage->Leeren();
  setWindowTitle(QString::fromUtf8("ZugDaten für ") + F->FahrstrasseName);
  // Set before the fields are filled, so the next store writes into these data.
  LetzteZugDaten = Z;

  // the contact lists
  FunktionKontaktListBox->clear();
  ZugdatenKontaktNrListBox->clear();
  // Highest index with a nonzero contact, e.g. contacts 12, 0, 35 and then zeros give 3.
  const qint32 letzter = [&] {
    for (int n = AnzahlFahrstrassenKontakte; n >= 1; --n)
      if (F->KontaktListe[n] != 0) return n;
    return 0;
  }();
  for (int n = 1; n <= AnzahlFahrstrassenKontakte; ++n) {
    const qint32 k = F->KontaktListe[n];
    if (k != 0) FunktionKontaktListBox->addItem(IntToStr3Stellig(k));
    // With that example the contact column shows 12, 0 and 35, keeping inner zeros and dropping
    // trailing ones, while the function contact list shows only 12 and 35.
    if (n <= letzter) ZugdatenKontaktNrListBox->addItem(IntToStr3Stellig(k));
  }

  ZugDatenGebrauchenCheckBox->setChecked(Z->ZugDatenGebrauchen);
  ZugDatenGebrauchenCheckBox->setStyleSheet(Z->ZugDatenGebrauchen ? QStringLiteral("color: green;")
                                                                  : QStringLiteral("color: black;"));
  // While data-bank values are used, the start speed is not typed here.
  ZugStartTempoEdit->setEnabled(!Z->ZugDatenGebrauchen);

  ZugStartEdit->setText(QString::number(Z->ZugDatenStartkontakt));
  ZugStartDelayEdit->setText(QString::number(Z->ZugDatenStartdelay));
  ZugStartTempoEdit->setText(QString::number(Z->ZugDatenStarttempo));
  ZugBremsEdit1->setText(QString::number(Z->ZugDatenBremskontakt1));
  ZugBremsEdit2->setText(QString::number(Z->ZugDatenBremskontakt2));
  ZugBremsEdit3->setText(QString::number(Z->ZugDatenBremskontakt3));
  ZugBremsDelayEdit3->setText(QString::number(Z->ZugDatenBremsdelay3));
  ZugBremsTempoEdit1->setText(QString::number(Z->ZugDatenBremstempo1));
  ZugBremsTempoEdit2->setText(QString::number(Z->ZugDatenBremstempo2));
  ZugBremsTempoEdit3->setText(QString::number(Z->ZugDatenBremstempo3));
  ZugZielEdit->setText(QString::number(Z->ZugDatenZielkontakt));
  ZugZielDelayEdit->setText(QString::number(Z->ZugDatenZieldelay));
  ZugFreigabeEdit->setText(QString::number(Z->ZugDatenFreigabekontakt));
  BesetztCheckBox->setChecked(Z->ZugDatenFreigabeBesetzt);
  if (QAbstractButton *b = FunktionenAmZielGroup->button(Z->ZugDatenWendenBeiAnkunft)) {
    b->setChecked(true);
  } else {
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted to clear
    // all three for a value outside 0 to 2.
    FunktionenAmZielGroup->setExclusive(false);
    for (QRadioButton *r : FunktionenAmZiel) r->setChecked(false);
    FunktionenAmZielGroup->setExclusive(true);
  }
  NachsteFahrstrasseCheckBox->setChecked(Z->ZugDatenNachsteFahrstrasse);

  FunktionListBox->clear();
  FunktionListBox->addItems(Z->ZugDatenFunktionen);
  // The function input starts empty, with the light function as name.
  FunktionEingabeZuruecksetzen(QStringLiteral("F 0-Licht"));

  for (int r = 1; r <= 5; ++r) {
    ZugFolgeKontaktEdit[r - 1]->setText(QString::number(Z->FolgeKontakt(r)));
    ZugFolgeMagnetArtEdit[r - 1]->setText(QString::number(Z->FolgeMagnetArt(r)));
  }
  FolgeschaltungImageNeuZeichnen();

  ZugSoundEdit->setText(Z->ZugDatenSoundDatei);
  ZugSoundLangeLabel->setText(IntToStr5Stellig(Z->ZugDatenSoundDelay) + QStringLiteral(" MSec"));
  ZugSoundOrtLabel->setText(QString::number(Z->ZugDatenSoundOrt));

  // The all-trains tab is loaded for the same route.
  FurAlleZugeEingabe->Oeffnen(F);

  FFolgeZeile = 0;
  BefehlListeAnzeigen();
  // setText emits no textEdited, so the flag now stands for unedited fields.
  ZugDatenGeaendert = false;
}

bool TZugdatenForm::ZugDatenSpeichern() {
  DebugAusgabe(QStringLiteral("SpeichereZugDaten"));
  // Writes into LetzteZugDaten, the data shown, not ZugDatenZeiger; without them it only marks the
  // stops changed and returns true.
  TZugDaten *D = LetzteZugDaten;
  if (D) {
    DebugAusgabe(D->ZugDatenAktiv ? QStringLiteral("Aktiv") : QStringLiteral("Nicht Aktiv"));
    // every field is read before any is stored
    struct TFeld {
      QLineEdit *Edit;
      qint32 *Ziel;
      qint32 Hoechst;
      qint32 Wert = 0;
    };
    const TZug *T = D->Zug;
    const qint32 maxSpeed = T ? T->MaxSpeed : 999;
    // Caps: contacts 999, delays FurAlleZugeDelayMax, speeds the train's MaxSpeed or 999 without a
    // train.
    QList<TFeld> felder = {
        {ZugStartEdit, &D->ZugDatenStartkontakt, 999},
        {ZugStartDelayEdit, &D->ZugDatenStartdelay, FurAlleZugeDelayMax},
        {ZugStartTempoEdit, &D->ZugDatenStarttempo, maxSpeed},
        {ZugBremsEdit1, &D->ZugDatenBremskontakt1, 999},
        {ZugBremsEdit2, &D->ZugDatenBremskontakt2, 999},
        {ZugBremsEdit3, &D->ZugDatenBremskontakt3, 999},
        {ZugBremsDelayEdit3, &D->ZugDatenBremsdelay3, FurAlleZugeDelayMax},
        {ZugBremsTempoEdit1, &D->ZugDatenBremstempo1, maxSpeed},
        {ZugBremsTempoEdit2, &D->ZugDatenBremstempo2, maxSpeed},
        {ZugBremsTempoEdit3, &D->ZugDatenBremstempo3, maxSpeed},
        {ZugZielEdit, &D->ZugDatenZielkontakt, 999},
        {ZugZielDelayEdit, &D->ZugDatenZieldelay, FurAlleZugeDelayMax},
        {ZugFreigabeEdit, &D->ZugDatenFreigabekontakt, 999},
    };
    for (int r = 1; r <= 5; ++r) {
      felder.append({ZugFolgeKontaktEdit[r - 1], &D->FolgeKontakt(r), 999});
      felder.append({ZugFolgeMagnetArtEdit[r - 1], &D->FolgeMagnetArt(r), 999});
    }
    // One field that is not a number, such as an empty brake field, is reported and nothing at all
    // is stored.
    for (TFeld &f : felder)
      if (!Zahl(f.Edit->text(), f.Wert)) {
        KeineZahlMelden(f.Edit->text(), this);
        return false;
      }
    qint32 soundDelay = D->ZugDatenSoundDelay;
    // Example: "01234 MSec" reads 1234; if the text is not a number the stored length stays.
    Zahl(ZugSoundLangeLabel->text().left(5), soundDelay);

    D->ZugDatenGebrauchen = ZugDatenGebrauchenCheckBox->isChecked();
    // Values are clamped to 0 up to the field's cap, e.g. speed 150 with MaxSpeed 120 stores 120.
    for (const TFeld &f : felder) *f.Ziel = std::clamp(f.Wert, 0, f.Hoechst);
    D->ZugDatenFreigabeBesetzt = BesetztCheckBox->isChecked();
    D->ZugDatenNachsteFahrstrasse = NachsteFahrstrasseCheckBox->isChecked();
    // No checked button gives -1, which keeps the stored value.
    if (FunktionenAmZielGroup->checkedId() >= 0) D->ZugDatenWendenBeiAnkunft = FunktionenAmZielGroup->checkedId();
    D->ZugDatenSoundDatei = ZugSoundEdit->text();
    D->ZugDatenSoundDelay = soundDelay;
    FolgeschaltungImageNeuZeichnen();
    ZugDatenGeaendert = false;
  }
  HaltestellenGeaendert = true;
  return true;
}

// ---- top panel, check box, tabs

void TZugdatenForm::SchliessenClick() {
  if (!ZugDatenSpeichern()) return; // the window stays, so the field can be mended
  // The route's command lists are rebuilt from the stored data.
  if (FahrstrasseZeiger) BefehlListenErstellen(FahrstrasseZeiger);
  // The place the program or the user gave the window, not one made to fit the screen.
  ZugdatenFormLeft = EigenerOrt().x();
  ZugdatenFormTop = EigenerOrt().y();
  FahrzeugDienst().ZugInfoSchliessen();
  const QString pfad = FahrstrassenDateiPfad();
  THaltestellenDienst &d = HaltestellenDienst();
  // The routes file is written only when it was read without errors; otherwise a log-book line
  // tells why, naming a missing project.
  if (d.FahrstrassenSicherGeladen()) {
    d.FahrstrassenSpeichern(pfad);
    DebugAusgabe(pfad);
  } else {
    LogBuchEintrag(ProjektAktiv ? QString::fromUtf8("Fahrstrassendatei nicht gespeichert: die Datei wurde nicht "
                                                    "fehlerfrei gelesen und bleibt wie sie ist")
                                : QString::fromUtf8("Fahrstrassendatei nicht gespeichert: kein Projekt geöffnet"),
                   1);
  }
  // a pick still waiting would fill a closed window
  KontaktWartet(0);
  // Both pick flags for contacts and accessories are cleared too, so a later pick finds no target.
  AuswahlZugdatenKontakt = AuswahlZugdatenMagnetArt = false;
  hide();
}

void TZugdatenForm::HilfeClick() {
  // One help topic per tab index; the command tab and the last tab share one.
  static const char *const Themen[] = {"IDH_haltestelleneditorfahrstrasselokstart",
                                       "IDH_haltestelleneditorfahrstrasselokfolgeschaltungen",
                                       "IDH_haltestelleneditorfahrstrasseloksound",
                                       "IDH_haltestelleneditorfahrstrasselok",
                                       "IDH_haltestelleneditorfahrstrasselokfunktionen",
                                       "IDH_haltestelleneditorfahrstrasselok"};
  // Clamped so no tab, -1, takes the first topic.
  const int i = std::clamp(PageControl->currentIndex(), 0, 5);
  WinHilfeThema(QStringLiteral("KALVATRON.hlp"), QString::fromLatin1(Themen[i]));
}

void TZugdatenForm::LokInfoClick() {
  if (ZugDatenZeiger && ZugDatenZeiger->Zug) FahrzeugDienst().ZugInfoAnzeigen(ZugDatenZeiger->Zug);
}

void TZugdatenForm::GebrauchenClick() {
  TZugDaten *Z = ZugDatenZeiger;
  const bool an = ZugDatenGebrauchenCheckBox->isChecked();
  ZugDatenGebrauchenCheckBox->setStyleSheet(an ? QStringLiteral("color: green;") : QStringLiteral("color: black;"));
  ZugStartTempoEdit->setEnabled(!an);
  if (Z) {
    Z->ZugDatenGebrauchen = an;
    // Checking copies the train's ZugAbfahrtDatenstart into the start speed; unchecking keeps the
    // current value.
    if (an && Z->Zug) Z->ZugDatenStarttempo = Z->Zug->ZugAbfahrtDatenstart;
    ZugStartTempoEdit->setText(IntToStr3Stellig(Z->ZugDatenStarttempo));
  }
  ZugDatenGeaendert = true;
}

void TZugdatenForm::SeitenPlatzieren(bool NebenKontaktSpalte) {
  // Beside the column the tabs start at x 60 with width 392; without it they take the full 452.
  PageControlReiter->Platzieren(NebenKontaktSpalte ? QRect(60, 76, 392, 363) : QRect(0, 76, 452, 363), FReiterHoehe);
}

void TZugdatenForm::TabWechsel(int Index) {
  // Changing tab stores the shown data and rebuilds and redisplays the command list.
  if (LetzteZugDaten) ZugDatenSpeichern();
  if (FahrstrasseZeiger) BefehlListenErstellen(FahrstrasseZeiger);
  BefehlListeAnzeigen();
  // The contact column serves only the first two tabs.
  const bool spalte = Index == 0 || Index == 1;
  KontaktPanel->setVisible(spalte);
  SeitenPlatzieren(spalte);
  // a state button acts only on a row clicked on the follow-up tab after this change
  LetzterEditTag = 0;
  FFolgeZeile = 0;
}

// ---- first tab

void TZugdatenForm::DelayClick(int TagWert, int Richtung) {
  // 1 is the start delay, 2 the third brake delay, any other value the target delay.
  QLineEdit *e = TagWert == 1 ? ZugStartDelayEdit : TagWert == 2 ? ZugBremsDelayEdit3 : ZugZielDelayEdit;
  qint32 d = 0;
  Zahl(e->text(), d);
  // Steps the delay by one unit in the given direction; the buttons' tooltips name 500
  // milliseconds.
  d = FurAlleZugeDelayStellen(d, Richtung);
  e->setText(IntToStr5Stellig(d));
  // Written straight into the edited data as well as into the field.
  if (TZugDaten *Z = ZugDatenZeiger) {
    if (TagWert == 1) Z->ZugDatenStartdelay = d;
    else if (TagWert == 2) Z->ZugDatenBremsdelay3 = d;
    else Z->ZugDatenZieldelay = d;
  }
  ZugDatenGeaendert = true;
}

void TZugdatenForm::RadioGroupClick(int Index) {
  if (TZugDaten *Z = ZugDatenZeiger) {
    Z->ZugDatenWendenBeiAnkunft = Index;
    // Turning at the target and setting the next route automatically exclude each other: a message
    // says so and the automatic setting is switched off.
    if (Index != 0 && Z->ZugDatenNachsteFahrstrasse) {
      MessageDlg(QString::fromUtf8("Wenn der Zug dort wenden soll\rkann die nächste Fahrstrasse nicht automatisch "
                                   "gesetzt werden !  \rnächste Fahrstrasse setzen wird ausgeschaltet"),
                 mtInformation, mbOK, this);
      Z->ZugDatenNachsteFahrstrasse = false;
      NachsteFahrstrasseCheckBox->setChecked(false);
    }
  }
  ZugDatenGeaendert = true;
}

void TZugdatenForm::KontaktSpalteClick() {
  QListWidgetItem *i = ZugdatenKontaktNrListBox->currentItem();
  if (QLineEdit *e = WartendesEdit(); e && i) {
    // The item's text is read as a number, so leading zeros drop, e.g. "012" fills "12".
    e->setText(QString::number(i->text().toInt()));
    ZugDatenGeaendert = true;
  }
  // The wait ends even when no field was waiting.
  KontaktWartet(0);
}

void TZugdatenForm::FolgeKontaktGewaehlt(qint32 Kontakt) {
  QLineEdit *e = WartendesEdit();
  // A track-plan pick fills only a waiting field, clamped to 0 to 999.
  if (!e) return;
  e->setText(IntToStr3Stellig(std::clamp(Kontakt, 0, 999)));
  ZugDatenGeaendert = true;
  KontaktWartet(0);
}

void TZugdatenForm::FolgeMagnetArtGewaehlt(qint32 MagnetArt) {
  // Accessory picks apply only to follow-up rows, waits 11 to 15.
  if (FolgeschaltungZeile < 11 || FolgeschaltungZeile > 15) return;
  ZugFolgeMagnetArtEdit[FolgeschaltungZeile - 11]->setText(IntToStr3Stellig(std::clamp(MagnetArt, 0, 999)));
  ZugDatenGeaendert = true;
  KontaktWartet(0);
}

// ---- follow-up tab

void TZugdatenForm::FolgeBildClick(int Zeile) {
  // The chosen row is framed and is the row the state buttons act on.
  LetzterEditTag = Zeile;
  FFolgeZeile = Zeile;
  FolgeschaltungImageNeuZeichnen();
  ZugDatenGeaendert = true;
}

void TZugdatenForm::StatusButtonClick(int TagWert) {
  TZugDaten *Z = ZugDatenZeiger;
  if (!Z || FFolgeZeile < 1 || FFolgeZeile > 5) return; // no row chosen: nothing stored
  // The state is stored into the edited data at once.
  Z->FolgeschaltungBild(FFolgeZeile) = TagWert;
  FolgeschaltungImageNeuZeichnen();
  ZugDatenGeaendert = true;
}

void TZugdatenForm::FolgeschaltungImageNeuZeichnen() {
  for (int r = 1; r <= 5; ++r) {
    QLabel *l = FolgeschaltungImage[r - 1];
    // Without data every row shows state 0.
    const QPixmap g = StatusGlyph(ZugDatenZeiger ? ZugDatenZeiger->FolgeschaltungBild(r) : 0);
    // The 33 pixel symbol is scaled to 20 pixels for the row.
    if (g.isNull()) l->clear();
    else l->setPixmap(g.scaled(20, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // the row a state button acts on is framed
    l->setStyleSheet(r == FFolgeZeile ? QStringLiteral("border: 1px solid blue;")
                                      : QStringLiteral("border: 1px solid gray;"));
  }
}

// ---- sounds tab

void TZugdatenForm::SoundOeffnenClick() {
  QString datei;
  if (DateiOeffnenDialog(QString(), ProgrammPfad() + QStringLiteral("Sound"),
                         QStringLiteral("Sound Dateien (*.Wav)|*.Wav|MP3 Dateien (*.mp3)|*.mp3"), datei, this)) {
    ZugSoundEdit->setText(datei);
    TZugDaten *Z = ZugDatenZeiger;
    if (Z) Z->ZugDatenSoundDatei = datei;
    // Only WAV files are measured; for other files the stored length stays.
    if (QFileInfo(datei).suffix().compare(QStringLiteral("wav"), Qt::CaseInsensitive) == 0) {
      qint32 ms = 0;
      QString fehler;
      if (WaveDauer(PfadAufloesen(datei), ms, fehler)) {
        if (Z) Z->ZugDatenSoundDelay = ms;
        ZugSoundLangeLabel->setText(IntToStr5Stellig(ms) + QStringLiteral(" MSec"));
      } else {
        // A file that cannot be measured shows the reason and keeps the old length.
        ShowMessage(fehler);
      }
    }
  }
  // Marked changed even when the dialog was cancelled.
  ZugDatenGeaendert = true;
}

void TZugdatenForm::SoundAbspielenClick() {
  const QString datei = ZugSoundEdit->text();
  // A missing or empty file plays nothing.
  if (datei.isEmpty() || !QFileInfo::exists(PfadAufloesen(datei))) return;
  SoundAbspielen(datei, ZugSoundOrtLabel->text().toInt(), false);
}

// ---- command tab

void TZugdatenForm::BefehlListeAnzeigen() {
  // Three sections under marker lines; in the departure section the all-trains lines come before
  // the route's own commands, and null commands are skipped.
  BefehlListBox->clear();
  TFahrstrasse *F = FahrstrasseZeiger;
  BefehlListBox->addItem(QStringLiteral("++++++++++Abfahrt++++++++++++++"));
  if (F) {
    for (const QString &z : F->FahrstrassenFurAlleZugeStringlist) BefehlListBox->addItem(FurAlleZugeBefehlText(z));
    for (const TBefehlZeiger &b : F->AbfahrtBefehlListe)
      if (b) BefehlListBox->addItem(FahrstrassenBefehlText(*b));
  }
  BefehlListBox->addItem(QStringLiteral("++++++++++Fahren++++++++++++++"));
  if (F)
    for (const TBefehlZeiger &b : F->FahrenBefehlListe)
      if (b) BefehlListBox->addItem(FahrstrassenBefehlText(*b));
  BefehlListBox->addItem(QStringLiteral("++++++++++Ankunft++++++++++++++"));
  if (F)
    for (const TBefehlZeiger &b : F->AnkunftBefehlListe)
      if (b) BefehlListBox->addItem(FahrstrassenBefehlText(*b));
}

// ---- function tab

void TZugdatenForm::FunktionEingabeZuruecksetzen(const QString &Name) {
  FunktionKontaktEdit->setText(QStringLiteral("0"));
  FunktionDelayEdit->setText(QStringLiteral("00000"));
  FunktionNameEdit->setText(Name);
  FunktionOnOffEdit->setText(Aus);
  FunktionNeuLabel->setText(FunktionZeileLeer);
  FunktionOnOffListBox->hide();
  FunktionNameListBox->hide();
  FunktionsImageNeuZeichnen();
}

void TZugdatenForm::FunktionStringErstellen() {
  TFunktionFelder f;
  // Fields that are not numbers keep the defaults of TFunktionFelder.
  Zahl(FunktionKontaktEdit->text(), f.Kontakt);
  Zahl(FunktionDelayEdit->text(), f.Delay);
  // An unknown on/off text counts at least as off.
  f.Zustand = std::max(FunktionZustandVonText(FunktionOnOffEdit->text()), FunktionZustandAus);
  f.Name = FunktionNameEdit->text();
  FunktionNeuLabel->setText(FunktionZeileBauen(f));
  // The add button appears once a contact other than "0" and a name are set; it is not hidden
  // here.
  if (FunktionKontaktEdit->text() != QLatin1String("0") && !f.Name.isEmpty()) FunktionHinzufuegenButton->show();
  BefehlListeAnzeigen();
}

void TZugdatenForm::FunktionsImageNeuZeichnen() {
  FunktionImage->clear();
  qint32 n = 0;
  const QString name = FunktionNameEdit->text();
  // A name without a function number shows no picture.
  if (name.isEmpty() || !FunktionNummer(name, n)) return;
  QPixmap p;
  if (n == 0) {
    // F0 takes a fixed picture; F1 to F16 take the train's own function icon.
    p = ZugGlyph(4);
  } else if (n <= 16) {
    const TZug *T = ZugDatenZeiger ? ZugDatenZeiger->Zug.data() : nullptr;
    if (T) p = LokFunktionenBild(T->FunktionIcon[n]);
  }
  if (!p.isNull()) FunktionImage->setPixmap(p);
}

void TZugdatenForm::FunktionKontaktListeClick() {
  if (QListWidgetItem *i = FunktionKontaktListBox->currentItem())
    FunktionKontaktEdit->setText(IntToStr3Stellig(i->text().toInt()));
  FunktionStringErstellen();
  ZugDatenGeaendert = true;
}

void TZugdatenForm::FunktionDelayClick(int Richtung) {
  qint32 d = 0;
  Zahl(FunktionDelayEdit->text(), d);
  // Steps the delay like DelayClick and recomposes the line.
  FunktionDelayEdit->setText(IntToStr5Stellig(FurAlleZugeDelayStellen(d, Richtung)));
  FunktionStringErstellen();
  ZugDatenGeaendert = true;
}

void TZugdatenForm::FunktionNameEditClick() {
  FunktionOnOffListBox->hide();
  FunktionNameEdit->clear();
  FunktionNameListBox->clear();
  // An empty first entry lets the name be cleared; then light and the train's active functions
  // follow.
  QStringList namen{QString(), QStringLiteral("F 0-Licht")};
  if (ZugDatenZeiger && ZugDatenZeiger->Zug) namen << AktiveFunktionenListe(ZugDatenZeiger->Zug);
  FunktionNameListBox->addItems(namen);
  // 17 pixels per entry plus 4, e.g. five names give 89.
  FunktionNameListBox->resize(FunktionNameListBox->width(), 17 * int(namen.size()) + 4);
  FunktionNameListBox->show();
  FunktionNameListBox->raise();
  FunktionsImageNeuZeichnen();
  ZugDatenGeaendert = true;
}

void TZugdatenForm::FunktionNameListeClick() {
  if (QListWidgetItem *i = FunktionNameListBox->currentItem()) FunktionNameEdit->setText(i->text());
  FunktionNameListBox->hide();
  FunktionStringErstellen();
  FunktionsImageNeuZeichnen();
  ZugDatenGeaendert = true;
}

void TZugdatenForm::FunktionOnOffEditClick() {
  FunktionOnOffListBox->resize(50, FunktionOnOffListBox->height());
  FunktionOnOffListBox->show();
  FunktionOnOffListBox->raise();
  ZugDatenGeaendert = true;
}

void TZugdatenForm::FunktionOnOffListeClick() {
  if (QListWidgetItem *i = FunktionOnOffListBox->currentItem()) FunktionOnOffEdit->setText(i->text());
  FunktionOnOffListBox->hide();
  FunktionStringErstellen();
  ZugDatenGeaendert = true;
}

void TZugdatenForm::FunktionenSpeichern() {
  // Replaces the stored function lines with the list as it stands.
  if (ZugDatenZeiger) ZugDatenZeiger->ZugDatenFunktionen = Zeilen(FunktionListBox);
}

void TZugdatenForm::FunktionHinzufuegenClick() {
  // Adds the composed line, resets the input with an empty name and stores the list at once.
  FunktionListBox->addItem(FunktionNeuLabel->text());
  FunktionEingabeZuruecksetzen(QString());
  FunktionenSpeichern();
  BefehlListeAnzeigen();
}

void TZugdatenForm::FunktionListeClick() {
  QListWidgetItem *i = FunktionListBox->currentItem();
  if (!i) return;
  TFunktionFelder f;
  // Loads the line's fields for editing; the line leaves the list and the store until Hinzufügen
  // adds it again.
  if (!FunktionZeileLesen(i->text(), f)) return; // a line not of the form stays as it is
  FunktionKontaktEdit->show();
  FunktionKontaktEdit->setText(IntToStr3Stellig(f.Kontakt));
  const QList<QListWidgetItem *> k = FunktionKontaktListBox->findItems(IntToStr3Stellig(f.Kontakt), Qt::MatchExactly);
  // The matching contact is selected in the contact list, or the selection is cleared when none
  // matches.
  FunktionKontaktListBox->setCurrentItem(k.isEmpty() ? nullptr : k.first());
  FunktionDelayEdit->setText(IntToStr5Stellig(f.Delay));
  FunktionOnOffEdit->setText(FunktionZustandText(f.Zustand));
  FunktionNameEdit->setText(f.Name);
  // The item is taken from the list and deleted, then the list is stored without it.
  delete FunktionListBox->takeItem(FunktionListBox->row(i));
  FunktionStringErstellen();
  FunktionsImageNeuZeichnen();
  FunktionHinzufuegenButton->show();
  FunktionenSpeichern();
  ZugDatenGeaendert = true;
}

// ---- commands for all trains

void TZugdatenForm::FurAlleZugeStringErstellen() { FurAlleZugeEingabe->ZeileErstellen(); }
// Picks for the all-trains tab are passed on to its input.
void TZugdatenForm::FurAlleZugeKontaktGewaehlt(qint32 Kontakt) { FurAlleZugeEingabe->KontaktGewaehlt(Kontakt); }
void TZugdatenForm::FurAlleZugeMagnetArtGewaehlt(qint32 MagnetArt) { FurAlleZugeEingabe->MagnetArtGewaehlt(MagnetArt); }
