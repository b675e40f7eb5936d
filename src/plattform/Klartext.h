#pragma once
// Text in widgets stays text. A label, a message box or a rich edit that is given markup shows it
// as a document: an <img> in a project name, a station's accessory name or a vehicle name would
// make it load (and, for a pipe, wait for ever on) the file it names. So every label of the
// program is made by KlartextLabel and shows plain text, the dialog service's boxes show plain
// text, every tool tip (of a widget, an action, a tab or an item) is set by KlartextHinweis and
// lines reach a rich edit through KlartextAnhaengen. Only texts the program writes itself
// may be rich (none is today).
//
// Threading: main thread only.

#include <QString>

class QAction;
class QLabel;
class QListWidgetItem;
class QTabWidget;
class QTableWidgetItem;
class QTextEdit;
class QTreeWidgetItem;
class QWidget;

// A label that shows its text as plain text, whatever the text holds (also texts set later).
QLabel *KlartextLabel(const QString &Text, QWidget *Eltern = nullptr);
QLabel *KlartextLabel(QWidget *Eltern = nullptr);

// A tool tip has no text format of its own: it shows a text that looks like markup as a document.
// KlartextHinweisText gives what a tool tip is set to so that it shows Text as it stands: Text
// itself, or, when it would be taken as markup, KlartextAlsDokument(Text), a document of the
// escaped characters with blanks and line breaks kept, which looks as the plain tip would.
QString KlartextHinweisText(const QString &Text);
QString KlartextAlsDokument(const QString &Text);

// Every tool tip of the program is set here, shown as plain text.
void KlartextHinweis(QWidget *W, const QString &Text);
void KlartextHinweis(QAction *A, const QString &Text);
void KlartextHinweis(QTabWidget *T, int Seite, const QString &Text);
void KlartextHinweis(QTreeWidgetItem *I, int Spalte, const QString &Text);
void KlartextHinweis(QTableWidgetItem *I, const QString &Text);
void KlartextHinweis(QListWidgetItem *I, const QString &Text);

// Appends Zeile to Memo as a paragraph of its own, as plain text (QTextEdit::append would take a
// line that looks like markup as markup); the view follows the end when it stood there.
void KlartextAnhaengen(QTextEdit *Memo, const QString &Zeile);
