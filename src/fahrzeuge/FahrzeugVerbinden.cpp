// The vehicle database window's link to the command station's locomotives: the link panel, taking
// a station loco over into the window's controls, and confirming a link asked for on the bus.

#include "fahrzeuge/FahrzeugForm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/LogBuch.h"
#include "fahrzeuge/FahrzeugDaten.h"
#include "fahrzeuge/StationsLokDienst.h"
#include "fahrzeuge/Zug.h"
#include "plattform/Dialoge.h"
#include "plattform/Klartext.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace {

constexpr int PanelBreite = 1100;
constexpr int VierteSpalte = 780; // left of the labels and buttons beside the view (full width)

// Selects the row whose text is Text; false (selection unchanged) when there is none.
bool ZeileWaehlenWennDa(QListWidget *Liste, const QString &Text) {
  const QList<QListWidgetItem *> z = Liste->findItems(Text, Qt::MatchExactly);
  if (z.isEmpty()) return false;
  Liste->setCurrentItem(z[0]);
  return true;
}

} // namespace

void TFahrzeugForm::LokVerbindenErstellen() {
  // In the header panel beside the station id it fills (the tool bar's hide button stands at 215).
  LokVerbindenButton = FormElement<QPushButton>(AdressePanel, "LokVerbindenButton", QRect(190, 141, 88, 26), "Lok Verbinden");
  connect(LokVerbindenButton, &QPushButton::clicked, this, [this] { LokVerbindenButtonClick(); });

  // placed over the pages when it is opened
  LokVerbindenPanel = FormElement<QFrame>(this, "LokVerbindenPanel");
  LokVerbindenPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  LokVerbindenPanel->setAutoFillBackground(true);
  LokVerbindenPanel->hide();
  // a label shown or hidden from the start
  const auto label = [this](const QString &Name, const QString &Text, const QRect &Ort, bool Sichtbar) {
    auto *l = FormElement<QLabel>(LokVerbindenPanel, Name, Ort, Text);
    l->setVisible(Sichtbar);
    return l;
  };
  const auto zeile = [](int y) { return QRect(VierteSpalte, y, 300, 20); };
  const auto wert = [](int y) { return QRect(VierteSpalte + 100, y, 200, 20); };
  LokVerbindenLabel = label("LokVerbindenLabel", QString::fromUtf8("Lok auswählen und mit dieser Lok verbinden"),
                            QRect(10, 8, 700, 24), true);
  QFont f = LokVerbindenLabel->font();
  f.setBold(true);
  LokVerbindenLabel->setFont(f);
  LokIDNeuLabel = label("LokIDNeuLabel", QString(), zeile(60), false);
  LokNameNeuLabel = label("LokNameNeuLabel", QString(), zeile(60), false);
  AdresseLabel = label("AdresseLabel", "Adresse :", zeile(86), false);
  LokAdresseNeuLabel = label("LokAdresseNeuLabel", QString(), wert(86), false);
  FahrstufenLabel = label("FahrstufenLabel", "Fahrstufen :", zeile(110), false);
  LokFahrstufenNeuLabel = label("LokFahrstufenNeuLabel", QString(), wert(110), false);
  LokProtLabel = label("LokProtLabel", "Lok Protokol :", zeile(134), false);
  LokProtokolNeuLabel = label("LokProtokolNeuLabel", QString(), wert(134), false);
  LokECOSFunktionenLabel = label("LokECOSFunktionenLabel", "Lok Funktionen", zeile(164), true);
  LokECOSFunktionenListBox =
      FormElement<QListWidget>(LokVerbindenPanel, "LokECOSFunktionenListBox", QRect(VierteSpalte, 186, 300, 200));
  LokVerbindenOKButton =
      FormElement<QPushButton>(LokVerbindenPanel, "LokVerbindenOKButton", QRect(VierteSpalte, 396, 100, 28), "OK");
  LokVerbindenOKButton->setEnabled(false);
  LokVerbindenAbbrechenButton = FormElement<QPushButton>(LokVerbindenPanel, "LokVerbindenAbbrechenButton",
                                                         QRect(VierteSpalte + 120, 396, 100, 28), "&Abbrechen");
  connect(LokVerbindenOKButton, &QPushButton::clicked, this, [this] { LokVerbindenOKButtonClick(); });
  connect(LokVerbindenAbbrechenButton, &QPushButton::clicked, this, [this] { LokVerbindenAbbrechenButtonClick(); });

  // placed when the panel is opened
  auto *ansicht = FormElement<QTreeView>(LokVerbindenPanel, "LokVerbindenVST");
  ansicht->setRootIsDecorated(false);
  ansicht->setUniformRowHeights(true);
  ansicht->setSelectionBehavior(QAbstractItemView::SelectRows);
  ansicht->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LokVerbindenVST = ansicht;
  const auto sortieren = [this](const QString &Name, const QString &Text, int x, int Spalte) {
    auto *b = FormElement<QPushButton>(LokVerbindenPanel, Name, QRect(x, 50, 90, 25), Text);
    b->hide();
    connect(b, &QPushButton::clicked, this, [Spalte] {
      if (TStationsLokDienst *d = StationsLokDienst(CentraleTyp)) d->ListeSortieren(Spalte);
    });
    return b;
  };
  LokVerbindenSortierenIDBtn = sortieren("EC2SortierenIDBtn", "ID", 10, 0);
  LokVerbindenSortierenNameBtn = sortieren("EC2SortierenNameBitBtn", "Name", 105, 1);
  LokVerbindenSortierenAddrBtn = sortieren("EC2SortierenAddrBtn", "Adresse", 200, 2);
}

void TFahrzeugForm::LokVerbindenButtonClick() {
  // 1. The panel over the tabs, as wide as the window leaves room for; the labels and buttons
  // stand at its right edge.
  const int hoehe = qMax(440, PageControl1->height());
  const int breite = qBound(640, Flaeche()->width() - PageControl1->x() - 5, PanelBreite);
  LokVerbindenPanel->setGeometry(PageControl1->x(), PageControl1->y(), breite, hoehe);
  const int rechts = breite - 320;
  for (QWidget *w : {static_cast<QWidget *>(LokIDNeuLabel), static_cast<QWidget *>(LokNameNeuLabel),
                     static_cast<QWidget *>(AdresseLabel), static_cast<QWidget *>(FahrstufenLabel),
                     static_cast<QWidget *>(LokProtLabel), static_cast<QWidget *>(LokECOSFunktionenLabel),
                     static_cast<QWidget *>(LokECOSFunktionenListBox), static_cast<QWidget *>(LokVerbindenOKButton)})
    w->move(rechts, w->y());
  for (QWidget *w : {LokAdresseNeuLabel, LokFahrstufenNeuLabel, LokProtokolNeuLabel}) w->move(rechts + 100, w->y());
  LokVerbindenAbbrechenButton->move(rechts + 120, LokVerbindenAbbrechenButton->y());
  LokVerbindenPanel->show();
  LokVerbindenPanel->raise();
  // 2. The view shows the station's list; a station that sorts it gets its sort buttons.
  TStationsLokDienst *d = StationsLokDienst(CentraleTyp);
  const bool sortierbar = d && d->Sortierbar();
  for (QPushButton *b : {LokVerbindenSortierenIDBtn, LokVerbindenSortierenNameBtn, LokVerbindenSortierenAddrBtn})
    b->setVisible(sortierbar);
  const int oben = sortierbar ? 80 : 60;
  LokVerbindenVST->setGeometry(10, oben, rechts - 20, hoehe - oben - 5);
  if (d) d->Anbinden(LokVerbindenVST, [this](const TStationsLok &Lok) { StationsLokGewaehlt(Lok); });
  // 3.
  LokVerbindenLabel->setText(QString::fromUtf8("Lok auswählen und mit dieser Lok verbinden"));
  LokVerbindenButton->setEnabled(false);
  LokVerbindenOKButton->setEnabled(false);
}

void TFahrzeugForm::StationsLokGewaehlt(const TStationsLok &Lok) {
  LokIDNeuLabel->setText(Lok.ID);
  LokVerbindenLabel->setText("Lok mit " + Lok.ID + " verbinden");
  LokNameNeuLabel->setText(Lok.Name);
  LokAdresseNeuLabel->setText(QString::number(Lok.Adresse));
  LokFahrstufenNeuLabel->setText(QString::number(Lok.Fahrstufen));
  LokProtokolNeuLabel->setText(Lok.Protokoll);
  for (QLabel *l : {LokNameNeuLabel, AdresseLabel, LokAdresseNeuLabel, FahrstufenLabel, LokFahrstufenNeuLabel,
                    LokProtLabel, LokProtokolNeuLabel})
    l->show();
  LokECOSFunktionenListBox->clear();
  LokECOSFunktionenListBox->addItems(Lok.Funktionen);
  LokVerbindenOKButton->setEnabled(true);
  LokVerbindenOKButton->show();
}

void TFahrzeugForm::LokVerbindenFunktionenLeeren() {
  for (int n = 1; n <= 16; ++n) {
    FunktionCheckBox[n]->setChecked(false);
    FunktionEdit[n]->clear();
    SpeedButtonF[n]->setIcon(QIcon());
  }
  CheckBoxFunktionen9_16->setChecked(false);
  PanelF9_F16->setVisible(false);
}

void TFahrzeugForm::LokVerbindenOKButtonClick() {
  // 2. Without a focused article nothing is taken over; the panel stays open.
  if (!VST->currentIndex().isValid()) return;
  bool zahl = false;
  qint32 a = LokAdresseNeuLabel->text().toInt(&zahl);
  if (zahl) {
    // 3a., b. The id, and the name on request.
    EditEcosID->setText(LokIDNeuLabel->text());
    if (MessageDlg(QString::fromUtf8("Lokname übernemen"), mtConfirmation, mbYesNo, this) == mrYes) {
      LoknameEdit->setText(LokNameNeuLabel->text());
      LoknameEdit2->setText(LokNameNeuLabel->text());
    }
    // c. The address; 0 becomes the last one. One above the list is reported and not taken.
    if (a == 0) a = AnzahlLokAdressen;
    if (a > AnzahlLokAdressen) {
      MessageDlg("Die Adresse " + QString::number(a) + " der Zentrale ist größer als die Anzahl der Lokadressen (" +
                     QString::number(AnzahlLokAdressen) + "). Die Adresse wird nicht übernommen.",
                 mtInformation, mbOK, this);
    } else {
      {
        const QSignalBlocker sperre(AdresseListBox);
        AdresseListBox->clear();
        QStringList zeilen;
        for (int n = 1; n <= AnzahlLokAdressen; ++n) zeilen << QString::number(n);
        AdresseListBox->addItems(zeilen);
      }
      ZeileWaehlenWennDa(AdresseListBox, QString::number(a));
      LabelAdresse->setText("Adresse " + QString::number(a));
    }
    // d., e. Format and speed steps, each unchanged when the station's text is not a row.
    ZeileWaehlenWennDa(LokdatenformatListbox, LokProtokolNeuLabel->text());
    ZeileWaehlenWennDa(FahrstufenListbox, LokFahrstufenNeuLabel->text());
    // f. The functions on request; rows above F16 have no controls here.
    if (MessageDlg(QString::fromUtf8("Funktionen übernemen"), mtConfirmation, mbYesNo, this) == mrYes) {
      LokVerbindenFunktionenLeeren();
      QStringList uebersprungen;
      for (int i = 0; i < LokECOSFunktionenListBox->count(); ++i) {
        const QString zeile = LokECOSFunktionenListBox->item(i)->text();
        bool nummer = false;
        const int n = zeile.mid(1, 2).toInt(&nummer);
        if (!nummer || n < 1) continue;
        if (n > 16) {
          uebersprungen << zeile.left(3);
          continue;
        }
        if (n > 8) {
          CheckBoxFunktionen9_16->setChecked(true);
          PanelF9_F16->setVisible(true);
        }
        FunktionCheckBox[n]->setChecked(true);
        FunktionEdit[n]->setText(FunktionsNameBereinigen(zeile.mid(3)));
        SpeedButtonF[n]->setIcon(QIcon());
      }
      if (!uebersprungen.isEmpty())
        LogBuchEintrag("Lok " + LokIDNeuLabel->text() + ": Funktionen über F16 nicht übernommen: " +
                           uebersprungen.join(", "),
                       1);
    }
    // g.
    MessageDlg("Kalvatron muss neu gestartet um die Neue Lok zu gebrauchen!  ", mtInformation, mbOK, this);
  }
  // 4., 5.
  LokVerbindenLoesen();
  FahrzeugDatenGeaendert = true;
}

void TFahrzeugForm::LokVerbindenAbbrechenButtonClick() { LokVerbindenLoesen(); }

void TFahrzeugForm::LokVerbindenLoesen() {
  if (!LokVerbindenPanel) return;
  if (TStationsLokDienst *d = StationsLokDienst(CentraleTyp)) d->Loesen(LokVerbindenVST);
  LokVerbindenVST->setModel(nullptr);
  LokVerbindenPanel->hide();
  LokVerbindenButton->setEnabled(true);
}

void TFahrzeugForm::NachrichtEmpfangen(const TNachricht &N) {
  if (N.Msg == WM_LOKECOSID) MessageRecieveLOKECOSID(N);
}

void TFahrzeugForm::MessageRecieveLOKECOSID(const TNachricht &N) {
  for (TZug *Zug : ZugListe) {
    if (!Zug || Zug->Adresse != N.LParam) continue;
    bool Zahl = false;
    const qint32 Id = Zug->EcosID.trimmed().toInt(&Zahl);
    if (!Zahl || Id != N.WParam) continue;
    NachrichtAnAlle(WM_LOKECOSID_OK, N.WParam, N.LParam);
    Zug->ZugVerbunden = true;
  }
}
