// Opening a project from the start window: the steps in order with their log lines, waits and
// broadcasts, the early stops and their closing steps, the vehicle-database-only opening.

#include "BusRekorder.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "core/ProjektDatei.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "gleisbild/GleisBildZustand.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zeitbasis.h"

#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The messages of the opening the tests follow.
const QList<int> Beachtet = {WM_LOKDATENBANK, WM_POWERONSTART, WM_VERBINDEN, WM_LOKVERGLEICHEN,
                             WM_MAGVERGLEICHEN, WM_TRENNEN};

QStringList OhneZeit(const QStringList &Zeilen) {
  QStringList r;
  for (QString s : Zeilen) r << s.replace(QRegularExpression("\\d\\d:\\d\\d:\\d\\d"), QString());
  return r;
}

// The log after the four start-up lines.
QStringList Schritte() { return OhneZeit(InfoForm->LogZeilen().mid(4)); }

const char *const AlleSchritte[] = {
    "*  Lokdatenbank geöffnet",
    "* Lokdatenbank ",   // the bus handler's line (the file name follows)
    "*  ProjektDatei geöffnet",
    "*  Haltestellen geöffnet",
    "*  Gleisbild Elemente erstellen",
    "*  Gleisplan geöffnet",
    "*  Züge erstellt",
    "*  Fahrstrassen erstellt",
    "*  AblaufSteuerung erstellt",
};

// Compares the step lines; the line of WM_LOKDATENBANK is compared by its start.
void SchritteVergleichen(const QStringList &Ist, int Anzahl) {
  ASSERT_GE(Ist.size(), Anzahl) << Ist.join('|').toStdString();
  for (int i = 0; i < Anzahl; ++i) {
    if (i == 1) EXPECT_TRUE(Ist[i].startsWith(QString::fromUtf8(AlleSchritte[i]))) << Ist[i].toStdString();
    else EXPECT_EQ(Ist[i], QString::fromUtf8(AlleSchritte[i])) << i;
  }
}

bool UhrForm_Sichtbar() {
  for (TFenster *f : FensterListe())
    if (f->objectName() == "UhrForm") return f->isVisible();
  return false;
}

bool MenusFrei() { return KalvatronForm->BearbeitenMenu->menuAction()->isEnabled() && KalvatronForm->SpeedBKalvatronBeenden->isEnabled(); }

// Replaces line Nr (1-based) of a project file.
void ZeileErsetzen(const QString &Pfad, int Nr, const QString &Text) {
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(Pfad, z));
  ASSERT_GE(z.size(), Nr);
  z[Nr - 1] = Text;
  ASSERT_TRUE(TextDateiSchreiben(Pfad, z));
}

TEST(ProjektOeffnen, OhneZentrale) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  TBusRekorder bus{"BusRecorder", Beachtet};
  const qint64 t0 = TZeitBasis::Instanz().Jetzt();
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  // Eight waits of 500 ms and the 2000 ms before the mode text.
  EXPECT_EQ(TZeitBasis::Instanz().Jetzt() - t0, 8 * 500 + 2000);
  const QStringList s = Schritte();
  SchritteVergleichen(s, 9);
  EXPECT_EQ(s.size(), 9) << s.join('|').toStdString();
  EXPECT_EQ(bus.Nummern(), (QList<int>{WM_LOKDATENBANK, WM_POWERONSTART, WM_LOKVERGLEICHEN, WM_MAGVERGLEICHEN}));
  ASSERT_EQ(bus.Liste.size(), 4);
  EXPECT_EQ(bus.Liste[1].WParam, CentraleTyp);
  EXPECT_EQ(bus.Liste[1].LParam, PowerOnByStart ? 1 : 0);
  EXPECT_EQ(bus.Liste[2].WParam, CentraleTyp);
  EXPECT_EQ(KalvatronForm->StatusText(1), "Modus : Betrieb Ohne Zentrale");
  EXPECT_EQ(KalvatronForm->StatusText(2), "");
  EXPECT_EQ(GleisbildModus, 1);
  EXPECT_TRUE(ProjektAktiv);
  EXPECT_FALSE(InfoForm->isVisible());
  EXPECT_EQ(InfoForm->SchliessenSpeedButton->toolTip(), "InfoForm Schliessen");
  EXPECT_EQ(InfoForm->ProgressBar1->maximum(), 18);
  EXPECT_EQ(InfoForm->ProgressBar1->value(), 10);
  EXPECT_TRUE(MenusFrei());
  EXPECT_TRUE(UhrForm_Sichtbar());
  // Only a project made in this run shows the new-project box.
  EXPECT_FALSE(KalvatronForm->NeuesProjektGroupBox->isVisible());
  // After a successful opening every open button stays disabled.
  EXPECT_FALSE(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled());
  EXPECT_FALSE(InfoForm->ProjektNichtVerbindenSpeedBtn->isEnabled());
  EXPECT_FALSE(InfoForm->OeffnenLaeuft());
  // The project files exist (created by their readers).
  for (const char *e : {".hs2", ".da2", ".Zug", ".Fs4"})
    EXPECT_TRUE(QFile::exists(p.Pfad(QString("Projekte/Default/Default") + e))) << e;
}

TEST(ProjektOeffnen, PowerOnByStartAuchOhneZentrale) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  // Line 32 of the settings file carries the flag.
  ZeileErsetzen(ProjektEinstellungenPfad(ProjektName), 32, "x");
  TBusRekorder bus{"BusRecorder", Beachtet};
  InfoForm->ProjektNichtVerbindenSpeedBtnClick();
  ASSERT_GE(bus.Liste.size(), 2);
  EXPECT_EQ(bus.Liste[1].Msg, WM_POWERONSTART);
  EXPECT_EQ(bus.Liste[1].LParam, 1);
}

TEST(ProjektOeffnen, NeuesProjektZeigtDieNeuesProjektBox) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  NeuesProjekt = true;
  InfoForm->ProjektNichtVerbindenSpeedBtnClick();
  NeuesProjekt = false;
  auto *box = qobject_cast<QGroupBox *>(KalvatronForm->Steuerelement("NeuesProjektGroupBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->title(), ProjektName);
  EXPECT_TRUE(ProjektAktiv);
}

// The failure table: what stops the opening and what does not.
TEST(ProjektOeffnen, Fehlertabelle) {
  enum TWas { Einstellungen, Haltestellen, Gleisplan, Fahrstrassen };
  struct Fall {
    TWas Was;
    const char *Name;
    int Schritte; // step lines logged
    bool Aktiv;
  };
  const Fall Faelle[] = {
      {Einstellungen, "settings unreadable", 0, false},
      {Haltestellen, "stops error", 3, false},
      {Gleisplan, "plan error", 5, false},
      {Fahrstrassen, "routes error", 9, true},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    TTestProgramm p({"Kalvatron"}, false);
    p.Dialoge.AllesBeantworten(mrOk);
    p.Start();
    const QString d = p.Pfad("Projekte/Default/Default");
    QByteArray fsVorher;
    switch (f.Was) {
    case Einstellungen: ZeileErsetzen(d + ".pro", 12, "abc Pos Uhr"); break;
    case Haltestellen:
      p.DateiSchreiben("Projekte/Default/Default.hs2",
                       "Reserve\r\nReserve 1\r\nReserve 2\r\nReserve 3\r\nReserve 4\r\n****\r\nAnzahl Haltestellen : 0x7\r\n");
      break;
    case Gleisplan:
      p.DateiSchreiben("Projekte/Default/Default.da2", "Gleisplan\r\nAnzahl elemente : 0a1\r\n");
      break;
    case Fahrstrassen:
      fsVorher = "Fahrstrassen\r\nabc Haltestellen\r\n";
      p.DateiSchreiben("Projekte/Default/Default.Fs4", fsVorher);
      break;
    }
    TBusRekorder bus{"BusRecorder", Beachtet};
    const int boxen = p.Dialoge.Gezeigt().size();
    // The routes case opens without the station (no interface to reach); the early stops with it.
    if (f.Was == Fahrstrassen) InfoForm->ProjektNichtVerbindenSpeedBtnClick();
    else InfoForm->ProjektVerbindenIB1SpeedBtnClick();
    EXPECT_GT(p.Dialoge.Gezeigt().size(), boxen) << "the reader shows its box";
    const QStringList s = Schritte();
    SchritteVergleichen(s, f.Schritte);
    EXPECT_EQ(ProjektAktiv, f.Aktiv);
    EXPECT_EQ(bus.Nummern().count(WM_VERBINDEN), 0);
    // The closing steps ran: menus and the end button released, the clock shown.
    EXPECT_TRUE(MenusFrei());
    EXPECT_TRUE(UhrForm_Sichtbar());
    EXPECT_FALSE(InfoForm->OeffnenLaeuft());
    if (!f.Aktiv) {
      EXPECT_EQ(s.size(), f.Schritte) << s.join('|').toStdString();
      EXPECT_TRUE(InfoForm->isVisible());
      EXPECT_TRUE(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled());
      EXPECT_EQ(bus.Nummern().count(WM_POWERONSTART), 0);
      EXPECT_FALSE(KalvatronForm->AllesSpeichern());
    } else {
      EXPECT_TRUE(FahrstrassenLadeFehler);
      // Save-all leaves the damaged routes file alone.
      KalvatronForm->AllesSpeichern();
      DateienGeschrieben();
      QFile q(d + ".Fs4");
      ASSERT_TRUE(q.open(QIODevice::ReadOnly));
      EXPECT_EQ(q.readAll(), fsVorher);
    }
  }
}

TEST(ProjektOeffnen, ZweiterKlickNachFruehemAbbruchOeffnetNeu) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  p.DateiSchreiben("Projekte/Default/Default.da2", "Gleisplan\r\nAnzahl elemente : 0a1\r\n");
  InfoForm->ProjektVerbindenIB1SpeedBtnClick();
  ASSERT_FALSE(ProjektAktiv);
  // Mended plan, second try without the station.
  QFile::remove(p.Pfad("Projekte/Default/Default.da2"));
  InfoForm->ProjektNichtVerbindenSpeedBtn->setEnabled(true);
  InfoForm->ProjektNichtVerbindenSpeedBtnClick();
  EXPECT_TRUE(ProjektAktiv);
}

TEST(ProjektOeffnen, NurFahrzeugdatenbank) {
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  InfoForm->FahrzeugSpeedBtn->click();
  EXPECT_TRUE(NurFahrzeugDatenbank);
  EXPECT_TRUE(FahrzeugForm->isVisible());
  EXPECT_FALSE(InfoForm->isVisible());
  EXPECT_FALSE(ProjektAktiv);
  EXPECT_FALSE(InfoForm->FahrzeugSpeedBtn->isEnabled());
  EXPECT_FALSE(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled());
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen()).last(), QString::fromUtf8("*  ProjektDatei geöffnet"));
  EXPECT_FALSE(KalvatronForm->BearbeitenMenu->menuAction()->isEnabled());
}

} // namespace

}  // namespace KALVATRON_DATEI
