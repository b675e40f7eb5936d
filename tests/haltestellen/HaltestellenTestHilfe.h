#pragma once
// A small world for the stop and route tests: a temporary program folder with one project, a
// scripted dialog answerer, a log book, the stops' answers to the track elements, trains in
// ZugListe and track elements in GleisBild. Everything is put back at the end of the test.

#include "DialogSkript.h"
#include "LogBuchRekorder.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenAnbindung.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/HaltestellenGleisBild.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

inline QString GoldenOrdner() { return QStringLiteral(KALVATRON_QUELLPFAD) + "/tests/haltestellen/golden/"; }

inline QByteArray DateiBytes(const QString &Pfad) {
  QFile f(Pfad);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

// Lines to the bytes the program's files hold (Windows-1252, CR LF).
inline QByteArray Datei(const QStringList &Zeilen) {
  TTextSchreiber s;
  for (const QString &z : Zeilen) s.WriteLn(z);
  return s.Bytes();
}

class THaltestellenWelt : public ::testing::Test {
protected:
  void SetUp() override {
    DatenInitialisieren();
    GleisBildDatenInitialisieren();
    EinstellungenInitialisieren();
    ASSERT_TRUE(Ordner.isValid());
    ProgrammPfadSetzen(Ordner.path());
    ProjektName = QStringLiteral("Test");
    QDir().mkpath(Ordner.path() + "/Projekte/Test");
    LogBuch = std::make_unique<TLogBuchRekorder>();
    GleisBildVorher = GleisBildDienstSetzen(&GleisBildAntworten);
    HaltestellenLadeFehler = FahrstrassenLadeFehler = false;
    HaltestellenFehlerText.clear();
    FahrstrassenFehlerText.clear();
  }

  void TearDown() override {
    HaltestellenLoeschen();
    for (int i = 1; i <= GleisBildSpalten; ++i)
      for (int j = 1; j <= GleisBildZeilen; ++j) GleisBild[i][j] = nullptr;
    Elemente.clear();
    Zuege.clear();
    ZugListe.clear();
    GleisBildDienstSetzen(GleisBildVorher);
    LogBuch.reset();
    ProgrammPfadSetzen(QString());
  }

  // A train appended to ZugListe.
  TZug *Zug(qint32 ZugNr, qint32 MaxSpeed = 100, qint32 Richtung = 0) {
    auto z = std::make_unique<TZug>();
    z->ZugNr = ZugNr;
    z->MaxSpeed = quint8(MaxSpeed);
    z->Richtung = Richtung;
    z->ZugIndex = qint32(ZugListe.size());
    z->ZugName = QStringLiteral("Zug %1").arg(ZugNr);
    ZugListe.append(z.get());
    Zuege.push_back(std::move(z));
    return ZugListe.last();
  }

  // A track element in grid cell (x, y).
  TGleisBildElement *Element(int x, int y, qint32 Kontakt = 0) {
    auto e = std::make_unique<TGleisBildElement>(&Plan);
    e->setObjectName(QStringLiteral("Element_%1_%2").arg(x).arg(y));
    e->PosX = x;
    e->PosY = y;
    e->GleisKontaktNr = Kontakt;
    GleisBild[x][y] = e.get();
    Elemente.push_back(std::move(e));
    return GleisBild[x][y];
  }

  // A stop listed in HaltestelleListe.
  THaltestelle *Haltestelle(const QString &Name) {
    auto *h = new THaltestelle(HaltestellenBesitzer());
    h->NameSetzen(Name);
    h->HaltestelleName = Name;
    h->HaltestelleNr = qint32(HaltestelleListe.size());
    HaltestelleListe.append(h);
    return h;
  }

  QString Pfad(const QString &Relativ) const { return Ordner.path() + "/" + Relativ; }
  void Schreiben(const QString &Relativ, const QByteArray &Bytes) {
    QFile f(Pfad(Relativ));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
  }
  QStringList LogZeilen() const { return LogBuch->Zeilen(); }
  bool LogEnthaelt(const QString &Text) const {
    for (const QString &z : LogZeilen())
      if (z.contains(Text)) return true;
    return false;
  }

  QTemporaryDir Ordner;
  TDialogSkript Dialoge;
  std::unique_ptr<TLogBuchRekorder> LogBuch;
  THaltestellenGleisBildDienst GleisBildAntworten;
  TGleisBildDienst *GleisBildVorher = nullptr;
  QWidget Plan;
  std::vector<std::unique_ptr<TZug>> Zuege;
  std::vector<std::unique_ptr<TGleisBildElement>> Elemente;
};

// The world of the golden files: two stops with block displays, two trains, the stops file.
class TDateiWelt : public THaltestellenWelt {
protected:
  void SetUp() override {
    THaltestellenWelt::SetUp();
    Zug7 = Zug(7, 100, 1);
    Zug12 = Zug(12, 80, 0);
    AnzeigeSued = Element(2, 5, 1);
    AnzeigeNord = Element(4, 5, 2);
    ASSERT_TRUE(QFile::copy(GoldenOrdner() + "Haltestellen.hs2", Pfad("Projekte/Test/Test.hs2")));
    ASSERT_TRUE(HaltestellenLaden(HaltestellenDateiPfad()));
    ASSERT_EQ(HaltestelleListe.size(), 2);
    HaltestelleListe[0]->HaltestelleElement = AnzeigeSued;
    HaltestelleListe[1]->HaltestelleElement = AnzeigeNord;
  }

  // Reads a routes file from the golden folder.
  bool RoutenLesen(const QString &Name) {
    QFile::remove(Pfad("Projekte/Test/Test.Fs4"));
    EXPECT_TRUE(QFile::copy(GoldenOrdner() + Name, Pfad("Projekte/Test/Test.Fs4")));
    return FahrstrassenLaden(FahrstrassenDateiPfad());
  }
  QByteArray RoutenGeschrieben() {
    const QString p = Pfad("Projekte/Test/Neu.Fs4");
    EXPECT_TRUE(FahrstrassenSpeichern(p));
    return DateiBytes(p);
  }

  TZug *Zug7 = nullptr, *Zug12 = nullptr;
  TGleisBildElement *AnzeigeSued = nullptr, *AnzeigeNord = nullptr;
};

