// myCFileStop: a copy that finds the flag set ends like a failed one, from
// whichever thread the stop came, and the next open starts afresh.
#include "MergeFixture.h"

#include "Ravelox.h"

#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

qint64 sizeOf(const QByteArray &path) {
    struct stat st {};
    return stat(path.constData(), &st) == 0 ? st.st_size : -1;
}

bool waitForSize(const QByteArray &path, qint64 size) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sizeOf(path) != size) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

class EngineStopTest : public QObject {
    Q_OBJECT

private slots:
    void stopBeforeACopy_data();
    void stopBeforeACopy();
    void stopFromAnotherThreadMidCopy();
    void openAfterAStopCopiesAgain();
};

void EngineStopTest::stopBeforeACopy_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("mode 0") << 0;
    QTest::newRow("mode 1") << 1;
}

// A stop asked before a copy writes nothing of that input, not even its
// separator block; both files are closed and the state is closed, as after a
// failed copy.
void EngineStopTest::stopBeforeACopy() {
    QFETCH(int, mode);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray input = files.writeFile("in.txt", "never copied");
    const int descriptorsBefore = MergeFixture::openDescriptorCount();

    QCOMPARE(myCFileOpen(output.constData(), static_cast<int16_t>(mode), 0), 0);
    QCOMPARE(myCFileStop(), 0);
    QCOMPARE(myCFileCopy(input.constData()), RAVELOX_ERR_COPY_STOPPED);
    QCOMPARE(MergeFixture::openDescriptorCount(), descriptorsBefore);
    QCOMPARE(myCFileCopy(input.constData()), RAVELOX_ERR_COPY_NOT_OPENED);
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::readFile(output), QByteArray());
}

// The copy waits in a FIFO's read while the stop comes; the chunk that the
// read then brings is written, and the flag ends the copy before the next.
void EngineStopTest::stopFromAnotherThreadMidCopy() {
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray fifo = files.path("fifo");
    QVERIFY(mkfifo(fifo.constData(), 0600) == 0);
    // Reader and writer in one, so that the FIFO has a writer from the start.
    const int writer = open(fifo.constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(writer >= 0);
    const QByteArray before = MergeFixture::patternBytes(1500);
    const QByteArray inFlight = "the chunk read after the stop";
    const QByteArray block = MergeFixture::separatorBlock(2, fifo);

    QCOMPARE(myCFileOpen(output.constData(), 2, 0), 0);
    int16_t result = 1;
    std::thread copy([&] { result = myCFileCopy(fifo.constData()); });
    const bool wrote = write(writer, before.constData(), before.size()) == before.size();
    const bool grew = wrote && waitForSize(output, block.size() + before.size());
    QCOMPARE(myCFileStop(), 0);
    // The writer stays open: without the flag the copy would wait for ever.
    QCOMPARE(write(writer, inFlight.constData(), inFlight.size()), inFlight.size());
    copy.join();
    close(writer);
    QVERIFY(grew);
    QCOMPARE(result, RAVELOX_ERR_COPY_STOPPED);
    QCOMPARE(MergeFixture::descriptorOf(output), -1);
    QCOMPARE(MergeFixture::descriptorOf(fifo), -1);
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::readFile(output), block + before + inFlight);
}

// A stop belongs to the merge it was asked in: the next open clears it,
// whether the stop ended a copy or came when none ran.
void EngineStopTest::openAfterAStopCopiesAgain() {
    MergeFixture files;
    const QByteArray first = files.path("first.mrg");
    const QByteArray second = files.path("second.mrg");
    const QByteArray input = files.writeFile("in.bin", MergeFixture::patternBytes(5000));

    QCOMPARE(myCFileOpen(first.constData(), 0, 0), 0);
    QCOMPARE(myCFileStop(), 0);
    QCOMPARE(myCFileCopy(input.constData()), RAVELOX_ERR_COPY_STOPPED);
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(myCFileStop(), 0);

    QCOMPARE(myCFileOpen(second.constData(), 1, 0), 0);
    QCOMPARE(myCFileCopy(input.constData()), 0);
    QCOMPARE(myCFileCopy(input.constData()), 0);
    QCOMPARE(myCFileClose(), 0);
    const QByteArray record =
        MergeFixture::separatorBlock(1, input) + MergeFixture::readFile(input);
    QCOMPARE(MergeFixture::readFile(second), record + record);
}

QTEST_GUILESS_MAIN(EngineStopTest)
#include "EngineStopTest.moc"
