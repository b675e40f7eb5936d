// The four menu states of the main window (locked while loading, released after loading,
// operation after the plan editor, the plan editor) as one table of property settings by control
// name, and the showing of the track diagram after loading.

#include "rahmen/KalvatronForm.h"

#include "gleisbild/GleisBildElement.h"

#include <QAction>
#include <QMenu>

namespace {
// A cell of the table: what one state does to one property of the controls of a row.
enum TZelle : char {
  Bleibt = '-', // the property keeps what it has
  An = 'E',     // enabled
  Aus = 'D',    // disabled
  Zeigen = 'S', // visible
  Verbergen = 'H' // hidden
};

struct TZeile {
  std::initializer_list<const char *> Namen;
  TZelle Spalte[4]; // Sperren, Freigeben, Betrieb, GleisbildEditor
};

const TZeile Tabelle[] = {
    {{"BearbeitenMenu"}, {Aus, An, An, An}},
    {{"AnzeigeMenu"}, {Aus, An, An, An}},
    {{"AutomaticMenu"}, {Aus, An, Zeigen, Verbergen}},
    {{"FahrplanMenu"}, {Aus, Aus, Zeigen, Verbergen}},
    {{"AblaufsteuerungMenu"}, {Aus, An, Zeigen, Verbergen}},
    {{"DrehscheibeMenu"}, {Aus, Aus, Verbergen, Verbergen}},
    {{"ZentraleMenu"}, {Aus, An, Zeigen, Verbergen}},
    {{"FahrzeugdatenbankMenu", "GleisplanBearbeitenMenu", "HaltestellenEditorMenu", "Systemmenu"},
     {Bleibt, Zeigen, Zeigen, Verbergen}},
    {{"GleisKontaktAnzeigenMenu", "MagnetArtikelNrAnzeigenMenu", "IconFurFunktionstastenMenu",
      "LokPanelMenu", "RuckmeldeMenu", "Logbuchmenu", "CarsystemMenu"},
     {Bleibt, Zeigen, Zeigen, Verbergen}},
    {{"GleisbildElementeanzeigenMenu", "GleiskontaktnummeraendernMenu", "MagnertArtikelnummereandernMenu"},
     {Bleibt, Verbergen, Verbergen, Zeigen}},
    {{"MaxZugeInAutomaticUpSpeedB", "MaxZugeInAutomaticDownSpeedB"}, {Bleibt, An, Bleibt, Bleibt}},
    {{"SpeedBtnKalvatronPanel"}, {Bleibt, Bleibt, Zeigen, Verbergen}},
    {{"SpeedBtnBearbeitenPanel"}, {Bleibt, Bleibt, Verbergen, Zeigen}},
    {{"SpeedBFahrzeugDatenbank", "SpeedBGleisbildEditor", "SpeedBHaltestellenEditor",
      "SpeedBLokPanelAnzeigen", "SpeedBAblaufsteuerung", "SpeedBCarSystem", "SpeedBGleisKontaktAnzeigen",
      "SpeedBMagnetArtikelNrAnzeigen", "SpeedBIconFurFunktionstasten", "SpeedBRMKontakte",
      "SpeedBAlleFahrstrassenLoesschen", "SpeedBAllesSpeichern", "SpeedBAutomatic", "SpeedBSystem",
      "SpeedBInterface", "SpeedBnLogbuch", "Speedzugverfolgung"},
     {Aus, An, An, Aus}},
    {{"SpeedBFahrplan"}, {Aus, Aus, Aus, Aus}},
    {{"SpeedBKalvatronBeenden"}, {Aus, An, An, An}},
    {{"GroupBoxPower"}, {Verbergen, Zeigen, Zeigen, Verbergen}},
};

// The caption of the end menu item per state (empty: unchanged).
const char *const BeendenText[4] = {nullptr, "Kalvatron Beenden", "Kalvatron Beenden",
                                    "Gleisbild-Editor Beenden"};

void Anwenden(QObject *o, TZelle z) {
  if (!o || z == Bleibt) return;
  if (auto *m = qobject_cast<QMenu *>(o)) o = m->menuAction();
  if (auto *a = qobject_cast<QAction *>(o)) {
    if (z == An || z == Aus) a->setEnabled(z == An);
    else a->setVisible(z == Zeigen);
  } else if (auto *w = qobject_cast<QWidget *>(o)) {
    if (z == An || z == Aus) w->setEnabled(z == An);
    else w->setVisible(z == Zeigen);
  }
}
} // namespace

void TKalvatronForm::MenuZustandAnwenden(int Spalte) {
  if (Spalte < 0 || Spalte > 3) return;
  for (const TZeile &zeile : Tabelle)
    for (const char *name : zeile.Namen) Anwenden(Steuerelement(QString::fromLatin1(name)), zeile.Spalte[Spalte]);
  if (BeendenText[Spalte] && KalvatronBeendenMenu) KalvatronBeendenMenu->setText(BeendenText[Spalte]);
}

void HauptmenuSperren() {
  if (KalvatronForm) KalvatronForm->MenuZustandAnwenden(0);
}

void HauptmenuFreigeben() {
  if (KalvatronForm) KalvatronForm->MenuZustandAnwenden(1);
}

void HauptmenuBetrieb() {
  if (KalvatronForm) KalvatronForm->MenuZustandAnwenden(2);
}

void HauptmenuGleisbildEditor() {
  if (KalvatronForm) KalvatronForm->MenuZustandAnwenden(3);
}

void GleisbildAnzeigen() {
  if (!KalvatronForm) return;
  if (KalvatronForm->HintergrundPaintBox) KalvatronForm->HintergrundPaintBox->show();
  const QList<QObject *> komponenten = KalvatronForm->Komponenten();
  for (QObject *o : komponenten)
    if (auto *e = qobject_cast<TGleisBildElement *>(o)) e->show();
}
