#include "ablauf/DiagnoseForm.h"

#include "ablauf/AblaufSteuerungDaten.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildSymbole.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/Dialoge.h"
#include "plattform/Sicher.h"
#include "plattform/Zahlen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

TDiagnoseForm *DiagnoseForm = nullptr;

namespace {

constexpr int KontaktHoechstwert = 96;
constexpr int BildGruppe = 0, BildBlockAnzeige = 100, BildHaltestelle = 101, BildProgramm = 102, BildAufgabe = 103;
constexpr int AnzahlBilder = 104;

const QColor HintergrundFarbe(255, 248, 208);
const QColor HotTrackFarbe(255, 0, 255);       // fuchsia
const QColor AuswahlFarbe(0, 255, 0);          // lime, focused
const QColor AuswahlOhneFokusFarbe(255, 192, 0); // orange
const QColor LinienFarbe(0, 0, 255);
const QColor GitterFarbe(192, 192, 192);

bool ZeigtMagnetArtikel(qint32 Nr) { return (Nr >= 1 && Nr <= 14) || Nr == 49 || Nr == 50 || (Nr >= 62 && Nr <= 80); }
bool IstGleisStueck(qint32 Nr) { return Nr >= 21 && Nr <= 42; }

// The node text keeps its colour on a selection; hot-tracked text is fuchsia; an unfocused
// selection has a blue border; every cell has its grid lines.
class TDiagnoseDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *p, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
    QStyleOptionViewItem o(Option);
    initStyleOption(&o, Index);
    QColor text = o.palette.color(QPalette::Text);
    if (const QVariant v = Index.data(Qt::ForegroundRole); v.canConvert<QBrush>()) text = v.value<QBrush>().color();
    if (o.state & QStyle::State_MouseOver) text = HotTrackFarbe;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
      o.palette.setColor(g, QPalette::Text, text);
      o.palette.setColor(g, QPalette::HighlightedText, text);
    }
    const QWidget *w = o.widget;
    QStyle *s = w ? w->style() : nullptr;
    if (s) s->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
    else QStyledItemDelegate::paint(p, o, Index);
    p->save();
    if ((o.state & QStyle::State_Selected) && !(o.state & QStyle::State_Active)) {
      p->setPen(LinienFarbe);
      p->drawRect(o.rect.adjusted(0, 0, -1, -1));
    }
    p->setPen(GitterFarbe);
    p->drawLine(o.rect.bottomLeft(), o.rect.bottomRight());
    p->drawLine(o.rect.topRight(), o.rect.bottomRight());
    p->restore();
  }
};

void TextSetzen(QLabel *l, const QString &Text, bool Rot) {
  l->setText(Text);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Rot ? DiagnoseRot : QApplication::palette(l).color(QPalette::WindowText));
  l->setPalette(p);
  l->show();
}

} // namespace

// ---- records and colours ----

TDiagnoseData DiagnoseElementDaten(const TGleisBildElement &e) {
  TDiagnoseData d;
  d.ObjektName = d.Anzeigetext = e.Name();
  if (e.GleisBildNr > 98) {
    d.Knotenart = DiagnoseBlockAnzeige;
    d.BildIndex = BildBlockAnzeige;
  } else {
    d.Knotenart = DiagnoseGleisElement;
    d.BildIndex = e.GleisBildNr;
  }
  d.GleisBildNr = e.GleisBildNr;
  d.ElementArt = e.Art;
  d.LokAnzeigeArt = e.LokAnzeigeArt;
  d.GleisKontaktNr = e.GleisKontaktNr;
  d.MagnetArtNr = e.MagnetArtNr;
  d.HaltestelleNr = e.HaltestelleNr;
  d.NichtRelevant1 = e.NichtRelevant1;
  d.NichtRelevant2 = e.NichtRelevant2;
  return d;
}

TDiagnoseData DiagnoseHaltestelleDaten(const THaltestelle &h) {
  TDiagnoseData d;
  d.Knotenart = DiagnoseHaltestelle;
  d.ObjektName = d.Anzeigetext = h.Name();
  d.BildIndex = BildHaltestelle;
  if (const TGleisBildElement *e = h.HaltestelleElement.data()) {
    d.HatElement = true;
    d.GleisBildNr = e->GleisBildNr;
    d.GleisKontaktNr = e->GleisKontaktNr;
    d.MagnetArtNr = e->MagnetArtNr;
    d.HaltestelleNr = e->HaltestelleNr;
    d.MagnetArtNr0 = e->MagnetArtNr0;
    d.MagnetArtNr1 = e->MagnetArtNr1;
  }
  return d;
}

QColor DiagnoseFarbe(const TDiagnoseData &d) {
  switch (d.Knotenart) {
  case DiagnoseGleisElement:
  case DiagnoseBlockAnzeige: {
    const bool kontaktFehlt = d.GleisKontaktNr == 0;
    const bool magnetFehlt = (d.GleisBildNr == 13 || (d.GleisBildNr >= 62 && d.GleisBildNr <= 80)) && d.MagnetArtNr == 0;
    QColor f = DiagnoseGruen;
    if (kontaktFehlt || magnetFehlt)
      f = (kontaktFehlt && !d.NichtRelevant1) || (magnetFehlt && !d.NichtRelevant2) ? DiagnoseRot : DiagnoseBlau;
    if (d.GleisBildNr > 98 && d.HaltestelleNr == 999) f = DiagnoseRot;
    return f;
  }
  case DiagnoseHaltestelle:
    return d.HatElement ? DiagnoseGruen : DiagnoseRot;
  default:
    return DiagnoseGruen;
  }
}

QValidator::State TDiagnoseZahlValidator::validate(QString &Text, int &) const {
  if (Text.isEmpty()) return Intermediate;
  if (Text.size() > 9) return Invalid;
  for (QChar c : Text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
  return Text.toInt() <= FHoechstwert ? Acceptable : Invalid;
}

// ---- nodes and tree ----

QVariant TDiagnoseKnoten::data(int Spalte, int Rolle) const {
  if (Spalte != 0) return QVariant();
  switch (Rolle) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return Daten.Anzeigetext;
  case Qt::ForegroundRole:
    return QBrush(DiagnoseFarbe(Daten));
  case Qt::DecorationRole: {
    auto *b = static_cast<TDiagnoseBaum *>(treeWidget());
    if (b && b->Bilder && Daten.BildIndex >= 0 && Daten.BildIndex < b->Bilder->size())
      return b->Bilder->at(Daten.BildIndex);
    return QVariant();
  }
  default:
    return QTreeWidgetItem::data(Spalte, Rolle);
  }
}

void TDiagnoseKnoten::setData(int Spalte, int Rolle, const QVariant &Wert) {
  // An edit in place is never stored: the text shown stays Anzeigetext.
  if (Rolle == Qt::DisplayRole || Rolle == Qt::EditRole) return;
  QTreeWidgetItem::setData(Spalte, Rolle, Wert);
}

TDiagnoseBaum::TDiagnoseBaum(QWidget *Eltern) : QTreeWidget(Eltern) {
  setColumnCount(1);
  header()->hide();
  setIconSize(QSize(22, 22));
  setMouseTracking(true); // hot tracking
  setAttribute(Qt::WA_Hover);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setAllColumnsShowFocus(true); // extended focus
  setItemDelegate(new TDiagnoseDelegate(this));
  QPalette p = palette();
  p.setColor(QPalette::Base, HintergrundFarbe);
  p.setColor(QPalette::Active, QPalette::Highlight, AuswahlFarbe);
  p.setColor(QPalette::Inactive, QPalette::Highlight, AuswahlOhneFokusFarbe);
  setPalette(p);
}

void TDiagnoseBaum::drawBranches(QPainter *p, const QRect &r, const QModelIndex &Index) const {
  p->save();
  p->fillRect(r, HintergrundFarbe);
  p->setPen(QPen(LinienFarbe, 1, Qt::SolidLine));
  const int einzug = indentation();
  const int mitteY = r.top() + r.height() / 2;
  // the levels above: a line where an ancestor has a sibling below it
  int x = r.right() - einzug + 1;
  const int mitteX = x + einzug / 2;
  QModelIndex i = Index;
  bool eigene = true;
  while (i.isValid()) {
    const int mx = x + einzug / 2;
    const bool weitere = i.sibling(i.row() + 1, 0).isValid();
    if (eigene) {
      // the very first node has nothing above it
      const bool erster = !i.parent().isValid() && i.row() == 0;
      p->drawLine(mx, erster ? mitteY : r.top(), mx, weitere ? r.bottom() : mitteY);
      p->drawLine(mx, mitteY, x + einzug, mitteY);
      eigene = false;
    } else if (weitere) {
      p->drawLine(mx, r.top(), mx, r.bottom());
    }
    i = i.parent();
    x -= einzug;
    if (x + einzug <= r.left()) break;
  }
  // the button of a node with children
  if (model()->hasChildren(Index)) {
    const QRect k(mitteX - 4, mitteY - 4, 8, 8);
    p->fillRect(k, Qt::white);
    p->drawRect(k);
    p->setPen(Qt::black);
    p->drawLine(k.left() + 2, mitteY, k.right() - 2, mitteY);
    if (!isExpanded(Index)) p->drawLine(mitteX, k.top() + 2, mitteX, k.bottom() - 2);
  }
  p->restore();
}

// ---- the window ----

TDiagnoseForm::TDiagnoseForm() : TFenster("DiagnoseForm", QString::fromUtf8("Gleisplan-Fahrstrassen Diagnose")) {
  resize(1305, 675);

  const int oben = MenuBauen();
  DiagnoseVST = FormElement<TDiagnoseBaum>(this, "DiagnoseVST", {4, oben + 4, 460, 675 - oben - 8});
  DiagnoseVST->Bilder = &DiagnoseImageList;
  connect(DiagnoseVST, &QTreeWidget::itemClicked, this, [this] { DiagnoseVSTClick(); });
  connect(DiagnoseVST, &QTreeWidget::currentItemChanged, this, [this] { DiagnoseVSTClick(); });
  GleisplanGroupBoxBauen(oben);

  // The stop panel.
  HaltestelleGroupBox = FormElement<QGroupBox>(this, "HaltestelleGroupBox", {476, oben + 4, 820, 180});
  HaltestelleLabel1 = FormElement<QLabel>(HaltestelleGroupBox, "HaltestelleLabel1", QRect(16, 30, 560, 20));
  HaltestelleLabel2 = FormElement<QLabel>(HaltestelleGroupBox, "HaltestelleLabel2", QRect(16, 60, 560, 20));
  HaltestelleLabel3 = FormElement<QLabel>(HaltestelleGroupBox, "HaltestelleLabel3", QRect(16, 90, 560, 20));
  HaltestelleLabel4 = FormElement<QLabel>(HaltestelleGroupBox, "HaltestelleLabel4", QRect(16, 120, 560, 20));

  // The program panel.
  AblaufsteuerungGroupBox = FormElement<QGroupBox>(this, "AblaufsteuerungGroupBox", {476, oben + 4, 820, 80});

  for (QGroupBox *b : {GleisplanGroupBox, HaltestelleGroupBox, AblaufsteuerungGroupBox}) b->hide();
}

// The menu bar; gives its height.
int TDiagnoseForm::MenuBauen() {
  MainMenu1 = FormElement<QMenuBar>(this, "MainMenu1");
  SchliessenMenu = MainMenu1->addAction(QString::fromUtf8("Schließen"));
  SchliessenMenu->setObjectName("SchliessenMenu");
  AnzeigenMenu = MainMenu1->addMenu(QStringLiteral("Anzeigen"));
  AnzeigenMenu->setObjectName("AnzeigenMenu");
  GleisbildElementeMenu = AnzeigenMenu->addAction(QStringLiteral("Gleisbild-Elemente"));
  GleisbildElementeMenu->setObjectName("GleisbildElementeMenu");
  AllesMenu = AnzeigenMenu->addAction(QStringLiteral("Alles"));
  AllesMenu->setObjectName("AllesMenu");
  // A check mark that moves between the two (the window keeps it; no radio group).
  for (QAction *a : {GleisbildElementeMenu, AllesMenu}) a->setCheckable(true);
  AllesMenu->setChecked(true); // everything is listed at first, so the mark says what is seen
  connect(SchliessenMenu, &QAction::triggered, this, [this] { close(); });
  connect(GleisbildElementeMenu, &QAction::triggered, this, [this] { GleisbildElementeMenuClick(); });
  connect(AllesMenu, &QAction::triggered, this, [this] { AllesMenuClick(); });
  const int oben = MainMenu1->sizeHint().height();
  MainMenu1->setGeometry(0, 0, 1305, oben);
  LeistenSetzen(MainMenu1, nullptr);
  return oben;
}

// The element panel.
void TDiagnoseForm::GleisplanGroupBoxBauen(int Oben) {
  GleisplanGroupBox = FormElement<QGroupBox>(this, "GleisplanGroupBox", {476, Oben + 4, 820, 330});
  QGroupBox *g = GleisplanGroupBox;
  MeldungLabel1 = FormElement<QLabel>(g, "MeldungLabel1", QRect(16, 30, 300, 20));
  MeldungLabel2 = FormElement<QLabel>(g, "MeldungLabel2", QRect(16, 90, 300, 20));
  MeldungLabel3 = FormElement<QLabel>(g, "MeldungLabel3", QRect(16, 150, 780, 20));
  MeldungLabel4 = FormElement<QLabel>(g, "MeldungLabel4", QRect(16, 176, 780, 40));
  MeldungLabel4->setWordWrap(true);
  NichtRelevantCheckBox1 = FormElement<QCheckBox>(g, "NichtRelevantCheckBox1", {16, 52, 250, 22},
                                                  QStringLiteral("Als nicht Relevant markieren"));
  NichtRelevantCheckBox2 = FormElement<QCheckBox>(g, "NichtRelevantCheckBox2", {16, 112, 250, 22},
                                                  QStringLiteral("Als nicht Relevant markieren"));
  connect(NichtRelevantCheckBox1, &QCheckBox::clicked, this, [this](bool an) { NichtRelevantClick(1, an); });
  connect(NichtRelevantCheckBox2, &QCheckBox::clicked, this, [this](bool an) { NichtRelevantClick(2, an); });
  EinfugenLabel1 = FormElement<QLabel>(g, "EinfugenLabel1", QRect(290, 54, 80, 20), QStringLiteral("Einfugen"));
  EinfugenLabel2 = FormElement<QLabel>(g, "EinfugenLabel2", QRect(290, 114, 80, 20), QStringLiteral("Einfugen"));
  // Shown as links.
  for (QLabel *l : {EinfugenLabel1, EinfugenLabel2}) {
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, DiagnoseBlau);
    l->setPalette(p);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
  }

  // A number editor: its box, the edit that takes the numbers up to Hoechstwert, up, down and "Ok".
  auto editor = [&](QGroupBox *&Box, const char *Name, const QString &Titel, QLineEdit *&Edit, QToolButton *&Auf,
                    QToolButton *&Ab, QToolButton *&Ok, TDiagnoseZahlValidator *&Validator, int Hoechstwert) {
    Box = FormElement<QGroupBox>(g, Name, QRect(400, 20, 220, 90), Titel);
    Edit = FormElement<QLineEdit>(Box, QString::fromLatin1(Name).replace("GroupBox", "Edit"), QRect(12, 36, 60, 24));
    Validator = new TDiagnoseZahlValidator(Hoechstwert, Edit);
    Edit->setValidator(Validator);
    Auf = FormElement<QToolButton>(Box, QString::fromLatin1(Name).replace("GroupBox", "Up"), QRect(78, 24, 24, 22));
    Auf->setArrowType(Qt::UpArrow);
    Ab = FormElement<QToolButton>(Box, QString::fromLatin1(Name).replace("GroupBox", "Down"), QRect(78, 50, 24, 22));
    Ab->setArrowType(Qt::DownArrow);
    Ok = FormElement<QToolButton>(Box, QString::fromLatin1(Name).replace("GroupBox", "Ok"), QRect(120, 36, 60, 24),
                                  QStringLiteral("Ok"));
  };
  editor(GleiskontaktNrGroupBox, "GleiskontaktNrGroupBox", QStringLiteral("GleisKontaktNr"), GleiskontaktNrEdit,
         GleiskontaktNrUp, GleiskontaktNrDown, GleiskontaktNrOk, FKontaktValidator, KontaktHoechstwert);
  editor(MagnetArtNrGroupBox, "MagnetArtNrGroupBox", QStringLiteral("MagnetArtNr"), MagnetArtNrEdit, MagnetArtNrUp,
         MagnetArtNrDown, MagnetArtNrOk, FMagnetValidator, AnzahlMagnetArtikel);
  connect(GleiskontaktNrUp, &QToolButton::clicked, this, [this] { Sicher([this] { GleiskontaktNrUpClick(); }); });
  connect(GleiskontaktNrDown, &QToolButton::clicked, this, [this] { Sicher([this] { GleiskontaktNrDownClick(); }); });
  connect(GleiskontaktNrOk, &QToolButton::clicked, this, [this] { Sicher([this] { GleiskontaktNrOkClick(); }); });
  connect(MagnetArtNrUp, &QToolButton::clicked, this, [this] { Sicher([this] { MagnetArtNrUpClick(); }); });
  connect(MagnetArtNrDown, &QToolButton::clicked, this, [this] { Sicher([this] { MagnetArtNrDownClick(); }); });
  connect(MagnetArtNrOk, &QToolButton::clicked, this, [this] { Sicher([this] { MagnetArtNrOkClick(); }); });
}

void TDiagnoseForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  FMagnetValidator->HoechstwertSetzen(AnzahlMagnetArtikel);
  ImageListeAufbauen();
  BaumFuellen();
}

void TDiagnoseForm::closeEvent(QCloseEvent *e) {
  for (TGleisBildElement *el : GleisBildElemente()) {
    el->DiagnoseMarkiert = false;
    el->Neuzeichnen();
  }
  MarkiertesElement.clear();
  TFenster::closeEvent(e);
}

void TDiagnoseForm::ImageListeAufbauen() {
  DiagnoseImageList.clear();
  auto bild = [](int x, int y) {
    QPixmap b(22, 22);
    b.fill(Qt::transparent);
    QPainter p(&b);
    p.drawImage(QRect(0, 0, 20, 20), IconsBitmap, QRect(x, y, 21, 21));
    return b;
  };
  DiagnoseImageList.reserve(AnzahlBilder);
  DiagnoseImageList << bild(DiagnoseSymbolX(0), DiagnoseSymbolY);
  for (int n = 1; n <= 99; ++n) DiagnoseImageList << bild(21 * (n - 1), 0);
  for (int i = 1; i <= 4; ++i) DiagnoseImageList << bild(DiagnoseSymbolX(i), DiagnoseSymbolY);
}

void TDiagnoseForm::BaumFuellen() {
  DiagnoseVST->clear();
  for (QGroupBox *b : {GleisplanGroupBox, HaltestelleGroupBox, AblaufsteuerungGroupBox}) b->hide();
  auto gruppe = [this](const QString &Text) {
    TDiagnoseData d;
    d.Knotenart = DiagnoseGruppe;
    d.ObjektName = d.Anzeigetext = Text;
    d.BildIndex = BildGruppe;
    auto *k = new TDiagnoseKnoten(d);
    DiagnoseVST->addTopLevelItem(k);
    return k;
  };
  TDiagnoseKnoten *plan = gruppe(QStringLiteral("Gleisplan"));
  for (const TGleisBildElement *e : GleisBildElemente()) plan->addChild(new TDiagnoseKnoten(DiagnoseElementDaten(*e)));
  if (!NurGleisbildElemente) {
    TDiagnoseKnoten *halte = gruppe(QStringLiteral("Haltestellen"));
    for (const THaltestelle *h : HaltestelleListe)
      if (h) halte->addChild(new TDiagnoseKnoten(DiagnoseHaltestelleDaten(*h)));
    TDiagnoseKnoten *ablauf = gruppe(QStringLiteral("Ablaufsteuerung"));
    QList<TDiagnoseKnoten *> programme;
    const TAblaufBaum &baum = AblaufSteuerungEditor.Baum;
    for (const TAblaufKnoten *p : baum.Wurzeln()) {
      TDiagnoseData d;
      d.Knotenart = DiagnoseProgramm;
      d.ObjektName = d.Anzeigetext = p->Daten.Name;
      d.BildIndex = BildProgramm;
      d.ProgrammNr = p->Daten.ProgrammNr;
      auto *k = new TDiagnoseKnoten(d);
      ablauf->addChild(k);
      programme << k;
    }
    // Tasks hang only under the first program node of their number; others are not listed.
    for (const TAblaufKnoten *a : baum.AlleKnoten()) {
      if (a->Ebene() != 1) continue;
      for (TDiagnoseKnoten *p : programme) {
        if (p->Daten.ProgrammNr != a->Daten.ProgrammNr) continue;
        TDiagnoseData d;
        d.Knotenart = DiagnoseAufgabe;
        d.ObjektName = d.Anzeigetext = a->Daten.Name;
        d.BildIndex = BildAufgabe;
        d.ProgrammNr = a->Daten.ProgrammNr;
        p->addChild(new TDiagnoseKnoten(d));
        break;
      }
    }
  }
  for (int i = 0; i < DiagnoseVST->topLevelItemCount(); ++i) DiagnoseVST->topLevelItem(i)->setExpanded(true);
}

void TDiagnoseForm::GleisbildElementeMenuClick() {
  NurGleisbildElemente = true;
  BaumFuellen();
  GleisbildElementeMenu->setChecked(true);
  AllesMenu->setChecked(false);
}

void TDiagnoseForm::AllesMenuClick() {
  NurGleisbildElemente = false;
  BaumFuellen();
  AllesMenu->setChecked(true);
  GleisbildElementeMenu->setChecked(false);
}

TDiagnoseKnoten *TDiagnoseForm::AktuellerKnoten() const {
  return dynamic_cast<TDiagnoseKnoten *>(DiagnoseVST->currentItem());
}

QList<TGleisBildElement *> TDiagnoseForm::ElementeMitNamen(const QString &Name) const {
  QList<TGleisBildElement *> l;
  for (TGleisBildElement *e : GleisBildElemente())
    if (e->Name() == Name) l << e;
  return l;
}

void TDiagnoseForm::MarkierungAufheben() {
  for (TGleisBildElement *e : ElementeMitNamen(MarkiertesElement)) {
    e->DiagnoseMarkiert = false;
    e->Neuzeichnen();
  }
}

void TDiagnoseForm::ElementMarkieren(TGleisBildElement *e) {
  e->DiagnoseMarkiert = true;
  e->Neuzeichnen();
  MarkiertesElement = e->Name();
}

void TDiagnoseForm::DiagnoseVSTClick() {
  for (QGroupBox *b : {GleisplanGroupBox, HaltestelleGroupBox, AblaufsteuerungGroupBox}) b->hide();
  TDiagnoseKnoten *k = AktuellerKnoten();
  if (!k) return;
  if (k->Daten.Knotenart == DiagnoseGruppe) MarkierungAufheben();
  if (!k->parent() || k->parent()->parent()) return; // only the second level
  switch (k->Daten.Knotenart) {
  case DiagnoseGleisElement:
  case DiagnoseBlockAnzeige:
    GleisplanGroupBox->show();
    MarkierungAufheben();
    ZeigeGleisbildElementInfo(k);
    break;
  case DiagnoseHaltestelle:
    HaltestelleGroupBox->show();
    ZeigeHaltestelleInfo(k);
    break;
  case DiagnoseProgramm:
    AblaufsteuerungGroupBox->show();
    ZeigeAblaufsteuerungInfo(k);
    break;
  default:
    break;
  }
}

void TDiagnoseForm::ZeigeGleisbildElementInfo(TDiagnoseKnoten *k) {
  const TDiagnoseData &d = k->Daten;
  const QList<TGleisBildElement *> elemente = ElementeMitNamen(d.ObjektName);
  // An element removed since the tree was filled shows nothing (not the last one's numbers).
  if (elemente.isEmpty()) GleisplanGroupBox->hide();
  for (TGleisBildElement *e : elemente) {
    // 1. Marked on the plan.
    ElementMarkieren(e);
    GleisplanGroupBox->setTitle(QStringLiteral("Gleisbildelement ") + e->Name());
    // 2. Everything hidden; the boxes and edits take the values.
    for (QWidget *w : std::initializer_list<QWidget *>{MeldungLabel1, MeldungLabel2, MeldungLabel3, MeldungLabel4,
                                                       NichtRelevantCheckBox1, NichtRelevantCheckBox2, EinfugenLabel1,
                                                       EinfugenLabel2, GleiskontaktNrGroupBox, MagnetArtNrGroupBox})
      w->hide();
    NichtRelevantCheckBox1->setChecked(d.NichtRelevant1);
    NichtRelevantCheckBox2->setChecked(d.NichtRelevant2);
    GleiskontaktNrEdit->setText(QString::number(e->GleisKontaktNr));
    MagnetArtNrEdit->setText(QString::number(e->MagnetArtNr));
    MagnetArtNrGroupBox->move(GleiskontaktNrGroupBox->pos());
    // 3. The contact line.
    if (e->GleisKontaktNr != 0) {
      TextSetzen(MeldungLabel1, QStringLiteral("GleisKontaktNr : ") + QString::number(e->GleisKontaktNr), false);
    } else {
      TextSetzen(MeldungLabel1, QStringLiteral("GleisKontaktNr fehlt !"), true);
      NichtRelevantCheckBox1->show();
      EinfugenLabel1->show();
    }
    // 4. The accessory line by the symbol; 5. a block display's like a signal's, then its stop.
    auto magnetZeile = [&] {
      if (e->MagnetArtNr != 0) {
        TextSetzen(MeldungLabel2, QStringLiteral("MagnetArtNr : ") + QString::number(e->MagnetArtNr), false);
      } else {
        TextSetzen(MeldungLabel2, QStringLiteral("MagnetArtNr fehlt !"), true);
        NichtRelevantCheckBox2->show();
        EinfugenLabel2->show();
      }
    };
    if (ZeigtMagnetArtikel(d.GleisBildNr)) {
      magnetZeile();
    } else if (IstGleisStueck(d.GleisBildNr)) {
      // a plain track piece should carry no accessory
      if (e->MagnetArtNr != 0) {
        TextSetzen(MeldungLabel2, QStringLiteral("MagnetArtNr : ") + QString::number(e->MagnetArtNr), true);
        NichtRelevantCheckBox2->show();
        EinfugenLabel2->show();
      } else {
        TextSetzen(MeldungLabel2, QStringLiteral("MagnetArtNr : "), false);
      }
    }
    if (d.ElementArt == 10) {
      magnetZeile();
      if (e->HaltestelleNr == 999) {
        TextSetzen(MeldungLabel3, QStringLiteral("Haltestelle nicht zugewiesen !"), true);
        TextSetzen(MeldungLabel4,
                   QStringLiteral("Die Haltestelle kann nur im Gleisbild-Editor zugewiesen werden. ") + QLatin1Char('\r') +
                       QStringLiteral("Ohne die Zuweisung kann das Lokelement nicht in eine Fahrstrasse aufgenommen werden."),
                   false);
      } else {
        const int i = e->HaltestelleNr;
        const THaltestelle *h = i >= 0 && i < HaltestelleListe.size() ? HaltestelleListe[i] : nullptr;
        TextSetzen(MeldungLabel3, QStringLiteral("Haltestelle : ") + (h ? h->Name() : QString()), false);
      }
    }
  }
}

void TDiagnoseForm::ZeigeHaltestelleInfo(TDiagnoseKnoten *k) {
  HaltestelleGroupBox->setTitle(QStringLiteral("HALTESTELLE ") + k->Daten.ObjektName);
  for (QLabel *l : {HaltestelleLabel1, HaltestelleLabel2, HaltestelleLabel3, HaltestelleLabel4}) l->hide();
  const THaltestelle *h = HaltestelleSuchen(k->Daten.ObjektName);
  if (!h) return; // gone since the tree was filled
  const TGleisBildElement *e = h->HaltestelleElement.data();
  if (!e) {
    TextSetzen(HaltestelleLabel1, QStringLiteral("Haltestelle ist mit keinem LokElement verbunden"), true);
    return;
  }
  TextSetzen(HaltestelleLabel1, QStringLiteral("LokElement ") + e->Name(), false);
  TextSetzen(HaltestelleLabel2, QStringLiteral("Kontakt Nr : ") + QString::number(e->GleisKontaktNr), e->GleisKontaktNr == 0);
  TextSetzen(HaltestelleLabel3, QStringLiteral("Signal Links : ") + QString::number(e->MagnetArtNr0), e->MagnetArtNr0 == 0);
  TextSetzen(HaltestelleLabel4, QStringLiteral("Signal Rechts : ") + QString::number(e->MagnetArtNr1), e->MagnetArtNr1 == 0);
}

void TDiagnoseForm::ZeigeAblaufsteuerungInfo(TDiagnoseKnoten *k) {
  AblaufsteuerungGroupBox->setTitle(QStringLiteral("ABLAUFSTEUERUNG ") + k->Daten.ObjektName);
}

// ---- typing a number in ----

bool TDiagnoseForm::eventFilter(QObject *o, QEvent *e) {
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
    if (o == EinfugenLabel1) {
      EinfugenKontaktClick();
      return true;
    }
    if (o == EinfugenLabel2) {
      EinfugenMagnetArtClick();
      return true;
    }
  }
  return TFenster::eventFilter(o, e);
}

void TDiagnoseForm::EinfugenKontaktClick() {
  MagnetArtNrGroupBox->hide();
  GleiskontaktNrGroupBox->show();
  GleiskontaktNrEdit->setFocus();
}

void TDiagnoseForm::EinfugenMagnetArtClick() {
  FMagnetValidator->HoechstwertSetzen(AnzahlMagnetArtikel);
  GleiskontaktNrGroupBox->hide();
  MagnetArtNrGroupBox->show();
  MagnetArtNrEdit->setFocus();
}

bool TDiagnoseForm::EditZahl(QLineEdit *Edit, int Hoechstwert, qint32 &Wert) const {
  Wert = StrToInt(Edit->text()); // an empty edit: the conversion error
  if (Wert < 0 || Wert > Hoechstwert) {
    MessageDlg(QStringLiteral("'%1' liegt nicht im Bereich 0 bis %2").arg(Edit->text()).arg(Hoechstwert), mtError, mbOK);
    return false;
  }
  return true;
}

void TDiagnoseForm::GleiskontaktNrUpClick() {
  const qint32 n = StrToInt(GleiskontaktNrEdit->text());
  if (n < KontaktHoechstwert) GleiskontaktNrEdit->setText(QString::number(n + 1));
}

void TDiagnoseForm::GleiskontaktNrDownClick() {
  const qint32 n = StrToInt(GleiskontaktNrEdit->text());
  if (n > 0) GleiskontaktNrEdit->setText(QString::number(n - 1));
}

void TDiagnoseForm::MagnetArtNrUpClick() {
  const qint32 n = StrToInt(MagnetArtNrEdit->text());
  if (n < AnzahlMagnetArtikel) MagnetArtNrEdit->setText(QString::number(n + 1));
}

void TDiagnoseForm::MagnetArtNrDownClick() {
  const qint32 n = StrToInt(MagnetArtNrEdit->text());
  if (n > 0) MagnetArtNrEdit->setText(QString::number(n - 1));
}

void TDiagnoseForm::GleiskontaktNrOkClick() {
  qint32 n = 0;
  if (EditZahl(GleiskontaktNrEdit, KontaktHoechstwert, n)) KontaktSchreiben(n);
}

void TDiagnoseForm::MagnetArtNrOkClick() {
  qint32 n = 0;
  if (EditZahl(MagnetArtNrEdit, AnzahlMagnetArtikel, n)) MagnetArtSchreiben(n);
}

void TDiagnoseForm::KontaktSchreiben(qint32 Wert) {
  TDiagnoseKnoten *k = AktuellerKnoten();
  if (!k) return;
  const QList<TGleisBildElement *> elemente = ElementeMitNamen(k->Daten.ObjektName);
  if (elemente.isEmpty()) return;
  for (TGleisBildElement *e : elemente) {
    e->SetGleisKontaktNr(Wert);
    e->Neuzeichnen();
  }
  k->Daten.GleisKontaktNr = Wert;
  GleisplanGeaendert = true;
  DiagnoseVST->viewport()->update();
  // The routes take the new contact now, not at the next leave of the plan editor.
  GleisKontaktNrAnpassen();
  GleisKontaktListe.ListeAufbauen();
}

void TDiagnoseForm::MagnetArtSchreiben(qint32 Wert) {
  TDiagnoseKnoten *k = AktuellerKnoten();
  if (!k) return;
  const QList<TGleisBildElement *> elemente = ElementeMitNamen(k->Daten.ObjektName);
  if (elemente.isEmpty()) return;
  for (TGleisBildElement *e : elemente) {
    e->SetMagnetArtNr(Wert);
    e->Neuzeichnen();
  }
  k->Daten.MagnetArtNr = Wert;
  GleisplanGeaendert = true;
  DiagnoseVST->viewport()->update();
}

void TDiagnoseForm::NichtRelevantClick(int Zeile, bool An) {
  TDiagnoseKnoten *k = AktuellerKnoten();
  if (!k) return;
  const QList<TGleisBildElement *> elemente = ElementeMitNamen(k->Daten.ObjektName);
  if (elemente.isEmpty()) return;
  for (TGleisBildElement *e : elemente) (Zeile == 1 ? e->NichtRelevant1 : e->NichtRelevant2) = An;
  (Zeile == 1 ? k->Daten.NichtRelevant1 : k->Daten.NichtRelevant2) = An;
  GleisplanGeaendert = true;
  DiagnoseVST->viewport()->update();
}
