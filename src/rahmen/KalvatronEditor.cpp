// The plan editor of the main window: entering it, the background paint box with the grid and
// its clicks on empty cells, inserting elements, the block-display choice, the design popup, the
// editor's tool buttons and number displays, saving the plan, the editor's panels; the text
// dialog is created here (gleisbild/ElementDialoge.h). Leaving the editor is the end button's
// (KalvatronEnde.cpp).

#include "rahmen/KalvatronForm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/LogBuch.h"
#include "fahrzeuge/LokLeiste.h"
#include "gleisbild/EditorPanels.h"
#include "gleisbild/ElementDialoge.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildDienst.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/SchalterElement.h"
#include "gleisbild/TextElement.h"
#include "gleisbild/UmkehrPanel.h"
#include "haltestellen/HaltestellenDienst.h"
#include "haltestellen/ZugVerfolgungForm.h"
#include "plattform/Dialoge.h"
#include "plattform/Farben.h"
#include "plattform/Klartext.h"
#include "plattform/Sicher.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/InfoForm.h"
#include "rahmen/SystemForm.h"
#include "zentralen/ecos/ProtokolEC2Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeView>

namespace {
// Pictures of SpeedBtnPanelImageList used here.
enum { BildKontaktAnzeigen = 0, BildKontaktAusblenden = 1, BildMagnetAnzeigen = 2, BildMagnetAusblenden = 3,
       BildLoeschen = 4, BildRunter = 5, BildHoch = 6 };

const QString ModusEntwurf = QStringLiteral("Modus : Gleisbildentwerfen");
const QString ModusVerschieben = QStringLiteral("Modus : GleisbildElement verschieben");
const QString ModusEinfuegen = QString::fromUtf8("Modus : GleisbildElement einfügen");
const QString ModusKontakt = QStringLiteral("Modus : GleisbildElement Kontaktnr aendern");
const QString ModusMagnet = QStringLiteral("Modus : GleisbildElement Magnetartnr aendern");

// A panel of the block-display choice: a press anywhere on it (its pictures included) chooses.
class TAuswahlPanel : public QFrame {
public:
  explicit TAuswahlPanel(QWidget *Eltern) : QFrame(Eltern) {}
  std::function<void()> Klick;

protected:
  void mousePressEvent(QMouseEvent *e) override {
    if (e->button() == Qt::LeftButton && Klick) Sicher(Klick);
  }
};

QWidget *Gefunden(TKalvatronForm *F, const char *Name) {
  return qobject_cast<QWidget *>(F->Steuerelement(QString::fromLatin1(Name)));
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Creation

void TKalvatronForm::EditorPanelsErstellen() {
  // The tool buttons of the editor and the number displays.
  auto Verbinden = [this](QToolButton *k, void (TKalvatronForm::*Handler)()) {
    connect(k, &QToolButton::clicked, this, [this, Handler] { Sicher([&] { (this->*Handler)(); }); });
  };
  Verbinden(SpeedBGleisbildEditor, &TKalvatronForm::SpeedBGleisbildEditorClick);
  Verbinden(SpeedBGleisplanSpeichern, &TKalvatronForm::SpeedBGleisplanSpeichernClick);
  Verbinden(SpeedBElementeAnzeigen, &TKalvatronForm::SpeedBElementeAnzeigenClick);
  Verbinden(SpeedBVerschieben, &TKalvatronForm::SpeedBVerschiebenClick);
  Verbinden(SpeedBGleisKontaktAendern, &TKalvatronForm::SpeedBGleisKontaktAendernClick);
  Verbinden(SpeedBMagnetArtikelNrAendern, &TKalvatronForm::SpeedBMagnetArtikelNrAendernClick);
  Verbinden(SpeedBGleisKontaktAnzeigen, &TKalvatronForm::SpeedBGleisKontaktAnzeigenClick);
  Verbinden(SpeedBMagnetArtikelNrAnzeigen, &TKalvatronForm::SpeedBMagnetArtikelNrAnzeigenClick);

  HintergrundPaintBox->OnPaint = [this](QPainter &p) { HintergrundPaintBoxPaint(p); };
  HintergrundPaintBox->OnMouseDown = [this](QMouseEvent *e) { HintergrundPaintBoxMouseDown(e); };
  HintergrundPaintBox->OnMouseMove = [this](QMouseEvent *e) { HintergrundPaintBoxMouseMove(e); };

  // The panels, owned by the main window under their component names.
  // (their places are measured from the top of the client area, below the menu bar)
  Elementpanel = new TElementpanel(this);
  Elementpanel->move(8, 88 + ClientOben());
  PanelZiehbar(Elementpanel, [this] { HintergrundPaintBox->update(); });
  Elementpanel->hide();
  SettingsPanel = new TSettingsPanel(this);
  // The direction-swap panel of operation mode.
  UmkehrPanel = new TUmkehrPanel(this);
  SettingsPanel->LoesschenSpeedBtn->setIcon(SpeedBtnPanelImageList.Symbol(BildLoeschen));
  NrAuswahlGroupBox = new TKontaktNrAuswahlGroupBox(this);
  MagnetArtNrAuswahlGroupBox = new TMagnetArtNrAuswahlGroupBox(this);
  NrAuswahlGroupBox->move(100, 50 + ClientOben());
  MagnetArtNrAuswahlGroupBox->move(100, 50 + ClientOben());
  for (TNrAuswahlGroupBox *g : std::initializer_list<TNrAuswahlGroupBox *>{NrAuswahlGroupBox, MagnetArtNrAuswahlGroupBox}) {
    g->SpeedBNrAuswahlUp->setIcon(SpeedBtnPanelImageList.Symbol(BildHoch));
    g->SpeedBNrAuswahlDown->setIcon(SpeedBtnPanelImageList.Symbol(BildRunter));
  }

  LokAnzeigeAuswahlErstellen();

  for (QWidget *w : std::initializer_list<QWidget *>{Elementpanel, SettingsPanel, NrAuswahlGroupBox,
                                                      MagnetArtNrAuswahlGroupBox, LokAnzeigeAuswahlPanel})
    KomponenteHinzufuegen(w);
  HaltestellenPanelsErstellen();
  AblaufPopupErstellen();

  // The track-plan popup (the operation view adds its items to the same model).
  GleisBildPopupMenu = FormElement<QMenu>(this, "GleisBildPopupMenu");
}

// The block-display choice: four panels, each a stop as its block display looks on the plan.
void TKalvatronForm::LokAnzeigeAuswahlErstellen() {
  LokAnzeigeAuswahlPanel = FormElement<QFrame>(this, "LokAnzeigeAuswahlPanel");
  LokAnzeigeAuswahlPanel->setFrameShape(QFrame::StyledPanel);
  LokAnzeigeAuswahlPanel->setFrameShadow(QFrame::Raised);
  LokAnzeigeAuswahlPanel->setAutoFillBackground(true);
  LokAnzeigeAuswahlPanel->resize(180, 140);
  LokanzeigerLabel = FormElement<QLabel>(LokAnzeigeAuswahlPanel, "LokanzeigerLabel", QRect(5, 3, 170, 16));
  struct TWahl {
    const char *Hinweis;
    int Breite;
    int BildLinks, BildRechts; // -1 none
    const char *HinweisLinks;
  };
  const TWahl wahl[4] = {{"Haltestelle ohne Signale", 83, -1, -1, nullptr},
                         {"Haltestelle mit Signale", 125, 17, 19, nullptr},
                         {"Haltestelle mit Signale", 125, 14, 19, "Abstellgleis Links"},
                         {"Abstellgleis Rechts", 125, 17, 15, nullptr}};
  for (int t = 0; t < 4; ++t) {
    auto *p = FormElement<TAuswahlPanel>(LokAnzeigeAuswahlPanel, QStringLiteral("LokanzeigeAuswahlPanel%1").arg(t + 1),
                                         QRect(5, 22 + 28 * t, wahl[t].Breite, 24));
    p->Klick = [this, t] { LokanzeigeAuswahlPanelClick(t); };
    p->setProperty("Tag", t);
    KlartextHinweis(p, QString::fromUtf8(wahl[t].Hinweis));
    p->setFrameShape(QFrame::Box);
    HintergrundFaerben(p, QColor(Qt::white));
    FormElement<QLabel>(p, QString(), QRect(0, 0, wahl[t].Breite, 24), "Haltestelle")->setAlignment(Qt::AlignCenter);
    for (int seite = 0; seite < 2; ++seite) {
      const int bild = seite == 0 ? wahl[t].BildLinks : wahl[t].BildRechts;
      if (bild < 0) continue;
      auto *b = FormElement<QLabel>(p, QString(), QRect(seite == 0 ? 2 : wahl[t].Breite - 22, 2, 20, 20));
      b->setPixmap(SpeedBtnPanelImageList.Bild(bild));
      if (seite == 0 && wahl[t].HinweisLinks) KlartextHinweis(b, QString::fromUtf8(wahl[t].HinweisLinks));
    }
    LokanzeigeAuswahlPanel[t] = p;
  }
  PanelZiehbar(LokAnzeigeAuswahlPanel);
  LokAnzeigeAuswahlPanel->hide();
}

void TKalvatronForm::EditorDialogeErstellen() { TextAendernGroupBox = new TTextAendernDialog(this, ClientOben()); }

void TKalvatronForm::MagnetListenAnbinden() {
  if (FMagnetListenGebunden || !ProtokolEC2Form) return;
  FMagnetListenGebunden = true;
  ProtokolEC2Form->MagnetArtAuswahlAnbinden(MagnetArtNrAuswahlGroupBox->MagnetArtVST,
                                            MagnetArtNrAuswahlGroupBox->NrAuswahlEdit);
  ProtokolEC2Form->MagnetArtAuswahlAnbinden(SettingsPanel->MagnetArtVST, SettingsPanel->MagnetArtikelNrEdit);
}

// ---------------------------------------------------------------------------------------------
// Entering the editor

void TKalvatronForm::SpeedBGleisbildEditorClick() {
  if (GleisbildModus != 2) {
    // 1. The stops and routes files, where they were read safely.
    THaltestellenDienst &h = HaltestellenDienst();
    if (h.HaltestellenSicherGeladen()) h.HaltestellenSpeichern(ProjektDateiPfad(".hs2"));
    if (h.FahrstrassenSicherGeladen()) h.FahrstrassenSpeichern(ProjektDateiPfad(".Fs4"));
    // 2., 3. Track power off; the wait flushes the station link first.
    NachrichtAnAlle(WM_POWEROFF, CentraleTyp, 0);
    Sleep(2000);
    // 4.-7. Design mode, no tracking window, no contact number chosen, the editor's menus.
    UpdateStatusbar(1, 2, ModusEntwurf);
    if (ZugVerfolgungForm) ZugVerfolgungForm->hide();
    KontaktNrAuswahl = 0;
    HauptmenuGleisbildEditor();
    // 8. The panels and dialogs hidden.
    EditorPanelsVerbergen();
    for (const char *n : {"Elementpanel", "HaltestelleAuswahl"})
      if (QWidget *w = Gefunden(this, n)) w->hide();
    // 9. The editor's tool bar.
    SpeedBtnKalvatronPanel->hide();
    SpeedBtnBearbeitenPanel->show();
    // On a main window whose content scrolls, the tool bar is brought into view.
    InDenBlick(SpeedBtnBearbeitenPanel);
    KlartextHinweis(SpeedBGleisKontaktAnzeigen, "Gleiskontaktnummer Eingeben");
    // 10. The locomotive panels hidden.
    ZugeVerstecken();
    // 11. Nothing chosen to insert; the end button leaves the editor.
    NeuesElementTyp = 0;
    KlartextHinweis(SpeedBKalvatronBeenden, "Bearbeitung Beenden ?");
    // 12. The grid forced on.
    RasterAnzeigenGemerkt = RasterAnzeigen;
    RasterAnzeigen = true;
    HintergrundPaintBox->show();
    HintergrundPaintBox->update();
    // 13. The number displays serve operation.
    SpeedBGleisKontaktAnzeigen->setEnabled(false);
    SpeedBMagnetArtikelNrAnzeigen->setEnabled(false);
    // 14. The turntable's delete key; the stops editor's tree filled once.
    if (QWidget *d = Gefunden(this, "Drehscheibe1"); d && d->isVisibleTo(this))
      if (auto *t = d->findChild<QWidget *>("LoschenTaste")) t->show();
    if (!h.HaltestellenEditorGefuellt()) {
      HaltestellenEintragenProgressBar->show();
      FahrstrasseninHaltestellenEditorLabel->show();
      HaltestellenEintragenProgressBar->raise();
      FahrstrasseninHaltestellenEditorLabel->raise();
      h.HaltestellenBaumFullen();
      HaltestellenEintragenProgressBar->hide();
      FahrstrasseninHaltestellenEditorLabel->hide();
    }
  }
  // 15., 16.
  HaltestellenEintragenProgressBar->hide();
  if (NeuesProjekt) SpeedBElementeAnzeigenClick();
}

// ---------------------------------------------------------------------------------------------
// The paint box

void TKalvatronForm::HintergrundPaintBoxPaint(QPainter &p) {
  const int w = HintergrundPaintBox->width(), h = HintergrundPaintBox->height();
  const bool doppel = GleisbildModus == 4 && (NeuesElementTyp == 80 || NeuesElementTyp == 81);
  const bool raster = doppel || (GleisbildModus != 4 && RasterAnzeigen);
  if (!raster) return;
  p.fillRect(0, 0, w, h, palette().color(QPalette::Window));
  const QColor grau = TColorZuQColor(clGrayText);
  const QColor linie = GleisbildModus == 2 ? TColorZuQColor(clMaroon) : grau;
  if (GleisbildModus == 3) p.setPen(QPen(TColorZuQColor(0xFF0000), 3));
  else p.setPen(QPen(linie, 1));
  p.drawRect(0, 0, w - 1, h - 1);
  p.setPen(QPen(linie, 1));
  for (int r = 1; r <= GleisBildZeilen; ++r) p.drawLine(0, 21 * (r - 1), 1258, 21 * (r - 1));
  for (int c = 1; c <= GleisBildSpalten; ++c) p.drawLine(21 * (c - 1), 0, 21 * (c - 1), 691);
  if (doppel && ImRaster(VorschauSpalte, VorschauZeile)) {
    const bool senkrecht = NeuesElementTyp == 80;
    const int s2 = senkrecht ? VorschauSpalte : VorschauSpalte + 1;
    const int z2 = senkrecht ? VorschauZeile + 1 : VorschauZeile;
    const bool frei = !GleisBild[VorschauSpalte][VorschauZeile] && ImRaster(s2, z2) && !GleisBild[s2][z2];
    p.setPen(QPen(frei ? QColor(0, 128, 0) : QColor(Qt::red), 2));
    p.setBrush(Qt::NoBrush);
    const int x = 21 * VorschauSpalte - 21, y = 21 * VorschauZeile - 21;
    p.drawRect(x + 1, y + 1, (senkrecht ? 22 : 42) - 2, (senkrecht ? 42 : 22) - 2);
  }
}

void TKalvatronForm::HintergrundPaintBoxMouseDown(QMouseEvent *e) {
  GleisBildDienst().UmkehrPanelVerbergen();
  if (GleisbildModus != 2 && GleisbildModus != 4) return;
  bool offen = false;
  for (const char *n : {"LokAnzeigeAuswahlPanel", "SettingsPanel", "LokAnzeigeSettings", "HaltestelleAuswahl",
                        "TextAendernGroupBox", "SchalterGroupBox"})
    if (QWidget *w = Gefunden(this, n); w && w->isVisibleTo(this)) offen = true;
  if (offen) {
    EditorPanelsVerbergen();
    if (QWidget *w = Gefunden(this, "HaltestelleAuswahl")) w->hide();
    return;
  }
  const QPoint p = e->position().toPoint();
  ElementEinfuegen(p.x() + RasterLinks, p.y() + RasterOben);
}

void TKalvatronForm::HintergrundPaintBoxMouseMove(QMouseEvent *e) {
  if (GleisbildModus != 4 || NeuesElementTyp == 0) return;
  const QPoint p = e->position().toPoint();
  EinfuegeMarkeSetzen(p.x() + RasterLinks, p.y() + RasterOben);
}

bool TKalvatronForm::KlickZelle(int X, int Y, int &Spalte, int &Zeile) {
  Spalte = Zeile = 0;
  for (int c = 1; c < GleisBildSpalten; ++c)
    if (X < RasterPos[c + 1][1].x()) {
      Spalte = c;
      break;
    }
  for (int r = 1; r < GleisBildZeilen; ++r)
    if (Y < RasterPos[1][r + 1].y()) {
      Zeile = r;
      break;
    }
  return Spalte != 0 && Zeile != 0;
}

void TKalvatronForm::EinfuegeMarkeSetzen(int X, int Y) {
  if (NeuesElementTyp != 80 && NeuesElementTyp != 81) return;
  int c = 0, r = 0;
  if (KlickZelle(X, Y, c, r)) {
    VorschauSpalte = c;
    VorschauZeile = r;
  }
  if (VorschauSpalte != VorschauSpalteAlt || VorschauZeile != VorschauZeileAlt) HintergrundPaintBox->update();
  VorschauSpalteAlt = VorschauSpalte;
  VorschauZeileAlt = VorschauZeile;
}

// ---------------------------------------------------------------------------------------------
// Inserting

void TKalvatronForm::ElementEinfuegen(int X, int Y) {
  const qint32 typ = NeuesElementTyp;
  if (typ == 80 || typ == 81) HintergrundPaintBox->update();
  int c = 0, r = 0;
  if (!KlickZelle(X, Y, c, r)) return;
  if (typ == 0) {
    AktGleisBildElement = nullptr;
    PopupSpalte = c;
    PopupZeile = r;
    GleisBildPopupMenuPopup();
    if (!GleisBildPopupEintraege.isEmpty()) GleisBildPopupMenu->popup(Flaeche()->mapToGlobal(QPoint(X, Y)));
  } else if ((typ >= 1 && typ <= 79) || typ == 82 || typ == 83) {
    if (GleisBildElementErzeugen(typ, c, r, 0, 0, 0, 0, 0, 0, false, false, false, QString(), QString(), false,
                                 false))
      GleisBildVerknuepfen();
  } else if (typ == 80 || typ == 81) {
    const bool senkrecht = typ == 80;
    const int s2 = senkrecht ? c : c + 1, z2 = senkrecht ? r + 1 : r;
    const bool erstesFrei = !GleisBild[c][r];
    const bool zweitesFrei = ImRaster(s2, z2) && !GleisBild[s2][z2];
    const QString text = QString::fromUtf8("2-Gleisiger Bahnübergang kann nicht erstellt werden. ! ");
    if (!erstesFrei) MessageDlg(text, mtInformation, mbOK);
    if (!zweitesFrei)
      MessageDlg(text + "\r" + QString::fromUtf8(senkrecht ? "Das Feld drunter muß auch leer sein  "
                                                           : "Das Feld Rechts muß auch leer sein  "),
                 mtInformation, mbOK);
    if (erstesFrei && zweitesFrei) {
      GleisBildElementErzeugen(senkrecht ? 49 : 51, c, r, 0, 0, 0, 0, 0, 0, false, false, false, QString(), QString(),
                               false, false);
      GleisBildElementErzeugen(senkrecht ? 50 : 52, s2, z2, 0, 0, 0, 0, 0, 0, false, false, false, QString(),
                               QString(), false, false);
      GleisBildVerknuepfen();
    }
    HintergrundPaintBox->update();
    NeuesElementTyp = 0;
  } else if (typ == 200) {
    QString text = QStringLiteral("Neues Tekstfeld");
    if (InputQuery("Texteingabe", "Bitte einen Text eingeben", text, this)) {
      if (text == QStringLiteral("Neues Tekstfeld")) {
        MessageDlg(QString::fromUtf8("Bitte erst den namen ändern !"), mtInformation, mbOK);
      } else {
        auto *t = new TTextElement(this);
        t->SetCaption(text);
        t->setGeometry(X, Y, QFontMetrics(QFont()).horizontalAdvance(text) + 20, 20);
        t->show();
        HintergrundPaintBox->update();
      }
    }
    NeuesElementTyp = 0;
  } else if (typ == 201 || typ == 202) {
    auto *s = new TSchalterElement(this);
    s->move(X, Y);
    s->TasterSchalter = typ;
    s->SetText("Test");
    if (typ == 201) s->TasterAussehen();
    s->show();
    NeuesElementTyp = 0;
  }
  GleisplanGeaendert = true;
}

bool TKalvatronForm::LokanzeigerPlatzFrei(int Tag, int Spalte, int Zeile) {
  return ZellenFrei(Spalte, Zeile, Tag == 0 ? 4 : 6);
}

void TKalvatronForm::LokanzeigeAuswahlPanelClick(int Tag) {
  if (LokanzeigerPlatzFrei(Tag, PopupSpalte, PopupZeile)) {
    // the display is in the grid at once, so nothing else can be placed on its cells
    if (GleisBildElementErzeugen(99 + Tag, PopupSpalte, PopupZeile, 0, 0, 0, 0, 0, 999, false, false, false,
                                 QString(), QString(), false, false)) {
      GleisBildVerknuepfen();
      GleisplanGeaendert = true;
    }
  } else {
    MessageDlg(QString::fromUtf8("Einfugen nicht möglich!!"), mtConfirmation, mbOK);
  }
  LokAnzeigeAuswahlPanel->hide();
}

// ---------------------------------------------------------------------------------------------
// The track-plan popup

void TKalvatronForm::GleisBildPopupMenuPopup() {
  GleisBildPopupEintraege.clear();
  if (GleisbildModus == 2) {
    TPopupEintrag e;
    e.Text = "Lokanzeiger einfugen Pos :" + QString::number(PopupSpalte) + "/" + QString::number(PopupZeile);
    e.Tag = 1;
    GleisBildPopupEintraege << e;
  } else if (GleisbildModus == 1 && AktGleisBildElement) {
    GleisBildPopupEintraege = BetriebPopupEintraege(AktGleisBildElement);
  }
  GleisBildPopupMenu->clear();
  std::function<void(QMenu *, const QList<TPopupEintrag> &)> Fuellen = [&](QMenu *m, const QList<TPopupEintrag> &l) {
    for (const TPopupEintrag &e : l) {
      if (!e.Unter.isEmpty()) {
        QMenu *u = m->addMenu(e.Text);
        if (e.Bild >= 0) u->setIcon(SpeedBtnPanelImageList.Symbol(e.Bild));
        Fuellen(u, e.Unter);
        continue;
      }
      QAction *a = m->addAction(e.Text);
      if (e.Bild >= 0) a->setIcon(SpeedBtnPanelImageList.Symbol(e.Bild));
      a->setEnabled(e.Aktiv);
      const qint32 tag = e.Tag;
      connect(a, &QAction::triggered, this, [this, tag] { Sicher([&] { GleisBildPopupMenuItemClick(tag); }); });
    }
  };
  Fuellen(GleisBildPopupMenu, GleisBildPopupEintraege);
}

void TKalvatronForm::GleisBildPopupMenuItemClick(qint32 Tag) {
  if (GleisbildModus == 1) {
    BetriebPopupAktion(Tag);
    return;
  }
  if (GleisbildModus != 2 || Tag != 1 || GleisKontaktNrAnzeigen) return;
  LokanzeigerLabel->setText("LoK Anzeiger an Pos : " + QString::number(PopupSpalte) + "/" +
                            QString::number(PopupZeile));
  // the column and row numbers themselves, in pixels
  LokAnzeigeAuswahlPanel->move(PopupSpalte, PopupZeile + ClientOben());
  LokAnzeigeAuswahlPanel->show();
  LokAnzeigeAuswahlPanel->raise();
}

// ---------------------------------------------------------------------------------------------
// The tool buttons

void TKalvatronForm::ElementeAnzeigenVerlassen(bool Neuzeichnen) {
  Elementpanel->hide();
  KlartextHinweis(SpeedBElementeAnzeigen, "Gleisbild Elemente anzeigen");
  NeuesElementTyp = 0;
  UpdateStatusbar(1, 2, ModusEntwurf);
  if (Neuzeichnen) update();
}

void TKalvatronForm::VerschiebenVerlassen() {
  KlartextHinweis(SpeedBVerschieben, "Gleisbildelmente verschieben");
  VerschiebenAktiv = false;
  UpdateStatusbar(1, 2, ModusEntwurf);
}

void TKalvatronForm::KontaktAendernVerlassen(bool Neuzeichnen, const QString &Hinweis) {
  KlartextHinweis(SpeedBGleisKontaktAendern, Hinweis);
  SpeedBGleisKontaktAendern->setIcon(SpeedBtnPanelImageList.Symbol(BildKontaktAnzeigen));
  KontaktNrAuswahl = 0;
  NrAuswahlGroupBox->hide();
  GleisKontaktNrAnzeigen = false;
  UpdateStatusbar(1, 2, ModusEntwurf);
  if (Neuzeichnen) {
    HintergrundPaintBox->update();
    ::Neuzeichnen();
  }
}

void TKalvatronForm::MagnetAendernVerlassen() {
  MagnetArtNrAuswahlGroupBox->hide();
  KlartextHinweis(SpeedBMagnetArtikelNrAendern, QString::fromUtf8("MagnertArtikelnummer ändern"));
  SpeedBMagnetArtikelNrAendern->setIcon(SpeedBtnPanelImageList.Symbol(BildMagnetAnzeigen));
  MagnetArtikelNrAnzeigen = false;
  UpdateStatusbar(1, 2, ModusEntwurf);
}

void TKalvatronForm::UnterModusVerlassen(bool Neuzeichnen) {
  switch (GleisbildModus) {
  case 3: VerschiebenVerlassen(); break;
  case 4: ElementeAnzeigenVerlassen(Neuzeichnen); break;
  case 5: KontaktAendernVerlassen(Neuzeichnen, "Gleiskontaktnummer anzeigen"); break;
  case 6: MagnetAendernVerlassen(); break;
  default: break;
  }
}

void TKalvatronForm::SpeedBElementeAnzeigenClick() {
  if (GleisbildModus != 4) UnterModusVerlassen(true);
  if (GleisbildModus == 2) {
    Elementpanel->show();
    Elementpanel->raise();
    KlartextHinweis(SpeedBElementeAnzeigen, "DesignPanel verstecken");
    UpdateStatusbar(1, 4, ModusEinfuegen);
  } else if (GleisbildModus == 4) {
    ElementeAnzeigenVerlassen(true);
  }
}

void TKalvatronForm::SpeedBVerschiebenClick() {
  if (GleisbildModus != 3) UnterModusVerlassen(true);
  if (GleisbildModus == 2) {
    KlartextHinweis(SpeedBVerschieben, "Verschieben Beenden");
    UpdateStatusbar(1, 3, ModusVerschieben);
  } else if (GleisbildModus == 3) {
    VerschiebenVerlassen();
  }
  HintergrundPaintBox->update();
}

void TKalvatronForm::SpeedBGleisKontaktAendernClick() {
  if (GleisbildModus != 5) UnterModusVerlassen(true);
  if (GleisbildModus == 2) {
    KlartextHinweis(SpeedBGleisKontaktAendern, "Gleiskontaktnummer ausblenden");
    SpeedBGleisKontaktAendern->setIcon(SpeedBtnPanelImageList.Symbol(BildKontaktAusblenden));
    NrAuswahlGroupBox->setGeometry(100, 100 + ClientOben(), 100, 93);
    NrAuswahlGroupBox->show();
    NrAuswahlGroupBox->raise();
    GleisKontaktNrAnzeigen = true;
    UpdateStatusbar(1, 5, ModusKontakt);
  } else if (GleisbildModus == 5) {
    KontaktAendernVerlassen(false, QString::fromUtf8("Gleiskontaktnummer ändern"));
  }
  HintergrundPaintBox->update();
  ::Neuzeichnen();
}

void TKalvatronForm::SpeedBMagnetArtikelNrAendernClick() {
  if (GleisbildModus != 6) UnterModusVerlassen(true);
  if (GleisbildModus == 2) {
    KlartextHinweis(SpeedBMagnetArtikelNrAendern, "MagnertArtikelnummer ausblenden");
    SpeedBMagnetArtikelNrAendern->setIcon(SpeedBtnPanelImageList.Symbol(BildMagnetAusblenden));
    TMagnetArtNrAuswahlGroupBox *g = MagnetArtNrAuswahlGroupBox;
    const bool liste = CentraleTyp == 3;
    if (liste) MagnetListenAnbinden();
    g->setGeometry(100, 100 + ClientOben(), liste ? 500 : 100, liste ? 500 : 93);
    g->MagnetArtVST->setGeometry(100, 30, 313, 460);
    g->MagnetArtVST->setVisible(liste);
    g->AuswahlListe->setVisible(liste);
    g->show();
    g->raise();
    MagnetArtikelNrAnzeigen = true;
    UpdateStatusbar(1, 6, ModusMagnet);
  } else if (GleisbildModus == 6) {
    MagnetAendernVerlassen();
  }
  HintergrundPaintBox->update();
  ::Neuzeichnen();
}

void TKalvatronForm::SpeedBGleisplanSpeichernClick() {
  // 1., 2. The sub-mode is left; design mode.
  UnterModusVerlassen(false);
  UpdateStatusbar(1, 2, ModusEntwurf);
  // 3. The plan file.
  const bool gespeichert = EditorPlanSchreiben();
  // 4. The accessory table and the contacts' element lists.
  if (SystemForm) SystemForm->MagnetArtikelListeFullen();
  GleisKontaktListe.ListeAufbauen();
  // 5.
  if (gespeichert) GleisplanGeaendert = false;
  HintergrundPaintBox->update();
  ::Neuzeichnen();
  GleisbildModus = 2;
}

bool TKalvatronForm::EditorPlanSchreiben() {
  // Only over a plan that was read safely in an open project: anything else would replace the
  // user's file with what the editor happens to hold.
  TGleisBildDienst &g = GleisBildDienst();
  if (g.GleisplanSicherGeladen()) {
    if (!g.GleisplanSpeichern(ProjektDateiPfad(".da2"))) return false;
    FGleisplanAbgelehnt = false; // the file holds the plan as it is now
    return true;
  }
  LogBuchEintrag(ProjektAktiv ? QString::fromUtf8("Gleisplan nicht gespeichert: die Datei wurde nicht fehlerfrei "
                                                  "gelesen und bleibt wie sie ist")
                              : QString::fromUtf8("Gleisplan nicht gespeichert: kein Projekt geöffnet"),
                 1);
  return false;
}

void TKalvatronForm::EditorGleisplanSpeichern() { SpeedBGleisplanSpeichernClick(); }

void TKalvatronForm::SpeedBGleisKontaktAnzeigenClick() {
  if (SpeedBGleisKontaktAnzeigen->toolTip() != "Gleiskontaktnummer anzeigen") {
    GleisKontaktNrAnzeigen = false;
    KlartextHinweis(SpeedBGleisKontaktAnzeigen, "Gleiskontaktnummer anzeigen");
    SpeedBGleisKontaktAnzeigen->setIcon(SpeedBtnPanelImageList.Symbol(BildKontaktAnzeigen));
    SpeedBMagnetArtikelNrAnzeigen->setEnabled(true);
  } else {
    GleisKontaktNrAnzeigen = true;
    KlartextHinweis(SpeedBGleisKontaktAnzeigen, "Gleiskontaktnummer ausblenden");
    SpeedBGleisKontaktAnzeigen->setIcon(SpeedBtnPanelImageList.Symbol(BildKontaktAusblenden));
    SpeedBMagnetArtikelNrAnzeigen->setEnabled(false);
  }
  MagnetArtikelNrAnzeigen = false;
  HintergrundPaintBox->update();
  ::Neuzeichnen();
}

void TKalvatronForm::SpeedBMagnetArtikelNrAnzeigenClick() {
  if (SpeedBMagnetArtikelNrAnzeigen->toolTip() != "MagnertArtikelnummer anzeigen") {
    MagnetArtikelNrAnzeigen = false;
    KlartextHinweis(SpeedBMagnetArtikelNrAnzeigen, "MagnertArtikelnummer anzeigen");
    SpeedBMagnetArtikelNrAnzeigen->setIcon(SpeedBtnPanelImageList.Symbol(BildMagnetAnzeigen));
    SpeedBGleisKontaktAnzeigen->setEnabled(true);
  } else {
    MagnetArtikelNrAnzeigen = true;
    KlartextHinweis(SpeedBMagnetArtikelNrAnzeigen, "MagnertArtikelnummer ausblenden");
    SpeedBMagnetArtikelNrAnzeigen->setIcon(SpeedBtnPanelImageList.Symbol(BildMagnetAusblenden));
    SpeedBGleisKontaktAnzeigen->setEnabled(false);
  }
  GleisKontaktNrAnzeigen = false;
  HintergrundPaintBox->update();
  ::Neuzeichnen();
}

// ---------------------------------------------------------------------------------------------
// The panels through the track elements' service

void TKalvatronForm::EditorPanelsVerbergen() {
  for (const char *n : {"SettingsPanel", "TextAendernGroupBox", "SchalterGroupBox", "PicturePanel",
                        "LokAnzeigeSettings", "LokAnzeigeAuswahlPanel"})
    if (QWidget *w = Gefunden(this, n)) w->hide();
  // one element is edited at a time: no mark outlives its dialog
  ElementMarkenLoeschen();
}

void TKalvatronForm::SettingsPanelZeigen(TGleisBildElement *Element, QPoint Ort) {
  SettingsPanel->Element = Element;
  SettingsPanel->SignalTaste = nullptr;
  SettingsPanel->SignalModus = false;
  if (CentraleTyp == 3) MagnetListenAnbinden();
  SettingsPanel->Anzeigen();
  SettingsPanel->GroesseSetzen();
  SettingsPanel->move(Ort);
  SettingsPanel->show();
  SettingsPanel->raise();
}

void TKalvatronForm::SignalTasteBearbeiten(TGleisBildElement *Element, int Tag) {
  if (!Element || (Tag != 0 && Tag != 1)) return;
  SettingsPanel->Element = Element;
  SettingsPanel->SignalTaste = Tag == 0 ? Element->ImageLinks : Element->ImageRechts;
  SettingsPanel->SignalModus = true;
  if (CentraleTyp == 3) MagnetListenAnbinden();
  SettingsPanel->Anzeigen();
  SettingsPanel->GroesseSetzen();
  SettingsPanel->move(Element->x() + 20, Element->y() + 10);
  SettingsPanel->show();
  SettingsPanel->raise();
}

void TKalvatronForm::ElementpanelAuswahlAufheben() { Elementpanel->AuswahlAufheben(); }
