// Text from outside (project files, station replies, vehicle names) shown by the program's widgets
// stays text: each entry point gets an <img> that names a pipe, and the pipe is never opened. A
// widget that took the text as markup would open the pipe to load the picture (and, without a
// writer, wait there for ever); a watcher thread opens the pipe's write end and so sees an open at
// once, and lets a reader that opened it go on.

#include "Sonderdateien.h"
#include "TestProgramm.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/ElementDialoge.h"
#include "plattform/Dialoge.h"
#include "plattform/Klartext.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/cs2/ProtokolCS2Form.h"
#include "zentralen/ecos/ProtokolEC2Form.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>

namespace KALVATRON_DATEI {

namespace {

// Closes the next modal box once it is shown and painted (bounded: 2 s).
void NaechsteBoxMalenUndSchliessen(bool &Gesehen) {
  auto *uhr = new QTimer(qApp); // freed with the application if a test ends before it stops
  uhr->setInterval(5);
  auto versuche = std::make_shared<int>(0);
  QObject::connect(uhr, &QTimer::timeout, [uhr, versuche, &Gesehen] {
    auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (box) {
      Gesehen = true;
      box->grab();
      box->reject();
    }
    if (box || ++*versuche > 400) {
      uhr->stop();
      uhr->deleteLater();
    }
  });
  uhr->start();
}

// Lays out and paints a widget as it is shown.
void Malen(QWidget *W) {
  W->window()->show();
  W->show();
  (void)W->sizeHint();
  W->grab();
  QCoreApplication::processEvents();
}

QLabel *LabelNamens(QWidget *Fenster, const char *Name) {
  return Fenster ? Fenster->findChild<QLabel *>(QString::fromLatin1(Name)) : nullptr;
}

} // namespace

TEST(Fremdtext, WirdNirgendsAlsMarkupGezeigt) {
  TTestProgramm p;
  ASSERT_TRUE(InfoForm && ProtokolEC2Form && ProtokolCS2Form);
  // A short name in the working folder: the train label shows the first 17 characters only.
  const QString vorher = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(p.Pfad(".")));
  TRohrMitWaechter waechter(p.Pfad("r"));
  ASSERT_TRUE(waechter.Angelegt);
  const QString text = QStringLiteral("<img src=r> Anlage");

  const struct {
    const char *Name;
    std::function<QString(const QString &)> Zeigen; // shows the text; gives what the widget shows
  } faelle[] = {
      {"message box of the dialog service",
       [](const QString &t) {
         TDialogDienst *vorher = DialogDienstSetzen(nullptr);
         bool gesehen = false;
         NaechsteBoxMalenUndSchliessen(gesehen);
         MessageDlg(t, mtConfirmation, mbYesNo);
         DialogDienstSetzen(vorher);
         return gesehen ? t : QStringLiteral("<no box>");
       }},
      {"input box of the dialog service",
       [](const QString &t) {
         TDialogDienst *vorher = DialogDienstSetzen(nullptr);
         bool gesehen = false;
         NaechsteBoxMalenUndSchliessen(gesehen);
         QString wert;
         InputQuery(QStringLiteral("Projekt"), t, wert);
         DialogDienstSetzen(vorher);
         return gesehen ? t : QStringLiteral("<no box>");
       }},
      {"project label of the start window",
       [](const QString &t) {
         InfoForm->ProjektLabel->setText(t);
         Malen(InfoForm->ProjektLabel);
         return InfoForm->ProjektLabel->text();
       }},
      {"switch label of the project list",
       [](const QString &t) {
         InfoForm->ProjektWechseLabel->setText(t + QString::fromUtf8(" öffnen"));
         Malen(InfoForm->ProjektWechseLabel);
         return InfoForm->ProjektWechseLabel->text().chopped(7);
       }},
      {"log of the start window",
       [](const QString &t) {
         InfoForm->LogMemo->clear();
         InfoForm->LogMeldung(t);
         Malen(InfoForm->LogMemo);
         return InfoForm->LogMemo->toPlainText().mid(InfoForm->LogMemo->toPlainText().indexOf('<'));
       }},
      {"accessory name from the ECoS station",
       [](const QString &t) {
         QLabel *l = LabelNamens(ProtokolEC2Form, "MagnetArtNameLabel");
         if (!l) return QStringLiteral("<no label>");
         l->setText(t);
         Malen(l);
         return l->text();
       }},
      {"address of the CS2 download",
       [](const QString &t) {
         QLabel *l = LabelNamens(ProtokolCS2Form, "URLLabel");
         if (!l) return QStringLiteral("<no label>");
         l->setText(t);
         Malen(l);
         return l->text();
       }},
      {"switch caption from the plan in the switch dialog's preview",
       [](const QString &t) {
         if (!KalvatronForm || !KalvatronForm->SchalterGroupBox) return QStringLiteral("<no dialog>");
         QLabel *l = KalvatronForm->SchalterGroupBox->SchalterTextAendernPanelAN;
         l->setText(t);
         Malen(l);
         return l->text();
       }},
      {"vehicle name in the train label",
       [](const QString &t) {
         auto zug = std::make_unique<TZug>();
         zug->Init(1, 3, 0, 126, t, QString());
         Malen(zug->ZugNameLabel);
         return zug->ZugNameLabel->text().left(17);
       }},
      {"tool tip with a train name",
       [](const QString &t) {
         QPushButton knopf;
         KlartextHinweis(&knopf, t);
         knopf.show();
         QToolTip::showText(knopf.mapToGlobal(QPoint(2, 2)), knopf.toolTip(), &knopf);
         for (QWidget *w : QApplication::topLevelWidgets())
           if (w->inherits("QTipLabel") && w->isVisible()) w->grab();
         QToolTip::hideText();
         QTextDocument d;
         d.setHtml(knopf.toolTip());
         return d.toPlainText();
       }},
  };
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Name);
    const QString gezeigt = f.Zeigen(text);
    EXPECT_EQ(waechter.Geoeffnet.load(), 0) << "the pipe was opened";
    waechter.Geoeffnet = 0;
    // The text itself is what the widget shows (the train label shows its first 17 characters).
    EXPECT_EQ(gezeigt, QString(f.Name).startsWith("vehicle") ? text.left(17) : text);
  }
  QDir::setCurrent(vorher);
}

}  // namespace KALVATRON_DATEI
