#pragma once
// The stops editor's new-route panel: the routes traced from the selected stop (the candidates of
// the work stop DummyHaltestelle) listed one by one, the chosen one marked on the track diagram and
// drawn, extended by a continuation from its destination (the candidates of the second work stop
// DummyWeiterHaltestelle), and taken over into the stop.
//
// States: opened (search run, nothing chosen) -> candidate chosen (marked and drawn; take over,
// extend or cancel) -> extending (the continuations listed, only those leaving on the side the
// candidate arrives on) -> continuation chosen (marked and drawn; add it or cancel it) -> candidate
// extended (take over or cancel) -> closed. A continuation cancelled leaves the candidate chosen,
// so it can still be taken over as it is.
//
// Continuations live only in DummyWeiterHaltestelle: no continuation ever enters a real stop's
// route list, and the work stop is emptied when the panel closes. The candidates stay in
// DummyHaltestelle until the next search replaces them.
//
// Take-over asks "Neuer Fahrstrasse <name> einfugen in <stop>"; on Yes the stop gets a new route
// at the end of its list (a name it owns already gets 1, 2, … appended), a copy of the candidate's
// pieces, stops and sides, its switch pieces (49..82) and contacts rebuilt from the pieces, and the
// data of every train; the editor adds its node ticked (Uebernommen). The panel closes either way.
//
// Threading: main thread only.

#include "haltestellen/HaltestellenForm.h"

#include <QFrame>
#include <QPointer>
#include <QTreeWidgetItem>

class QLabel;
class QPushButton;
class QTreeWidget;
class TFahrstrasse;
class THaltestelle;

// A node of the candidate and continuation lists: its record, shown by FahrstrasseText.
class TKandidatEintrag : public QTreeWidgetItem {
public:
  explicit TKandidatEintrag(const HaltestellenKnoten &Knoten);
  HaltestellenKnoten Knoten;
};

class TFahrstrasseNeuPanel : public QFrame {
  Q_OBJECT
public:
  explicit TFahrstrasseNeuPanel(QWidget *Eltern);

  // Shows the panel and searches the routes leaving Haltestelle (shown as Text in the heading).
  void Oeffnen(THaltestelle *Haltestelle, const QString &Text);
  // The candidates of the work stop Arbeit listed; every choice cleared.
  void NeueFahrstrassenAnzeigen(THaltestelle *Arbeit);
  // The continuations of the work stop Arbeit listed in place of the candidates (visible: those
  // whose AbfahrtSeite is GewaehlteAnkunftSeite); "&Fahrstrasse erweitern" disabled.
  void WeiterFahrstrassenAnzeigen(THaltestelle *Arbeit);

  void NeuAuswahlKlick();
  void ErweiternClick();
  void WeiterAuswahlKlick();
  void ZufuegenClick();
  void WeiterAbbrechenClick();
  void UebernehmenClick();
  void AbbrechenClick();
  // The chosen candidate / continuation drawn.
  void DatenNachFahrstrassenNeuAnzeigenPanel();
  void DatenNachFahrstrassenWeiterAnzeigenPanel();

  QLabel *FahrstrasseNeuLabel;
  QTreeWidget *FahrstrasseNeuVST;
  QTreeWidget *FahrstrasseWeiterVST;
  QLabel *FahrstrasseAusgewaeltLabel;
  QFrame *FahrstrasseNeuAnzeigenPanel;
  QFrame *FahrstrasseWeiterAnzeigenPanel;
  QPushButton *ZufuegenButton;
  QPushButton *WeiterAbbrechenButton;
  QPushButton *UebernehmenButton;
  QPushButton *AbbrechenButton;
  QPushButton *ErweiternButton;

  QPointer<THaltestelle> GewaehlteHaltestelle;
  QPointer<TFahrstrasse> NeuAuswahlFahrstrasse;
  QPointer<TFahrstrasse> NeuMarkierteFahrstrasse;
  QPointer<TFahrstrasse> WeiterAuswahlFahrstrasse;
  QPointer<TFahrstrasse> WeiterMarkierteFahrstrasse;
  qint32 GewaehlteAnkunftSeite = 0;

signals:
  // A candidate was taken over as the route Fahrstrasse of Haltestelle (inactive until the
  // editor's node for it is ticked).
  void Uebernommen(THaltestelle *Haltestelle, TFahrstrasse *Fahrstrasse);
  // The panel was closed (after a take-over or a cancel).
  void Geschlossen();

protected:
  void resizeEvent(QResizeEvent *e) override;

private:
  void Schliessen();
  void Leeren(QWidget *Panel);
  void WeiterAnsichtSchliessen();
};

// The stop owns a route of that component name.
bool FahrstrasseNameVorhanden(const THaltestelle *Haltestelle, const QString &Name);
