// The timetable executor on the sample layout, the whole program connected to the fake ECoS 2 on
// the virtual clock: a timetable in the editor's tree with a route entry for BR 01 from
// "Hauptbahnhof Gleis 1" to Waldheim, a program entry and a sound entry, run at factor 10. The
// route's turnout command reaches the station, the train arrives on the injected feedback and its
// line turns green; the program runs in slot 1; the sound reaches the recording device; the memo
// ends with "Alle Einträge erledigt". The main window's timetable button opens the window, its
// exit enables the main window again.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "KlangProtokoll.h"
#include "TestProgramm.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/AblaufSlot.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "ablauf/FahrplanAusfuhrenForm.h"
#include "ablauf/FahrplanEditorForm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Sound.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/SystemForm.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

TEST(FahrplanAusfuhrenBeispiel, RouteProgrammUndSoundNachFahrplan) {
  TKlangProtokoll Klang;
  TFakeEcos F;
  auto Bis = [&](const std::function<bool()> &Bedingung, qint64 Max = 60000) { return BisMitStation(&F, Bedingung, Max); };
  auto Kontakte = [&](std::initializer_list<int> Belegt) {
    quint32 z = 0;
    for (int k : Belegt) z |= 1u << (k - 1);
    ASSERT_TRUE(F.ModulMeldung(100, z));
  };
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::MitEcosStarten(F, P, [&] { P.DateiSchreiben("Sound/Abfahrt.wav", QByteArray("RIFF")); });
  if (HasFatalFailure()) return;

  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  THaltestelle *Waldheim = HaltestelleSuchen("Waldheim");
  ASSERT_TRUE(Gleis1 && Waldheim);
  TFahrstrasse *Route = FahrstrasseSuchen("Hauptbahnhof Gleis 1", "Gleis 1 nach Waldheim");
  ASSERT_TRUE(Route);
  TZug *Br01 = nullptr;
  for (TZug *z : ZugListe)
    if (z && z->ZugName == "BR 01") Br01 = z;
  ASSERT_TRUE(Br01);
  Kontakte({1, 2, 3});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(3); }, 2000));

  // a program that switches turnout 1 to branch, made in the sequence editor's tree
  TAblaufKnoten *prog = AblaufSteuerungEditor.Baum.Anhaengen(nullptr);
  prog->Daten.Name = QStringLiteral("Weiche stellen");
  TAblaufKnoten *aufgabe = AblaufSteuerungEditor.Baum.Anhaengen(prog);
  aufgabe->Daten.AufgabeTyp = AufgabeMagnetArtikel;
  aufgabe->Daten.MagnetArtNr = 1;
  aufgabe->Daten.Stellung = 1;
  ProgrammeAusEditorLaden();

  // the timetable: route 10:01, program 10:02, sound 10:03
  TFahrplanData fd;
  fd.FahrplanName = QStringLiteral("Werktag");
  auto *fahrplan = new TFahrplanKnoten(fd);
  FahrplanEditorForm->FahrplanVST->addTopLevelItem(fahrplan);
  auto eintrag = [&](qint32 Typ, int Minute, const QString &Name) {
    TFahrplanData e;
    e.FahrplanName = fd.FahrplanName;
    e.EintragNr = fahrplan->childCount() + 1;
    e.EintragTyp = Typ;
    e.Stunde = 10;
    e.Minute = Minute;
    e.EintragName = Name;
    e.Gueltig = true;
    auto *k = new TFahrplanKnoten(e);
    k->setCheckState(0, Qt::Checked);
    fahrplan->addChild(k);
    return &k->Daten;
  };
  TFahrplanData *r = eintrag(FahrplanFahrstrasse, 1, "Nach Waldheim");
  r->ZugAdresse = Br01->Adresse;
  r->HaltestelleName = Gleis1->Name();
  r->FahrstrasseName = Route->Name();
  eintrag(FahrplanAblauf, 2, "Weiche")->ProgrammName = QStringLiteral("Weiche stellen");
  TFahrplanData *s = eintrag(FahrplanSound, 3, "Ansage");
  s->SoundDatei = P.Pfad("Sound/Abfahrt.wav");
  s->SoundOrt = 1;

  // the main window's timetable button disables it and shows the window
  KalvatronForm->SpeedBFahrplanClick();
  TFahrplanAusfuhrenForm *W = FahrplanAusfuhrenForm;
  ASSERT_TRUE(W->isVisible());
  EXPECT_FALSE(KalvatronForm->isEnabled());
  SystemForm->PanelFarbeMalen();
  for (QFrame *p : {W->FahrplanAusfuhrenUhrPanel, W->FahrplanAusfuhrenPanel})
    EXPECT_EQ(p->palette().color(QPalette::Window), PanelFarbeAlsQColor()) << p->objectName().toStdString();

  W->ZeitFaktorClick(10);
  W->FahrplanAusfuhrenStundenEdit->setText("10");
  W->FahrplanAusfuhrenMinutenEdit->setText("00");
  W->FahrplanStartzeitAendernOKButtonClick();
  W->FahrplanAusfuhrenListBox->setCurrentRow(0);
  W->FahrplanAusfuhrenListBoxClick();
  ASSERT_EQ(W->FahrplanLaufListe.size(), 3);
  F.AufzeichnungLeeren();
  W->StartClick();

  // the route starts on the tick at 10:02 and its turnout command reaches the station
  ASSERT_TRUE(Bis([&] { return Br01->ZugStatus == 2; }, 3 * 6000 + 1000));
  EXPECT_EQ(Route->FahrplanZustand, 3);
  EXPECT_EQ(Gleis1->ReservierteFahrstrasse.data(), Route);
  ASSERT_TRUE(Bis([&] {
    for (const QString &b : F.Befehle())
      if (b.startsWith("set(200") && b.contains("state[")) return true;
    return false;
  }, 5000)) << F.Befehle().join('\n').toStdString();
  EXPECT_EQ(W->ZeilenText(0), "BR 01 ..... Warte auf Ankunft in Waldheim");

  // the run: contact 9, 7, then the target contact 4; the release frees the route
  Kontakte({2, 3, 9});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(9); }, 2000));
  Kontakte({2, 3, 7});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(7); }, 2000));
  Kontakte({2, 3, 4});
  ASSERT_TRUE(Bis([&] { return Waldheim->HaltestelleElement->ZugZeiger.data() == Br01; }, 10000));
  ASSERT_TRUE(Bis([&] { return Route->FahrplanZustand == 0; }, 10000));
  ASSERT_TRUE(Bis([&] { return W->ZeilenText(0).endsWith(" BR 01 angekommen in Waldheim"); }, 3 * 6000))
      << W->ZeilenText(0).toStdString();
  EXPECT_EQ(W->ZeilenFarbe(0), QColor(0, 128, 0));

  // the program runs in slot 1 and switches turnout 1
  F.AufzeichnungLeeren();
  ASSERT_TRUE(Bis([] { return FahrplanAblaufLauft; }, 3 * 6000));
  ASSERT_TRUE(Bis([] { return !FahrplanAblaufLauft; }, 10000));
  EXPECT_TRUE(F.Befehle().contains("set(20000, state[1])")) << F.Befehle().join('\n').toStdString();

  // the sound, then the end
  ASSERT_TRUE(Bis([&] { return Klang.Slots[1].Datei.endsWith("Abfahrt.wav"); }, 4 * 6000));
  ASSERT_TRUE(Bis([&] { return W->FahrplanAusfuhrenMemo->toPlainText().endsWith(QString::fromUtf8("Alle Einträge erledigt")); },
                  3 * 6000))
      << W->FahrplanAusfuhrenMemo->toPlainText().toStdString();
  EXPECT_TRUE(W->FahrplanLaufListe.isEmpty());

  W->FahrplanWiederholenAbbrechenButtonClick();
  W->BeendenClick();
  EXPECT_FALSE(W->isVisible());
  EXPECT_TRUE(KalvatronForm->isEnabled());

  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis([&] { return !F.Verbunden(); }, 5000);
}

} // namespace

}  // namespace KALVATRON_DATEI
