#pragma once
// The web window: shows a PDF file in its view WebBrowser1 (Qt PDF). A build without Qt PDF hands
// the file to the shell, which opens it with the system's program.
//
// Threading: main thread only.

#include "core/Nachrichten.h"

class QBuffer;
class QPdfDocument;
class QPdfView;

class TWebForm : public TFenster {
  Q_OBJECT
public:
  TWebForm();

#ifdef KALVATRON_MIT_PDF
  QPdfView *WebBrowser1;
  QPdfDocument *Dokument;
  QBuffer *PdfBytes; // the shown file's bytes, which the document reads from while it is shown
#endif

  // Shows the PDF file Datei (caption := Datei) and the window. A file that cannot be read (it is
  // read whole, through DateiLesen) or read as a PDF shows nothing and gives one log-book line;
  // then false.
  bool PdfZeigen(const QString &Datei);

protected:
  void resizeEvent(QResizeEvent *e) override;
  // No scrolling: its view fills the window at any size.
  QSize InhaltMindestGroesse() const override { return QSize(200, 150); }
};

extern TWebForm *WebForm;
