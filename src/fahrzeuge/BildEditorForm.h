#pragma once

#include "core/Nachrichten.h"

class TBildEditorForm : public TFenster {
  Q_OBJECT
public:
  TBildEditorForm();
};

extern TBildEditorForm *BildEditorForm;
