#pragma once
// The input of a route's accessory commands for all trains (its FahrstrassenFurAlleZugeStringlist,
// one line KKK-DDDDD-MMM--S each, haltestellen/FurAlleZugeZeile.h), shown by the stops editor's
// group box (TFurAlleZugeGroupBox) and by the train-data editor's last tab (TZugdatenForm). The
// window builds the widgets in its own places under its own names; this object holds them and
// answers their clicks. A line is built from the fields and added with "Hinzufügen" (only with an
// accessory other than 000); a click on a line takes it out of the route into the fields until
// "Hinzufügen" puts it back. Every change is stored into the route at once and sets
// ZugDatenGeaendert. A click in the contact list or in the accessory edit lets the next click on a
// track element pick its contact or accessory number (KontaktGewaehlt / MagnetArtGewaehlt).
//
// Where the two windows differ stands in TFurAlleZugeVariante; the code asks it for a named
// difference, never for the window.
//
// Threading: main thread only.

#include <QObject>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TFahrstrasse;

// The widgets, made by the window.
struct TFurAlleZugeElemente {
  QCheckBox *AnKontaktCheckBox = nullptr;
  QListWidget *KontaktListBox = nullptr; // the contacts the route passes
  QLineEdit *DelayEdit = nullptr;
  QToolButton *DelayPlusButton = nullptr;
  QToolButton *DelayMinusButton = nullptr;
  QLineEdit *MagnetArtEdit = nullptr;
  QLineEdit *KontaktEdit = nullptr; // hidden: the contact of the line
  QLineEdit *OnOffEdit = nullptr;
  QListWidget *OnOffListBox = nullptr;
  QPushButton *HinzufuegenButton = nullptr;
  QLabel *NeuLabel = nullptr;     // the line built from the fields
  QLabel *KompletLabel = nullptr; // its description in words; none in the train-data editor
  QListWidget *ListBox = nullptr; // the route's lines
};

struct TFurAlleZugeVariante {
  bool *AuswahlKontakt;         // the picking a click in the contact list starts
  bool *AuswahlMagnetArt;       // the picking a click in the accessory edit starts
  bool VerlassenBeendetAuswahl; // moving on from the accessory edit inside the window ends its picking
  bool KlickIstAenderung;       // a press in the accessory edit or the on/off edit sets ZugDatenGeaendert
  bool ListeZeigtKontaktListe;  // a click on a line shows the contact list whatever "An Kontakt Nr" says
  bool NurKontakteDerFahrstrasse; // a picked contact is taken only when it stands in the contact list
  bool OnOffListeBeimOeffnen;   // the on/off list is filled anew at each opening (else once, at the start)
};

// The stops editor's group box and the train-data editor's last tab.
extern const TFurAlleZugeVariante FurAlleZugeImHaltestellenEditor;
extern const TFurAlleZugeVariante FurAlleZugeImZugdatenEditor;

class TFurAlleZugeEingabe : public QObject {
  Q_OBJECT
public:
  // Fenster: the window the widgets stand in (its text colour is the accessory's when one is
  // given). Fahrstrasse: the route whose lines are edited, asked at every store.
  TFurAlleZugeEingabe(QWidget *Fenster, const TFurAlleZugeElemente &Elemente, const TFurAlleZugeVariante &Variante,
                      std::function<TFahrstrasse *()> Fahrstrasse);

  // The fields reset, the route's lines and contacts listed.
  void Oeffnen(TFahrstrasse *Fahrstrasse);
  // Rebuilds the line (and its description) from the fields.
  void ZeileErstellen();
  // A track element was picked: its contact / its accessory number goes into the fields.
  void KontaktGewaehlt(qint32 Kontakt);
  void MagnetArtGewaehlt(qint32 MagnetArt);
  // The list into the route.
  void ListeSpeichern();

  void AnKontaktClick();
  void KontaktListeClick();
  void DelayClick(int Richtung);
  void OnOffListeClick();
  void HinzufuegenClick();
  void ListeClick();

  const TFurAlleZugeElemente E;
  const TFurAlleZugeVariante &Variante;

signals:
  // The list was stored into the route (also when there was no route to store into).
  void ListeGespeichert();

protected:
  bool eventFilter(QObject *Objekt, QEvent *e) override;

private:
  void FelderZuruecksetzen();
  void MagnetArtFaerben();

  QWidget *FFenster;
  std::function<TFahrstrasse *()> FFahrstrasse;
};
