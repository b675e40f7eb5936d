#pragma once
// The program list of the plan editor (AblaufsteuerungPanel): picks the sequence program a start
// button runs. The element settings panel asks the frame for it (TGleisBildDienst::
// AblaufListeZeigen), which gives it its element, places and shows it and fills it; "Ok" hands
// the chosen name back to that panel (TSettingsPanel::AblaufProgrammSetzen), whose own OK then gives it to
// the start button. The names are the programs of the sequence editor's tree
// (AblaufSteuerungEditor.Baum), read from the model, not from a widget.
//
// Element is a guarded pointer: a start button deleted meanwhile leaves nothing dangling.
//
// Threading: main thread only.

#include <QFrame>
#include <QPointer>

class QListWidget;
class QPushButton;
class TGleisBildElement;
class TSettingsPanel;

class TAblaufsteuerungPanel : public QFrame {
  Q_OBJECT
public:
  // A hidden child of Eltern (the main window) that writes into Settings.
  TAblaufsteuerungPanel(QWidget *Eltern, TSettingsPanel *Settings);

  QPointer<TGleisBildElement> Element;
  QListWidget *AblaufsteuerungListBox;
  QPushButton *AblaufsteuerungOkButton;

  // The selected name into the settings panel's program edit (nothing without a selection); the
  // panel hides either way.
  void AblaufsteuerungOkButtonClick();

  // The name of every top-level node (program) of the sequence tree, in tree order.
  void ListeFuellen();

private:
  QPointer<TSettingsPanel> FSettings;
};
