// A name as the list draws it: each control character as a visible mark,
// so that a newline or a tab does not end or hide the rest of the name, and
// no invisible character can change how the rest of it reads.
// A newline shows as U+2424 (␤), the other C0 controls and DEL as their own
// marks of the Control Pictures block (a tab as U+2409, ␉), and the line and
// paragraph separators, which would break the row, as a newline. The C1
// controls and the format characters (category Cf: the bidirectional
// controls, which could make "rlo\u202Efdp.exe" read as "rloexe.pdf", the
// zero-width ones, the byte order mark) have no picture; each shows as its
// code point, "<U+202E>", which tells any two of them apart in every font,
// where one mark for all would not. The list's texts are not changed.
#pragma once

#include <QString>

namespace ControlPictures {

QString shown(const QString &text);

} // namespace ControlPictures
