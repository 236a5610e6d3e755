// FIFOs as inputs and outputs: like cat, the engine waits for the program
// at the other end, while other devices open and copy at once.
#include "ChildRun.h"
#include "MergeFixture.h"

#include "Ravelox.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

QByteArray readToEnd(int fd) {
    QByteArray bytes;
    char chunk[4096];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) {
        bytes.append(chunk, n);
    }
    return bytes;
}

} // namespace

class EngineFifoTest : public QObject {
    Q_OBJECT

private slots:
    void inputWaitsForItsWriter_data();
    void inputWaitsForItsWriter();
    void inputWithoutWriterWaitsUntilTheProcessEnds();
    void deviceInputIsCopiedAtOnce();
    void outputWaitsForItsReader();
};

void EngineFifoTest::inputWaitsForItsWriter_data() {
    QTest::addColumn<QByteArray>("contents");
    // More than a FIFO holds, so that the writer also waits for the copy.
    QTest::newRow("a writer that writes") << MergeFixture::patternBytes(200000);
    QTest::newRow("a writer that writes nothing") << QByteArray();
}

// The writer comes a second after the copy started; the copy takes what it
// writes and ends when it closes.
void EngineFifoTest::inputWaitsForItsWriter() {
    QFETCH(QByteArray, contents);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray fifo = files.path("fifo");
    QVERIFY(mkfifo(fifo.constData(), 0600) == 0);
    std::atomic<bool> writerClosing = false;
    std::thread writer([&] {
        std::this_thread::sleep_for(1s);
        const int fd = open(fifo.constData(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            qsizetype done = 0;
            while (done < contents.size()) {
                const ssize_t n = write(fd, contents.constData() + done, contents.size() - done);
                if (n <= 0) {
                    break;
                }
                done += n;
            }
            writerClosing = true;
            close(fd);
        }
    });

    QCOMPARE(myCFileOpen(output.constData(), 2, 0), 0);
    const int16_t result = myCFileCopy(fifo.constData());
    const bool writerWasClosing = writerClosing;
    writer.join();
    QCOMPARE(result, 0);
    QVERIFY2(writerWasClosing, "the copy ended before its writer did");
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::readFile(output), MergeFixture::separatorBlock(2, fifo) + contents);
}

// Nobody ever writes: the copy waits, it does not take the FIFO for empty,
// and the end of its process ends the wait. The copy runs in a child, which
// the test ends.
void EngineFifoTest::inputWithoutWriterWaitsUntilTheProcessEnds() {
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray fifo = files.path("fifo");
    QVERIFY(mkfifo(fifo.constData(), 0600) == 0);
    struct Results {
        int16_t open = 0;
        int16_t copy = 0;
    };
    ChildRun<Results> child(20, [&] {
        Results results;
        results.open = myCFileOpen(output.constData(), 2, 0);
        results.copy = myCFileCopy(fifo.constData());
        return results;
    });

    const int answered = child.pollReport(1500);
    int status = 0;
    const pid_t early = child.wait(WNOHANG, status);
    kill(child.pid(), SIGTERM);
    const pid_t ended = early == 0 ? child.wait(0, status) : early;
    QCOMPARE(answered, 0);
    QCOMPARE(early, 0);
    QCOMPARE(ended, child.pid());
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    // The wait comes before the separator: nothing was written for the FIFO.
    QCOMPARE(MergeFixture::readFile(output), QByteArray());
}

// A device never waits for a writer: /dev/null reads its end at once.
void EngineFifoTest::deviceInputIsCopiedAtOnce() {
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    QCOMPARE(myCFileOpen(output.constData(), 2, 0), 0);
    alarm(20);
    const int16_t result = myCFileCopy("/dev/null");
    alarm(0);
    QCOMPARE(result, 0);
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::readFile(output), MergeFixture::separatorBlock(2, "/dev/null"));
}

// A FIFO output that nobody reads yet: the open waits for its reader, which
// comes half a second later and gets the whole merge.
void EngineFifoTest::outputWaitsForItsReader() {
    MergeFixture files;
    const QByteArray fifo = files.path("out.fifo");
    const QByteArray input = files.writeFile("in.bin", MergeFixture::patternBytes(100000));
    QVERIFY(mkfifo(fifo.constData(), 0600) == 0);
    std::atomic<bool> readerOpening = false;
    QByteArray got;
    std::thread reader([&] {
        std::this_thread::sleep_for(500ms);
        readerOpening = true;
        const int fd = open(fifo.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            got = readToEnd(fd);
            close(fd);
        }
    });

    const int16_t opened = myCFileOpen(fifo.constData(), 1, 1);
    const bool readerWasOpening = readerOpening;
    const int16_t copied = opened == 0 ? myCFileCopy(input.constData()) : 1;
    const int16_t closed = myCFileClose();
    // Without the engine's writer, the reader's open returns only for ours.
    for (int tries = 0; opened != 0 && tries < 1000; ++tries) {
        const int fd = open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    reader.join();
    QCOMPARE(opened, 0);
    QVERIFY2(readerWasOpening, "the open did not wait for the reader");
    QCOMPARE(copied, 0);
    QCOMPARE(closed, 0);
    QCOMPARE(got, MergeFixture::separatorBlock(1, input) + MergeFixture::readFile(input));
}

QTEST_GUILESS_MAIN(EngineFifoTest)
#include "EngineFifoTest.moc"
