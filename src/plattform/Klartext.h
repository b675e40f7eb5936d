#pragma once
// Text in widgets stays text. A label, a message box or a rich edit that is given markup shows it
// as a document: an <img> in a project name, a station's accessory name or a vehicle name would
// make it load (and, for a pipe, wait for ever on) the file it names. So every label of the
// program is made by KlartextLabel and shows plain text, the dialog service's boxes show plain
// text, tool tips that show names are set by KlartextHinweis and lines reach a rich edit through
// KlartextAnhaengen. Only texts the program writes itself
// may be rich (none is today).
//
// Threading: main thread only.

#include <QString>

class QLabel;
class QTextEdit;
class QWidget;

// A label that shows its text as plain text, whatever the text holds (also texts set later).
QLabel *KlartextLabel(const QString &Text, QWidget *Eltern = nullptr);
QLabel *KlartextLabel(QWidget *Eltern = nullptr);

// Sets Text as the widget's tool tip, shown as plain text (a tool tip takes markup as markup too).
void KlartextHinweis(QWidget *W, const QString &Text);

// Appends Zeile to Memo as a paragraph of its own, as plain text (QTextEdit::append would take a
// line that looks like markup as markup); the view follows the end when it stood there.
void KlartextAnhaengen(QTextEdit *Memo, const QString &Zeile);
