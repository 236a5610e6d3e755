// The engine's objects linked with wrapped file calls: every file call of a
// merge fails in turn, and the engine must report it with the right code,
// keep what it wrote, leave a usable state and leak no descriptor.
#include "FileCallFaults.h"
#include "FileSizeLimit.h"
#include "MergeFixture.h"
#include "MergeScenario.h"

#include "Ravelox.h"

#include <QTest>

#include <errno.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using Call = FileCallFaults::Call;
using Misbehaviour = FileCallFaults::Misbehaviour;

namespace {

enum class OutputKind { New, Replaced, ReplacedEmpty, Fifo, Device };

} // namespace

Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Misbehaviour)
Q_DECLARE_METATYPE(OutputKind)

namespace {

int16_t watched(const std::function<int16_t()> &call) {
    FileCallFaults::watch(true);
    int16_t result = call();
    FileCallFaults::watch(false);
    return result;
}

// Where in the merge the misbehaving call came.
struct FaultPlace {
    int step = -1;
    bool onOutput = false;
    bool afterReads = false; // at the end of a copy, once its input was read
};

// The scenario's last step, after the open and the two copies.
constexpr int kCloseStep = 3;

// The code that a misbehaving call gives at the given place in the merge.
int16_t expectedCode(const FaultPlace &place, Call call, Misbehaviour how, int error) {
    if (call == Call::Close) {
        // Only the output's own close can lose what was written.
        return place.step == kCloseStep && place.onOutput ? RAVELOX_ERR_CLOSE_FAILED : 0;
    }
    if (how == Misbehaviour::Interrupt || (call == Call::Flock && error != EWOULDBLOCK)) {
        return 0; // retried, or not worth failing for
    }
    if (place.step == 0) {
        return -11;
    }
    if (call == Call::Fstat && place.afterReads) {
        return place.onOutput ? -24 : -23; // the copy cannot be vouched for
    }
    switch (call) {
    case Call::Read:
        return -23;
    case Call::Write:
        return how == Misbehaviour::ShortWrite ? -25 : -24;
    default:
        return -22;
    }
}

bool closesOutput(int16_t code) {
    return code == -11 || code == -23 || code == -24 || code == -25;
}

int errorFor(Call call) {
    switch (call) {
    case Call::Flock:
        return EWOULDBLOCK;
    case Call::Write:
        return ENOSPC;
    default:
        return EIO;
    }
}

// A path of exactly length bytes to a file in files, padded with slashes.
QByteArray pathOfLength(const MergeFixture &files, int length, const QByteArray &contents) {
    const QByteArray path = files.writeFile("in.bin", contents);
    const qsizetype slash = path.lastIndexOf('/');
    return path.left(slash) + QByteArray(length - path.size(), '/') + path.mid(slash);
}

} // namespace

class EngineFaultTest : public QObject {
    Q_OBJECT

private slots:
    void eachFileCallMisbehaving_data();
    void eachFileCallMisbehaving();
    void outputAsInputWithoutLocks_data();
    void outputAsInputWithoutLocks();
    void chunking_data();
    void chunking();
    void inputGrowsDuringItsCopy_data();
    void inputGrowsDuringItsCopy();
    void kernelFileAsksItsFileSystemOnce();
    void truncation_data();
    void truncation();
    void callsOfOneCopy_data();
    void callsOfOneCopy();
    void whatTheLastCopyWrote_data();
    void whatTheLastCopyWrote();
    void outputStateTheSystemCannotTell();
    void cleanup() { FileCallFaults::reset(); }
};

void EngineFaultTest::eachFileCallMisbehaving_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<Misbehaviour>("how");
    QTest::addColumn<int>("error");

    MergeFixture files;
    const MergeScenario merge(files);
    FileCallFaults::reset();
    for (const auto &step : merge.steps()) {
        watched(step);
    }
    for (Call call : FileCallFaults::kCalls) {
        const char *name = FileCallFaults::name(call);
        for (int nth = 1; nth <= FileCallFaults::calls(call); ++nth) {
            QTest::addRow("%s %d fails", name, nth)
                << call << nth << Misbehaviour::Fail << errorFor(call);
            if (call == Call::Flock) {
                QTest::addRow("%s %d unsupported", name, nth)
                    << call << nth << Misbehaviour::Fail << ENOLCK;
            }
            if (call == Call::Read || call == Call::Write) {
                QTest::addRow("%s %d interrupted", name, nth)
                    << call << nth << Misbehaviour::Interrupt << EINTR;
            }
            if (call == Call::Write) {
                QTest::addRow("%s %d short", name, nth)
                    << call << nth << Misbehaviour::ShortWrite << 0;
            }
        }
    }
    FileCallFaults::reset();
}

void EngineFaultTest::eachFileCallMisbehaving() {
    QFETCH(Call, call);
    QFETCH(int, nth);
    QFETCH(Misbehaviour, how);
    QFETCH(int, error);
    MergeFixture files;
    const MergeScenario merge(files);
    const int descriptorsBefore = MergeFixture::openDescriptorCount();

    FileCallFaults::reset(call, nth, how, error);
    QList<int16_t> results;
    int faultedStep = -1;
    int readsBeforeFaultedStep = 0;
    int outputFd = -1;
    bool decoyPlaced = false;
    const auto steps = merge.steps();
    for (int step = 0; step < steps.size(); ++step) {
        const int readsBefore = FileCallFaults::calls(Call::Read);
        results << watched(steps[step]);
        if (step == 0) {
            outputFd = MergeFixture::descriptorOf(merge.output);
        }
        if (faultedStep < 0 && FileCallFaults::fired()) {
            faultedStep = step;
            readsBeforeFaultedStep = readsBefore;
            // The engine may have let go of its output: a later call must not
            // touch whatever gets that descriptor number next.
            if (outputFd >= 0 && step + 1 < steps.size() &&
                MergeFixture::descriptorOf(merge.output) == -1) {
                MergeFixture::occupyDescriptor(outputFd);
                decoyPlaced = true;
            }
        }
    }
    QVERIFY2(faultedStep >= 0, "the chosen call was never made");

    const FaultPlace place{faultedStep, FileCallFaults::firedDescriptor() == outputFd,
                           FileCallFaults::readsBeforeFiring() > readsBeforeFaultedStep};
    const int16_t code = expectedCode(place, call, how, error);
    QList<int16_t> expected;
    for (int step = 0; step < steps.size(); ++step) {
        const bool isCopy = step == 1 || step == 2;
        if (step < faultedStep) {
            expected << 0;
        } else if (step == faultedStep) {
            expected << code;
        } else {
            expected << (isCopy && closesOutput(code) ? -21 : 0);
        }
    }
    QCOMPARE(results, expected);

    const QByteArray whole = merge.record(1) + merge.record(2);
    QByteArray contents = whole;
    if (code == -11) {
        contents = MergeScenario::kEarlier;
    } else if (code == -22) {
        contents = merge.record(faultedStep == 1 ? 2 : 1);
    } else if (code != 0) {
        contents = whole.left(FileCallFaults::bytesWritten());
    }
    QCOMPARE(MergeFixture::readFile(merge.output), contents);
    QCOMPARE(decoyPlaced, closesOutput(code) && code != -11);
    if (decoyPlaced) {
        QVERIFY(MergeFixture::holdsDevNull(outputFd));
        close(outputFd);
    }
    QCOMPARE(MergeFixture::openDescriptorCount(), descriptorsBefore);
}

void EngineFaultTest::outputAsInputWithoutLocks_data() {
    QTest::addColumn<bool>("hardLink");
    QTest::newRow("the output itself") << false;
    QTest::newRow("a hard link to the output") << true;
}

// On a file system without locks the output is still known by its identity,
// under any name; copying it into itself would never reach its end.
void EngineFaultTest::outputAsInputWithoutLocks() {
    QFETCH(bool, hardLink);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray first = files.writeFile("first", "first");
    const QByteArray alias = hardLink ? files.path("alias") : output;
    const FileSizeLimit limit(1 << 20);
    QCOMPARE(myCFileOpen(output.constData(), 2, 0), 0);
    if (hardLink) {
        QVERIFY(link(output.constData(), alias.constData()) == 0);
    }

    FileCallFaults::reset(Call::Flock, FileCallFaults::kEveryCall, Misbehaviour::Fail, ENOLCK);
    QCOMPARE(watched([&] { return myCFileCopy(first.constData()); }), 0);
    QCOMPARE(watched([&] { return myCFileCopy(alias.constData()); }), -22);
    QVERIFY(FileCallFaults::fired());
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::readFile(output), MergeFixture::separatorBlock(2, first) + "first");
}

void EngineFaultTest::chunking_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pathLength"); // 0: an ordinary path
    QTest::addColumn<QList<int>>("writes");
    QTest::addColumn<QList<int>>("reads");

    QTest::newRow("mode 0, empty") << 0 << 0 << 0 << QList<int>{} << QList<int>{2048};
    QTest::newRow("mode 0, 2048 bytes")
        << 0 << 2048 << 0 << QList<int>{2048} << QList<int>{2048, 2048};
    QTest::newRow("mode 0, 2049 bytes")
        << 0 << 2049 << 0 << QList<int>{2048, 1} << QList<int>{2048, 1, 2048};
    QTest::newRow("mode 2, 4097 bytes")
        << 2 << 4097 << 0 << QList<int>{36, 2048, 2048, 1} << QList<int>{2048, 2048, 1, 2048};
    QTest::newRow("mode 1, empty") << 1 << 0 << 100 << QList<int>{34, 100, 36} << QList<int>{2048};
    QTest::newRow("mode 1, 2047-byte path")
        << 1 << 5 << 2047 << QList<int>{34, 2047, 36, 5} << QList<int>{5, 2048};
    QTest::newRow("mode 1, 2048-byte path")
        << 1 << 5 << 2048 << QList<int>{34, 2048, 36, 5} << QList<int>{5, 2048};
    QTest::newRow("mode 1, 3000-byte path")
        << 1 << 5 << 3000 << QList<int>{34, 3000, 36, 5} << QList<int>{5, 2048};
}

// At most 2048 bytes per read, and no more than the input's rest, each chunk
// in one write, each separator text and the path in one write, however long
// the path. The read after the last byte asks for a whole chunk: it finds the
// end, or bytes that the input gained since its open.
void EngineFaultTest::chunking() {
    QFETCH(int, mode);
    QFETCH(int, size);
    QFETCH(int, pathLength);
    QFETCH(QList<int>, writes);
    QFETCH(QList<int>, reads);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray contents = MergeFixture::patternBytes(size);
    const QByteArray input = pathLength > 0 ? pathOfLength(files, pathLength, contents)
                                            : files.writeFile("in.bin", contents);
    QCOMPARE(myCFileOpen(output.constData(), static_cast<int16_t>(mode), 0), 0);

    FileCallFaults::reset();
    QCOMPARE(watched([&] { return myCFileCopy(input.constData()); }), 0);
    QCOMPARE(FileCallFaults::writeRequests(), writes);
    QCOMPARE(FileCallFaults::readRequests(), reads);
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::readFile(output), MergeFixture::separatorBlock(mode, input) + contents);
}

void EngineFaultTest::inputGrowsDuringItsCopy_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("growsAtRead");
    QTest::newRow("empty, mode 1") << 1 << 0 << 1;
    QTest::newRow("empty, mode 2") << 2 << 0 << 1;
    QTest::newRow("3000 bytes, before the first read") << 0 << 3000 << 1;
    QTest::newRow("3000 bytes, before the rest") << 1 << 3000 << 2;
    QTest::newRow("3000 bytes, before the read of its end") << 2 << 3000 << 3;
    QTest::newRow("4096 bytes, before the read of its end") << 0 << 4096 << 3;
}

// Another program appends to the input while it is copied: the copy takes
// the input as it was when opened and fails with the first byte past it,
// before that read's chunk is written.
void EngineFaultTest::inputGrowsDuringItsCopy() {
    QFETCH(int, mode);
    QFETCH(int, size);
    QFETCH(int, growsAtRead);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray contents = MergeFixture::patternBytes(size);
    const QByteArray input = files.writeFile("in.bin", contents);
    const int descriptorsBefore = MergeFixture::openDescriptorCount();
    QCOMPARE(myCFileOpen(output.constData(), static_cast<int16_t>(mode), 0), 0);

    FileCallFaults::reset(Call::Read, growsAtRead, Misbehaviour::Grow);
    FileCallFaults::growBy(input, QByteArray(5000, 'g'));
    QCOMPARE(watched([&] { return myCFileCopy(input.constData()); }), -23);
    QVERIFY(FileCallFaults::fired());
    for (int count : FileCallFaults::readRequests()) {
        QVERIFY(count > 0 && count <= 2048);
    }
    QCOMPARE(MergeFixture::openDescriptorCount(), descriptorsBefore);
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::readFile(output), MergeFixture::separatorBlock(mode, input) + contents);
}

void EngineFaultTest::truncation_data() {
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<int>("overwrite");
    QTest::addColumn<int>("truncations");
    QTest::newRow("a new file") << OutputKind::New << 0 << 0;
    QTest::newRow("a new file, overwrite allowed") << OutputKind::New << 1 << 0;
    QTest::newRow("a replaced file") << OutputKind::Replaced << 1 << 1;
    QTest::newRow("a replaced empty file") << OutputKind::ReplacedEmpty << 1 << 1;
    QTest::newRow("a FIFO") << OutputKind::Fifo << 1 << 0;
    QTest::newRow("a device") << OutputKind::Device << 1 << 0;
}

// Only a file that was there before the open is emptied, whatever size it
// had: a new one is left as made, and what is not a regular file cannot be.
void EngineFaultTest::truncation() {
    QFETCH(OutputKind, kind);
    QFETCH(int, overwrite);
    QFETCH(int, truncations);
    MergeFixture files;
    const QByteArray input = files.writeFile("in.txt", "data");
    QByteArray output = files.path("out.mrg");
    int reader = -1;
    switch (kind) {
    case OutputKind::New:
        break;
    case OutputKind::Replaced:
        files.writeFile("out.mrg", "an earlier merge");
        break;
    case OutputKind::ReplacedEmpty:
        files.writeFile("out.mrg", {});
        break;
    case OutputKind::Fifo:
        QVERIFY(mkfifo(output.constData(), 0600) == 0);
        reader = open(output.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        break;
    case OutputKind::Device:
        output = "/dev/null";
        break;
    }

    FileCallFaults::reset();
    QCOMPARE(watched([&] { return myCFileOpen(output.constData(), 0, overwrite); }), 0);
    QCOMPARE(FileCallFaults::calls(Call::Ftruncate), truncations);
    QCOMPARE(myCFileCopy(input.constData()), 0);
    QCOMPARE(myCFileClose(), 0);
    if (reader >= 0) {
        char got[16] = {};
        QCOMPARE(read(reader, got, sizeof got), 4);
        QCOMPARE(QByteArray(got), "data");
        close(reader);
    } else if (kind != OutputKind::Device) {
        QCOMPARE(MergeFixture::readFile(output), "data");
    }
}

// A file of /proc occupies no blocks and reports a size of 0, yet delivers
// a text: once its bytes pass that size, its file system is asked once
// whether it makes its contents up, and the copy goes on.
void EngineFaultTest::kernelFileAsksItsFileSystemOnce() {
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    QCOMPARE(myCFileOpen(output.constData(), 0, 0), 0);
    FileCallFaults::reset();
    QCOMPARE(watched([&] { return myCFileCopy("/proc/self/status"); }), 0);
    QCOMPARE(FileCallFaults::calls(Call::Fstatfs), 1);
    QCOMPARE(myCFileClose(), 0);
    QVERIFY(MergeFixture::readFile(output).startsWith("Name:"));
}

void EngineFaultTest::callsOfOneCopy_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QList<int>>("expected");
    // open, flock, fstat, fcntl, ftruncate, read, write, close, fstatfs
    const QByteArray kibibyte = MergeFixture::patternBytes(1024);
    QTest::newRow("mode 0") << 0 << kibibyte << QList<int>{1, 1, 3, 0, 0, 2, 1, 1, 0};
    QTest::newRow("mode 1") << 1 << kibibyte << QList<int>{1, 1, 3, 0, 0, 2, 4, 1, 0};
    // An empty file occupies no blocks, as the kernel's own files do; it
    // delivers what its size says, so nobody asks its file system.
    QTest::newRow("empty, mode 0") << 0 << QByteArray() << QList<int>{1, 1, 3, 0, 0, 1, 0, 1, 0};
    QTest::newRow("empty, mode 1") << 1 << QByteArray() << QList<int>{1, 1, 3, 0, 0, 1, 3, 1, 0};
}

// What each copy of a small regular file costs: the input is opened, looked
// at, locked, read to its end, looked at again and closed; the output is
// looked at once, at the end, since each copy starts from the size that the
// one before left.
void EngineFaultTest::callsOfOneCopy() {
    QFETCH(int, mode);
    QFETCH(QByteArray, contents);
    QFETCH(QList<int>, expected);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray input = files.writeFile("in.bin", contents);
    QCOMPARE(myCFileOpen(output.constData(), static_cast<int16_t>(mode), 0), 0);
    const int outputFd = MergeFixture::descriptorOf(output);

    for (int copy = 1; copy <= 2; ++copy) {
        FileCallFaults::reset();
        QCOMPARE(watched([&] { return myCFileCopy(input.constData()); }), 0);
        QList<int> calls;
        for (Call call : FileCallFaults::kCalls) {
            calls << FileCallFaults::calls(call);
        }
        QCOMPARE(calls, expected);
        QCOMPARE(FileCallFaults::callsOn(Call::Fstat, outputFd), 1);
    }
    QCOMPARE(myCFileClose(), 0);
}

void EngineFaultTest::whatTheLastCopyWrote_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("write"); // the write that misbehaves, from 1; 0: none
    QTest::addColumn<Misbehaviour>("how");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("wroteInput");
    const auto none = Misbehaviour::None;
    QTest::newRow("a whole copy") << 2 << 3000 << 0 << none << 0 << true;
    QTest::newRow("an empty input, its block alone") << 2 << 0 << 0 << none << 0 << false;
    QTest::newRow("stopped after the separator block")
        << 2 << 3000 << 1 << Misbehaviour::Stop << -26 << false;
    QTest::newRow("stopped after the first chunk")
        << 2 << 3000 << 2 << Misbehaviour::Stop << -26 << true;
    QTest::newRow("stopped after the first chunk, no block")
        << 0 << 3000 << 1 << Misbehaviour::Stop << -26 << true;
    QTest::newRow("the block's write failed")
        << 2 << 3000 << 1 << Misbehaviour::Fail << -24 << false;
    QTest::newRow("the first chunk's write failed")
        << 2 << 3000 << 2 << Misbehaviour::Fail << -24 << false;
    QTest::newRow("the first chunk written short")
        << 2 << 3000 << 2 << Misbehaviour::ShortWrite << -25 << true;
}

// Whether the last copy wrote any of its input's bytes, told also once a
// failed or stopped copy closed the output; a separator block alone is none.
void EngineFaultTest::whatTheLastCopyWrote() {
    QFETCH(int, mode);
    QFETCH(int, size);
    QFETCH(int, write);
    QFETCH(Misbehaviour, how);
    QFETCH(int, code);
    QFETCH(bool, wroteInput);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray earlier = files.writeFile("earlier.bin", "earlier");
    const QByteArray input = files.writeFile("in.bin", MergeFixture::patternBytes(size));
    QCOMPARE(myCFileOpen(output.constData(), static_cast<int16_t>(mode), 0), 0);
    QCOMPARE(myCFileCopy(earlier.constData()), 0);

    FileCallFaults::reset(Call::Write, write, how, ENOSPC);
    QCOMPARE(watched([&] { return myCFileCopy(input.constData()); }), code);
    RaveloxOutputState state;
    QCOMPARE(myCFileOutputState(&state), code == 0 ? RAVELOX_OK : RAVELOX_ERR_STATE_NOT_OPEN);
    QCOMPARE(state.lastCopyWroteInput != 0, wroteInput);
    const qint64 written = MergeFixture::readFile(output).size();
    QCOMPARE(static_cast<qint64>(state.size), code == 0 ? written : 0);
    QCOMPARE(myCFileClose(), 0);
    // The next open starts afresh.
    QCOMPARE(myCFileOpen(output.constData(), 0, 1), 0);
    QCOMPARE(myCFileOutputState(&state), RAVELOX_OK);
    QCOMPARE(state.lastCopyWroteInput, 0);
    QCOMPARE(myCFileClose(), 0);
}

// An output whose state the system cannot give is still open: the state
// says so apart from an output that is closed, and the copies go on.
void EngineFaultTest::outputStateTheSystemCannotTell() {
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    QCOMPARE(myCFileOpen(output.constData(), 0, 0), 0);
    FileCallFaults::reset(Call::Fstat, 1, Misbehaviour::Fail, EIO);
    RaveloxOutputState state;
    QCOMPARE(watched([&] { return myCFileOutputState(&state); }), RAVELOX_ERR_STATE_UNKNOWN);
    QVERIFY(FileCallFaults::fired());
    QCOMPARE(state.inode, uint64_t{0});
    QCOMPARE(myCFileCopy("/dev/null"), 0);
    QCOMPARE(myCFileClose(), 0);
}

QTEST_GUILESS_MAIN(EngineFaultTest)
#include "EngineFaultTest.moc"
