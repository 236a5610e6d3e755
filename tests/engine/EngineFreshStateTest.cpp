// A library that has just been loaded has no output: copies and closes are
// refused, and refusing them changes nothing. This needs a process of its own.
#include "Ravelox.h"

#include <QTest>

class EngineFreshStateTest : public QObject {
    Q_OBJECT

private slots:
    void unopenedLibraryRefusesCopyAndClose();
};

void EngineFreshStateTest::unopenedLibraryRefusesCopyAndClose() {
    QCOMPARE(myCFileCopy("/dev/null"), -21);
    QCOMPARE(myCFileClose(), -31);
    QCOMPARE(myCFileCopy("/dev/null"), -21);
    QCOMPARE(myCFileClose(), -31);
}

QTEST_GUILESS_MAIN(EngineFreshStateTest)
#include "EngineFreshStateTest.moc"
