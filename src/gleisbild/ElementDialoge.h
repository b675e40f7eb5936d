#pragma once
// The plan editor's dialogs of the freely placed elements: the text dialog (TextAendernGroupBox)
// for a plan label and the switch dialog (SchalterGroupBox, with its picture choice PicturePanel)
// for a push-button or on/off switch. The main window creates each once as its own child, in its
// creation order, and hides and shows them with its other editor panels; a label or switch opens
// its dialog in the plan editor (TTextElement, TSchalterElement), which edits the element marked
// InBearbeitung. Ok writes the dialog into it and marks the plan changed; Abbrechen leaves it;
// Löschen asks first. Every way out clears the marks of all labels and switches and hides the
// dialog (the switch dialog its picture choice too).
//
// Threading: main thread only.

#include <QGroupBox>
#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class TKalvatronBildListe;
class TSchalterElement;
class TTextElement;

// No label or switch stays marked for editing.
void ElementMarkenLoeschen();

class TTextAendernDialog : public QGroupBox {
  Q_OBJECT
public:
  // Hidden at (300, ClientOben + 100); becomes the dialog the labels open.
  TTextAendernDialog(QWidget *Eltern, int ClientOben);
  ~TTextAendernDialog() override;

  QLineEdit *TextAendernEdit;
  QLabel *TextAendernFontPanel, *TextAendernFontLabel;
  QToolButton *TextAendernFarbeSpeedB, *TextAendernFarbeButonSpeedB;
  QPushButton *TextAendernOkButton, *TextAendernabbrechenButton, *TextAendernLoeschenButton;

  // Shows the label's caption, font and colours, placed at the label's +20, +10, on top.
  void Oeffnen(const TTextElement &Text);

  void TextAendernEditChange();
  void TextAendernFarbeSpeedBClick();
  void TextAendernFarbeButonSpeedBClick();
  void TextAendernOkButtonClick();
  void TextAendernabbrechenButtonClick();
  void TextAendernLoeschenButtonClick();

  // The dialog created last and still alive, nullptr when none.
  static TTextAendernDialog *Aktuell();
};

// The switch dialog's picture choice: 4 x 2 keys with the pictures 0..7 of TastenImageList.
class TSchalterBildPanel : public QFrame {
  Q_OBJECT
public:
  TSchalterBildPanel(QWidget *Eltern, const TKalvatronBildListe &TastenBilder);
  QToolButton *PicturePanelKnopf[8] = {};
};

class TSchalterDialog : public QGroupBox {
  Q_OBJECT
public:
  // Hidden at (300, ClientOben + 100), and right after it on Eltern its picture choice
  // (PicturePanel, hidden); becomes the dialog the switches open. TastenBilder must outlive it.
  TSchalterDialog(QWidget *Eltern, int ClientOben, const TKalvatronBildListe &TastenBilder);
  ~TSchalterDialog() override;

  QListWidget *SchalterMagnetArtListBox;
  QRadioButton *SchalterAuswahlRadioButtonTaster, *SchalterAuswahlRadioButtonANAUS;
  QLineEdit *SchalterEdit;
  QFrame *SchalterTextAendernPanel;
  QLabel *SchalterTextAendernImage, *SchalterTextAendernPanelAN, *SchalterTextAendernPanelAUS;
  QToolButton *SchalterTextAendernFarbeSpeedB, *SchalterTextAendernFarbeButonSpeedB,
      *SchalterTextAendernPictureButonSpeedB;
  QPushButton *SchalterOKButton, *SchalterAbbrechenButton, *SchalterLoeschenButton;
  TSchalterBildPanel *PicturePanel;

  // The accessory list: "0" and 1..Anzahl.
  void MagnetArtListeFuellen(int Anzahl);
  // Shows the switch's kind, caption, accessory, colour and picture, placed at the switch's +40,
  // +10, on top; SchalterArt and SchalterBildNr take the switch's kind and picture.
  void Oeffnen(TSchalterElement &Schalter);

  void SchalterAuswahlRadioButtonTasterClick();
  void SchalterAuswahlRadioButtonANAUSClick();
  void SchalterEditChange();
  void SchalterTextAendernFarbeSpeedBClick();
  void SchalterTextAendernFarbeButonSpeedBClick();
  void SchalterTextAendernPictureButonSpeedBClick();
  void SchalterBildAuswahlClick(int Tag);
  void SchalterTextAendernPanelANClick();
  void SchalterTextAendernPanelAUSClick();
  void SchalterOKButtonClick();
  void SchalterAbbrechenButtonClick();
  void SchalterLoeschenButtonClick();

  // The dialog created last and still alive, nullptr when none.
  static TSchalterDialog *Aktuell();

private:
  void Schliessen();
  const TKalvatronBildListe &FBilder;
};
