#include "fahrzeuge/WebForm.h"

#include "core/Formular.h"
#include "core/LogBuch.h"
#include "plattform/Pfade.h"
#include "plattform/System.h"
#include "plattform/TextDatei.h"

#ifdef KALVATRON_MIT_PDF
#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>
#endif

TWebForm *WebForm = nullptr;

TWebForm::TWebForm() : TFenster("WebForm", QString::fromUtf8("WebForm")) {
  // Above the vehicle database window, which stays on top itself and opens this one.
  setWindowFlags(windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint);
  resize(900, 800);
#ifdef KALVATRON_MIT_PDF
  Dokument = new QPdfDocument(this);
  PdfBytes = new QBuffer(this);
  WebBrowser1 = FormElement<QPdfView>(this, "WebBrowser1", rect());
  WebBrowser1->setPageMode(QPdfView::PageMode::MultiPage);
  WebBrowser1->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  WebBrowser1->setDocument(Dokument);
#endif
}

bool TWebForm::PdfZeigen(const QString &Datei) {
  const QString pfad = PfadAufloesen(Datei);
#ifdef KALVATRON_MIT_PDF
  Dokument->close();
  PdfBytes->close();
  QByteArray bytes;
  QString lesefehler;
  if (!DateiLesen(pfad, bytes, &lesefehler)) {
    LogBuchEintrag("PDF kann nicht angezeigt werden: " + Datei + " (" + lesefehler + ")", 1);
    return false;
  }
  PdfBytes->setData(bytes);
  PdfBytes->open(QIODevice::ReadOnly); // the document reads from it as it is, without opening it
  Dokument->load(PdfBytes);
  if (Dokument->error() != QPdfDocument::Error::None) {
    Dokument->close();
    LogBuchEintrag("PDF kann nicht angezeigt werden: " + Datei, 1);
    return false;
  }
  setWindowTitle(Datei);
  show();
  raise();
  return true;
#else
  if (ShellDienst()->Oeffnen(pfad)) return true;
  LogBuchEintrag("PDF kann nicht angezeigt werden: " + Datei, 1);
  return false;
#endif
}

void TWebForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
#ifdef KALVATRON_MIT_PDF
  WebBrowser1->setGeometry(Flaeche()->rect());
#endif
}
