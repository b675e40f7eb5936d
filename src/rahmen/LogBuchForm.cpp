/*
 * Shows the program's log in a window that stays on top of the others, as coloured lines in a
 * read-only text field. Eintrag appends one line in one of six styles and starts over with an
 * empty field after the 101st line. The window's place and size are kept in LogBuchFensterPos as
 * four 4-digit fields plus a suffix. FensterPosSetzen reads that string, and resizeEvent writes it
 * back. The clear button and the constructor both start the log with a time line.
 */
#include "rahmen/LogBuchForm.h"

#include "core/Formular.h"
#include "core/Hilfsfunktionen.h"
#include "plattform/Farben.h"
#include "plattform/Klartext.h"
#include "plattform/Zahlen.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QTime>
#include <QToolButton>

TLogBuchForm *LogBuchForm = nullptr;

namespace {
// Geometry fields are written with 4 digits; values off screen are kept within 0..9999 so the
// fields of the settings file stay in their columns.
QString Feld(int v) { return IntToStr4Stellig(qBound(0, v, 9999)); }
} // namespace

// The controls are created before FensterPosSetzen because it ends in Anordnen, which places them.
// The log then starts with a time line.
TLogBuchForm::TLogBuchForm()
    : TFenster("LogBuchForm", "Kalvatron LogBuch"), FFarbe(Qt::black) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // placed by Anordnen, after the window's size
  LogBuchRichEdit = FormElement<QTextEdit>(this, "LogBuchRichEdit");
  LogBuchRichEdit->setReadOnly(true);
  LogBuchRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  LogBuchRichEdit->setLineWrapMode(QTextEdit::NoWrap);
  LogBuchClearButton = FormElement<QPushButton>(this, "LogBuchClearButton", QString::fromUtf8("Lösschen"));
  SpeedBClose = FormElement<QToolButton>(this, "SpeedBClose", QString(), QString::fromUtf8("Schließen"));
  SpeedBClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  connect(LogBuchClearButton, &QPushButton::clicked, this, [this] { LogBuchClearButtonClick(); });
  connect(SpeedBClose, &QToolButton::clicked, this, [this] { SpeedBCloseClick(); });

  // The fields are left, top, height, width, in that order. For example, "0327027002700400" gives
  // left 327, top 270, height 270 and width 400.
  LogBuchFensterPos = "0327027002700400_LogBuchFenster";
  FensterPosSetzen(LogBuchFensterPos);
  LogBuchRichEdit->clear();
  FZeilen = 0;
  ZeitZeile();
}

void TLogBuchForm::FensterPosSetzen(const QString &Pos) {
  const int l = Pos.mid(0, 4).toInt(), t = Pos.mid(4, 4).toInt(), h = Pos.mid(8, 4).toInt(),
            w = Pos.mid(12, 4).toInt();
  move(l, t);
  // A field that is missing, or holds no number, reads as 0, so the size is kept at 100 by 100 or
  // more.
  resize(qMax(w, 100), qMax(h, 100));
  Anordnen();
}

void TLogBuchForm::Anordnen() {
  // The text field takes the area minus a 10-pixel margin and a strip of 70 at the bottom. Both
  // buttons sit in that strip, 10 below the field. The minimum of 10 keeps the field from getting
  // a negative size in a tiny window.
  const int lh = Flaeche()->height() - 80, lw = Flaeche()->width() - 40;
  LogBuchRichEdit->setGeometry(10, 10, qMax(lw, 10), qMax(lh, 10));
  LogBuchClearButton->setGeometry(10, lh + 10, 90, 25);
  SpeedBClose->setGeometry(Flaeche()->width() - 50, lh + 10, 25, 25);
}

void TLogBuchForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  Anordnen();
  // The place the program or the user gave the window, not one made to fit the screen.
  if (NurEingepasst()) return;
  const QRect p = EigenerPlatz();
  // Same field order as FensterPosSetzen reads: x, y, height, width.
  LogBuchFensterPos = Feld(p.x()) + Feld(p.y()) + Feld(p.height()) + Feld(p.width()) + "_LogBuchFenster";
}

void TLogBuchForm::ZeitZeile() { Eintrag(QTime::currentTime().toString("HH:mm:ss"), 0); }

void TLogBuchForm::Eintrag(const QString &Text, quint32 Stil) {
  // FZeilen counts entries since the last clear. The field is emptied when entry 102 arrives, so
  // at most 101 lines are ever shown.
  if (FZeilen > 100) {
    LogBuchRichEdit->clear();
    FZeilen = 0;
  }
  // An unknown style keeps the colour and weight of the previous entry.
  switch (Stil) {
  case 0: FFarbe = Qt::black; FFett = false; break;
  case 1: FFarbe = TColorZuQColor(clRed); FFett = false; break;
  case 2: FFarbe = TColorZuQColor(clGreen); FFett = true; break;
  case 3: FFarbe = TColorZuQColor(clMaroon); FFett = true; break;
  case 4: FFarbe = TColorZuQColor(clTeal); FFett = true; break;
  case 5: FFarbe = QApplication::palette().color(QPalette::Highlight); FFett = true; break;
  default: break;
  }
  QTextCharFormat f;
  f.setForeground(FFarbe);
  f.setFontWeight(FFett ? QFont::Bold : QFont::Normal);
  QTextCursor c(LogBuchRichEdit->document());
  c.movePosition(QTextCursor::End);
  // The first line fills the empty block a cleared document already has; each later line opens a
  // new block, so there is never a leading empty line.
  if (FZeilen > 0) {
    QTextBlockFormat b;
    b.setIndent(0);
    c.insertBlock(b);
  }
  c.insertText(Text, f);
  ++FZeilen;
  // Scrolls to the bottom after every entry, so the newest line is in view.
  LogBuchRichEdit->verticalScrollBar()->setValue(LogBuchRichEdit->verticalScrollBar()->maximum());
}

QStringList TLogBuchForm::Zeilen() const {
  QStringList l;
  // Without this check, an empty log would return one empty string for the document's single empty
  // block.
  if (FZeilen == 0) return l;
  for (QTextBlock b = LogBuchRichEdit->document()->begin(); b.isValid(); b = b.next()) l << b.text();
  return l;
}

void TLogBuchForm::LogBuchClearButtonClick() {
  LogBuchRichEdit->clear();
  FZeilen = 0;
  // Like the constructor, a cleared log starts again with the current time.
  ZeitZeile();
}

void TLogBuchForm::SpeedBCloseClick() { close(); }
