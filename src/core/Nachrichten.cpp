#include "core/Nachrichten.h"

namespace {
QList<TFenster *> &Liste() {
  static QList<TFenster *> l;
  return l;
}
} // namespace

TFenster::TFenster(const QString &Name, const QString &Caption, QWidget *Eltern)
    : QWidget(Eltern, Qt::Window) {
  setObjectName(Name);
  setWindowTitle(Caption);
  Liste().append(this);
  AmBusAnmelden();
}

// Off the bus before the widget is taken apart, so no broadcast reaches a half-destroyed window.
TFenster::~TFenster() {
  VomBusAbmelden();
  Liste().removeAll(this);
}

void TFenster::NachrichtEmpfangen(const TNachricht &) {}

QString TFenster::EmpfaengerName() const { return objectName(); }

const QList<TFenster *> &FensterListe() { return Liste(); }
