#include "fahrzeuge/ZugDatei.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/HauptfensterDaten.h"
#include "core/Hilfsfunktionen.h"
#include "core/Komponenten.h"
#include "core/LogBuch.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/LokLeiste.h"
#include "fahrzeuge/Zug.h"
#include "plattform/Dialoge.h"
#include "plattform/Klartext.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"

#include <QFileInfo>
#include <QLabel>
#include <QSet>

bool ZugdatenGeladen = false;

namespace {

QSet<QString> &FehlerDateien() {
  static QSet<QString> s;
  return s;
}

QString Schluessel(const TDateiPfad &Datei) { return QFileInfo(Datei.Aufgeloest()).absoluteFilePath().toLower(); }
QString Schluessel(const QString &Datei) { return Schluessel(TDateiPfad(Datei)); }

// ---------------------------------------------------------------------------------------------
// Panels

// The main window's loco-bar panel, nullptr without a bound loco bar.
QWidget *LokBtnPanel() {
  TLokLeiste *l = TLokLeiste::Aktuell();
  return l ? l->LokBtnPanel() : nullptr;
}

void ZugAusSatz(const TFahrzeugDaten &d) {
  auto *z = new TZug(Hauptfenster());
  z->ZugName = d.LokName;
  z->BildIndex = d.BildIndex;
  z->ImSchrank = d.ImSchrank;
  for (int n = 1; n <= 16; ++n) {
    const QString &aktiv = n <= 8 ? d.FunktionAktiv1_8 : d.FunktionAktiv9_16;
    const QString &namen = n <= 8 ? d.FunktionName1_8 : d.FunktionName9_16;
    const QString &icons = n <= 8 ? d.FunktionIcon1_8 : d.FunktionIcon9_16;
    const int m = n <= 8 ? n : n - 8;
    z->FunktionVorhanden[size_t(n)] = aktiv.mid(m - 1, 1) == "1";
    z->FunktionenNamen[size_t(n)] = ListenElement(namen, m);
    z->FunktionIcon[size_t(n)] = StrToIntDef(icons.mid(3 * m - 3, 3), 0);
  }
  z->KupplungFunktionNr = 0;
  for (int n = 1; n <= 16; ++n)
    if (z->FunktionIcon[size_t(n)] == 5) z->KupplungFunktionNr = n;
  z->Funktionen9_16 = d.Funktionen9_16;
  z->ZugArt = d.ZugArt;

  z->Init(d.FahrzeugID, d.Adresse, d.Richtung, d.MaxSpeed, d.LokName, d.Bild);

  z->Lokdatenformat = d.Lokdatenformat;
  z->EcosID = d.EcosID;
  z->Fahrstufen = d.Fahrstufen;
  z->Folgeadresse1 = d.Folgeadresse1;
  z->Folgeadresse2 = d.Folgeadresse2;
  z->Folgeadresse3 = d.Folgeadresse3;
  QString hinweis;
  if (d.Lokdatenformat == 0)
    hinweis = "DCC " + QString::number(d.Adresse);
  else if (d.Funktionen9_16)
    hinweis = "MOTOROLA \n\rFolgeadresse1 F5-F8 " + QString::number(d.Folgeadresse1) + "\n\r" +
              "Folgeadresse2 F9-F12 " + QString::number(d.Folgeadresse2) + "\n\r" +
              "Folgeadresse3 F13-F16 " + QString::number(d.Folgeadresse3);
  else
    hinweis = "MOTOROLA \n\rFolgeadresse1 F5-F8 " + QString::number(d.Folgeadresse1);
  KlartextHinweis(z->ZugNameLabel, hinweis);
  z->FahrzeugInfoDatei = d.FahrzeugInfoDatei;
  z->DekoderName = d.DekoderName;
  z->DekoderInfo = d.DekoderInfo;
  z->DekoderInfoDatei1 = d.DekoderInfoDatei1;
  z->DekoderInfoDatei2 = d.DekoderInfoDatei2;
  if (!z->ImSchrank) LokLeisteListe.append(z);
}
} // namespace

void ZugeErstellen(const TFahrzeugBaum &Baum) {
  ZugeFreigeben();
  if (!Hauptfenster()) return;
  Baum.FuerAlle([](TFahrzeugKnoten &k) {
    if (ErgibtZug(k.Daten, CentraleTyp)) ZugAusSatz(k.Daten);
  });
  LokLeisteAufbauen();
}

void ZugeErstellen() {
  if (FahrzeugForm && FahrzeugForm->VSTModell)
    ZugeErstellen(*FahrzeugForm->VSTModell);
  else
    ZugeFreigeben();
}

// ---------------------------------------------------------------------------------------------
// The file and the program

QString ZugDateiPfad() {
  return ProgrammPfad() + "Projekte/" + ProjektName + "/" + ProjektName + ".Zug";
}

bool ZugdateiSicherGeladen(const QString &Datei) { return !FehlerDateien().contains(Schluessel(Datei)); }

void ZugDateiZustandZuruecksetzen() {
  FehlerDateien().clear();
  ZugdatenGeladen = false;
}

bool Open_Zugdaten(const QString &Datei) {
  const TDateiPfad pfad(Datei);
  if (!QFileInfo::exists(pfad.Aufgeloest())) {
    QString f;
    if (!TextDateiSchreiben(pfad, ZugDateiVorgabe(), &f) && !SchreibVerweigerungGemeldet(pfad.Aufgeloest()))
      LogBuchEintrag("Zugdatei " + Datei + " kann nicht angelegt werden: " + f, 1);
  }
  TTextLeser zeilen;
  QString fehler;
  TZugDateiInhalt inhalt;
  bool ok = zeilen.Oeffnen(pfad);
  if (!ok) fehler = zeilen.Fehler();
  if (ok) ok = ZugDateiLesen(zeilen, inhalt, &fehler);

  // The train sections read completely go to their panels (every panel of that ZugNr).
  for (const TZugDateiZug &t : inhalt.Zuge) {
    for (TZug *z : ZugListe) {
      if (!z || z->ZugNr != t.ZugNr) continue;
      z->move(t.Left, t.Top);
      z->Sichtbar = t.Sichtbar;
      z->SetLokDir(t.Richtung);
      z->ZugAbfahrtDatenstart = t.ZugAbfahrtDatenstart;
      auto kopien = [z](const QList<TFahrstrassenBefehl> &Quelle) {
        TBefehlListe l;
        for (const TFahrstrassenBefehl &b : Quelle) {
          TBefehlZeiger k = FahrstrassenBefehlKopie(b);
          k->HaltestelleNr = 0;
          k->FahrstrasseNr = 0;
          k->Addresse = z->ZugIndex; // the owner, whatever index the file kept
          l << k;
        }
        return l;
      };
      z->ZugAbfahrtDatenBefehlListe = kopien(t.Abfahrt);
      z->ZugAnkunftDatenBefehlListe = kopien(t.Ankunft);
    }
  }
  if (QWidget *leiste = LokBtnPanel(); inhalt.LeisteGelesen && leiste)
    leiste->setVisible(inhalt.LeisteSichtbar);
  FahrzeugDienst().HaltestellenZugeUebernehmen(inhalt.Haltestellen);
  for (TZug *z : ZugListe)
    if (z && z->Sichtbar) z->show();
  ZugdatenGeladen = true;

  if (!ok) {
    FehlerDateien().insert(Schluessel(pfad));
    const QString text = "Zugdatei " + Datei + " kann nicht geladen werden. ! \r" + fehler +
                         "\r Die Datei wird in diesem Lauf nicht überschrieben.";
    LogBuchEintrag("Zugdatei " + Datei + " kann nicht geladen werden: " + fehler, 1);
    MessageDlg(text, mtError, mbOK);
  }
  return ok;
}

bool Save_Zugdaten(const QString &Datei) { return SchreibAuftragAusfuehren(ZugdatenSchreibAuftrag(Datei)); }

TSchreibAuftrag ZugdatenSchreibAuftrag(const QString &Datei) {
  const TDateiPfad pfad(Datei);
  if (FehlerDateien().contains(Schluessel(pfad))) {
    LogBuchEintrag("Zugdatei " + Datei + " wird nicht gespeichert: sie konnte nicht geladen werden", 1);
    return {};
  }
  TZugDateiInhalt inhalt;
  for (TZug *z : ZugListe) {
    if (!z) continue;
    TZugDateiZug t;
    t.ZugName = z->ZugName;
    t.ZugNr = z->ZugNr;
    t.Left = z->x();
    t.Top = z->y();
    t.Richtung = z->Richtung;
    t.Sichtbar = !z->isHidden();
    t.ZugAbfahrtDatenstart = z->ZugAbfahrtDatenstart;
    for (const TBefehlZeiger &b : z->ZugAbfahrtDatenBefehlListe)
      if (b) t.Abfahrt << *b;
    for (const TBefehlZeiger &b : z->ZugAnkunftDatenBefehlListe)
      if (b) t.Ankunft << *b;
    inhalt.Zuge << t;
  }
  if (QWidget *leiste = LokBtnPanel()) {
    inhalt.LeisteLeft = leiste->x();
    inhalt.LeisteTop = leiste->y();
    inhalt.LeisteSichtbar = !leiste->isHidden();
  }
  inhalt.Haltestellen = FahrzeugDienst().HaltestellenZuge();
  QStringList hinweise;
  const QStringList zeilen = ZugDateiZeilen(inhalt, &hinweise);
  for (const QString &t : hinweise) LogBuchEintrag(t, 1);
  TTextSchreiber s;
  for (const QString &z : zeilen) s.WriteLn(z);
  TSchreibAuftrag a;
  a.Aufgeloest = pfad.Aufgeloest();
  a.Bytes = s.Bytes();
  a.Fertig = [Aufgeloest = a.Aufgeloest, Datei](bool Ok, const QString &Fehler, bool) {
    if (!Ok && !SchreibVerweigerungGemeldet(Aufgeloest))
      LogBuchEintrag("Zugdatei " + Datei + " kann nicht gespeichert werden: " + Fehler, 1);
  };
  return a;
}
