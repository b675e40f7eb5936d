// The ECoS-family window's station lists as the log-on and the parser use them: the imports that
// end a bulk capture, the view requests of the log-on, the feedback modules and their lamps.
// Building the locomotive and accessory lists from the captured lines, their list files and their
// pages belong to the list modules; until they fill these operations, an import only counts as
// finished (the log-on goes on) and the lists keep what they hold.

#include "zentralen/ecos/EcosFenster.h"

#include "core/LogBuchForm.h"

#include <QLabel>
#include <QStatusBar>

void TEcosFenster::Open_LokListe() {}

void TEcosFenster::Save_LokListe() {}

void TEcosFenster::Open_MagnetArtListe() {}

void TEcosFenster::Save_MagnetArtListe() {}

void TEcosFenster::LoksVergleichenMitFahrzeugForm() {}

void TEcosFenster::LoksEinlesenID_Adresse_Name(const TEcosEnde &) { LokAdressenEingelesen = true; }

void TEcosFenster::LoksEinlesenID_Protocol(const TEcosEnde &) {
  LokProtokolleEingelesen = true;
  NachrichtAnAlle(WM_LOK_DATEN_CHANGE_2, 0, 0);
}

void TEcosFenster::MagEinlesenID_Adresse(const TEcosEnde &) { MagAdressenEingelesen = true; }

void TEcosFenster::MagEinlesenID_Name(const TEcosEnde &) {
  MagNamenEingelesen = true;
  NachrichtAnAlle(WM_MAG_DATEN_OK, 0, 0);
}

void TEcosFenster::AlleLoksAnmelden() {
  for (TZentraleLokEintrag &E : LokListe) {
    if (!E.InDatenbank) continue;
    E.Angemeldet = true;
    Senden(QStringLiteral("request(") + E.ID + QStringLiteral(", view)"));
  }
  if (LokListe.isEmpty()) return;
  LetzteLokID = LokListe.last().ID;
  Memo1->Add(QStringLiteral("AlleLoksAnmelden ") + QString::fromLatin1(FV.Kennung) +
             QStringLiteral("LOKSLetztelocodesc ") + LetzteLokID);
}

void TEcosFenster::S88ModuleEinlesen(const TEcosEnde &Ende) {
  // An error reply keeps the modules read before; the import still counts as finished.
  if (!Ende.Fehler()) {
    for (TEcosS88Record &M : S88ModulTabelle) M = TEcosS88Record();
    S88ModulAnzahl = 0;
    const QStringList &Zeilen = Parser.S88ModuleMemo();
    for (const QString &Zeile : Zeilen) {
      if (S88ModulAnzahl >= 32) {
        LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) +
                           QStringLiteral(" : mehr als 32 S88 Module, übrige nicht eingelesen"),
                       1);
        break;
      }
      TEcosS88Record &M = S88ModulTabelle[S88ModulAnzahl];
      M.ID = Zeile.left(3);
      for (int j = 1; j <= 16; ++j) M.KontaktNr[size_t(j)] = 16 * S88ModulAnzahl + j;
      ++S88ModulAnzahl;
    }
    StatusPanel[1]->setText(QStringLiteral("S88 eingelesen : S88 Module : %1 Gleiskontakte : %2")
                                .arg(S88ModulAnzahl)
                                .arg(S88ModulAnzahl * 16));
    if (!FS88PanelsGezeichnet) S88PanelsZeichnen();
    Parser.ListeLeeren(TEcosListe::S88Memo);
    for (int k = 0; k < S88ModulAnzahl; ++k) {
      Senden(QStringLiteral("request(%1, view)").arg(100 + k));
      Senden(QStringLiteral("set(%1, ports[16])").arg(100 + k));
    }
  }
  S88ModuleEingelesen = true;
  NachrichtAnAlle(WM_S88_DATEN_OK, 0, 0);
  NachrichtAnAlle(WM_VERBINDENFERTIG, 0, 0);
}

void TEcosFenster::S88PanelsZeichnen() {
  const QString Praefix = QString::fromLatin1(FV.Kennung) + QStringLiteral("_RM");
  const QFont Schrift(QStringLiteral("MS Sans Serif"));
  for (int k = 0; k < S88ModulAnzahl; ++k) {
    auto *Titel = new QLabel(QStringLiteral("Modul %1 / Kontakt %2   -    %3").arg(k + 1).arg(16 * k + 1).arg(16 * k + 16),
                             TabSheetRMKontakte);
    Titel->setFont(Schrift);
    Titel->setGeometry(50, 10 + 70 * k, 300, 15);
    Titel->show();
    for (int j = 1; j <= 16; ++j) {
      auto *Lampe = new QLabel(QString::number(16 * k + j), TabSheetRMKontakte);
      Lampe->setObjectName(Praefix + QString::number(16 * k + j));
      Lampe->setFont(Schrift);
      Lampe->setAlignment(Qt::AlignCenter);
      Lampe->setAutoFillBackground(true);
      Lampe->setFrameShape(QFrame::Panel);
      Lampe->setGeometry(10 + 26 * j, 30 + 70 * k, 20, 15);
      Lampe->show();
    }
  }
  FS88PanelsGezeichnet = true;
}
