// The start window's opening of a project, with and without the command station: every project
// file in its fixed order, each step logged in the start window and shown in the main window's
// status bar, then the hand-over to the interface window of the project's station.
//
// The open buttons are disabled from the click to the end of the opening, so a second click
// never loads every file again over the first. A reader that fails for its own file (car system,
// sequence programs, routes) is reported and the opening goes on; the files that the main window
// saves at the end are saved only when they were read without error. The main window is never left
// locked: whatever stops the opening, the closing steps run.

#include "rahmen/InfoForm.h"

#include "ablauf/AblaufSteuerungDatei.h"
#include "ablauf/UhrForm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "plattform/Klartext.h"
#include "rahmen/Fenster.h"
#include "rahmen/KalvatronForm.h"
#include "core/ProjektDatei.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"
#include "gleisbild/CarSystemForm.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/GleisplanDatei.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/HaltestellenDienst.h"
#include "plattform/Dialoge.h"
#include "plattform/Pfade.h"
#include "plattform/Zeitbasis.h"

#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QToolButton>
#include <exception>

namespace {
QString Projektdatei(const QString &Endung) {
  return ProgrammPfad() + QStringLiteral("Projekte/") + ProjektName + QStringLiteral("/") + ProjektName + Endung;
}

// Clears the running flag when the opening ends, however it ends.
struct TLaeuft {
  bool &F;
  explicit TLaeuft(bool &f) : F(f) { F = true; }
  ~TLaeuft() { F = false; }
};
} // namespace

void TInfoForm::Warten(int Ms) { TZeitBasis::Instanz().BlockierendWarten(Ms); }

void TInfoForm::Status(const QString &Text) {
  if (KalvatronForm) KalvatronForm->UpdateStatusbar(2, GleisbildModus, Text);
}

void TInfoForm::ProjektVerbindenIB1SpeedBtnClick() {
  // With the project open the button is the station's (connect again, give a log-on up).
  if (ProjektAktiv && !FOeffnenLaeuft) {
    StationsKnopfClick();
    return;
  }
  Oeffnen(true);
}

void TInfoForm::ProjektNichtVerbindenSpeedBtnClick() { Oeffnen(false); }

bool TInfoForm::Ladeschritte() {
  // 2. The project settings file.
  if (!ProjektDateiLesen(ProjektEinstellungenPfad(ProjektName))) return false;
  UpdateInfoForm();
  // 3. The background picture hidden; report of the vehicle database.
  if (KalvatronForm && KalvatronForm->HintergrundPaintBox) KalvatronForm->HintergrundPaintBox->hide();
  Fortschritt(2);
  LogZeile(QString::fromUtf8(" Lokdatenbank geöffnet"));
  Status(QString::fromUtf8("Lokdatenbank geöffnet"));
  Warten(500);
  // 4. The vehicle windows take up the database.
  NachrichtAnAlle(WM_LOKDATENBANK, 0, 0);
  // 5. Report of the settings file.
  LogZeile(QString::fromUtf8(" ProjektDatei geöffnet"));
  Status(QString::fromUtf8("ProjektDatei geöffnet"));
  Warten(500);
  // 6. The stops.
  HaltestellenLaden(Projektdatei(QStringLiteral(".hs2")));
  if (HaltestellenLadeFehler) return false;
  // 7. Report of the stops.
  LogZeile(QString::fromUtf8(" Haltestellen geöffnet"));
  Status(QString::fromUtf8("Haltestellen geöffnet"));
  Warten(500);
  Fortschritt(3);
  // 8. Report before the plan's elements are made.
  LogZeile(QString::fromUtf8(" Gleisbild Elemente erstellen"));
  Status(QString::fromUtf8("Gleisbild Elemente erstellen"));
  Warten(500);
  // 9. The plan.
  Open_Gleisplan(Projektdatei(QStringLiteral(".da2")));
  if (GleisplanLadeFehler) return false;
  // 10. Contact and accessory numbers hidden, the start picture hidden.
  GleisKontaktNrAnzeigen = false;
  MagnetArtikelNrAnzeigen = false;
  if (KalvatronForm && KalvatronForm->StartImage) KalvatronForm->StartImage->hide();
  Fortschritt(4);
  // 11. Every contact free, its elements from the new plan.
  for (int i = 1; i <= AnzahlKontakteMax; ++i) GleisKontaktListe.SetBelegt(i, false);
  GleisKontaktListe.ListeAufbauen();
  // 12. Report of the plan.
  LogZeile(QString::fromUtf8(" Gleisplan geöffnet"));
  Status(QString::fromUtf8("Gleisplan geöffnet"));
  Warten(500);
  // 13. The locomotive panels and the trains file (its reader reports its own errors and keeps
  // the file from being saved over).
  ZugeErstellen();
  Open_Zugdaten(ZugDateiPfad());
  LogZeile(QString::fromUtf8(" Züge erstellt"));
  Status(QString::fromUtf8("Züge erstellt"));
  Fortschritt(5);
  Warten(500);
  // 14. Routes: errors do not stop the loading (save-all then leaves the file alone).
  FahrstrassenLaden(Projektdatei(QStringLiteral(".Fs4")));
  LogZeile(QString::fromUtf8(" Fahrstrassen erstellt"));
  Status(QString::fromUtf8("Fahrstrassen erstellt"));
  Warten(500);
  // 15. The trains into their stops.
  ZugeInHaltestellenEintragen();
  Fortschritt(6);
  // 16. The stops editor's tree uses this window's progress bar and leaves its maximum.
  if (HaltestellenEditorBeimLadenFullen) HaltestellenDienst().HaltestellenBaumFullen();
  // 17. Car system and sequence programs: an unreadable file is reported and not saved over.
  if (CarSystemForm) CarSystemForm->Open_CarSystem(TCarSystemForm::CarSystemDateiPfad());
  try {
    Open_AblaufSteuerung();
  } catch (const EAblaufDateiFehler &x) {
    MessageDlg(x.Text(), mtError, mbOK);
  }
  Fortschritt(8);
  LogZeile(QString::fromUtf8(" AblaufSteuerung erstellt"));
  Status(QString::fromUtf8("AblaufSteuerung erstellt"));
  Warten(500);
  // 18. The plan shown.
  GleisbildAnzeigen();
  Fortschritt(10);
  Status(QString());
  return true;
}

void TInfoForm::Oeffnen(bool MitZentrale) {
  // A project is opened once per run; a second click while it opens does nothing.
  if (FOeffnenLaeuft || ProjektAktiv) return;
  TLaeuft laeuft(FOeffnenLaeuft);
  bool geladen = false;
  try {
    // 1. The main window's menus locked, the open buttons disabled, the action's panel framed.
    AktionBeginnen(MitZentrale ? ProjektVerbindenPanel : ProjektNichtVerbindenPanel);
    // The bar shows the loading's progress, also after the information view hid it.
    ProgressBar1->show();
    ProgressBar1->setMaximum(18);

    geladen = Ladeschritte();
    if (geladen) {
      static const char *const Texte[5] = {" Mit Centrale (IntellyBox/Twin-Center) verbinden",
                                           " Mit Centrale (Marklin Central Station 1) verbinden",
                                           " Mit Centrale (Ecos 1) verbinden", " Mit Centrale (Ecos 2) verbinden",
                                           " Mit Centrale (Marklin Central Station 2) verbinden"};
      // 19. The connect line, the power-on choice and the connect request to the station.
      if (MitZentrale && CentraleTyp >= 0 && CentraleTyp < 5) LogZeile(QString::fromLatin1(Texte[CentraleTyp]));
      NachrichtAnAlle(WM_POWERONSTART, CentraleTyp, PowerOnByStart ? 1 : 0);
      if (MitZentrale) NachrichtAnAlle(WM_VERBINDEN, CentraleTyp, 0);
      // 20. Operating mode; the project is open; the trains redrawn.
      GleisbildModus = 1;
      ProjektAktiv = true;
      KlartextHinweis(SchliessenSpeedButton, QStringLiteral("InfoForm Schliessen"));
      FahrzeugDienst().LokFunktionenBilderErneuern();
      for (TZug *z : ZugListe)
        if (z && KalvatronForm && z->parent() == KalvatronForm) z->Neuzeichnen();
      if (!MitZentrale) {
        // 21. Without a station: after 2 s the mode in the status bar.
        Warten(2000);
        if (KalvatronForm) KalvatronForm->UpdateStatusbar(1, 1, QStringLiteral("Modus : Betrieb Ohne Zentrale"));
        // 22. Locomotives and accessories compared with the plan.
        NachrichtAnAlle(WM_LOKVERGLEICHEN, CentraleTyp, 0);
        NachrichtAnAlle(WM_MAGVERGLEICHEN, CentraleTyp, 0);
        // 23. The start window out of the way.
        hide();
      }
    }
  } catch (const std::exception &x) {
    MessageDlg(QString::fromUtf8(x.what()), mtError, mbOK);
  }
  try {
    OeffnenAbschluss(MitZentrale);
  } catch (const std::exception &x) {
    MessageDlg(QString::fromUtf8(x.what()), mtError, mbOK);
  }
  PanelRahmen(MitZentrale ? ProjektVerbindenPanel : ProjektNichtVerbindenPanel, false);
  // After an early stop the opening with the station can be tried again; with the project open
  // the button follows the station's connection, the other open buttons stay disabled.
  if (ProjektAktiv) StationsKnopfZeigen();
  else ProjektVerbindenIB1SpeedBtn->setEnabled(true);
}

void TInfoForm::OeffnenAbschluss(bool MitZentrale) {
  if (KalvatronForm && KalvatronForm->SpeedBKalvatronBeenden) KalvatronForm->SpeedBKalvatronBeenden->setEnabled(true);
  HauptmenuFreigeben();
  if (!MitZentrale && NeuesProjekt && KalvatronForm) {
    if (auto *box = qobject_cast<QGroupBox *>(KalvatronForm->Steuerelement(QStringLiteral("NeuesProjektGroupBox")))) {
      QPalette pal = box->palette();
      pal.setColor(QPalette::Window, PanelFarbeAlsQColor());
      box->setPalette(pal);
      box->setAutoFillBackground(true);
      box->setTitle(ProjektName);
      box->show();
      box->raise();
    }
  }
  if (UhrForm) UhrForm->show();
  if (MitZentrale) FahrzeugDienst().LokLeisteAufbauen();
  if (KalvatronForm) KalvatronForm->SignalTastenAnpassen();
}

void TInfoForm::AktionBeginnen(QFrame *Panel) {
  HauptmenuSperren();
  ProjektPanelsVerbergen();
  for (QToolButton *b : {ProjektVerbindenIB1SpeedBtn, ProjektNichtVerbindenSpeedBtn, FahrzeugSpeedBtn,
                         ProjektVerwaltenSpeedBtn, SicherungSpeedBtn})
    b->setEnabled(false);
  AktionsPanelRahmenEntfernen();
  PanelRahmen(Panel, true);
}
