// The operation popups of the track plan: the stop popup of a block display (trains and routes of
// its stop) and the start-button popup with its program box.
//
// The stop popup is a model of items (TPopupEintrag) rebuilt at every opening; the QMenu only
// renders it. Every item carries a tag: 1 group, 4..16 fixed actions, 70 + k route k of the stop
// (k <= 30), 300 + i train i of ZugListe (i <= 50); later routes and trains are listed, but their
// tags (101..299, above 350) do nothing.

#include "rahmen/KalvatronForm.h"

#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/AblaufSteuerungAusfuhrenForm.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/LogBuch.h"
#include "core/Sound.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/EditorPanels.h"
#include "gleisbild/GleisBildDienst.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDienst.h"
#include "haltestellen/LokAnzeigeSettings.h"
#include "haltestellen/ZugdatenForm.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/Klartext.h"
#include "plattform/Sicher.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
// Pictures of SpeedBtnPanelImageList.
enum : qint32 {
  BildZug = 33, BildWenden = 34, BildZugLoeschen = 35, BildFahren = 36, BildRichtung = 37,
  BildBearbeiten = 38, BildStarten = 39, BildAufheben = 40, BildSperren = 41, BildSound = 42,
  // Indices into SpeedBtnPanelImageList, used as the Bild of popup items and as the icon of the
  // program box's clear button.
  BildZugBearbeiten = 43, BildBahnhof = 47, BildDurchfahrt = 48, BildSchattenbahnhof = 49, BildLeeren = 4
};
// The tag holds the list index itself. For example, route k = 3 gets tag 73, and
// BetriebPopupAktion subtracts 70 to call FahrstrasseWaehlen with 3. The bounds checks there
// include both ends, so 70..100 and 300..350 are dispatched.
constexpr qint32 TagGruppe = 1, TagRoute = 70, TagZug = 300;
constexpr int MaxRoute = 30, MaxZug = 50;

// By default an item has no picture (-1) and is enabled. Only the route items pass a computed
// Aktiv, so a route can be listed but not chosen.
TPopupEintrag Eintrag(const QString &Text, qint32 Tag, qint32 Bild = -1, bool Aktiv = true) {
  TPopupEintrag e;
  e.Text = Text;
  e.Tag = Tag;
  e.Bild = Bild;
  e.Aktiv = Aktiv;
  return e;
}

// Route must not be null. A target stop that is unknown, or of any other kind, gets the plain
// drive picture.
qint32 ZielBild(const TFahrstrasse *Route) {
  const THaltestelle *ziel = HaltestelleNachNr(Route->ZielHaltestelleNr);
  const QString art = ziel ? ziel->HaltestelleArt : QString();
  if (art == QStringLiteral("Durchfahrtsgleis")) return BildDurchfahrt;
  if (art == QStringLiteral("Bahnhof")) return BildBahnhof;
  if (art == QStringLiteral("Schattenbahnhof")) return BildSchattenbahnhof;
  return BildFahren;
}

// The stop of the train, or of the display when the train names none.
THaltestelle *HaltDesZuges(const TZug *Zug, THaltestelle *Anzeige) {
  THaltestelle *h = Zug ? HaltestelleNachNr(Zug->HaltestelleNr) : nullptr;
  return h ? h : Anzeige;
}

// Every data record of the route that belongs to a train with that address, in list order.
QList<TZugDaten *> DatenMitAdresse(const TFahrstrasse *Route, const TZug *Zug) {
  // Records are matched by the train's Adresse, not by pointer, so every train object sharing that
  // address matches. Records already deleted are skipped.
  QList<TZugDaten *> r;
  if (!Route || !Zug) return r;
  for (const QPointer<TZugDaten> &d : Route->ZugDatenListe)
    if (d && d->Zug && d->Zug->Adresse == Zug->Adresse) r << d.data();
  return r;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The stop popup

void TKalvatronForm::GleisBildPopupOeffnen(QPoint Ort) {
  // The menu pops up only when rebuilding the model left at least one item. Ort is in the drawing
  // area's coordinates and is mapped to the screen.
  GleisBildPopupMenuPopup();
  if (!GleisBildPopupEintraege.isEmpty()) GleisBildPopupMenu->popup(Flaeche()->mapToGlobal(Ort));
}

// The layout depends on the display. Occupied without a train: an insert submenu of free trains.
// Occupied with a train: a train group, then either the reserved route's actions or the drive
// group. Free but holding a train: delete only. Every case that finds the stop ends with the
// common items. A null display gives an empty list. An unknown stop also gives an empty list, but
// only after both signals have been reset.
QList<TPopupEintrag> TKalvatronForm::BetriebPopupEintraege(TGleisBildElement *Anzeige) {
  QList<TPopupEintrag> l;
  if (!Anzeige) return l;
  // The offers of both signals are withdrawn whether or not anything is chosen.
  Anzeige->FahrstrasseHaltestelleNr0 = Anzeige->FahrstrasseNr0 = 999;
  Anzeige->FahrstrasseHaltestelleNr1 = Anzeige->FahrstrasseNr1 = 999;
  Anzeige->SetSignalLinks(0);
  Anzeige->SetSignalRechts(0);
  // Both signal buttons get the "Signal" hint; a missing button is skipped.
  for (QToolButton *t : {Anzeige->ImageRechts, Anzeige->ImageLinks})
    if (t) KlartextHinweis(t, QStringLiteral("Signal"));

  THaltestelle *halt = HaltestelleNachNr(Anzeige->HaltestelleNr);
  if (!halt) return l;
  TZug *zug = Anzeige->ZugZeiger.data();

  if (Anzeige->Besetzt && !zug) {
    TPopupEintrag einfuegen = Eintrag(QString::fromUtf8("Zug einfügen?"), TagGruppe, BildZug);
    for (int i = 0; i < ZugListe.size(); ++i) {
      const TZug *z = ZugListe[i];
      // Only trains that are not in the cabinet, not in automatic mode and have status 0 can be
      // inserted. A train at ZugListe index 2 gets tag 302.
      if (!z || z->ImSchrank || z->AutomaticAktiv || z->ZugStatus != 0) continue;
      QString text = z->ZugName;
      // A train that is already at a known stop shows that stop in parentheses, e.g. "Name(Stop)".
      if (z->HaltestelleNr != 999)
        if (const THaltestelle *wo = HaltestelleNachNr(z->HaltestelleNr)) text += "(" + wo->HaltestelleName + ")";
      einfuegen.Unter << Eintrag(text, TagZug + i);
    }
    l << einfuegen;
  } else if (Anzeige->Besetzt && zug) {
    // The reservation is read from the train's own stop, which may differ from the display's stop.
    THaltestelle *zugHalt = HaltDesZuges(zug, halt);
    TFahrstrasse *reserviert = zugHalt->ReservierteFahrstrasse.data();
    TPopupEintrag gruppe = Eintrag("Zug", TagGruppe, BildZug);
    gruppe.Unter << Eintrag("Zug wenden", 5, BildWenden);
    gruppe.Unter << Eintrag(QString::fromUtf8("Zug ´bearbeiten"), 15, BildZugBearbeiten);
    // Replace and delete are offered only while the train has a stop and no route is reserved
    // there. Unlike the insert list, trains in automatic mode are listed; only the train itself
    // (same ZugNr) is left out.
    if (zug->HaltestelleNr != 999 && !reserviert) {
      TPopupEintrag ersetzen = Eintrag("Zug ersetzen", TagGruppe, BildWenden);
      for (int i = 0; i < ZugListe.size(); ++i) {
        const TZug *z = ZugListe[i];
        if (!z || z->ImSchrank || z->ZugStatus != 0 || z->ZugNr == zug->ZugNr) continue;
        ersetzen.Unter << Eintrag(z->ZugName, TagZug + i);
      }
      gruppe.Unter << ersetzen;
      gruppe.Unter << Eintrag(QString::fromUtf8("Zug Lösschen?"), 4, BildZugLoeschen);
    }
    l << gruppe;
    if (reserviert) {
      const QString name = reserviert->FahrstrasseName;
      // State 1 offers edit, drive and release (tags 11, 12, 8). State 2 offers delete only (tag
      // 9). Any other state adds nothing besides the train group.
      if (reserviert->FahrstrasseZustand == 1) {
        l << Eintrag(name + " bearbeiten", 11, BildBearbeiten);
        l << Eintrag(name + " Fahren", 12, BildStarten);
        l << Eintrag(name + " Resevierung aufheben", 8, BildAufheben);
      } else if (reserviert->FahrstrasseZustand == 2) {
        l << Eintrag(name + QString::fromUtf8(" Lösschen"), 9, BildAufheben);
      }
    } else {
      TPopupEintrag fahren = Eintrag("Fahren", TagGruppe, BildFahren);
      TPopupEintrag auswahl = Eintrag(QString::fromUtf8("Fahrstraße auswählen"), TagGruppe, BildFahren);
      // A route is listed only if it leaves on the side the stop faces and is not hidden. k is its
      // position in FahrstrasseListe, so skipped routes leave gaps in the tags instead of shifting
      // them.
      for (int k = 0; k < halt->FahrstrasseListe.size(); ++k) {
        TFahrstrasse *r = halt->FahrstrasseListe[k].data();
        if (!r || r->AbfahrtSeite != halt->Fahrtrichtung || r->FahrstrasseAusgeblendet) continue;
        QStringList gruende;
        // A route the service refuses is dropped silently. A route allowed with reasons is logged
        // in the log book with those reasons and left out of the list.
        if (!HaltestellenDienst().FahrstrasseMoeglich(r, gruende)) continue;
        if (!gruende.isEmpty()) {
          LogBuchEintrag("** Fahrstrassen ************************", 1);
          for (const QString &g : gruende) LogBuchEintrag(r->FahrstrasseName + " (" + g + ")", 2);
          continue;
        }
        auswahl.Unter << Eintrag(r->FahrstrasseName, TagRoute + k, ZielBild(r),
                                 FahrstrasseFuerZugAktiv(r, zug->ZugName));
      }
      fahren.Unter << auswahl;
      fahren.Unter << Eintrag(QString::fromUtf8("Fahrtrichtung ändern"), 7, BildRichtung);
      // Shown only when neither field is 999. Tag 12 fills both fields when a route is started,
      // and tag 9 sets both back to 999.
      if (zug->LetzteHaltestelle != 999 && zug->LetzteFahrstrasse != 999)
        fahren.Unter << Eintrag("Zu letzt gefahrene Fahrtrasse bearbeiten", 14, BildBearbeiten);
      l << fahren;
    }
  } else if (!Anzeige->Besetzt && zug) {
    l << Eintrag(QString::fromUtf8("Zug Lösschen?"), 4, BildZugLoeschen);
  }

  // Common items; 10 opens the display settings of the locos that may drive here.
  l << Eintrag(QString::fromUtf8("Züge die hier fahren können"), 10);
  // The caption follows HaltestelleHierNichtFahren, which tag 13 flips.
  l << Eintrag(halt->HaltestelleName + (halt->HaltestelleHierNichtFahren ? QString::fromUtf8(" Freigeben fur alle Züge")
                                                                         : QString::fromUtf8(" Sperren fur alle Züge")),
               13, BildSperren);
  if (!halt->HaltestelleSoundDatei.isEmpty()) l << Eintrag(halt->HaltestelleName + " Sound abspielen", 16, BildSound);
  return l;
}

// Acts on AktGleisBildElement, not on a display passed in. Range tags are handled first. Group
// tags (1) and all unhandled tags end in the default branch and do nothing.
void TKalvatronForm::BetriebPopupAktion(qint32 Tag) {
  TGleisBildElement *anzeige = AktGleisBildElement.data();
  if (!anzeige) return;
  THaltestelle *halt = HaltestelleNachNr(anzeige->HaltestelleNr);
  if (!halt) return;
  TZug *zug = anzeige->ZugZeiger.data();
  if (Tag >= TagRoute && Tag <= TagRoute + MaxRoute) {
    FahrstrasseWaehlen(anzeige, Tag - TagRoute);
    return;
  }
  if (Tag >= TagZug && Tag <= TagZug + MaxZug) {
    ZugEinsetzen(anzeige, Tag - TagZug);
    return;
  }
  // reserviert is only set when a train exists. That is why cases 8, 9, 11 and 12 can use zug once
  // they have checked reserviert.
  TFahrstrasse *reserviert = zug ? HaltDesZuges(zug, halt)->ReservierteFahrstrasse.data() : nullptr;
  switch (Tag) {
  case 4:
    if (!zug) return;
    // Automatic mode is turned off and the train redrawn before it leaves the display.
    zug->AutomaticAktiv = false;
    zug->Neuzeichnen();
    anzeige->ZugEntfernen(false, true);
    break;
  case 5:
    if (!zug) return;
    zug->BenutzerBefehl();
    zug->ToggleLokDir();
    zug->Neuzeichnen();
    anzeige->update();
    break;
  case 7:
    if (!zug) return;
    zug->BenutzerBefehl();
    zug->ToggleLokDir();
    zug->Neuzeichnen();
    // Unlike tag 5, this turns the stop to the train's new direction. The next popup therefore
    // lists routes leaving on the other side.
    halt->Fahrtrichtung = zug->Richtung;
    FahrzeugDienst().ZugZeileAktualisieren(zug);
    anzeige->update();
    break;
  case 8:
    if (!reserviert) return;
    // Frees the route, clears the reservation at the train's stop, and returns the train to status
    // 0 with automatic mode off.
    FahrstrasseFreigeben(reserviert);
    HaltDesZuges(zug, halt)->ReservierteFahrstrasse = nullptr;
    zug->SetZugStatus(0);
    zug->SetAuto(false);
    FahrzeugDienst().ZugZeileAktualisieren(zug);
    break;
  case 9:
    if (!reserviert) return;
    // Also forgets the last stop and route, so the "last route" item (tag 14) disappears from the
    // next popup.
    ReservierungAufheben(reserviert);
    zug->SetZugStatus(0);
    FahrzeugDienst().ZugZeileAktualisieren(zug);
    zug->LetzteHaltestelle = 999;
    zug->LetzteFahrstrasse = 999;
    break;
  case 10: {
    // At the window's own Left + 20 and Top + 10, kept inside the client area.
    GleisBildDienst().LokAnzeigeSettingsZeigen(anzeige, QPoint(x() + 20, y() + 10 + ClientOben()));
    // Keeps the shown box inside the drawing area. For example, with an 800-wide area, a 300-wide
    // box and x = 700: qBound(0, 700, 500) moves the box to 500. The top is bounded the same way,
    // but never above ClientOben().
    if (LokAnzeigeSettings && LokAnzeigeSettings->isVisible()) {
      const QSize g = LokAnzeigeSettings->size();
      const QSize f = Flaeche()->size();
      const int links = qBound(0, LokAnzeigeSettings->x(), qMax(0, f.width() - g.width()));
      const int oben = qBound(ClientOben(), LokAnzeigeSettings->y(), qMax(ClientOben(), f.height() - g.height()));
      LokAnzeigeSettings->move(links, oben);
    }
    break;
  }
  case 11: {
    if (!reserviert || !ZugdatenForm) return;
    const QList<TZugDaten *> daten = DatenMitAdresse(reserviert, zug);
    // Each matching record is shown in turn; the last one stays current in both the route and the
    // form.
    for (TZugDaten *d : daten) {
      reserviert->AktuelleZugDaten = d;
      ZugdatenForm->ZugDatenZeiger = d;
      ZugdatenForm->FahrstrasseZeiger = reserviert;
      ZugdatenForm->ZugDatenAnzeigen();
    }
    ZugdatenForm->show();
    ZugdatenForm->raise();
    break;
  }
  case 12:
    // After a successful start, the stop and route are recorded for tag 14.
    if (!reserviert || FahrstrasseStartGesperrt(true)) return;
    HaltestellenDienst().FahrstrasseStarten(reserviert, 0);
    zug->LetzteHaltestelle = halt->HaltestelleNr;
    zug->LetzteFahrstrasse = reserviert->FahrstrasseNr;
    break;
  case 13:
    halt->HaltestelleHierNichtFahren = !halt->HaltestelleHierNichtFahren;
    anzeige->update();
    break;
  case 14: {
    if (!zug || !ZugdatenForm) return;
    // The route is found from the train's recorded last stop and route numbers. If the route no
    // longer exists, nothing opens.
    TFahrstrasse *route = FahrstrasseNachNr(zug->LetzteHaltestelle, zug->LetzteFahrstrasse);
    if (!route) return;
    ZugdatenForm->show();
    ZugdatenForm->raise();
    // The picture is cleared first, so a train without a picture does not show the previous
    // train's picture.
    ZugdatenForm->ZugDatenLokImage->Leeren();
    if (zug->ZugImage) ZugdatenForm->ZugDatenLokImage->SetBild(zug->ZugImage->Bild());
    ZugdatenForm->ZugDatenLokNameLabel->setText(zug->ZugName);
    for (TZugDaten *d : DatenMitAdresse(route, zug)) {
      ZugdatenForm->ZugDatenZeiger = d;
      route->AktuelleZugDaten = d;
      ZugdatenForm->FahrstrasseZeiger = route;
      ZugdatenForm->ZugDatenAnzeigen();
    }
    break;
  }
  case 15:
    if (zug) FahrzeugDienst().ZugInfoAnzeigen(zug);
    break;
  case 16:
    // Checked again here, since the stop's sound file may have been cleared after the menu was
    // built.
    if (!halt->HaltestelleSoundDatei.isEmpty())
      SoundAbspielen(halt->HaltestelleSoundDatei, halt->HaltestelleSoundOrt, false);
    break;
  default: break;
  }
}

// Reserves route k of the train's stop, not of the display's stop. It then picks the route's data
// record for the train, sets the route, and moves the train to status 1. From then on the train no
// longer appears in the insert or replace lists, which require status 0.
void TKalvatronForm::FahrstrasseWaehlen(TGleisBildElement *Anzeige, int k) {
  TZug *zug = Anzeige->ZugZeiger.data();
  if (!zug) return;
  THaltestelle *halt = HaltestelleNachNr(zug->HaltestelleNr);
  TFahrstrasse *route = halt ? halt->Fahrstrasse(k) : nullptr;
  if (!route || FahrstrasseStartGesperrt(true)) return;
  halt->ReservierteFahrstrasse = route;
  // the last record of the train's address stays; the editor is not shown
  for (TZugDaten *d : DatenMitAdresse(route, zug)) {
    route->AktuelleZugDaten = d;
    if (ZugdatenForm) ZugdatenForm->ZugDatenZeiger = d;
  }
  HaltestellenDienst().FahrstrasseSetzen(route);
  zug->SetZugStatus(1);
  FahrzeugDienst().ZugZeileAktualisieren(zug);
}

void TKalvatronForm::ZugEinsetzen(TGleisBildElement *Anzeige, int i) {
  // An index outside ZugListe, or a deleted train, makes the call do nothing.
  if (i < 0 || i >= ZugListe.size() || !ZugListe[i]) return;
  // Guarded pointers, because the modal confirmation box below runs the event loop.
  QPointer<TZug> gewaehlt = ZugListe[i];
  QPointer<TGleisBildElement> anzeige = Anzeige;
  // A train on the display: this is "Zug ersetzen", which asks first.
  if (TZug *alt = anzeige->ZugZeiger.data()) {
    const THaltestelle *halt = HaltestelleNachNr(anzeige->HaltestelleNr);
    const QString frage = "Zug : " + alt->ZugName + " in Haltestelle " + (halt ? halt->HaltestelleName : QString()) +
                          " ersetzen";
    if (MessageDlg(frage, mtConfirmation, mbYesNo) != mrYes) return;
    // the box may have let the train or the display go
    if (!anzeige || !gewaehlt) return;
    anzeige->ZugEntfernen(true, false);
  }
  gewaehlt->AutomaticAktiv = false;
  // If the chosen train still stands on another stop's display, it is taken off there first, so it
  // does not show on two displays.
  if (gewaehlt->HaltestelleNr != 999)
    if (THaltestelle *vorher = HaltestelleNachNr(gewaehlt->HaltestelleNr))
      if (TGleisBildElement *dort = vorher->HaltestelleElement.data())
        if (dort->ZugZeiger.data() == gewaehlt.data()) dort->ZugEntfernen(true, false);
  anzeige->ZugZuweisen(i);
  // Only over a stops file read safely in an open project.
  THaltestellenDienst &h = HaltestellenDienst();
  // The stops file (.hs2) is written only if it was read without errors in an open project;
  // otherwise the reason goes to the log book.
  if (h.HaltestellenSicherGeladen()) {
    h.HaltestellenSpeichern(ProjektDateiPfad(".hs2"));
  } else {
    LogBuchEintrag(ProjektAktiv ? QString::fromUtf8("Haltestellen nicht gespeichert: die Datei wurde nicht "
                                                    "fehlerfrei gelesen und bleibt wie sie ist")
                                : QString::fromUtf8("Haltestellen nicht gespeichert: kein Projekt geöffnet"),
                   1);
  }
}

// ---------------------------------------------------------------------------------------------
// The start-button popup and its program box

void TKalvatronForm::AblaufPopupErstellen() {
  // Must run before AblaufPopupOeffnen, which uses these actions without checking them. Every
  // handler runs inside Sicher. The box (190 by 170) holds the program list, an OK button and a
  // clear button. It starts hidden and is registered as a component.
  AblaufsteuerungPopupMenu = FormElement<QMenu>(this, "AblaufsteuerungPopupMenu");
  auto Punkt = [this](const char *Name, const QString &Text, void (TKalvatronForm::*Handler)()) {
    QAction *a = AblaufsteuerungPopupMenu->addAction(Text);
    a->setObjectName(QString::fromLatin1(Name));
    // The handler's member pointer is captured by value, so each action calls its own handler.
    connect(a, &QAction::triggered, this, [this, Handler] { Sicher([&] { (this->*Handler)(); }); });
    return a;
  };
  AblaufSteuerungZuweisenPopupMenu = Punkt("AblaufSteuerungZuweisenPopupMenu", "&Ablaufsteuerung zuweisen",
                                           &TKalvatronForm::AblaufSteuerungZuweisenPopupMenuClick);
  AblaufSteuerungStartenPopupMenu =
      Punkt("AblaufSteuerungStartenPopupMenu", "Starten", &TKalvatronForm::AblaufSteuerungStartenPopupMenuClick);
  AblaufSteuerungZuweisungloesschenPopupMenu =
      Punkt("AblaufSteuerungZuweisungloesschenPopupMenu", QString::fromUtf8("Zuweisung &lösschen"),
            &TKalvatronForm::AblaufSteuerungZuweisungloesschenPopupMenuClick);
  AblaufSteuerungOffnenPopupMenu =
      Punkt("AblaufSteuerungOffnenPopupMenu", QString::fromUtf8("Ablaufsteuerung Dialog öffnen"),
            &TKalvatronForm::AblaufSteuerungOffnenPopupMenuClick);
  AblaufSteuerungHilfePopupMenu =
      Punkt("AblaufSteuerungHilfePopupMenu", "Hilfe", &TKalvatronForm::AblaufSteuerungHilfePopupMenuClick);

  // the box is placed where it is opened
  AblaufsteuerungGroupBox = FormElement<QGroupBox>(this, "AblaufsteuerungGroupBox", "Ablaufsteuerung");
  AblaufsteuerungGroupBox->setAutoFillBackground(true);
  AblaufsteuerungGroupBox->resize(190, 170);
  AblaufsteuerungListBox =
      FormElement<QListWidget>(AblaufsteuerungGroupBox, "AblaufsteuerungListBox", QRect(8, 20, 174, 110));
  AblaufsteuerungOKBtn = FormElement<QPushButton>(AblaufsteuerungGroupBox, "AblaufsteuerungOKBtn",
                                                  QRect(8, 136, 80, 26), "&Ok", QString::fromUtf8("Eintrag übernehmen"));
  connect(AblaufsteuerungOKBtn, &QPushButton::clicked, this, [this] { Sicher([&] { AblaufsteuerungOKBtnClick(); }); });
  AblaufsteuerungLeerSpeedBtn =
      FormElement<QToolButton>(AblaufsteuerungGroupBox, "AblaufsteuerungLeerSpeedBtn", QRect(156, 136, 26, 26),
                               QString(), QString::fromUtf8("Eintrag Lösschen"));
  AblaufsteuerungLeerSpeedBtn->setIcon(SpeedBtnPanelImageList.Symbol(BildLeeren));
  connect(AblaufsteuerungLeerSpeedBtn, &QToolButton::clicked, this,
          [this] { Sicher([&] { AblaufsteuerungLeerSpeedBtnClick(); }); });
  // a held left button moves the box
  PanelZiehbar(AblaufsteuerungGroupBox);
  AblaufsteuerungGroupBox->hide();
  KomponenteHinzufuegen(AblaufsteuerungGroupBox);
}

void TKalvatronForm::AblaufPopupOeffnen(TGleisBildElement *Taste, const TAblaufPopupAuswahl &Auswahl, QPoint Ort) {
  (void)Taste; // the element has set AktGleisBildElement
  // Only three items are switched. The open and help items stay visible. An empty StartenText
  // leaves the caption set by the previous opening.
  AblaufSteuerungZuweisenPopupMenu->setVisible(Auswahl.Zuweisen);
  AblaufSteuerungStartenPopupMenu->setVisible(Auswahl.Starten);
  if (!Auswahl.StartenText.isEmpty()) AblaufSteuerungStartenPopupMenu->setText(Auswahl.StartenText);
  AblaufSteuerungZuweisungloesschenPopupMenu->setVisible(Auswahl.Loeschen);
  AblaufsteuerungPopupMenu->popup(Flaeche()->mapToGlobal(Ort));
}

// Called after a button's program name has changed, so the assignment is written with the track
// plan (.da2). The plan is written only if it was read without errors in an open project;
// otherwise the reason is logged.
void TKalvatronForm::AblaufPlanSchreiben() {
  TGleisBildDienst &g = GleisBildDienst();
  if (g.GleisplanSicherGeladen()) {
    g.GleisplanSpeichern(ProjektDateiPfad(".da2"));
    return;
  }
  LogBuchEintrag(ProjektAktiv ? QString::fromUtf8("Gleisplan nicht gespeichert: die Datei wurde nicht fehlerfrei "
                                                  "gelesen und bleibt wie sie ist")
                              : QString::fromUtf8("Gleisplan nicht gespeichert: kein Projekt geöffnet"),
                 1);
}

void TKalvatronForm::AblaufSteuerungZuweisenPopupMenuClick() {
  TGleisBildElement *taste = AktGleisBildElement.data();
  if (!taste) return;
  // The list is cleared before the empty-tree check, so with no programs the box stays hidden and
  // the list stays empty.
  AblaufsteuerungListBox->clear();
  const TAblaufBaum &baum = AblaufSteuerungEditor.Baum;
  if (baum.Leer()) return;
  for (const TAblaufKnoten *k : baum.Wurzeln()) AblaufsteuerungListBox->addItem(k->Daten.Name);
  // The button's current program is preselected when the list has it.
  for (int i = 0; i < AblaufsteuerungListBox->count(); ++i)
    if (AblaufsteuerungListBox->item(i)->text() == taste->AblaufProgrammName) {
      AblaufsteuerungListBox->setCurrentRow(i);
      break;
    }
  // The box opens 20 pixels right of and below the button but is pulled back in. For example, with
  // an 800 by 600 area, left stops at 590. A button at y = 450 (above 410) puts the top at 410.
  int links = taste->x() + 20;
  if (links > Flaeche()->width() - 210) links = Flaeche()->width() - 210;
  int oben = taste->y() + 20;
  if (taste->y() > Flaeche()->height() - 190) oben = Flaeche()->height() - 190;
  AblaufsteuerungGroupBox->move(links, oben);
  AblaufsteuerungGroupBox->show();
  AblaufsteuerungGroupBox->raise();
}

void TKalvatronForm::AblaufSteuerungStartenPopupMenuClick() {
  TGleisBildElement *taste = AktGleisBildElement.data();
  if (!taste) return;
  const QString name = taste->AblaufProgrammName;
  if (!AblaufAusfuehrung().ProgrammStarten(name)) return;
  // True only says the program exists: the button shows "started" when a slot runs it (with both
  // slots busy the executor has marked it refused).
  TAblaufAusfuehrung &a = AblaufAusfuehrung();
  for (int s : {1, 2})
    if (a.Slot(s).ProgrammLaeuft && a.Slot(s).ProgrammName == name) {
      if (taste) taste->Stellung = 1;
      break;
    }
  if (taste) taste->update();
}

void TKalvatronForm::AblaufSteuerungZuweisungloesschenPopupMenuClick() {
  TGleisBildElement *taste = AktGleisBildElement.data();
  if (!taste) return;
  // Removes the assignment and saves the plan at once, without opening the box.
  taste->AblaufProgrammName.clear();
  taste->update();
  AblaufPlanSchreiben();
}

void TKalvatronForm::AblaufSteuerungOffnenPopupMenuClick() {
  if (!AblaufSteuerungAusfuhrenForm) return;
  AblaufSteuerungAusfuhrenForm->show();
  AblaufSteuerungAusfuhrenForm->raise();
}

void TKalvatronForm::AblaufSteuerungHilfePopupMenuClick() { HtmlHilfeKontext(8003); }

void TKalvatronForm::AblaufsteuerungOKBtnClick() {
  TGleisBildElement *taste = AktGleisBildElement.data();
  const QList<QListWidgetItem *> gewaehlt = AblaufsteuerungListBox->selectedItems();
  // Only the first selected item counts. With nothing selected the name stays as it was, but the
  // box still closes and the plan is still written.
  if (taste && !gewaehlt.isEmpty()) taste->AblaufProgrammName = gewaehlt.first()->text();
  AblaufsteuerungGroupBox->hide();
  if (!taste) return;
  taste->update();
  AblaufPlanSchreiben();
}

void TKalvatronForm::AblaufsteuerungLeerSpeedBtnClick() {
  TGleisBildElement *taste = AktGleisBildElement.data();
  // Removes the assignment like the popup's delete item, and also clears the selection and hides
  // the box.
  AblaufsteuerungListBox->clearSelection();
  AblaufsteuerungGroupBox->hide();
  if (!taste) return;
  taste->AblaufProgrammName.clear();
  taste->update();
  AblaufPlanSchreiben();
}
