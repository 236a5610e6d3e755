/*
 * Takes the window through one merge with the controls a user would use, then checks the messages
 * and the bytes of both files.
 */
#include "AliasMerge.h"

#include "FileBytes.h"
#include "WindowUnderTest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace AliasMerge {

using FileBytes::contentsOf;

void mergeOverwriting(WindowUnderTest &window, const QString &input, const QString &output,
                      bool refused) {
    const QByteArray inputBytes = contentsOf(input);
    // An unreadable file also reads as empty, which would let the comparisons below pass without
    // proving anything.
    QVERIFY(!inputBytes.isEmpty());

    window.dropFiles({input});
    window.controls().PathOut->setText(output);
    window.controls().ChkOverWrite->click();
    QTest::mouseClick(window.controls().CmdGo, Qt::LeftButton);

    if (refused) {
        QCOMPARE(window.messages().texts(), QStringList{"Error: Input File = Output File"});
    } else {
        // Polled, since the output may be complete only after the click returns.
        QTRY_COMPARE(contentsOf(output), inputBytes);
        QCOMPARE(window.messages().texts(), QStringList());
    }
    QCOMPARE(contentsOf(input), inputBytes);
}

} // namespace AliasMerge
