#pragma once
// The picture viewer: one picture file at the window's size, its proportions kept. Created at
// start-up and only shown and hidden; it stays on top. The vehicle database window is disabled
// by some callers while a picture is shown; closing the viewer always enables it again.
//
// Threading: main thread only.

#include "core/Nachrichten.h"

class TLokBildAnzeige;

class TBildForm : public TFenster {
  Q_OBJECT
public:
  TBildForm();

  TLokBildAnzeige *Image1;

  // Shows the picture file Datei (read by its content): Image1 emptied, the picture loaded, the
  // caption := Datei, the window shown. A file that cannot be read as a picture shows nothing
  // and gives one log-book line; then false.
  bool BildDateiZeigen(const QString &Datei);
  // Closing the viewer: the vehicle database window is enabled again.
  void FormClose();

protected:
  void resizeEvent(QResizeEvent *e) override;
  // No scrolling: its picture fills the window at any size.
  QSize InhaltMindestGroesse() const override { return QSize(160, 40); }
  void closeEvent(QCloseEvent *e) override;
};

extern TBildForm *BildForm;
