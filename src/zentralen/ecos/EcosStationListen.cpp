// The ECoS station kernel's list files in the project folder: the locomotive list and the
// accessory list, read at a project's opening, written atomically by the kernel's background writer.
// A file that does not read stays as it is: its list is empty and not saved over it until an
// import from the station replaces it.
//
// Threading: main thread only; the files are encoded and written in the kernel's background writer.

#include "zentralen/ecos/EcosStation.h"

#include "core/LogBuch.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "zentralen/ecos/EcosMagnetListe.h"

#include <QFileInfo>

// ------------------------------------------------------------------ locomotive list

QString TEcosStation::LokListeDatei() const {
  if (FProjektName.isEmpty() || !IstEinfacherPfadteil(FProjektName)) return QString();
  return PfadAufloesen(QStringLiteral("Projekte/") + FProjektName + QLatin1Char('/') +
                       QString::fromLatin1(FV.LokListeDatei));
}

void TEcosStation::Open_LokListe() {
  const QString Datei = LokListeDatei();
  const QString Station = QString::fromUtf8(FV.Anzeigename);
  if (Datei.isEmpty()) {
    LogBuchEintrag(Station + QStringLiteral(" : Projektname \"") + FProjektName +
                       QStringLiteral("\" ist kein gültiger Ordnername, Lokliste nicht geladen"),
                   1);
    return;
  }
  if (FV.LokDateiImProtokoll) FZiel.ZeileGenommen(Datei);
  LokBauAbbrechen();
  LokEinlesenBeenden(); // the file's list replaces whatever an import had
  // A write of this file still under way is read after it (rare: a project opened again at once).
  if (FSchreiber.Ausstehend(Datei)) FSchreiber.Abwarten();
  if (QFileInfo::exists(Datei)) {
    QByteArray Bytes;
    QString Fehler;
    QList<TZentraleLokEintrag> Neu;
    if (DateiLesen(Datei, Bytes, &Fehler) &&
        EcosLokListeLesen(Bytes, FV.LokFunktionen, Neu, &Fehler)) {
      FLokListe = Neu;
      ++FLokListeStand;
      FLokListeUnsicher = false;
    } else {
      FLokListe.clear();
      ++FLokListeStand;
      FLokListeUnsicher = true;
      LogBuchEintrag(Station + QStringLiteral(" : Lokliste ") + Datei + QStringLiteral(" nicht lesbar : ") + Fehler, 1);
    }
  } else {
    LoksVSTDummy();
    FLokListeUnsicher = false;
    if (FV.LokBeispielSpeichern) Save_LokListe();
  }
  FLokModell.Geaendert();
  if (FLokListe.isEmpty()) return;
  FZiel.LokAnzahlZeigen(QStringLiteral("Loks aus Datei geladen : %1").arg(FLokListe.size()));
  if (FV.LokVergleichNachLaden) FZiel.LoksMitZuegenVergleichen();
}

void TEcosStation::Save_LokListe() {
  const QString Datei = LokListeDatei();
  if (Datei.isEmpty()) return;
  const QString Station = QString::fromUtf8(FV.Anzeigename);
  // Written when the import under way has finished (or put back what it replaced).
  if (FLokEinlesenLaeuft) return;
  if (FLokListeUnsicher) {
    LogBuchEintrag(Station + QStringLiteral(" : Lokliste ") + Datei +
                       QStringLiteral(" war nicht lesbar und wird nicht überschrieben"),
                   1);
    return;
  }
  // The list as it is now (shared, not copied) is encoded and written by the worker.
  const QList<TZentraleLokEintrag> Liste = FLokListe;
  const int Funktionen = FV.LokFunktionen;
  FSchreiber.Schreiben(
      Datei, [Liste, Funktionen] { return EcosLokListeSchreiben(Liste, Funktionen); },
      [Station, Datei](bool Ok, const QString &Fehler, bool Verweigert) {
        // A refused write has its log-book line from the writer.
        if (!Ok && !Verweigert)
          LogBuchEintrag(Station + QStringLiteral(" : Lokliste ") + Datei + QStringLiteral(" nicht gespeichert : ") + Fehler, 1);
      },
      true);
}

void TEcosStation::LoksVSTDummy() {
  FLokListe = EcosLokBeispielListe();
  ++FLokListeStand;
  FLokModell.Geaendert();
}

// ------------------------------------------------------------------ accessory list

QString TEcosStation::MagnetArtListeDatei() const {
  if (!IstEinfacherPfadteil(FProjektName)) return QString();
  return PfadAufloesen(QStringLiteral("Projekte\\") + FProjektName + QStringLiteral("\\") +
                       QString::fromLatin1(FV.MagnetArtDatei));
}

void TEcosStation::Open_MagnetArtListe() {
  const QString Datei = MagnetArtListeDatei();
  if (Datei.isEmpty()) {
    LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : Projektname \"") + FProjektName +
                       QStringLiteral("\" ungültig, Magnetartikel Liste nicht geladen"),
                   1);
    return;
  }
  FMagDateiDefekt = false;
  if (FSchreiber.Ausstehend(Datei)) FSchreiber.Abwarten();
  if (QFileInfo::exists(Datei)) {
    QList<TEcosMagRecord> Neu;
    QString Fehler;
    QByteArray Bytes;
    const bool Ok = DateiLesen(Datei, Bytes, &Fehler) && MagnetArtListeLesen(Bytes, Neu, &Fehler);
    if (!Ok) {
      FMagDateiDefekt = true;
      FMagnetArtListe.clear();
      FMagnetModell.Neu();
      MagnetArtTabelleLeeren(FMagnetArtTabelle);
      LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : Magnetartikel Liste ") + Datei +
                         QStringLiteral(" nicht lesbar (") + Fehler + QStringLiteral(")"),
                     1);
      return;
    }
    FMagnetArtListe = Neu;
    FMagnetModell.Neu();
  } else {
    MagnetArtVSTDummy();
  }
  // A new list replaces the numbers of the one before.
  MagnetArtTabelleLeeren(FMagnetArtTabelle);
  MagnetArtTabelleFuellen(FMagnetArtTabelle, FMagnetArtListe);
  if (FMagnetArtListe.isEmpty()) return;
  FZiel.MagnetAnzahlZeigen(QStringLiteral("Loks aus Datei geladen : %1").arg(FMagnetArtListe.size()));
}

void TEcosStation::Save_MagnetArtListe() {
  if (FMagDateiDefekt) return;
  const QString Datei = MagnetArtListeDatei();
  if (Datei.isEmpty()) return;
  const QList<TEcosMagRecord> Liste = FMagnetArtListe;
  const QString Station = QString::fromUtf8(FV.Anzeigename);
  FSchreiber.Schreiben(
      Datei, [Liste] { return MagnetArtListeSchreiben(Liste); },
      [Station, Datei](bool Ok, const QString &Fehler, bool Verweigert) {
        if (!Ok && !Verweigert)
          LogBuchEintrag(Station + QStringLiteral(" : Magnetartikel Liste ") + Datei + QStringLiteral(" nicht gespeichert (") +
                             Fehler + QStringLiteral(")"),
                         1);
      },
      true);
}

void TEcosStation::MagnetArtVSTDummy() {
  FMagnetArtListe = MagnetArtBeispielListe();
  FMagnetModell.Neu();
  Save_MagnetArtListe();
}
