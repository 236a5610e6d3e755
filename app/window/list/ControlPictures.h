// A name as the list draws it: each control character as a visible mark,
// so that a newline or a tab does not end or hide the rest of the name.
// A newline shows as U+2424 (␤), the other C0 controls and DEL as their own
// marks of the Control Pictures block (a tab as U+2409, ␉), the C1 controls,
// which have none, as U+2426 (␦), and the line and paragraph separators,
// which would break the row, as a newline. The list's texts are not changed.
#pragma once

#include <QString>

namespace ControlPictures {

QString shown(const QString &text);

} // namespace ControlPictures
