#include "haltestellen/HaltestellenZuge.h"

#include "core/Daten.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDateiFormat.h"
#include "haltestellen/Haltestelle.h"

#include <QPointer>

void HaltestellenZugeUebernehmen(const QList<TZugDateiHaltestelle> &Haltestellen) {
  for (const TZugDateiHaltestelle &s : Haltestellen) {
    THaltestelle *h = nullptr;
    for (THaltestelle *x : HaltestelleListe)
      if (x && x->Name().compare(s.Name, Qt::CaseInsensitive) == 0) {
        h = x;
        break;
      }
    if (!h) continue;
    for (const TZugDateiZugEintrag &e : s.Zuge) {
      TZug *gefunden = nullptr;
      for (TZug *z : ZugListe)
        if (z && z->Adresse == e.Adresse) gefunden = z;
      if (!gefunden) continue;
      bool schon = false;
      for (const QPointer<TZug> &p : h->HaltestelleZuge)
        if (p && p->Adresse == e.Adresse) schon = true;
      if (!schon) h->HaltestelleZuge.append(gefunden);
    }
  }
}

QList<TZugDateiHaltestelle> HaltestellenZuge() {
  QList<TZugDateiHaltestelle> l;
  for (THaltestelle *h : HaltestelleListe) {
    if (!h) continue;
    TZugDateiHaltestelle s;
    s.Name = h->Name();
    for (const QPointer<TZug> &p : h->HaltestelleZuge)
      if (p) s.Zuge << TZugDateiZugEintrag{p->Adresse, p->ZugName};
    l << s;
  }
  return l;
}
