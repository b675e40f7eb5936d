#pragma once
// The train-tracking window ("Zug Verfolgung"): one row per train that stands on or runs between
// stops, with its picture, name, address, speed, last contact, stop and next stop. Its rows are a
// view over ZugVerfolgungListe (core/Daten.h): tracked train i is row i+1 of ZugStringGrid, row 0
// holds the column titles. Trains join when they are put on a block display and leave when they
// are taken off (the frame's FahrzeugDienst calls ZugHinzufugen / ZugEntfernen); panels, the train
// worker, the route run time and the queues refresh a row with ZugZeileAktualisieren. The
// station's locomotive reports (WM_LOKSPEED_CHANGE, WM_LOKDIR_CHANGE, WM_LOKFUNK_CHANGE, and the
// Intellibox's direct LokDatenGeaendert) change every train panel with that address, which redraws,
// and then its row; WM_MAG_CHANGE refreshes every row.
//
// Created at start-up, stay-on-top, shown and hidden by the main window's tracking button; tracked
// trains stay in the list while it is hidden.
//
// Threading: main thread only.

#include "core/LokDaten.h"
#include "core/Nachrichten.h"

#include <array>

class QTableWidget;
class QToolButton;
class TZug;


class TZugVerfolgungForm : public TFenster {
  Q_OBJECT
public:
  TZugVerfolgungForm();

  // Appends the train and a row unless a tracked train has the same ZugNr; then the height and
  // the row.
  void ZugHinzufugen(TZug *Zug);
  // Removes the last tracked entry with the train's ZugNr and its row (the rows below move up);
  // then the height. An untracked train changes nothing.
  void ZugEntfernen(TZug *Zug);
  // Refreshes the row of every tracked entry with the train's ZugNr. Writes NaechsteHaltestelleNr
  // of the train for a standing train (the ready route) and a set or driven route.
  void ZugZeileAktualisieren(TZug *Zug);
  // Height from the row count R and h = 25: with the loco bar shown h*R up to 4 rows, h*5 above;
  // hidden h*R up to 8 rows, h*7 above.
  void FormHoeheAnpassen();
  // The main window showed or hid its loco bar: the height, then FormHoeheAnpassen.
  void ZugVerfolgungHoeheSetzen(int Hoehe);
  // The Intellibox's report: direction, F0..F8 and speed (low byte) of every train with the
  // address; redraw and row.
  void LokDatenGeaendert(const TLokDaten &Daten);

  void NachrichtEmpfangen(const TNachricht &N) override;

  // The close button hides the window; it and closing set the main window's tracking hint.
  void SpeedBnZugverfolgungAusClick();
  void SpeedBZugverfolgungHilfeClick();

  QTableWidget *ZugStringGrid = nullptr;
  QToolButton *SpeedBnZugverfolgungAus = nullptr;
  QToolButton *SpeedBZugverfolgungHilfe = nullptr;

protected:
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  // No scrolling: the table follows the window's width, its buttons keep to the right edge.
  QSize InhaltMindestGroesse() const override { return QSize(300, 150); }
  void closeEvent(QCloseEvent *e) override;

private:
  void ZeileSchreiben(int Zeile, TZug *Zug);
  void FormShow();
  void Anordnen();
  // Every train with that address: the change, redraw, row.
  void FuerAdresse(qint32 Adresse, const std::function<bool(TZug *)> &Aendern);
};

extern TZugVerfolgungForm *ZugVerfolgungForm;
