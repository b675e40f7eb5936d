#pragma once
// The group box "Magnetartikel stellen für alle Zuge" of the stops editor: the accessory commands
// a route gives every train (its FahrstrassenFurAlleZugeStringlist), edited by the input it shares
// with the train-data editor's last tab (haltestellen/FurAlleZugeEingabe.h, here with its
// description label and FurAlleZugeImHaltestellenEditor). Every change is stored into the route at
// once and sets ZugDatenGeaendert, so closing the editor writes the routes file. A click in the
// contact list or in the accessory edit lets the next click on a track element pick its contact or
// accessory number (AuswahlHaltestelleKontakt / AuswahlHaltestelleMagnetArt, served by
// THaltestellenGleisBildDienst::AuswahlUebernehmen); the close button ends both.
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
class TFurAlleZugeEingabe;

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
  // The list into the route, both pickings ended, the box hidden.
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
  // Answers the fields' clicks and keeps the list.
  TFurAlleZugeEingabe *Eingabe = nullptr;

signals:
  // The close button was clicked: the box is hidden, the route holds the list.
  void Geschlossen();
};
