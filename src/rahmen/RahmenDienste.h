#pragma once
// The frame's answers to the services of the floors below: one implementation per service, each
// handing a call to the window that answers it. Windows come and go during start-up and teardown,
// so every answer checks its window's instance pointer first; without the window a call does
// nothing, as with no service installed.
//
// RahmenDiensteInstallieren() runs first in FensterErstellen, before any window exists;
// RahmenDiensteEntfernen() runs last in FensterFreigeben, after every window is gone.

#include "core/EinstellungenDienst.h"
#include "core/LogBuch.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "haltestellen/HaltestellenDienst.h"
#include "haltestellen/HaltestellenGleisBild.h"
#include "plattform/Meldungen.h"

#include <QStringList>

// Log book and debug list: LogBuchForm and DebugForm.
class TRahmenLogBuchDienst : public TLogBuchDienst {
public:
  void Zeile(const QString &Text, quint32 Stil) override;
  void DebugZeile(const QString &Text) override;
  void DebugSammelnBeginnen() override;
  void DebugSammelnEnden() override;
  void Zeigen() override;
  void FensterPosSetzen(const QString &Pos) override;

private:
  int FSammeln = 0;              // open TDebugZeilenSammeln scopes
  QStringList FGesammelt;        // the lines held back meanwhile, in order
};

// The platform's lines (a write refused at a link, a sound file refused): red log-book lines.
class TRahmenMeldungDienst : public TMeldungDienst {
public:
  void LogBuchZeile(const QString &Text) override;
};

// Stops and routes files: the settings window rebuilds the accessory table; the main window shows
// the renumbering notice and refills the plan editor's stop picker.
class TRahmenHaltestellenDienst : public THaltestellenDienst {
public:
  void MagnetArtikelListeFullen() override;
  void KontaktNrAnpassenAnzeigen(bool Sichtbar) override;
  void HaltestelleAuswahlFuellen() override;
  void SettingsPanelVerbergen() override;
  void ZugeInAutomaticAktivAnzeigen(qint32 Anzahl) override;
  void ZugverfolgungHinweisSetzen(const QString &Hinweis) override;
  QRect LokBtnPanelRechteck() override;
  QRect HintergrundPaintBoxRechteck() override;
  bool LokBtnPanelSichtbar() override;
  void BaumFortschritt(int Position, int Maximum) override;
  void BaumFortschrittEnde() override;
};

// Settings files: the start window, the vehicle database window, the main window and the settings
// window show what the reader read. A call whose window is not there does what the core does without one.
class TRahmenEinstellungenDienst : public TEinstellungenDienst {
public:
  void ProtokolLabelSetzen(const QString &Text) override;
  void ProtokolBildSetzen(qint32 Typ) override;
  void ProjektLabelSetzen(const QString &Text) override;
  void FahrzeugDatenbankLabelSetzen(const QString &Text) override;
  void InfoFensterPlatzieren(int Left, int Top, int Hoehe, int Breite) override;
  qint32 ProgrammZeilenZaehlen() override;
  bool FahrzeugDatenbankLaden(const QString &Datei) override;
  void FahrzeugDatenbankTitelSetzen(const QString &Titel) override;
  void ImageListErstellen() override;
  QSize HauptfensterGroesse() override;
  void MaxZugeInAutomaticAnzeigen(qint32 Anzahl) override;
  void NichtVerbundenAnzeigen(const QString &StatusText) override;
  void AlternativeCheckBoxSetzen(bool An) override;
  void PanelFarbeMalen() override;
  void AutomaticTimerIntervallSetzen(qint32 Intervall) override;
};

// Vehicles: the main window opens the vehicle database, starts the program again and ends it;
// the start window takes the program back from the vehicle database window; the stops keep the
// trains file's stop section.
class TRahmenFahrzeugDienst : public TFahrzeugDienst {
public:
  void FahrzeugDatenbankOeffnen() override;
  void ProgrammNeuStarten() override;
  void DirektSchliessen() override;
  void FahrzeugDatenbankVerlassen() override;
  void FahrzeugPanelRahmenEntfernen() override;
  void DebugFensterZeigen() override;
  void DebugTextLeeren() override;
  void FunktionsIconSatzWechseln(qint32 Satz) override;
  void HaltestellenZugeUebernehmen(const QList<TZugDateiHaltestelle> &Haltestellen) override;
  QList<TZugDateiHaltestelle> HaltestellenZuge() override;
  // A "Ziel" command stopped the train: the route's arrival, while the route is started.
  void ZugIstAngekommen(qint32 HaltestelleNr, qint32 FahrstrasseNr) override;
  void ZugVerfolgungHinzufugen(TZug *Zug) override;
  void ZugVerfolgungEntfernen(TZug *Zug) override;
  void ZugZeileAktualisieren(TZug *Zug) override;
};

// Track elements: the stops answer what the block displays ask (THaltestellenGleisBildDienst); the
// main window shows the status line and the clock's panel.
class TRahmenGleisBildDienst : public THaltestellenGleisBildDienst {
public:
  void Statuszeile(const QString &Text) override;
  void StatuszeileUhr(const QString &Text) override;
  void StatuszeileModus(qint32 Modus, const QString &Text) override;
  // The plan editor of the main window.
  void EditorGleisplanSpeichern() override;
  void EditorPanelsVerbergen() override;
  void SettingsPanelZeigen(TGleisBildElement *Element, QPoint Ort) override;
  void LokAnzeigeSettingsZeigen(TGleisBildElement *Element, QPoint Ort) override;
  void SignalTasteBearbeiten(TGleisBildElement *Element, int Tag) override;
  void ElementpanelAuswahlAufheben() override;
  void HaltestelleAuswahlVerbergen() override;
  void AblaufListeZeigen(TGleisBildElement *Element, QPoint Ort) override;
  void DrehscheibeFensterOeffnen() override;
  void DrehscheibeLoeschenFragen(QPoint Ort) override;
  // The main window's UmkehrPanel and its button SpeedBRMKontakte.
  void UmkehrPanelZeigen(TGleisBildElement *Element, QPoint Ort) override;
  void UmkehrPanelVerbergen() override;
  void RMKontakteTasteFreigeben(bool Frei) override;
  void RMKontakteTasteHinweisSetzen(const QString &Hinweis) override;
  // The operation popups of the main window: a block display's stop popup, a start button's popup.
  void GleisBildPopup(TGleisBildElement *Element, QPoint Ort) override;
  void AblaufPopup(TGleisBildElement *Element, const TAblaufPopupAuswahl &Auswahl, QPoint Ort) override;
};

void RahmenDiensteInstallieren();
void RahmenDiensteEntfernen();
