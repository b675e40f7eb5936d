#include "haltestellen/FurAlleZugeGroupBox.h"

#include "core/Einstellungen.h"
#include "core/Hilfsfunktionen.h"
#include "haltestellen/FurAlleZugeZeile.h"
#include "haltestellen/Haltestelle.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace {
const QString Aus = QStringLiteral(".OFF..");
const QString Ein = QStringLiteral("..ON..");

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
  DelayPlusButton->setToolTip(QStringLiteral("+ 500 MSec"));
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
  DelayMinusButton->setToolTip(QStringLiteral("- 500 MSec"));
  DelayMinusButton->setGeometry(112, 40, 17, 17);
  (new QLabel(QStringLiteral("MagnetArt Nr"), this))->setGeometry(136, 16, 80, 15);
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
  FurAlleZugeNeulabel = new QLabel(this);
  FurAlleZugeNeulabel->setObjectName("FurAlleZugeNeulabel");
  FurAlleZugeNeulabel->hide();
  FurAlleZugeKompletLabel = new QLabel(this);
  FurAlleZugeKompletLabel->setObjectName("FurAlleZugeKompletLabel");
  FurAlleZugeKompletLabel->setGeometry(8, 88, 270, 20);
  FurAlleZugeKompletLabel->setWordWrap(true);
  FurAlleZugeListBox = new QListWidget(this);
  FurAlleZugeListBox->setObjectName("FurAlleZugeListBox");
  FurAlleZugeListBox->setGeometry(8, 112, 345, 161);
  FurAlleZugeListBox->setToolTip(QStringLiteral("Nach Auswahl - Bearbeiten und wiederhinzufügen"));
  SchliessenButton = new QToolButton(this);
  SchliessenButton->setObjectName("FurAlleZugeSchliessenButton");
  SchliessenButton->setText(QStringLiteral("x"));
  SchliessenButton->setGeometry(336, 8, 17, 17);
  SchliessenButton->setToolTip(QString::fromUtf8("Magnetartikel stelle für alle Zuge - beenden"));

  connect(AnKontaktCheckBox, &QCheckBox::clicked, this, &TFurAlleZugeGroupBox::AnKontaktClick);
  connect(FurAlleZugeKontaktListBox, &QListWidget::itemClicked, this, &TFurAlleZugeGroupBox::KontaktListeClick);
  connect(DelayPlusButton, &QToolButton::clicked, this, &TFurAlleZugeGroupBox::DelayPlusClick);
  connect(DelayMinusButton, &QToolButton::clicked, this, &TFurAlleZugeGroupBox::DelayMinusClick);
  connect(FurAlleZugeDelayEdit, &QLineEdit::textEdited, this, [this] {
    ZugDatenGeaendert = true;
    FurAlleZugeZeileErstellen();
  });
  connect(FurAlleZugeMagNetArtAdresseEdit, &QLineEdit::textEdited, this, [this] {
    ZugDatenGeaendert = true;
    FurAlleZugeZeileErstellen();
  });
  connect(FurAllezugeOnOffListBox, &QListWidget::itemClicked, this, &TFurAlleZugeGroupBox::OnOffListeClick);
  connect(HinzufuegenButton, &QPushButton::clicked, this, &TFurAlleZugeGroupBox::HinzufuegenClick);
  connect(FurAlleZugeListBox, &QListWidget::itemClicked, this, &TFurAlleZugeGroupBox::ListeClick);
  connect(SchliessenButton, &QToolButton::clicked, this, &TFurAlleZugeGroupBox::SchliessenClick);
  FurAlleZugeMagNetArtAdresseEdit->installEventFilter(this);
  FurAlleZugeDelayEdit->installEventFilter(this);
  FurAlleZugeOnOffEdit->installEventFilter(this);
  hide();
}

bool TFurAlleZugeGroupBox::eventFilter(QObject *Objekt, QEvent *e) {
  if (Objekt == FurAlleZugeMagNetArtAdresseEdit) {
    if (e->type() == QEvent::MouseButtonPress) AuswahlHaltestelleMagnetArt = true;
    if (e->type() == QEvent::FocusOut) {
      FurAlleZugeMagNetArtAdresseEdit->setText(IntToStr3Stellig(FurAlleZugeMagNetArtAdresseEdit->text().toInt()));
      // The click on the track diagram takes the focus to the main window first: that leaving
      // keeps the pick open for the element clicked; moving on inside the editor ends it.
      const Qt::FocusReason grund = static_cast<QFocusEvent *>(e)->reason();
      if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason) AuswahlHaltestelleMagnetArt = false;
      FurAlleZugeZeileErstellen();
    }
  } else if (Objekt == FurAlleZugeDelayEdit) {
    if (e->type() == QEvent::MouseButtonPress) FurAlleZugeZeileErstellen();
    if (e->type() == QEvent::FocusOut) {
      FurAlleZugeDelayEdit->setText(IntToStr5Stellig(FurAlleZugeDelayEdit->text().toInt()));
      FurAlleZugeZeileErstellen();
    }
  } else if (Objekt == FurAlleZugeOnOffEdit && e->type() == QEvent::MouseButtonPress) {
    FurAllezugeOnOffListBox->show();
    FurAllezugeOnOffListBox->raise();
  }
  return QGroupBox::eventFilter(Objekt, e);
}

void TFurAlleZugeGroupBox::FelderZuruecksetzen() {
  FurAlleZugeKontaktEdit->setText(QStringLiteral("000"));
  FurAlleZugeDelayEdit->setText(QStringLiteral("00000"));
  FurAlleZugeMagNetArtAdresseEdit->setText(QStringLiteral("000"));
  FurAlleZugeOnOffEdit->setText(Aus);
  FurAllezugeOnOffListBox->hide();
  MagnetArtFaerben();
}

void TFurAlleZugeGroupBox::FurAlleZugeOeffnen(TFahrstrasse *F) {
  Fahrstrasse = F;
  AnKontaktCheckBox->setChecked(false);
  FurAlleZugeKontaktListBox->hide();
  FelderZuruecksetzen();
  FurAllezugeOnOffListBox->clear();
  FurAllezugeOnOffListBox->addItems({Aus, Ein});
  // The initial line is shown as it always was; "Hinzufügen" stays hidden until an accessory
  // is given, so it is never added.
  FurAlleZugeNeulabel->setText(QStringLiteral("000-00000-000-0"));
  FurAlleZugeKompletLabel->clear();
  HinzufuegenButton->hide();
  FurAlleZugeListBox->clear();
  FurAlleZugeKontaktListBox->clear();
  if (F) {
    FurAlleZugeListBox->addItems(F->FahrstrassenFurAlleZugeStringlist);
    for (int n = 1; n <= AnzahlFahrstrassenKontakte; ++n)
      if (F->KontaktListe[n] != 0) FurAlleZugeKontaktListBox->addItem(IntToStr3Stellig(F->KontaktListe[n]));
  }
  show();
  raise();
}

void TFurAlleZugeGroupBox::MagnetArtFaerben() {
  QPalette p = FurAlleZugeMagNetArtAdresseEdit->palette();
  p.setColor(QPalette::Text, FurAlleZugeMagNetArtAdresseEdit->text().toInt() == 0
                                 ? QColor(Qt::red)
                                 : palette().color(QPalette::Text));
  FurAlleZugeMagNetArtAdresseEdit->setPalette(p);
}

void TFurAlleZugeGroupBox::FurAlleZugeZeileErstellen() {
  const TFurAlleZugeZeile z =
      FurAlleZugeZeileBauen(AnKontaktCheckBox->isChecked(), FurAlleZugeKontaktEdit->text().toInt(),
                            FurAlleZugeDelayEdit->text().toInt(), FurAlleZugeMagNetArtAdresseEdit->text().toInt(),
                            FurAlleZugeOnOffEdit->text() == Ein);
  FurAlleZugeNeulabel->setText(z.Zeile);
  FurAlleZugeKompletLabel->setText(z.Beschreibung);
  HinzufuegenButton->setVisible(z.MagnetArtGegeben);
  MagnetArtFaerben();
}

void TFurAlleZugeGroupBox::AnKontaktClick() {
  ZugDatenGeaendert = true;
  FurAlleZugeKontaktListBox->setVisible(AnKontaktCheckBox->isChecked());
  FurAlleZugeZeileErstellen();
}

void TFurAlleZugeGroupBox::KontaktListeClick() {
  ZugDatenGeaendert = true;
  if (QListWidgetItem *i = FurAlleZugeKontaktListBox->currentItem()) FurAlleZugeKontaktEdit->setText(i->text());
  FurAlleZugeZeileErstellen();
  AuswahlHaltestelleKontakt = true;
}

void TFurAlleZugeGroupBox::KontaktGewaehlt(qint32 Kontakt) {
  ZugDatenGeaendert = true;
  FurAlleZugeKontaktEdit->setText(IntToStr3Stellig(std::clamp(Kontakt, 0, 999)));
  FurAlleZugeZeileErstellen();
}

void TFurAlleZugeGroupBox::MagnetArtGewaehlt(qint32 MagnetArt) {
  ZugDatenGeaendert = true;
  FurAlleZugeMagNetArtAdresseEdit->setText(IntToStr3Stellig(std::clamp(MagnetArt, 0, 999)));
  FurAlleZugeZeileErstellen();
}

void TFurAlleZugeGroupBox::DelayPlusClick() {
  ZugDatenGeaendert = true;
  FurAlleZugeDelayEdit->setText(IntToStr5Stellig(FurAlleZugeDelayStellen(FurAlleZugeDelayEdit->text().toInt(), +1)));
  FurAlleZugeZeileErstellen();
}

void TFurAlleZugeGroupBox::DelayMinusClick() {
  ZugDatenGeaendert = true;
  FurAlleZugeDelayEdit->setText(IntToStr5Stellig(FurAlleZugeDelayStellen(FurAlleZugeDelayEdit->text().toInt(), -1)));
  FurAlleZugeZeileErstellen();
}

void TFurAlleZugeGroupBox::OnOffListeClick() {
  ZugDatenGeaendert = true;
  if (QListWidgetItem *i = FurAllezugeOnOffListBox->currentItem()) FurAlleZugeOnOffEdit->setText(i->text());
  FurAllezugeOnOffListBox->hide();
  FurAlleZugeZeileErstellen();
}

void TFurAlleZugeGroupBox::ListeSpeichern() {
  if (!Fahrstrasse) return;
  QStringList l;
  for (int i = 0; i < FurAlleZugeListBox->count(); ++i) l << FurAlleZugeListBox->item(i)->text();
  Fahrstrasse->FahrstrassenFurAlleZugeStringlist = l;
}

void TFurAlleZugeGroupBox::HinzufuegenClick() {
  ZugDatenGeaendert = true;
  FurAlleZugeZeileErstellen();
  if (!HinzufuegenButton->isVisible()) return; // no accessory: nothing to add
  FurAlleZugeListBox->addItem(FurAlleZugeNeulabel->text());
  FelderZuruecksetzen();
  FurAlleZugeZeileErstellen();
  HinzufuegenButton->hide();
  ListeSpeichern();
}

void TFurAlleZugeGroupBox::ListeClick() {
  QListWidgetItem *i = FurAlleZugeListBox->currentItem();
  if (!i) return;
  TFurAlleZugeFelder f;
  if (!FurAlleZugeZeileLesen(i->text(), f)) return; // a line not of the form stays as it is
  ZugDatenGeaendert = true;
  AnKontaktCheckBox->setChecked(f.AnKontakt);
  FurAlleZugeKontaktListBox->setVisible(f.AnKontakt);
  FurAlleZugeKontaktEdit->setText(IntToStr3Stellig(f.Kontakt));
  const QList<QListWidgetItem *> k = FurAlleZugeKontaktListBox->findItems(IntToStr3Stellig(f.Kontakt), Qt::MatchExactly);
  FurAlleZugeKontaktListBox->setCurrentItem(k.isEmpty() ? nullptr : k.first());
  FurAlleZugeDelayEdit->setText(IntToStr5Stellig(f.Delay));
  FurAlleZugeMagNetArtAdresseEdit->setText(IntToStr3Stellig(f.MagnetArt));
  FurAlleZugeOnOffEdit->setText(f.Ein ? Ein : Aus);
  delete FurAlleZugeListBox->takeItem(FurAlleZugeListBox->row(i));
  FurAlleZugeZeileErstellen();
  ListeSpeichern();
}

void TFurAlleZugeGroupBox::SchliessenClick() {
  ListeSpeichern();
  AuswahlHaltestelleKontakt = AuswahlHaltestelleMagnetArt = false;
  hide();
  emit Geschlossen();
}
