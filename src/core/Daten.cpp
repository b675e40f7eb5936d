#include "core/Daten.h"

#include "core/Komponenten.h"
#include "gleisbild/GleisBildElement.h"
#include "plattform/Version.h"

QList<TZug *> ZugListe;
QList<THaltestelle *> HaltestelleListe;
QList<TZug *> ZugVerfolgungListe;
QList<TAblaufSteuerungProgramm *> AblaufProgrammListe;
TGleisBildElement *GleisBild[GleisBildSpalten + 1][GleisBildZeilen + 1] = {};
QPoint RasterPos[GleisBildSpalten + 1][GleisBildZeilen + 1];
TRasterPunkt FahrstrassenPuffer1[20], FahrstrassenPuffer2[20], FahrstrassenPuffer3[20];
bool FahrstrassenPuffer1Aktiv = false, FahrstrassenPuffer2Aktiv = false, FahrstrassenPuffer3Aktiv = false;
bool GleisplanWirdGeloescht = false;
QImage IconsBitmap;
QString DateiVersion;
QString VersionText;
QString ProgrammVersion;
qint32 ProgrammVersionNr = 27;
qint32 HelpKontext = 1001;
bool StartMitParameter = false;
QString StartDatenbankDatei;

TGleisKontaktListe GleisKontaktListe;
std::recursive_mutex *GleisKontaktLock = nullptr;
TMagnetArtikelListe MagnetArtikelListe;
bool MagnetArtikelListeGefuellt = false;

void DatenInitialisieren() {
  VersionText.clear();
  VersionsInfoLesen(ProgrammDatei(), VersionText, DateiVersion);
  if (DateiVersion.isEmpty()) DateiVersion = EingebauteDateiVersion();
  ProgrammVersion = DateiVersion.left(2);
  bool ok = false;
  const int nr = ProgrammVersion.toInt(&ok);
  ProgrammVersionNr = ok ? nr : 27;
  IconsBitmap = QImage();
  ZugListe.clear();
  HaltestelleListe.clear();
  ZugVerfolgungListe.clear();
  for (auto &spalte : GleisBild)
    for (auto &zelle : spalte) zelle = nullptr;
  for (int i = 1; i <= AnzahlKontakteMax; ++i) {
    GleisKontaktListe.SetBelegt(i, false);
  }
  GleisKontaktListe.ElementeVergessen();
  FahrstrassenPuffer1Aktiv = FahrstrassenPuffer2Aktiv = FahrstrassenPuffer3Aktiv = false;
  for (int i = 0; i < 20; ++i) FahrstrassenPuffer1[i] = FahrstrassenPuffer2[i] = FahrstrassenPuffer3[i] = {};
  GleisplanWirdGeloescht = false;
  AblaufProgrammListe.clear();
  MagnetArtikelListe.Leeren();
  MagnetArtikelListeGefuellt = false;
  HelpKontext = 1001;
}

void RasterBerechnen(int RasterLinks, int RasterOben) {
  for (int i = 1; i <= GleisBildSpalten; ++i)
    for (int j = 1; j <= GleisBildZeilen; ++j)
      RasterPos[i][j] = QPoint(RasterLinks + 21 * i - 20, RasterOben + 21 * j - 20);
}

// ---- TGleisKontaktListe ----

TGleisKontaktListe::TEintrag *TGleisKontaktListe::Kontakt(int Nr) {
  return (Nr >= 1 && Nr <= AnzahlKontakteMax) ? &FEintraege[Nr] : nullptr;
}

bool TGleisKontaktListe::Belegt(int Nr) const {
  return (Nr >= 1 && Nr <= AnzahlKontakteMax) && FEintraege[Nr].Belegt.load();
}

void TGleisKontaktListe::SetBelegt(int Nr, bool Wert) {
  if (TEintrag *e = Kontakt(Nr)) e->Belegt = Wert;
}

const QList<TGleisBildElement *> &TGleisKontaktListe::Elemente(int Nr) const {
  static const QList<TGleisBildElement *> Leer;
  return (Nr >= 1 && Nr <= AnzahlKontakteMax) ? FEintraege[Nr].Elemente : Leer;
}

void TGleisKontaktListe::ElementeVergessen() {
  for (TEintrag &e : FEintraege) e.Elemente.clear();
}

void TGleisKontaktListe::ListeAufbauen(const QList<QObject *> &Komponenten) {
  ElementeVergessen();
  for (QObject *o : Komponenten) {
    auto *el = qobject_cast<TGleisBildElement *>(o);
    if (!el) continue;
    if (TEintrag *e = Kontakt(el->GleisKontaktNr)) e->Elemente.append(el);
  }
}

void TGleisKontaktListe::ListeAufbauen() {
  ListeAufbauen(HauptKomponenten() ? HauptKomponenten()->Komponenten() : QList<QObject *>());
}

void TGleisKontaktListe::SetKontakt(int Nr, int State) {
  TEintrag *e = Kontakt(Nr);
  if (!e) return;
  std::unique_lock<std::recursive_mutex> sperre;
  if (GleisKontaktLock) sperre = std::unique_lock<std::recursive_mutex>(*GleisKontaktLock);
  const bool besetzt = State == 1;
  e->Belegt = besetzt;
  const QList<TGleisBildElement *> elemente = e->Elemente;
  for (TGleisBildElement *el : elemente) el->SetBesetzt(besetzt);
}

// ---- TMagnetArtikelListe ----

TGleisBildElement *TMagnetArtikelListe::Element(int n) const {
  if (n < 1 || n >= FEintraege.size()) return nullptr;
  return FEintraege[n];
}

void TMagnetArtikelListe::Leeren() { FEintraege = QList<TGleisBildElement *>{nullptr}; }

void TMagnetArtikelListe::Fuellen(const QList<QObject *> &Komponenten, int AnzahlArtikel) {
  const int anzahl = qMax(0, AnzahlArtikel);
  QList<TGleisBildElement *> neu(anzahl + 1, nullptr);
  auto Eintragen = [&](int nr, TGleisBildElement *el) {
    if (nr >= 1 && nr <= anzahl) neu[nr] = el;
  };
  for (QObject *o : Komponenten) {
    auto *el = qobject_cast<TGleisBildElement *>(o);
    if (!el) continue;
    if (el->Art < 10) {
      Eintragen(el->MagnetArtNr, el);
    } else if (el->Art == 10) {
      Eintragen(el->MagnetArtNr0, el);
      Eintragen(el->MagnetArtNr1, el);
    }
  }
  FEintraege = std::move(neu);
}
