// The large sample project and the cost of its files.
//
// The project is built in the running program (temporary program folder, virtual clock) and
// written with the program's own writers: the 60 x 33 grid filled with track, turnouts and
// signals as far as the plan file can hold them (999 elements; turnouts and signals carry the
// accessories 1..250, track pieces the contacts 1..96),
// 40 stops on block displays, 5 routes from each stop (200) with one TZugDaten per train,
// 100 locomotives in the vehicle database (and so 100 loco panels), the trains file and the
// project settings file. Then each file is read and written under Google Benchmark.
//
//   bench_GrossesProjekt [--ordner DIR] [benchmark options]
//     --ordner DIR   also copy the generated project folder to DIR/Projekte/Gross (for start-up
//                    and opening runs of the whole program)
//
// Not a test: it prints figures and never judges.

#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/Fenster.h"
#include "rahmen/KalvatronForm.h"
#include "core/Nachrichten.h"
#include "core/ProjektDatei.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "gleisbild/GleisplanDatei.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/Pfade.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int FahrstrassenJeHaltestelle = 5;
constexpr int AnzahlLoks = 100;
constexpr int AnzahlArtikel = 250;

struct TProjekt {
  QString Ordner;      // Projekte/Gross/
  QString Plan, Haltestellen, Fahrstrassen, Zuege, Datenbank, Einstellungen;
  int Elemente = 0, Zellen = 0, Weichen = 0, Signale = 0, Blockanzeigen = 0, Kontakte = 0, HoechsterArtikel = 0;
  int Fahrstrassen_ = 0, ZugDaten = 0, Zuege_ = 0;
} P;

TFahrzeugBaum *Baum = nullptr;

// Symbol numbers of one element class, in the order of the kinds table.
QList<int> SymboleDerArt(int Art) {
  QList<int> l;
  for (int n : GleisBildSymbolNummern())
    if (n < 99 && GleisBildArt(n) == Art) l.append(n);
  return l;
}

void DatenbankErzeugen() {
  Baum = new TFahrzeugBaum;
  TFahrzeugKnoten *oben = Baum->NeuerKnoten(nullptr);
  oben->Daten.LokName = QStringLiteral("Fahrzeuge");
  TFahrzeugKnoten *gruppe[2] = {Baum->NeuerKnoten(oben), Baum->NeuerKnoten(oben)};
  gruppe[0]->Daten.LokName = QStringLiteral("Dampfloks");
  gruppe[1]->Daten.LokName = QStringLiteral("E-Loks");
  for (int i = 1; i <= AnzahlLoks; ++i) {
    TFahrzeugKnoten *k = Baum->NeuerKnoten(gruppe[i % 2]);
    k->Daten.Art = QStringLiteral("Lok");
    k->Daten.Adresse = i;
    k->Daten.FahrzeugID = i;
    k->Daten.LokName = QStringLiteral("Lok %1").arg(i, 3, 10, QLatin1Char('0'));
    k->Daten.MaxSpeed = 100 + i % 28;
    k->Daten.ImSchrank = i > 20; // 20 on the loco bar
  }
  QString f;
  if (!Baum->Speichern(P.Datenbank, &f)) std::fprintf(stderr, "vehicle database not written: %s\n", qPrintable(f));
}

void PlanErzeugen() {
  const QList<int> gleise = SymboleDerArt(1), weichen = SymboleDerArt(2), signale = SymboleDerArt(3);
  // Block displays (layout 1, six cells wide) in rows 2, 5, ... 29 at columns 1, 13, 25, 37 (40).
  QList<TGleisBildElement *> anzeigen;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 4; ++c) {
      TGleisBildElement *e = GleisBildElementErzeugen(100, 1 + c * 15, 2 + r * 3, 0, 0, 0, 0, 0, 999, false,
                                                       false, false, QString(), QString(), false, false);
      if (e) anzeigen.append(e);
    }
  GleisBildVerknuepfen();
  P.Blockanzeigen = int(anzeigen.size());
  // The plan file counts its elements in three digits, so the plan holds at most 999: the free
  // cells are thinned evenly over all 33 rows to 999 - 40 pieces. Of these every 4th is a
  // turnout, every 9th a signal (accessories 1..250 in plan order), the rest track, every 5th
  // track piece with a contact (1..96).
  int frei = 0;
  for (int j = 1; j <= GleisBildZeilen; ++j)
    for (int i = 1; i <= GleisBildSpalten; ++i)
      if (!GleisBild[i][j]) ++frei;
  const int stuecke = qMin(frei, 999 - P.Blockanzeigen);
  int artikel = 0, kontakt = 0, k = 0, m = 0, gleis = 0;
  for (int j = 1; j <= GleisBildZeilen; ++j)
    for (int i = 1; i <= GleisBildSpalten; ++i) {
      if (GleisBild[i][j]) continue;
      const bool behalten = qint64(k + 1) * stuecke / frei > qint64(k) * stuecke / frei;
      ++k;
      if (!behalten) continue;
      ++m;
      int nr, mag = 0, kon = 0;
      if (m % 4 == 0 && !weichen.isEmpty()) {
        nr = weichen[(m / 4) % weichen.size()];
        mag = artikel < AnzahlArtikel ? ++artikel : 0;
        ++P.Weichen;
      } else if (m % 9 == 1 && !signale.isEmpty()) {
        nr = signale[(m / 9) % signale.size()];
        mag = artikel < AnzahlArtikel ? ++artikel : 0;
        ++P.Signale;
      } else {
        nr = gleise.isEmpty() ? 1 : gleise[m % gleise.size()];
        if (++gleis % 5 == 0) kon = kontakt < AnzahlKontakteMax ? ++kontakt : 0;
      }
      GleisBildElementErzeugen(nr, i, j, kon, mag, 0, 0, 0, 999, false, false, false, QString(), QString(),
                               false, false);
    }
  GleisBildVerknuepfen();
  P.Kontakte = kontakt;
  P.HoechsterArtikel = artikel;
  QSet<TGleisBildElement *> alle;
  for (int i = 1; i <= GleisBildSpalten; ++i)
    for (int j = 1; j <= GleisBildZeilen; ++j)
      if (GleisBild[i][j]) {
        alle.insert(GleisBild[i][j]);
        ++P.Zellen;
      }
  P.Elemente = int(alle.size());
  GleisKontaktListe.ListeAufbauen();
  MagnetArtikelListe.Fuellen(KalvatronForm->Komponenten(), AnzahlArtikel);
  QString f;
  if (!Save_Gleisplan(P.Plan, &f)) std::fprintf(stderr, "plan not written: %s\n", qPrintable(f));

  // Stops on the block displays, 5 routes each to the next stops.
  for (int h = 0; h < int(anzeigen.size()); ++h) {
    auto *s = new THaltestelle(HaltestellenBesitzer());
    s->NameSetzen(QStringLiteral("Halt%1").arg(h + 1, 2, 10, QLatin1Char('0')));
    s->HaltestelleName = s->Name();
    s->HaltestelleNr = h;
    s->HaltestelleElement = anzeigen[h];
    anzeigen[h]->HaltestelleNr = h;
    HaltestelleListe.append(s);
  }
  const int hs = int(HaltestelleListe.size());
  for (int h = 0; h < hs; ++h) {
    THaltestelle *s = HaltestelleListe[h];
    for (int k = 1; k <= FahrstrassenJeHaltestelle; ++k) {
      auto *f = new TFahrstrasse(s);
      f->setObjectName(QStringLiteral("FS_%1_%2").arg(h + 1).arg(k));
      f->FahrstrasseNr = k - 1;
      f->FahrstrasseName = QStringLiteral("%1 nach Halt%2").arg(s->Name()).arg((h + k) % hs + 1, 2, 10, QLatin1Char('0'));
      f->StartHaltestelleNr = h;
      f->ZielHaltestelleNr = (h + k) % hs;
      f->AbfahrtSeite = k % 2;
      f->AnkunftSeite = (k + 1) % 2;
      f->FahrstrasseAusgeblendet = false;
      // A row of pieces along the stop's row: the display, then the cells to its right.
      TGleisBildElement *a = s->HaltestelleElement;
      for (int x = a->PosX + 6; x < qMin(a->PosX + 14, GleisBildSpalten + 1); ++x) {
        TGleisBildElement *e = GleisBild[x][a->PosY];
        if (!e) continue;
        FahrstrasseElement st;
        st.Name = e->Name();
        st.PosX = x;
        st.PosY = a->PosY;
        st.GleisBildNr = e->GleisBildNr;
        st.Art = e->Art;
        st.GleisKontaktNr = e->GleisKontaktNr;
        st.Stellung = e->Art == 2 ? 0 : 99;
        f->FahrstrasseElementListe.append(st);
        if (e->Art == 2) f->FahrstrasseWeichenListe.append(st);
        if (e->GleisKontaktNr) f->KontaktAnhaengen(e->GleisKontaktNr);
      }
      for (int z = 0; z < int(ZugListe.size()); ++z) {
        TZug *zug = ZugListe[z];
        if (!zug) continue;
        auto *d = new TZugDaten(f);
        // Named as the program names them, so the read finds each record's train data.
        d->NameSetzen(QStringLiteral("Zugdaten_") + f->objectName() + QLatin1Char('_') + QString::number(zug->ZugNr));
        d->Zug = zug;
        d->ZugNr = zug->ZugNr;
        d->ZugDatenStartkontakt = 1 + (h + z) % AnzahlKontakteMax;
        d->ZugDatenZielkontakt = 1 + (h + z + k) % AnzahlKontakteMax;
        d->ZugDatenStarttempo = 40 + z % 60;
        d->ZugDatenAktiv = (z + k) % 3 != 0;
        f->ZugDatenListe.append(d);
        ++P.ZugDaten;
      }
      s->FahrstrasseListe.append(f);
      ++P.Fahrstrassen_;
    }
  }
  if (!HaltestellenSpeichern(P.Haltestellen, &f)) std::fprintf(stderr, "stops not written: %s\n", qPrintable(f));
  if (!FahrstrassenSpeichern(P.Fahrstrassen, &f)) std::fprintf(stderr, "routes not written: %s\n", qPrintable(f));
}

void ProjektErzeugen() {
  ProjektName = QStringLiteral("Gross");
  P.Ordner = ProgrammPfad() + QStringLiteral("Projekte/Gross/");
  QDir().mkpath(P.Ordner);
  P.Plan = P.Ordner + "Gross.da2";
  P.Haltestellen = HaltestellenDateiPfad();
  P.Fahrstrassen = FahrstrassenDateiPfad();
  P.Zuege = ZugDateiPfad();
  // The name the project settings reader loads when no alternative database is set, so an opening
  // of the copied project finds the 100 locomotives.
  P.Datenbank = P.Ordner + "Fahrzeuge20.lda";
  P.Einstellungen = ProjektEinstellungenPfad(ProjektName);
  if (!ProjektDateiSchreiben(P.Einstellungen)) std::fprintf(stderr, "project settings not written\n");
  DatenbankErzeugen();
  ZugeErstellen(*Baum);
  P.Zuege_ = int(ZugListe.size());
  if (!Save_Zugdaten(P.Zuege)) std::fprintf(stderr, "trains file not written\n");
  PlanErzeugen();
}

qint64 Groesse(const QString &d) { return QFileInfo(d).size(); }

void Bericht() {
  std::fprintf(stderr,
               "large project: %d elements on %d cells (%d turnouts, %d signals, %d block displays), accessories 1..%d, "
               "contacts 1..%d, %d stops, %d routes, %d train data, %d trains, %d vehicles\n",
               P.Elemente, P.Zellen, P.Weichen, P.Signale, P.Blockanzeigen, P.HoechsterArtikel, P.Kontakte,
               int(HaltestelleListe.size()), P.Fahrstrassen_, P.ZugDaten, P.Zuege_, Baum ? Baum->AnzahlKnoten() : 0);
  for (const QString &d : {P.Plan, P.Haltestellen, P.Fahrstrassen, P.Zuege, P.Datenbank, P.Einstellungen})
    std::fprintf(stderr, "  %-12s %9lld bytes\n", qPrintable(QFileInfo(d).fileName()), Groesse(d));
}

void Bytes(benchmark::State &S, const QString &Datei) {
  S.SetBytesProcessed(S.iterations() * Groesse(Datei));
}

// ---- plan
// What the event loop does between two actions of the user, untimed: without it the events that
// a run posts (repaints, layout requests, deferred deletes) pile up over the runs, and every
// object deleted later walks all of them (QCoreApplication::removePostedEvents).
void EreignisseAbarbeiten(benchmark::State &S) {
  S.PauseTiming();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  S.ResumeTiming();
}

// An atomic write of the bytes a file already holds is skipped; the write benchmarks empty the
// file before each run (untimed) so that every run writes.
void Leeren(benchmark::State &S, const QString &Datei) {
  S.PauseTiming();
  QFile::resize(Datei, 0);
  S.ResumeTiming();
}

// Each run replaces the plan of the run before: its elements leave the plan in the reading and are
// deleted at the next pass of the event loop, which is timed with it.
void BM_PlanLesen(benchmark::State &S) {
  for (auto _ : S) {
    benchmark::DoNotOptimize(Open_Gleisplan(P.Plan));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EreignisseAbarbeiten(S);
  }
  if (GleisplanLadeFehler) S.SkipWithError("the plan had errors");
  Bytes(S, P.Plan);
  S.counters["elements"] = P.Elemente;
}
void BM_PlanSchreiben(benchmark::State &S) {
  for (auto _ : S) {
    Leeren(S, P.Plan);
    benchmark::DoNotOptimize(Save_Gleisplan(P.Plan));
  }
  Bytes(S, P.Plan);
}
// ---- stops and routes
void BM_HaltestellenLesen(benchmark::State &S) {
  for (auto _ : S) {
    benchmark::DoNotOptimize(HaltestellenLaden(P.Haltestellen));
    S.PauseTiming();
    FahrstrassenLaden(P.Fahrstrassen); // the stops' routes back for the next run
    S.ResumeTiming();
    EreignisseAbarbeiten(S);
  }
  Bytes(S, P.Haltestellen);
}
void BM_FahrstrassenLesen(benchmark::State &S) {
  for (auto _ : S) {
    S.PauseTiming();
    HaltestellenLaden(P.Haltestellen); // routes are read into fresh stops, as the opening does
    S.ResumeTiming();
    benchmark::DoNotOptimize(FahrstrassenLaden(P.Fahrstrassen));
    EreignisseAbarbeiten(S);
  }
  Bytes(S, P.Fahrstrassen);
}
void BM_HaltestellenSchreiben(benchmark::State &S) {
  for (auto _ : S) {
    Leeren(S, P.Haltestellen);
    benchmark::DoNotOptimize(HaltestellenSpeichern(P.Haltestellen));
  }
  Bytes(S, P.Haltestellen);
}
void BM_FahrstrassenSchreiben(benchmark::State &S) {
  for (auto _ : S) {
    Leeren(S, P.Fahrstrassen);
    benchmark::DoNotOptimize(FahrstrassenSpeichern(P.Fahrstrassen));
  }
  Bytes(S, P.Fahrstrassen);
}
void BM_FahrstrassenText(benchmark::State &S) {
  for (auto _ : S) benchmark::DoNotOptimize(FahrstrassenDateiBytes());
  Bytes(S, P.Fahrstrassen);
}
// ---- vehicles and trains
void BM_DatenbankLesen(benchmark::State &S) {
  for (auto _ : S) {
    TFahrzeugBaum b;
    benchmark::DoNotOptimize(b.Laden(P.Datenbank));
  }
  Bytes(S, P.Datenbank);
}
void BM_DatenbankSchreiben(benchmark::State &S) {
  for (auto _ : S) {
    Leeren(S, P.Datenbank);
    benchmark::DoNotOptimize(Baum->Speichern(P.Datenbank));
  }
  Bytes(S, P.Datenbank);
}
void BM_ZuegeLesen(benchmark::State &S) {
  for (auto _ : S) {
    benchmark::DoNotOptimize(Open_Zugdaten(P.Zuege));
    EreignisseAbarbeiten(S);
  }
  Bytes(S, P.Zuege);
}
void BM_ZuegeErstellen100(benchmark::State &S) {
  for (auto _ : S) {
    ZugeErstellen(*Baum);
    EreignisseAbarbeiten(S);
  }
}
void BM_ProjektEinstellungenLesen(benchmark::State &S) {
  for (auto _ : S) {
    benchmark::DoNotOptimize(ProjektDateiLesen(P.Einstellungen));
    EreignisseAbarbeiten(S);
  }
  Bytes(S, P.Einstellungen);
}
void BM_NachrichtAnAlle(benchmark::State &S) {
  for (auto _ : S) NachrichtAnAlle(WM_MAG, 7, 1);
}

void OrdnerKopieren(const QString &Von, const QString &Nach) {
  QDir().mkpath(Nach);
  QDirIterator it(Von, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString d = it.next();
    const QString rel = QDir(Von).relativeFilePath(d);
    QDir().mkpath(QFileInfo(Nach + "/" + rel).path());
    QFile::remove(Nach + "/" + rel);
    QFile::copy(d, Nach + "/" + rel);
  }
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  QString Ziel;
  std::vector<char *> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (QByteArray(argv[i]) == "--ordner" && i + 1 < argc) Ziel = QString::fromLocal8Bit(argv[++i]);
    else rest.push_back(argv[i]);
  }
  int n = int(rest.size());
  QApplication App(n, rest.data());
  ::benchmark::Initialize(&n, rest.data());
  TTestProgramm Programm({QStringLiteral("Kalvatron")}, false);
  Programm.Dialoge.AllesBeantworten(mrOk); // the default project's boxes at start-up
  Programm.Start();
  ProjektErzeugen();
  Bericht();
  if (!Ziel.isEmpty()) {
    OrdnerKopieren(P.Ordner, Ziel + "/Projekte/Gross");
    std::fprintf(stderr, "project copied to %s/Projekte/Gross\n", qPrintable(Ziel));
  }
  for (auto [name, fn] : std::initializer_list<std::pair<const char *, void (*)(benchmark::State &)>>{
           {"PlanLesen", BM_PlanLesen}, {"PlanSchreiben", BM_PlanSchreiben},
           {"HaltestellenLesen", BM_HaltestellenLesen}, {"HaltestellenSchreiben", BM_HaltestellenSchreiben},
           {"FahrstrassenLesen", BM_FahrstrassenLesen}, {"FahrstrassenSchreiben", BM_FahrstrassenSchreiben},
           {"FahrstrassenText", BM_FahrstrassenText},
           {"DatenbankLesen", BM_DatenbankLesen}, {"DatenbankSchreiben", BM_DatenbankSchreiben},
           {"ZuegeLesen", BM_ZuegeLesen}, {"ZuegeErstellen100", BM_ZuegeErstellen100},
           {"ProjektEinstellungenLesen", BM_ProjektEinstellungenLesen},
           {"NachrichtAnAlle29Fenster", BM_NachrichtAnAlle}})
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0); // the 2000 elements' tear-down is not part of any figure
}
