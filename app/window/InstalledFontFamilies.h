#pragma once

#include <QStringList>

// The families of a wanted list that are installed, in the list's order; the
// whole list where none is. Qt builds a list of fallbacks for each family it
// cannot find, once for every script a window shows, so naming only installed
// families shows the same font for much less work at start-up. With none
// installed, Qt's own fallback for the first family decides, as before.
// Names compare as font names do, without regard to case.
QStringList installedFontFamilies(const QStringList &wanted, const QStringList &installed);
