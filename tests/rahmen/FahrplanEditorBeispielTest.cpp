// The timetable editor on the sample layout, the whole program connected to the fake ECoS 2: a
// timetable with a route entry for one of the sample's trains, a program entry and a sound entry,
// each taken over green; choosing the route marks it on the track plan; the settings window
// paints the editor's boxes; closing the editor enables the main window.

#include "BeispielAnlage.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "ablauf/FahrplanEditorForm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Sound.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/Pfade.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/SystemForm.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

int Zeile(const QListWidget *l, const QString &Text) {
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->text() == Text) return i;
  return -1;
}

// The track elements that carry the route's mark.
int MarkierteElemente() {
  int n = 0;
  for (int i = 1; i <= GleisBildSpalten; ++i)
    for (int j = 1; j <= GleisBildZeilen; ++j)
      if (GleisBild[i][j] && GleisBild[i][j]->FahrstrasseGesetzt) ++n;
  return n;
}

TEST(FahrplanEditorBeispiel, RouteProgrammUndSoundGruenUebernommen) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TTestProgramm P{{"Kalvatron"}, false};
  QString fehler;
  ASSERT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &fehler)) << fehler.toStdString();
  TStationsVerbindungsDaten D;
  D.LoksImmerEinlesen = true;
  D.Ip = QStringLiteral("127.0.0.1");
  D.Port = Fake.Port();
  ASSERT_TRUE(VerbindungsDateiSchreiben(P.Pfad("Data/Verbindung.ec2"), QString::fromUtf8(EcosVarianteEC2().Titelzeile), D));
  P.DateiSchreiben("Sound/Abfahrt.wav", QByteArray("RIFF"));
  P.Start();
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisMitStation(&Fake, [] { return !InfoForm->isVisible(); }));

  // A program whose one task (switching turnout 1) can run, made in the sequence editor's tree.
  TAblaufKnoten *prog = AblaufSteuerungEditor.Baum.Anhaengen(nullptr);
  prog->Daten.Name = QStringLiteral("Weiche stellen");
  TAblaufKnoten *aufgabe = AblaufSteuerungEditor.Baum.Anhaengen(prog);
  aufgabe->Daten.AufgabeTyp = AufgabeMagnetArtikel;
  aufgabe->Daten.MagnetArtNr = 1;
  ProgrammeAusEditorLaden();
  // The outputs this machine has: the dummy sound device decides; output 1 is what the test
  // needs.
  SoundKanalVorhanden[1] = true;
  SoundAusgabeName[1] = QStringLiteral("Vorne");

  // The menu item shows the window; the main window stays as it was.
  KalvatronForm->setEnabled(false); // as the timetable button leaves it
  KalvatronForm->FahrplanEditorMenuClick();
  TFahrplanEditorForm *F = FahrplanEditorForm;
  ASSERT_TRUE(F->isVisible());
  ASSERT_GE(Zeile(F->FahrplanAblausteuerungListBox, QStringLiteral("Weiche stellen")), 0);

  // The settings window paints the editor's boxes in the panel colour.
  SystemForm->PanelFarbeMalen();
  for (QGroupBox *b : {F->FahrplanRadioGroupBox, F->AbfahrtGroupBox, F->ZugAuswahlGroupBox, F->AblaufsteuerungGroupBox,
                       F->SoundGroupBox, F->FahrstrassenGroupBox})
    EXPECT_EQ(b->palette().color(QPalette::Window), PanelFarbeAlsQColor()) << b->objectName().toStdString();

  F->FahrplanNeuSpeedBtn->click();
  QTreeWidgetItem *fahrplan = F->FahrplanVST->topLevelItem(0);
  for (int i = 0; i < 2; ++i) {
    F->FahrplanVSTClick(fahrplan, 0);
    F->FahrplanEintragNeuSpeedBtn->click();
  }
  ASSERT_EQ(fahrplan->childCount(), 3);
  auto eintrag = [&](int i) { return static_cast<TFahrplanKnoten *>(fahrplan->child(i)); };
  // The departure through the edits and the minute-down button, from one minute later.
  auto abfahrt = [&](int h, int m) {
    F->FahrplanStundeEdit->setText(QString::number(m == 59 ? h + 1 : h));
    F->FahrplanMinuteEdit->setText(QString::number((m + 1) % 60));
    F->FahrplanZeitSpeedBClick(4);
  };
  const QColor gruen(0, 128, 0);

  // 1. BR 01 from "Hauptbahnhof Gleis 1" along "Gleis 1 nach Waldheim".
  TFahrplanKnoten *route = eintrag(0);
  F->FahrplanVSTClick(route, 0);
  F->FahrplanRadio[FahrplanFahrstrasse]->click();
  const int lok = Zeile(F->FahrplanLokListbox, QStringLiteral("BR 01"));
  ASSERT_GE(lok, 0);
  F->FahrplanLokListboxClick(lok);
  const int halt = Zeile(F->FahrplanHaltestelleListbox, QStringLiteral("Hauptbahnhof Gleis 1"));
  ASSERT_GE(halt, 0);
  F->FahrplanHaltestelleListboxClick(halt);
  const int fs = Zeile(F->FahrplanFahrstrasseListbox, QStringLiteral("Gleis 1 nach Waldheim"));
  ASSERT_GE(fs, 0);
  EXPECT_EQ(MarkierteElemente(), 0);
  F->FahrplanFahrstrasseListboxClick(fs);
  EXPECT_GT(MarkierteElemente(), 0);
  abfahrt(8, 15);
  ASSERT_FALSE(F->UbernemenButton->isHidden()) << F->FahrplanPanelDaten.StatusText.toStdString();
  F->UbernemenButton->click();
  // The entry names the stop and route by the keys the executor looks up.
  const TFahrplanData &r = route->Daten;
  EXPECT_TRUE(r.Gueltig);
  TFahrstrasse *gefunden = FahrstrasseSuchen(r.HaltestelleName, r.FahrstrasseName);
  ASSERT_NE(gefunden, nullptr);
  EXPECT_EQ(gefunden->FahrstrasseName, QStringLiteral("Gleis 1 nach Waldheim"));
  EXPECT_EQ(route->text(3), QStringLiteral("Zug (BR 01) ab Hauptbahnhof Gleis 1 ==> Waldheim"));
  EXPECT_EQ(route->foreground(0).color(), gruen);

  // 2. the program, 3. the sound on output 1.
  TFahrplanKnoten *programm = nullptr, *sound = nullptr;
  for (int i = 0; i < 3; ++i)
    if (eintrag(i) != route) (programm ? sound : programm) = eintrag(i);
  F->FahrplanVSTClick(programm, 0);
  F->FahrplanRadio[FahrplanAblauf]->click();
  F->FahrplanAblausteuerungListBoxClick(Zeile(F->FahrplanAblausteuerungListBox, QStringLiteral("Weiche stellen")));
  abfahrt(9, 0);
  ASSERT_FALSE(F->UbernemenButton->isHidden()) << F->FahrplanPanelDaten.StatusText.toStdString();
  F->UbernemenButton->click();
  EXPECT_EQ(programm->text(3), QStringLiteral("Ablaufsteuerung Weiche stellen starten"));

  F->FahrplanVSTClick(sound, 0);
  F->FahrplanRadio[FahrplanSound]->click();
  TDialogAntwort a;
  a.Ergebnis = mrOk;
  a.Wert = P.Pfad("Sound/Abfahrt.wav");
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  F->FahrplanSoundAuswahlBtn->click();
  F->FahrplanSoundListBoxClick(Zeile(F->FahrplanSoundListBox, QStringLiteral("Vorne")));
  abfahrt(7, 30);
  ASSERT_FALSE(F->UbernemenButton->isHidden()) << F->FahrplanPanelDaten.StatusText.toStdString();
  F->UbernemenButton->click();

  // Sorted by departure: sound 07:30, route 08:15, program 09:00; all green.
  ASSERT_EQ(fahrplan->childCount(), 3);
  EXPECT_EQ(eintrag(0), sound);
  EXPECT_EQ(eintrag(1), route);
  EXPECT_EQ(eintrag(2), programm);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(eintrag(i)->Daten.Gueltig) << i;
    EXPECT_EQ(eintrag(i)->foreground(0).color(), gruen) << i;
  }
  EXPECT_EQ(programm->text(1), QStringLiteral("09:00"));
  EXPECT_EQ(sound->text(3), QStringLiteral("Sound ausgabe (") + P.Pfad("Sound/Abfahrt.wav") + QStringLiteral(") nach Vorne"));

  // Closing after all this asks nothing and enables the main window.
  F->BeendenSpeedBtn->click();
  EXPECT_FALSE(F->isVisible());
  EXPECT_TRUE(KalvatronForm->isEnabled());
  KalvatronForm->setEnabled(false);
  F->show();
  F->close();
  EXPECT_TRUE(KalvatronForm->isEnabled());
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

} // namespace

}  // namespace KALVATRON_DATEI
