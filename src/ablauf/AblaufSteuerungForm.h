#pragma once
// The sequence editor (AblaufSteuerungForm, caption "Ablauf Steuerung ", 1182 x 698, always on
// top): the tree AblaufSteuerungVST of programs (level 0) and their tasks (level 1), a view over
// AblaufSteuerungEditor.Baum through TAblaufBaumModell, the menu bar AblaufSteuerungMenuPanel with
// its commands, the new-program and rename panels, and below the tree the task panel
// AblaufSteuerungAufgabePanel that edits one task at a time (AblaufSteuerungAufgabePanel.cpp).
//
// Changed marks: AblaufSteuerungEditor.DatenGeaendert is the whole ("not yet in the file").
// Creating, renaming, deleting, moving, copying, ticking, toggling Weiter, in-place edits and
// panel edits set it; only Open_AblaufSteuerung and Save_AblaufSteuerung clear it. The panel
// keeps its own part (PanelGeaendert): filling the panel from a task clears only that part, and
// the questions about the shown task ("Daten wurden geändert. Speichern ?", "Aufgabe wurde
// geändert. Speichern ?") are asked when the panel holds edits. Every save of the window first
// copies the panel's edits into the shown task.
//
// The file operations tell the window through TAblaufDienst (ablauf/AblaufDienst.h), which the
// window installs for its lifetime: after Open_AblaufSteuerung the tree is shown anew and the
// command states follow, after Save_AblaufSteuerung the save command is disabled.
//
// Threading: main thread only.

#include "ablauf/AblaufDienst.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "core/Nachrichten.h"

#include <QList>
#include <QTreeView>

class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QValidator;
class TAblaufBaumModell;
class TLokBildAnzeige;

// The tree control: a drop of its own nodes moves them (copies them with the copy action)
// through the model; a drop from anywhere else only says it is not implemented. Over the fourth
// column the cursor is the pointing hand.
class TAblaufSteuerungVST : public QTreeView {
  Q_OBJECT
public:
  explicit TAblaufSteuerungVST(QWidget *Eltern = nullptr);
  TAblaufBaumModell *Modell() const;

  // The mouse is over a node in the column "Weiter ohne warten".
  bool MausInWeiterSpalte = false;
  // Every drag-over (the editor marks the programs changed).
  std::function<void()> BeimZiehen;

  // The drop handler (AblaufSteuerungVSTDragDrop).
  void AblaufSteuerungVSTDragDrop(QDropEvent *e);

protected:
  void dragEnterEvent(QDragEnterEvent *e) override;
  void dragMoveEvent(QDragMoveEvent *e) override;
  void dropEvent(QDropEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;
};

class TAblaufSteuerungForm : public TFenster, private TAblaufDienst {
  Q_OBJECT
public:
  TAblaufSteuerungForm();
  ~TAblaufSteuerungForm() override;

  // ---- Controls
  QMenuBar *MainMenu1;
  QMenu *MenuProgramme, *MenuAufgaben;
  QAction *NeuesProgrammAction, *ProgrammLoeschenAction, *ProgrammNameAendernAction;
  QAction *NeueAufgabeAction, *AufgabeLoeschenAction, *AufgabeNameAendernAction, *AufgabeTestenAction;
  QAction *BeendenAction;
  QFrame *AblaufSteuerungMenuPanel;
  QToolButton *AblaufSteuerungNewSpeedB, *AblaufSteuerungDeleteSpeedB, *AblaufSteuerungNeuAufgabeSpeedB,
      *AblaufSteuerungDeleteAufgabeSpeedB, *AblaufSteuerungSaveSpeedB, *AblaufSteuerungExitSpeedB,
      *SpeedBHaltestellenHilfe;
  QLabel *AblaufSteuerungProgrammNameInfo, *AblaufSteuerungAufgabeNameInfo, *AblaufSteuerungAufgabeInfoInfo;
  QLabel *AblaufSteuerungAufgabeOKImage;
  QCheckBox *IconImageAn;
  TAblaufSteuerungVST *AblaufSteuerungVST;
  TAblaufBaumModell *Modell;

  // New-program panel and rename panel.
  QFrame *AblaufSteuerungNameNeuPanel;
  QLineEdit *AblaufSteuerungNameNeuEdit;
  QPushButton *AblaufSteuerungNameNeuOKButton;
  QToolButton *AblaufSteuerungNameNeuExitSpeedB;
  QFrame *AblaufSteuerungNameAndernPanel;
  QLineEdit *AblaufSteuerungNameAndernEdit;
  QPushButton *AblaufSteuerungNameAndernOKButton;
  QToolButton *AblaufSteuerungNameAndernExitSpeedB;

  // ---- The task panel
  QFrame *AblaufSteuerungAufgabePanel;
  QList<QRadioButton *> AblaufSteuerungAufgabeRadioGroup; // one per task type
  QButtonGroup *FTypGruppe;
  QLineEdit *AblaufSteuerungAufgabeDelayEdit;
  QToolButton *DelayUpSpeedB, *DelayDownSpeedB;
  QListWidget *AblaufSteuerungAufgabeMagArtAnKontaktNrListbox;
  QListWidget *AblaufSteuerungAufgabeMagnetArtNrListbox;
  QToolButton *AblaufSteuerungAufgabeMagArtSpeedBGerade, *AblaufSteuerungAufgabeMagArtSpeedBAbbiegen,
      *AblaufSteuerungAufgabeMagArtSpeedBAn, *AblaufSteuerungAufgabeMagArtSpeedBAus;
  QLabel *AblaufSteuerungAufgabeGeradeAbbiegenLabel;
  TLokBildAnzeige *AblaufSteuerungAufgabeLokImage;
  QLabel *AblaufSteuerungAufgabeLokNameLabel;
  QListWidget *AblaufSteuerungAufgabeLokListbox;
  QListWidget *AblaufSteuerungAufgabeFunktionListBox;
  QListWidget *AblaufSteuerungAufgabeLokFunktionONOFFListbox;
  QListWidget *AblaufSteuerungAufgabeHaltestelleListbox;
  QListWidget *AblaufSteuerungAufgabeFahrstrasseListbox;
  QToolButton *AblaufSteuerungAufgabeHaltestelleSpeedBLinks, *AblaufSteuerungAufgabeHaltestelleSpeedBRechts;
  QLabel *AblaufSteuerungAufgabeLinksRechtsLabel;
  QListWidget *AblaufSteuerungAufgabeZuKontaktNrListbox;
  QListWidget *AblaufSteuerungAufgabeSpeedListbox;
  QFrame *AblaufSteuerungAufgabeZielDelayPanel;
  QLabel *AblaufSteuerungAufgabeZielDelayLabel;
  QLineEdit *AblaufSteuerungAufgabeZielDelayEdit;
  QToolButton *ZielDelayUpSpeedB, *ZielDelayDownSpeedB;
  QLineEdit *AblaufSteuerungAufgabeSoundEdit;
  QToolButton *AblaufSteuerungAufgabeSoundAuswahlBtn, *AblaufSteuerungAufgabeSoundTestlBtn;
  QListWidget *AblaufSteuerungAufgabeSoundListBox;
  QCheckBox *WartenCheckBox;

  // ---- Editor state
  // The task whose values the panel shows (none: nullptr).
  TAblaufKnoten *AktuelleAufgabe = nullptr;
  TAblaufSteuerungData *AktuelleAufgabeDaten() const;
  // The panel holds edits not yet copied into the shown task.
  bool PanelGeaendert = false;
  // Hidden state of the panel: position 0..3, side 0/1, and the number behind each entry of the
  // stop, route and sound-output lists.
  qint32 Stellung = 0;
  qint32 Seite = 0;
  QList<qint32> HaltestelleIDListe, FahrstrasseIDListe, SoundNrListe;

  // ---- Commands
  void AblaufSteuerungNewSpeedBClick();
  void AblaufSteuerungDeleteSpeedBClick();
  void ProgrammNameAendernClick();
  void AblaufSteuerungNeuAufgabeSpeedBClick();
  void AblaufSteuerungDeleteAufgabeSpeedBClick();
  void AufgabeNameAendernClick();
  void AblaufSteuerungSaveSpeedBClick();
  void AblaufSteuerungExitSpeedBClick();
  void SpeedBHaltestellenHilfeClick();
  void AblaufSteuerungNameNeuOKButtonClick();
  void AblaufSteuerungNameNeuExitSpeedBClick();
  void AblaufSteuerungNameAndernOKButtonClick();
  void AblaufSteuerungNameAndernExitSpeedBClick();

  // A click on a node (AblaufSteuerungVSTClick); Spalte: the column clicked.
  void AblaufSteuerungVSTClick(const QModelIndex &Index);
  // The focused node, nullptr for none.
  TAblaufKnoten *FokusKnoten() const;
  // Focuses and selects a node.
  void KnotenWaehlen(TAblaufKnoten *Knoten);

  // ---- The task panel (AblaufSteuerungAufgabePanel.cpp)
  void DatenNachAblaufSteuerungVST(TAblaufSteuerungData *Daten);
  void DatenNachAufgabePanel(TAblaufSteuerungData *Daten);
  void ZeigeAufgabePanel();
  void ErstelleAufgabeInfo();
  // Fills the pickers (each time the window is shown).
  void AufgabePanelFuellen();
  // Lines up the visible pickers in one row.
  void AufgabePanelAnordnen();
  // Choosing a train or a stop (click in its list).
  void LokListboxClick();
  void HaltestelleListboxClick();
  void PositionSetzen(qint32 Stellung);
  void SeiteSetzen(qint32 Seite);
  void DelayUpClick();
  void DelayDownClick();
  void ZielDelayUpClick();
  void ZielDelayDownClick();
  void SoundAuswahlClick();
  void SoundTestClick();
  void WartenCheckBoxClick();
  // Caption and colour of the wait box from its state.
  void WartenCheckBoxZeigen();
  // The chosen task type (0 when none).
  int AufgabeTyp() const;
  // The number of the function entry: characters 2-3 ("F 3-..." 3, "F12-..." 12); -1 for none.
  static int FunktionsNummer(const QString &Eintrag);

  // ---- Form events
  void FormShow();
  void FormResize();

  // Marks the programs changed (the whole), or the panel (and so the whole).
  void DatenGeaendertSetzen();
  void PanelGeaendertSetzen();

  // TAblaufDienst: the command states after the file operations.
  void EditorNachOeffnen() override;
  void EditorNachSpeichern() override;

protected:
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  // Laid out for its content's size: the content keeps the size the window was drawn for.
  QSize InhaltMindestGroesse() const override { return VorgegebeneGroesse(); }
  void closeEvent(QCloseEvent *e) override;

private:
  // Command states.
  void BefehleErstellt();
  void BefehleProgramm(const TAblaufKnoten *Programm);
  void BefehleAufgabe();
  void SpeichernFreigeben();
  // The panel's edits into the shown task before a save; the task stays the shown one.
  void PanelUebernehmen();
  // Save_AblaufSteuerung after PanelUebernehmen.
  void Speichern();
  // The task panel and the task labels hidden (a program shown, or none).
  void AufgabeVerbergen();
  void NameLabelSetzen(const TAblaufKnoten *Knoten);
  void TickZeigen(bool Zeigen, int X);
  // The task check of a shown task: its labels green or red, the tick beside it or not.
  void PruefMarkenSetzen(const TAblaufSteuerungData &Daten);
  QWidget *PickerBox(const QString &Name, int Breite);
  void MenuBauen();
  void MenuPanelBauen();
  void BaumBauen();
  void NamePanelBauen(const QString &Basis, const QString &Text, QFrame *&Panel, QLineEdit *&Edit, QPushButton *&Ok,
                      QToolButton *&Exit);
  void BefehleVerbinden();
  void AufgabePanelBauen();
  void AufgabeKopfBauen(QValidator *Ziffern);
  void MagnetPickerBauen();
  void LokPickerBauen();
  void FahrstrassenPickerBauen();
  void ZielDelayUndSoundBauen(QValidator *Ziffern);
  void AufgabePanelVerbinden();

  // The panel's edits are dropped (the panel shows another task or none): the whole mark goes
  // back to what the tree holds.
  void PanelTeilLoeschen();
  bool eventFilter(QObject *Ziel, QEvent *e) override;

  TAblaufDienst *FAlterDienst = nullptr;
  bool FBaumGeaendert = false; // the tree holds changes not yet in the file
  bool FNeuPanelOffen = false;
  bool FFuellen = false; // the panel is being filled: its events change nothing
  QList<QWidget *> FPickerBoxen; // the type-dependent pickers in row order
  QWidget *FKontaktBox, *FMagnetBox, *FPositionBox, *FLokBox, *FFunktionBox, *FZustandBox, *FHaltestelleBox,
      *FFahrstrasseBox, *FSeiteBox, *FZuKontaktBox, *FSpeedBox, *FSoundBox, *FSoundAusgabeBox;
};

extern TAblaufSteuerungForm *AblaufSteuerungForm;
