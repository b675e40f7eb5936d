#pragma once
// The vehicle database window: the tree of folders and articles (VST, over TFahrzeugBaum) on the
// left, the tool bar with save, new and delete for articles and folders, the two choice panels
// for a new article and a new folder, and the tree's popup menu. The header panel and the tabs of
// the selected article (AdressePanel, PageControl1) are filled by the article pages.
//
// Threading: main thread only.

#include "core/Nachrichten.h"
#include "fahrzeuge/FahrzeugDatenbank.h"

#include <QPixmap>
#include <QTreeView>

class QFrame;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TZug;

// The shown record (none while a folder or nothing is selected) and whether it was edited since
// the last save.
extern TFahrzeugDaten *AktuellerFahrzeugDatensatz;
extern bool FahrzeugDatenGeaendert;

// The tree control: folders' names are edited in place; nodes are moved by dragging them inside
// the tree (above a node: before it, below: after it, onto it: as its first children, by the
// level rules of TFahrzeugBaum::Verschieben). Any other drop only says that it is not supported.
class TFahrzeugBaumAnsicht : public QTreeView {
  Q_OBJECT
public:
  explicit TFahrzeugBaumAnsicht(QWidget *Eltern = nullptr);
  TFahrzeugBaum *Baum() const;

  // Where a drop at Punkt (in the row's rectangle Zeile) lands: the top and bottom margins mean
  // before and after, the middle onto the node.
  static TAblage AblageFuer(const QRect &Zeile, const QPoint &Punkt);
  // The drop handler: a move inside the tree (Quelle this tree, our node data), else the message.
  void VSTDragDrop(QDropEvent *e);

protected:
  void dragEnterEvent(QDragEnterEvent *e) override;
  void dragMoveEvent(QDragMoveEvent *e) override;
  void dropEvent(QDropEvent *e) override;
};

class TFahrzeugForm : public TFenster {
  Q_OBJECT
public:
  TFahrzeugForm();
  ~TFahrzeugForm() override;

  // ---- controls
  QFrame *PanelSpeedButton;
  QToolButton *SpeedBSave;       // "Lokdatenbank Speichern"
  QToolButton *NewSpeedBtn;      // "Neue Lok oder Wagen hinzufügen"
  QToolButton *DeleteSpeedBtn;   // "Fahrzeug Lösschen"
  QToolButton *NeuDirSpeedBtn;   // "Neues Verzeichnis anlegen"
  QToolButton *DeleteDirSpeedB;  // "Verzeichnis Lösschen"
  TFahrzeugBaumAnsicht *VST;
  TFahrzeugBaum *VSTModell;
  QFrame *AdressePanel;
  QTabWidget *PageControl1;
  TZug *FormZug = nullptr;       // preview locomotive panel on AdressePanel
  QFrame *PanelLokOderWagen;
  QRadioButton *NeueLokRadioButton;    // "Neue Lok einfügen"
  QRadioButton *NeuerWagenRadioButton; // "Neuer Wagen einfügen"
  QPushButton *ErstellenBtn;
  QPushButton *AbbrechenBtn;
  QFrame *NeuDirPanel;
  QLineEdit *NeuDirNameEdit;
  QPushButton *NeuDirErstellenBtn;
  QPushButton *NeuDirAbbrechenBtn;
  QMenu *PopupMenu1;
  QAction *VSTPopupMenuKopieren;   // "Kopieren"
  QAction *VSTPopupMenuLoesschen;  // "Lösschen"
  QAction *alleslosschenMenu;      // "alles losschen", kept hidden

  // Thumbnails of the articles (80 x 20; image 0 the reduced loco placeholder) and the
  // placeholders for a missing picture (160 x 40) by kind.
  QList<QPixmap> imagelist20x80;
  QPixmap ImageKeinlok, ImagekeinWagen, ImageKeinElektronik, ImageKeinDigital, ImageKeinZubehor,
      ImageKeinGleismaterial, ImageKeinSignal;

  // ---- operations used by other parts
  // Empties the tree and loads the database file into it; on a damaged file the user is told
  // (message and log book) and that file is not written over in this run. False when the file
  // could not be loaded (a missing file: no message).
  bool DatenbankLaden(const QString &Datei);
  // The files a save writes: in the vehicle-database-only mode Data/StartDatenbankDatei, and only
  // once the window's first show has opened that database (before it the tree holds nothing of
  // that file); otherwise FahrzeugDatenbankDatei and then the project's own Fahrzeuge20.lda.
  QStringList SpeicherZiele() const;
  // The database of the vehicle-database-only mode: Data/StartDatenbankDatei; empty when the name
  // from the command line is not one plain file name.
  static QString StartDatenbankPfad();
  // The vehicle-database-only mode's database has been opened (or found missing with its
  // template) by the show.
  bool StartDatenbankGeoeffnet() const { return FStartDatenbankGeoeffnet; }
  // Writes the tree to those files (the second only after the first); false when a file was not
  // written. Melden false: a save refused because of a failed load is only logged.
  bool DatenbankSpeichern(bool Melden);
  // Rebuilds imagelist20x80 and every article's BildIndex from the pictures; saves in the
  // normal mode.
  void ImageListErstellen();
  // Shows a record in the article pages, and takes them back into it (the article pages).
  virtual void FahrzeugAnzeigen(TFahrzeugDaten *Satz);
  virtual void FahrzeugUbernehmen(TFahrzeugDaten *Satz);
  // The focused node, or null.
  TFahrzeugKnoten *FokusKnoten() const;
  void FokusSetzen(TFahrzeugKnoten *Knoten);

  // ---- handlers
  // Runs on every show that is not a restore from the task bar.
  void FormShow();
  // Leaving the window (also the window system's close box): in the vehicle-database-only mode
  // it ends the program after asking; otherwise, after asking, it saves what was changed, hides
  // the window and gives the start window and the main window back.
  void CloseSpeedBtnClick();
  void SpeedBSaveClick();
  void NewSpeedBtnClick();
  void AbbrechenBtnClick();
  void ErstellenBtnClick();
  void DeleteSpeedBtnClick();
  void NeuDirSpeedBtnClick();
  void NeuDirAbbrechenBtnClick();
  void NeuDirErstellenBtnClick();
  void DeleteDirSpeedBClick();
  void alleslosschenMenuClick();
  void VSTClick();
  void VSTPopupMenuKopierenClick();
  void VSTPopupMenuLoesschenClick();

protected:
  void resizeEvent(QResizeEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

private:
  void StartDatenbankOeffnen();
  void Anordnen();
  void PlatzhalterZeichnen();
  void ArtikelAnzeigen(TFahrzeugKnoten *Knoten);
  void KnotenEntfernt(TFahrzeugKnoten *Knoten);
  QPixmap Platzhalter(const QString &Art, bool NurLokOderWagen) const;
  int FAktiveSeite = 0;
  bool FStartDatenbankGeoeffnet = false;
  bool FSchliessenLaeuft = false;
};

extern TFahrzeugForm *FahrzeugForm;
