/*
 * The default vehicle service, kept in a slot that FahrzeugDienst reads and FahrzeugDienstSetzen
 * replaces. Its methods hand each call on to the vehicle database window's tree, the loco info
 * dialog, the trains-file functions or the tracking list. Calls that need FahrzeugForm or
 * ZugEditForm do nothing while that window does not exist. Without the window,
 * FahrzeugDatenbankLeer reports an empty database and FahrzeugDatenbankLoks gives no records.
 */
#include "fahrzeuge/FahrzeugDienst.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/FunktionsIcons.h"
#include "core/LogBuch.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/LokLeiste.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"
#include "fahrzeuge/ZugDateiFormat.h"
#include "fahrzeuge/ZugEditForm.h"
#include "plattform/DienstPlatz.h"

namespace {
TDienstPlatz<TFahrzeugDienst> GPlatz;
} // namespace

TFahrzeugDienst &FahrzeugDienst() { return GPlatz.Aktiv(); }

TFahrzeugDienst *FahrzeugDienstSetzen(TFahrzeugDienst *Dienst) { return GPlatz.Setzen(Dienst); }

void TFahrzeugDienst::ZugInfoAnzeigen(TZug *Zug) {
  if (ZugEditForm) ZugEditForm->Zeigen(Zug);
}

void TFahrzeugDienst::ZugInfoSchliessen() {
  if (ZugEditForm) ZugEditForm->close();
}

bool TFahrzeugDienst::FahrzeugDatenbankLeer() {
  // True also when the window or its model is missing, so a database never opened counts as empty.
  return !FahrzeugForm || !FahrzeugForm->VSTModell || FahrzeugForm->VSTModell->Leer();
}

QList<TLokDatenbankLok> TFahrzeugDienst::FahrzeugDatenbankLoks() {
  QList<TLokDatenbankLok> r;
  if (!FahrzeugForm || !FahrzeugForm->VSTModell) return r;
  // The tree does not redraw during the walk, and redraws again afterwards, also on an error.
  struct TNeuzeichnenAus {
    QWidget *W;
    bool Vorher;
    // Vorher keeps the widget's own setting, so a tree whose updates were already off stays off
    // after the walk.
    explicit TNeuzeichnenAus(QWidget *w) : W(w), Vorher(w && w->updatesEnabled()) {
      if (W) W->setUpdatesEnabled(false);
    }
    ~TNeuzeichnenAus() {
      if (W) W->setUpdatesEnabled(Vorher);
    }
  } aus(FahrzeugForm->VST);
  FahrzeugForm->VSTModell->FuerAlle([&r](TFahrzeugKnoten &k) {
    // Folders (levels 0 and 1) give no record; only articles do, in tree order.
    if (k.IstOrdner()) return;
    r.append({k.Daten.Adresse, k.Daten.Lokdatenformat, k.Daten.Fahrstufen, k.Daten.Verkauft});
  });
  return r;
}

void TFahrzeugDienst::FahrzeugHilfeKontextSetzen(int Kontext) { FahrzeugHilfeKontext = Kontext; }

void TFahrzeugDienst::LokFunktionenBilderErneuern() { UpDateLokFunktionenIamegeList(); }

void TFahrzeugDienst::FunktionsIconSatzWechseln(qint32 Satz) {
  FunktionsIconSatz = Satz;
  LokFunktionenBilderErneuern();
}

QPixmap TFahrzeugDienst::LokFunktionenBild(int Index) { return LokFunktionenIamegeList.Bild(Index); }

bool TFahrzeugDienst::ZugdateiSicherGeladen(const QString &Datei) {
  // Without an open project no trains file counts as safely loaded, whatever its own load state.
  return ProjektAktiv && ::ZugdateiSicherGeladen(Datei);
}

bool TFahrzeugDienst::ZugdateiSpeichern(const QString &Datei) { return Save_Zugdaten(Datei); }
TSchreibAuftrag TFahrzeugDienst::ZugdateiAuftrag(const QString &Datei) { return ZugdatenSchreibAuftrag(Datei); }

bool TFahrzeugDienst::ZugdateiGeschuetztSpeichern(const QString &Datei) {
  // Both steps go through the virtual methods, so an installed service decides the check and the
  // write.
  if (ZugdateiSicherGeladen(Datei)) return ZugdateiSpeichern(Datei);
  LogBuchEintrag(ProjektAktiv ? QString::fromUtf8("Zugdatei nicht gespeichert: die Datei wurde nicht fehlerfrei "
                                                  "gelesen und bleibt wie sie ist")
                              : QString::fromUtf8("Zugdatei nicht gespeichert: kein Projekt geöffnet"),
                 1);
  return false;
}

void TFahrzeugDienst::LokLeisteAufbauen() { ::LokLeisteAufbauen(); }

void TFahrzeugDienst::ZugeAnzeigen() { ::ZugeAnzeigen(); }

void TFahrzeugDienst::ZugVerfolgungHinzufugen(TZug *Zug) {
  // Zug must not be null: its ZugNr is read for every other non-null entry.
  for (TZug *z : ZugVerfolgungListe)
    if (z == Zug || (z && z->ZugNr == Zug->ZugNr)) return;
  ZugVerfolgungListe.append(Zug);
}

// Drops every copy of the pointer; a train not in the list leaves it unchanged.
void TFahrzeugDienst::ZugVerfolgungEntfernen(TZug *Zug) { ZugVerfolgungListe.removeAll(Zug); }

void TFahrzeugDienst::HaltestellenZugeUebernehmen(const QList<TZugDateiHaltestelle> &Haltestellen) {
  (void)Haltestellen;
}

QList<TZugDateiHaltestelle> TFahrzeugDienst::HaltestellenZuge() { return {}; }
