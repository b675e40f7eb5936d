#include "ablauf/AblaufSteuerungDatei.h"

#include "ablauf/AblaufDienst.h"

#include "ablauf/AblaufPruefung.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "haltestellen/Haltestelle.h"
#include "core/LogBuch.h"
#include "plattform/BaumStrom.h"
#include "plattform/Dialoge.h"
#include "plattform/HauptThread.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QFileInfo>

QByteArray AblaufSteuerungVSTSaveNode(const TAblaufSteuerungData &d) {
  TDatenSchreiber s;
  s.I32(d.Ebene);
  s.Text8(d.Name);
  s.Text8((d.Weiter ? QStringLiteral("#1") : QStringLiteral("#0")) + d.Info);
  s.I32(d.ProgrammNr);
  s.I32(d.AufgabeNr);
  s.Text8(d.DataReserveText1);
  s.Text8(d.DataReserveText2);
  s.I32(d.DataReserve2);
  s.I32(d.AufgabeTyp);
  s.I32(d.AnKontaktNr);
  s.I32(d.Delay);
  s.I32(d.MagnetArtNr);
  s.I32(d.Stellung);
  s.I32(d.LokAdresse);
  s.I32(d.FunktionNr);
  s.I32(d.FunktionZustand);
  s.I32(d.HaltestelleIdx);
  s.I32(d.FahrstrasseIdx);
  s.Text8(d.FahrstrasseName);
  s.I32(d.ZuKontaktNr);
  s.I32(d.Speed);
  s.I32(d.ZielDelay);
  s.I32(d.HaltestelleSeite);
  s.Text8(d.SoundDatei);
  s.I32(d.SoundOrt);
  s.Text8(d.HaltestelleName);
  return s.Daten();
}

bool AblaufSteuerungVSTLoadNode(const QByteArray &Payload, bool Angehakt, TAblaufSteuerungData &Daten,
                                QString *Fehler) {
  // Every read is bounded by the bytes that remain (TDatenLeser); a failed read spoils the rest.
  TDatenLeser l(Payload);
  TAblaufSteuerungData d;
  d.Ebene = l.I32();
  d.Name = l.Text8();
  const QString info = l.Text8();
  d.ProgrammNr = l.I32();
  d.AufgabeNr = l.I32();
  d.DataReserveText1 = l.Text8();
  d.DataReserveText2 = l.Text8();
  d.DataReserve2 = l.I32();
  d.AufgabeTyp = l.I32();
  d.AnKontaktNr = l.I32();
  d.Delay = l.I32();
  d.MagnetArtNr = l.I32();
  d.Stellung = l.I32();
  d.LokAdresse = l.I32();
  d.FunktionNr = l.I32();
  d.FunktionZustand = l.I32();
  d.HaltestelleIdx = l.I32();
  d.FahrstrasseIdx = l.I32();
  d.FahrstrasseName = l.Text8();
  d.ZuKontaktNr = l.I32();
  d.Speed = l.I32();
  d.ZielDelay = l.I32();
  d.HaltestelleSeite = l.I32();
  d.SoundDatei = l.Text8();
  d.SoundOrt = l.I32();
  d.HaltestelleName = l.Text8();
  if (!l.Ok()) {
    if (Fehler) *Fehler = QStringLiteral("Knotendaten unvollständig");
    return false;
  }
  if (!l.AmEnde()) {
    if (Fehler) *Fehler = QStringLiteral("Knotendaten zu lang");
    return false;
  }

  d.Weiter = false;
  if (info.startsWith(QLatin1Char('#'))) {
    d.Weiter = info.mid(1, 1) == QLatin1String("1");
    d.Info = info.mid(2);
  } else {
    d.Info = info;
  }

  const qint32 halt = HaltestelleIndexVonName(d.HaltestelleName);
  d.HaltestelleIdx = halt;
  if (halt != AblaufKeinIndex)
    d.FahrstrasseIdx = FahrstrasseIndexVonName(HaltestelleListe[halt], d.FahrstrasseName);

  d.Fehler = IstProgramiert(d);
  d.AktivMerker = Angehakt;
  Daten = d;
  return true;
}

namespace {
TBaumKnoten NachStrom(const TAblaufKnoten *k) {
  TBaumKnoten b;
  b.Daten = AblaufSteuerungVSTSaveNode(k->Daten);
  b.CheckState = k->Angehakt ? 1 : 0;
  for (const TAblaufKnoten *c : k->Kinder()) b.Kinder.append(NachStrom(c));
  return b;
}

bool AusStrom(const TBaumKnoten &b, TAblaufBaum &Baum, TAblaufKnoten *Eltern, QString &Fehler) {
  TAblaufSteuerungData d;
  const bool angehakt = b.CheckState == 1;
  if (!AblaufSteuerungVSTLoadNode(b.Daten, angehakt, d, &Fehler)) return false;
  TAblaufKnoten *k = Baum.Anhaengen(Eltern, d, angehakt);
  for (const TBaumKnoten &c : b.Kinder)
    if (!AusStrom(c, Baum, k, Fehler)) return false;
  return true;
}
} // namespace

QByteArray AblaufBaumStrom(const TAblaufBaum &Baum) {
  QList<TBaumKnoten> wurzeln;
  for (const TAblaufKnoten *k : Baum.Wurzeln()) wurzeln.append(NachStrom(k));
  return BaumStromSchreiben(BaumAblaufProgramme, AblaufPayloadFormat, wurzeln);
}

bool AblaufBaumAusStrom(const QByteArray &Bytes, TAblaufBaum &Baum, QString *Fehler) {
  QString f;
  quint16 format = 0;
  QList<TBaumKnoten> wurzeln;
  bool ok = BaumStromLesen(Bytes, BaumAblaufProgramme, format, wurzeln, &f);
  if (ok && format != AblaufPayloadFormat) {
    f = QStringLiteral("Unbekanntes Datenformat %1").arg(format);
    ok = false;
  }
  TAblaufBaum neu;
  for (int i = 0; ok && i < wurzeln.size(); ++i) ok = AusStrom(wurzeln[i], neu, nullptr, f);
  if (!ok) {
    if (Fehler) *Fehler = f;
    return false;
  }
  Baum.Tauschen(neu);
  return true;
}

bool AblaufBaumSchreiben(const TAblaufBaum &Baum, const QString &Datei, QString *Fehler) {
  return AblaufBaumSchreiben(Baum, TDateiPfad(Datei), Fehler);
}

bool AblaufBaumSchreiben(const TAblaufBaum &Baum, const TDateiPfad &Datei, QString *Fehler) {
  return DateiAtomarSchreiben(Datei, AblaufBaumStrom(Baum), Fehler);
}

bool AblaufBaumLesen(const QString &Datei, TAblaufBaum &Baum, QString *Fehler) {
  return AblaufBaumLesen(TDateiPfad(Datei), Baum, Fehler);
}

bool AblaufBaumLesen(const TDateiPfad &Datei, TAblaufBaum &Baum, QString *Fehler) {
  QByteArray bytes;
  if (!DateiLesen(Datei, bytes, Fehler)) return false;
  return AblaufBaumAusStrom(bytes, Baum, Fehler);
}

namespace {
TDateiPfad AblaufSteuerungDatei() {
  return TDateiPfad(ProgrammPfad() + QStringLiteral("Projekte/") + ProjektName + QStringLiteral("/") + ProjektName +
                    QStringLiteral(".Ab3"));
}
} // namespace

namespace {
QString LeseFehlerText(const QString &Datei, const QString &Grund) {
  return QString::fromUtf8("Fehler beim Lesen der Datei %1: %2").arg(Datei, Grund);
}
QString SchreibFehlerText(const QString &Datei, const QString &Grund) {
  return QString::fromUtf8("Fehler beim Schreiben der Datei %1: %2").arg(Datei, Grund);
}
QString ProjektNameFehlerText() {
  return QString::fromUtf8("Ungültiger Projektname \"%1\": die Datei der Ablaufsteuerung wird nicht verwendet")
      .arg(ProjektName);
}
} // namespace

void Open_AblaufSteuerung() {
  HauptThreadPruefen();
  TAblaufSteuerungEditorDaten &e = AblaufSteuerungEditor;
  QString fehler;
  e.DateiSicherGeladen = false;
  if (!IstEinfacherPfadteil(ProjektName)) {
    // The project name becomes a path part; anything else is not a project of ours.
    e.Baum.Leeren();
    fehler = ProjektNameFehlerText();
  } else {
    const TDateiPfad datei = AblaufSteuerungDatei();
    const QString &pfad = datei.Aufgeloest();
    if (!QFileInfo::exists(pfad)) {
      e.Baum.Leeren();
      TAblaufKnoten *k = e.Baum.Anhaengen(nullptr);
      k->Daten.Name = QStringLiteral("Programm 1");
      QString grund;
      if (!AblaufBaumSchreiben(e.Baum, datei, &grund)) fehler = SchreibFehlerText(pfad, grund);
    }
    if (QFileInfo::exists(pfad)) {
      e.Baum.Leeren();
      QString grund;
      if (!AblaufBaumLesen(datei, e.Baum, &grund)) fehler = LeseFehlerText(pfad, grund);
    }
  }
  e.DateiSicherGeladen = fehler.isEmpty();
  e.DatenGeaendert = false;
  e.Baum.ProgrammNummernUebernehmen();
  for (const TAblaufKnoten *k : e.Baum.Wurzeln())
    if (k->Daten.ProgrammNr > e.HoechsteProgrammNr) e.HoechsteProgrammNr = k->Daten.ProgrammNr;
  AblaufDienst().EditorNachOeffnen();
  if (!fehler.isEmpty()) throw EAblaufDateiFehler(fehler);
}

bool Save_AblaufSteuerung() {
  HauptThreadPruefen();
  TAblaufSteuerungEditorDaten &e = AblaufSteuerungEditor;
  if (e.Baum.Leer()) return true;
  e.Baum.ProgrammNummernUebernehmen();
  bool ok = true;
  if (!ProjektAktiv || !e.DateiSicherGeladen) {
    // A file that failed to load is never saved over in this run; without a project there is
    // no file of ours to write.
    LogBuchEintrag(ProjektAktiv ? QString::fromUtf8("AblaufSteuerung nicht gespeichert: die Datei wurde nicht "
                                                    "fehlerfrei gelesen und bleibt wie sie ist")
                                : QString::fromUtf8("AblaufSteuerung nicht gespeichert: kein Projekt geöffnet"),
                   1);
    ok = false;
  } else if (!IstEinfacherPfadteil(ProjektName)) {
    MessageDlg(ProjektNameFehlerText(), mtError, mbOK);
    ok = false;
  } else {
    const TDateiPfad datei = AblaufSteuerungDatei();
    const QString &pfad = datei.Aufgeloest();
    QString grund;
    if (!AblaufBaumSchreiben(e.Baum, datei, &grund)) {
      MessageDlg(SchreibFehlerText(pfad, grund), mtError, mbOK);
      ok = false;
    }
  }
  if (ok) {
    e.DatenGeaendert = false;
    AblaufDienst().EditorNachSpeichern();
  }
  ProgrammeAusEditorLaden(e.Baum);
  return ok;
}
