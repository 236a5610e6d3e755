#include "AliasMerge.h"

#include "WindowUnderTest.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace AliasMerge {

void mergeOverwriting(WindowUnderTest &window, const QString &input, const QString &output,
                      bool refused) {
    const QByteArray inputBytes = contentsOf(input);
    QVERIFY(!inputBytes.isEmpty());

    window.dropFiles({input});
    window.controls().PathOut->setText(output);
    window.controls().ChkOverWrite->click();
    QTest::mouseClick(window.controls().CmdGo, Qt::LeftButton);

    if (refused) {
        QCOMPARE(window.messages().texts(), QStringList{"Error: Input File = Output File"});
    } else {
        QTRY_COMPARE(contentsOf(output), inputBytes);
        QCOMPARE(window.messages().texts(), QStringList());
    }
    QCOMPARE(contentsOf(input), inputBytes);
}

QByteArray contentsOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace AliasMerge
