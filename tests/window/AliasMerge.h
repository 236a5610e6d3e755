// A merge of one input into an output that may be the same file under
// another name, with 上書 ticked so that nothing but the identity guard
// stands between them: refused with the message, or merged; either way the
// input keeps its bytes.
#pragma once

#include <QString>

class WindowUnderTest;

namespace AliasMerge {

void mergeOverwriting(WindowUnderTest &window, const QString &input, const QString &output,
                      bool refused);

} // namespace AliasMerge
