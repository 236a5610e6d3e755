// A merge of one input into an output that may be the same file under
// another name, with 上書 ticked so that nothing but the identity guard
// stands between them: refused with the message, or merged; either way the
// input keeps its bytes. The files' bytes as the tests read and write them.
#pragma once

#include <QByteArray>
#include <QString>

class WindowUnderTest;

namespace AliasMerge {

void mergeOverwriting(WindowUnderTest &window, const QString &input, const QString &output,
                      bool refused);

QByteArray contentsOf(const QString &path);
void write(const QString &path, const QByteArray &bytes);

} // namespace AliasMerge
