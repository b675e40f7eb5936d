#pragma once
// The vehicle database window: the tree of folders and articles (VST, over TFahrzeugBaum) on the
// left, the tool bar with save, new and delete for articles and folders, debug, help and close,
// the menu bar, the two choice panels for a new article and a new folder, and the tree's popup
// menu. On the right the header panel of the selected article (AdressePanel, with the preview
// locomotive panel FormZug) and its five tabs (PageControl1: "Fahrzeug Info", "Dekoder Info",
// "Funktionen", the hidden "Fur Homepage", "Verkaufen").
//
// The edits of the shown article (AktuellerFahrzeugDatensatz) live in the controls until
// FahrzeugUbernehmen takes them back into the record. Only the user's own signals (textEdited,
// itemClicked, clicked) mark the data changed; filling the controls in FahrzeugAnzeigen does not.
//
// Threading: main thread only.

#include "core/Nachrichten.h"
#include "fahrzeuge/FahrzeugDatenbank.h"

#include "core/BildListen.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTreeView>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QTextEdit;
class TLokBildAnzeige;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TZug;
class QAbstractItemView;
struct TStationsLok;

// The shown record (none while a folder or nothing is selected) and whether it was edited since
// the last save.
extern TFahrzeugDaten *AktuellerFahrzeugDatensatz;
extern bool FahrzeugDatenGeaendert;
// The help topic of the window's help button: 2001 after creation, 2020 after a show with a
// filled tree, 2040/2060/2080 for the tabs "Fahrzeug Info", "Dekoder Info", "Funktionen"; the main
// window sets it through FahrzeugDienst().FahrzeugHilfeKontextSetzen.
extern qint32 FahrzeugHilfeKontext;

// The date in the first line of the sales lists: the system's short date, or the one a test fixed
// (empty: today again).
QString ArtikelListenDatum();
void ArtikelListenDatumFestlegen(const QString &Datum);
// The four sales lists of a tree, line by line (file names below ProgrammPfad in the same order:
// ArtikelListenDateien). A CSV name that holds ";" or a double quote is quoted, one that starts
// like a formula gets a leading "'".
enum class TArtikelListe { ZuVerkaufenTxt, VerkauftTxt, ZuVerkaufenCsv, VerkauftCsv };
QString ArtikelListenDatei(TArtikelListe Liste);
QStringList ArtikelListenZeilen(const TFahrzeugBaum &Baum, TArtikelListe Liste, const QString &Datum);
QString CsvFeld(const QString &Text);

// Marks the shown article changed when the user clicks into the control it watches.
class TKlickMarkiert : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *Ziel, QEvent *e) override;
};

// The folder of an article's pictures: ProgrammPfad + "Artikel" in the vehicle-database-only
// mode, otherwise VerzeichnisLokBilder for a "Lok" and VerzeichnisWagenBilder for every other kind.
QString FahrzeugBildOrdner(const QString &Art);

// A picture of the function-icon chooser: 20 x 20, its Tag the icon's off number; a click with
// the left button reports it.
class TFunktionsBild : public QLabel {
  Q_OBJECT
public:
  TFunktionsBild(QWidget *Eltern, int Tag, const QPixmap &Bild);
  int Tag() const { return FTag; }
  // The picture without the chooser's frame.
  const QPixmap &Grundbild() const { return FGrundbild; }
signals:
  void Gewaehlt(TFunktionsBild *Bild);

protected:
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  int FTag;
  QPixmap FGrundbild;
};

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
  QToolButton *DebugSpeedButton;
  QToolButton *SpeedBHilfe;      // "Help overview"
  QToolButton *CloseSpeedBtn;
  QMenuBar *MainMenu1;
  QAction *QuendrixBeendenMenu;  // "Quendrix Beenden"
  QMenu *EigenschaftenMenu;      // "Eigenschaften"
  QMenu *ListenMenu;             // "Listen"
  TFahrzeugBaumAnsicht *VST;
  TFahrzeugBaum *VSTModell;
  QFrame *AdressePanel;
  QTabWidget *PageControl1;
  TZug *FormZug = nullptr;       // preview locomotive panel on AdressePanel
  // Header panel
  QLineEdit *LoknameEdit;        // "Name": Name
  QLineEdit *LoknameEdit2;       // "Lokname": LokName
  QLineEdit *LokBildNameEdit;    // Bild
  QToolButton *BildAendernSpeedBtn; // "Bild Aendern"
  QPushButton *BitBtn1;          // opens the picture editor; created hidden and never shown
  TLokBildAnzeige *LokDatenbankLokImage;
  QLabel *LokBildExistLabel;     // "<picture> Existiert nicht"
  QLabel *LabelAdresse;
  QListWidget *AdresseListBox;   // Adresse
  QLabel *LabelMaxSpeed;
  QListWidget *MaxSpeedListBox;  // MaxSpeed, only for a "Lok"
  QListWidget *LokWagenListBox;  // Art
  QListWidget *FahrstufenListbox; // Fahrstufen
  QLineEdit *EditEcosID;         // "ID in Zentrale": EcosID
  // Tab pages, in page order (the index is the page's position, the hidden page included)
  QWidget *TabSheetLokInfo;      // 0 "Fahrzeug Info"
  QWidget *TabSheetDekoder;      // 1 "Dekoder Info"
  QWidget *TabSheetFunktionen;   // 2 "Funktionen"
  QWidget *TabSheetHomepage;     // 3 "Fur Homepage", hidden until Ctrl+F
  QWidget *TabSheetVerkaufen;    // 4 "Verkaufen"
  // "Fahrzeug Info"
  QTextEdit *LokInfo;            // field LokInfo
  QLabel *ZugArtLabel;
  QListWidget *ZugArtListBox;    // ZugArt, only for a "Lok"
  QCheckBox *CheckBoxOVP;        // OVP
  QCheckBox *CheckBoxSchrank;    // ImSchrank
  QLineEdit *FahrzeugInfoDateiEdit; // FahrzeugInfoDatei
  QToolButton *FahrzeugInfoDateiSpeedB;
  QToolButton *FahrzeugInfoDateiAnsehenSpeedB;
  QLineEdit *EpocheEdit;         // Epoche, hidden
  // "Fur Homepage" (FahrzeugHomepage.cpp)
  QFrame *PanelHomePage = nullptr;
  QListWidget *HtmldateiListBox;   // "Html Datei": HtmlDatei, the twelve categories
  QLineEdit *HtmlPrioritatEdit;    // "Priorität (1-5)": HtmlPrioritat, a whole number 0..255
  QLineEdit *HtmlHerstellerEdit;   // "Überschrift": HtmlHersteller
  QLineEdit *htmlInfoEdit;         // "Info": HtmlInfo
  QLineEdit *HtmlDatenbankEdit;    // DatenbankLink1
  QLineEdit *HtmlSpurNEdit;        // "Spur N": DatenbankLink2
  QLineEdit *Html1zu160Edit;       // "1:160": DatenbankLink3
  QToolButton *HtmlDatenbankSpeedButton, *HtmlSpurNSpeedButton, *Html1zu160SpeedBtn; // open the link
  QPushButton *HtmlDateienerstellenBtn; // "Html Dateien erstellen"
  QToolButton *HtmlAnsehenBtn;          // "Html Seite Ansehen"
  QToolButton *SpeedBDateiSchreiben;    // "Liste in Txt Datei"
  QToolButton *SpeedButtonBildGross;    // "Bild Aendern": the large picture
  TLokBildAnzeige *HtmlImage;           // 160 x 40, the article's picture
  QLineEdit *LokBildGrossnameEdit; // BildGross
  TLokBildAnzeige *ImageBildgross = nullptr;
  // "Verkaufen"
  QLineEdit *PreisEdit;          // "Preis in €": Preis
  QLineEdit *VerkaufpreisEdit;   // "Verkaufpreis in €": Verkaufpreis
  QCheckBox *CheckBoxVerkauft;   // Verkauft
  QCheckBox *CheckBoxZuVerkaufen; // ZuVerkaufen
  QLineEdit *BilderNameEdit;     // BilderName
  // Sales lists, view filters and price sums
  QAction *ListenMenuZuVerkaufentxt;  // "Zu verkaufen - Asci Datei"
  QAction *ListenMenuVerkaufttxt;     // "Verkauft - Asci Datei"
  QAction *ListenMenuZuVerkaufencsv;  // "Zu verkaufen - Excel CSV"
  QAction *ListenMenuVerkauftcsv;     // "Verkauft - Excel CSV"
  QAction *ListenMenuAllesVerkaufen;  // "Alles verkaufen"
  QAction *VerkauftenichtanzeigenMenu;
  QAction *ZuVerkaufenMenu;
  QToolButton *VersteckenButton;
  QToolButton *PreisSpeedBn;
  QFrame *PreisPanel;
  QLabel *LokPreisLabel;
  QLabel *WagenPreisLabel;
  QLabel *RollmaterialPreisLabel;
  // The sales-picture chooser and browser on "Verkaufen"
  QToolButton *BildeAuswahlSpeedButton; // "Bild Aendern"
  QPushButton *BilderButton;            // "Bilder anzeigen"
  QFrame *BilderPanel;
  QLabel *BildLabel;
  QListWidget *BilderListe;
  TLokBildAnzeige *BilderImage;
  // The folder (with its trailing "/"), the name stem and the extension of the last search.
  QString BilderOrdner, BilderStamm, BilderEndung;
  // "Dekoder Info"
  QFrame *PaneldekoderInfo;
  QListWidget *LokdatenformatListbox;  // Lokdatenformat: "DCC", "MOTOROLA", "MFX", "CX1"
  QFrame *MotorolaFolgeadressePanel;   // visible exactly for MOTOROLA
  std::array<QListWidget *, 4> FolgeadresseListBox{}; // [1..3]: Folgeadresse1..3, "200".."255"
  QLineEdit *LokDecoderEdit;           // DekoderName
  QListWidget *LokDecoderListBox;      // the decoder names of the whole tree
  QLineEdit *LokDecoderInfoEdit;       // DekoderInfo
  std::array<QLineEdit *, 3> LokDecoderInfoDateiEdit{};       // [1], [2]: DekoderInfoDatei1/2
  std::array<QToolButton *, 3> LokDecoderInfoDateiSpeedB{};    // choose, Tag 1/2
  std::array<QToolButton *, 3> LokDecoderInfoDateiSehenSpeedB{}; // view, Tag 1/2
  // "Funktionen"
  QFrame *PanelFunktionen;
  QCheckBox *CheckBoxFunktionen9_16;
  QFrame *PanelF1_F8;
  QFrame *PanelF9_F16;
  std::array<QGroupBox *, 5> FunktionenGroupBox{}; // [1..4]: F1-4, F5-8, F9-12, F13-16
  std::array<QCheckBox *, 17> FunktionCheckBox{};  // [1..16]: CheckBox1..16
  std::array<QLineEdit *, 17> FunktionEdit{};      // [1..16]: Edit1..16, no "/" typed
  std::array<QToolButton *, 17> SpeedButtonF{};    // [1..16]: SpeedButtonF1..16, Tag n
  QFrame *FuntionsPanel;                           // the chooser's 100 pictures
  QGroupBox *FunktionsIconsGroupBox;               // "Funktions Icons", hidden
  std::array<QToolButton *, 3> FunktionsIconsSpeedB{};
  QAction *FunktionsIconsAuswahlenMenu;            // "Funktions Icons Auswahlen"
  // Function icons: the icon numbers of F1..F16 being edited (0 none), the F button the chooser
  // sets (0 none), the copy of the settings window's sheet, the icons' names, the window's list
  // (picture 0 blank, 2n-1 / 2n icon n off / on) and the chooser's pictures in creation order.
  std::array<qint32, 17> FunktionIconNr{};
  qint32 GewaehlteFunktion = 0;
  QImage FunktionsIconKopie;
  std::array<QString, 51> FunktionsIconNamen;
  TKalvatronBildListe LokFunktionenIamegeList{20, 20};
  QList<TFunktionsBild *> FunktionsBilder;

  // The info file's view button glyphs: 0 a PDF file, 1 a picture file.
  QList<QPixmap> InfoDateiImageList;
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
  // The picture folder of the kind selected in LokWagenListBox (FahrzeugBildOrdner).
  QString GewaehlterBildOrdner() const;
  // Shows a record in the header panel, the tabs and the preview panel; with none only the
  // remembered tab and the preview's colour are restored. Marks nothing changed.
  virtual void FahrzeugAnzeigen(TFahrzeugDaten *Satz);
  // Takes the controls back into the record: first every number field is checked (a bad one
  // gives the error box and nothing is taken), then the fields, the thumbnails, the live panel of
  // a "Lok" (the panel whose ZugNr is the record's FahrzeugID), and after a change of kind the
  // save and the restart. False when the calling action must not go on (a bad number, or the
  // restart); true with no record.
  virtual bool FahrzeugUbernehmen(TFahrzeugDaten *Satz);
  // The decoder and function tabs: built, shown from a record, taken into it.
  void FunktionsIconNamenSetzen();
  void FunktionsIconsErstellen();
  void FunktionsIconMarkieren(int n);
  void FunktionsIconGewaehlt(TFunktionsBild *Bild);
  void FunktionenGruppenBeschriften();
  // LokDecoderListBox := every non-empty DekoderName of the tree once, in tree order.
  void DekoderListeErstellen();
  // View an info file by the button's Tag (1, 2: decoder files, 3: FahrzeugInfoDatei).
  void LokDecoderInfoDateiSehenSpeedBClick(int Tag);
  void ImageBildgrossClick();
  void LokdatenformatListboxClick();
  void LokDecoderEditExit();
  void LokDecoderListBoxClick();
  void LokDecoderInfoDateiEditMouseDown(int Tag, Qt::MouseButton Taste);
  void LokDecoderInfoDateiSpeedBClick(int Tag);
  void CheckBoxFunktionen9_16Click();
  void SpeedButtonFMouseDown(int Tag, Qt::MouseButton Taste);
  void SpeedButtonFClick(int Tag);
  void FunktionsIconsAuswahlenMenuClick();
  void FunktionsIconsSpeedBClick(int Tag);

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
  // The save of the tree (used by every action that saves).
  void SpeedBSaveClick();
  // The save button itself: the shown article is taken over first, then the tree is saved.
  void SpeedBSaveKnopfClick();
  void SpeedBHelpClick();
  void DebugSpeedButtonClick();
  // Ctrl+F: the tab "Fur Homepage" and its panel are shown or hidden again.
  void FormKeyDown(int Taste, Qt::KeyboardModifiers Umschalter);
  void PageControl1Change(int Seite);
  void AdresseListBoxClick();
  void LokWagenListBoxClick();
  void FahrzeugInfoDateiSpeedBClick();
  // Chooses the article's picture: only the file's name goes into LokBildNameEdit; the preview
  // shows it when it lies in the kind's picture folder; the thumbnails are rebuilt. Marks the
  // data changed, chosen or not.
  void BildAendernSpeedBtnClick();
  // Hands LoknameEdit2 to the picture editor as its proposed name and shows the editor.
  void BitBtn1Click();
  void FahrzeugInfoDateiEditMouseDown(Qt::MouseButton Taste);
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
  // Writes one sales list; an error box names the file and the reason when it cannot be written.
  bool ArtikelListeSchreiben(TArtikelListe Liste);
  // Every unsold node below level 0 is marked for sale; then the tree is saved.
  void ListenMenuAllesVerkaufenClick();
  void VerkauftenichtanzeigenMenuClick();
  void VersteckenButtonClick();
  void ZuVerkaufenMenuClick();
  void PreisSpeedBnClick();
  // A file-open dialog in Artikel/Bilder; the chosen file's full path goes into BilderNameEdit.
  void BildeAuswahlSpeedButtonClick();
  // Lists every file of the edit's folder whose name is the stem, anything, the extension.
  void BilderButtonClick();
  void BilderListeClick();
  // Hides the picture browser (a new node was selected).
  void VerkaufBilderVerstecken();
  // The homepage tab: the selected category (-1: none); writing its page into the homepage folder's
  // "info" (false when nothing was written); opening that page; writing its price list into Data
  // (false when nothing was written); choosing the large picture; opening link 1..3 (an http(s)
  // address, else or when the shell fails that database's start page).
  int GewaehlteHomepageKategorie() const;
  bool HtmlDateienerstellenBtnClick();
  void HtmlAnsehenBtnClick();
  bool SpeedBDateiSchreibenClick();
  void SpeedButtonBildGrossClick();
  void HtmlLinkSpeedButtonClick(int Nr);
  // The picture controls of the homepage tab fill the tab's height.
  void HomepageBilderAnordnen();

  // Station link (FahrzeugVerbinden.cpp): the header's LokVerbindenButton opens LokVerbindenPanel,
  // whose view LokVerbindenVST shows the station's locomotive list (StationsLokDienst.h) while it
  // is open; a click there fills the panel, OK takes the clicked loco over into the controls.
  QPushButton *LokVerbindenButton = nullptr;
  QFrame *LokVerbindenPanel = nullptr;
  QLabel *LokVerbindenLabel = nullptr, *LokIDNeuLabel = nullptr, *LokNameNeuLabel = nullptr;
  QLabel *AdresseLabel = nullptr, *LokAdresseNeuLabel = nullptr;
  QLabel *FahrstufenLabel = nullptr, *LokFahrstufenNeuLabel = nullptr;
  QLabel *LokProtLabel = nullptr, *LokProtokolNeuLabel = nullptr;
  QLabel *LokECOSFunktionenLabel = nullptr;
  QListWidget *LokECOSFunktionenListBox = nullptr;
  QPushButton *LokVerbindenOKButton = nullptr, *LokVerbindenAbbrechenButton = nullptr;
  QAbstractItemView *LokVerbindenVST = nullptr;
  // The sort buttons of a station that sorts its list (id, name, address).
  QPushButton *LokVerbindenSortierenIDBtn = nullptr, *LokVerbindenSortierenNameBtn = nullptr,
              *LokVerbindenSortierenAddrBtn = nullptr;
  void LokVerbindenErstellen();
  void LokVerbindenButtonClick();
  void LokVerbindenOKButtonClick();
  void LokVerbindenAbbrechenButtonClick();
  void LokVerbindenFunktionenLeeren();
  // A station locomotive clicked in the panel's view.
  void StationsLokGewaehlt(const TStationsLok &Lok);
  // The panel's view lets go of the station's list (cancel, OK, closing the window).
  void LokVerbindenLoesen();
  void NachrichtEmpfangen(const TNachricht &N) override;
  // WM_LOKECOSID (wParam station object id, lParam address): each train with that address whose
  // EcosID reads as that number is confirmed with WM_LOKECOSID_OK to every window and marked
  // linked (ZugVerbunden).
  void MessageRecieveLOKECOSID(const TNachricht &N);

protected:
  bool eventFilter(QObject *Ziel, QEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  // Laid out for its content's size: the content keeps the size the window was drawn for.
  QSize InhaltMindestGroesse() const override { return VorgegebeneGroesse(); }
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

private:
  void StartDatenbankOeffnen();
  // the tool bar (its buttons in a row), the panels that ask for a new vehicle and for a new folder
  void WerkzeugleisteErstellen();
  void NeuPanelErstellen();
  void NeuDirPanelErstellen();
  void ArtikelSeitenErstellen();
  // the header panel and the info and sale pages, each its controls in creation order
  void KopfPanelErstellen();
  void InfoSeiteErstellen();
  void VerkaufenSeiteErstellen();
  void BildKnoepfeErstellen();
  void BildErstellenTextSetzen(const QString &Name);
  void Geaendert();
  void InfoDateiKnopfSetzen();
  // A view button's glyph rule: enabled with a name; the PDF or picture glyph by its extension.
  void SehenKnopfSetzen(QToolButton *Knopf, const QString &Datei);
  bool DekoderEreignis(QObject *Ziel, QEvent *e);
  void DekoderSeitenErstellen();
  // the decoder tab, the functions tab and the icon sets' group, each its controls in creation order
  void DekoderInfoSeiteErstellen();
  void FunktionenSeiteErstellen();
  void FunktionsIconsGruppeErstellen();
  void AenderungMelden(QLineEdit *e);
  void VerkaufErstellen();
  void VerkaufBilderErstellen();
  void HomepageErstellen();
  void HomepageAnzeigen(const TFahrzeugDaten &d);
  void HomepageUebernehmen(TFahrzeugDaten &d);
  // Every node's record in tree order, the tree's repainting suspended meanwhile.
  QList<const TFahrzeugDaten *> BaumDaten() const;
  // The start folder of the large-picture dialog (kept for "Suche").
  QString FBildGrossStartOrdner;
  // Hides the nodes for which Verstecken says so, shows every other one.
  void KnotenSichtbarSetzen(const std::function<bool(const TFahrzeugKnoten &)> &Verstecken);
  void DekoderAnzeigen(const TFahrzeugDaten &d);
  void DekoderUebernehmen(TFahrzeugDaten &d);
  void FunktionsKnoepfeSetzen();
  bool ZahlenPruefen();
  void LivePanelAktualisieren(const TFahrzeugDaten &d);
  void FormResize();
  void SeiteZeigen(int Seite);
  int Oben() const; // height of the menu bar above the client area
  void Anordnen();
  void PlatzhalterZeichnen();
  void ArtikelAnzeigen(TFahrzeugKnoten *Knoten);
  void KnotenEntfernt(TFahrzeugKnoten *Knoten);
  QPixmap Platzhalter(const QString &Art, bool NurLokOderWagen) const;
  int FAktiveSeite = 0;
  bool FStartDatenbankGeoeffnet = false;
  bool FSchliessenLaeuft = false;
  bool FAnzeigen = false;      // FahrzeugAnzeigen fills the controls
  bool FSeiteSetzen = false;   // the window chooses the tab itself
  bool FAuswahlZurueck = false; // the tree's selection is put back, not chosen by the user
  // The filters' states: false shows everything (the next use filters).
  bool FVerkaufteMenuVersteckt = false;
  bool FVerkaufteKnopfVersteckt = false;
  bool FNurZuVerkaufen = false;
};

extern TFahrzeugForm *FahrzeugForm;
