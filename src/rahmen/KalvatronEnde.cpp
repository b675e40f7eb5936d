// Save-all, the end button (leaving the plan editor, or ending the program), the close path of
// the main window and the restart.

#include "rahmen/KalvatronForm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/EinstellungenDienst.h"
#include "plattform/Klartext.h"
#include "rahmen/Fenster.h"
#include "rahmen/SystemForm.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "gleisbild/GleisBildDienst.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/FahrstrasseCheckForm.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/HaltestellenDienst.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "plattform/Dialoge.h"
#include "plattform/HintergrundSchreiber.h"
#include "plattform/System.h"
#include "plattform/Version.h"
#include "plattform/Zeitbasis.h"

#include <QCloseEvent>
#include <QPointer>
#include <exception>
#include <functional>

namespace {
// One file of save-all: its bytes are made now (an error is shown and the next file is still
// written), the write goes to the writer of the project files, in the order asked. Danach runs on
// the main thread with the outcome, after the file's own telling (Fertig).
void Schreiben(const std::function<TSchreibAuftrag()> &Machen, const std::function<void(bool Ok)> &Danach = {}) {
  TSchreibAuftrag a;
  try {
    a = Machen();
  } catch (const std::exception &e) {
    MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
    return;
  } catch (...) {
    MessageDlg(QStringLiteral("Unbekannter Fehler beim Speichern"), mtError, mbOK);
    return;
  }
  if (a.Aufgeloest.isEmpty()) {
    if (Danach) Danach(a.Ok);
    return;
  }
  DateienSchreiber().Schreiben(a.Aufgeloest, a.Bytes,
                               [Fertig = std::move(a.Fertig), Danach](bool Ok, const QString &Fehler, bool Verweigert) {
                                 if (Fertig) Fertig(Ok, Fehler, Verweigert);
                                 if (Danach) Danach(Ok);
                               });
}

void Verbergen(TKalvatronForm *F, const char *Name) {
  if (auto *w = qobject_cast<QWidget *>(F->Steuerelement(QString::fromLatin1(Name)))) w->hide();
}
} // namespace

bool TKalvatronForm::AllesSpeichern(bool MitGleisplan) {
  // Without an open project the files of the project named in the system file were never read:
  // writing would replace them with empty data.
  if (!ProjektAktiv) return false;
  TGleisBildDienst &g = GleisBildDienst();
  THaltestellenDienst &h = HaltestellenDienst();
  TFahrzeugDienst &f = FahrzeugDienst();
  // The files' contents are taken now; the disk is written by the worker, one file after the
  // other in this order. A newer save-all's file replaces one still waiting for the worker.
  if (MitGleisplan && g.GleisplanSicherGeladen()) {
    const quint64 stand = FGleisplanAbgelehntStand;
    Schreiben([&] { return g.GleisplanAuftrag(ProjektDateiPfad(".da2")); },
              [Form = QPointer<TKalvatronForm>(this), stand](bool Ok) {
                // The file holds the plan as it was taken, unless a change was declined since.
                if (Ok && Form && Form->FGleisplanAbgelehntStand == stand) Form->FGleisplanAbgelehnt = false;
              });
  }
  if (h.HaltestellenSicherGeladen()) Schreiben([&] { return h.HaltestellenAuftrag(ProjektDateiPfad(".hs2")); });
  if (h.FahrstrassenSicherGeladen()) Schreiben([&] { return h.FahrstrassenAuftrag(ProjektDateiPfad(".Fs4")); });
  const QString zugdatei = ProjektDateiPfad(".Zug");
  if (f.ZugdateiSicherGeladen(zugdatei)) Schreiben([&] { return f.ZugdateiAuftrag(zugdatei); });
  Schreiben([&] { return EinstellungenDienst().ProjektDateiAuftrag(ProjektDateiPfad(".pro")); });
  return true;
}

void TKalvatronForm::SpeedBKalvatronBeendenClick() {
  if (EditorModus()) {
    EditorVerlassen();
    return;
  }
  ProgrammBeenden(true);
}

void TKalvatronForm::EditorVerlassen(bool BeimEnde) {
  // The active sub-mode is left as its own button leaves it, so no hint, picture or picker of it
  // outlives the editor.
  if (GleisbildModus == 5) KontaktAendernVerlassen(false, QString::fromUtf8("Gleiskontaktnummer ändern"));
  else UnterModusVerlassen(false);
  // 1. The ECoS 2 accessory tree goes back to its window.
  if (CentraleTyp == WM_ECOS2_PROTOKOL && ProtokolEC2Form) ProtokolEC2Form->MagnetArtBaumZurueckgeben();
  // 2. No element being placed, numbers not shown.
  NeuesElementTyp = 0;
  KontaktNrAuswahl = 0;
  VerschiebenAktiv = false;
  GleisKontaktNrAnzeigen = false;
  MagnetArtikelNrAnzeigen = false;
  // 3. The operating mode in the status bar.
  UpdateStatusbar(1, 1, ModusTextBetrieb);
  // 4. The editor panels and dialogs.
  for (const char *name : {"Elementpanel", "NrAuswahlGroupBox", "MagnetArtNrAuswahlGroupBox",
                           "LokAnzeigeAuswahlPanel", "SettingsPanel", "LokAnzeigeSettings",
                           "TextAendernGroupBox", "SchalterGroupBox", "PicturePanel", "HaltestelleAuswahl",
                           // the program list and the turntable's removal belong to the editor too
                           "AblaufsteuerungPanel", "DrehscheibeloschenPanel"})
    Verbergen(this, name);
  EditorPanelsVerbergen(); // also no text or switch element stays marked for editing
  HintergrundPaintBox->update();
  // 5. A changed plan is saved when the user wants it (at the end the close has asked already); a
  // "No" is kept for the end of the program, which then leaves the plan file as it is.
  if (!BeimEnde && GleisplanGeaendert) {
    if (MessageDlg("Gleisplan wurde geändert, Speichern?", mtConfirmation, mbYesNo) == mrYes)
      GleisBildDienst().EditorGleisplanSpeichern();
    else {
      FGleisplanAbgelehnt = true;
      ++FGleisplanAbgelehntStand;
    }
  }
  // 6. Elements and trains redrawn; power on again when connected (not at the end, which powers
  // off next).
  UpdateStatusbar(1, 1, ModusTextBetrieb);
  for (QObject *o : Komponenten())
    if (auto *e = qobject_cast<TGleisBildElement *>(o)) e->Neuzeichnen();
  FahrzeugDienst().ZugeAnzeigen();
  if (Verbunden && !BeimEnde) NachrichtAnAlle(WM_POWERON, CentraleTyp, 0);
  // 7. The grid as before the editor, the menus of operation.
  RasterAnzeigen = RasterAnzeigenGemerkt;
  HintergrundPaintBox->update();
  MenuZustandAnwenden(2);
  // 8. The turntable's delete key hidden.
  if (auto *d = qobject_cast<QWidget *>(FindComponent("Drehscheibe1")); d && d->isVisible())
    if (auto *t = d->findChild<QWidget *>("LoschenTaste")) t->hide();
  // 9. The end button's hint, operating mode, the caption.
  KlartextHinweis(SpeedBKalvatronBeenden, "Kalvatron Beenden");
  GleisbildModus = 1;
  TitelAktualisieren();
  // 10. The route check window, when it is to show by itself (not at the end).
  if (!BeimEnde && FahrstrasseCheckAutomatisch && FahrstrasseCheckForm) {
    FahrstrasseCheckForm->show();
    FahrstrasseCheckForm->raise();
  }
  // 11. The signal keys.
  SignalTastenAnpassen();
  // 12. Changed contact numbers passed on to the routes; the accessory table and the contacts'
  // element lists rebuilt on every leave, so a new turnout answers the station's reports and a
  // newly numbered element shows its contact.
  if (GleisKontaktNrGeaendert) ::GleisKontaktNrAnpassen();
  if (SystemForm) SystemForm->MagnetArtikelListeFullen();
  GleisKontaktListe.ListeAufbauen();
}

// The steps that end the program: the question, save-all of an open project, power off and
// disconnect, each followed by 500 ms. Gives true when the program is to end now. The question
// belongs to the main window on every path (after an earlier box the window the system makes
// active may be the clock, which stays on top). VorDemSpeichern runs once the end is confirmed,
// before save-all.
static bool EndeSchritte(TKalvatronForm *F, bool MitGleisplan, const std::function<void()> &VorDemSpeichern = {}) {
  if (MessageDlg("Kalvatron Beenden ?", mtConfirmation, mbYesNo, F) != mrYes) return false;
  if (VorDemSpeichern) VorDemSpeichern();
  // A plan change the user declined to save when he left the editor is not written now either.
  if (ProjektAktiv) F->AllesSpeichern(MitGleisplan && !F->GleisplanAbgelehnt());
  // The files are on disk before the station is powered off and the program ends.
  DateienSchreiber().Abwarten();
  // The blocking waits flush the station link first, so the commands leave before the end.
  NachrichtAnAlle(WM_POWEROFF, CentraleTyp, 0);
  Sleep(500);
  NachrichtAnAlle(WM_TRENNEN, CentraleTyp, 0);
  Sleep(500);
  return true;
}

void TKalvatronForm::ProgrammBeenden(bool) {
  if (FBeendenLaeuft) return;
  FBeendenLaeuft = true;
  const bool ende = EndeSchritte(this, true);
  FBeendenLaeuft = false;
  if (ende) DirektSchliessen();
}

void TKalvatronForm::DirektSchliessen() {
  DateienSchreiber().Abwarten(); // nothing written is left behind
  FDirektSchliessen = true;
  close();
  FBeendet = true;
  ShellDienst()->Beenden();
}

void TKalvatronForm::closeEvent(QCloseEvent *e) {
  if (FDirektSchliessen) {
    e->accept();
    return;
  }
  // A close request from the window system (Alt+F4, the desktop) takes the end button's path,
  // so that nothing is left unsaved and the station is powered off and disconnected.
  e->ignore();
  if (FBeendenLaeuft) return;
  FBeendenLaeuft = true;
  bool MitGleisplan = true;
  bool weiter = true;
  if (EditorModus()) {
    if (MessageDlg("Bearbeitung Beenden ?", mtConfirmation, mbYesNo, this) != mrYes) {
      weiter = false;
    } else if (GleisplanGeaendert) {
      // The answer here decides about the plan file; save-all does not write it again.
      MitGleisplan = false;
      if (MessageDlg("Gleisplan würde geändert. Speichern ?", mtConfirmation, mbYesNo, this) == mrYes) {
        try {
          if (EditorPlanSchreiben()) GleisplanGeaendert = false;
        } catch (const std::exception &x) {
          MessageDlg(QString::fromUtf8(x.what()), mtError, mbOK, this);
        }
      }
    }
  }
  // The editor is left as the end button leaves it before save-all writes the project: the grid
  // as before the editor (not the editor's own), changed contact numbers passed to the routes.
  const bool ende = weiter && EndeSchritte(this, MitGleisplan, [this] {
                      if (EditorModus()) EditorVerlassen(true);
                    });
  FBeendenLaeuft = false;
  if (!ende) return;
  FDirektSchliessen = true;
  FBeendet = true;
  e->accept();
  ShellDienst()->Beenden();
}

void TKalvatronForm::ProgrammNeuStarten() {
  // The new program reads the project's files: a write under way ends first.
  DateienSchreiber().Abwarten();
  // In the vehicle-database-only mode the system file was never read: it keeps its project.
  if (!StartMitParameter) EinstellungenDienst().SystemDateiSchreiben(ProjektName);
  ShellDienst()->Starten(ProgrammDatei(), {});
  DirektSchliessen();
}
