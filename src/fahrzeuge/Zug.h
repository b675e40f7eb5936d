#pragma once
// A locomotive control panel: the program's idea of one train.
// (The fields the shared helpers read; the panel itself grows here.)

#include <QWidget>

class TZug : public QWidget {
  Q_OBJECT
public:
  explicit TZug(QWidget *Eltern = nullptr);

  qint32 Adresse = 0; // locomotive address
};
