#pragma once
// The train-data editor: how one train runs one route (one TZugDaten) — start, brake and target
// contacts with their delays and speeds, the release contact, turning at the target, five
// follow-up switchings, the sound before departure and the loco function commands — and, on the
// last tab, the route's accessory commands for all trains (the input it shares with the stops
// editor's group box, haltestellen/FurAlleZugeEingabe.h). The stops editor's loco buttons and the
// block display's stop popup set ZugDatenZeiger and FahrstrasseZeiger and call ZugDatenAnzeigen;
// the stops editor reaches it through its seam (TZugDatenEditorAnbindung), which this window
// installs. It lives for the whole run and is only shown and hidden.
//
// Storing (ZugDatenSpeichern) writes the fields into LetzteZugDaten, the data shown last; it
// checks every field first, so an edit that holds no number gives an error box and stores
// nothing. Delays are held to 0..99999 ms (five digits, the width of their columns in the routes
// file and of the KKK-DDDDD lines). A state button of the follow-up tab acts only on the row last
// clicked on that tab; a click elsewhere or a tab change forgets the row. The close writes the
// routes file only when it was read safely in this run (a red log-book line otherwise).
//
// Threading: main thread only.

#include "core/Nachrichten.h"

#include <QPointer>
#include <array>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TFahrstrasse;
class TFurAlleZugeEingabe;
class TLokBildAnzeige;
class TReiterZeilen;
class TZugDaten;
class TZugDatenEditorAnbindung;

// The data shown last: ZugDatenSpeichern writes into them.
extern QPointer<TZugDaten> LetzteZugDaten;
// Tag of the edit or follow-up picture clicked last (0 none).
extern qint32 LetzterEditTag;

class TZugdatenForm : public TFenster {
  Q_OBJECT
public:
  TZugdatenForm();
  ~TZugdatenForm() override;

  // The data shown and the route they belong to; the caller sets both before ZugDatenAnzeigen.
  QPointer<TZugDaten> ZugDatenZeiger;
  QPointer<TFahrstrasse> FahrstrasseZeiger;

  // Shows ZugDatenZeiger of FahrstrasseZeiger (storing the data shown before when they were
  // changed); the caller shows the window.
  void ZugDatenAnzeigen();
  // The window's fields into LetzteZugDaten. False when a field held no number: the error box was
  // shown and nothing was stored.
  bool ZugDatenSpeichern();
  // Rebuilds the line of the last tab / of the function tab.
  void FurAlleZugeStringErstellen();
  void FunktionStringErstellen();
  // The command tab's list from the route's lines for all trains and its three command lists.
  void BefehlListeAnzeigen();
  void FunktionsImageNeuZeichnen();
  void FolgeschaltungImageNeuZeichnen();

  // A track element was picked for a waiting edit: its contact / accessory number.
  void FolgeKontaktGewaehlt(qint32 Kontakt);
  void FolgeMagnetArtGewaehlt(qint32 MagnetArt);
  void FurAlleZugeKontaktGewaehlt(qint32 Kontakt);
  void FurAlleZugeMagnetArtGewaehlt(qint32 MagnetArt);

  // Handlers.
  void SchliessenClick();
  void HilfeClick();
  void LokInfoClick();
  void GebrauchenClick();
  void TabWechsel(int Index);
  void DelayClick(int Tag, int Richtung);
  void RadioGroupClick(int Index);
  void KontaktSpalteClick();
  void StatusButtonClick(int Tag);
  void FolgeBildClick(int Zeile);
  void SoundOeffnenClick();
  void SoundAbspielenClick();
  void FunktionKontaktListeClick();
  void FunktionDelayClick(int Richtung);
  void FunktionNameEditClick();
  void FunktionNameListeClick();
  void FunktionOnOffEditClick();
  void FunktionOnOffListeClick();
  void FunktionHinzufuegenClick();
  void FunktionListeClick();

  // Top panel.
  QFrame *ObenPanel;
  QLabel *ZugDatenLokNameLabel;
  TLokBildAnzeige *ZugDatenLokImage;
  QToolButton *LokInfoButton, *HilfeButton, *SchliessenButton;
  QCheckBox *ZugDatenGebrauchenCheckBox;
  // Contact column.
  QFrame *KontaktPanel;
  QListWidget *ZugdatenKontaktNrListBox;
  QTabWidget *PageControl;
  // The six tab captions, whole, in the rows they need above the pages.
  TReiterZeilen *PageControlReiter;

  // "Start/Brems/Ziel"
  QLineEdit *ZugStartEdit, *ZugBremsEdit1, *ZugBremsEdit2, *ZugBremsEdit3, *ZugZielEdit, *ZugFreigabeEdit;
  QLineEdit *ZugStartDelayEdit, *ZugBremsDelayEdit3, *ZugZielDelayEdit;
  QLineEdit *ZugStartTempoEdit, *ZugBremsTempoEdit1, *ZugBremsTempoEdit2, *ZugBremsTempoEdit3;
  // "+ 500 MSec" / "- 500 MSec", index Tag - 1 (start, third brake, target).
  std::array<QToolButton *, 3> DelayPlusButton{}, DelayMinusButton{};
  QCheckBox *BesetztCheckBox;
  QCheckBox *NachsteFahrstrasseCheckBox; // never shown
  QButtonGroup *FunktionenAmZielGroup;
  std::array<QRadioButton *, 3> FunktionenAmZiel{};

  // "Folgeschaltungen", index row - 1.
  std::array<QLineEdit *, 5> ZugFolgeKontaktEdit{}, ZugFolgeMagnetArtEdit{};
  std::array<QLabel *, 5> FolgeschaltungImage{};
  std::array<QToolButton *, 9> StatusButton{}; // index = tag

  // "Sounds"
  QLineEdit *ZugSoundEdit;
  QToolButton *SoundOeffnenButton, *SoundAbspielenButton;
  QLabel *ZugSoundLangeLabel, *ZugSoundOrtLabel; // hidden

  // "ZugDaten Befehle"
  QListWidget *BefehlListBox;

  // "Lok Funktionen"
  QListWidget *FunktionKontaktListBox;
  QLineEdit *FunktionKontaktEdit, *FunktionDelayEdit, *FunktionNameEdit, *FunktionOnOffEdit;
  QToolButton *FunktionDelayPlusButton, *FunktionDelayMinusButton;
  QListWidget *FunktionNameListBox, *FunktionOnOffListBox, *FunktionListBox;
  QLabel *FunktionImage, *FunktionNeuLabel;
  QPushButton *FunktionHinzufuegenButton;

  // Commands for all trains.
  QCheckBox *FurAlleZugeAnKontaktCheckBox;
  QListWidget *FurAlleZugeKontaktListBox, *FurAllezugeOnOffListBox, *FurAlleZugeListBox;
  QLineEdit *FurAlleZugeDelayEdit, *FurAlleZugeMagNetArtAdresseEdit, *FurAlleZugeKontaktEdit, *FurAlleZugeOnOffEdit;
  QToolButton *FurAlleZugeDelayPlusButton, *FurAlleZugeDelayMinusButton;
  QPushButton *FurAlleZugeHinzufuegenButton;
  QLabel *FurAllezugeNeuLabel;
  // Answers the last tab's clicks and keeps its list (haltestellen/FurAlleZugeEingabe.h).
  TFurAlleZugeEingabe *FurAlleZugeEingabe = nullptr;

  // The glyph of a state button (tag 0..8), 33 x 33; a null picture outside.
  static QPixmap StatusGlyph(int Tag);

protected:
  bool eventFilter(QObject *Objekt, QEvent *e) override;
  void showEvent(QShowEvent *e) override;

private:
  // The tab rows and the pages at their place: beside the contact column or across the window.
  void SeitenPlatzieren(bool NebenKontaktSpalte);
  int FReiterHoehe = 0;
  void ObenBauen();
  void SeiteStartBauen(QWidget *Seite);
  void FunktionenAmZielBauen(QWidget *Seite);
  void SeiteFolgeBauen(QWidget *Seite);
  void SeiteSoundBauen(QWidget *Seite);
  void SeiteFunktionenBauen(QWidget *Seite);
  void SeiteFurAlleZugeBauen(QWidget *Seite);
  // The click of an edit of the first tab or of a follow-up row (Folge: on the follow-up tab).
  void EditKlick(QLineEdit *Edit);
  // The contact column waits (Zeile 2..4, 11..15) or not (0).
  void KontaktWartet(qint32 Zeile);
  QLineEdit *WartendesEdit() const;
  void SpeedVerlassen(QLineEdit *Edit);
  void FunktionEingabeZuruecksetzen(const QString &Name);
  void FunktionenSpeichern();
  qint32 MaxSpeed() const;

  TZugDatenEditorAnbindung *FAnbindung = nullptr;
  TZugDatenEditorAnbindung *FAnbindungVorher = nullptr;
  // The row (1..5) a state button acts on: set by a row's click on the follow-up tab, cleared by
  // every other edit's click and by a tab change.
  qint32 FFolgeZeile = 0;
  bool FErstesZeigen = true;
};

extern TZugdatenForm *ZugdatenForm;
