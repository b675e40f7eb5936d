#include "haltestellen/HaltestellenDebug.h"

#include "core/Daten.h"

QStringList HaltestellenDebugZeilen() {
  QStringList z;
  // The stop and route objects fill this in with their names.
  return z;
}
