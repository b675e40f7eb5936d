#pragma once
// The route check window: for every stop of HaltestelleListe and each of its routes, every piece
// whose symbol differs from the symbol now in its grid cell is listed in a tree (stop -> route ->
// "GleisBildNr passt nicht <stored> --> <now>"; an empty cell is "--> 0", so a route whose track was
// deleted does not pass), and the memo lists every stop's name. The window fills itself each time
// it is shown, whoever shows it.
//
// Threading: main thread only.

#include "core/Nachrichten.h"

#include <QString>
#include <QTreeWidgetItem>

class QPlainTextEdit;
class QTreeWidget;

// One node of the check tree: level 0 stop, 1 route, 2 difference, and its text.
struct FahrstrassenCheckKnoten {
  qint32 Ebene = 0;
  QString Text;
};

// A tree node that holds its record; the text shown is the record's.
class TFahrstrassenCheckEintrag : public QTreeWidgetItem {
public:
  explicit TFahrstrassenCheckEintrag(const FahrstrassenCheckKnoten &Knoten) : Knoten(Knoten) {}
  QVariant data(int Spalte, int Rolle) const override;
  FahrstrassenCheckKnoten Knoten;
};

class TFahrstrasseCheckForm : public TFenster {
  Q_OBJECT
public:
  TFahrstrasseCheckForm();

  QTreeWidget *FahrstrasseCheckVST;
  QPlainTextEdit *FahrstrasseCheckMemo;

  // Empties memo and tree and fills them from the stops, their routes and the grid.
  void FahrstrassenPruefen();
  // The text a node shows.
  static QString FahrstrasseCheckVSTGetText(const QTreeWidgetItem *Knoten);

protected:
  void showEvent(QShowEvent *e) override;
};

extern TFahrstrasseCheckForm *FahrstrasseCheckForm;
