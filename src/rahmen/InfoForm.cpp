#include "rahmen/InfoForm.h"

#include "ablauf/UhrForm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "plattform/Klartext.h"
#include "rahmen/Fenster.h"
#include "core/Hilfsfunktionen.h"
#include "rahmen/KalvatronForm.h"
#include "core/ProjektDatei.h"
#include "core/StartFensterDienst.h"
#include "core/SystemDatei.h"
#include "rahmen/SystemForm.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/Pfade.h"
#include "plattform/Sicher.h"
#include "plattform/System.h"
#include "plattform/TextDatei.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QTime>
#include <QToolButton>
#include <exception>

TInfoForm *InfoForm = nullptr;
bool NeuesProjekt = false;

namespace {
const char *const HilfeThemaEigenschaft = "HilfeThema";

QString Uhrzeit() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")); }

// The station as the start window's lines name it ("** Verbunden mit Ecos 2"); empty for a
// CentraleTyp out of range.
QString StationImLog() {
  static const char *const Namen[5] = {"IB-Twin-Center", "Marklin Central Station 1", "Ecos 1", "Ecos 2",
                                       "Marklin Central Station 2"};
  return CentraleTyp >= 0 && CentraleTyp < 5 ? QString::fromLatin1(Namen[CentraleTyp]) : QString();
}

const char *const StationsKnopfHinweis = "Projekt mit Zentrale öffnen";

// F1 anywhere in the program. The key is not consumed. A key event that Qt hands on to the
// parents of its first receiver is the same event: it opens the help only once.
class TF1Filter : public QObject {
public:
  explicit TF1Filter(TInfoForm *Form) : QObject(Form), FForm(Form) {}

protected:
  bool eventFilter(QObject *Objekt, QEvent *Ereignis) override {
    if (Ereignis->type() != QEvent::KeyPress) return false;
    auto *k = static_cast<QKeyEvent *>(Ereignis);
    if (k->key() != Qt::Key_F1) return false;
    if (Ereignis == FLetztes && FLetzterEmpfaenger && Objekt->isWidgetType() &&
        FLetzterEmpfaenger->isWidgetType() &&
        static_cast<QWidget *>(Objekt)->isAncestorOf(static_cast<QWidget *>(FLetzterEmpfaenger.data())))
      return false;
    FLetztes = Ereignis;
    FLetzterEmpfaenger = Objekt;
    try {
      FForm->ApplicationEvents1ShortCut(0x70);
    } catch (const std::exception &x) {
      MessageDlg(QString::fromUtf8(x.what()), mtError, mbOK);
    }
    return false;
  }

private:
  TInfoForm *FForm;
  const QEvent *FLetztes = nullptr;
  QPointer<QObject> FLetzterEmpfaenger;
};

// The caption size of every tile: one font for all buttons of the window, whether a caption has
// one line or two; "Twin-Center", the widest line, fits the 100-pixel tiles with room to spare.
constexpr int KachelSchriftPixel = 11;

// A picture of the program's own: a rounded tile with a caption of one or two lines.
QPixmap Kachel(int Breite, int Hoehe, const QColor &Farbe, const QString &Zeile1, const QString &Zeile2 = {}) {
  QPixmap p(Breite, Hoehe);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient v(0, 0, 0, Hoehe);
  v.setColorAt(0, Farbe.lighter(140));
  v.setColorAt(1, Farbe.darker(120));
  g.setBrush(v);
  g.setPen(QPen(Farbe.darker(170), 1.5));
  g.drawRoundedRect(QRectF(1, 1, Breite - 2, Hoehe - 2), 6, 6);
  g.setPen(Qt::white);
  QFont f = g.font();
  f.setBold(true);
  f.setPixelSize(KachelSchriftPixel);
  g.setFont(f);
  if (Zeile2.isEmpty()) {
    g.drawText(QRect(0, 0, Breite, Hoehe), Qt::AlignCenter, Zeile1);
  } else {
    g.drawText(QRect(0, 2, Breite, Hoehe / 2), Qt::AlignCenter, Zeile1);
    g.drawText(QRect(0, Hoehe / 2, Breite, Hoehe / 2 - 2), Qt::AlignCenter, Zeile2);
  }
  return p;
}

// An action button at Ort: its picture at the picture's size, flat, with its hint; the pointer
// over it gives the help topic Thema (none when 0).
QToolButton *Knopf(QWidget *Eltern, const QString &Name, const QRect &Ort, const QPixmap &Bild, const QString &Hinweis,
                   int Thema) {
  auto *b = Werkzeugknopf(Eltern, Name, Ort, Bild, Hinweis);
  b->setIconSize(Bild.size());
  b->setMouseTracking(true);
  if (Thema) b->setProperty(HilfeThemaEigenschaft, Thema);
  return b;
}

// The start picture: a track with a turnout and a signal below the program's name.
QPixmap StartBild() {
  QPixmap p(570, 420);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient v(0, 0, 0, 420);
  v.setColorAt(0, QColor(40, 70, 120));
  v.setColorAt(1, QColor(120, 160, 200));
  g.fillRect(p.rect(), v);
  g.setPen(QPen(QColor(230, 230, 230), 6, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(30, 320, 540, 320);
  g.drawLine(200, 320, 300, 260);
  g.drawLine(300, 260, 540, 260);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(60, 60, 60));
  g.drawRect(420, 200, 8, 60);
  g.setBrush(QColor(40, 200, 60));
  g.drawEllipse(QPointF(424, 196), 9, 9);
  g.setPen(Qt::white);
  QFont f = g.font();
  f.setPixelSize(64);
  f.setBold(true);
  g.setFont(f);
  g.drawText(QRect(0, 50, 570, 100), Qt::AlignCenter, QStringLiteral("Kalvatron"));
  f.setPixelSize(20);
  f.setBold(false);
  g.setFont(f);
  g.drawText(QRect(0, 140, 570, 40), Qt::AlignCenter, QString::fromUtf8("Digitale Modellbahnsteuerung"));
  return p;
}
} // namespace

// ---- Line counters ----
qint32 DateiZeilenZaehlen(const QString &Pfad) {
  QByteArray b;
  if (!DateiLesen(Pfad, b)) return 0;
  const qint32 n = qint32(b.count('\n'));
  return !b.isEmpty() && !b.endsWith('\n') ? n + 1 : n;
}

const QStringList &ProgrammQuellDateien() {
  static const QStringList Namen = {
      "main.cpp", "Start.cpp", "Daten.cpp", "Nachrichten.cpp", "Einstellungen.cpp",
      "SystemDatei.cpp", "ProjektDatei.cpp", "Hilfsfunktionen.cpp", "LogBuchForm.cpp", "DebugForm.cpp",
      "KalvatronForm.cpp", "KalvatronBus.cpp", "KalvatronEnde.cpp", "KalvatronMenuZustand.cpp",
      "InfoForm.cpp", "InfoProjektOeffnen.cpp", "SystemForm.cpp", "GleisBildElement.cpp",
      "GleisplanDatei.cpp", "CarSystemForm.cpp", "Zug.cpp", "ZugDatei.cpp", "LokLeiste.cpp",
      "FahrzeugDatenbank.cpp", "FahrzeugForm.cpp", "HaltestellenDatei.cpp", "HaltestellenForm.cpp",
      "AblaufSteuerungDatei.cpp", "UhrForm.cpp", "ProtokolEC2Form.cpp"};
  return Namen;
}

qint32 ProgrammZeilenZaehlen() {
  // The program folder is listed once for all the names: a name with no entry in any spelling
  // has no file to count; one with an entry is resolved as PfadAufloesen resolves it (the name
  // as written when that file is there, else the first entry of the listing that matches it
  // without regard to case).
  const QString ordner = ProgrammPfad();
  if (!QFileInfo(ordner).isDir()) return 0;
  QHash<QString, QString> eintraege; // case-folded name -> the first entry of that spelling
  for (const QString &e : QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    if (const QString k = e.toCaseFolded(); !eintraege.contains(k)) eintraege.insert(k, e);
  qint32 n = 0;
  for (const QString &d : ProgrammQuellDateien()) {
    const auto it = eintraege.constFind(d.toCaseFolded());
    if (it == eintraege.cend()) continue;
    const QString genau = ordner + d;
    n += DateiZeilenZaehlen(*it == d || QFileInfo::exists(genau) ? genau : ordner + *it);
  }
  return n;
}

// ---- The window ----
// The interface windows' lines for the start-up log.
class TInfoForm::TDienst : public TStartFensterDienst {
public:
  explicit TDienst(TInfoForm *Form) : FForm(Form) {}
  void LogMeldung(const QString &Text) override { FForm->LogMeldung(Text); }
  void LogZeile(const QString &Text) override { KlartextAnhaengen(FForm->LogMemo, Text); }
  void LogSternAnhaengen() override {
    QTextCursor C(FForm->LogMemo->document());
    C.movePosition(QTextCursor::End);
    C.insertText(QStringLiteral("*"));
  }
  void InfoZeile(const QString &Text) override { FForm->InfoMemo->appendPlainText(Text); }
  void Verbergen() override { FForm->hide(); }

private:
  TInfoForm *FForm;
};

TInfoForm::TInfoForm() : TFenster("InfoForm", QString::fromUtf8("Kalvatron")) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowStaysOnTopHint);
  setProperty(HilfeThemaEigenschaft, 1001);
  BilderZeichnen();
  SteuerelementeErstellen();
  FormCreate();
  FTastenFilter = new TF1Filter(this);
  if (qApp) qApp->installEventFilter(FTastenFilter);
  FDienst = new TDienst(this);
  StartFensterDienstSetzen(FDienst);
}

TInfoForm::~TInfoForm() {
  // A backup under way finishes its copy; its end, for a window that goes, is dropped.
  if (FSicherung) {
    FSicherung->wait();
    delete FSicherung;
  }
  if (qApp && FTastenFilter) qApp->removeEventFilter(FTastenFilter);
  if (StartFensterDienst() == FDienst) StartFensterDienstSetzen(nullptr);
  delete FDienst;
}

void TInfoForm::BilderZeichnen() {
  const QColor Farben[5] = {QColor(150, 40, 40), QColor(40, 70, 150), QColor(30, 110, 60), QColor(20, 120, 110),
                            QColor(60, 60, 160)};
  const char *const Namen[5][2] = {{"IB", "Twin-Center"}, {"Central", "Station 1"}, {"ECoS", "1"},
                                   {"ECoS", "2"}, {"Central", "Station 2"}};
  ImageListProtocol.clear();
  for (int i = 0; i < 5; ++i)
    ImageListProtocol << Kachel(100, 58, Farben[i], QString::fromLatin1(Namen[i][0]), QString::fromLatin1(Namen[i][1]));
}

void TInfoForm::SteuerelementeErstellen() {
  resize(1031, 630);

  // The start picture, the version history and the project panels share the left area.
  Image1 = FormElement<QLabel>(this, "Image1", QRect(5, 5, 570, 420));
  Image1->setMouseTracking(true);
  Image1->setProperty(HilfeThemaEigenschaft, 1001);
  Image1->setPixmap(StartBild());
  Image1->setScaledContents(true);
  InfoMemo = FormElement<QPlainTextEdit>(this, "InfoMemo", QRect(5, 5, 570, 420));
  InfoMemo->setReadOnly(true);
  InfoMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  InfoMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  InfoMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  InfoMemo->hide();
  ProjektVerwaltungErstellen();

  InfoPanelErstellen();
  AktionsKnoepfeErstellen();

  for (QObject *o : std::initializer_list<QObject *>{ProjektVerbindenIB1SpeedBtn, FahrzeugSpeedBtn, SystemBtn,
                                                     Image1, InfoPanel, PanelInfo, PanelSystem})
    o->installEventFilter(this);
}

// The information panel right of the left area.
void TInfoForm::InfoPanelErstellen() {
  InfoPanel = FormElement<QFrame>(this, "InfoPanel", QRect(585, 5, 440, 420));
  InfoPanel->setFrameShape(QFrame::StyledPanel);
  InfoPanel->setMouseTracking(true);
  InfoPanel->setProperty(HilfeThemaEigenschaft, 1001);
  AktuellesProjekt =
      FormElement<QLabel>(InfoPanel, "AktuellesProjekt", QRect(10, 8, 420, 18), QStringLiteral("Aktuelles Projekt"));
  ProjektLabel = FormElement<QLabel>(InfoPanel, "ProjektLabel", QRect(10, 28, 420, 26));
  QFont fett = ProjektLabel->font();
  fett.setBold(true);
  fett.setPointSize(fett.pointSize() + 4);
  ProjektLabel->setFont(fett);
  VersionLabel = FormElement<QLabel>(InfoPanel, "VersionLabel", QRect(10, 56, 420, 18));
  ProtokolLabel = FormElement<QLabel>(InfoPanel, "ProtokolLabel", QRect(10, 76, 420, 18));
  FahrzeugDatenbankLabel = FormElement<QLabel>(InfoPanel, "FahrzeugDatenbankLabel", QRect(10, 96, 420, 18));
  LogMemo = FormElement<QTextEdit>(InfoPanel, "LogMemo", QRect(10, 118, 420, 294));
  LogMemo->setReadOnly(true);
  // A long line (a database path) wraps within the list instead of running past its edge.
  LogMemo->setLineWrapMode(QTextEdit::WidgetWidth);
  LogMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// Below the upper area: the row of action buttons, each in its panel, in the middle of the band
// between the upper area and the progress bar along the window's bottom edge (the window is
// always 630 high), and the progress bar.
void TInfoForm::AktionsKnoepfeErstellen() {
  constexpr int FensterHoehe = 630, ObenEnde = 425, BalkenHoehe = 18, ReiheHoehe = 72;
  constexpr int BalkenOben = FensterHoehe - 8 - BalkenHoehe;
  constexpr int ReiheOben = ObenEnde + (BalkenOben - ObenEnde - ReiheHoehe) / 2;
  // The panel of the i-th action and its button.
  auto Platz = [](int i) { return QRect(5 + i * 116, ReiheOben, 112, ReiheHoehe); };
  const QRect KnopfOrt(3, 4, 106, 64);
  const QColor blau(50, 90, 160), gruen(40, 130, 70), grau(90, 90, 100);
  ProjektVerbindenPanel = FormElement<QFrame>(this, "ProjektVerbindenPanel", Platz(0));
  ProjektVerbindenIB1SpeedBtn = Knopf(ProjektVerbindenPanel, "ProjektVerbindenIB1SpeedBtn", KnopfOrt,
                                      ImageListProtocol[0], QString::fromUtf8(StationsKnopfHinweis), 5001);
  ProjektNichtVerbindenPanel = FormElement<QFrame>(this, "ProjektNichtVerbindenPanel", Platz(1));
  ProjektNichtVerbindenSpeedBtn = Knopf(ProjektNichtVerbindenPanel, "ProjektNichtVerbindenSpeedBtn", KnopfOrt,
                                        Kachel(100, 58, grau, "Ohne", "Zentrale"),
                                        QString::fromUtf8("Projekt ohne Zentrale öffnen"), 0);
  FahrzeugPanel = FormElement<QFrame>(this, "FahrzeugPanel", Platz(2));
  FahrzeugSpeedBtn =
      Knopf(FahrzeugPanel, "FahrzeugSpeedBtn", KnopfOrt, Kachel(100, 58, gruen, "Fahrzeug", "datenbank"),
            QString::fromUtf8("Fahrzeugdatenbank - Nur Lesen - Bearbeiten im Programm Quendrix"), 2001);
  ProjektVerwaltenPanel = FormElement<QFrame>(this, "ProjektVerwaltenPanel", Platz(3));
  ProjektVerwaltenSpeedBtn = Knopf(ProjektVerwaltenPanel, "ProjektVerwaltenSpeedBtn", KnopfOrt,
                                   Kachel(100, 58, blau, "Projekte", "verwalten"),
                                   QString::fromUtf8("Projekte verwalten"), 0);
  SicherungPanel = FormElement<QFrame>(this, "SicherungPanel", Platz(4));
  SicherungSpeedBtn = Knopf(SicherungPanel, "SicherungSpeedBtn", KnopfOrt, Kachel(100, 58, blau, "Sicherung"),
                            QString::fromUtf8("Sicherung des Projekts"), 0);
  PanelSystem = FormElement<QFrame>(this, "PanelSystem", Platz(5));
  SystemBtn = Knopf(PanelSystem, "SystemBtn", KnopfOrt, Kachel(100, 58, grau, "Einstel-", "lungen"),
                    QString::fromUtf8("Einstellungen"), 5000);
  PanelInfo = FormElement<QFrame>(this, "PanelInfo", Platz(6));
  InfoMemoSichtbarBtn = Knopf(PanelInfo, "InfoMemoSichtbarBtn", KnopfOrt, Kachel(100, 58, grau, "Versionen"),
                              QString::fromUtf8("Versionsgeschichte"), 0);
  SpeedBHelp = Knopf(this, "SpeedBHelp", QRect(830, ReiheOben + 13, 86, 46), Kachel(80, 40, grau, "Hilfe"),
                     QStringLiteral("Help overview"), 0);
  SchliessenSpeedButton = Knopf(this, "SchliessenSpeedButton", QRect(930, ReiheOben + 13, 86, 46),
                                Kachel(80, 40, QColor(150, 40, 40), "Ende"), QStringLiteral("Kalvatron Beenden"), 0);
  ProgressBar1 = FormElement<QProgressBar>(this, "ProgressBar1", QRect(5, BalkenOben, 1016, BalkenHoehe));
  ProgressBar1->setRange(1, 15);
  ProgressBar1->setValue(1);
  ProgressBar1->setTextVisible(false);

  connect(ProjektVerbindenIB1SpeedBtn, &QToolButton::clicked, this, [this] { ProjektVerbindenIB1SpeedBtnClick(); });
  connect(ProjektNichtVerbindenSpeedBtn, &QToolButton::clicked, this, [this] { ProjektNichtVerbindenSpeedBtnClick(); });
  connect(FahrzeugSpeedBtn, &QToolButton::clicked, this, [this] { FahrzeugSpeedBtnClick(); });
  connect(ProjektVerwaltenSpeedBtn, &QToolButton::clicked, this, [this] { Sicher([this] { ProjektVerwaltenSpeedBtnClick(); }); });
  connect(SicherungSpeedBtn, &QToolButton::clicked, this, [this] { Sicher([this] { SicherungSpeedBtnClick(); }); });
  connect(SystemBtn, &QToolButton::clicked, this, [this] { SystemBtnClick(); });
  connect(InfoMemoSichtbarBtn, &QToolButton::clicked, this, [this] { InfoMemoSichtbarBtnClick(); });
  connect(SchliessenSpeedButton, &QToolButton::clicked, this, [this] { SchliessenSpeedButtonClick(); });
  connect(SpeedBHelp, &QToolButton::clicked, this, [this] { SpeedBHelpClick(); });
}

void TInfoForm::FormCreate() {
  InfoFensterPos = QStringLiteral("0151017306241031_InfoFenster");
  ProjektVerwaltenStringGrid->setColumnCount(5);
  ProjektVerwaltenStringGrid->setHorizontalHeaderLabels(
      {"Projektname", "Zentrale", "Erstelldatum", "Aktiv", QString::fromUtf8("Lösschen")});
  const int Breiten[5] = {180, 180, 80, 55, 55};
  for (int i = 0; i < 5; ++i) ProjektVerwaltenStringGrid->setColumnWidth(i, Breiten[i]);
}

void TInfoForm::FormResize() {
  // The 4-digit fields hold no sign: a window pushed past the left or top screen edge is stored
  // at 0, so the settings file stays readable.
  auto feld = [](int v) { return IntToStr4Stellig(qBound(0, v, 9999)); };
  // The frame's corner, as the show places the window by it, and the place the program or the
  // user gave the window, not one made to fit the screen.
  const QRect g = EigenerPlatz();
  InfoFensterPos = feld(g.left()) + feld(g.top()) + feld(g.height()) + feld(g.width()) +
                   QStringLiteral("_InfoFenster");
}

void TInfoForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  // A resize only to fit the screen is no new place of the window.
  if (!NurEingepasst()) FormResize();
}

void TInfoForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  if (e->spontaneous()) return; // restored from the task bar: not a new show
  try {
    FormShow();
  } catch (const std::exception &x) {
    MessageDlg(QString::fromUtf8(x.what()), mtError, mbOK);
  }
}

void TInfoForm::FormShow() {
  // 1. Vehicle-database-only mode.
  if (StartMitParameter) {
    FahrzeugDatenbankOeffnen();
    PanelRahmen(FahrzeugPanel, false);
    FahrzeugSpeedBtn->setEnabled(false);
    return;
  }
  // 2. The caption with the user's name.
  setWindowTitle(QStringLiteral("Kalvatron fur ") + WindowsBenutzer());
  // While a project is open the window only informs: no file is read again (that would mark the
  // program disconnected and reload the station lists), the log of the opening is kept.
  const bool Information = ProjektAktiv;
  // 3. The system file.
  if (!Information) SystemDateiLesen();
  // 4. Size and places of the controls: the places they were given when they were made.
  // 5. The start lines of the log.
  if (!Information) {
    LogMemo->show();
    LogMemo->clear();
    const QString t = Uhrzeit();
    const QString sterne(55, QLatin1Char('*'));
    KlartextAnhaengen(LogMemo, sterne);
    KlartextAnhaengen(LogMemo, QStringLiteral("*** Kalvatron gestartet um ") + t + QStringLiteral(" ************"));
    KlartextAnhaengen(LogMemo, sterne);
    KlartextAnhaengen(LogMemo, QStringLiteral("* ") + t + QString::fromUtf8(" SystemDatei geöffnet"));
  }
  // 6. The project panels hidden.
  ProjektPanelsVerbergen();
  // 7. The project settings file, then the project's information.
  if (!Information) {
    if (ProjektDateiLesen(ProjektEinstellungenPfad(ProjektName))) UpdateInfoForm();
  } else {
    UpdateInfoForm();
  }
  // 8. Left, top and width from InfoFensterPos; the height is always 630.
  {
    bool ok1 = false, ok2 = false, ok4 = false;
    const int l = InfoFensterPos.mid(0, 4).toInt(&ok1);
    const int o = InfoFensterPos.mid(4, 4).toInt(&ok2);
    const int b = InfoFensterPos.mid(12, 4).toInt(&ok4);
    if (ok1 && ok2) move(l, o);
    resize(ok4 && b > 0 ? b : width(), 630);
  }
  // 9. Which buttons are usable.
  AktionsPanelRahmenEntfernen();
  if (Information || FOeffnenLaeuft) {
    // The station's button follows the connection (see StationsZustand).
    if (Information && !FOeffnenLaeuft) StationsKnopfZeigen();
    else ProjektVerbindenIB1SpeedBtn->setEnabled(false);
    ProjektNichtVerbindenSpeedBtn->setEnabled(false);
    FahrzeugSpeedBtn->setEnabled(false);
    ProjektVerwaltenSpeedBtn->setEnabled(false);
    SicherungSpeedBtn->setEnabled(false);
  }
  // 10. The help context.
  HelpKontext = 1001;
  // 11. The interface windows hide their diagnostic controls.
  NachrichtAnAlle(WM_DEBUG, 0, 0);
}

void TInfoForm::UpdateInfoForm() {
  VersionLabel->setText(QStringLiteral("v") + DateiVersion);
  ProjektLabel->setText(ProjektName);
  static const char *const Texte[5] = {"Centrale : IB-Twin-Center", "Centrale : Marklin Central Station 1",
                                       "Centrale : Ecos 1", "Centrale : Ecos 2",
                                       "Centrale : Marklin Central Station 2"};
  if (CentraleTyp >= 0 && CentraleTyp < 5) ProtokolLabel->setText(QString::fromLatin1(Texte[CentraleTyp]));
}

// ---- Panels and buttons ----
void TInfoForm::PanelRahmen(QFrame *P, bool An) {
  if (P) P->setFrameShape(An ? QFrame::Box : QFrame::NoFrame);
}

void TInfoForm::AktionsPanelRahmenEntfernen() {
  for (QFrame *p : {ProjektVerbindenPanel, ProjektNichtVerbindenPanel, FahrzeugPanel, ProjektVerwaltenPanel, SicherungPanel})
    PanelRahmen(p, false);
}

void TInfoForm::ProjektPanelsVerbergen() {
  for (QWidget *w : std::initializer_list<QWidget *>{ProjektVerwaltenPanel2, ProjektVerwaltenPanel3, NeuDialogPanel,
                                                     KopierenRadioGroup, ErstellenPanel, SichernDialogPanel})
    w->hide();
}

void TInfoForm::AlsInformationZeigen() {
  ProgressBar1->hide();
  InfoMemoSichtbarBtn->show();
  for (QToolButton *b : {ProjektNichtVerbindenSpeedBtn, FahrzeugSpeedBtn, ProjektVerwaltenSpeedBtn, SicherungSpeedBtn})
    b->setEnabled(false);
  for (QFrame *p : {ProjektNichtVerbindenPanel, FahrzeugPanel, ProjektVerwaltenPanel, SicherungPanel})
    PanelRahmen(p, false);
  SchliessenSpeedButton->setEnabled(true);
}

void TInfoForm::AktionsKnoepfeFreigeben() {
  // With a project open (or being opened) a switch, a backup or a second opening would work on
  // the wrong project: these buttons stay disabled then.
  const bool frei = !ProjektAktiv && !FOeffnenLaeuft && !StartMitParameter;
  ProjektNichtVerbindenSpeedBtn->setEnabled(frei);
  FahrzeugSpeedBtn->setEnabled(frei);
  ProjektVerwaltenSpeedBtn->setEnabled(frei);
  SicherungSpeedBtn->setEnabled(frei);
}

void TInfoForm::ProjektVerwaltungSchliessen() {
  AktionsKnoepfeFreigeben();
  AktionsPanelRahmenEntfernen();
  ProjektPanelsVerbergen();
}

// ---- Log ----
void TInfoForm::LogZeile(const QString &Text) { KlartextAnhaengen(LogMemo, QStringLiteral("* ") + Uhrzeit() + Text); }

void TInfoForm::LogMeldung(const QString &Text) { KlartextAnhaengen(LogMemo, QStringLiteral("*") + Uhrzeit() + Text); }

QStringList TInfoForm::LogZeilen() const {
  const QString t = LogMemo->toPlainText();
  return t.isEmpty() ? QStringList{} : t.split(QLatin1Char('\n'));
}

// ---- Vehicle database only ----
void TInfoForm::FahrzeugSpeedBtnClick() {
  try {
    FahrzeugDatenbankOeffnen();
  } catch (const std::exception &x) {
    MessageDlg(QString::fromUtf8(x.what()), mtError, mbOK);
    HauptmenuFreigeben();
  }
}

void TInfoForm::FahrzeugDatenbankOeffnen() {
  if (ProjektAktiv || FOeffnenLaeuft) return;
  // 1. The main window's menus locked, the open buttons disabled, the action's panel framed.
  AktionBeginnen(FahrzeugPanel);
  // 2. The settings reader loads the project's vehicle database.
  if (!ProjektDateiLesen(ProjektEinstellungenPfad(ProjektName))) return;
  // 3. The log line.
  LogZeile(QString::fromUtf8(" ProjektDatei geöffnet"));
  // 4. Closing the database window shows the start window again.
  NurFahrzeugDatenbank = true;
  if (FahrzeugForm) {
    FahrzeugForm->show();
    FahrzeugForm->raise();
  }
  if (isVisible()) {
    // Inside the show of this window the hide waits until the show is complete.
    if (StartMitParameter) QMetaObject::invokeMethod(this, [this] { hide(); }, Qt::QueuedConnection);
    else hide();
  }
}

void TInfoForm::FahrzeugDatenbankVerlassen() {
  if (UhrForm) UhrForm->show();
  if (NurFahrzeugDatenbank) {
    show();
    raise();
  }
  if (ProjektAktiv) {
    for (QFrame *p : {ProjektNichtVerbindenPanel, FahrzeugPanel, ProjektVerwaltenPanel, SicherungPanel})
      PanelRahmen(p, false);
    for (QToolButton *b : {ProjektNichtVerbindenSpeedBtn, FahrzeugSpeedBtn, ProjektVerwaltenSpeedBtn, SicherungSpeedBtn})
      b->setEnabled(false);
    KlartextHinweis(SchliessenSpeedButton, QStringLiteral("InfoForm Schliessen"));
  } else {
    AktionsPanelRahmenEntfernen();
    for (QToolButton *b : {ProjektVerbindenIB1SpeedBtn, ProjektNichtVerbindenSpeedBtn, FahrzeugSpeedBtn,
                           ProjektVerwaltenSpeedBtn, SicherungSpeedBtn})
      b->setEnabled(true);
    KlartextHinweis(SchliessenSpeedButton, QStringLiteral("Kalvatron Beenden"));
  }
  // The opening of the database locked the main window; with or without a project it is
  // released again, as it was before.
  HauptmenuFreigeben();
}

// ---- Settings, version history, close, help ----
void TInfoForm::SystemBtnClick() {
  ProjektVerwaltungSchliessen();
  if (SystemForm) {
    SystemForm->show();
    SystemForm->raise();
  }
}

void TInfoForm::InfoMemoSichtbarBtnClick() {
  // 1. The project manager closed.
  ProjektVerwaltungSchliessen();
  // 2. The memo emptied and shown or hidden.
  InfoMemo->clear();
  InfoMemo->setVisible(!InfoMemo->isVisible());
  // 3. and 4. The version history in it.
  InfoMemo->setPlainText(VersionsHistorieAnzeige(AnzZeilenImProgramm).join(QLatin1Char('\n')));
}

void TInfoForm::SchliessenSpeedButtonClick() {
  if (ProjektAktiv) {
    // The project stays open and connected: the window only goes out of the way.
    hide();
    return;
  }
  // No project is open, so nothing is saved and nothing is asked: the program ends at once.
  if (KalvatronForm) KalvatronForm->DirektSchliessen();
}

void TInfoForm::SpeedBHelpClick() {
  if (HtmlHelpGeladen) HtmlHilfeKontext(1001);
}

void TInfoForm::ApplicationEvents1ShortCut(int Taste) {
  if (Taste == 0x70 && HtmlHelpGeladen) HtmlHilfeKontext(HelpKontext);
}

int TInfoForm::HilfeThema(const QObject *Steuerelement) {
  return Steuerelement ? Steuerelement->property(HilfeThemaEigenschaft).toInt() : 0;
}

bool TInfoForm::eventFilter(QObject *Objekt, QEvent *Ereignis) {
  switch (Ereignis->type()) {
  case QEvent::MouseMove:
  case QEvent::Enter:
    if (const int t = HilfeThema(Objekt)) HelpKontext = t;
    break;
  case QEvent::MouseButtonPress:
    if (Objekt == SichernDialogEdit) Sicher([this] { SichernDialogEditClick(); });
    break;
  case QEvent::MouseButtonRelease:
    if (Objekt == PanelInfo || Objekt == PanelSystem) {
      try {
        InfoMemoSichtbarBtnClick();
      } catch (const std::exception &x) {
        MessageDlg(QString::fromUtf8(x.what()), mtError, mbOK);
      }
    }
    break;
  default:
    break;
  }
  return TFenster::eventFilter(Objekt, Ereignis);
}

// ---- Bus ----
void TInfoForm::NachrichtEmpfangen(const TNachricht &N) {
  switch (N.Msg) {
  case WM_VERBUNDEN: MessageRecieveVerbunden(N); break;
  case WM_RECIEVE_POWERON: MessageRecievePowerOn(N); break;
  case WM_RECIEVE_POWEROFF: MessageRecievePowerOff(N); break;
  case WM_LOKDATENBANK: MessageLOKDATENBANK(N); break;
  case WM_LOK_DATEN_CHANGE_2: MessageRecieveLOK_DATEN_CHANGE_2(N); break;
  case WM_MAG_DATEN_OK: MessageRecieveMAG_DATEN_OK(N); break;
  case WM_S88_DATEN_OK: MessageRecieveS88_DATEN_OK(N); break;
  case WM_VERBINDENFERTIG: MessageVERBINDENFERTIG(N); break;
  case WM_VERBINDEN: MessageVERBINDEN(N); break;
  case WM_TRENNEN: MessageTRENNEN(N); break;
  case WM_GETRENNT: MessageRecieveGetrennt(N); break;
  case WM_VERBINDENERROR: MessageVERBINDENERROR(N); break;
  default: break;
  }
}

void TInfoForm::MessageRecieveVerbunden(const TNachricht &) {
  LogMemo->show();
  static const char *const Texte[5] = {"** Verbunden mit IB-Twin-Center", "** Verbunden mit Marklin Central Station 1",
                                       "** Verbunden mit Ecos 1", "** Verbunden mit Ecos 2",
                                       "** Verbunden mit Marklin Central Station 2"};
  if (CentraleTyp >= 0 && CentraleTyp < 5) LogMeldung(QString::fromLatin1(Texte[CentraleTyp]));
  Fortschritt(11);
  // Also a connection that comes after the failure report: its log-on runs as usual.
  FStation = TStationsZustand::Anmelden;
  StationsKnopfZeigen();
}

void TInfoForm::MessageRecievePowerOn(const TNachricht &) { LogMeldung(QStringLiteral("***** PowerOn *****")); }

void TInfoForm::MessageRecievePowerOff(const TNachricht &) { LogMeldung(QStringLiteral("***** PowerOff ****")); }

void TInfoForm::MessageLOKDATENBANK(const TNachricht &) {
  LogMeldung(QStringLiteral(" Lokdatenbank ") + FahrzeugDatenbankDatei + QStringLiteral("  geladen"));
}

void TInfoForm::MessageRecieveLOK_DATEN_CHANGE_2(const TNachricht &) {
  LogMeldung(QStringLiteral("** Loks eingelesen"));
  Fortschritt(12);
}

void TInfoForm::MessageRecieveMAG_DATEN_OK(const TNachricht &) {
  LogMeldung(QStringLiteral("** Magnet Artikel eingelesen"));
  Fortschritt(13);
}

void TInfoForm::MessageRecieveS88_DATEN_OK(const TNachricht &N) {
  LogMeldung(QStringLiteral("** S88 eingelesen : S88 Module : ") + QString::number(N.WParam) +
             QStringLiteral(" Gleiskontakte : ") + QString::number(N.LParam));
  Fortschritt(14);
}

void TInfoForm::MessageVERBINDENFERTIG(const TNachricht &) {
  static const char *const Texte[5] = {"** Verbindung mit IntellyBox/Twin-Center aufgebaut **",
                                       "** Verbindung mit Märklin Central station 1 aufgebaut **",
                                       "** Verbindung mit Ecos 1 **", "** Verbindung mit Ecos 2 **",
                                       "** Verbindung mit Märklin Central station 2 aufgebaut **"};
  if (CentraleTyp >= 0 && CentraleTyp < 5) LogMeldung(QString::fromUtf8(Texte[CentraleTyp]));
  Fortschritt(15);
  FStation = TStationsZustand::Keine;
  StationsKnopfZeigen();
  hide();
}

// ---- The station's connection ----
// Without these the window would keep "** Verbunden mit ..." as its last line after a log-on that
// failed, with every action button disabled. The log-on has no time limit of its own: it ends
// when it is finished, given up or lost.

void TInfoForm::MessageVERBINDEN(const TNachricht &N) {
  // A request while connected changes nothing at the station.
  if (N.WParam != CentraleTyp || Verbunden) return;
  FStation = TStationsZustand::Verbinden;
  StationsKnopfZeigen();
}

void TInfoForm::MessageVERBINDENERROR(const TNachricht &N) {
  // wParam 0 is the final report of the connect timer; the interface number comes with each
  // failed attempt, and another attempt may still follow.
  if (N.WParam != 0 || FStation != TStationsZustand::Verbinden) return;
  static const char *const Texte[5] = {
      "IB-Twin-Center könnte nich verbunden werden!!", "Central Station 1 könnte nich verbunden werden!!",
      "Ecos 1 könnte nich verbunden werden!!", "Ecos 2 könnte nich verbunden werden!!",
      "Central Station 2 könnte nich verbunden werden!!"};
  if (CentraleTyp >= 0 && CentraleTyp < 5) LogMeldung(QStringLiteral("** ") + QString::fromUtf8(Texte[CentraleTyp]));
  FStation = TStationsZustand::Getrennt;
  StationsKnopfZeigen();
}

void TInfoForm::MessageTRENNEN(const TNachricht &N) {
  if (N.WParam != CentraleTyp || FStation != TStationsZustand::Anmelden) return;
  // Given up here, in the main window or in the interface window; the connection closes once the
  // disconnect commands have left (WM_GETRENNT).
  FStation = TStationsZustand::Trennen;
  StationsKnopfZeigen();
}

void TInfoForm::MessageRecieveGetrennt(const TNachricht &) {
  const QString Station = StationImLog();
  if (FStation == TStationsZustand::Anmelden) {
    if (!Station.isEmpty())
      LogMeldung(QStringLiteral("** Verbindung mit ") + Station + QStringLiteral(" bei der Anmeldung verloren"));
  } else if (FStation == TStationsZustand::Trennen) {
    if (!Station.isEmpty()) LogMeldung(QStringLiteral("** Anmeldung bei ") + Station + QStringLiteral(" abgebrochen"));
  } else {
    return; // after the log-on the main window reports a lost connection
  }
  FStation = TStationsZustand::Getrennt;
  StationsKnopfZeigen();
}

void TInfoForm::StationsKnopfZeigen() {
  // Without an open project the button opens the project; the opening manages it.
  if (!ProjektAktiv) return;
  const bool Trennt = FStation == TStationsZustand::Anmelden;
  const bool Verbindet = FStation == TStationsZustand::Getrennt;
  ProjektVerbindenIB1SpeedBtn->setEnabled(Trennt || Verbindet);
  KlartextHinweis(ProjektVerbindenIB1SpeedBtn, Trennt       ? QStringLiteral("Zentrale Trennen")
                                          : Verbindet ? QStringLiteral("Verbinden mit Zentrale")
                                                      : QString::fromUtf8(StationsKnopfHinweis));
}

void TInfoForm::StationsKnopfClick() {
  if (FStation == TStationsZustand::Anmelden) {
    NachrichtAnAlle(WM_TRENNEN, CentraleTyp, 0);
  } else if (FStation == TStationsZustand::Getrennt) {
    static const char *const Texte[5] = {" Mit Centrale (IntellyBox/Twin-Center) verbinden",
                                         " Mit Centrale (Marklin Central Station 1) verbinden",
                                         " Mit Centrale (Ecos 1) verbinden", " Mit Centrale (Ecos 2) verbinden",
                                         " Mit Centrale (Marklin Central Station 2) verbinden"};
    if (CentraleTyp >= 0 && CentraleTyp < 5) LogZeile(QString::fromLatin1(Texte[CentraleTyp]));
    NachrichtAnAlle(WM_VERBINDEN, CentraleTyp, 0);
  }
}

void TInfoForm::Fortschritt(int Wert) {
  // A value past the maximum (after the stops editor set its own) shows as full.
  ProgressBar1->setValue(qBound(ProgressBar1->minimum(), Wert, ProgressBar1->maximum()));
}
