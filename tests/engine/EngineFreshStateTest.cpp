// A library that has just been loaded has no output: copies, closes and the
// output's state are refused, and refusing them changes nothing. This needs a process of its own.
#include "Ravelox.h"

#include <QTest>

class EngineFreshStateTest : public QObject {
    Q_OBJECT

private slots:
    void unopenedLibraryRefusesCopyCloseAndState();
};

void EngineFreshStateTest::unopenedLibraryRefusesCopyCloseAndState() {
    QCOMPARE(myCFileCopy("/dev/null"), -21);
    QCOMPARE(myCFileClose(), -31);
    QCOMPARE(myCFileCopy("/dev/null"), -21);
    QCOMPARE(myCFileClose(), -31);
    RaveloxOutputState state;
    QCOMPARE(myCFileOutputState(&state), RAVELOX_ERR_STATE_NOT_OPEN);
    QCOMPARE(state.lastCopyWroteInput, 0);
    QCOMPARE(state.device, uint64_t{0});
}

QTEST_GUILESS_MAIN(EngineFreshStateTest)
#include "EngineFreshStateTest.moc"
