#include "rahmen/RahmenDienste.h"

#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/ZugDateiFormat.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/HaltestellenZuge.h"
#include "haltestellen/LokAnzeigeSettings.h"
#include "haltestellen/ZugVerfolgungForm.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "plattform/Klartext.h"
#include "rahmen/DebugForm.h"
#include "rahmen/InfoForm.h"
#include "gleisbild/EditorPanels.h"
#include "gleisbild/UmkehrPanel.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/LogBuchForm.h"
#include "rahmen/SystemForm.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>

#include <utility>

namespace {
TRahmenLogBuchDienst GLogBuch;
TRahmenMeldungDienst GMeldungen;
TRahmenHaltestellenDienst GHaltestellen;
TRahmenEinstellungenDienst GEinstellungen;
TRahmenFahrzeugDienst GFahrzeuge;
TRahmenGleisBildDienst GGleisBild;
} // namespace

void TRahmenLogBuchDienst::Zeile(const QString &Text, quint32 Stil) {
  if (LogBuchForm) LogBuchForm->Eintrag(Text, Stil);
}

void TRahmenMeldungDienst::LogBuchZeile(const QString &Text) { LogBuchEintrag(Text, 1); }

void TRahmenLogBuchDienst::DebugZeile(const QString &Text) {
  if (!DebugForm) return;
  if (FSammeln > 0) FGesammelt << Text;
  else DebugForm->DebugMemo->appendPlainText(Text);
}

void TRahmenLogBuchDienst::DebugSammelnBeginnen() { ++FSammeln; }

void TRahmenLogBuchDienst::DebugSammelnEnden() {
  if (FSammeln == 0 || --FSammeln > 0) return;
  const QStringList zeilen = std::exchange(FGesammelt, {});
  if (!DebugForm || zeilen.isEmpty()) return;
  QPlainTextEdit *memo = DebugForm->DebugMemo;
  // One append of the lines joined by line feeds gives the blocks that one append per line gives,
  // except where a carriage return meets the joining line feed, and for an empty line while the
  // list is empty (its own append leaves the list empty, a joined one starts a block). Those
  // lines are appended on their own.
  QString block;
  bool imBlock = false;
  auto blockAnhaengen = [&] {
    if (imBlock) memo->appendPlainText(block);
    block.clear();
    imBlock = false;
  };
  for (const QString &z : zeilen) {
    if (z.contains(QLatin1Char('\r')) || (z.isEmpty() && !imBlock && memo->document()->isEmpty())) {
      blockAnhaengen();
      memo->appendPlainText(z);
      continue;
    }
    if (imBlock) block += QLatin1Char('\n');
    block += z;
    imBlock = true;
  }
  blockAnhaengen();
}

void TRahmenLogBuchDienst::Zeigen() {
  if (LogBuchForm) LogBuchForm->show();
}

void TRahmenLogBuchDienst::FensterPosSetzen(const QString &Pos) {
  if (LogBuchForm) LogBuchForm->FensterPosSetzen(Pos);
}

void TRahmenHaltestellenDienst::MagnetArtikelListeFullen() {
  if (SystemForm) SystemForm->MagnetArtikelListeFullen();
}

void TRahmenHaltestellenDienst::KontaktNrAnpassenAnzeigen(bool Sichtbar) {
  if (KalvatronForm) KalvatronForm->KontaktNrAnpassenAnzeigen(Sichtbar);
}

void TRahmenHaltestellenDienst::SettingsPanelVerbergen() {
  if (KalvatronForm && KalvatronForm->SettingsPanel) KalvatronForm->SettingsPanel->hide();
}

void TRahmenHaltestellenDienst::HaltestelleAuswahlFuellen() {
  if (KalvatronForm) KalvatronForm->HaltestelleAuswahlFuellen();
}

void TRahmenHaltestellenDienst::ZugeInAutomaticAktivAnzeigen(qint32 Anzahl) {
  if (KalvatronForm && KalvatronForm->ZugeInAutomaticAktivLabel)
    KalvatronForm->ZugeInAutomaticAktivLabel->setText("Aktiv : " + QString::number(Anzahl));
}

void TRahmenHaltestellenDienst::ZugverfolgungHinweisSetzen(const QString &Hinweis) {
  if (KalvatronForm && KalvatronForm->Speedzugverfolgung) KlartextHinweis(KalvatronForm->Speedzugverfolgung, Hinweis);
}

namespace {
QRect AufDemSchirm(const QWidget *w) { return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect(); }
} // namespace

QRect TRahmenHaltestellenDienst::LokBtnPanelRechteck() {
  return KalvatronForm ? AufDemSchirm(KalvatronForm->LokBtnPanel) : QRect();
}

QRect TRahmenHaltestellenDienst::HintergrundPaintBoxRechteck() {
  return KalvatronForm ? AufDemSchirm(KalvatronForm->HintergrundPaintBox) : QRect();
}

bool TRahmenHaltestellenDienst::LokBtnPanelSichtbar() {
  return KalvatronForm && KalvatronForm->LokBtnPanel && KalvatronForm->LokBtnPanel->isVisible();
}

void TRahmenHaltestellenDienst::BaumFortschritt(int Position, int Maximum) {
  for (QProgressBar *b : {InfoForm ? InfoForm->ProgressBar1 : nullptr,
                          KalvatronForm ? KalvatronForm->HaltestellenEintragenProgressBar : nullptr})
    if (b) {
      b->setRange(1, qMax(1, Maximum));
      b->setValue(Position);
    }
  if (KalvatronForm && KalvatronForm->HaltestellenEintragenProgressBar)
    KalvatronForm->HaltestellenEintragenProgressBar->show();
}

void TRahmenHaltestellenDienst::BaumFortschrittEnde() {
  if (!KalvatronForm) return;
  if (KalvatronForm->HaltestellenEintragenProgressBar) KalvatronForm->HaltestellenEintragenProgressBar->hide();
  if (KalvatronForm->FahrstrasseninHaltestellenEditorLabel) KalvatronForm->FahrstrasseninHaltestellenEditorLabel->hide();
}

void TRahmenEinstellungenDienst::ProtokolLabelSetzen(const QString &Text) {
  if (InfoForm) InfoForm->ProtokolLabel->setText(Text);
}

void TRahmenEinstellungenDienst::ProtokolBildSetzen(qint32 Typ) {
  if (InfoForm && Typ >= 0 && Typ < InfoForm->ImageListProtocol.size())
    InfoForm->ProjektVerbindenIB1SpeedBtn->setIcon(InfoForm->ImageListProtocol[Typ]);
}

void TRahmenEinstellungenDienst::ProjektLabelSetzen(const QString &Text) {
  if (InfoForm) InfoForm->ProjektLabel->setText(Text);
}

void TRahmenEinstellungenDienst::FahrzeugDatenbankLabelSetzen(const QString &Text) {
  if (InfoForm) InfoForm->FahrzeugDatenbankLabel->setText(Text);
}

void TRahmenEinstellungenDienst::InfoFensterPlatzieren(int Left, int Top, int Hoehe, int Breite) {
  if (!InfoForm) {
    TEinstellungenDienst::InfoFensterPlatzieren(Left, Top, Hoehe, Breite);
    return;
  }
  InfoForm->move(Left, Top);
  InfoForm->resize(Breite, 630);
}

qint32 TRahmenEinstellungenDienst::ProgrammZeilenZaehlen() {
  return InfoForm ? ::ProgrammZeilenZaehlen() : TEinstellungenDienst::ProgrammZeilenZaehlen();
}

bool TRahmenEinstellungenDienst::FahrzeugDatenbankLaden(const QString &Datei) {
  return FahrzeugForm ? FahrzeugForm->DatenbankLaden(Datei) : TEinstellungenDienst::FahrzeugDatenbankLaden(Datei);
}

void TRahmenEinstellungenDienst::FahrzeugDatenbankTitelSetzen(const QString &Titel) {
  if (FahrzeugForm) FahrzeugForm->setWindowTitle(Titel);
  else TEinstellungenDienst::FahrzeugDatenbankTitelSetzen(Titel);
}

void TRahmenEinstellungenDienst::ImageListErstellen() {
  if (FahrzeugForm) FahrzeugForm->ImageListErstellen();
}

QSize TRahmenEinstellungenDienst::HauptfensterGroesse() {
  if (!KalvatronForm) return TEinstellungenDienst::HauptfensterGroesse();
  // The main window as it is shown, by its frame (every stored place is the frame's): maximised,
  // it fills its screen's free area, also while the window manager's maximise is still on its way
  // (the file is read while the window still has the size it was built with).
  if (KalvatronForm->isMaximized())
    if (const QScreen *S = KalvatronForm->screen()) return S->availableGeometry().size();
  if (const QWindow *H = KalvatronForm->windowHandle()) return H->frameGeometry().size();
  return KalvatronForm->frameGeometry().size();
}

void TRahmenEinstellungenDienst::MaxZugeInAutomaticAnzeigen(qint32 Anzahl) {
  if (KalvatronForm && KalvatronForm->MaxZugeInAutomaticLabel)
    KalvatronForm->MaxZugeInAutomaticLabel->setText(QString::number(Anzahl));
}

void TRahmenEinstellungenDienst::NichtVerbundenAnzeigen(const QString &StatusText) {
  if (!KalvatronForm) return;
  KalvatronForm->ZeigePower(0);
  KalvatronForm->UpdateStatusbar(0, 0, StatusText);
}

void TRahmenEinstellungenDienst::AlternativeCheckBoxSetzen(bool An) {
  if (SystemForm) SystemForm->AlternativeCheckBoxSetzen(An);
}

void TRahmenEinstellungenDienst::PanelFarbeMalen() {
  if (SystemForm) SystemForm->PanelFarbeMalen();
}

void TRahmenEinstellungenDienst::AutomaticTimerIntervallSetzen(qint32 Intervall) {
  if (ZugsteuerungForm) ZugsteuerungForm->AutomaticTimer.SetInterval(Intervall);
}

void TRahmenFahrzeugDienst::FahrzeugDatenbankOeffnen() {
  if (KalvatronForm) KalvatronForm->SpeedBFahrzeugDatenbankClick();
}

void TRahmenFahrzeugDienst::ProgrammNeuStarten() {
  if (KalvatronForm) KalvatronForm->ProgrammNeuStarten();
}

void TRahmenFahrzeugDienst::DirektSchliessen() {
  if (KalvatronForm) KalvatronForm->DirektSchliessen();
}

void TRahmenFahrzeugDienst::FahrzeugDatenbankVerlassen() {
  if (InfoForm) InfoForm->FahrzeugDatenbankVerlassen();
}

void TRahmenFahrzeugDienst::FahrzeugPanelRahmenEntfernen() {
  if (InfoForm && InfoForm->FahrzeugPanel) InfoForm->FahrzeugPanel->setFrameShape(QFrame::NoFrame);
}

void TRahmenFahrzeugDienst::FunktionsIconSatzWechseln(qint32 Satz) {
  if (KalvatronForm) KalvatronForm->FunktionsIconSatzWechseln(Satz);
  else TFahrzeugDienst::FunktionsIconSatzWechseln(Satz);
}

void TRahmenFahrzeugDienst::DebugFensterZeigen() {
  if (DebugForm) DebugForm->show();
}

void TRahmenFahrzeugDienst::DebugTextLeeren() {
  if (DebugForm) DebugForm->DebugMemo->clear();
}

void TRahmenFahrzeugDienst::HaltestellenZugeUebernehmen(const QList<TZugDateiHaltestelle> &Haltestellen) {
  ::HaltestellenZugeUebernehmen(Haltestellen);
}

QList<TZugDateiHaltestelle> TRahmenFahrzeugDienst::HaltestellenZuge() { return ::HaltestellenZuge(); }

void TRahmenFahrzeugDienst::ZugIstAngekommen(qint32 HaltestelleNr, qint32 FahrstrasseNr) {
  FahrstrasseZugIstAngekommen(HaltestelleNr, FahrstrasseNr);
}

void TRahmenFahrzeugDienst::ZugVerfolgungHinzufugen(TZug *Zug) {
  if (ZugVerfolgungForm) ZugVerfolgungForm->ZugHinzufugen(Zug);
  else TFahrzeugDienst::ZugVerfolgungHinzufugen(Zug);
}

void TRahmenFahrzeugDienst::ZugVerfolgungEntfernen(TZug *Zug) {
  if (ZugVerfolgungForm) ZugVerfolgungForm->ZugEntfernen(Zug);
  else TFahrzeugDienst::ZugVerfolgungEntfernen(Zug);
}

void TRahmenFahrzeugDienst::ZugZeileAktualisieren(TZug *Zug) {
  if (ZugVerfolgungForm) ZugVerfolgungForm->ZugZeileAktualisieren(Zug);
}

void TRahmenGleisBildDienst::Statuszeile(const QString &Text) {
  if (KalvatronForm) KalvatronForm->UpdateStatusbar(2, 0, Text);
}

void TRahmenGleisBildDienst::StatuszeileModus(qint32 Modus, const QString &Text) {
  if (KalvatronForm) KalvatronForm->UpdateStatusbar(1, Modus, Text);
}

void TRahmenGleisBildDienst::StatuszeileUhr(const QString &Text) {
  // UpdateStatusbar leaves panel 3 alone; only the clock writes it.
  if (KalvatronForm && KalvatronForm->StatusBar1) KalvatronForm->StatusBar1->TextSetzen(3, Text);
}

void TRahmenGleisBildDienst::UmkehrPanelZeigen(TGleisBildElement *Element, QPoint Ort) {
  if (KalvatronForm && KalvatronForm->UmkehrPanel && Element) KalvatronForm->UmkehrPanel->Zeigen(Element, Ort);
}

void TRahmenGleisBildDienst::UmkehrPanelVerbergen() {
  if (KalvatronForm && KalvatronForm->UmkehrPanel) KalvatronForm->UmkehrPanel->hide();
}

void TRahmenGleisBildDienst::RMKontakteTasteFreigeben(bool Frei) {
  if (KalvatronForm && KalvatronForm->SpeedBRMKontakte) KalvatronForm->SpeedBRMKontakte->setEnabled(Frei);
}

void TRahmenGleisBildDienst::RMKontakteTasteHinweisSetzen(const QString &Hinweis) {
  if (KalvatronForm && KalvatronForm->SpeedBRMKontakte) KlartextHinweis(KalvatronForm->SpeedBRMKontakte, Hinweis);
}

void TRahmenGleisBildDienst::EditorGleisplanSpeichern() {
  if (KalvatronForm) KalvatronForm->EditorGleisplanSpeichern();
}

void TRahmenGleisBildDienst::EditorPanelsVerbergen() {
  if (KalvatronForm) KalvatronForm->EditorPanelsVerbergen();
}

void TRahmenGleisBildDienst::SettingsPanelZeigen(TGleisBildElement *Element, QPoint Ort) {
  if (KalvatronForm) KalvatronForm->SettingsPanelZeigen(Element, Ort);
}

void TRahmenGleisBildDienst::LokAnzeigeSettingsZeigen(TGleisBildElement *Element, QPoint Ort) {
  if (KalvatronForm) KalvatronForm->LokAnzeigeSettingsZeigen(Element, Ort);
}

void TRahmenGleisBildDienst::SignalTasteBearbeiten(TGleisBildElement *Element, int Tag) {
  if (KalvatronForm) KalvatronForm->SignalTasteBearbeiten(Element, Tag);
}

void TRahmenGleisBildDienst::ElementpanelAuswahlAufheben() {
  if (KalvatronForm) KalvatronForm->ElementpanelAuswahlAufheben();
}

void TRahmenGleisBildDienst::HaltestelleAuswahlVerbergen() {
  if (KalvatronForm && KalvatronForm->HaltestelleAuswahl) KalvatronForm->HaltestelleAuswahl->hide();
}

void TRahmenGleisBildDienst::AblaufListeZeigen(TGleisBildElement *Element, QPoint Ort) {
  if (KalvatronForm) KalvatronForm->AblaufListeZeigen(Element, Ort);
}

void TRahmenGleisBildDienst::DrehscheibeFensterOeffnen() {
  if (KalvatronForm && KalvatronForm->DrehscheibeOffnenMenu) KalvatronForm->DrehscheibeOffnenMenu->trigger();
}

void TRahmenGleisBildDienst::DrehscheibeLoeschenFragen(QPoint Ort) {
  if (!KalvatronForm || !KalvatronForm->DrehscheibeloschenPanel) return;
  QFrame *panel = KalvatronForm->DrehscheibeloschenPanel;
  panel->move(Ort);
  panel->show();
  panel->raise();
}

void TRahmenGleisBildDienst::GleisBildPopup(TGleisBildElement *Element, QPoint Ort) {
  (void)Element; // the element has set AktGleisBildElement
  if (KalvatronForm) KalvatronForm->GleisBildPopupOeffnen(Ort);
}

void TRahmenGleisBildDienst::AblaufPopup(TGleisBildElement *Element, const TAblaufPopupAuswahl &Auswahl, QPoint Ort) {
  if (KalvatronForm) KalvatronForm->AblaufPopupOeffnen(Element, Auswahl, Ort);
}

void RahmenDiensteInstallieren() {
  LogBuchDienstSetzen(&GLogBuch);
  MeldungDienstSetzen(&GMeldungen);
  HaltestellenDienstSetzen(&GHaltestellen);
  EinstellungenDienstSetzen(&GEinstellungen);
  FahrzeugDienstSetzen(&GFahrzeuge);
  GleisBildDienstSetzen(&GGleisBild);
}

void RahmenDiensteEntfernen() {
  GleisBildDienstSetzen(nullptr);
  FahrzeugDienstSetzen(nullptr);
  EinstellungenDienstSetzen(nullptr);
  HaltestellenDienstSetzen(nullptr);
  MeldungDienstSetzen(nullptr);
  LogBuchDienstSetzen(nullptr);
}
