#pragma once
// The log book: a coloured list of operating messages that every subsystem writes to.
// It collects lines while hidden and writes no file.

#include "core/Nachrichten.h"

class QTextEdit;
class QPushButton;
class QToolButton;

// Geometry text: left, top, height, width as 4-digit numbers + "_LogBuchFenster".
extern QString LogBuchFensterPos;

class TLogBuchForm : public TFenster {
  Q_OBJECT
public:
  TLogBuchForm();

  QTextEdit *LogBuchRichEdit;
  QPushButton *LogBuchClearButton;
  QToolButton *SpeedBClose;

  // Appends one line in style 0..5 (see LogBuchEintrag).
  void Eintrag(const QString &Text, quint32 Stil);
  int Zeilenanzahl() const { return FZeilen; }
  QStringList Zeilen() const;
  // Places the window by a geometry text as LogBuchFensterPos holds it.
  void FensterPosSetzen(const QString &Pos);

  void LogBuchClearButtonClick();
  void SpeedBCloseClick();

protected:
  void resizeEvent(QResizeEvent *e) override;

private:
  void Anordnen();
  void ZeitZeile();
  int FZeilen = 0;
  QColor FFarbe;
  bool FFett = false;
};

extern TLogBuchForm *LogBuchForm;

// A line in the log book. Styles: 0 black, 1 red, 2 green bold, 3 maroon bold, 4 teal bold,
// 5 highlight colour bold; a style above 5 keeps the attributes of the previous line. The book is
// cleared first when it holds more than 100 lines.
void LogBuchEintrag(const QString &Text, quint32 Stil);
