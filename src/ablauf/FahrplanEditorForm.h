#pragma once

#include "core/Nachrichten.h"

class TFahrplanEditorForm : public TFenster {
  Q_OBJECT
public:
  TFahrplanEditorForm();
};

extern TFahrplanEditorForm *FahrplanEditorForm;
