// The ECoS-family window's station lists as the log-on and the parser use them: the imports that
// end a bulk capture, the view requests of the log-on, the feedback modules and their lamps.
// Building the locomotive and accessory lists from the captured lines, their list files and their
// pages belong to the list modules; until they fill these operations, an import only counts as
// finished (the log-on goes on) and the lists keep what they hold.

#include "zentralen/ecos/EcosFenster.h"

#include "core/LogBuch.h"

#include <QLabel>
#include <QStatusBar>

// The locomotive list's operations: EcosFensterLoks.cpp

void TEcosFenster::AlleLoksAnmelden() { Station.AlleLoksAnmelden(); }
