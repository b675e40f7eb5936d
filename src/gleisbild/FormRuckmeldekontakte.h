#pragma once
// The feedback-contact display: one numbered cell per contact, grouped by modules of 8 in two
// columns; a free contact grey, an occupied one red. While no command station is connected a
// click on a cell toggles its contact (SetKontakt), so occupancy can be tried on the plan.
//
// The cells are built anew at every showing for AnzahlGleiskontakte div 8 modules (contacts after
// the last full module are not shown); the 500 ms timer colours them and runs only while the
// window is shown. The main window's button SpeedBRMKontakte is disabled while the window is shown
// and enabled again when it is closed, through TGleisBildDienst (the button belongs to the frame).
// The flags are read without GleisKontaktLock: the window runs in the main thread and shows what
// the contacts hold at the next tick.
//
// Threading: main thread only.

#include "core/Nachrichten.h"
#include "plattform/Zeitbasis.h"

#include <QColor>

class QFrame;
class QLabel;

class TFormRuckmeldekontakte : public TFenster {
  Q_OBJECT
public:
  TFormRuckmeldekontakte();

  // The colours of a cell: occupied, free.
  static QColor FarbeBelegt();
  static QColor FarbeFrei();

  QFrame *Panel1 = nullptr;   // the container of the module panels
  QLabel *Label1 = nullptr;   // hidden
  TTimer Timer1{500};

  void FormCreate();
  void FormShow();
  void Timer1Timer();
  // Always allows the close.
  bool FormCloseQuery();
  void FormClose();
  // The click on contact cell Kontakt.
  void PanelClick(int Kontakt);

  // The cell of contact Kontakt ("ZahlLabel" + k), nullptr while it is not built.
  QLabel *ZahlLabel(int Kontakt) const;

protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
};

extern TFormRuckmeldekontakte *FormRuckmeldekontakte;
