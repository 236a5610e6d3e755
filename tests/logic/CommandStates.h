// The enabled states of the window's command buttons as one readable text,
// so that a wrong state shows which button is wrong.
#pragma once

#include "FakePlatform.h"

#include <QString>
#include <QStringList>

// "Reset:on Delete:on Go:on Up:off ..." for the seven list and merge
// commands and the exit button; "-" for a button the logic never set.
QString commandStates(const FakePlatform &platform);

// What commandStates reads after UpdateCommandStates with this many items:
// the three commands from one item on, the other four from two on, and the
// exit button never set.
QString commandStatesFor(int itemCount);
