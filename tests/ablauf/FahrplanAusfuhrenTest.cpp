// The timetable executor on the virtual clock: loading the run list, the model-minute tick with
// its three phases, route, program and sound entries, the failures, start, pause, stop, repeat,
// the start time and the factors, opening and closing the window.

#include "AblaufTestHilfe.h"
#include "GleisBildDienstProtokoll.h"
#include "KlangProtokoll.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/AblaufSlot.h"
#include "ablauf/FahrplanAusfuhrenForm.h"
#include "ablauf/FahrplanEditorForm.h"
#include "ablauf/UhrElement.h"
#include "ablauf/UhrForm.h"
#include "core/Hilfsfunktionen.h"
#include "core/Komponenten.h"
#include "core/ProjektDatei.h"
#include "core/Sound.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "plattform/Hilfe.h"
#include "plattform/Zeitbasis.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace KALVATRON_DATEI {

namespace {

const QColor Schwarz(0, 0, 0), Gruen(0, 128, 0), Blau(0, 0, 255), Rot(255, 0, 0);

// One entry of a timetable built in the editor's tree.
struct TEintrag {
  TEintrag(qint32 Typ, int Stunde, int Minute, const QString &Name) : Typ(Typ), Stunde(Stunde), Minute(Minute), Name(Name) {}
  qint32 Typ;
  int Stunde, Minute;
  QString Name;
  qint32 Adresse = 3;
  QString Haltestelle = QStringLiteral("A"), Fahrstrasse = QStringLiteral("AnachB");
  QString Programm;
  QString Sound;
  bool Aktiv = true;
  bool Gueltig = true;
};

TEintrag Route(int h, int m, const QString &Name, qint32 Adresse = 3, const QString &Halt = "A",
               const QString &Fs = "AnachB") {
  TEintrag e{FahrplanFahrstrasse, h, m, Name};
  e.Adresse = Adresse;
  e.Haltestelle = Halt;
  e.Fahrstrasse = Fs;
  return e;
}
TEintrag Ton(int h, int m, const QString &Name, const QString &Datei = "Sound/pfiff.wav") {
  TEintrag e{FahrplanSound, h, m, Name};
  e.Sound = Datei;
  return e;
}
TEintrag Ablauf(int h, int m, const QString &Name, const QString &Programm) {
  TEintrag e{FahrplanAblauf, h, m, Name};
  e.Programm = Programm;
  return e;
}

// Two independent runs: "BR 01" (address 3) from A to B by "AnachB" (contacts 1, 2, 3) and
// "BR 02" (address 4) from C to D by "CnachD" (contacts 11, 12, 13); each train on its start
// stop's display with the start contact occupied. The trains are the main window's components
// (ZugSuchen); the editor and the executor exist, the clock window too.
class FahrplanAusfuhrenTest : public TAblaufWelt {
public:
  void SetUp() override {
    TAblaufWelt::SetUp();
    GleisBildZustandInitialisieren();
    HauptKomponentenSetzen(&Komponenten);
    FahrplanAblaufLauft = false;
    AblaufZusatzDelay1 = 0;
    AnzahlMagnetArtikel = 20;
    Klang.Aufrufe.clear();
    for (auto &k : Klang.Slots) k = TKlangProtokoll::TSlot{};
    Lok = Zug(3, QStringLiteral("BR 01"));
    Lok2 = Zug(4, QStringLiteral("BR 02"));
    Komponenten.Hinzufuegen(Lok);
    Komponenten.Hinzufuegen(Lok2);
    A = Haltestelle("A", {"AnachB"});
    B = Haltestelle("B");
    C = Haltestelle("C", {"CnachD"});
    D = Haltestelle("D");
    A->HaltestelleName = QStringLiteral("Altstadt");
    B->HaltestelleName = QStringLiteral("Bergheim");
    dA = Anzeige(2, 5, A);
    Anzeige(12, 5, B);
    dC = Anzeige(2, 9, C);
    Anzeige(12, 9, D);
    AnachB = Fahrt(A, B, 7, 5, 1, Lok);
    AnachB->FahrstrasseName = QStringLiteral("Altstadt nach Bergheim");
    CnachD = Fahrt(C, D, 7, 9, 11, Lok2);
    dA->ZugZeiger = Lok;
    dC->ZugZeiger = Lok2;
    GleisKontaktListe.SetBelegt(1, true);
    GleisKontaktListe.SetBelegt(11, true);
    ASSERT_TRUE(QDir().mkpath(Pfad("Sound")));
    Schreiben("Sound/pfiff.wav", QByteArray("RIFF"));
    Schreiben("Sound/glocke.wav", QByteArray("RIFF"));

    Editor = std::make_unique<TFahrplanEditorForm>();
    FahrplanEditorForm = Editor.get();
    Uhr = std::make_unique<TUhrForm>();
    UhrForm = Uhr.get();
    Form = std::make_unique<TFahrplanAusfuhrenForm>();
    FahrplanAusfuhrenForm = Form.get();
  }
  void TearDown() override {
    Form.reset();
    FahrplanAusfuhrenForm = nullptr;
    Uhr.reset();
    UhrForm = nullptr;
    Editor.reset();
    FahrplanEditorForm = nullptr;
    AblaufAusfuehrungFreigeben();
    TZeitBasis::Instanz().Vorruecken(20000);
    for (int k = 1; k <= 96; ++k) GleisKontaktListe.SetBelegt(k, false);
    HaltestellenLoeschen();
    for (int i = 1; i <= GleisBildSpalten; ++i)
      for (int j = 1; j <= GleisBildZeilen; ++j) GleisBild[i][j] = nullptr;
    Elemente.clear();
    Programme.clear();
    HauptKomponentenSetzen(nullptr);
    FahrplanAblaufLauft = false;
    TAblaufWelt::TearDown();
  }

  TGleisBildElement *Element(int x, int y) {
    auto e = std::make_unique<TGleisBildElement>(&Plan);
    e->setObjectName(QStringLiteral("Element_%1_%2").arg(x).arg(y));
    e->PosX = x;
    e->PosY = y;
    GleisBild[x][y] = e.get();
    Elemente.push_back(std::move(e));
    return GleisBild[x][y];
  }
  TGleisBildElement *Anzeige(int x, int y, THaltestelle *h) {
    TGleisBildElement *e = Element(x, y);
    e->GleisBildNr = 99;
    e->Art = 10;
    e->LokAnzeigeArt = 1;
    e->HaltestelleNr = h->HaltestelleNr;
    e->ImageLinks = new QToolButton(e);
    e->ImageRechts = new QToolButton(e);
    h->HaltestelleElement = e;
    return e;
  }
  // The first route of Von to Nach over one turnout, contacts k, k+1, k+2, with data for Z.
  TFahrstrasse *Fahrt(THaltestelle *Von, THaltestelle *Nach, int wx, int wy, int k, TZug *Z) {
    TGleisBildElement *w = Element(wx, wy);
    w->GleisBildNr = 62;
    w->MagnetArtNr = k + 3;
    TFahrstrasse *f = Von->Fahrstrasse(0);
    f->StartHaltestelleNr = Von->HaltestelleNr;
    f->ZielHaltestelleNr = Nach->HaltestelleNr;
    f->FahrstrasseAusgeblendet = false;
    FahrstrasseElement s;
    s.Name = w->objectName();
    s.PosX = wx;
    s.PosY = wy;
    s.GleisBildNr = 62;
    s.Art = 2;
    s.Aktiv = true;
    f->FahrstrasseElementListe << s;
    f->KontaktListe[1] = k;
    f->KontaktListe[2] = k + 1;
    f->KontaktListe[3] = k + 2;
    ZugDatenHinzufugen(f, Z)->ZugDatenZieldelay = 500;
    Nach->HaltestelleZuge << Z;
    return f;
  }

  // A timetable in the editor's tree with these entries, in this order.
  TFahrplanKnoten *Fahrplan(const QString &Name, const QList<TEintrag> &Eintraege) {
    TFahrplanData fd;
    fd.FahrplanName = Name;
    auto *fp = new TFahrplanKnoten(fd);
    Editor->FahrplanVST->addTopLevelItem(fp);
    int nr = 0;
    for (const TEintrag &e : Eintraege) {
      TFahrplanData d;
      d.FahrplanName = Name;
      d.EintragNr = ++nr;
      d.EintragTyp = e.Typ;
      d.Stunde = e.Stunde;
      d.Minute = e.Minute;
      d.EintragName = e.Name;
      d.ZugAdresse = e.Typ == FahrplanFahrstrasse ? e.Adresse : 0;
      d.HaltestelleName = e.Haltestelle;
      d.FahrstrasseName = e.Fahrstrasse;
      d.ProgrammName = e.Programm;
      d.SoundDatei = e.Sound.isEmpty() ? QString() : Pfad(e.Sound);
      d.SoundOrt = 2;
      d.Gueltig = e.Gueltig;
      auto *k = new TFahrplanKnoten(d);
      k->setCheckState(0, e.Aktiv ? Qt::Checked : Qt::Unchecked);
      fp->addChild(k);
    }
    return fp;
  }

  // A program of AblaufProgrammListe; each task: type, delay, target delay.
  TAblaufSteuerungProgramm *Programm(const QString &Name, const QList<std::array<qint32, 3>> &Aufgaben) {
    auto p = std::make_unique<TAblaufSteuerungProgramm>();
    p->Name = Name;
    int nr = 0;
    for (const auto &t : Aufgaben) {
      auto a = std::make_unique<TAblaufSteuerungAufgabe>();
      a->Aktiv = true;
      a->AufgabeNr = ++nr;
      a->Name = QStringLiteral("Aufgabe %1").arg(nr);
      a->AufgabeTyp = t[0];
      a->Delay = t[1];
      a->ZielDelay = t[2];
      a->LokAdresse = 3;
      p->AufgabeAnhaengen(std::move(a));
    }
    AblaufProgrammListe.append(p.get());
    Programme.push_back(std::move(p));
    return AblaufProgrammListe.last();
  }

  // The window shown, the first timetable chosen, the start time set.
  void Oeffnen(int Stunde, int Minute, int Fahrplan = 0) {
    Form->hide();
    Form->show();
    Form->FahrplanAusfuhrenStundenEdit->setText(QString::number(Stunde));
    Form->FahrplanAusfuhrenMinutenEdit->setText(QString::number(Minute));
    Form->FahrplanStartzeitAendernOKButtonClick();
    Form->FahrplanAusfuhrenListBox->setCurrentRow(Fahrplan);
    Form->FahrplanAusfuhrenListBoxClick();
  }
  // One model minute (the factor 10/1 of a new window).
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) TZeitBasis::Instanz().Vorruecken(Form->FahrplanIntervall);
  }
  QStringList Memo() const { return Form->FahrplanAusfuhrenMemo->toPlainText().split('\n'); }
  bool MemoHat(const QString &Zeile) const { return Memo().contains(Zeile); }
  QString Zeile(int n) const { return Form->ZeilenText(n); }
  QColor Farbe(int n) const { return Form->ZeilenFarbe(n); }
  int Gespielt(const QString &Datei) const {
    int n = 0;
    for (const QString &a : Klang.Aufrufe) n += a == QStringLiteral("Abspielen(2)");
    return Klang.Slots[2].Datei.endsWith(Datei) ? n : 0;
  }
  bool Gestartet(TFahrstrasse *f, TZug *z) const { return f->FahrstrasseZustand == 2 && z->ZugStatus == 2; }

  QWidget Plan;
  TKomponentenListe Komponenten{&Plan};
  std::vector<std::unique_ptr<TGleisBildElement>> Elemente;
  std::vector<std::unique_ptr<TAblaufSteuerungProgramm>> Programme;
  TKlangProtokoll Klang;
  TGleisBildDienstProtokoll<> Dienst;
  TZug *Lok = nullptr, *Lok2 = nullptr;
  THaltestelle *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr;
  TGleisBildElement *dA = nullptr, *dC = nullptr;
  TFahrstrasse *AnachB = nullptr, *CnachD = nullptr;
  std::unique_ptr<TFahrplanEditorForm> Editor;
  std::unique_ptr<TUhrForm> Uhr;
  std::unique_ptr<TFahrplanAusfuhrenForm> Form;
};

// Start 10:00 with entries at 10:00 and 10:01: the first is not loaded (not later than the model
// time), an unticked or invalid entry neither; the second starts on the third tick, the one that
// begins at 10:02.
TEST_F(FahrplanAusfuhrenTest, EintragStartetErstNachSeinerMinute) {
  Fahrplan("Morgen", {Ton(10, 0, "Zehn"), Ton(10, 1, "Eins"), [] { auto e = Ton(10, 5, "Aus"); e.Aktiv = false; return e; }(),
                      [] { auto e = Ton(10, 6, "Falsch"); e.Gueltig = false; return e; }()});
  Oeffnen(10, 0);
  ASSERT_EQ(Form->FahrplanLaufListe.size(), 1);
  EXPECT_EQ(Form->FahrplanLaufListe[0].EintragName, "Eins");
  EXPECT_EQ(Form->FahrplanLaufListe[0].LogZeile, 0);
  EXPECT_EQ(Zeile(0), "002 10:01 Eins");
  EXPECT_EQ(Form->FahrplanAusfuhrenLabel->text(), "Morgen");
  EXPECT_TRUE(Form->FahrplanAusfuhrenStartSpeedB->isEnabled());
  EXPECT_FALSE(Form->FahrplanAusfuhrenStopSpeedB->isEnabled());
  Form->StartClick();
  EXPECT_TRUE(MemoHat("10:00 START"));
  Tick(2);
  EXPECT_EQ(Gespielt("pfiff.wav"), 0);
  EXPECT_EQ(Form->FahrplanAusfuhrenZeitLabel->text(), "Modellbahn-Zeit AM 10:02");
  Tick();
  EXPECT_EQ(Gespielt("pfiff.wav"), 1);
  EXPECT_TRUE(MemoHat("10:02Eins : Gestartet"));
  EXPECT_TRUE(MemoHat("*********** Sound datei (" + Pfad("Sound/pfiff.wav") + " ) ausgeben ********"));
  EXPECT_EQ(Farbe(0), Gruen);
  EXPECT_EQ(Form->FahrplanLaufListe[0].LaufZustand, 3);
  EXPECT_EQ(Modellzeit, QTime(10, 3, 45, 7));
}

// A timetable without usable entries: nothing to start.
TEST_F(FahrplanAusfuhrenTest, OhneBrauchbareEintraegeBleibtStartAus) {
  Fahrplan("Leer", {Ton(9, 0, "Vorbei")});
  Oeffnen(10, 0);
  EXPECT_TRUE(Form->FahrplanLaufListe.isEmpty());
  EXPECT_EQ(Memo(), QStringList({"Fahrplan : Leer", QString::fromUtf8("Keine brauchbaren Einträge")}));
  EXPECT_FALSE(Form->FahrplanAusfuhrenStartSpeedB->isEnabled());
  EXPECT_FALSE(Form->FahrplanMenu->isEnabled());
  EXPECT_TRUE(Dienst.Aufrufe.contains(QString::fromUtf8("Statuszeile(Fahrplan : Keine brauchbaren Einträge)")));
}

// Two route entries of one minute start in one tick; a sound due while they run waits until both
// are finished (released by the route run-time: FahrplanZustand back at 0), then plays.
TEST_F(FahrplanAusfuhrenTest, ZweiRoutenEinerMinuteUndTonWartet) {
  Fahrplan("Mittag", {Route(10, 1, "Erste"), Route(10, 1, "Zweite", 4, "C", "CnachD"), Ton(10, 2, "Pfiff")});
  Oeffnen(10, 0);
  Form->StartClick();
  Tick(3); // the tick at 10:02
  EXPECT_TRUE(Gestartet(AnachB, Lok));
  EXPECT_TRUE(Gestartet(CnachD, Lok2));
  EXPECT_EQ(AnachB->FahrplanZustand, 3);
  EXPECT_EQ(CnachD->FahrplanZustand, 3);
  EXPECT_EQ(A->ReservierteFahrstrasse.data(), AnachB);
  EXPECT_EQ(dA->FahrstrasseHaltestelleNr0, 999);
  EXPECT_EQ(dA->FahrstrasseNr0, 999);
  EXPECT_EQ(Lok->LetzteHaltestelle, A->HaltestelleNr);
  EXPECT_EQ(Zeile(0), "BR 01 ..... Warte auf Ankunft in B");
  EXPECT_EQ(Farbe(0), Blau);
  EXPECT_TRUE(MemoHat("Erste Fahrstrasse gesetzt"));
  EXPECT_TRUE(MemoHat("Zweite Fahrstrasse gesetzt"));
  EXPECT_TRUE(FahrplanEintragAktiv);
  Tick(2);
  EXPECT_EQ(Gespielt("pfiff.wav"), 0);
  AnachB->FahrplanZustand = 0;
  Tick(2); // state 3, then finished
  EXPECT_EQ(Form->FahrplanLaufListe.size(), 2);
  EXPECT_EQ(Zeile(0), "10:06:45 BR 01 angekommen in Bergheim");
  EXPECT_EQ(Farbe(0), Gruen);
  EXPECT_EQ(Gespielt("pfiff.wav"), 0) << "the second route still runs";
  CnachD->FahrplanZustand = 0;
  Tick(2);
  EXPECT_EQ(Zeile(1), "10:08:45 BR 02 angekommen in D");
  EXPECT_EQ(Gespielt("pfiff.wav"), 1);
}

// The time label and the AM/PM label by the hour; the dial shows the edited time.
TEST_F(FahrplanAusfuhrenTest, ZeitLabelAmPm) {
  Fahrplan("Tag", {Ton(23, 59, "Spaet")});
  const struct {
    int Stunde;
    const char *Label, *AmPm;
  } faelle[] = {{0, "Modellbahn-Zeit AM 00:30", "AM"}, {12, "Modellbahn-Zeit AM 12:30", "AM"},
                {13, "Modellbahn-Zeit PM 13:30", "PM"}, {23, "Modellbahn-Zeit PM 23:30", "PM"}};
  for (const auto &f : faelle) {
    Form->hide();
    Form->show();
    // from one hour later with "hour down"
    Form->FahrplanAusfuhrenStundenEdit->setText(QString::number((f.Stunde + 1) % 24));
    Form->FahrplanAusfuhrenMinutenEdit->setText("30");
    Form->FahrplanUhrSpeedBtnClick(2);
    EXPECT_EQ(Form->FahrplanAusfuhrenStundenEdit->text(), IntToStr2Stellig(f.Stunde));
    EXPECT_EQ(Form->FahrplanAusfuhrenZeitResetLabel->text(), f.AmPm) << f.Stunde;
    EXPECT_EQ(FahrplanUhr->Zeit, QTime(f.Stunde, 30, 45, 7));
    Form->FahrplanStartzeitAendernOKButtonClick();
    EXPECT_EQ(Form->FahrplanAusfuhrenZeitLabel->text(), f.Label);
    EXPECT_EQ(Modellzeit, QTime(f.Stunde, 30, 45, 7));
    EXPECT_FALSE(Form->FahrplanAusfuhrenUhrPanel->isVisible());
  }
}

// The four start-time buttons wrap: hour 23 up to 0, 0 down to 23, minute 59 up to 0 with the
// hour up, 0 down to 59 with the hour down; an edit without a number keeps the previous value.
TEST_F(FahrplanAusfuhrenTest, StartzeitKnoepfeUmlauf) {
  const struct {
    const char *Std, *Min;
    int Tag;
    const char *NeuStd, *NeuMin;
  } faelle[] = {{"23", "10", 1, "00", "10"}, {"00", "10", 2, "23", "10"}, {"23", "59", 3, "00", "00"},
                {"00", "00", 4, "23", "59"}, {"09", "59", 3, "10", "00"}, {"10", "00", 4, "09", "59"},
                {"ab", "05", 3, "09", "06"}};
  for (const auto &f : faelle) {
    Form->FahrplanAusfuhrenStundenEdit->setText(f.Std);
    Form->FahrplanAusfuhrenMinutenEdit->setText(f.Min);
    Form->FahrplanUhrSpeedBtnClick(f.Tag);
    EXPECT_EQ(Form->FahrplanAusfuhrenStundenEdit->text(), f.NeuStd) << f.Std << ":" << f.Min << " " << f.Tag;
    EXPECT_EQ(Form->FahrplanAusfuhrenMinutenEdit->text(), f.NeuMin) << f.Std << ":" << f.Min << " " << f.Tag;
  }
}

// Entries at 13:00 and later load and start like any other; the label reads PM, the dial shows
// the 24-hour time (drawn on 12 hours).
TEST_F(FahrplanAusfuhrenTest, NachmittagsEintraege) {
  Fahrplan("Nachmittag", {Ton(13, 0, "Eins"), Ton(15, 30, "Halb")});
  Oeffnen(12, 59);
  ASSERT_EQ(Form->FahrplanLaufListe.size(), 2);
  Form->StartClick();
  Tick(2);
  EXPECT_EQ(Form->FahrplanAusfuhrenZeitLabel->text(), "Modellbahn-Zeit PM 13:01");
  EXPECT_EQ(FahrplanUhr->Zeit, QTime(13, 1, 45, 7));
  EXPECT_EQ(Gespielt("pfiff.wav"), 0);
  Tick();
  EXPECT_EQ(Gespielt("pfiff.wav"), 1);
  EXPECT_EQ(Form->FahrplanLaufListe.size(), 2);
}

// 23:59 -> 00:00 and on; a record still waiting at midnight (held by a running route) is due when
// the clock next passes its time.
TEST_F(FahrplanAusfuhrenTest, MitternachtUndWartenderEintrag) {
  Fahrplan("Nacht", {Route(23, 57, "Spaet"), Ton(23, 58, "Pfiff")});
  Oeffnen(23, 56);
  Form->StartClick();
  Tick(3); // the tick at 23:58 starts the route
  EXPECT_TRUE(Gestartet(AnachB, Lok));
  Tick(); // 23:59 -> 00:00: the sound is due but held
  EXPECT_EQ(Form->FahrplanAusfuhrenZeitLabel->text(), "Modellbahn-Zeit AM 00:00");
  EXPECT_EQ(Modellzeit, QTime(0, 0, 45, 7));
  AnachB->FahrplanZustand = 0;
  Tick(2);
  EXPECT_EQ(Form->FahrplanLaufListe.size(), 1);
  EXPECT_FALSE(FahrplanEintragAktiv);
  EXPECT_EQ(Gespielt("pfiff.wav"), 0) << "23:58 is not earlier than 00:02";
  // on to 23:58 of the next day: still not due; the tick at 23:59 plays it
  Tick(23 * 60 + 56);
  EXPECT_EQ(Form->FahrplanAusfuhrenZeitLabel->text(), "Modellbahn-Zeit PM 23:58");
  Tick();
  EXPECT_EQ(Gespielt("pfiff.wav"), 0);
  Tick();
  EXPECT_EQ(Gespielt("pfiff.wav"), 1);
}

// The tick that removes the last record writes "Alle Einträge erledigt", stops the timer and does
// not advance the clock; without the repeat the repeat panel shows, and its two buttons restart or
// end the timetable.
TEST_F(FahrplanAusfuhrenTest, AlleErledigtUndWiederholenPanel) {
  Fahrplan("Kurz", {Ton(8, 1, "Pfiff")});
  Oeffnen(8, 0);
  Form->StartClick();
  EXPECT_EQ(Uhr->FahrplanLabel->text(), "Fahrplan : ");
  EXPECT_EQ(Uhr->FahrplanLabel2->text(), "Kurz");
  Tick(3);
  ASSERT_EQ(Gespielt("pfiff.wav"), 1);
  const QString Vorher = Form->FahrplanAusfuhrenZeitLabel->text();
  Tick();
  EXPECT_EQ(Memo().last(), QString::fromUtf8("Alle Einträge erledigt"));
  EXPECT_EQ(Form->FahrplanAusfuhrenZeitLabel->text(), Vorher);
  EXPECT_EQ(Zeile(0), "08:03:45 Sound datei : " + Pfad("Sound/pfiff.wav") + " Beendet");
  EXPECT_FALSE(Form->FahrplanAusfuhrenTimer.Enabled());
  EXPECT_TRUE(Form->FahrplanWiederholenPanel->isVisibleTo(Form.get()));
  EXPECT_EQ(Form->FahrplanWiederholenLabel->text(), "Kurz");

  // "Wiederholen": back to the start time, reloaded, running
  Form->FahrplanWiederholenOKButtonClick();
  EXPECT_FALSE(Form->FahrplanWiederholenPanel->isVisibleTo(Form.get()));
  EXPECT_EQ(Modellzeit, QTime(8, 0, 45, 7));
  EXPECT_EQ(Form->FahrplanLaufListe.size(), 1);
  EXPECT_TRUE(Form->FahrplanAusfuhrenTimer.Enabled());
  Tick(4);
  EXPECT_EQ(Gespielt("pfiff.wav"), 2);
  EXPECT_TRUE(Form->FahrplanWiederholenPanel->isVisibleTo(Form.get()));

  // "Abbrechen": the panel gone, the list and the exit enabled, the clock window's labels empty
  Form->FahrplanWiederholenAbbrechenButtonClick();
  EXPECT_FALSE(Form->FahrplanWiederholenPanel->isVisibleTo(Form.get()));
  EXPECT_TRUE(Form->FahrplanAusfuhrenListBox->isEnabled());
  EXPECT_TRUE(Form->BeendenSpeedB->isEnabled());
  EXPECT_EQ(Uhr->FahrplanLabel->text(), "");
  EXPECT_EQ(Uhr->FahrplanLabel2->text(), "");
  EXPECT_EQ(Dienst.Aufrufe.last(), "Statuszeile(Fahrplan : Kurz beendet)");
}

// With the repeat on, the end starts the timetable again from the saved start time, rebuilt from
// the editor's tree; the button toggles its caption, and opening the window sets it off.
TEST_F(FahrplanAusfuhrenTest, WiederholenAnStartetNeu) {
  Fahrplan("Schleife", {Ton(8, 1, "Pfiff")});
  Oeffnen(8, 0);
  Form->WiederholenBitBtnClick();
  EXPECT_TRUE(WiederholenAn);
  EXPECT_EQ(Form->WiederholenBitBtn->text(), "Fahrplan wird wiederholt");
  Form->StartClick();
  Tick(4);
  EXPECT_EQ(Modellzeit, QTime(8, 0, 45, 7));
  EXPECT_TRUE(Form->FahrplanAusfuhrenTimer.Enabled());
  EXPECT_FALSE(Form->FahrplanWiederholenPanel->isVisibleTo(Form.get()));
  Tick(3);
  EXPECT_EQ(Gespielt("pfiff.wav"), 2);
  Form->WiederholenBitBtnClick();
  EXPECT_FALSE(WiederholenAn);
  EXPECT_EQ(Form->WiederholenBitBtn->text(), "Fahrplan wiederholen");
  Form->WiederholenBitBtnClick();
  Form->hide();
  Form->show();
  EXPECT_FALSE(WiederholenAn);
  EXPECT_EQ(Form->WiederholenBitBtn->text(), "Fahrplan wiederholen");
}

// A program entry: slot 1 stopped and emptied, the copies queued with Delay + the shift after a
// type-7 task (ZielDelay 4500 -> 6 s), the last copy marked; the task lines below the program's
// line, the later record's line moved; the program itself untouched. Slot 1's end frees the record.
TEST_F(FahrplanAusfuhrenTest, ProgrammEintragVerschiebtNachVorfahren) {
  TAblaufSteuerungProgramm *p = Programm("Rangieren", {{AufgabeZugWenden, 1, 0},
                                                        {AufgabeZugVorfahren, 2, 4500},
                                                        {AufgabeZugWenden, 0, 0},
                                                        {AufgabeSound, 3, 0}});
  p->ProgrammAufgaben[3]->SoundDatei = QStringLiteral("glocke.wav");
  Fahrplan("Depot", {Ablauf(6, 1, "Schieben", "Rangieren"), Ton(6, 30, "Pfiff")});
  TAblaufSlot &Slot = AblaufAusfuehrung().Slot(1);
  Oeffnen(6, 0);
  Form->StartClick();
  Tick(3);
  EXPECT_TRUE(FahrplanAblaufLauft);
  EXPECT_TRUE(FahrplanEintragAktiv);
  ASSERT_EQ(Slot.AufgabenListe.size(), 4);
  QList<qint32> Delays;
  QList<bool> Letzte;
  for (const auto &a : Slot.AufgabenListe) Delays << a->Delay, Letzte << a->LetzteAufgabe;
  EXPECT_EQ(Delays, QList<qint32>({1, 2, 6, 9}));
  EXPECT_EQ(Letzte, QList<bool>({false, false, false, true}));
  EXPECT_EQ(p->ProgrammAufgaben[2]->Delay, 0);
  EXPECT_FALSE(p->ProgrammAufgaben[3]->LetzteAufgabe);
  EXPECT_TRUE(Slot.Timer.Enabled());
  EXPECT_EQ(Slot.Logbuch.last().Text, "06:02:45 Ablaufsteuerung : Rangieren gestartet");
  EXPECT_TRUE(MemoHat("06:02:45 Ablaufsteuerung : Rangieren gestartet"));
  EXPECT_EQ(Form->FahrplanAusfuhrenAblaufsteuerungLabel->text(), "Depot Befehle");
  EXPECT_EQ(Zeile(0), "06:02:45 Ablaufsteuerung : Rangieren Lauft");
  EXPECT_EQ(Farbe(0), Blau);
  EXPECT_EQ(Zeile(1), "*************06:02:45 BR 01 wenden");
  EXPECT_EQ(Zeile(2), "*************06:02:45 BR 01 vorfahren");
  EXPECT_EQ(Zeile(4), "*************06:02:45  Sound ausgabe glocke.wav");
  EXPECT_EQ(Zeile(5), "002 06:30 Pfiff");
  EXPECT_EQ(Form->FahrplanLaufListe[1].LogZeile, 5);
  // slot 1's program end frees it: state 3 on the next tick, finished on the one after
  FahrplanAblaufLauft = false;
  Tick(2);
  EXPECT_EQ(Form->FahrplanLaufListe.size(), 1);
  EXPECT_EQ(Zeile(0), "06:04:45 Ablaufsteuerung : Rangieren Beendet");
  EXPECT_EQ(Farbe(0), Gruen);
  EXPECT_FALSE(FahrplanEintragAktiv);
}

// A program that slot 1 runs to its end through its own ticks clears FahrplanAblaufLauft, and the
// record finishes.
TEST_F(FahrplanAusfuhrenTest, ProgrammLaeuftInSlotEinsZuEnde) {
  Programm("Ton", {{AufgabeSound, 0, 0}});
  AblaufProgrammListe.last()->ProgrammAufgaben[0]->SoundDatei = Pfad("Sound/glocke.wav");
  AblaufProgrammListe.last()->ProgrammAufgaben[0]->SoundOrt = 1;
  Fahrplan("Depot", {Ablauf(6, 1, "Klingeln", "Ton")});
  Oeffnen(6, 0);
  Form->StartClick();
  Tick(3);
  EXPECT_TRUE(FahrplanAblaufLauft);
  Tick(1);
  EXPECT_FALSE(FahrplanAblaufLauft);
  EXPECT_TRUE(Klang.Slots[1].Datei.endsWith("glocke.wav"));
  Tick(2);
  EXPECT_TRUE(MemoHat(QString::fromUtf8("Alle Einträge erledigt")));
}

// Stop, then start: finished records are not run again, the clock goes on from where it stood.
// While running the "Modellzeit" menu and the exit are disabled.
TEST_F(FahrplanAusfuhrenTest, StopUndStartLaeuftWeiter) {
  Fahrplan("Pendel", {Ton(10, 1, "Eins"), Ton(10, 10, "Zehn")});
  Oeffnen(10, 0);
  Form->StartClick();
  EXPECT_FALSE(Form->ModellzeitMenu->isEnabled());
  EXPECT_FALSE(Form->BeendenSpeedB->isEnabled());
  EXPECT_FALSE(Form->FahrplanAusfuhrenListBox->isEnabled());
  Tick(4);
  ASSERT_EQ(Gespielt("pfiff.wav"), 1);
  Form->StopClick();
  EXPECT_EQ(Memo(), QStringList({"10:04 STOP", "Fahrplan durch Benutzer abgebrochen"}));
  EXPECT_TRUE(Form->ModellzeitMenu->isEnabled());
  EXPECT_TRUE(Form->FahrplanAusfuhrenListBox->isEnabled());
  EXPECT_EQ(Uhr->FahrplanLabel2->text(), "");
  Tick(3);
  EXPECT_EQ(Modellzeit, QTime(10, 4, 45, 7)) << "stopped";
  Form->StartClick();
  ASSERT_EQ(Form->FahrplanLaufListe.size(), 1);
  EXPECT_EQ(Form->FahrplanLaufListe[0].EintragName, "Zehn");
  Tick(7);
  EXPECT_EQ(Gespielt("pfiff.wav"), 1);
  EXPECT_EQ(Modellzeit, QTime(10, 11, 45, 7));
  Tick();
  EXPECT_EQ(Gespielt("pfiff.wav"), 2);
}

// Pause stops the clock, a second pause goes on.
TEST_F(FahrplanAusfuhrenTest, PauseUndWeiter) {
  Fahrplan("Pendel", {Ton(10, 5, "Fuenf")});
  Oeffnen(10, 0);
  Form->StartClick();
  Tick(2);
  Form->PauseClick();
  EXPECT_TRUE(Form->FahrplanPause);
  EXPECT_EQ(Memo().last(), "10:02 PAUSE");
  EXPECT_EQ(Dienst.Aufrufe.last(), "Statuszeile(Fahrplan : Pendel Pause)");
  Tick(5);
  EXPECT_EQ(Modellzeit, QTime(10, 2, 45, 7));
  Form->PauseClick();
  EXPECT_FALSE(Form->FahrplanPause);
  EXPECT_EQ(Memo().last(), "10:02 WEITER");
  Tick();
  EXPECT_EQ(Modellzeit, QTime(10, 3, 45, 7));
}

// A time factor sets the rate and its label, stops the timer, resets the clock to 00:00 and
// reloads the run list.
TEST_F(FahrplanAusfuhrenTest, ZeitFaktorSetztUhrZurueck) {
  Fahrplan("Tag", {Ton(9, 0, "Neun"), Ton(11, 0, "Elf")});
  Oeffnen(10, 0);
  ASSERT_EQ(Form->FahrplanLaufListe.size(), 1);
  const struct {
    int Faktor, Intervall;
    const char *Label, *Memo;
  } faelle[] = {{1, 60000, "Modellbahnzeit 1/1", "Fahrplan durch Benutzer abgebrochen  - Modellzeit Interval jetzt 1/1"},
                {3, 20000, "Modellbahnzeit 3/1", "Fahrplan durch Benutzer abgebrochen - Modellzeit Interval jetzt 3/1"},
                {5, 12000, "Modellbahnzeit 5/1", "Fahrplan durch Benutzer abgebrochen - Modellzeit Interval jetzt 5/1"},
                {10, 6000, "Modellbahnzeit 10/1", "Fahrplan durch Benutzer abgebrochen - Modellzeit Interval jetzt 10/1"}};
  for (const auto &f : faelle) {
    Form->ZeitFaktorClick(f.Faktor);
    EXPECT_EQ(Form->FahrplanIntervall, f.Intervall);
    EXPECT_EQ(Form->FahrplanAusfuhrenTimer.Interval(), f.Intervall);
    EXPECT_EQ(Form->FahrplanAusfuhrenModellbahnzeitLabel->text(), f.Label);
    EXPECT_EQ(Memo(), QStringList({f.Memo}));
    EXPECT_EQ(Modellzeit, QTime(0, 0, 45, 7));
    EXPECT_EQ(Form->FahrplanAusfuhrenZeitLabel->text(), "Modellbahn-Zeit AM 00:00");
    EXPECT_EQ(Form->FahrplanLaufListe.size(), 2) << f.Faktor;
    EXPECT_FALSE(Form->FahrplanAusfuhrenTimer.Enabled());
  }
  // the rate holds: one model minute is 20 s at 3/1
  Form->ZeitFaktorClick(3);
  Form->StartClick();
  TZeitBasis::Instanz().Vorruecken(19999);
  EXPECT_EQ(Modellzeit, QTime(0, 0, 45, 7));
  TZeitBasis::Instanz().Vorruecken(1);
  EXPECT_EQ(Modellzeit, QTime(0, 1, 45, 7));
}

// Route entries that cannot start: the memo says why, the line is red, the record stays waiting
// and the timetable holds (a later sound does not play) until it is stopped and started again;
// a missing sound file makes its record done at once, red.
TEST_F(FahrplanAusfuhrenTest, FehlerTabelle) {
  const struct {
    const char *Fall;
    std::function<void(FahrplanAusfuhrenTest &)> Vorbereiten;
    TEintrag Eintrag;
    QStringList Memo;
    bool Haelt;
  } faelle[] = {
      {"Zug fehlt", {}, Route(10, 1, "Fahrt", 9), {"Zug mit Adresse 9 nicht gefunden !!"}, true},
      {"Route fehlt", {}, Route(10, 1, "Fahrt", 3, "A", "Gibtsnicht"), {"Gibtsnicht nicht gefunden !!"}, true},
      {"Startkontakt frei", [](FahrplanAusfuhrenTest &) { GleisKontaktListe.SetBelegt(1, false); },
       Route(10, 1, "Fahrt"), {"Altstadt nach Bergheim Start Kontakt 1 nicht Besetzt"}, true},
      {"Falscher Zug",
       [](FahrplanAusfuhrenTest &t) {
         t.dA->ZugZeiger = t.Lok2;
         t.B->HaltestelleZuge << t.Lok2;
       },
       Route(10, 1, "Fahrt"), {"Falscher Zug (BR 02 NICHT in Altstadt"}, true},
      {"Keine aktiven Zugdaten", [](FahrplanAusfuhrenTest &t) { t.AnachB->ZugDatenVonZug(t.Lok)->ZugDatenAktiv = false; },
       Route(10, 1, "Fahrt"), {QString::fromUtf8("Altstadt nach Bergheim : keine aktiven Zugdaten für BR 01")}, true},
      {"Sound fehlt", {}, Ton(10, 1, "Pfeife", "Sound/fehlt.wav"), {Pfad("Sound/fehlt.wav") + " nicht gefunden !!"}, false},
  };
  bool erster = true;
  for (const auto &f : faelle) {
    if (!erster) {
      TearDown();
      SetUp();
    }
    erster = false;
    if (f.Vorbereiten) f.Vorbereiten(*this);
    Fahrplan("Fehler", {f.Eintrag, Ton(10, 1, "Danach"), Ton(10, 4, "Spaeter")});
    Oeffnen(10, 0);
    Form->StartClick();
    Tick(3);
    for (const QString &m : f.Memo) EXPECT_TRUE(MemoHat(m)) << f.Fall << ": " << m.toStdString() << "\n" << Memo().join('\n').toStdString();
    EXPECT_EQ(Farbe(0), Rot) << f.Fall;
    EXPECT_FALSE(A->ReservierteFahrstrasse) << f.Fall;
    EXPECT_EQ(AnachB->FahrstrasseZustand, 0) << f.Fall;
    EXPECT_EQ(Form->FahrplanLaufListe[0].LaufZustand, f.Haelt ? 1 : 3) << f.Fall;
    EXPECT_EQ(FahrplanEintragAktiv, f.Haelt) << f.Fall;
    // the sound of the same minute started in the same tick
    EXPECT_EQ(Gespielt("pfiff.wav"), 1) << f.Fall;
    if (!f.Haelt) continue;
    // a later entry waits
    Tick(4);
    EXPECT_EQ(Form->FahrplanLaufListe.size(), 2) << f.Fall;
    EXPECT_EQ(Form->FahrplanLaufListe[1].EintragName, "Spaeter") << f.Fall << ": held";
    EXPECT_EQ(Form->FahrplanLaufListe[1].LaufZustand, 1) << f.Fall << ": held";
    // stop and start: the flag is cleared, the record is tried again on the next tick
    Form->StopClick();
    Form->StartClick();
    EXPECT_FALSE(FahrplanEintragAktiv);
    Tick();
    EXPECT_EQ(Memo().mid(3, f.Memo.size() + 1), QStringList{"10:07Fahrt : Gestartet"} + f.Memo) << f.Fall;
    EXPECT_TRUE(FahrplanEintragAktiv) << f.Fall << ": tried again, fails again";
  }
}

// A finished route record whose train is gone still frees the timetable: its line stays as it
// is, and the next entry starts.
TEST_F(FahrplanAusfuhrenTest, ZugWegNachAnkunftGibtFahrplanFrei) {
  Fahrplan("Weg", {Route(10, 1, "Fahrt"), Ton(10, 2, "Danach")});
  Oeffnen(10, 0);
  Form->StartClick();
  Tick(3);
  ASSERT_TRUE(Gestartet(AnachB, Lok));
  const QString Wartet = Zeile(0);
  Komponenten.Entfernen(Lok);
  AnachB->FahrplanZustand = 0;
  Tick(2);
  EXPECT_EQ(Zeile(0), Wartet);
  ASSERT_EQ(Form->FahrplanLaufListe.size(), 1);
  EXPECT_EQ(Form->FahrplanLaufListe[0].EintragName, "Danach");
  EXPECT_EQ(Gespielt("pfiff.wav"), 1);
}

// A program entry of an unknown program leaves a running slot 1 as it is: the record waits, red.
TEST_F(FahrplanAusfuhrenTest, UnbekanntesProgrammLaesstSlotEins) {
  TAblaufSlot &Slot = AblaufAusfuehrung().Slot(1);
  auto t = std::make_shared<TAblaufSteuerungAufgabe>();
  t->Aktiv = true;
  t->AufgabeTyp = AufgabeZugWenden;
  t->LokAdresse = 3;
  Slot.AufgabenListe << t;
  Slot.RestDelay = 500;
  Slot.Timer.SetEnabled(true);
  Fahrplan("Fremd", {Ablauf(10, 1, "Nichts", "Gibtsnicht"), Ton(10, 2, "Danach")});
  Oeffnen(10, 0);
  Form->StartClick();
  Tick(4);
  ASSERT_EQ(Slot.AufgabenListe.size(), 1);
  EXPECT_EQ(Slot.AufgabenListe.first(), t);
  EXPECT_TRUE(Slot.Timer.Enabled());
  EXPECT_FALSE(FahrplanAblaufLauft);
  EXPECT_EQ(Form->FahrplanLaufListe[0].LaufZustand, 1);
  EXPECT_EQ(Farbe(0), Rot);
  EXPECT_TRUE(MemoHat("Gibtsnicht nicht gefunden !!"));
  EXPECT_TRUE(FahrplanEintragAktiv);
  EXPECT_EQ(Gespielt("pfiff.wav"), 0);
}

// Opening without a timetable: the list empty, the dial stays in the editor. With one: the dial
// in the clock panel, the edits and label from the model clock.
TEST_F(FahrplanAusfuhrenTest, OeffnenMitUndOhneFahrplan) {
  QWidget *EditorBox = FahrplanUhr->parentWidget();
  Form->show();
  EXPECT_EQ(Form->FahrplanAusfuhrenListBox->count(), 0);
  EXPECT_EQ(FahrplanUhr->parentWidget(), EditorBox);
  Form->hide();
  Fahrplan("Eins", {Ton(10, 1, "a")});
  Fahrplan("Zwei", {Ton(10, 1, "b")});
  ModellStunde = 14;
  ModellMinute = 7;
  Form->show();
  EXPECT_EQ(Form->FahrplanAusfuhrenListBox->count(), 2);
  EXPECT_EQ(Form->FahrplanAusfuhrenListBox->item(1)->text(), "Zwei");
  EXPECT_EQ(FahrplanUhr->parentWidget(), Form->FahrplanAusfuhrenUhrPanel);
  EXPECT_EQ(Modellzeit, QTime(14, 7, 45, 7));
  EXPECT_EQ(FahrplanUhr->Zeit, QTime(14, 7, 45, 7));
  EXPECT_EQ(Form->FahrplanAusfuhrenStundenEdit->text(), "14");
  EXPECT_EQ(Form->FahrplanAusfuhrenMinutenEdit->text(), "07");
  EXPECT_EQ(Form->FahrplanAusfuhrenZeitLabel->text(), "Modellbahn-Zeit PM 14:07");
  EXPECT_FALSE(Form->FahrplanAusfuhrenVerkleinernSpeedB->isEnabled());
  // showing the editor takes the dial back
  Editor->show();
  EXPECT_EQ(FahrplanUhr->parentWidget(), EditorBox);
}

// Closing enables the main window and writes lines 21 and 22 of the project settings file from
// the layout in use; the compact layout has its own size and position.
TEST_F(FahrplanAusfuhrenTest, SchliessenSchreibtPositionen) {
  const QString Datei = ProjektEinstellungenPfad(ProjektName);
  TextDateiSchreiben(Datei, ProjektDateiNeueZeilen(ProjektName, "01.01.2026"));
  Fahrplan("Eins", {Ton(10, 1, "a")});
  Oeffnen(9, 0);
  Plan.setEnabled(false);
  Form->move(321, 123);
  Form->close();
  EXPECT_TRUE(Plan.isEnabled());
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(Datei, z));
  ASSERT_GE(z.size(), 22);
  EXPECT_EQ(z[20], "0032100123");

  Form->show();
  Form->FahrplanAusfuhrenListBox->setCurrentRow(0);
  Form->FahrplanAusfuhrenListBoxClick();
  Form->VerkleinernClick();
  EXPECT_EQ(Form->FahrplanAusfuhrenVerkleinernSpeedB->toolTip(), QString::fromUtf8("Vergrößern"));
  EXPECT_EQ(Form->size(), QSize(830, 201));
  EXPECT_FALSE(Form->FahrplanAusfuhrenListBox->isVisible());
  EXPECT_FALSE(Form->FahrplanInfoMenu->isEnabled());
  Form->move(55, 66);
  Plan.setEnabled(false);
  Form->BeendenClick();
  EXPECT_TRUE(Plan.isEnabled());
  EXPECT_FALSE(Form->isVisible());
  ASSERT_TRUE(TextDateiLesen(Datei, z));
  EXPECT_EQ(z[20], "0032100123");
  EXPECT_EQ(z[21], "0005500066");
}

// The layout button and the memo item: sizes, captions and the list.
TEST_F(FahrplanAusfuhrenTest, LayoutUndMemoBereich) {
  Fahrplan("Eins", {Ton(10, 1, "a")});
  Oeffnen(9, 0);
  EXPECT_EQ(Form->size(), QSize(1030, 330));
  Form->FahrplanInfoClick();
  EXPECT_EQ(Form->height(), 526);
  EXPECT_EQ(Form->FahrplanInfoMenu->text(), QString::fromUtf8("Fa&hrplan Info ausblenden"));
  EXPECT_TRUE(Form->FahrplanAusfuhrenMemo->isVisible());
  Form->FahrplanInfoClick();
  EXPECT_EQ(Form->height(), 330);
  EXPECT_EQ(Form->FahrplanInfoMenu->text(), QString::fromUtf8("Fa&hrplan Info zeigen"));
  Form->VerkleinernClick();
  EXPECT_EQ(Form->FahrplanAusfuhrenPanel->x(), 5);
  EXPECT_EQ(Form->FahrplanAusfuhrenPanel->height(), 113);
  EXPECT_EQ(Form->FahrplanAusfuhrenEintragRichEdit->height(), 73);
  Form->UhrPanelZeigen(true);
  EXPECT_EQ(Form->FahrplanAusfuhrenUhrPanel->size(), QSize(273, 120));
  EXPECT_EQ(Form->FahrplanStartzeitAendernOKButton->pos(), QPoint(144, 88));
  Form->VerkleinernClick();
  EXPECT_EQ(Form->size(), QSize(1030, 330));
  EXPECT_EQ(Form->FahrplanAusfuhrenVerkleinernSpeedB->toolTip(), "Minimieren");
  EXPECT_TRUE(Form->FahrplanAusfuhrenListBox->isVisible());
  EXPECT_EQ(Form->FahrplanAusfuhrenPanel->x(), 200);
  EXPECT_EQ(Form->FahrplanAusfuhrenPanel->height(), 233);
  EXPECT_EQ(Form->FahrplanAusfuhrenUhrPanel->size(), QSize(137, 257));
  EXPECT_EQ(Form->FahrplanStartzeitAendernOKButton->pos(), QPoint(8, 224));
  EXPECT_TRUE(Form->FahrplanInfoMenu->isEnabled());
}

// Colouring a line puts it into status panel 2; the help button opens its topic.
TEST_F(FahrplanAusfuhrenTest, ZeileFaerbenUndHilfe) {
  Fahrplan("Eins", {Ton(10, 1, "a"), Ton(10, 2, "b")});
  Oeffnen(9, 0);
  Form->FahrplanZeileFaerben(1, FahrplanFarbeRot);
  EXPECT_EQ(Farbe(1), Rot);
  EXPECT_EQ(Farbe(0), Schwarz);
  EXPECT_EQ(Dienst.Aufrufe.last(), "Statuszeile(002 10:02 b)");
  Form->HilfeClick();
  EXPECT_EQ(LetzteHilfeAnfrage().Datei, "KALVATRON.hlp");
  EXPECT_EQ(LetzteHilfeAnfrage().Thema, "IDH_fahrplanstart");
}

// The task lines of a program entry: one text per task type, built only when the accessory
// element, route, train or stop it names exists; otherwise the prefix alone.
TEST_F(FahrplanAusfuhrenTest, AufgabenZeilenNachTyp) {
  Komponenten.Hinzufuegen(GleisBild[7][5]); // the turnout of AnachB, accessory 4
  MagnetArtikelListeFullen();
  Lok->FunktionenNamen[2] = QStringLiteral("Horn");
  struct TFall {
    qint32 Typ;
    std::function<void(TAblaufSteuerungAufgabe &)> Setzen;
    const char *Text; // after the time, "" for the prefix alone
  };
  const QList<TFall> faelle = {
      {AufgabeMagnetArtikel, [](auto &a) { a.MagnetArtNr = 4; }, " Weiche : Element_7_5 stellen"},
      {AufgabeMagnetArtikel, [](auto &a) { a.MagnetArtNr = 9; }, ""},
      {AufgabeFahrstrasse, [&](auto &a) { a.HaltestelleIdx = A->HaltestelleNr, a.FahrstrasseIdx = 0; },
       " Fahrstrasse : Altstadt nach Bergheim setzen"},
      {AufgabeFahrstrasse, [](auto &a) { a.HaltestelleIdx = 999; }, ""},
      {AufgabeLokFunktion, [](auto &a) { a.FunktionNr = 2, a.FunktionZustand = 1; }, " BR 01 Funktion F2 (Horn) ON"},
      {AufgabeLokFunktion, [](auto &a) { a.FunktionNr = 2, a.FunktionZustand = 2; }, " BR 01 Funktion F2 (Horn) ON/OFF"},
      {AufgabeLokFunktion, [](auto &a) { a.FunktionNr = 2, a.FunktionZustand = 0; }, " BR 01 Funktion F2 (Horn) OFF"},
      {AufgabeZugZuKontakt, [](auto &a) { a.ZuKontaktNr = 7; }, " BR 01 nach Kontakt 007 fahren"},
      {AufgabeZugWenden, [](auto &) {}, " BR 01 wenden"},
      {AufgabeZugWenden, [](auto &a) { a.LokAdresse = 77; }, ""},
      {AufgabeZugInHaltestelle, [&](auto &a) { a.HaltestelleIdx = B->HaltestelleNr; }, " BR 01 in Haltestelle  (Bergheim) setzen"},
      {AufgabeZugInHaltestelle, [](auto &a) { a.HaltestelleIdx = 999; }, ""},
      {AufgabeSound, [](auto &a) { a.SoundDatei = QStringLiteral("x.wav"); }, "  Sound ausgabe x.wav"},
      {AufgabeZugVorfahren, [](auto &) {}, " BR 01 vorfahren"},
  };
  QList<std::array<qint32, 3>> typen;
  for (const TFall &f : faelle) typen << std::array<qint32, 3>{f.Typ, 30, 0};
  TAblaufSteuerungProgramm *p = Programm("Alles", typen);
  for (int i = 0; i < faelle.size(); ++i) faelle[i].Setzen(*p->ProgrammAufgaben[size_t(i)]);
  Fahrplan("Texte", {Ablauf(6, 1, "Alles", "Alles")});
  Oeffnen(6, 0);
  Form->StartClick();
  Tick(3);
  ASSERT_EQ(Form->ZeilenAnzahl(), faelle.size() + 1);
  for (int i = 0; i < faelle.size(); ++i) {
    const QString t = QString::fromUtf8(faelle[i].Text);
    EXPECT_EQ(Zeile(i + 1), "*************" + (t.isEmpty() ? QString() : "06:02:45" + t)) << i;
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
