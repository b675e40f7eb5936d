#include "haltestellen/FurAlleZugeGroupBox.h"

#include "core/Einstellungen.h"
#include "core/Hilfsfunktionen.h"
#include "haltestellen/FurAlleZugeEingabe.h"
#include "haltestellen/FurAlleZugeZeile.h"
#include "haltestellen/Haltestelle.h"
#include "plattform/Klartext.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {
const QString Aus = QStringLiteral(".OFF..");

QLineEdit *Ziffernfeld(QWidget *Eltern, const char *Name, int Stellen, const QString &Text) {
  auto *e = new QLineEdit(Text, Eltern);
  e->setObjectName(Name);
  // keys other than the digits 0 to 9 are dropped, and no more digits than the field holds
  e->setMaxLength(Stellen);
  e->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; }"));
  e->setTextMargins(0, 0, 0, 0);
  QObject::connect(e, &QLineEdit::textEdited, e, [e, Stellen](const QString &t) {
    const QString z = NurZiffern(t, Stellen);
    if (z != t) e->setText(z);
  });
  return e;
}
} // namespace

TFurAlleZugeGroupBox::TFurAlleZugeGroupBox(QWidget *Eltern) : QGroupBox(Eltern) {
  setObjectName("FurAlleZugeGroupBox");
  setTitle(QString::fromUtf8("Magnetartikel stellen für alle Zuge"));
  resize(361, 289);
  setAutoFillBackground(true);

  AnKontaktCheckBox = new QCheckBox(QStringLiteral("An Kontakt Nr"), this);
  AnKontaktCheckBox->setObjectName("AnKontaktCheckBox");
  AnKontaktCheckBox->setGeometry(8, 16, 110, 17);
  FurAlleZugeKontaktListBox = new QListWidget(this);
  FurAlleZugeKontaktListBox->setObjectName("FurAlleZugeKontaktListBox");
  FurAlleZugeKontaktListBox->setGeometry(8, 40, 49, 41);
  DelayPlusButton = new QToolButton(this);
  DelayPlusButton->setObjectName("DelayPlusButton");
  DelayPlusButton->setText(QStringLiteral("+"));
  KlartextHinweis(DelayPlusButton, QStringLiteral("+ 500 MSec"));
  DelayPlusButton->setGeometry(56, 40, 17, 17);
  FurAlleZugeDelayEdit = Ziffernfeld(this, "FurAlleZugeDelayEdit", 5, QStringLiteral("00000"));
  FurAlleZugeDelayEdit->setGeometry(72, 40, 41, 21);
  {
    // five digits fit the narrow field
    QFont klein = FurAlleZugeDelayEdit->font();
    klein.setPointSizeF(klein.pointSizeF() * 0.8);
    FurAlleZugeDelayEdit->setFont(klein);
  }
  DelayMinusButton = new QToolButton(this);
  DelayMinusButton->setObjectName("DelayMinusButton");
  DelayMinusButton->setText(QStringLiteral("-"));
  KlartextHinweis(DelayMinusButton, QStringLiteral("- 500 MSec"));
  DelayMinusButton->setGeometry(112, 40, 17, 17);
  (KlartextLabel(QStringLiteral("MagnetArt Nr"), this))->setGeometry(136, 16, 80, 15);
  FurAlleZugeMagNetArtAdresseEdit = Ziffernfeld(this, "FurAlleZugeMagNetArtAdresseEdit", 3, QStringLiteral("000"));
  FurAlleZugeMagNetArtAdresseEdit->setGeometry(136, 40, 57, 21);
  FurAlleZugeKontaktEdit = Ziffernfeld(this, "FurAlleZugeKontaktEdit", 3, QStringLiteral("000"));
  FurAlleZugeKontaktEdit->hide();
  FurAlleZugeOnOffEdit = new QLineEdit(Aus, this);
  FurAlleZugeOnOffEdit->setObjectName("FurAlleZugeOnOffEdit");
  FurAlleZugeOnOffEdit->setReadOnly(true);
  FurAlleZugeOnOffEdit->setGeometry(288, 40, 49, 21);
  FurAllezugeOnOffListBox = new QListWidget(this);
  FurAllezugeOnOffListBox->setObjectName("FurAllezugeOnOffListBox");
  FurAllezugeOnOffListBox->setGeometry(288, 61, 50, 36);
  FurAllezugeOnOffListBox->hide();
  HinzufuegenButton = new QPushButton(QString::fromUtf8("Hinzufügen"), this);
  HinzufuegenButton->setObjectName("HinzufuegenButton");
  HinzufuegenButton->setGeometry(280, 80, 75, 25);
  HinzufuegenButton->hide();
  FurAlleZugeNeulabel = KlartextLabel(this);
  FurAlleZugeNeulabel->setObjectName("FurAlleZugeNeulabel");
  FurAlleZugeNeulabel->hide();
  FurAlleZugeKompletLabel = KlartextLabel(this);
  FurAlleZugeKompletLabel->setObjectName("FurAlleZugeKompletLabel");
  FurAlleZugeKompletLabel->setGeometry(8, 88, 270, 20);
  FurAlleZugeKompletLabel->setWordWrap(true);
  FurAlleZugeListBox = new QListWidget(this);
  FurAlleZugeListBox->setObjectName("FurAlleZugeListBox");
  FurAlleZugeListBox->setGeometry(8, 112, 345, 161);
  KlartextHinweis(FurAlleZugeListBox, QStringLiteral("Nach Auswahl - Bearbeiten und wiederhinzufügen"));
  SchliessenButton = new QToolButton(this);
  SchliessenButton->setObjectName("FurAlleZugeSchliessenButton");
  SchliessenButton->setText(QStringLiteral("x"));
  SchliessenButton->setGeometry(336, 8, 17, 17);
  KlartextHinweis(SchliessenButton, QString::fromUtf8("Magnetartikel stelle für alle Zuge - beenden"));

  connect(SchliessenButton, &QToolButton::clicked, this, &TFurAlleZugeGroupBox::SchliessenClick);
  Eingabe = new TFurAlleZugeEingabe(this,
                                    {.AnKontaktCheckBox = AnKontaktCheckBox,
                                     .KontaktListBox = FurAlleZugeKontaktListBox,
                                     .DelayEdit = FurAlleZugeDelayEdit,
                                     .DelayPlusButton = DelayPlusButton,
                                     .DelayMinusButton = DelayMinusButton,
                                     .MagnetArtEdit = FurAlleZugeMagNetArtAdresseEdit,
                                     .KontaktEdit = FurAlleZugeKontaktEdit,
                                     .OnOffEdit = FurAlleZugeOnOffEdit,
                                     .OnOffListBox = FurAllezugeOnOffListBox,
                                     .HinzufuegenButton = HinzufuegenButton,
                                     .NeuLabel = FurAlleZugeNeulabel,
                                     .KompletLabel = FurAlleZugeKompletLabel,
                                     .ListBox = FurAlleZugeListBox},
                                    FurAlleZugeImHaltestellenEditor, [this] { return Fahrstrasse.data(); });
  hide();
}

void TFurAlleZugeGroupBox::FurAlleZugeOeffnen(TFahrstrasse *F) {
  Fahrstrasse = F;
  Eingabe->Oeffnen(F);
  show();
  raise();
}

void TFurAlleZugeGroupBox::FurAlleZugeZeileErstellen() { Eingabe->ZeileErstellen(); }
void TFurAlleZugeGroupBox::KontaktGewaehlt(qint32 Kontakt) { Eingabe->KontaktGewaehlt(Kontakt); }
void TFurAlleZugeGroupBox::MagnetArtGewaehlt(qint32 MagnetArt) { Eingabe->MagnetArtGewaehlt(MagnetArt); }

void TFurAlleZugeGroupBox::SchliessenClick() {
  Eingabe->ListeSpeichern();
  AuswahlHaltestelleKontakt = AuswahlHaltestelleMagnetArt = false;
  hide();
  emit Geschlossen();
}
