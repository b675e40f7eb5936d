#pragma once
// The debug window's dump of the stops and their routes: for each stop of HaltestelleListe its
// name followed by 62 "+", then the name of each of its routes.

#include <QStringList>

QStringList HaltestellenDebugZeilen();
