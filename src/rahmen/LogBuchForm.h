#pragma once
// The log book: a coloured list of operating messages that every subsystem writes to.
// It collects lines while hidden and writes no file.

#include "core/LogBuch.h"
#include "core/Nachrichten.h"

class QTextEdit;
class QPushButton;
class QToolButton;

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
  // No scrolling: its list and buttons follow the window at any size.
  QSize InhaltMindestGroesse() const override { return QSize(100, 100); }

private:
  void Anordnen();
  void ZeitZeile();
  int FZeilen = 0;
  QColor FFarbe;
  bool FFett = false;
};

extern TLogBuchForm *LogBuchForm;
