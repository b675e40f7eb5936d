/*
 * Builds the tracking window's seven-column table and keeps its rows in step with
 * ZugVerfolgungListe, where list entry i is shown in table row i+1 below the title row.
 * ZugHinzufugen and ZugEntfernen change the list and the row count together and then set the
 * window height through FormHoeheAnpassen. ZeileSchreiben fills one row from the train and its
 * stop, and on the way stores the next stop number in the train. Locomotive reports go through
 * FuerAdresse, which changes the matching trains of ZugListe and refreshes only rows that are
 * tracked. The picture column is painted by a delegate that reads the same list at paint time, so
 * list order and row order must stay aligned.
 */
#include "haltestellen/ZugVerfolgungForm.h"

#include "core/BildListen.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDienst.h"
#include "plattform/Hilfe.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

TZugVerfolgungForm *ZugVerfolgungForm = nullptr;

namespace {

// Row height in pixels; FormHoeheAnpassen also steps the window height by ZeilenHoehe + 5, that is
// 25.
constexpr int ZeilenHoehe = 20;
// Preferred widths of the seven columns; the constructor widens a column when its title needs more
// room.
constexpr int Spaltenbreiten[7] = {90, 300, 50, 45, 60, 120, 450};
// Column 1 has no title but holds the train name; row 0 of the table carries these titles as
// ordinary cells.
const char *const Titel[7] = {"Zug", "", "Adresse", "Speed", "An Kontakt", "Haltestelle", "Nächster Halt"};

// Column 0 of a train row: the train's thumbnail from the main window's LokbildImageList at its
// ZugIndex, drawn at the cell's left and top.
class TLokbildZelle : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The base painter runs first so background and any text stay as usual; the picture is drawn on
  // top of it.
  void paint(QPainter *Maler, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
    QStyledItemDelegate::paint(Maler, Option, Index);
    const int Zeile = Index.row();
    // Row 0 is the title row, so table row Zeile shows ZugVerfolgungListe[Zeile - 1]; other
    // columns and rows past the list's end keep only the default painting.
    if (Zeile < 1 || Index.column() != 0 || Zeile > ZugVerfolgungListe.size()) return;
    TZug *z = ZugVerfolgungListe[Zeile - 1];
    THauptfensterBilder *b = HauptfensterBilder();
    // A null list entry or no main-window pictures leaves the cell as the base painter drew it.
    if (!z || !b) return;
    // A null pixmap for that ZugIndex draws nothing.
    const QPixmap Bild = b->LokbildImageList.Bild(z->ZugIndex);
    if (!Bild.isNull()) Maler->drawPixmap(Option.rect.topLeft(), Bild);
  }
};

// A stop number that HaltestelleNachNr cannot resolve gives an empty name, so the cell shows
// blank.
QString Name(qint32 HaltestelleNr) {
  THaltestelle *h = HaltestelleNachNr(HaltestelleNr);
  return h ? h->HaltestelleName : QString();
}

} // namespace

TZugVerfolgungForm::TZugVerfolgungForm() : TFenster("ZugVerfolgungForm", QString::fromUtf8("Zug Verfolgung")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  resize(800, 150);
  // Anordnen places the grid and the two buttons.
  ZugStringGrid = FormElement<QTableWidget>(this, "ZugStringGrid");
  // The only row at first is the title row; ZugHinzufugen adds one row per tracked train.
  ZugStringGrid->setRowCount(1);
  ZugStringGrid->setColumnCount(7);
  // Both headers are hidden because row 0 of the table serves as the header and scrolls with the
  // rows.
  ZugStringGrid->horizontalHeader()->hide();
  ZugStringGrid->verticalHeader()->hide();
  ZugStringGrid->verticalHeader()->setDefaultSectionSize(ZeilenHoehe);
  ZugStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The table is display only: no editing, no selection and no focus.
  ZugStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ZugStringGrid->setSelectionMode(QAbstractItemView::NoSelection);
  ZugStringGrid->setFocusPolicy(Qt::NoFocus);
  // The delegate is owned by the grid and paints only column 0.
  ZugStringGrid->setItemDelegateForColumn(0, new TLokbildZelle(ZugStringGrid));
  // A column is at least as wide as the view needs for its title in the font in use.
  QAbstractItemView *Ansicht = ZugStringGrid;
  for (int c = 0; c < 7; ++c) {
    ZugStringGrid->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(Titel[c])));
    // Example: column 2 "Adresse" prefers 50; if its title needs 58 pixels in the font in use, the
    // column gets 58.
    ZugStringGrid->setColumnWidth(c, qMax(Spaltenbreiten[c], Ansicht->sizeHintForColumn(c)));
  }
  SpeedBnZugverfolgungAus = FormElement<QToolButton>(this, "SpeedBnZugverfolgungAus");
  SpeedBnZugverfolgungAus->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  SpeedBnZugverfolgungAus->resize(25, 22);
  SpeedBZugverfolgungHilfe = FormElement<QToolButton>(this, "SpeedBZugverfolgungHilfe");
  SpeedBZugverfolgungHilfe->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  SpeedBZugverfolgungHilfe->resize(25, 22);
  connect(SpeedBnZugverfolgungAus, &QToolButton::clicked, this, [this] { SpeedBnZugverfolgungAusClick(); });
  connect(SpeedBZugverfolgungHilfe, &QToolButton::clicked, this, [this] { SpeedBZugverfolgungHilfeClick(); });
  // Anordnen needs the grid and both buttons, so it runs only after all three exist.
  Anordnen();
}

void TZugVerfolgungForm::Anordnen() {
  const int w = Flaeche()->width(); // the window's, until its content scrolls
  // The grid leaves about 50 pixels at the right for the buttons and keeps its height; qMax keeps
  // the width at 0 for a window narrower than 55.
  ZugStringGrid->setGeometry(5, 5, qMax(0, w - 55), ZugStringGrid->height());
  // Example: w = 800 puts both buttons at x 760, the close button at y 10 and the help button at y
  // 35.
  SpeedBnZugverfolgungAus->move(w - 40, 10);
  SpeedBZugverfolgungHilfe->move(w - 40, 35);
}

void TZugVerfolgungForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  Anordnen();
}

// FormShow runs on every show, so each time the window appears it is placed and sized again from
// the loco bar and the plan.
void TZugVerfolgungForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  FormShow();
}

void TZugVerfolgungForm::FormShow() {
  THaltestellenDienst &d = HaltestellenDienst();
  const QRect Leiste = d.LokBtnPanelRechteck();
  const QRect Plan = d.HintergrundPaintBoxRechteck();
  // Left and Top are the frame's, as for every window.
  move(Leiste.left(), Plan.top() + Plan.height() + 50);
  // The width follows the loco bar; the height 150 holds until FormHoeheAnpassen sets it from the
  // row count.
  resize(Leiste.width() + 4, 150);
  // The grid fills the content area less a 5 pixel margin and the strip on the right for the
  // buttons.
  ZugStringGrid->setGeometry(5, 5, Flaeche()->width() - 50, Flaeche()->height() - 10);
  QPalette p = palette();
  p.setColor(QPalette::Window, PanelFarbeAlsQColor());
  setPalette(p);
  setAutoFillBackground(true);
  // Help context set each time the window is shown.
  HelpKontext = 1000;
}

void TZugVerfolgungForm::closeEvent(QCloseEvent *e) {
  // Closing by the frame and the close button both set the main window's hint back to the
  // switch-on text.
  HaltestellenDienst().ZugverfolgungHinweisSetzen(QStringLiteral("Zugverfolgung Einschalten"));
  TFenster::closeEvent(e);
}

void TZugVerfolgungForm::SpeedBnZugverfolgungAusClick() {
  // Only hidden: ZugVerfolgungListe and the rows are kept.
  hide();
  HaltestellenDienst().ZugverfolgungHinweisSetzen(QStringLiteral("Zugverfolgung Einschalten"));
}

void TZugVerfolgungForm::SpeedBZugverfolgungHilfeClick() { HtmlHilfeKontext(4080); }

void TZugVerfolgungForm::ZugHinzufugen(TZug *Zug) {
  // A null train is ignored; a train whose ZugNr is already tracked is not added twice.
  if (!Zug) return;
  for (TZug *z : ZugVerfolgungListe)
    if (z && z->ZugNr == Zug->ZugNr) return;
  ZugVerfolgungListe.append(Zug);
  // Row count is list size plus the title row, e.g. a third tracked train makes four rows.
  ZugStringGrid->setRowCount(int(ZugVerfolgungListe.size()) + 1);
  // The height is set before the row is written; ZeileSchreiben also grows the table if a row is
  // missing.
  FormHoeheAnpassen();
  ZugZeileAktualisieren(Zug);
}

void TZugVerfolgungForm::ZugEntfernen(TZug *Zug) {
  if (!Zug) return;
  // The loop runs through the whole list and keeps the last match, so one call removes one entry
  // even if several share the ZugNr.
  int Letzter = -1;
  for (int i = 0; i < ZugVerfolgungListe.size(); ++i)
    if (ZugVerfolgungListe[i] && ZugVerfolgungListe[i]->ZugNr == Zug->ZugNr) Letzter = i;
  if (Letzter < 0) return;
  ZugVerfolgungListe.removeAt(Letzter);
  // The row is removed only if the table has it; the rows below move up, keeping list entry i at
  // row i+1.
  if (Letzter + 1 < ZugStringGrid->rowCount()) ZugStringGrid->removeRow(Letzter + 1);
  FormHoeheAnpassen();
}

// Example with the loco bar shown: 3 rows give 75, 6 rows give 125; with it hidden, 8 rows give
// 200 and 9 rows give 175. The grid height itself is not changed here, and its scroll bar is
// always on.
void TZugVerfolgungForm::FormHoeheAnpassen() {
  const int R = ZugStringGrid->rowCount();
  const int h = ZeilenHoehe + 5;
  int Hoehe;
  if (HaltestellenDienst().LokBtnPanelSichtbar()) Hoehe = R <= 4 ? h * R : h * 5;
  else Hoehe = R <= 8 ? h * R : h * 7;
  resize(width(), Hoehe);
}

void TZugVerfolgungForm::ZugVerfolgungHoeheSetzen(int Hoehe) {
  // The final height is the one FormHoeheAnpassen computes from the row count and the loco bar's
  // visibility.
  resize(width(), Hoehe);
  FormHoeheAnpassen();
}

void TZugVerfolgungForm::ZugZeileAktualisieren(TZug *Zug) {
  if (!Zug) return;
  // Every entry with the train's ZugNr gets its row i+1 rewritten.
  for (int i = 0; i < ZugVerfolgungListe.size(); ++i)
    if (ZugVerfolgungListe[i] && ZugVerfolgungListe[i]->ZugNr == Zug->ZugNr) ZeileSchreiben(i + 1, Zug);
}

void TZugVerfolgungForm::ZeileSchreiben(int Zeile, TZug *T) {
  // A row number past the table's end grows the table first.
  if (Zeile >= ZugStringGrid->rowCount()) ZugStringGrid->setRowCount(Zeile + 1);
  // Reuses the cell's item when it exists, else creates one owned by the table.
  const auto Setzen = [&](int Spalte, const QString &Text) {
    if (QTableWidgetItem *z = ZugStringGrid->item(Zeile, Spalte)) z->setText(Text);
    else ZugStringGrid->setItem(Zeile, Spalte, new QTableWidgetItem(Text));
  };
  // The stop and next-stop cells are cleared first, so a branch that returns early leaves them
  // empty rather than stale.
  Setzen(5, QString());
  Setzen(6, QString());
  // Column 0 gets an empty item so the cell exists for the picture delegate.
  if (!ZugStringGrid->item(Zeile, 0)) ZugStringGrid->setItem(Zeile, 0, new QTableWidgetItem);
  Setzen(1, T->ZugName);
  // A virtual address is shown as "Vir n" in place of the real address, e.g. VirtuelleAdresse 12
  // shows "Vir 12".
  Setzen(2, T->VirtuelleAdresse != 0 ? "Vir " + QString::number(T->VirtuelleAdresse) : QString::number(T->Adresse));
  Setzen(3, QString::number(T->Speed));
  // The contact is padded to three digits, e.g. 7 shows "007".
  Setzen(4, QStringLiteral("%1").arg(T->AktuellerKontakt, 3, 10, QLatin1Char('0')));
  // Status 4 shows only the contact the train heads for, and only when it is not 0; the stop
  // column stays empty.
  if (T->ZugStatus == 4) {
    if (T->ZuKontaktNr != 0) Setzen(6, "Zug nach kontakt " + QString::number(T->ZuKontaktNr));
    return;
  }
  // Without a stop number or a stop found for it, only the first five columns are filled.
  if (T->HaltestelleNr == KeinIndex) return;
  THaltestelle *S = HaltestelleNachNr(T->HaltestelleNr);
  if (!S) return;
  Setzen(5, S->HaltestelleName);
  switch (T->ZugStatus) {
  // Status 0: each route whose AbfahrtSeite equals the stop's Fahrtrichtung is checked; a ready
  // one writes its target into the train and column 6, any other clears column 6, so the last
  // route checked decides what shows.
  case 0: {
    // The contact of the stop's element is passed to FahrstrasseBereit; 0 when the stop has no
    // element.
    const qint32 Kontakt = S->HaltestelleElement ? S->HaltestelleElement->GleisKontaktNr : 0;
    for (TFahrstrasse *R : S->Fahrstrassen()) {
      if (R->AbfahrtSeite != S->Fahrtrichtung) continue;
      if (FahrstrasseBereit(R, Kontakt)) {
        T->NaechsteHaltestelleNr = R->ZielHaltestelleNr;
        Setzen(6, Name(R->ZielHaltestelleNr));
      } else {
        Setzen(6, QString());
      }
    }
    break;
  }
  case 1:
    // Status 1 shows the reserved route's name; without one column 6 stays empty.
    if (TFahrstrasse *R = S->ReservierteFahrstrasse) {
      T->NaechsteHaltestelleNr = R->ZielHaltestelleNr;
      Setzen(6, R->FahrstrasseName + "  Reserviert");
    }
    break;
  case 2:
    // Status 2 names the reserved route's target, else the next stop remembered in the train, else
    // nothing.
    if (TFahrstrasse *R = S->ReservierteFahrstrasse) {
      T->NaechsteHaltestelleNr = R->ZielHaltestelleNr;
      Setzen(6, QString::fromUtf8("Fährt Fahrstrasse nach ") + Name(R->ZielHaltestelleNr));
    } else if (T->NaechsteHaltestelleNr != KeinIndex) {
      Setzen(6, QString::fromUtf8("Fährt Fahrstrasse nach ") + Name(T->NaechsteHaltestelleNr));
    }
    break;
  // Status 3 clears the stop name written just above.
  case 3: Setzen(5, QString()); break;
  case 5: Setzen(5, QString::fromUtf8("Zug fährt durch")); break;
  case 6: Setzen(6, QString::fromUtf8("Nächste Fahrstrasse möglich ")); break;
  default: break;
  }
}

void TZugVerfolgungForm::FuerAdresse(qint32 Adresse, const std::function<bool(TZug *)> &Aendern) {
  // Trains are gathered first as guarded pointers, so one deleted during the changes, redraw or
  // row refresh is skipped instead of used.
  QList<QPointer<TZug>> Zuge;
  for (TZug *z : ZugListe)
    if (z && z->Adresse == Adresse) Zuge << z;
  for (const QPointer<TZug> &z : Zuge) {
    // Aendern returning false means no change: no redraw and no row refresh.
    if (!z || !Aendern(z)) continue;
    z->Neuzeichnen();
    // Checked again because the redraw may have removed the train; trains not tracked find no row.
    if (z) ZugZeileAktualisieren(z);
  }
}

void TZugVerfolgungForm::LokDatenGeaendert(const TLokDaten &Daten) {
  FuerAdresse(Daten.Adresse, [&](TZug *z) {
    z->Richtung = Daten.Richtung;
    // Only F0 to F8 are copied from the report.
    for (int f = 0; f <= 8; ++f) z->Funktion[f] = Daten.Funktion[f];
    // Only the low byte is kept, e.g. Speed 0x1A3 stores 0xA3, that is 163.
    z->Speed = quint8(Daten.Speed & 0xFF);
    return true;
  });
}

void TZugVerfolgungForm::NachrichtEmpfangen(const TNachricht &N) {
  switch (N.Msg) {
  case WM_LOKSPEED_CHANGE:
    // WParam carries the locomotive address, LParam the value.
    FuerAdresse(N.WParam, [&](TZug *z) {
      z->Speed = quint8(N.LParam & 0xFF);
      return true;
    });
    break;
  case WM_LOKDIR_CHANGE:
    FuerAdresse(N.WParam, [&](TZug *z) {
      // A report with the direction already set changes nothing; a new direction also sets the
      // speed to 0.
      if (z->Richtung == N.LParam) return false;
      z->Speed = 0;
      z->Richtung = N.LParam;
      return true;
    });
    break;
  case WM_LOKFUNK_CHANGE: {
    // Function number from bits 16 to 23, on or off from the low byte, e.g. LParam 0x00050001
    // switches F5 on.
    const int n = (N.LParam >> 16) & 0xFF;
    // Function numbers above 16 are ignored.
    if (n > 16) break;
    FuerAdresse(N.WParam, [&](TZug *z) {
      z->Funktion[n] = (N.LParam & 0xFF) != 0;
      return true;
    });
    break;
  }
  case WM_MAG_CHANGE: {
    // Iterates a copy, so changes to ZugVerfolgungListe while rows are written do not disturb this
    // loop.
    const QList<TZug *> Liste = ZugVerfolgungListe;
    for (TZug *z : Liste)
      if (z) ZugZeileAktualisieren(z);
    break;
  }
  default: break;
  }
}
