/*
 * Reads and writes whole files, each through a QFile that closes when the function returns.
 */
#include "FileBytes.h"

#include <QFile>
#include <QTest>

namespace FileBytes {

QByteArray contentsOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    // A write cut short fails the test too.
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace FileBytes
