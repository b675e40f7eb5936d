#pragma once
// A small world for the sequence-program tests: a temporary program folder with the project
// "Test", a scripted dialog answerer, trains in ZugListe and stops with routes in
// HaltestelleListe. The editor's tree and AblaufProgrammListe start empty.

#include "AblaufDienstProtokoll.h"
#include "DialogSkript.h"
#include "ablauf/AblaufPruefung.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "ablauf/AblaufSteuerungDatei.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

inline QString AblaufGoldenOrdner() { return QStringLiteral(KALVATRON_QUELLPFAD) + "/tests/ablauf/golden/"; }

inline QByteArray DateiInhalt(const QString &Pfad) {
  QFile f(Pfad);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

// Bytes written by hand, independent of the program's writer.
struct TRoheBytes {
  QByteArray b;
  TRoheBytes &I32(qint32 v) {
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
    return *this;
  }
  TRoheBytes &U32(quint32 v) { return I32(qint32(v)); }
  TRoheBytes &U16(quint16 v) {
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
    return *this;
  }
  TRoheBytes &U8(quint8 v) {
    b.append(char(v));
    return *this;
  }
  TRoheBytes &Text(const QByteArray &t) {
    I32(qint32(t.size()));
    b.append(t);
    return *this;
  }
  TRoheBytes &Roh(const QByteArray &t) {
    b.append(t);
    return *this;
  }
};

// The 26 payload fields of one node, written by hand in the file's order.
struct TRoherKnoten {
  qint32 Ebene = 1;
  QByteArray Name = "Neue Aufgabe", Info = "#0Aufgabe Info";
  qint32 ProgrammNr = 0, AufgabeNr = 0;
  QByteArray Reserve1 = "Neue Aufgabe", Reserve2;
  qint32 DataReserve2 = 0, AufgabeTyp = 0, AnKontaktNr = 0, Delay = 0, MagnetArtNr = 0, Stellung = 0,
         LokAdresse = 0, FunktionNr = 0, FunktionZustand = 0, HaltestelleIdx = 999, FahrstrasseIdx = 999;
  QByteArray FahrstrasseName = "Keine Fahrstrasse";
  qint32 ZuKontaktNr = 0, Speed = 0, ZielDelay = 0, HaltestelleSeite = 0;
  QByteArray SoundDatei;
  qint32 SoundOrt = 999;
  QByteArray HaltestelleName = "Keine Haltestelle";

  QByteArray Bytes() const {
    TRoheBytes r;
    r.I32(Ebene).Text(Name).Text(Info).I32(ProgrammNr).I32(AufgabeNr).Text(Reserve1).Text(Reserve2);
    r.I32(DataReserve2).I32(AufgabeTyp).I32(AnKontaktNr).I32(Delay).I32(MagnetArtNr).I32(Stellung);
    r.I32(LokAdresse).I32(FunktionNr).I32(FunktionZustand).I32(HaltestelleIdx).I32(FahrstrasseIdx);
    r.Text(FahrstrasseName).I32(ZuKontaktNr).I32(Speed).I32(ZielDelay).I32(HaltestelleSeite);
    r.Text(SoundDatei).I32(SoundOrt).Text(HaltestelleName);
    return r.b;
  }
};

// The frame around nodes, by hand: header, then per node length, record, check state, children.
inline QByteArray RoherKopf(quint32 Wurzeln, quint16 Inhalt = 4, quint16 Format = 1) {
  TRoheBytes r;
  r.Roh(QByteArray("KVBAUM\r\n", 8)).U16(1).U16(Inhalt).U16(Format).U32(Wurzeln);
  return r.b;
}
inline QByteArray RoherRahmen(const QByteArray &Satz, quint8 Check, quint32 Kinder) {
  TRoheBytes r;
  r.U32(quint32(Satz.size())).Roh(Satz).U8(Check).U32(Kinder);
  return r.b;
}

class TAblaufWelt : public ::testing::Test {
protected:
  void SetUp() override {
    DatenInitialisieren();
    GleisBildDatenInitialisieren();
    EinstellungenInitialisieren();
    ASSERT_TRUE(Ordner.isValid());
    ProgrammPfadSetzen(Ordner.path());
    ProjektName = QStringLiteral("Test");
    ASSERT_TRUE(QDir().mkpath(Ordner.path() + "/Projekte/Test"));
    AblaufSteuerungEditor.Baum.Leeren();
    AblaufSteuerungEditor.DatenGeaendert = false;
    AblaufSteuerungEditor.HoechsteProgrammNr = 0;
    AblaufSteuerungEditor.DateiSicherGeladen = false;
    AufgabeFehlerListe.clear();
    // The project "Test" counts as open; its sequence file may be written once it was read.
    ProjektAktiv = true;
  }

  void TearDown() override {
    AblaufSteuerungEditor.Baum.Leeren();
    HaltestellenLoeschen();
    ZugListe.clear();
    Zuege.clear();
    AblaufProgrammListe.clear();
    ProjektAktiv = false;
    AblaufSteuerungEditor.DateiSicherGeladen = false;
    ProgrammPfadSetzen(QString());
  }

  TZug *Zug(qint32 Adresse, const QString &Name = QString()) {
    auto z = std::make_unique<TZug>();
    z->Adresse = Adresse;
    z->ZugNr = Adresse;
    z->ZugIndex = qint32(ZugListe.size());
    z->ZugName = Name.isEmpty() ? QStringLiteral("Lok %1").arg(Adresse) : Name;
    ZugListe.append(z.get());
    Zuege.push_back(std::move(z));
    return ZugListe.last();
  }

  // A stop listed at the end of HaltestelleListe with routes of the given names.
  THaltestelle *Haltestelle(const QString &Name, const QStringList &Fahrstrassen = {}) {
    auto *h = new THaltestelle(HaltestellenBesitzer());
    h->NameSetzen(Name);
    h->HaltestelleName = Name;
    h->HaltestelleNr = qint32(HaltestelleListe.size());
    HaltestelleListe.append(h);
    for (const QString &f : Fahrstrassen) FahrstrasseHinzufugen(h, f);
    return h;
  }

  QString Pfad(const QString &Relativ) const { return Ordner.path() + "/" + Relativ; }
  QString DateiPfad() const { return Pfad("Projekte/Test/Test.Ab3"); }
  void Schreiben(const QString &Relativ, const QByteArray &Bytes) {
    QFile f(Pfad(Relativ));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
  }

  QTemporaryDir Ordner;
  TDialogSkript Dialoge;
  TAblaufDienstProtokoll AblaufDienstProtokoll;
  std::vector<std::unique_ptr<TZug>> Zuege;
};
