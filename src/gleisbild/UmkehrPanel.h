#pragma once
// The direction-swap panel of operation mode: a right click on a turnout, single level crossing,
// signal or double slip shows it beside the element, its check box showing the element's
// StellungDrehen; a click on the check box asks and stores the answer. The main window creates
// one panel (component name "UmkehrPanel") and shows and hides it (TGleisBildDienst).
//
// The flag is stored without the setter, so the plan is not marked changed: only save-all writes
// it. Element is guarded: an element that leaves the plan leaves nothing dangling here.
//
// Threading: main thread only.

#include <QFrame>
#include <QPointer>

class QCheckBox;
class QLabel;
class TGleisBildElement;

class TUmkehrPanel : public QFrame {
  Q_OBJECT
public:
  explicit TUmkehrPanel(QWidget *Eltern = nullptr);

  QPointer<TGleisBildElement> Element;
  QLabel *Richtungtauschen = nullptr;
  QCheckBox *CheckboxRichtungtauschen = nullptr;

  // Takes the element, shows its StellungDrehen in the check box and shows the panel at Ort.
  void Zeigen(TGleisBildElement *Element, QPoint Ort);
  // The click on the check box: asks, stores on Yes, hides on Yes and on No.
  void RichtungtauschenClick();
};
