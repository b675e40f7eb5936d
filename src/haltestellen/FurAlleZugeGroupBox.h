#pragma once
// The group box "Magnetartikel stellen für alle Zuge" of the stops editor: the accessory commands
// a route gives every train (its FahrstrassenFurAlleZugeStringlist), one line KKK-DDDDD-MMM--S
// each (haltestellen/FurAlleZugeZeile.h). A line is built from the fields and added with
// "Hinzufügen" (only with an accessory other than 000); a click on a line takes it out of the
// route into the fields until "Hinzufügen" puts it back. Every change is stored into the route at
// once and sets ZugDatenGeaendert, so closing the editor writes the routes file. A click in the
// contact list or in the accessory edit lets the next click on a track element pick its contact or
// accessory number (AuswahlHaltestelleKontakt / AuswahlHaltestelleMagnetArt, served by
// THaltestellenGleisBildDienst::AuswahlUebernehmen).
//
// Threading: main thread only.

#include <QGroupBox>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TFahrstrasse;

class TFurAlleZugeGroupBox : public QGroupBox {
  Q_OBJECT
public:
  explicit TFurAlleZugeGroupBox(QWidget *Eltern);

  // Opens the box on the route: fields reset, its lines and its contacts listed.
  void FurAlleZugeOeffnen(TFahrstrasse *Fahrstrasse);
  // Rebuilds the line and its description from the fields.
  void FurAlleZugeZeileErstellen();
  // A track element was picked: its contact / its accessory number goes into the fields.
  void KontaktGewaehlt(qint32 Kontakt);
  void MagnetArtGewaehlt(qint32 MagnetArt);

  void AnKontaktClick();
  void KontaktListeClick();
  void DelayPlusClick();
  void DelayMinusClick();
  void OnOffListeClick();
  void HinzufuegenClick();
  void ListeClick();
  void SchliessenClick();

  QCheckBox *AnKontaktCheckBox;
  QListWidget *FurAlleZugeKontaktListBox;
  QLineEdit *FurAlleZugeDelayEdit;
  QToolButton *DelayPlusButton;
  QToolButton *DelayMinusButton;
  QLineEdit *FurAlleZugeMagNetArtAdresseEdit;
  QLineEdit *FurAlleZugeKontaktEdit;
  QLineEdit *FurAlleZugeOnOffEdit;
  QListWidget *FurAllezugeOnOffListBox;
  QPushButton *HinzufuegenButton;
  QLabel *FurAlleZugeNeulabel;
  QLabel *FurAlleZugeKompletLabel;
  QListWidget *FurAlleZugeListBox;
  QToolButton *SchliessenButton;
  QPointer<TFahrstrasse> Fahrstrasse;

signals:
  // The close button was clicked: the box is hidden, the route holds the list.
  void Geschlossen();

protected:
  bool eventFilter(QObject *Objekt, QEvent *e) override;

private:
  void MagnetArtFaerben();
  void ListeSpeichern();
  void FelderZuruecksetzen();
};
