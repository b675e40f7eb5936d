#include "plattform/Klartext.h"

#include <QAction>
#include <QLabel>
#include <QListWidgetItem>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>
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

QString KlartextAlsDokument(const QString &Text) {
  return QStringLiteral("<p style=\"white-space:pre\">") + Text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString KlartextHinweisText(const QString &Text) {
  return Qt::mightBeRichText(Text) ? KlartextAlsDokument(Text) : Text;
}

void KlartextHinweis(QWidget *W, const QString &Text) { W->setToolTip(KlartextHinweisText(Text)); }
void KlartextHinweis(QAction *A, const QString &Text) { A->setToolTip(KlartextHinweisText(Text)); }
void KlartextHinweis(QTabWidget *T, int Seite, const QString &Text) { T->setTabToolTip(Seite, KlartextHinweisText(Text)); }
void KlartextHinweis(QTreeWidgetItem *I, int Spalte, const QString &Text) {
  I->setToolTip(Spalte, KlartextHinweisText(Text));
}
void KlartextHinweis(QTableWidgetItem *I, const QString &Text) { I->setToolTip(KlartextHinweisText(Text)); }
void KlartextHinweis(QListWidgetItem *I, const QString &Text) { I->setToolTip(KlartextHinweisText(Text)); }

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
