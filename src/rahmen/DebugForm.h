#pragma once
// The debug window: a plain, unlimited list of developer lines and two dump buttons.

#include "core/LogBuch.h"
#include "core/Nachrichten.h"

class QPlainTextEdit;
class QPushButton;

class TDebugForm : public TFenster {
  Q_OBJECT
public:
  TDebugForm();

  QPlainTextEdit *DebugMemo;
  QPlainTextEdit *Memo1;
  QPushButton *ClearBtn;
  QPushButton *Button1;
  QPushButton *Button2;

  void ClearBtnClick();
  void Button1Click(); // stops and their routes
  void Button2Click(); // the accessory table

protected:
  void closeEvent(QCloseEvent *e) override;
};

extern TDebugForm *DebugForm;
