#pragma once
// A control's handler run so that no exception leaves a Qt event handler: it is shown as an error
// box instead. A conversion error shows its own text, any other standard exception its what()
// (UTF-8), anything else "Unbekannter Fehler".
//
// Threading: main thread only (it may show a box).

#include "plattform/Dialoge.h"
#include "plattform/Zahlen.h"

#include <exception>

template <class F> void Sicher(F &&Aktion) {
  try {
    Aktion();
  } catch (const EConvertError &e) {
    MessageDlg(e.Meldung(), mtError, mbOK);
  } catch (const std::exception &e) {
    MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
  } catch (...) {
    MessageDlg(QStringLiteral("Unbekannter Fehler"), mtError, mbOK);
  }
}
