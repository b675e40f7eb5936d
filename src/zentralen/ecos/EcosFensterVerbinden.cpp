// The ECoS-family window's locomotive list lent as a second view to the vehicle database's link
// panel.

#include "zentralen/ecos/EcosFenster.h"

#include "zentralen/ecos/EcosFarbModell.h"
#include "zentralen/ecos/EcosLokListe.h"
#include "zentralen/ecos/EcosLokModell.h"

#include <QAbstractItemView>

namespace {

TStationsLok AlsStationsLok(const TZentraleLokEintrag &E) {
  TStationsLok L;
  L.ID = E.ID;
  L.Adresse = E.Adresse;
  L.Name = E.Name;
  L.Protokoll = E.Protokoll;
  L.Fahrstufen = E.Fahrstufen;
  // A single protocol reply is kept as the station sent it ("DCC28", "MM14"); the vehicle record
  // knows only the format names, so the link takes over the name and the steps the value stands
  // for. Names the list already holds keep their steps.
  static const QStringList Namen = {QStringLiteral("DCC"), QStringLiteral("MOTOROLA"), QStringLiteral("MFX"),
                                    QStringLiteral("SX32")};
  QString Protokoll;
  qint32 Fahrstufen = 0;
  if (!Namen.contains(E.Protokoll) && EcosProtokollUebersetzen(E.Protokoll, Protokoll, Fahrstufen)) {
    L.Protokoll = Protokoll;
    L.Fahrstufen = Fahrstufen;
  }
  for (int n = 1; n <= TZentraleLokEintrag::MaxFunktionen; ++n)
    if (E.FunktionVorhanden[n])
      L.Funktionen << QStringLiteral("F%1 %2").arg(n, 2, 10, QLatin1Char('0')).arg(E.FunktionenName[n]);
  return L;
}

} // namespace

void TEcosFenster::Anbinden(QAbstractItemView *Ansicht, std::function<void(const TStationsLok &)> Gewaehlt) {
  if (!Ansicht || !LoksModell) return;
  Loesen(Ansicht);
  // The proxy belongs to the view's binding: releasing it ends the click report too.
  auto *Modell = new TEcosFarbModell(LoksModell, TEcosLokModell::InDatenbankRolle, QColor(0, 128, 0),
                                     QColor(255, 0, 0), Ansicht);
  Modell->setObjectName(QStringLiteral("StationsLokBindung"));
  Ansicht->setModel(Modell);
  connect(Ansicht, &QAbstractItemView::clicked, Modell, [this, Gewaehlt](const QModelIndex &I) {
    if (!I.isValid() || I.row() >= Station.LokListe().size() || !Gewaehlt) return;
    Gewaehlt(AlsStationsLok(Station.LokListe()[I.row()]));
  });
}

void TEcosFenster::Loesen(QAbstractItemView *Ansicht) {
  if (!Ansicht) return;
  auto *Modell = qobject_cast<QIdentityProxyModel *>(Ansicht->model());
  if (!Modell || Modell->objectName() != QLatin1String("StationsLokBindung") || Modell->sourceModel() != LoksModell)
    return;
  Ansicht->setModel(nullptr);
  delete Modell;
}

bool TEcosFenster::Sortierbar() const { return FV.LokSortierKnoepfe; }

void TEcosFenster::ListeSortieren(int Spalte) {
  if (Spalte >= 0 && Spalte <= 2 && FV.LokSortierKnoepfe) Sortieren(Spalte);
}
