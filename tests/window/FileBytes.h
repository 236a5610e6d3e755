// A file's bytes as the window tests read and write them.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileBytes {

// Empty where the file cannot be read.
QByteArray contentsOf(const QString &path);
// Replaces the file's bytes; fails the test where it cannot.
void write(const QString &path, const QByteArray &bytes);

} // namespace FileBytes
