// The main window: creation, layout of the tool bars, the status bar and the loco bar, the
// status panels and the mode, the power display and the frame's commands.

#include "rahmen/KalvatronForm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/EinstellungenDienst.h"
#include "core/Formular.h"
#include "plattform/Klartext.h"
#include "rahmen/Fenster.h"
#include "gleisbild/GleisBildZustand.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/Pfade.h"
#include "plattform/Sicher.h"

#include "ablauf/AblaufSteuerungAusfuhrenForm.h"
#include "ablauf/AblaufSteuerungForm.h"
#include "ablauf/DiagnoseForm.h"
#include "ablauf/FahrplanAusfuhrenForm.h"
#include "ablauf/FahrplanEditorForm.h"
#include "ablauf/UhrForm.h"
#include "rahmen/DebugForm.h"
#include "rahmen/InfoForm.h"
#include "rahmen/LogBuchForm.h"
#include "rahmen/SystemForm.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/LokLeiste.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/CarSystemForm.h"
#include "gleisbild/DrehscheibeForm.h"
#include "gleisbild/ElementDialoge.h"
#include "gleisbild/FormRuckmeldekontakte.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildSymbole.h"
#include "haltestellen/FahrstrasseCheckForm.h"
#include "haltestellen/HaltestellenDienst.h"
#include "haltestellen/HaltestellenForm.h"
#include "haltestellen/ZugVerfolgungForm.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <exception>
#include <utility>
#include <algorithm>

TKalvatronForm *KalvatronForm = nullptr;

namespace {
// A label whose picture is drawn when it is first needed (shown or painted) and let go when the
// label itself is hidden; drawn again should it be shown again.
class TStartBild : public QLabel {
public:
  explicit TStartBild(QWidget *Eltern) : QLabel(Eltern) {}
  std::function<QPixmap()> Zeichnen;

protected:
  void showEvent(QShowEvent *e) override {
    BildSicherstellen();
    QLabel::showEvent(e);
  }
  void paintEvent(QPaintEvent *e) override {
    BildSicherstellen();
    QLabel::paintEvent(e);
  }
  void hideEvent(QHideEvent *e) override {
    QLabel::hideEvent(e);
    if (isHidden()) {
      clear();
      FGezeichnet = false;
    }
  }

private:
  void BildSicherstellen() {
    if (FGezeichnet) return;
    FGezeichnet = true;
    setPixmap(Zeichnen());
  }
  bool FGezeichnet = false;
};

// Sizes of the frame.
constexpr int KnopfGroesse = 25;     // tool buttons
constexpr int PanelHoehe = 29;       // tool-bar panels
constexpr int EditorPanelBreite = 7 * (KnopfGroesse + 1) + 6;
constexpr int AnzeigenPanelBreite = 6 * (KnopfGroesse + 1) + 6;
constexpr int InfoPanelBreite = 124 + 9 * (KnopfGroesse + 1) + 8;
constexpr int AutomatikPanelBreite = 276 + 40 + 4; // up to the right edge of MaxZugeInAutomaticLabel
constexpr int StatusBarHoehe = 22;
constexpr int LokBtnPanelHoehe = 78;
constexpr int ZeichenflaecheBreite = 1261;
constexpr int ZeichenflaecheHoehe = 694;

// Pictures of SpeedBtnPanelImageList. The numbers below 50 are addressed by the plan editor, the
// operation view and the block displays (0..3 the number displays, 4 delete, 5/6 down/up,
// 14..21 the signal buttons, 24/25 automatic ...); the frame's own buttons use 50 and above.
enum TKnopfBild {
  BildKontaktAnzeigen = 0, BildKontaktAusblenden = 1, BildMagnetAnzeigen = 2,
  BildMagnetAusblenden = 3, BildRunter = 5, BildHoch = 6, BildAutomatikAn = 24, BildAutomatikAus = 25,
  BildFahrzeugDatenbank = 50, BildLokLeiste, BildGleisEditor, BildHaltestellen, BildAblauf,
  BildFahrplan, BildCarSystem, BildIconSatz, BildRueckmelder, BildFahrstrassenLoeschen, BildSpeichern,
  BildHilfe, BildSystem, BildInterface, BildLogbuch, BildDebug, BildZugverfolgung, BildDiagnose,
  BildBeenden, BildGleisplanSpeichern, BildElemente, BildVerschieben, BildInfo
};

// The start picture over the drawing area: a track with a turnout and a signal, then the
// program's name and version.
QPixmap StartBildMalen(const QFont &Schrift, const QString &Version) {
  QPixmap bild(ZeichenflaecheBreite, ZeichenflaecheHoehe);
  bild.fill(QColor(0xF4, 0xF1, 0xE8));
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  QPen gleis(QColor(0x40, 0x40, 0x40), 6, Qt::SolidLine, Qt::RoundCap);
  p.setPen(gleis);
  p.drawLine(180, 420, 1080, 420);
  p.drawLine(420, 420, 560, 340);
  p.drawLine(560, 340, 1080, 340);
  p.setPen(QPen(QColor(0x90, 0x70, 0x40), 3));
  for (int x = 190; x < 1080; x += 24) p.drawLine(x, 410, x, 430);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0x30, 0x30));
  p.drawRect(900, 250, 8, 80);
  p.drawRoundedRect(888, 220, 32, 56, 6, 6);
  p.setBrush(QColor(0xD0, 0x20, 0x20));
  p.drawEllipse(QPoint(904, 236), 9, 9);
  p.setBrush(QColor(0x20, 0xB0, 0x40));
  p.drawEllipse(QPoint(904, 260), 9, 9);
  QFont f = Schrift;
  f.setPointSize(40);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0x20, 0x40, 0x70));
  p.drawText(QRect(0, 120, ZeichenflaecheBreite, 80), Qt::AlignCenter, "Kalvatron");
  f.setPointSize(16);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(0, 200, ZeichenflaecheBreite, 40), Qt::AlignCenter,
             "Modellbahnsteuerung v" + Version);
  p.end();
  return bild;
}

// The picture of an icon set's button: a light bulb outlined (Stil 0), filled (1), or a lamp on
// a dark key (2).
QPixmap GluehbirneMalen(int Stil) {
  QPixmap p(40, 36);
  p.fill(Qt::transparent);
  QPainter m(&p);
  m.setRenderHint(QPainter::Antialiasing);
  if (Stil == 2) {
    m.setBrush(QColor(0x30, 0x30, 0x40));
    m.setPen(Qt::NoPen);
    m.drawRoundedRect(2, 2, 36, 32, 5, 5);
  }
  m.setPen(QPen(Stil == 2 ? QColor(0xFF, 0xE0, 0x60) : QColor(0x20, 0x20, 0x20), 2));
  m.setBrush(Stil == 0 ? Qt::transparent : QBrush(QColor(0xFF, 0xD8, 0x30)));
  m.drawEllipse(QRect(12, 5, 16, 16));
  m.drawRect(16, 21, 8, 6);
  m.drawLine(17, 30, 23, 30);
  m.end();
  return p;
}

const char *const TextePowerAn[4] = {"IB-Twin-Center Power ON", "Marklin Central Station 1 Power ON",
                                     "Ecos 1 Power ON", "Ecos 2 Power ON"};
const char *const TextePowerAus[4] = {"IB-Twin-Center Power OFF",
                                      "Marklin Central Station 1 Power OFF", "Ecos 1 Power OFF",
                                      "Ecos 2 Power OFF"};

void FensterZeigen(QWidget *w) {
  if (!w) return;
  w->show();
  w->raise();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Small controls

void TKalvatronKlickLabel::mousePressEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) {
    e->accept();
    emit Geklickt();
    return;
  }
  QLabel::mousePressEvent(e);
}

TKalvatronStatusBar::TKalvatronStatusBar(QWidget *Eltern) : QFrame(Eltern) {
  setObjectName("StatusBar1");
  setFrameShape(QFrame::NoFrame);
  for (int i = 0; i < AnzahlPanels; ++i) {
    FPanels[i] = FormElement<QLabel>(this, QStringLiteral("StatusPanel%1").arg(i));
    FPanels[i]->setFrameShape(QFrame::Panel);
    FPanels[i]->setFrameShadow(QFrame::Sunken);
    FPanels[i]->setContentsMargins(3, 0, 3, 0);
    // Clicks go to the bar, which knows the panel.
    FPanels[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

QString TKalvatronStatusBar::Text(int i) const { return Panel(i) ? Panel(i)->text() : QString(); }

void TKalvatronStatusBar::TextSetzen(int i, const QString &Text) {
  if (QLabel *p = Panel(i)) p->setText(Text);
}

void TKalvatronStatusBar::BreitenSetzen(const QList<int> &Breiten) {
  FBreiten = Breiten;
  while (FBreiten.size() < AnzahlPanels) FBreiten.append(50);
  Anordnen();
}

int TKalvatronStatusBar::PanelBreite(int i) const {
  return (i >= 0 && i < AnzahlPanels) ? FPanels[i]->width() : 0;
}

void TKalvatronStatusBar::Anordnen() {
  int x = 0;
  for (int i = 0; i < AnzahlPanels; ++i) {
    // The last panel takes the rest of the bar, as the designed widths leave it room for the clock.
    const int b = i == AnzahlPanels - 1 ? qMax(qMax(0, FBreiten[i]), width() - x)
                                        : qMax(0, FBreiten[i]);
    FPanels[i]->setGeometry(x, 1, b, height() - 1);
    x += b + 2;
  }
}

void TKalvatronStatusBar::resizeEvent(QResizeEvent *e) {
  QFrame::resizeEvent(e);
  Anordnen();
}

void TKalvatronStatusBar::mousePressEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return QFrame::mousePressEvent(e);
  const QPoint p = e->position().toPoint();
  for (int i = 0; i < AnzahlPanels; ++i)
    if (FPanels[i]->geometry().contains(p)) {
      emit PanelGeklickt(i);
      return;
    }
}

TKalvatronPaintBox::TKalvatronPaintBox(QWidget *Eltern) : QWidget(Eltern) {
  setObjectName("HintergrundPaintBox");
  setMouseTracking(true);
}

void TKalvatronPaintBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (OnPaint) {
    try {
      OnPaint(p);
    } catch (const std::exception &e) {
      DebugAusgabe(QStringLiteral("HintergrundPaintBoxPaint: ") + QString::fromUtf8(e.what()));
    }
  }
}

void TKalvatronPaintBox::mousePressEvent(QMouseEvent *e) {
  if (OnMouseDown) Sicher([&] { OnMouseDown(e); });
}

void TKalvatronPaintBox::mouseMoveEvent(QMouseEvent *e) {
  if (OnMouseMove) Sicher([&] { OnMouseMove(e); });
}

// ---------------------------------------------------------------------------------------------
// Creation

TKalvatronForm::TKalvatronForm()
    : TFenster("KalvatronForm", "Kalvatron") {
  // Minimise, maximise and help buttons, no close box: the program ends with the end button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint);
  setProperty("HelpContext", 1002);
  resize(1280, 900);
  GleisBildZustandInitialisieren();
  PowerEin = false;
  LokLeisteListe.clear();

  BilderZeichnen();
  MenuErstellen();

  // 1. The tool-bar panels.
  WerkzeugleistenErstellen();
  StatusBarErstellen();
  // On a small screen the plan scrolls between the menu and the status bar, which stay in view.
  LeistenSetzen(MainMenu1, StatusBar1);

  // 2. The raster origin (30 below the top of the client area).
  NeuesElementTyp = 0;
  RasterLinks = 8;
  RasterOben = 30 + ClientOben();
  RasterBerechnen(RasterLinks, RasterOben);

  // 3. The display buttons and the automatic state.
  AnzeigeZustandSetzen();

  // 4.-6. The drawing area, the loco bar and the start picture.
  ZeichenflaecheErstellen();

  // 7. The editor panels.
  EditorPanelsErstellen();
  GleisKontaktNrGeaendert = false;
  MagnetArtNrGeaendert = false;

  // 8. Loco pictures.
  LokbildImageList.GroesseSetzen(76, 18);
  LokBildGrafik = QImage(160, 40, QImage::Format_RGB32);
  LokBildGrafik.fill(Qt::white);
  LokBildKlein = QImage(80, 20, QImage::Format_RGB32);
  LokBildKlein.fill(Qt::white);

  // 9. The turntable menu stays hidden; the miniature is made (hidden) all the same.
  DrehscheibeMenu->menuAction()->setVisible(false);
  KomponenteHinzufuegen(DrehscheibeErzeugen(this, MainMenu1->height(), 100, 100));
  DrehscheibeVorhanden = false;

  // 10. The element-icon strip and the default loco picture. The strip's symbols are drawn when
  // the first element is made or painted (IconsBitmapSicherstellen), not at start-up. The blank
  // strip's pixels are handed on rather than copied: nothing reads the window's own afterwards.
  IconsBitmap = std::exchange(Icons20Image, QImage());
  LokBildStandard = LokBildImage.toImage();

  // The dialogs of the window (icon set, switch picture choice, stops-editor progress) and the
  // plan editor's text and switch dialogs.
  DialogeErstellen();
  EditorDialogeErstellen();

  // 12. The icon set and the state for operation.
  EinstellungenDienst().FunktionsIconSatzSetzen(0);
  MenuZustandAnwenden(1);

  Anordnen();
  TitelAktualisieren();

  // Last: the pictures and the component list for the panels and the track elements. Until here
  // they see no main window, as KalvatronForm is set only once the creation is done.
  HauptfensterBilderSetzen(&FBilder);
  HauptKomponentenSetzen(&FKomponenten);
}

// The display buttons as they start (showing nothing), the automatic off, no element chosen.
void TKalvatronForm::AnzeigeZustandSetzen() {
  SpeedBGleisKontaktAnzeigen->setEnabled(true);
  KlartextHinweis(SpeedBGleisKontaktAnzeigen, "Gleiskontaktnummer anzeigen");
  SpeedBGleisKontaktAnzeigen->setIcon(SpeedBtnPanelImageList.Symbol(BildKontaktAnzeigen));
  SpeedBMagnetArtikelNrAnzeigen->setEnabled(true);
  KlartextHinweis(SpeedBMagnetArtikelNrAnzeigen, "MagnertArtikelnummer anzeigen");
  SpeedBMagnetArtikelNrAnzeigen->setIcon(SpeedBtnPanelImageList.Symbol(BildMagnetAnzeigen));
  GleisKontaktNrAnzeigen = false;
  MagnetArtikelNrAnzeigen = false;
  AutomaticAn = false;
  MaxZugeInAutomaticUpSpeedB->setEnabled(false);
  MaxZugeInAutomaticDownSpeedB->setEnabled(false);
  AktGleisBildElement = nullptr;
}

// The drawing area behind everything, the loco bar below it and the start picture over it.
void TKalvatronForm::ZeichenflaecheErstellen() {
  // 4. The drawing area, behind everything.
  HintergrundPaintBox = FormElement<TKalvatronPaintBox>(
      this, "HintergrundPaintBox", QRect(RasterLinks, RasterOben, ZeichenflaecheBreite, ZeichenflaecheHoehe));
  HintergrundPaintBox->hide();
  HintergrundPaintBox->lower();

  // 5. The loco bar with its twelve buttons.
  LokLeisteErstellen();

  // 6. The start picture over the drawing area.
  // Drawn when first needed (TStartBild), with the window's font and the version as they are now.
  auto *bild = FormElement<TStartBild>(this, "StartImage", HintergrundPaintBox->geometry());
  bild->Zeichnen = [Schrift = font(), Version = DateiVersion] { return StartBildMalen(Schrift, Version); };
  StartImage = bild;
  StartImage->setAlignment(Qt::AlignCenter);
}

TKalvatronForm::~TKalvatronForm() {
  // First: nothing below the frame reaches the window while it is being destroyed.
  if (HauptKomponenten() == &FKomponenten) HauptKomponentenSetzen(nullptr);
  if (HauptfensterBilder() == &FBilder) HauptfensterBilderSetzen(nullptr);
  // The component list lets go of its components when the member is destroyed.
}

QToolButton *TKalvatronForm::KnopfErstellen(QWidget *Panel, const QString &Name,
                                            const QString &Hinweis, int Bild,
                                            void (TKalvatronForm::*Handler)()) {
  auto *k = FormElement<QToolButton>(Panel, Name, QString(), Hinweis);
  k->setAutoRaise(true);
  k->setFixedSize(KnopfGroesse, KnopfGroesse);
  k->setIconSize(QSize(SpeedBtnPanelImageList.Breite(), SpeedBtnPanelImageList.Hoehe()));
  if (Bild >= 0) k->setIcon(SpeedBtnPanelImageList.Symbol(Bild));
  if (Handler) connect(k, &QToolButton::clicked, this, [this, Handler] { Sicher([&] { (this->*Handler)(); }); });
  return k;
}

namespace {
// A menu item that does what a tool button does (the button's handler runs when it is enabled).
std::function<void()> WieKnopf(QToolButton **Knopf) {
  return [Knopf] {
    if (*Knopf) (*Knopf)->click();
  };
}
} // namespace

void TKalvatronForm::MenuErstellen() {
  MainMenu1 = FormElement<QMenuBar>(this, "MainMenu1");
  MainMenu1->setNativeMenuBar(false);
  FKomponenten.MenueLeisteSetzen(MainMenu1);
  BearbeitenMenuErstellen();
  AnzeigeMenuErstellen();
  BetriebMenusErstellen();
  // its height follows its menus; Anordnen keeps it across the window
  MainMenu1->setGeometry(0, 0, width(), MainMenu1->sizeHint().height());
}

QMenu *TKalvatronForm::MenuAnlegen(const QString &Name, const QString &Titel) {
  QMenu *m = MainMenu1->addMenu(Titel);
  m->setObjectName(Name);
  m->menuAction()->setObjectName(Name + "Aktion");
  return m;
}

QAction *TKalvatronForm::MenuEintrag(QMenu *m, const QString &Name, const QString &Text, std::function<void()> Aktion) {
  QAction *a = m->addAction(Text);
  a->setObjectName(Name);
  connect(a, &QAction::triggered, this, [Aktion] { Sicher(Aktion); });
  return a;
}

void TKalvatronForm::BearbeitenMenuErstellen() {
  BearbeitenMenu = MenuAnlegen("BearbeitenMenu", "&Bearbeiten");
  FahrzeugdatenbankMenu = MenuEintrag(BearbeitenMenu, "FahrzeugdatenbankMenu", "Fahrzeugdatenbank &Öffnen",
                                      [this] { SpeedBFahrzeugDatenbankClick(); });
  GleisplanBearbeitenMenu =
      MenuEintrag(BearbeitenMenu, "GleisplanBearbeitenMenu", "&Gleisplan Bearbeiten", WieKnopf(&SpeedBGleisbildEditor));
  HaltestellenEditorMenu = MenuEintrag(BearbeitenMenu, "HaltestellenEditorMenu", "&Haltestellen Editor",
                                       [this] { SpeedBHaltestellenEditorClick(); });
  Systemmenu = MenuEintrag(BearbeitenMenu, "Systemmenu", "&Systemsteuerung", [this] { SpeedBSystemClick(); });
  KalvatronSicherungMenu =
      MenuEintrag(BearbeitenMenu, "KalvatronSicherungMenu", "Sicherung von &Aktueles Projekt erstellen",
                  [this] { KalvatronSicherungMenuClick(); });
  KalvatronBeendenMenu =
      MenuEintrag(BearbeitenMenu, "KalvatronBeendenMenu", "&Beenden", [this] { SpeedBKalvatronBeendenClick(); });
  CheckFahrstrasse =
      MenuEintrag(BearbeitenMenu, "CheckFahrstrasse", "&CheckFahrstrasse", [this] { CheckFahrstrasseClick(); });
}

void TKalvatronForm::AnzeigeMenuErstellen() {
  AnzeigeMenu = MenuAnlegen("AnzeigeMenu", "Anzeige");
  GleisKontaktAnzeigenMenu = MenuEintrag(AnzeigeMenu, "GleisKontaktAnzeigenMenu", "&GleisKontaktAnzeigen",
                                         WieKnopf(&SpeedBGleisKontaktAnzeigen));
  MagnetArtikelNrAnzeigenMenu = MenuEintrag(AnzeigeMenu, "MagnetArtikelNrAnzeigenMenu", "&MagnetArtikelNrAnzeigen",
                                            WieKnopf(&SpeedBMagnetArtikelNrAnzeigen));
  IconFurFunktionstastenMenu = MenuEintrag(AnzeigeMenu, "IconFurFunktionstastenMenu", "&Icon für Funktionstasten",
                                           [this] { SpeedBIconFurFunktionstastenClick(); });
  LokPanelMenu = MenuEintrag(AnzeigeMenu, "LokPanelMenu", "&Lokleiste ", [this] { LokPanelMenuClick(); });
  RuckmeldeMenu = MenuEintrag(AnzeigeMenu, "RuckmeldeMenu", "&Rückmelde Kontakte", [this] { SpeedBRMKontakteClick(); });
  Logbuchmenu = MenuEintrag(AnzeigeMenu, "Logbuchmenu", "&Logbuch", [this] { SpeedBnLogbuchClick(); });
  GleisbildElementeanzeigenMenu = MenuEintrag(AnzeigeMenu, "GleisbildElementeanzeigenMenu",
                                              "Gleisbild &Elemente anzeigen", WieKnopf(&SpeedBElementeAnzeigen));
  GleiskontaktnummeraendernMenu = MenuEintrag(AnzeigeMenu, "GleiskontaktnummeraendernMenu",
                                              "Gleiskontaktnummer &ändern", WieKnopf(&SpeedBGleisKontaktAendern));
  MagnertArtikelnummereandernMenu =
      MenuEintrag(AnzeigeMenu, "MagnertArtikelnummereandernMenu", "&MagnertArtikelnummer ändern",
                  WieKnopf(&SpeedBMagnetArtikelNrAendern));
  CarsystemMenu = MenuEintrag(AnzeigeMenu, "CarsystemMenu", "&Carsystem", [this] { SpeedBCarSystemClick(); });
}

// The menus of operation, the station and help, and the sound output.
void TKalvatronForm::BetriebMenusErstellen() {
  AutomaticMenu = MenuAnlegen("AutomaticMenu", "Automatic");
  AutomaticAnMenu = MenuEintrag(AutomaticMenu, "AutomaticAnMenu", "Einschalten", [this] { SpeedBAutomaticClick(); });

  FahrplanMenu = MenuAnlegen("FahrplanMenu", "Fahrplan");
  FahrplanEditorMenu =
      MenuEintrag(FahrplanMenu, "FahrplanEditorMenu", "Fahrplan Editor", [this] { FahrplanEditorMenuClick(); });
  FahrplanstartenMenu =
      MenuEintrag(FahrplanMenu, "FahrplanstartenMenu", "Fahrplan starten", [this] { FahrplanstartenMenuClick(); });
  FahrplanMenu->menuAction()->setEnabled(false); // disabled in the design; no state enables it

  AblaufsteuerungMenu = MenuAnlegen("AblaufsteuerungMenu", "Ablaufsteuerung");
  AblaufsteuerungMenuBearbeiten = MenuEintrag(AblaufsteuerungMenu, "AblaufsteuerungMenuBearbeiten",
                                              "Programme bearbeiten", [this] { SpeedBAblaufsteuerungClick(); });
  AblaufsteuerungMenustarten = MenuEintrag(AblaufsteuerungMenu, "AblaufsteuerungMenustarten", "Programm starten",
                                           [this] { AblaufsteuerungMenustartenClick(); });

  DrehscheibeMenu = MenuAnlegen("DrehscheibeMenu", "Drehscheibe");
  DrehscheibeOffnenMenu = MenuEintrag(DrehscheibeMenu, "DrehscheibeOffnenMenu", "Im neuen Fenster Öffnen",
                                      [this] { DrehscheibeOffnenMenuClick(); });

  ZentraleMenu = MenuAnlegen("ZentraleMenu", "Zentrale");
  InterfaceMenu =
      MenuEintrag(ZentraleMenu, "InterfaceMenu", "Verbindung einstellungen", [this] { InterfaceMenuClick(); });
  VerbindenMenu =
      MenuEintrag(ZentraleMenu, "VerbindenMenu", "Verbinden mit Zentrale", [this] { VerbindenMenuClick(); });

  HilfeMenu = MenuAnlegen("HilfeMenu", "Hilfe");
  KalvatronHilfeMenu =
      MenuEintrag(HilfeMenu, "KalvatronHilfeMenu", "Kalvatron &Hilfe", [this] { HilfeMenuClick(1000); });
  KalvatronHilfeEinleitungMenu =
      MenuEintrag(HilfeMenu, "KalvatronHilfeEinleitungMenu", "&Einleitung", [this] { HilfeMenuClick(1003); });
  KalvatronHilfeUbersichtMenu =
      MenuEintrag(HilfeMenu, "KalvatronHilfeUbersichtMenu", "&Übersicht", [this] { HilfeMenuClick(1002); });
  InfoMenu = MenuEintrag(HilfeMenu, "InfoMenu", "&Info", [this] { InfoImageClick(); });

  // Its caption names the sound output in use (the settings window sets it).
  SoundSystemMenu = MenuAnlegen("SoundSystemMenu", "Sound mit");
}

namespace {
// A panel of the tool bar: a raised frame that fills its background (Anordnen places it).
QFrame *LeistenPanel(QWidget *Eltern, const QString &Name) {
  auto *p = FormElement<QFrame>(Eltern, Name);
  p->setFrameShape(QFrame::StyledPanel);
  p->setFrameShadow(QFrame::Raised);
  p->setAutoFillBackground(true);
  return p;
}

// Puts the buttons side by side from x on; gives the x after the last.
int Reihe(std::initializer_list<QToolButton *> Knoepfe, int x = 3) {
  for (QToolButton *k : Knoepfe) {
    k->move(x, 2);
    x += KnopfGroesse + 1;
  }
  return x;
}
} // namespace

void TKalvatronForm::WerkzeugleistenErstellen() {
  ProgrammLeisteErstellen();
  BearbeitenLeisteErstellen();
  AnzeigenLeisteErstellen();
  AutomatikLeisteErstellen();
  InfoLeisteErstellen();
  PowerFarbenSetzen();
}

void TKalvatronForm::ProgrammLeisteErstellen() {
  SpeedBtnKalvatronPanel = LeistenPanel(this, "SpeedBtnKalvatronPanel");
  SpeedBFahrzeugDatenbank = KnopfErstellen(SpeedBtnKalvatronPanel, "SpeedBFahrzeugDatenbank",
                                           "Fahrzeugdatenbank - Nur Lesen - Bearbeiten im Programm Quendrix",
                                           BildFahrzeugDatenbank, &TKalvatronForm::SpeedBFahrzeugDatenbankClick);
  SpeedBLokPanelAnzeigen = KnopfErstellen(SpeedBtnKalvatronPanel, "SpeedBLokPanelAnzeigen", "Lok Leiste Anzeigen",
                                          BildLokLeiste, &TKalvatronForm::SpeedBLokPanelAnzeigenClick);
  // The plan editor connects its own handler (entering the editor, KalvatronEditor.cpp).
  SpeedBGleisbildEditor = KnopfErstellen(SpeedBtnKalvatronPanel, "SpeedBGleisbildEditor", "Gleisplan Editor",
                                         BildGleisEditor, nullptr);
  SpeedBHaltestellenEditor = KnopfErstellen(SpeedBtnKalvatronPanel, "SpeedBHaltestellenEditor",
                                            "Haltestellen und Fahrstrassen Editor", BildHaltestellen,
                                            &TKalvatronForm::SpeedBHaltestellenEditorClick);
  SpeedBAblaufsteuerung = KnopfErstellen(SpeedBtnKalvatronPanel, "SpeedBAblaufsteuerung",
                                         "Ablaufsteuerung programieren", BildAblauf,
                                         &TKalvatronForm::SpeedBAblaufsteuerungClick);
  SpeedBFahrplan = KnopfErstellen(SpeedBtnKalvatronPanel, "SpeedBFahrplan", "Fahrplan Editor öffnen",
                                  BildFahrplan, &TKalvatronForm::SpeedBFahrplanClick);
  SpeedBCarSystem = KnopfErstellen(SpeedBtnKalvatronPanel, "SpeedBCarSystem", "Car System offnen",
                                   BildCarSystem, &TKalvatronForm::SpeedBCarSystemClick);
  Reihe({SpeedBFahrzeugDatenbank, SpeedBLokPanelAnzeigen, SpeedBGleisbildEditor, SpeedBHaltestellenEditor,
         SpeedBAblaufsteuerung, SpeedBFahrplan, SpeedBCarSystem});
  SpeedBFahrzeugDatenbank->hide(); // until the vehicle database is loaded
}

// The editor's tool bar; its handlers belong to the plan editor.
void TKalvatronForm::BearbeitenLeisteErstellen() {
  SpeedBtnBearbeitenPanel = LeistenPanel(this, "SpeedBtnBearbeitenPanel");
  SpeedBGleisplanSpeichern = KnopfErstellen(SpeedBtnBearbeitenPanel, "SpeedBGleisplanSpeichern",
                                            "Gleisplan Speichern", BildGleisplanSpeichern, nullptr);
  SpeedBElementeAnzeigen = KnopfErstellen(SpeedBtnBearbeitenPanel, "SpeedBElementeAnzeigen",
                                          "Gleisbild Elemente anzeigen", BildElemente, nullptr);
  SpeedBVerschieben = KnopfErstellen(SpeedBtnBearbeitenPanel, "SpeedBVerschieben", "Verschieben",
                                     BildVerschieben, nullptr);
  SpeedBGleisKontaktAendern = KnopfErstellen(SpeedBtnBearbeitenPanel, "SpeedBGleisKontaktAendern",
                                             "Gleiskontaktnummer ändern", BildKontaktAnzeigen, nullptr);
  SpeedBMagnetArtikelNrAendern = KnopfErstellen(SpeedBtnBearbeitenPanel, "SpeedBMagnetArtikelNrAendern",
                                                "MagnertArtikelnummer ändern", BildMagnetAnzeigen, nullptr);
  Reihe({SpeedBGleisplanSpeichern, SpeedBElementeAnzeigen, SpeedBVerschieben, SpeedBGleisKontaktAendern,
         SpeedBMagnetArtikelNrAendern});
  SpeedBtnBearbeitenPanel->hide(); // only in the editor modes
}

void TKalvatronForm::AnzeigenLeisteErstellen() {
  SpeedBtnAnzeigenPanel = LeistenPanel(this, "SpeedBtnAnzeigenPanel");
  // The two display buttons keep their state in their hints; the plan editor connects them.
  SpeedBGleisKontaktAnzeigen = KnopfErstellen(SpeedBtnAnzeigenPanel, "SpeedBGleisKontaktAnzeigen",
                                              "Alle Gleiskontaktnummer anzeigen", BildKontaktAnzeigen, nullptr);
  SpeedBMagnetArtikelNrAnzeigen = KnopfErstellen(SpeedBtnAnzeigenPanel, "SpeedBMagnetArtikelNrAnzeigen",
                                                 "MagnertArtikelnummer anzeigen", BildMagnetAnzeigen, nullptr);
  SpeedBIconFurFunktionstasten = KnopfErstellen(SpeedBtnAnzeigenPanel, "SpeedBIconFurFunktionstasten",
                                                "Icon für Funktionstasten auswählen", BildIconSatz,
                                                &TKalvatronForm::SpeedBIconFurFunktionstastenClick);
  SpeedBRMKontakte = KnopfErstellen(SpeedBtnAnzeigenPanel, "SpeedBRMKontakte", "Ruckmeldekontakte anzeigen",
                                    BildRueckmelder, &TKalvatronForm::SpeedBRMKontakteClick);
  SpeedBAlleFahrstrassenLoesschen = KnopfErstellen(SpeedBtnAnzeigenPanel, "SpeedBAlleFahrstrassenLoesschen",
                                                   "Alle fahrstrassen Lösschen", BildFahrstrassenLoeschen,
                                                   &TKalvatronForm::SpeedBAlleFahrstrassenLoesschenClick);
  SpeedBAllesSpeichern = KnopfErstellen(SpeedBtnAnzeigenPanel, "SpeedBAllesSpeichern",
                                        "Alle Einstellungen speichern", BildSpeichern,
                                        &TKalvatronForm::SpeedBAllesSpeichernClick);
  Reihe({SpeedBGleisKontaktAnzeigen, SpeedBMagnetArtikelNrAnzeigen, SpeedBIconFurFunktionstasten,
         SpeedBRMKontakte, SpeedBAlleFahrstrassenLoesschen, SpeedBAllesSpeichern});
}

void TKalvatronForm::AutomatikLeisteErstellen() {
  SpeedBtnAutomaticPanel = LeistenPanel(this, "SpeedBtnAutomaticPanel");
  SpeedBAutomatic = KnopfErstellen(SpeedBtnAutomaticPanel, "SpeedBAutomatic", QString(), BildAutomatikAus,
                                   &TKalvatronForm::SpeedBAutomaticClick);
  SpeedBAutomatic->setText("Automatik Einschalten");
  SpeedBAutomatic->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  SpeedBAutomatic->setFixedSize(170, KnopfGroesse);
  SpeedBAutomatic->move(3, 2);
  ZugeInAutomaticAktivLabel = FormElement<QLabel>(SpeedBtnAutomaticPanel, "ZugeInAutomaticAktivLabel",
                                                  QRect(180, 2, 70, KnopfGroesse), "Aktiv : 0");
  MaxZugeInAutomaticUpSpeedB = KnopfErstellen(SpeedBtnAutomaticPanel, "MaxZugeInAutomaticUpSpeedB",
                                              "Max. Züge in Automatik erhöhen", BildHoch,
                                              &TKalvatronForm::MaxZugeInAutomaticUpSpeedBClick);
  MaxZugeInAutomaticUpSpeedB->setFixedSize(18, 12);
  MaxZugeInAutomaticUpSpeedB->setIconSize(QSize(10, 8));
  MaxZugeInAutomaticUpSpeedB->move(254, 2);
  MaxZugeInAutomaticDownSpeedB = KnopfErstellen(SpeedBtnAutomaticPanel, "MaxZugeInAutomaticDownSpeedB",
                                                "Max. Züge in Automatik verringern", BildRunter,
                                                &TKalvatronForm::MaxZugeInAutomaticDownSpeedBClick);
  MaxZugeInAutomaticDownSpeedB->setFixedSize(18, 12);
  MaxZugeInAutomaticDownSpeedB->setIconSize(QSize(10, 8));
  MaxZugeInAutomaticDownSpeedB->move(254, 15);
  MaxZugeInAutomaticLabel =
      FormElement<QLabel>(SpeedBtnAutomaticPanel, "MaxZugeInAutomaticLabel", QRect(276, 2, 40, KnopfGroesse),
                          QString::number(EinstellungenDienst().MaxZugeInAutomatic()), "Max. Züge in Automatik");
}

// The power display, the frame's buttons and the end button.
void TKalvatronForm::InfoLeisteErstellen() {
  SpeedBtnInfoPanel = LeistenPanel(this, "SpeedBtnInfoPanel");
  GroupBoxPower = FormElement<QGroupBox>(SpeedBtnInfoPanel, "GroupBoxPower", QRect(3, 1, 118, PanelHoehe - 3));
  GroupBoxPower->setFlat(true);
  PowerLabel = FormElement<QLabel>(GroupBoxPower, "PowerLabel", QRect(4, 3, 38, 20), "Power");
  // A label that acts as a key: centred, raised, bold.
  auto PowerKnopf = [this](const QString &Name, const QString &Text, int x) {
    auto *l = FormElement<TKalvatronKlickLabel>(GroupBoxPower, Name, QRect(x, 3, 34, 20), Text);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setAutoFillBackground(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
  };
  PowerOn = PowerKnopf("PowerOn", "Go", 44);
  PowerOff = PowerKnopf("PowerOff", "Stop", 80);
  connect(PowerOn, &TKalvatronKlickLabel::Geklickt, this, [this] { Sicher([this] { PowerOnClick(); }); });
  connect(PowerOff, &TKalvatronKlickLabel::Geklickt, this, [this] { Sicher([this] { PowerOffClick(); }); });

  SpeedBHelp = KnopfErstellen(SpeedBtnInfoPanel, "SpeedBHelp", "Help overview", BildHilfe,
                              &TKalvatronForm::SpeedBHelpClick);
  SpeedBSystem = KnopfErstellen(SpeedBtnInfoPanel, "SpeedBSystem", "Systemsteuerung", BildSystem,
                                &TKalvatronForm::SpeedBSystemClick);
  SpeedBInterface = KnopfErstellen(SpeedBtnInfoPanel, "SpeedBInterface", "Interface", BildInterface,
                                   &TKalvatronForm::SpeedBInterfaceClick);
  SpeedBnLogbuch = KnopfErstellen(SpeedBtnInfoPanel, "SpeedBnLogbuch", "Logbuch", BildLogbuch,
                                  &TKalvatronForm::SpeedBnLogbuchClick);
  SpeedBDebug = KnopfErstellen(SpeedBtnInfoPanel, "SpeedBDebug", "Debug", BildDebug,
                               &TKalvatronForm::SpeedBDebugClick);
  Speedzugverfolgung = KnopfErstellen(SpeedBtnInfoPanel, "Speedzugverfolgung", "Zugverfolgung", BildZugverfolgung,
                                      &TKalvatronForm::SpeedzugverfolgungClick);
  SpeedBnDiagnose = KnopfErstellen(SpeedBtnInfoPanel, "SpeedBnDiagnose", "Diagnose", BildDiagnose,
                                   &TKalvatronForm::SpeedBnDiagnoseClick);
  const int x = Reihe({SpeedBHelp, SpeedBSystem, SpeedBInterface, SpeedBnLogbuch, SpeedBDebug,
                       Speedzugverfolgung, SpeedBnDiagnose}, 124);
  InfoImage = FormElement<TKalvatronKlickLabel>(SpeedBtnInfoPanel, "InfoImage", QRect(x, 2, KnopfGroesse, KnopfGroesse),
                                                QString(), "Info");
  InfoImage->setPixmap(SpeedBtnPanelImageList.Bild(BildInfo));
  InfoImage->setAlignment(Qt::AlignCenter);
  connect(InfoImage, &TKalvatronKlickLabel::Geklickt, this, [this] { Sicher([this] { InfoImageClick(); }); });
  SpeedBKalvatronBeenden = KnopfErstellen(SpeedBtnInfoPanel, "SpeedBKalvatronBeenden", "Kalvatron Beenden",
                                          BildBeenden, &TKalvatronForm::SpeedBKalvatronBeendenClick);
  SpeedBKalvatronBeenden->move(x + KnopfGroesse + 1, 2);
}

void TKalvatronForm::StatusBarErstellen() {
  StatusBar1 = new TKalvatronStatusBar(this);
  StatusBar1->TextSetzen(3, "Uhr");
  connect(StatusBar1, &TKalvatronStatusBar::PanelGeklickt, this,
          [this](int p) { Sicher([&] { StatusBarClick(p); }); });
}

void TKalvatronForm::LokLeisteErstellen() {
  LokBtnPanel = FormElement<QFrame>(this, "LokBtnPanel",
                                    QRect(RasterLinks, height() - StatusBarHoehe - 5 - LokBtnPanelHoehe,
                                          ZeichenflaecheBreite, LokBtnPanelHoehe));
  LokBtnPanel->setFrameShape(QFrame::StyledPanel);
  LokBtnPanel->setFrameShadow(QFrame::Raised);
  LokBtnPanel->setAutoFillBackground(true);
  // the paging buttons at the panel's right edge (Anordnen)
  SpeedBLokPanelPlus = FormElement<QToolButton>(LokBtnPanel, "SpeedBLokPanelPlus", QString(), "Nächste Seite");
  SpeedBLokPanelPlus->setIcon(SpeedBtnPanelImageList.Symbol(BildHoch));
  SpeedBLokPanelMinus = FormElement<QToolButton>(LokBtnPanel, "SpeedBLokPanelMinus", QString(), "Vorige Seite");
  SpeedBLokPanelMinus->setIcon(SpeedBtnPanelImageList.Symbol(BildRunter));
  for (QToolButton *k : {SpeedBLokPanelPlus, SpeedBLokPanelMinus}) {
    k->setAutoRaise(true);
    k->setFixedSize(20, (LokBtnPanelHoehe - 8) / 2);
  }
  // The twelve loco-bar buttons "LokTaste1".."LokTaste12" (Tag 1..12) and the paging.
  LokLeiste = new TLokLeiste(LokBtnPanel, SpeedBLokPanelPlus, SpeedBLokPanelMinus);
  for (int n = 1; n <= 12; ++n) LokTaste[n] = LokLeiste->LokTaste(n);
  LokLeisteErste = 1;
  LokLeisteLetzte = 12;
  LokLeisteListe.clear();
}

void TKalvatronForm::DialogeErstellen() {
  // Icon set of the function buttons.
  IconFunktionsGroupBox = FormElement<QGroupBox>(this, "IconFunktionsGroupBox",
                                                 QRect(200, ClientOben() + PanelHoehe + 4, 3 * 52 + 16, 74),
                                                 "Icon für Funktionstasten");
  for (int i = 0; i < 3; ++i) {
    auto *k = FormElement<QToolButton>(IconFunktionsGroupBox, QStringLiteral("IconFunktionsSpeedB%1").arg(i),
                                       QRect(8 + 52 * i, 22, 48, 44), QString(),
                                       QStringLiteral("Icon-Satz %1").arg(i + 1));
    k->setProperty("Tag", i);
    k->setIconSize(QSize(40, 36));
    k->setIcon(QIcon(GluehbirneMalen(i)));
    IconFunktionsSpeedB[i] = k;
    connect(k, &QToolButton::clicked, this, [this, i] { Sicher([&] { IconFunktionsSpeedBClick(i); }); });
  }
  IconFunktionsGroupBox->hide();

  // Progress of filling the stops-and-routes editor.
  HaltestellenEintragenProgressBar = FormElement<QProgressBar>(this, "HaltestellenEintragenProgressBar",
                                                               QRect(300, ClientOben() + 300, 400, 20));
  HaltestellenEintragenProgressBar->hide();
  FahrstrasseninHaltestellenEditorLabel =
      FormElement<QLabel>(this, "FahrstrasseninHaltestellenEditorLabel", QRect(300, ClientOben() + 276, 400, 20),
                          "Fahrstrassen in Haltestellen-Editor eintragen");
  FahrstrasseninHaltestellenEditorLabel->hide();

  // The switch dialog, and (11.) its picture choice right after it.
  SchalterGroupBox = new TSchalterDialog(this, ClientOben(), TastenImageList);
  PicturePanel = SchalterGroupBox->PicturePanel;
}

// ---------------------------------------------------------------------------------------------
// Layout

void TKalvatronForm::Anordnen() {
  if (!MainMenu1) return;
  // Laid out for the content's size (the window's, until the content scrolls).
  const int w = Flaeche()->width();
  const int oben = MainMenu1->sizeHint().height();
  LeisteAnordnen(MainMenu1, QRect(0, 0, w, oben));

  SpeedBtnBearbeitenPanel->setGeometry(0, oben, EditorPanelBreite, PanelHoehe);
  SpeedBtnKalvatronPanel->setGeometry(0, oben, SpeedBtnBearbeitenPanel->width(), PanelHoehe);
  SpeedBtnAnzeigenPanel->setGeometry(SpeedBtnBearbeitenPanel->geometry().right() + 1 + 5, oben,
                                     AnzeigenPanelBreite, PanelHoehe);
  SpeedBtnInfoPanel->setGeometry(w - 20 - InfoPanelBreite, oben, InfoPanelBreite, PanelHoehe);
  const int autoLinks = SpeedBtnAnzeigenPanel->geometry().right() + 1 + 5;
  SpeedBtnAutomaticPanel->setGeometry(autoLinks, oben, qMax(0, SpeedBtnInfoPanel->x() - autoLinks),
                                      PanelHoehe);

  // The status bar's top on the content (the bar itself is the window's while the content scrolls);
  // its panels for the bar's width, which is the window's.
  const int statusOben = Flaeche()->height() - StatusBarHoehe;
  if (StatusBar1) {
    LeisteAnordnen(StatusBar1, QRect(0, statusOben, w, StatusBarHoehe));
    StatusBar1->BreitenSetzen({300, 250, StatusBar1->width() - 630, 50});
  }
  if (LokBtnPanel && StatusBar1) {
    LokBtnPanel->move(LokBtnPanel->x(), statusOben - 5 - LokBtnPanel->height());
    const int r = LokBtnPanel->width() - 25;
    SpeedBLokPanelPlus->move(r, 3);
    SpeedBLokPanelMinus->move(r, 3 + SpeedBLokPanelPlus->height() + 2);
  }
}

void TKalvatronForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  Anordnen();
}

// The whole plan above the status bar, and the tool bars side by side; the loco bar lies over the
// plan's last rows while it is shown, as it keeps 5 pixels above the status bar.
QSize TKalvatronForm::InhaltMindestGroesse() const {
  const int breite = std::max(RasterLinks + ZeichenflaecheBreite + RasterLinks,
                              EditorPanelBreite + 5 + AnzeigenPanelBreite + 5 + AutomatikPanelBreite +
                                  InfoPanelBreite + 20);
  return QSize(breite, RasterOben + ZeichenflaecheHoehe + StatusBarHoehe);
}

void TKalvatronForm::paintEvent(QPaintEvent *e) {
  // The caption follows the mode also where the mode is set directly.
  TitelAktualisieren();
  TFenster::paintEvent(e);
}

void TKalvatronForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  // The switch dialog's accessory list: "0" and 1..AnzahlMagnetArtikel.
  if (SchalterGroupBox) SchalterGroupBox->MagnetArtListeFuellen(AnzahlMagnetArtikel);
  FahrzeugDienst().FahrzeugHilfeKontextSetzen(4080);
  TitelAktualisieren();
}

// ---------------------------------------------------------------------------------------------
// Status bar, mode, caption, power

QString TKalvatronForm::Titel() const {
  return "Kalvatron Modellbahnsteuerung v" + DateiVersion +
         (GleisbildModus == 2 ? QStringLiteral(" Gleisbildbearbeiten ") : QStringLiteral(" "));
}

void TKalvatronForm::TitelAktualisieren() {
  const QString t = Titel();
  if (windowTitle() != t) setWindowTitle(t);
}

void TKalvatronForm::UpdateStatusbar(qint32 Panel, qint32 Modus, const QString &Text) {
  if (!StatusBar1) return;
  switch (Panel) {
  case 0:
    StatusBar1->TextSetzen(0, Text);
    if (Modus == 0) GleisbildModus = 0;
    else if (Modus == 1) GleisbildModus = 1;
    break;
  case 1:
    StatusBar1->TextSetzen(1, Text);
    if (Modus == 0) GleisbildModus = 0;
    else if (Modus == 1) {
      if (Verbunden) GleisbildModus = 1;
    } else if (Modus >= 2 && Modus <= 6)
      GleisbildModus = Modus;
    break;
  case 2:
    StatusBar1->TextSetzen(2, Text);
    break;
  default:
    return;
  }
  TitelAktualisieren();
}

QString TKalvatronForm::StatusText(int Panel) const { return StatusBar1 ? StatusBar1->Text(Panel) : QString(); }

void TKalvatronForm::ZeigePower(qint32 Zustand) {
  if (Zustand != 0 && Zustand != 1) return;
  PowerEin = Zustand == 1;
  if (CentraleTyp >= 0 && CentraleTyp <= 3)
    UpdateStatusbar(0, 2, QString::fromUtf8(PowerEin ? TextePowerAn[CentraleTyp] : TextePowerAus[CentraleTyp]));
  PowerFarbenSetzen();
}

void TKalvatronForm::PowerFarbenSetzen() {
  const QColor knopf = palette().color(QPalette::Button);
  auto Farbe = [](QLabel *l, const QColor &c) {
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
  };
  Farbe(PowerOff, PowerEin ? knopf : QColor(Qt::red));
  Farbe(PowerOn, PowerEin ? QColor(Qt::green) : knopf);
}

QString TKalvatronForm::CentraleName(const char *const Texte[5]) const {
  return (CentraleTyp >= 0 && CentraleTyp <= 4) ? QString::fromUtf8(Texte[CentraleTyp]) : QString();
}

QString TKalvatronForm::ProjektDateiPfad(const QString &Endung) {
  return PfadAufloesen("Projekte/" + ProjektName + "/" + ProjektName + Endung);
}

// ---------------------------------------------------------------------------------------------
// Commands of the frame

void TKalvatronForm::PowerOnClick() {
  if (Verbunden) NachrichtAnAlle(WM_POWERON, CentraleTyp, 0);
}

void TKalvatronForm::PowerOffClick() {
  if (Verbunden) NachrichtAnAlle(WM_POWEROFF, CentraleTyp, 0);
}

void TKalvatronForm::SpeedBAutomaticClick() {
  const bool an = !AutomaticAn;
  HaltestellenDienst().AutomaticTimerSetzen(an);
  AutomaticAn = an;
  SpeedBAutomatic->setIcon(SpeedBtnPanelImageList.Symbol(an ? BildAutomatikAn : BildAutomatikAus));
  SpeedBAutomatic->setText(an ? "Automatik Ausschalten" : "Automatik Einschalten");
  AutomaticAnMenu->setText(an ? "Ausschalten" : "Einschalten");
  MaxZugeInAutomaticUpSpeedB->setEnabled(!an);
  MaxZugeInAutomaticDownSpeedB->setEnabled(!an);
  SpeedBGleisbildEditor->setEnabled(!an);
  GleisplanBearbeitenMenu->setEnabled(!an);
  SpeedBFahrzeugDatenbank->setEnabled(!an);
}

void TKalvatronForm::MaxZugeInAutomaticUpSpeedBClick() {
  TEinstellungenDienst &e = EinstellungenDienst();
  e.MaxZugeInAutomaticSetzen(e.MaxZugeInAutomatic() + 1);
  MaxZugeInAutomaticLabel->setText(QString::number(e.MaxZugeInAutomatic()));
  e.ProjektDateiSchreiben(ProjektDateiPfad(".pro"));
}

void TKalvatronForm::MaxZugeInAutomaticDownSpeedBClick() {
  TEinstellungenDienst &e = EinstellungenDienst();
  e.MaxZugeInAutomaticSetzen(qMax(0, e.MaxZugeInAutomatic() - 1));
  MaxZugeInAutomaticLabel->setText(QString::number(e.MaxZugeInAutomatic()));
  e.ProjektDateiSchreiben(ProjektDateiPfad(".pro"));
}

void TKalvatronForm::SpeedBIconFurFunktionstastenClick() {
  IconFunktionsGroupBox->show();
  IconFunktionsGroupBox->raise();
}

void TKalvatronForm::IconFunktionsSpeedBClick(int Tag) {
  IconFunktionsGroupBox->hide();
  FunktionsIconSatzWechseln(Tag);
}

void TKalvatronForm::FunktionsIconSatzWechseln(qint32 Satz) {
  TEinstellungenDienst &e = EinstellungenDienst();
  e.FunktionsIconSatzSetzen(Satz);
  FahrzeugDienst().LokFunktionenBilderErneuern();
  for (QObject *o : Komponenten())
    if (auto *z = qobject_cast<TZug *>(o)) z->Neuzeichnen();
  // Without a project (the vehicle-database-only mode) there is no settings file to write.
  if (ProjektAktiv) e.ProjektDateiSchreiben(ProjektDateiPfad(".pro"));
}

void TKalvatronForm::SpeedBFahrzeugDatenbankClick() {
  if (AutomaticAn) {
    MessageDlg("Automatik ist noch eingeschaltet. \n\rBitte zuerst ausschalten !!", mtInformation, mbOK);
    return;
  }
  if (HaltestellenDienst().ZugeInAutomaticAktiv() > 0) {
    MessageDlg("Es sind noch Züge in Automatik unterwegs!", mtInformation, mbOK);
    return;
  }
  if (UhrForm) UhrForm->hide();
  AllesSpeichern();
  NurFahrzeugDatenbank = false;
  if (FahrzeugForm) {
    FahrzeugForm->show();
    FahrzeugForm->raise();
  }
}

void TKalvatronForm::SpeedBLokPanelAnzeigenClick() { LokPanelMenuClick(); }

void TKalvatronForm::LokPanelMenuClick() {
  if (LokBtnPanel->isVisible()) {
    LokBtnPanel->hide();
    KlartextHinweis(SpeedBLokPanelAnzeigen, "Lok Leiste Anzeigen");
    HaltestellenDienst().ZugVerfolgungHoeheSetzen(LokBtnPanel->height() + 150);
  } else {
    LokBtnPanel->show();
    LokBtnPanel->raise();
    KlartextHinweis(SpeedBLokPanelAnzeigen, "Lok Leiste Verbergen");
    HaltestellenDienst().ZugVerfolgungHoeheSetzen(150);
  }
}

void TKalvatronForm::SpeedBHaltestellenEditorClick() {
  THaltestellenDienst &h = HaltestellenDienst();
  if (!h.HaltestellenEditorGefuellt()) {
    HaltestellenEintragenProgressBar->show();
    FahrstrasseninHaltestellenEditorLabel->show();
    HaltestellenEintragenProgressBar->raise();
    FahrstrasseninHaltestellenEditorLabel->raise();
    h.HaltestellenBaumFullen();
    HaltestellenEintragenProgressBar->hide();
    FahrstrasseninHaltestellenEditorLabel->hide();
  }
  FensterZeigen(HaltestellenForm);
}

void TKalvatronForm::SpeedBAblaufsteuerungClick() { FensterZeigen(AblaufSteuerungForm); }
void TKalvatronForm::AblaufsteuerungMenustartenClick() { FensterZeigen(AblaufSteuerungAusfuhrenForm); }

void TKalvatronForm::SpeedBFahrplanClick() {
  // The timetable executor enables the main window again when it closes.
  setEnabled(false);
  FensterZeigen(FahrplanAusfuhrenForm);
}

void TKalvatronForm::FahrplanstartenMenuClick() { FensterZeigen(FahrplanAusfuhrenForm); }
void TKalvatronForm::FahrplanEditorMenuClick() { FensterZeigen(FahrplanEditorForm); }
void TKalvatronForm::SpeedBCarSystemClick() { FensterZeigen(CarSystemForm); }
void TKalvatronForm::SpeedBRMKontakteClick() { FensterZeigen(FormRuckmeldekontakte); }
void TKalvatronForm::CheckFahrstrasseClick() { FensterZeigen(FahrstrasseCheckForm); }
void TKalvatronForm::SpeedBnDiagnoseClick() { FensterZeigen(DiagnoseForm); }
void TKalvatronForm::DrehscheibeOffnenMenuClick() { FensterZeigen(DrehscheibeForm); }
void TKalvatronForm::SpeedBSystemClick() { FensterZeigen(SystemForm); }
void TKalvatronForm::SpeedBDebugClick() { FensterZeigen(DebugForm); }
void TKalvatronForm::SpeedBnLogbuchClick() { FensterZeigen(LogBuchForm); }

void TKalvatronForm::SpeedBAllesSpeichernClick() { AllesSpeichern(); }

void TKalvatronForm::InterfaceMenuClick() { NachrichtAnAlle(WM_SHOWPROTOKOL, CentraleTyp, 0); }

void TKalvatronForm::SpeedBInterfaceClick() {
  NachrichtAnAlle(WM_SHOWPROTOKOL, CentraleTyp, 0);
  if (CentraleTyp == 0) FahrzeugDienst().FahrzeugHilfeKontextSetzen(5010);
  else if (CentraleTyp >= 1 && CentraleTyp <= 3) FahrzeugDienst().FahrzeugHilfeKontextSetzen(5020);
  else if (CentraleTyp == 4) FahrzeugDienst().FahrzeugHilfeKontextSetzen(5030);
}

void TKalvatronForm::VerbindenMenuClick() {
  if (VerbindenMenu->text() != "Zentrale Trennen") NachrichtAnAlle(WM_VERBINDEN, CentraleTyp, 0);
  else NachrichtAnAlle(WM_TRENNEN, CentraleTyp, 0);
}

void TKalvatronForm::SpeedzugverfolgungClick() {
  if (!ZugVerfolgungForm) return;
  if (ZugVerfolgungForm->isVisible()) {
    ZugVerfolgungForm->hide();
    KlartextHinweis(Speedzugverfolgung, "Zugverfolgung Einschalten");
  } else {
    FensterZeigen(ZugVerfolgungForm);
    KlartextHinweis(Speedzugverfolgung, "Zugverfolgung Ausschalten");
  }
}

void TKalvatronForm::KalvatronSicherungMenuClick() {
  FensterZeigen(InfoForm);
  if (InfoForm) InfoForm->SicherungStarten();
}

void TKalvatronForm::SpeedBHelpClick() { HilfeMenuClick(1000); }

void TKalvatronForm::HilfeMenuClick(int Kontext) {
  // The help service does nothing while the HTML help library is not available.
  HtmlHilfeKontext(Kontext);
}

void TKalvatronForm::InfoImageClick() {
  if (InfoForm) InfoForm->AlsInformationZeigen();
  FensterZeigen(InfoForm);
  HintergrundPaintBox->hide();
}

void TKalvatronForm::StatusBarClick(int Panel) {
  if (Panel == 2) FensterZeigen(LogBuchForm);
  else if (Panel == 3) FensterZeigen(UhrForm);
}
