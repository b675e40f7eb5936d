#include "plattform/Klartext.h"

#include <QLabel>
#include <QWidget>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

QLabel *KlartextLabel(const QString &Text, QWidget *Eltern) {
  auto *l = new QLabel(Eltern);
  l->setTextFormat(Qt::PlainText);
  l->setText(Text);
  return l;
}

QLabel *KlartextLabel(QWidget *Eltern) { return KlartextLabel(QString(), Eltern); }

void KlartextHinweis(QWidget *W, const QString &Text) {
  // A tool tip has no text format of its own: a text that looks like markup goes as its escaped
  // paragraph, which shows the characters themselves.
  W->setToolTip(Qt::mightBeRichText(Text) ? Qt::convertFromPlainText(Text, Qt::WhiteSpacePre) : Text);
}

void KlartextAnhaengen(QTextEdit *Memo, const QString &Zeile) {
  QScrollBar *s = Memo->verticalScrollBar();
  const bool amEnde = Memo->isReadOnly() ? s->value() >= s->maximum() : Memo->textCursor().atEnd();
  QTextDocument *d = Memo->document();
  QTextCursor c(d);
  c.movePosition(QTextCursor::End);
  // As append does: a new block (but not for the first line), in the format of the edit's cursor.
  const QTextCursor zeiger = Memo->textCursor();
  if (!d->isEmpty()) c.insertBlock(zeiger.blockFormat(), zeiger.charFormat());
  else c.setCharFormat(zeiger.charFormat());
  c.insertText(Zeile);
  if (amEnde) s->setValue(s->maximum());
}
