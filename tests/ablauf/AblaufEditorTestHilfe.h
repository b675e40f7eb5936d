#pragma once
// The sequence editor window in a small world (TAblaufWelt): two trains, two stops with visible
// routes, 20 accessories, an ECoS 2 project; a file of two programs, the window over it.

#include "AblaufTestHilfe.h"
#include "ablauf/AblaufBaumModell.h"
#include "ablauf/AblaufSteuerungForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <memory>

class Editor : public TAblaufWelt {
protected:
  void SetUp() override {
    TAblaufWelt::SetUp();
    AnzahlMagnetArtikel = 20;
    CentraleTyp = 3;
    Zug(3, "Dampflok");
    Zug(5, "Rangierlok");
    THaltestelle *a = Haltestelle("Hs_A", {"Fs_A_1", "Fs_A_2"});
    for (TFahrstrasse *f : a->Fahrstrassen()) f->FahrstrasseAusgeblendet = false;
    Haltestelle("Hs_B", {"Fs_B_1"})->Fahrstrassen()[0]->FahrstrasseAusgeblendet = false;
  }
  void TearDown() override {
    if (F) F->hide();
    F.reset();
    AblaufSteuerungForm = nullptr;
    TAblaufWelt::TearDown();
  }

public:
  TDialogSkript &Skript() { return Dialoge; }
  // The file: program "P1" (number 1) with the tasks "T1" (passes) and "T2", program "P2" (7).
  void DateiSchreiben(qint32 HoechsteNr = 7) {
    TAblaufBaum b;
    TAblaufKnoten *p1 = b.Anhaengen(nullptr);
    p1->Daten.Name = "P1";
    p1->Daten.ProgrammNr = 1;
    TAblaufKnoten *t1 = b.Anhaengen(p1);
    t1->Daten.Name = "T1";
    t1->Daten.MagnetArtNr = 4;
    b.Anhaengen(p1)->Daten.Name = "T2";
    TAblaufKnoten *p2 = b.Anhaengen(nullptr);
    p2->Daten.Name = "P2";
    p2->Daten.ProgrammNr = HoechsteNr;
    ASSERT_TRUE(AblaufBaumSchreiben(b, DateiPfad()));
  }
  // The window over the opened file, shown.
  void Oeffnen() {
    F = std::make_unique<TAblaufSteuerungForm>();
    AblaufSteuerungForm = F.get();
    ASSERT_NO_THROW(Open_AblaufSteuerung());
    F->show();
    F->AblaufSteuerungVST->expandAll();
  }
  TAblaufBaum &Baum() { return AblaufSteuerungEditor.Baum; }
  TAblaufKnoten *P(int i) { return Baum().Wurzel(i); }
  TAblaufKnoten *T(int p, int i) { return Baum().Wurzel(p)->Kind(i); }
  QModelIndex Index(TAblaufKnoten *k, int Spalte = 0) { return F->Modell->IndexVon(k, Spalte); }
  // A mouse click on the node's cell, as the user makes it.
  void Klick(TAblaufKnoten *k, int Spalte = 0) {
    TAblaufSteuerungVST *v = F->AblaufSteuerungVST;
    const QRect r = v->visualRect(Index(k, Spalte));
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
  }
  QString Text(TAblaufKnoten *k, int Spalte) { return Index(k, Spalte).data().toString(); }
  void NeuesProgramm(const QString &Name) {
    F->AblaufSteuerungNewSpeedB->click();
    F->AblaufSteuerungNameNeuEdit->setText(Name);
    F->AblaufSteuerungNameNeuOKButton->click();
  }
  std::unique_ptr<TAblaufBaum> Gelesen() {
    auto g = std::make_unique<TAblaufBaum>();
    EXPECT_TRUE(AblaufBaumLesen(DateiPfad(), *g));
    return g;
  }

  std::unique_ptr<TAblaufSteuerungForm> F;
};

