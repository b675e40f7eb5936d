#include "haltestellen/FurAlleZugeEingabe.h"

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

const TFurAlleZugeVariante FurAlleZugeImHaltestellenEditor = {
    .AuswahlKontakt = &AuswahlHaltestelleKontakt,
    .AuswahlMagnetArt = &AuswahlHaltestelleMagnetArt,
    .VerlassenBeendetAuswahl = true,
    .KlickIstAenderung = false,
    .ListeZeigtKontaktListe = false,
    .NurKontakteDerFahrstrasse = false,
    .OnOffListeBeimOeffnen = true,
};

const TFurAlleZugeVariante FurAlleZugeImZugdatenEditor = {
    .AuswahlKontakt = &AuswahlZugdatenKontakt,
    .AuswahlMagnetArt = &AuswahlZugdatenMagnetArt,
    .VerlassenBeendetAuswahl = false,
    .KlickIstAenderung = true,
    .ListeZeigtKontaktListe = true,
    .NurKontakteDerFahrstrasse = true,
    .OnOffListeBeimOeffnen = false,
};

namespace {
const QString Aus = QStringLiteral(".OFF..");
const QString Ein = QStringLiteral("..ON..");
const QString ZeileLeer = QStringLiteral("000-00000-000-0");

// An edit's text as a number, 0 when it holds none (the accessory edit of the train-data editor
// takes any key).
qint32 Zahl(const QLineEdit *Edit) { return Edit->text().trimmed().toInt(); }
} // namespace

TFurAlleZugeEingabe::TFurAlleZugeEingabe(QWidget *Fenster, const TFurAlleZugeElemente &Elemente,
                                         const TFurAlleZugeVariante &V, std::function<TFahrstrasse *()> Fahrstrasse)
    : QObject(Fenster), E(Elemente), Variante(V), FFenster(Fenster), FFahrstrasse(std::move(Fahrstrasse)) {
  E.OnOffListBox->addItems({Aus, Ein});
  connect(E.AnKontaktCheckBox, &QCheckBox::clicked, this, &TFurAlleZugeEingabe::AnKontaktClick);
  connect(E.KontaktListBox, &QListWidget::itemClicked, this, &TFurAlleZugeEingabe::KontaktListeClick);
  connect(E.DelayPlusButton, &QToolButton::clicked, this, [this] { DelayClick(+1); });
  connect(E.DelayMinusButton, &QToolButton::clicked, this, [this] { DelayClick(-1); });
  for (QLineEdit *e : {E.DelayEdit, E.MagnetArtEdit})
    connect(e, &QLineEdit::textEdited, this, [this] {
      ZugDatenGeaendert = true;
      ZeileErstellen();
    });
  connect(E.OnOffListBox, &QListWidget::itemClicked, this, &TFurAlleZugeEingabe::OnOffListeClick);
  connect(E.HinzufuegenButton, &QPushButton::clicked, this, &TFurAlleZugeEingabe::HinzufuegenClick);
  connect(E.ListBox, &QListWidget::itemClicked, this, &TFurAlleZugeEingabe::ListeClick);
  for (QLineEdit *e : {E.MagnetArtEdit, E.DelayEdit, E.OnOffEdit}) e->installEventFilter(this);
}

bool TFurAlleZugeEingabe::eventFilter(QObject *Objekt, QEvent *e) {
  const QEvent::Type t = e->type();
  if (Objekt == E.MagnetArtEdit) {
    if (t == QEvent::MouseButtonPress) {
      if (Variante.KlickIstAenderung) ZugDatenGeaendert = true;
      *Variante.AuswahlMagnetArt = true;
    }
    if (t == QEvent::FocusOut) {
      E.MagnetArtEdit->setText(IntToStr3Stellig(std::clamp(Zahl(E.MagnetArtEdit), 0, 999)));
      // The click on the track diagram takes the focus to the main window first: that leaving
      // keeps the pick open for the element clicked; moving on inside the window may end it.
      const Qt::FocusReason grund = static_cast<QFocusEvent *>(e)->reason();
      if (Variante.VerlassenBeendetAuswahl && grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
        *Variante.AuswahlMagnetArt = false;
      ZeileErstellen();
    }
  } else if (Objekt == E.DelayEdit) {
    if (t == QEvent::MouseButtonPress) ZeileErstellen();
    if (t == QEvent::FocusOut) {
      E.DelayEdit->setText(IntToStr5Stellig(std::clamp(Zahl(E.DelayEdit), 0, FurAlleZugeDelayMax)));
      ZeileErstellen();
    }
  } else if (Objekt == E.OnOffEdit && t == QEvent::MouseButtonPress) {
    if (Variante.KlickIstAenderung) ZugDatenGeaendert = true;
    E.OnOffListBox->show();
    E.OnOffListBox->raise();
  }
  return QObject::eventFilter(Objekt, e);
}

void TFurAlleZugeEingabe::FelderZuruecksetzen() {
  E.KontaktEdit->setText(QStringLiteral("000"));
  E.DelayEdit->setText(QStringLiteral("00000"));
  E.MagnetArtEdit->setText(QStringLiteral("000"));
  E.OnOffEdit->setText(Aus);
  E.OnOffListBox->hide();
  MagnetArtFaerben();
}

void TFurAlleZugeEingabe::Oeffnen(TFahrstrasse *F) {
  E.AnKontaktCheckBox->setChecked(false);
  E.KontaktListBox->hide();
  FelderZuruecksetzen();
  if (Variante.OnOffListeBeimOeffnen) {
    E.OnOffListBox->clear();
    E.OnOffListBox->addItems({Aus, Ein});
  }
  // The initial line is shown as it always was; "Hinzufügen" stays hidden until an accessory
  // is given, so it is never added.
  E.NeuLabel->setText(ZeileLeer);
  if (E.KompletLabel) E.KompletLabel->clear();
  E.HinzufuegenButton->hide();
  E.ListBox->clear();
  E.KontaktListBox->clear();
  if (F) {
    E.ListBox->addItems(F->FahrstrassenFurAlleZugeStringlist);
    for (int n = 1; n <= AnzahlFahrstrassenKontakte; ++n)
      if (F->KontaktListe[n] != 0) E.KontaktListBox->addItem(IntToStr3Stellig(F->KontaktListe[n]));
  }
}

void TFurAlleZugeEingabe::MagnetArtFaerben() {
  QPalette p = E.MagnetArtEdit->palette();
  p.setColor(QPalette::Text, std::clamp(Zahl(E.MagnetArtEdit), 0, 999) == 0 ? QColor(Qt::red)
                                                                            : FFenster->palette().color(QPalette::Text));
  E.MagnetArtEdit->setPalette(p);
}

void TFurAlleZugeEingabe::ZeileErstellen() {
  const TFurAlleZugeZeile z = FurAlleZugeZeileBauen(E.AnKontaktCheckBox->isChecked(), Zahl(E.KontaktEdit),
                                                    Zahl(E.DelayEdit), Zahl(E.MagnetArtEdit), E.OnOffEdit->text() == Ein);
  E.NeuLabel->setText(z.Zeile);
  if (E.KompletLabel) E.KompletLabel->setText(z.Beschreibung);
  E.HinzufuegenButton->setVisible(z.MagnetArtGegeben);
  MagnetArtFaerben();
}

void TFurAlleZugeEingabe::AnKontaktClick() {
  ZugDatenGeaendert = true;
  E.KontaktListBox->setVisible(E.AnKontaktCheckBox->isChecked());
  ZeileErstellen();
}

void TFurAlleZugeEingabe::KontaktListeClick() {
  ZugDatenGeaendert = true;
  if (QListWidgetItem *i = E.KontaktListBox->currentItem()) E.KontaktEdit->setText(i->text());
  ZeileErstellen();
  *Variante.AuswahlKontakt = true;
}

void TFurAlleZugeEingabe::KontaktGewaehlt(qint32 Kontakt) {
  const QString k = IntToStr3Stellig(std::clamp(Kontakt, 0, 999));
  if (Variante.NurKontakteDerFahrstrasse) {
    const QList<QListWidgetItem *> l = E.KontaktListBox->findItems(k, Qt::MatchExactly);
    if (l.isEmpty()) return; // a contact the route does not pass
    E.KontaktListBox->setCurrentItem(l.first());
  }
  ZugDatenGeaendert = true;
  E.KontaktEdit->setText(k);
  ZeileErstellen();
}

void TFurAlleZugeEingabe::MagnetArtGewaehlt(qint32 MagnetArt) {
  ZugDatenGeaendert = true;
  E.MagnetArtEdit->setText(IntToStr3Stellig(std::clamp(MagnetArt, 0, 999)));
  ZeileErstellen();
}

void TFurAlleZugeEingabe::DelayClick(int Richtung) {
  ZugDatenGeaendert = true;
  E.DelayEdit->setText(IntToStr5Stellig(FurAlleZugeDelayStellen(Zahl(E.DelayEdit), Richtung)));
  ZeileErstellen();
}

void TFurAlleZugeEingabe::OnOffListeClick() {
  ZugDatenGeaendert = true;
  if (QListWidgetItem *i = E.OnOffListBox->currentItem()) E.OnOffEdit->setText(i->text());
  E.OnOffListBox->hide();
  ZeileErstellen();
}

void TFurAlleZugeEingabe::ListeSpeichern() {
  if (TFahrstrasse *f = FFahrstrasse ? FFahrstrasse() : nullptr) {
    QStringList l;
    for (int i = 0; i < E.ListBox->count(); ++i) l << E.ListBox->item(i)->text();
    f->FahrstrassenFurAlleZugeStringlist = l;
  }
  emit ListeGespeichert();
}

void TFurAlleZugeEingabe::HinzufuegenClick() {
  ZugDatenGeaendert = true;
  ZeileErstellen();
  if (!E.HinzufuegenButton->isVisible()) return; // no accessory: nothing to add
  E.ListBox->addItem(E.NeuLabel->text());
  FelderZuruecksetzen();
  ZeileErstellen();
  E.HinzufuegenButton->hide();
  ListeSpeichern();
}

void TFurAlleZugeEingabe::ListeClick() {
  QListWidgetItem *i = E.ListBox->currentItem();
  if (!i) return;
  TFurAlleZugeFelder f;
  if (!FurAlleZugeZeileLesen(i->text(), f)) return; // a line not of the form stays as it is
  ZugDatenGeaendert = true;
  E.AnKontaktCheckBox->setChecked(f.AnKontakt);
  E.KontaktListBox->setVisible(Variante.ListeZeigtKontaktListe || f.AnKontakt);
  E.KontaktEdit->setText(IntToStr3Stellig(f.Kontakt));
  const QList<QListWidgetItem *> k = E.KontaktListBox->findItems(IntToStr3Stellig(f.Kontakt), Qt::MatchExactly);
  E.KontaktListBox->setCurrentItem(k.isEmpty() ? nullptr : k.first());
  E.DelayEdit->setText(IntToStr5Stellig(f.Delay));
  E.MagnetArtEdit->setText(IntToStr3Stellig(f.MagnetArt));
  E.OnOffEdit->setText(f.Ein ? Ein : Aus);
  delete E.ListBox->takeItem(E.ListBox->row(i));
  ZeileErstellen();
  ListeSpeichern();
}
