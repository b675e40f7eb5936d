// The train-data editor: showing and storing one train's data on a route, the delay buttons,
// the follow-up state buttons and the row they act on, storing with an edit that holds no number,
// contact picking from the contact column and from the diagram, the function lines and picture,
// the command list, the turning choice, help, sounds, the stops editor's seam and the close.

#include "FahrzeugDienstProtokoll.h"
#include "HaltestellenTestHilfe.h"
#include "KlangProtokoll.h"
#include "core/BildListen.h"
#include "core/ReiterZeilen.h"
#include "core/Sound.h"
#include "fahrzeuge/FahrstrassenBefehlText.h"
#include "gleisbild/GleisBildZustand.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/HaltestellenForm.h"
#include "haltestellen/ZugdatenForm.h"
#include "plattform/Hilfe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDataStream>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <vector>

namespace KALVATRON_DATEI {

namespace {

QStringList Zeilen(const QListWidget *l) {
  QStringList z;
  for (int i = 0; i < l->count(); ++i) z << l->item(i)->text();
  return z;
}

// Every stored field of a TZugDaten as one text, so two records compare field by field.
QStringList Felder(const TZugDaten &D) {
  QStringList f;
  auto n = [&](const char *Name, qint32 Wert) { f << QStringLiteral("%1=%2").arg(QLatin1String(Name)).arg(Wert); };
  n("Startkontakt", D.ZugDatenStartkontakt);
  n("Startdelay", D.ZugDatenStartdelay);
  n("Starttempo", D.ZugDatenStarttempo);
  n("Bremskontakt1", D.ZugDatenBremskontakt1);
  n("Bremskontakt2", D.ZugDatenBremskontakt2);
  n("Bremskontakt3", D.ZugDatenBremskontakt3);
  n("Bremsdelay3", D.ZugDatenBremsdelay3);
  n("Bremstempo1", D.ZugDatenBremstempo1);
  n("Bremstempo2", D.ZugDatenBremstempo2);
  n("Bremstempo3", D.ZugDatenBremstempo3);
  n("Zielkontakt", D.ZugDatenZielkontakt);
  n("Zieldelay", D.ZugDatenZieldelay);
  n("Freigabekontakt", D.ZugDatenFreigabekontakt);
  n("FreigabeBesetzt", D.ZugDatenFreigabeBesetzt);
  n("Wenden", D.ZugDatenWendenBeiAnkunft);
  n("Nachste", D.ZugDatenNachsteFahrstrasse);
  for (int r = 1; r <= 5; ++r) {
    n("FolgeKontakt", D.FolgeKontakt(r));
    n("FolgeMagnetArt", D.FolgeMagnetArt(r));
    n("FolgeBild", D.FolgeschaltungBild(r));
  }
  n("SoundDelay", D.ZugDatenSoundDelay);
  n("SoundOrt", D.ZugDatenSoundOrt);
  n("Gebrauchen", D.ZugDatenGebrauchen);
  n("Aktiv", D.ZugDatenAktiv);
  f << "Sound=" + D.ZugDatenSoundDatei << "Funktionen=" + D.ZugDatenFunktionen.join('|');
  return f;
}

// A mono 16-bit PCM WAV of Ms milliseconds at 8000 Hz.
QByteArray Wav(int Ms) {
  const quint32 proben = quint32(8 * Ms), daten = proben * 2;
  QByteArray b;
  QDataStream s(&b, QIODevice::WriteOnly);
  s.setByteOrder(QDataStream::LittleEndian);
  s.writeRawData("RIFF", 4);
  s << quint32(36 + daten);
  s.writeRawData("WAVEfmt ", 8);
  s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
  s.writeRawData("data", 4);
  s << daten;
  for (quint32 i = 0; i < proben; ++i) s << qint16((i % 16) * 1000);
  return b;
}

class ZugdatenFormTest : public THaltestellenWelt {
public:
  void SetUp() override {
    THaltestellenWelt::SetUp();
    ProjektAktiv = true;
    HaltestellenGeaendert = ZugDatenGeaendert = false;
    AuswahlFolgeschaltung = AuswahlZugFolgeMagnetArt = AuswahlZugdatenKontakt = AuswahlZugdatenMagnetArt = false;
    FolgeschaltungZeile = 0;
    A = Haltestelle("A");
    B = Haltestelle("B");
    F = FahrstrasseHinzufugen(A, "A_B");
    F->FahrstrasseName = "A nach B";
    F->StartHaltestelleNr = 0;
    F->ZielHaltestelleNr = 1;
    F->KontaktListe[1] = 4;
    F->KontaktListe[2] = 17;
    F->KontaktListe[4] = 230; // a gap: the contact column shows "000" there
    F->FahrstrassenFurAlleZugeStringlist = {"000-00000-012--1", "017-02500-204--0"};
    Lok = Zug(7, 126);
    Lok->ZugName = "BR 218";
    Lok->ZugAbfahrtDatenstart = 64;
    Lok->FunktionVorhanden[3] = true;
    Lok->FunktionenNamen[3] = "Pfeife";
    Lok->FunktionIcon[3] = 5;
    D = ZugDatenHinzufugen(F, Lok);
    F->AktuelleZugDaten = D;
    Form = new TZugdatenForm;
    ZugdatenForm = Form;
  }
  void TearDown() override {
    ZugdatenForm = nullptr;
    delete Form;
    THaltestellenWelt::TearDown();
    ProjektAktiv = false;
    AuswahlFolgeschaltung = AuswahlZugFolgeMagnetArt = AuswahlZugdatenKontakt = AuswahlZugdatenMagnetArt = false;
    FolgeschaltungZeile = 0;
  }
  // The data shown as the stops editor's loco button shows them.
  void Zeigen(TZugDaten *Daten = nullptr) {
    Form->FahrstrasseZeiger = F;
    Form->ZugDatenZeiger = Daten ? Daten : D;
    Form->ZugDatenAnzeigen();
    Form->show();
  }
  static void Klick(QWidget *W, Qt::MouseButton Taste = Qt::LeftButton) { QTest::mouseClick(W, Taste); }
  static void Waehlen(QListWidget *l, int Zeile) {
    l->scrollToItem(l->item(Zeile));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(Zeile)).center());
  }
  static void Verlassen(QWidget *W) {
    QFocusEvent aus(QEvent::FocusOut);
    QApplication::sendEvent(W, &aus);
  }
  void Tab(int i) { Form->PageControl->setCurrentIndex(i); }

  THaltestelle *A = nullptr, *B = nullptr;
  TFahrstrasse *F = nullptr;
  TZug *Lok = nullptr;
  TZugDaten *D = nullptr;
  TZugdatenForm *Form = nullptr;
};

TEST_F(ZugdatenFormTest, ShowThenStoreGivesTheSameData) {
  struct TFall {
    const char *Name;
    std::function<void(TZugDaten &)> Setzen;
  };
  const TFall Faelle[] = {
      {"defaults of a new route", [](TZugDaten &) {}},
      {"every field its own value",
       [](TZugDaten &d) {
         d.ZugDatenStartkontakt = 4;
         d.ZugDatenStartdelay = 1500;
         d.ZugDatenStarttempo = 90;
         d.ZugDatenBremskontakt1 = 17;
         d.ZugDatenBremskontakt2 = 18;
         d.ZugDatenBremskontakt3 = 19;
         d.ZugDatenBremsdelay3 = 99999;
         d.ZugDatenBremstempo1 = 60;
         d.ZugDatenBremstempo2 = 40;
         d.ZugDatenBremstempo3 = 20;
         d.ZugDatenZielkontakt = 230;
         d.ZugDatenZieldelay = 500;
         d.ZugDatenFreigabekontakt = 231;
         d.ZugDatenFreigabeBesetzt = false;
         d.ZugDatenWendenBeiAnkunft = 2;
         d.ZugDatenNachsteFahrstrasse = true;
         for (int r = 1; r <= 5; ++r) {
           d.FolgeKontakt(r) = 100 + r;
           d.FolgeMagnetArt(r) = 200 + r;
           d.FolgeschaltungBild(r) = r + 3;
         }
         d.ZugDatenSoundDatei = "Sound/pfiff.wav";
         d.ZugDatenSoundDelay = 4321;
         d.ZugDatenFunktionen = {"017-00500-1-F 3-Pfeife", "000-00000-2-F 0-Licht"};
       }},
      {"own data of the train, turning", [](TZugDaten &d) {
         d.ZugDatenGebrauchen = true;
         d.ZugDatenStarttempo = 64;
         d.ZugDatenWendenBeiAnkunft = 1;
         d.ZugDatenFreigabeBesetzt = true;
         d.ZugDatenAktiv = false;
       }}};
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    D->ZugDatenVorgaben();
    f.Setzen(*D);
    const QStringList vorher = Felder(*D);
    Zeigen();
    EXPECT_FALSE(ZugDatenGeaendert);
    HaltestellenGeaendert = false;
    EXPECT_TRUE(Form->ZugDatenSpeichern());
    EXPECT_EQ(Felder(*D), vorher);
    EXPECT_TRUE(HaltestellenGeaendert);
  }
  EXPECT_EQ(Form->windowTitle(), QString::fromUtf8("ZugDaten für A nach B"));
  EXPECT_EQ(Form->ZugDatenLokNameLabel->text(), "BR 218");
  EXPECT_EQ(Zeilen(Form->ZugdatenKontaktNrListBox), QStringList({"004", "017", "000", "230"}));
  EXPECT_EQ(Zeilen(Form->FunktionKontaktListBox), QStringList({"004", "017", "230"}));
  EXPECT_EQ(Zeilen(Form->FurAlleZugeKontaktListBox), QStringList({"004", "017", "230"}));
}

TEST_F(ZugdatenFormTest, SpeedsAreHeldToTheTrainsMaxSpeed) {
  Zeigen();
  Tab(0);
  // typed and left: shown as the train's MaxSpeed
  Form->ZugBremsTempoEdit2->setText("200");
  Verlassen(Form->ZugBremsTempoEdit2);
  EXPECT_EQ(Form->ZugBremsTempoEdit2->text(), "126");
  // typed and stored without leaving: stored as MaxSpeed
  Form->ZugStartTempoEdit->setText("200");
  ASSERT_TRUE(Form->ZugDatenSpeichern());
  EXPECT_EQ(D->ZugDatenStarttempo, 126);
  EXPECT_EQ(D->ZugDatenBremstempo2, 126);
  // the train's own data: its start speed goes into the disabled edit and the field
  Klick(Form->ZugDatenGebrauchenCheckBox);
  EXPECT_TRUE(D->ZugDatenGebrauchen);
  EXPECT_FALSE(Form->ZugStartTempoEdit->isEnabled());
  EXPECT_EQ(Form->ZugStartTempoEdit->text(), "064");
  EXPECT_EQ(D->ZugDatenStarttempo, 64);
  EXPECT_TRUE(ZugDatenGeaendert);
  Klick(Form->ZugDatenGebrauchenCheckBox);
  EXPECT_FALSE(D->ZugDatenGebrauchen);
  EXPECT_TRUE(Form->ZugStartTempoEdit->isEnabled());
}

TEST_F(ZugdatenFormTest, DelayButtonsStayWithinFiveDigitsAndStoreAtOnce) {
  struct TFall {
    int Tag; // 1 start, 2 third brake, 3 target
    const char *Vorher;
    int Richtung;
    const char *Nachher;
    qint32 Wert;
  };
  const TFall Faelle[] = {{1, "300", -1, "00000", 0},       {1, "00000", +1, "00500", 500},
                          {2, "99800", +1, "99999", 99999}, {2, "500", -1, "00000", 0},
                          {3, "2000", -1, "01500", 1500},   {3, "99999", +1, "99999", 99999}};
  Zeigen();
  Tab(0);
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(f.Tag).arg(f.Vorher).arg(f.Richtung).toStdString());
    QLineEdit *e = f.Tag == 1 ? Form->ZugStartDelayEdit : f.Tag == 2 ? Form->ZugBremsDelayEdit3 : Form->ZugZielDelayEdit;
    const qint32 &feld = f.Tag == 1 ? D->ZugDatenStartdelay : f.Tag == 2 ? D->ZugDatenBremsdelay3 : D->ZugDatenZieldelay;
    e->setText(f.Vorher);
    ZugDatenGeaendert = false;
    Klick(f.Richtung > 0 ? Form->DelayPlusButton[size_t(f.Tag - 1)] : Form->DelayMinusButton[size_t(f.Tag - 1)]);
    EXPECT_EQ(e->text(), f.Nachher);
    EXPECT_EQ(feld, f.Wert);
    EXPECT_TRUE(ZugDatenGeaendert);
  }
  // a sixth digit is not taken, nor any other key
  Form->ZugZielDelayEdit->clear();
  QTest::keyClicks(Form->ZugZielDelayEdit, "12a3456");
  EXPECT_EQ(Form->ZugZielDelayEdit->text(), "12345");
  QTest::keyClick(Form->ZugZielDelayEdit, Qt::Key_Backspace);
  EXPECT_EQ(Form->ZugZielDelayEdit->text(), "12345");
}

TEST_F(ZugdatenFormTest, StateButtonsActOnlyOnTheFollowUpRowClickedLast) {
  struct TFall {
    const char *Name;
    std::function<void(ZugdatenFormTest &)> Vorher;
    int Zeile; // the row the state button sets, 0 none
  };
  const TFall Faelle[] = {
      {"contact of row 2", [](ZugdatenFormTest &t) { Klick(t.Form->ZugFolgeKontaktEdit[1]); }, 2},
      {"accessory of row 3", [](ZugdatenFormTest &t) { Klick(t.Form->ZugFolgeMagnetArtEdit[2]); }, 3},
      {"picture of row 5", [](ZugdatenFormTest &t) { Klick(t.Form->FolgeschaltungImage[4]); }, 5},
      {"nothing clicked", [](ZugdatenFormTest &) {}, 0},
      {"row 2, then a brake contact",
       [](ZugdatenFormTest &t) {
         Klick(t.Form->ZugFolgeKontaktEdit[1]);
         t.Tab(0);
         Klick(t.Form->ZugBremsEdit2);
         t.Tab(1);
       },
       0},
      {"row 4, then the function tab's delay",
       [](ZugdatenFormTest &t) {
         Klick(t.Form->ZugFolgeKontaktEdit[3]);
         t.Tab(4);
         Klick(t.Form->FunktionDelayEdit);
         t.Tab(1);
       },
       0},
      {"row 1, then a tab change",
       [](ZugdatenFormTest &t) {
         Klick(t.Form->FolgeschaltungImage[0]);
         t.Tab(2);
         t.Tab(1);
       },
       0},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    D->ZugDatenVorgaben();
    Zeigen();
    Tab(1);
    f.Vorher(*this);
    Klick(Form->StatusButton[6]);
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(D->FolgeschaltungBild(r), r == f.Zeile ? 6 : 0) << "row " << r;
    if (f.Zeile) {
      EXPECT_EQ(Form->FolgeschaltungImage[size_t(f.Zeile - 1)]->pixmap().toImage(),
                TZugdatenForm::StatusGlyph(6).scaled(20, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage());
    }
  }
  // a row holding a value outside 0..8 shows an empty picture
  D->FolgeschaltungBild(3) = 9;
  Zeigen();
  EXPECT_TRUE(Form->FolgeschaltungImage[2]->pixmap().isNull());
  EXPECT_FALSE(Form->FolgeschaltungImage[1]->pixmap().isNull());
}

TEST_F(ZugdatenFormTest, StoringWithAFieldThatHoldsNoNumberStoresNothing) {
  struct TFall {
    QLineEdit *TZugdatenForm::*Edit;
    int Zeile; // follow-up row (1..5) or 0
    bool Akzessor;
    const char *Text;
  };
  const TFall Faelle[] = {{&TZugdatenForm::ZugStartTempoEdit, 0, false, ""},
                          {&TZugdatenForm::ZugBremsEdit2, 0, false, ""},
                          {&TZugdatenForm::ZugZielDelayEdit, 0, false, "12x"},
                          {nullptr, 4, true, ""},
                          {nullptr, 5, false, " "}};
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Text);
    D->ZugDatenVorgaben();
    D->ZugDatenFolgeKontakt5 = 3;
    Zeigen();
    const QStringList vorher = Felder(*D);
    // another field changed first, then the faulty one
    Form->ZugStartEdit->setText("99");
    Form->ZugBremsTempoEdit1->setText("33");
    QLineEdit *e = f.Edit ? Form->*f.Edit
                          : (f.Akzessor ? Form->ZugFolgeMagnetArtEdit : Form->ZugFolgeKontaktEdit)[size_t(f.Zeile - 1)];
    e->setText(f.Text);
    ZugDatenGeaendert = true;
    HaltestellenGeaendert = false;
    Dialoge.Erwarte(QStringLiteral("'") + f.Text + QString::fromUtf8("' ist kein gültiger Integerwert"));
    EXPECT_FALSE(Form->ZugDatenSpeichern());
    EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(Felder(*D), vorher);
    EXPECT_TRUE(ZugDatenGeaendert);
    EXPECT_FALSE(HaltestellenGeaendert);
  }
  // leaving an emptied speed edit gives the same message
  Zeigen();
  Form->ZugBremsTempoEdit3->clear();
  Dialoge.Erwarte(QString::fromUtf8("'' ist kein gültiger Integerwert"));
  Verlassen(Form->ZugBremsTempoEdit3);
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  // the close keeps the window open, so the field can be mended; showing other data keeps it too
  TZugDaten *andere = ZugDatenHinzufugen(F, Zug(8));
  Dialoge.Erwarte(QString::fromUtf8("ist kein gültiger Integerwert"));
  Form->SchliessenClick();
  EXPECT_TRUE(Form->isVisible());
  ZugDatenGeaendert = true;
  Dialoge.Erwarte(QString::fromUtf8("ist kein gültiger Integerwert"));
  Zeigen(andere);
  EXPECT_EQ(Form->ZugDatenZeiger, D);
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
}

TEST_F(ZugdatenFormTest, ContactColumnFillsTheWaitingEditAndForgetsIt) {
  struct TFall {
    int Tab;
    std::function<QLineEdit *(TZugdatenForm *)> Geklickt; // the edit clicked first
    std::function<QLineEdit *(TZugdatenForm *)> Gefuellt; // the edit the column fills
    qint32 Zeile;
  };
  const TFall Faelle[] = {
      {0, [](TZugdatenForm *f) { return f->ZugBremsEdit1; }, [](TZugdatenForm *f) { return f->ZugBremsEdit1; }, 2},
      {0, [](TZugdatenForm *f) { return f->ZugBremsEdit3; }, [](TZugdatenForm *f) { return f->ZugBremsEdit3; }, 4},
      {1, [](TZugdatenForm *f) { return f->ZugFolgeKontaktEdit[0]; },
       [](TZugdatenForm *f) { return f->ZugFolgeKontaktEdit[0]; }, 11},
      {1, [](TZugdatenForm *f) { return f->ZugFolgeMagnetArtEdit[4]; },
       [](TZugdatenForm *f) { return f->ZugFolgeKontaktEdit[4]; }, 15},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Zeile);
    D->ZugDatenVorgaben();
    Zeigen();
    Tab(f.Tab);
    ASSERT_TRUE(Form->KontaktPanel->isVisible());
    Klick(f.Geklickt(Form));
    EXPECT_EQ(FolgeschaltungZeile, f.Zeile);
    EXPECT_EQ(Form->grab().toImage().pixelColor(Form->KontaktPanel->pos() + QPoint(2, 2)), PanelFarbeAlsQColor());
    Waehlen(Form->ZugdatenKontaktNrListBox, 3);
    EXPECT_EQ(f.Gefuellt(Form)->text(), "230");
    EXPECT_EQ(FolgeschaltungZeile, 0);
    EXPECT_NE(Form->KontaktPanel->grab().toImage().pixelColor(2, 2), PanelFarbeAlsQColor());
    EXPECT_FALSE(AuswahlFolgeschaltung || AuswahlZugFolgeMagnetArt);
    // forgotten: the next click in the column fills nothing
    Waehlen(Form->ZugdatenKontaktNrListBox, 1);
    EXPECT_EQ(f.Gefuellt(Form)->text(), "230");
  }
  // the column shows on the first two tabs only
  for (int t = 0; t < 6; ++t) {
    Tab(t);
    EXPECT_EQ(Form->KontaktPanel->isVisible(), t < 2) << t;
  }
}

TEST_F(ZugdatenFormTest, TrackElementFillsTheWaitingEdit) {
  TGleisBildElement *e = Element(3, 3, 17);
  e->MagnetArtNr = 42;
  Plan.show();
  struct TFall {
    int Tab;
    std::function<void(TZugdatenForm *)> Anfrage;
    std::function<QString(TZugdatenForm *)> Ergebnis;
    const char *Erwartet;
  };
  const TFall Faelle[] = {
      {1, [](TZugdatenForm *f) { Klick(f->ZugFolgeKontaktEdit[1]); },
       [](TZugdatenForm *f) { return f->ZugFolgeKontaktEdit[1]->text(); }, "017"},
      {1, [](TZugdatenForm *f) { Klick(f->ZugFolgeMagnetArtEdit[3]); },
       [](TZugdatenForm *f) { return f->ZugFolgeMagnetArtEdit[3]->text(); }, "042"},
      {0, [](TZugdatenForm *f) { Klick(f->ZugBremsEdit2); }, [](TZugdatenForm *f) { return f->ZugBremsEdit2->text(); },
       "017"},
      {5,
       [](TZugdatenForm *f) {
         Klick(f->FurAlleZugeAnKontaktCheckBox);
         Waehlen(f->FurAlleZugeKontaktListBox, 0);
       },
       [](TZugdatenForm *f) { return f->FurAllezugeNeuLabel->text(); }, "017-00000-000--0"},
      {5, [](TZugdatenForm *f) { Klick(f->FurAlleZugeMagNetArtAdresseEdit); },
       [](TZugdatenForm *f) { return f->FurAllezugeNeuLabel->text(); }, "000-00000-042--0"},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Erwartet);
    D->ZugDatenVorgaben();
    Zeigen();
    Tab(f.Tab);
    f.Anfrage(Form);
    ZugDatenGeaendert = false;
    Klick(e);
    EXPECT_EQ(f.Ergebnis(Form), f.Erwartet);
    EXPECT_TRUE(ZugDatenGeaendert);
    EXPECT_FALSE(AuswahlFolgeschaltung || AuswahlZugFolgeMagnetArt || AuswahlZugdatenKontakt || AuswahlZugdatenMagnetArt);
    EXPECT_EQ(FolgeschaltungZeile, 0);
  }
  // the accessory picked for the last tab can be added
  Klick(Form->FurAlleZugeHinzufuegenButton);
  EXPECT_EQ(F->FahrstrassenFurAlleZugeStringlist.last(), "000-00000-042--0");
  // a hidden editor takes no pick
  Form->hide();
  AuswahlFolgeschaltung = true;
  FolgeschaltungZeile = 12;
  Klick(e);
  EXPECT_EQ(Form->ZugFolgeKontaktEdit[1]->text(), "0");
}

TEST_F(ZugdatenFormTest, FunctionLinesAreBuiltLoadedAndStored) {
  Zeigen();
  Tab(4);
  EXPECT_EQ(Form->FunktionNeuLabel->text(), "000-00000-0-");
  EXPECT_EQ(Form->FunktionNameEdit->text(), "F 0-Licht");
  EXPECT_FALSE(Form->FunktionHinzufuegenButton->isVisible());
  // the name list: an empty entry, the light, the train's functions
  Klick(Form->FunktionNameEdit);
  ASSERT_TRUE(Form->FunktionNameListBox->isVisible());
  EXPECT_EQ(Zeilen(Form->FunktionNameListBox), QStringList({"", "F 0-Licht", "F 3-Pfeife"}));
  Waehlen(Form->FunktionNameListBox, 2);
  EXPECT_FALSE(Form->FunktionNameListBox->isVisible());
  EXPECT_EQ(Form->FunktionNeuLabel->text(), "000-00000-0-F 3-Pfeife");
  // a name alone does not make the line complete; the contact does
  EXPECT_FALSE(Form->FunktionHinzufuegenButton->isVisible());
  Waehlen(Form->FunktionKontaktListBox, 1);
  EXPECT_TRUE(Form->FunktionHinzufuegenButton->isVisible());
  struct TZustand {
    int Zeile;
    const char *Text;
    const char *Linie;
  };
  for (const TZustand &z : {TZustand{2, "ON/OFF", "017-00500-2-F 3-Pfeife"}, TZustand{1, "..ON..", "017-00500-1-F 3-Pfeife"},
                            TZustand{0, ".OFF..", "017-00500-0-F 3-Pfeife"}}) {
    if (Form->FunktionDelayEdit->text() == "00000") Klick(Form->FunktionDelayPlusButton);
    Klick(Form->FunktionOnOffEdit);
    ASSERT_TRUE(Form->FunktionOnOffListBox->isVisible());
    Waehlen(Form->FunktionOnOffListBox, z.Zeile);
    EXPECT_EQ(Form->FunktionOnOffEdit->text(), z.Text);
    EXPECT_EQ(Form->FunktionNeuLabel->text(), z.Linie);
  }
  Klick(Form->FunktionOnOffEdit);
  Waehlen(Form->FunktionOnOffListBox, 2);
  Klick(Form->FunktionHinzufuegenButton);
  EXPECT_EQ(D->ZugDatenFunktionen, QStringList({"017-00500-2-F 3-Pfeife"}));
  EXPECT_EQ(Form->FunktionNeuLabel->text(), "000-00000-0-");
  EXPECT_EQ(Form->FunktionKontaktEdit->text(), "0");
  EXPECT_TRUE(Form->FunktionNameEdit->text().isEmpty());
  // the command list follows the line being built
  EXPECT_TRUE(Form->FunktionHinzufuegenButton->isVisible()); // once shown it stays
  // a list click takes the line out for editing
  Form->FunktionKontaktListBox->setCurrentItem(nullptr);
  Waehlen(Form->FunktionListBox, 0);
  EXPECT_EQ(Form->FunktionListBox->count(), 0);
  EXPECT_TRUE(D->ZugDatenFunktionen.isEmpty());
  EXPECT_TRUE(Form->FunktionKontaktEdit->isVisible());
  EXPECT_EQ(Form->FunktionKontaktEdit->text(), "017");
  ASSERT_TRUE(Form->FunktionKontaktListBox->currentItem());
  EXPECT_EQ(Form->FunktionKontaktListBox->currentItem()->text(), "017");
  EXPECT_EQ(Form->FunktionDelayEdit->text(), "00500");
  EXPECT_EQ(Form->FunktionOnOffEdit->text(), "ON/OFF");
  EXPECT_EQ(Form->FunktionNameEdit->text(), "F 3-Pfeife");
  EXPECT_EQ(Form->FunktionNeuLabel->text(), "017-00500-2-F 3-Pfeife");
}

TEST_F(ZugdatenFormTest, FunctionPictureIsTheLightOrTheTrainsIcon) {
  THauptfensterBilder bilder;
  for (int i = 0; i < 6; ++i) {
    QPixmap p(16, 16);
    p.fill(QColor::fromHsv(i * 50, 255, 255));
    bilder.ZugImageList.Hinzufuegen(p);
  }
  HauptfensterBilderSetzen(&bilder);
  TFahrzeugDienstProtokoll<> fahrzeuge;
  QList<int> gefragt;
  fahrzeuge.BeiLokFunktionenBild = [&](int Index) {
    gefragt << Index;
    QPixmap p(20, 20);
    p.fill(QColor(Index, 0, 0));
    return p;
  };
  Zeigen();
  Tab(4);
  struct TFall {
    int Zeile;       // entry of the name list
    QImage Erwartet; // null: no picture
    QList<int> Gefragt;
  };
  QPixmap icon(20, 20);
  icon.fill(QColor(5, 0, 0));
  const TFall Faelle[] = {{1, ZugGlyph(4).toImage(), {}}, {2, icon.toImage(), {5}}, {0, QImage(), {}}};
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Zeile);
    gefragt.clear();
    Klick(Form->FunktionNameEdit);
    Waehlen(Form->FunktionNameListBox, f.Zeile);
    EXPECT_EQ(Form->FunktionImage->pixmap().toImage(), f.Erwartet);
    // As std::vector: QList<int>'s == hands memcmp a null pointer when one side never held data.
    EXPECT_EQ(std::vector<int>(gefragt.begin(), gefragt.end()), std::vector<int>(f.Gefragt.begin(), f.Gefragt.end()));
  }
  HauptfensterBilderSetzen(nullptr);
}

TEST_F(ZugdatenFormTest, CommandListShowsTheLinesForAllTrainsAndTheRouteCommands) {
  D->ZugDatenStartdelay = 1000;
  D->ZugDatenBremskontakt1 = 17;
  D->ZugDatenBremstempo1 = 30;
  Zeigen();
  Tab(3);
  const QStringList l = Zeilen(Form->BefehlListBox);
  QStringList erwartet{"++++++++++Abfahrt++++++++++++++", "MagnetArt 012 stellen (1)",
                       "An Kontakt 017 - MagnetArt 204 stellen (0) Nach 02500 MSec"};
  ASSERT_FALSE(F->AbfahrtBefehlListe.isEmpty());
  for (const TBefehlZeiger &b : F->AbfahrtBefehlListe) erwartet << FahrstrassenBefehlText(*b);
  erwartet << "++++++++++Fahren++++++++++++++";
  for (const TBefehlZeiger &b : F->FahrenBefehlListe) erwartet << FahrstrassenBefehlText(*b);
  erwartet << "++++++++++Ankunft++++++++++++++";
  for (const TBefehlZeiger &b : F->AnkunftBefehlListe) erwartet << FahrstrassenBefehlText(*b);
  EXPECT_EQ(l, erwartet);
  // a line added on the last tab is listed in its words
  Tab(5);
  Form->FurAlleZugeMagNetArtAdresseEdit->setText("7");
  Verlassen(Form->FurAlleZugeMagNetArtAdresseEdit);
  Klick(Form->FurAlleZugeHinzufuegenButton);
  EXPECT_TRUE(Zeilen(Form->BefehlListBox).contains("MagnetArt 007 stellen (0)"));
}

// Where the last tab differs from the stops editor's group box, which shares its input.
TEST_F(ZugdatenFormTest, LastTabKeepsItsOwnRulesForTheLinesForAllTrains) {
  Zeigen();
  Tab(5);
  QLineEdit *m = Form->FurAlleZugeMagNetArtAdresseEdit;
  // a press in the accessory edit is a change and starts the pick; leaving inside the window
  // does not end it; the edit takes any key and makes a number of what it holds on leaving
  ZugDatenGeaendert = false;
  Klick(m);
  EXPECT_TRUE(ZugDatenGeaendert);
  EXPECT_TRUE(AuswahlZugdatenMagnetArt);
  m->selectAll();
  QTest::keyClicks(m, "x9");
  EXPECT_EQ(m->text(), "x9");
  QFocusEvent weiter(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(m, &weiter);
  EXPECT_EQ(m->text(), "000");
  EXPECT_TRUE(AuswahlZugdatenMagnetArt);
  EXPECT_EQ(m->palette().color(QPalette::Text), QColor(Qt::red));
  // a press in the on/off edit is a change
  ZugDatenGeaendert = false;
  Klick(Form->FurAlleZugeOnOffEdit);
  EXPECT_TRUE(ZugDatenGeaendert);
  EXPECT_TRUE(Form->FurAllezugeOnOffListBox->isVisible());
  // the delay edit drops Backspace
  QLineEdit *d = Form->FurAlleZugeDelayEdit;
  d->setText("00500");
  d->setFocus();
  d->end(false);
  QTest::keyClick(d, Qt::Key_Backspace);
  EXPECT_EQ(d->text(), "00500");
  // a click on a line without a contact shows the contact list all the same
  Waehlen(Form->FurAlleZugeListBox, 0);
  EXPECT_FALSE(Form->FurAlleZugeAnKontaktCheckBox->isChecked());
  EXPECT_TRUE(Form->FurAlleZugeKontaktListBox->isVisible());
  EXPECT_EQ(Form->FurAllezugeNeuLabel->text(), "000-00000-012--1");
  EXPECT_EQ(F->FahrstrassenFurAlleZugeStringlist, QStringList({"017-02500-204--0"}));
  // a picked contact is taken only when the route passes it
  Klick(Form->FurAlleZugeAnKontaktCheckBox);
  ZugDatenGeaendert = false;
  Form->FurAlleZugeKontaktGewaehlt(99);
  EXPECT_FALSE(ZugDatenGeaendert);
  EXPECT_EQ(Form->FurAllezugeNeuLabel->text(), "000-00000-012--1");
  Form->FurAlleZugeKontaktGewaehlt(230);
  EXPECT_TRUE(ZugDatenGeaendert);
  EXPECT_EQ(Form->FurAlleZugeKontaktListBox->currentItem()->text(), "230");
  EXPECT_EQ(Form->FurAllezugeNeuLabel->text(), "230-00000-012--1");
}

TEST_F(ZugdatenFormTest, TurningAtTheTargetEndsSettingTheNextRoute) {
  struct TFall {
    bool Nachste;
    int Punkt;
    bool Meldung;
    bool NachsteDanach;
  };
  const TFall Faelle[] = {{true, 1, true, false}, {true, 2, true, false}, {true, 0, false, true}, {false, 2, false, false}};
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Punkt);
    D->ZugDatenNachsteFahrstrasse = f.Nachste;
    D->ZugDatenWendenBeiAnkunft = f.Punkt == 0 ? 1 : 0;
    Zeigen();
    Tab(0);
    if (f.Meldung) Dialoge.Erwarte(QString::fromUtf8("Wenn der Zug dort wenden soll\rkann die nächste Fahrstrasse"));
    Form->FunktionenAmZiel[size_t(f.Punkt)]->click();
    EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(D->ZugDatenWendenBeiAnkunft, f.Punkt);
    EXPECT_EQ(D->ZugDatenNachsteFahrstrasse, f.NachsteDanach);
    ASSERT_TRUE(Form->ZugDatenSpeichern());
    EXPECT_EQ(D->ZugDatenNachsteFahrstrasse, f.NachsteDanach);
  }
}

TEST_F(ZugdatenFormTest, HelpTopicByTab) {
  const char *Themen[] = {"IDH_haltestelleneditorfahrstrasselokstart",
                          "IDH_haltestelleneditorfahrstrasselokfolgeschaltungen",
                          "IDH_haltestelleneditorfahrstrasseloksound", "IDH_haltestelleneditorfahrstrasselok",
                          "IDH_haltestelleneditorfahrstrasselokfunktionen", "IDH_haltestelleneditorfahrstrasselok"};
  Zeigen();
  for (int t = 0; t < 6; ++t) {
    Tab(t);
    const int vorher = LetzteHilfeAnfrage().Anzahl;
    Klick(Form->HilfeButton);
    EXPECT_EQ(LetzteHilfeAnfrage().Anzahl, vorher + 1);
    EXPECT_EQ(LetzteHilfeAnfrage().Datei, "KALVATRON.hlp");
    EXPECT_EQ(LetzteHilfeAnfrage().Thema, Themen[t]) << t;
  }
}

TEST_F(ZugdatenFormTest, SoundFileLengthErrorAndRightClick) {
  QDir().mkpath(Pfad("Sound"));
  Schreiben("Sound/pfiff.wav", Wav(1250));
  Schreiben("Sound/kaputt.wav", "RIFF, but no wave at all");
  D->ZugDatenSoundDelay = 3000;
  D->ZugDatenSoundOrt = 2;
  Zeigen();
  Tab(2);
  TDialogAntwort ok;
  ok.Ergebnis = mrOk;
  ok.Wert = Pfad("Sound/pfiff.wav");
  Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, ok);
  Klick(Form->SoundOeffnenButton);
  EXPECT_EQ(Form->ZugSoundEdit->text(), ok.Wert);
  EXPECT_EQ(D->ZugDatenSoundDatei, ok.Wert);
  EXPECT_EQ(D->ZugDatenSoundDelay, 1250);
  EXPECT_EQ(Form->ZugSoundLangeLabel->text(), "01250 MSec");
  // a file whose length cannot be measured: its error, the file set, the length kept
  ok.Wert = Pfad("Sound/kaputt.wav");
  Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, ok);
  Dialoge.Erwarte("Open Failed");
  Klick(Form->SoundOeffnenButton);
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(D->ZugDatenSoundDatei, ok.Wert);
  EXPECT_EQ(D->ZugDatenSoundDelay, 1250);
  // the play button plays an existing file on the data's output, nothing for a missing one
  {
    TKlangProtokoll klang;
    SoundInitialisieren();
    Form->ZugSoundEdit->setText(Pfad("Sound/pfiff.wav"));
    Klick(Form->SoundAbspielenButton);
    EXPECT_EQ(klang.Slots[2].Datei, Pfad("Sound/pfiff.wav"));
    klang.Slots[2].Datei.clear();
    Form->ZugSoundEdit->setText(Pfad("Sound/fehlt.wav"));
    Klick(Form->SoundAbspielenButton);
    EXPECT_TRUE(klang.Slots[2].Datei.isEmpty());
    SoundBeenden();
  }
  // a length of more than five digits in the length label: the number of its first five characters
  Form->ZugSoundLangeLabel->setText("123456 MSec");
  ASSERT_TRUE(Form->ZugDatenSpeichern());
  EXPECT_EQ(D->ZugDatenSoundDelay, 12345);
  // a right click empties the edit; opening other data stores it with the data shown before
  Form->ZugSoundEdit->setText("Sound/pfiff.wav");
  ZugDatenGeaendert = HaltestellenGeaendert = false;
  Klick(Form->ZugSoundEdit, Qt::RightButton);
  EXPECT_TRUE(Form->ZugSoundEdit->text().isEmpty());
  EXPECT_TRUE(ZugDatenGeaendert);
  EXPECT_TRUE(HaltestellenGeaendert);
  TZugDaten *andere = ZugDatenHinzufugen(F, Zug(8));
  andere->ZugDatenSoundDatei = "Sound/andere.wav";
  Zeigen(andere);
  EXPECT_TRUE(D->ZugDatenSoundDatei.isEmpty());
  EXPECT_EQ(Form->ZugSoundEdit->text(), "Sound/andere.wav");
}

TEST_F(ZugdatenFormTest, StopsEditorSeamShowsPlacesHidesAndForgets) {
  TZugDatenEditorAnbindung &s = ZugDatenEditor();
  s.PlatzierenUndVerbergen(120, 80);
  EXPECT_FALSE(Form->isVisible());
  s.ZugDatenAnzeigen(F, Lok);
  ASSERT_TRUE(Form->isVisible());
  EXPECT_EQ(Form->ZugDatenZeiger, D);
  EXPECT_EQ(Form->FahrstrasseZeiger, F);
  EXPECT_EQ(LetzteZugDaten, D);
  Form->ZugBremsEdit1->setText("17");
  s.ZugDatenSpeichern();
  EXPECT_EQ(D->ZugDatenBremskontakt1, 17);
  int l = 0, t = 0;
  s.Verbergen(l, t);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(QPoint(l, t), Form->pos());
  // a deleted route is forgotten; storing writes nowhere
  s.ZugDatenAnzeigen(F, Lok);
  s.FahrstrasseVergessen(F);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_FALSE(LetzteZugDaten);
  EXPECT_FALSE(Form->ZugDatenZeiger);
  // the loco info button asks for the train's info dialog
  TFahrzeugDienstProtokoll<> fahrzeuge;
  fahrzeuge.BeiZugInfoAnzeigen = [](TZug *) {};
  s.ZugDatenAnzeigen(F, Lok);
  Klick(Form->LokInfoButton);
  EXPECT_EQ(fahrzeuge.Aufrufe, QStringList({"ZugInfoAnzeigen(BR 218)"}));
}

TEST_F(ZugdatenFormTest, CloseStoresRebuildsKeepsThePositionAndWritesTheRoutesFile) {
  TFahrzeugDienstProtokoll<> fahrzeuge;
  QDir().mkpath(Pfad("Projekte/Test"));
  Zeigen();
  Form->move(140, 90);
  Form->ZugBremsEdit1->setText("17");
  Form->ZugBremsTempoEdit1->setText("25");
  ZugDatenGeaendert = true;
  DebugAktiv = true;
  Klick(Form->SchliessenButton);
  DebugAktiv = false;
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(D->ZugDatenBremskontakt1, 17);
  EXPECT_FALSE(ZugDatenGeaendert);
  EXPECT_EQ(QPoint(ZugdatenFormLeft, ZugdatenFormTop), Form->pos());
  EXPECT_TRUE(fahrzeuge.Aufrufe.contains("ZugInfoSchliessen"));
  // the command lists were built from the stored data: the brake command at contact 17
  bool bremsen = false;
  for (const TBefehlZeiger &b : F->FahrenBefehlListe)
    if (b && b->KontaktNr == 17 && b->Speed == 25) bremsen = true;
  EXPECT_TRUE(bremsen);
  // the routes file is the writer's file of the routes as they are now
  const QByteArray geschrieben = DateiBytes(FahrstrassenDateiPfad());
  ASSERT_FALSE(geschrieben.isEmpty());
  ASSERT_TRUE(FahrstrassenSpeichern(Pfad("Projekte/Test/Vergleich.Fs4")));
  EXPECT_EQ(geschrieben, DateiBytes(Pfad("Projekte/Test/Vergleich.Fs4")));

  // after a damaged routes file nothing is written, and the log book says so in red
  struct TFall {
    bool Projekt;
    bool LadeFehler;
    const char *Zeile;
  };
  for (const TFall &f : {TFall{true, true, "nicht fehlerfrei gelesen"}, TFall{false, false, "kein Projekt"}}) {
    SCOPED_TRACE(f.Zeile);
    Schreiben("Projekte/Test/Test.Fs4", "kaputt\r\n");
    ProjektAktiv = f.Projekt;
    FahrstrassenLadeFehler = f.LadeFehler;
    Zeigen();
    Form->ZugBremsEdit1->setText("18");
    ZugDatenGeaendert = true;
    const int vorher = int(LogBuch->Zeilen().size());
    Klick(Form->SchliessenButton);
    EXPECT_EQ(DateiBytes(FahrstrassenDateiPfad()), QByteArray("kaputt\r\n"));
    ASSERT_GT(LogBuch->Zeilen().size(), vorher);
    EXPECT_TRUE(LogBuch->Zeilen().last().contains(f.Zeile));
    EXPECT_EQ(LogBuch->Stile().last(), 1);
    EXPECT_EQ(D->ZugDatenBremskontakt1, 18);
  }
  FahrstrassenLadeFehler = false;
}

// The six tab captions whole, on the last tab at first and on each tab chosen: every tab inside
// the rows above the pages (beside the contact column too), none over another, its caption as wide
// as its tab holds, the current tab's row next to the pages, the pages below the rows. A click on
// a tab chooses its page.
TEST_F(ZugdatenFormTest, TabCaptionsWholeInTheirRows) {
  Zeigen();
  TReiterZeilen *R = Form->PageControlReiter;
  ASSERT_TRUE(R);
  EXPECT_EQ(Form->PageControl->currentIndex(), 5) << "at first the last tab";
  const QFontMetrics M(R->font());
  auto Pruefen = [&](const std::string &Wo) {
    SCOPED_TRACE(Wo);
    ASSERT_EQ(Form->PageControl->count(), 6);
    EXPECT_TRUE(R->isVisible());
    EXPECT_FALSE(Form->PageControl->tabBar()->isVisible());
    for (int i = 0; i < 6; ++i) {
      const QRect T = R->Reiter(i);
      EXPECT_TRUE(R->rect().contains(T)) << i << ": " << T.x() << "," << T.y() << " " << T.width() << "x" << T.height();
      EXPECT_GT(T.width(), M.horizontalAdvance(Form->PageControl->tabText(i))) << i;
      for (int j = 0; j < i; ++j) EXPECT_FALSE(T.intersects(R->Reiter(j))) << i << " over " << j;
    }
    EXPECT_EQ(R->Reiter(Form->PageControl->currentIndex()).bottom(), R->height() - 1) << "the current row next to the pages";
    EXPECT_EQ(Form->PageControl->y(), R->geometry().bottom() + 1);
    EXPECT_EQ(Form->PageControl->x(), R->x());
  };
  Pruefen("last tab");
  for (int i = 0; i < 6; ++i) {
    QTest::mouseClick(R, Qt::LeftButton, {}, R->Reiter(i).center());
    EXPECT_EQ(Form->PageControl->currentIndex(), i);
    Pruefen("tab " + std::to_string(i));
  }
}

// Pictures of the window for the record: its first and its follow-up tab. Written only when
// KALVATRON_BILDER names a folder.
TEST_F(ZugdatenFormTest, Bilder) {
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  D->ZugDatenBremskontakt1 = 17;
  D->ZugDatenBremstempo1 = 40;
  D->ZugDatenWendenBeiAnkunft = 1;
  for (int r = 1; r <= 5; ++r) {
    D->FolgeKontakt(r) = 16 + r;
    D->FolgeMagnetArt(r) = 10 + r;
    D->FolgeschaltungBild(r) = r + 1;
  }
  Zeigen();
  Tab(0);
  Form->grab().save(ordner + "/zugdaten-start.png");
  Tab(1);
  Klick(Form->FolgeschaltungImage[1]);
  Form->grab().save(ordner + "/zugdaten-folgeschaltungen.png");
  Tab(3);
  Form->grab().save(ordner + "/zugdaten-befehle.png");
  Tab(4);
  Form->grab().save(ordner + "/zugdaten-funktionen.png");
  Tab(5);
  Form->grab().save(ordner + "/zugdaten-fur-alle-zuge.png");
}

} // namespace

}  // namespace KALVATRON_DATEI
