#include "core/EinstellungenDienst.h"

#include "core/Einstellungen.h"
#include "core/Nachrichten.h"
#include "core/ProjektDatei.h"
#include "core/SystemDatei.h"
#include "plattform/DienstPlatz.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
TDienstPlatz<TEinstellungenDienst> GPlatz;

QWidget *FensterMitNamen(const QString &Name) {
  for (TFenster *f : FensterListe())
    if (f->objectName() == Name) return f;
  return nullptr;
}
} // namespace

bool TEinstellungenDienst::ProjektDateiSchreiben(const QString &Datei) { return ::ProjektDateiSchreiben(Datei); }
TSchreibAuftrag TEinstellungenDienst::ProjektDateiAuftrag(const QString &Datei) {
  return ProjektDateiSchreibAuftrag(Datei);
}
void TEinstellungenDienst::SystemDateiSchreiben(const QString &Projektname) { ::SystemDateiSchreiben(Projektname); }
qint32 TEinstellungenDienst::MaxZugeInAutomatic() { return ::MaxZugeInAutomatic; }
void TEinstellungenDienst::MaxZugeInAutomaticSetzen(qint32 Wert) { ::MaxZugeInAutomatic = Wert; }
qint32 TEinstellungenDienst::FunktionsIconSatz() { return ::FunktionsIconSatz; }
void TEinstellungenDienst::FunktionsIconSatzSetzen(qint32 Satz) { ::FunktionsIconSatz = Satz; }

void TEinstellungenDienst::InfoFensterPlatzieren(int Left, int Top, int Hoehe, int Breite) {
  (void)Hoehe;
  if (QWidget *f = FensterMitNamen(QStringLiteral("InfoForm"))) {
    f->move(Left, Top);
    f->resize(Breite, 630);
  }
}

void TEinstellungenDienst::FahrzeugDatenbankTitelSetzen(const QString &Titel) {
  if (QWidget *f = FensterMitNamen(QStringLiteral("FahrzeugForm"))) f->setWindowTitle(Titel);
}

QSize TEinstellungenDienst::HauptfensterGroesse() {
  if (QScreen *s = QGuiApplication::primaryScreen()) return s->geometry().size();
  return QSize(1024, 768);
}

int TEinstellungenDienst::BildschirmHoehe() {
  if (QScreen *s = QGuiApplication::primaryScreen()) return s->geometry().height();
  return 768;
}

TEinstellungenDienst &EinstellungenDienst() { return GPlatz.Aktiv(); }

TEinstellungenDienst *EinstellungenDienstSetzen(TEinstellungenDienst *Dienst) { return GPlatz.Setzen(Dienst); }
