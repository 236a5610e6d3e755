// The merge engine as the program loads it: the real libRavelox.so, its byte
// layout, its refusals and its state from one call to the next.
#include "ChildRun.h"
#include "FileSizeLimit.h"
#include "MergeFixture.h"

#include "Ravelox.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drives the merge engine through its three calls, open, copy and close, and compares both the
// returned codes and the bytes left on disk. The engine keeps a single current output between
// calls, so the order matters: a copy without an open output gives -21, while a close gives 0 even
// then. Each test builds its files in a MergeFixture and works out the expected bytes as a
// separator block followed by the input's contents. Faults that need a resource limit run in a
// child process, which sends its results back as a struct for the test to check.
enum class RefusedInput { Missing, Directory, Output, SymlinkToOutput, HardLinkToOutput, Locked };
enum class UnsizedInput { ProcFile, SysFile, FifoWithData };

// Follows symlinks and gives 0 when the path cannot be examined, so a result of 0 means there is
// no inode to compare with.
ino_t inodeOf(const QByteArray &path) {
    struct stat st {};
    return stat(path.constData(), &st) == 0 ? st.st_ino : 0;
}

// What a copy that fails part-way leaves behind, seen from a child process.
struct FaultOutcome {
    // The engine's results in these tests are 0 or negative, so 1 marks a call that was not made.
    // With the two flags false as well, an outcome that was never filled in fails the checks.
    int16_t copy = 1;
    int16_t copyAfter = 1;
    int16_t close = 1;
    bool outputClosed = false;
    bool staleDescriptorUntouched = false;
};

// Runs the faulty copy in a child, so that resource limits and the engine's
// state stay there.
FaultOutcome copyInChild(const QByteArray &output, int mode, const QByteArray &input,
                         rlim_t fileSizeLimit, const QByteArray &laterInput) {
    ChildRun<FaultOutcome> child(20, [&] {
        FaultOutcome outcome;
        // Overwrite is 1 because /dev/full already exists, and an existing output is refused with
        // 0. If the open fails, the outcome keeps its unset values.
        if (myCFileOpen(output.constData(), static_cast<int16_t>(mode), 1) == 0) {
            // The number has to be read while the output is open; after the failing copy there is
            // no descriptor left to look up.
            int outputFd = MergeFixture::descriptorOf(output);
            {
                // The inner block keeps the limit's lifetime to the faulty copy alone, apart from
                // the later copy and close.
                const FileSizeLimit limit(fileSizeLimit);
                outcome.copy = myCFileCopy(input.constData());
            }
            outcome.outputClosed = MergeFixture::descriptorOf(output) == -1;
            // Puts /dev/null on the number the engine has just given up. If the engine still
            // remembered that number, the next copy or close would act on this descriptor, and the
            // check after them would show it. It must come after the outputClosed test, which
            // needs the number as the engine left it.
            MergeFixture::occupyDescriptor(outputFd);
            outcome.copyAfter = myCFileCopy(laterInput.constData());
            outcome.close = myCFileClose();
            outcome.staleDescriptorUntouched = MergeFixture::holdsDevNull(outputFd);
        }
        return outcome;
    });
    // A child that did not report leaves the copy's result unset (1).
    return child.outcome().value_or(FaultOutcome{});
}

} // namespace

// QTest::addColumn and QFETCH need the enums known as metatypes, and the macro has to stand at
// global scope, outside the namespace.
Q_DECLARE_METATYPE(RefusedInput)
Q_DECLARE_METATYPE(UnsizedInput)

class EngineMergeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first, then calls the slot of the same name once for
    // each row it added. Column names and types must match the QFETCH lines there.
    void separatorBlocks_data();
    void separatorBlocks();
    void overwrite_data();
    void overwrite();
    void onlyLowSixteenBitsCount_data();
    void onlyLowSixteenBitsCount();
    void refusedInput_data();
    void refusedInput();
    void inputWithoutTrueSize_data();
    void inputWithoutTrueSize();
    void secondOutput_data();
    void secondOutput();
    void closedOutputIsNeverTouchedAgain();
    void realFault_data();
    void realFault();
};

void EngineMergeTest::separatorBlocks_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArrayList>("inputs");

    // Mixes a CRLF with an unfinished last line, so that any line-end conversion or added final
    // break would change the compared bytes.
    const QByteArray text = "first line\r\nlast line without a break";
    const QByteArray binary = MergeFixture::patternBytes(700);
    const QByteArrayList two{text, binary};
    QTest::newRow("mode 0, two inputs") << 0 << two;
    QTest::newRow("mode 1, one input") << 1 << QByteArrayList{text};
    QTest::newRow("mode 1, two inputs") << 1 << two;
    QTest::newRow("mode 2, two inputs") << 2 << two;
    QTest::newRow("mode -1") << -1 << two;
    QTest::newRow("mode 3") << 3 << two;
    // -32768 and 32767 are the ends of int16_t, so the cast in the test passes them on unchanged.
    QTest::newRow("mode -32768") << -32768 << two;
    QTest::newRow("mode 32767") << 32767 << two;
    QTest::newRow("mode 0, empty input") << 0 << QByteArrayList{text, {}, text};
    // The list holds one input of zero bytes, so its separator block is still expected. In the
    // \"no input\" row the list itself is empty and so is the expected output.
    QTest::newRow("mode 1, empty input") << 1 << QByteArrayList{{}};
    QTest::newRow("mode 2, empty input") << 2 << QByteArrayList{{}, text};
    QTest::newRow("mode 1, no input") << 1 << QByteArrayList{};
    // The engine copies in chunks of 2048 bytes. This row fills one chunk exactly, the next needs
    // a second chunk for a single byte, and 5000 bytes make 2048 + 2048 + 904. The text after the
    // first two shows that the following block starts in the right place.
    QTest::newRow("mode 2, 2048 bytes")
        << 2 << QByteArrayList{MergeFixture::patternBytes(2048), text};
    QTest::newRow("mode 1, 2049 bytes")
        << 1 << QByteArrayList{MergeFixture::patternBytes(2049), text};
    QTest::newRow("mode 0, 5000 bytes") << 0 << QByteArrayList{MergeFixture::patternBytes(5000)};
}

void EngineMergeTest::separatorBlocks() {
    QFETCH(int, mode);
    QFETCH(QByteArrayList, inputs);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");

    QCOMPARE(myCFileOpen(output.constData(), static_cast<int16_t>(mode), 0), 0);
    QByteArray expected;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        // The index gives each input a path of its own. The path goes into separatorBlock, so the
        // expected block is built from the same name the engine receives.
        const QByteArray input = files.writeFile(QStringLiteral("in %1.txt").arg(i), inputs[i]);
        QCOMPARE(myCFileCopy(input.constData()), 0);
        expected += MergeFixture::separatorBlock(mode, input) + inputs[i];
    }
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::readFile(output), expected);
}

void EngineMergeTest::overwrite_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("heldByAnother");
    QTest::addColumn<int>("overwrite");
    QTest::addColumn<int>("result");

    QTest::newRow("new file, overwrite 0") << "out.mrg" << false << false << 0 << 0;
    QTest::newRow("new file, overwrite 1") << "out.mrg" << false << false << 1 << 0;
    QTest::newRow("existing, overwrite 0") << "out.mrg" << true << false << 0 << -11;
    QTest::newRow("existing, overwrite 1") << "out.mrg" << true << false << 1 << 0;
    QTest::newRow("existing, overwrite -1") << "out.mrg" << true << false << -1 << 0;
    // 256 is 0x0100 and -32768 is 0x8000: both have a zero low byte, so an engine that looked only
    // at the low eight bits would take them for 0 and refuse.
    QTest::newRow("existing, overwrite 256") << "out.mrg" << true << false << 256 << 0;
    QTest::newRow("existing, overwrite -32768") << "out.mrg" << true << false << -32768 << 0;
    QTest::newRow("held by another, overwrite 0") << "out.mrg" << true << true << 0 << -11;
    // Permission to overwrite does not override a lock: the open is still refused and the earlier
    // contents must survive.
    QTest::newRow("held by another, overwrite 1") << "out.mrg" << true << true << 1 << -11;
    QTest::newRow("missing folder") << "missing/out.mrg" << false << false << 1 << -11;
}

void EngineMergeTest::overwrite() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(bool, heldByAnother);
    QFETCH(int, overwrite);
    QFETCH(int, result);
    MergeFixture files;
    const QByteArray earlier = "contents of an earlier merge\n";
    const QByteArray output = exists ? files.writeFile(name, earlier) : files.path(name);
    // Taken before the open, so that it identifies the earlier file and not whatever the engine
    // leaves under the name.
    const ino_t inode = inodeOf(output);
    int holder = -1;
    if (heldByAnother) {
        // Opened without O_TRUNC, so the earlier contents stay. A flock belongs to the open file
        // description, so this lock conflicts with one the engine asks for through its own open,
        // even within the same process.
        holder = open(output.constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(holder >= 0 && flock(holder, LOCK_EX) == 0);
    }
    const QByteArray input = files.writeFile("in.txt", "new contents");

    QCOMPARE(myCFileOpen(output.constData(), 2, static_cast<int16_t>(overwrite)), result);
    if (result == 0) {
        QCOMPARE(myCFileCopy(input.constData()), 0);
        QCOMPARE(myCFileClose(), 0);
        QCOMPARE(MergeFixture::readFile(output),
                 MergeFixture::separatorBlock(2, input) + "new contents");
        // An existing output is emptied and reused, not replaced by a new file under the same
        // name; other hard links to it therefore see the merge too.
        if (exists) {
            QCOMPARE(inodeOf(output), inode);
        }
    } else {
        // A refused open leaves no output behind it: the copy gives -21 and the close still gives
        // 0. The unchanged contents show that the refusal comes before the file is emptied.
        QCOMPARE(myCFileCopy(input.constData()), -21);
        QCOMPARE(myCFileClose(), 0);
        QCOMPARE(MergeFixture::readFile(output), exists ? earlier : QByteArray());
        // A missing file and an empty one both compare equal to an empty array above, so existence
        // is checked separately.
        QCOMPARE(QFile::exists(QFile::decodeName(output)), exists);
    }
    if (holder >= 0) {
        close(holder);
    }
}

void EngineMergeTest::onlyLowSixteenBitsCount_data() {
    QTest::addColumn<int>("wideMode");
    QTest::addColumn<int>("wideOverwrite");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("mode");

    // Only the low half counts: 0x10001 must act as mode 1 and 0x7fff0002 as mode 2. The last
    // column is the mode the separator is expected to show.
    QTest::newRow("mode 0x10001") << 0x10001 << 0 << false << 0 << 1;
    QTest::newRow("mode 0x7fff0002") << 0x7fff0002 << 0 << false << 0 << 2;
    QTest::newRow("mode 0xffff0001") << static_cast<int>(0xffff0001u) << 0 << false << 0 << 1;
    // The low half of 0x10000 is 0, so the existing file is refused although the whole value is
    // nonzero. 0x10001 has a low half of 1 and lets the overwrite through. The mode column is not
    // used in rows that are refused.
    QTest::newRow("overwrite 0x10000") << 1 << 0x10000 << true << -11 << 0;
    QTest::newRow("overwrite 0xffff0000") << 1 << static_cast<int>(0xffff0000u) << true << -11 << 0;
    QTest::newRow("overwrite 0x10001") << 1 << 0x10001 << true << 0 << 1;
}

// A caller may pass the 16-bit arguments in wider registers with garbage above
// them; the call goes through a pointer of that wider type on purpose.
void EngineMergeTest::onlyLowSixteenBitsCount() {
    QFETCH(int, wideMode);
    QFETCH(int, wideOverwrite);
    QFETCH(bool, exists);
    QFETCH(int, result);
    QFETCH(int, mode);
    MergeFixture files;
    const QByteArray output = exists ? files.writeFile("out.mrg", "kept") : files.path("out.mrg");
    const QByteArray input = files.writeFile("in.txt", "data");
    using WideOpen = int16_t (*)(const char *, int32_t, int32_t);
    // A direct call would convert the arguments to int16_t first and lose the upper bits under
    // test. The step through void (*)() is the form GCC accepts without a function cast warning.
    const auto wideOpen = reinterpret_cast<WideOpen>(reinterpret_cast<void (*)()>(&myCFileOpen));

    QCOMPARE(wideOpen(output.constData(), wideMode, wideOverwrite), result);
    QCOMPARE(myCFileCopy(input.constData()), result == 0 ? 0 : -21);
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::readFile(output),
             result == 0 ? MergeFixture::separatorBlock(mode, input) + "data" : "kept");
}

void EngineMergeTest::refusedInput_data() {
    QTest::addColumn<RefusedInput>("kind");
    QTest::newRow("missing") << RefusedInput::Missing;
    QTest::newRow("directory") << RefusedInput::Directory;
    QTest::newRow("the output itself") << RefusedInput::Output;
    QTest::newRow("symlink to the output") << RefusedInput::SymlinkToOutput;
    QTest::newRow("hard link to the output") << RefusedInput::HardLinkToOutput;
    QTest::newRow("held by a writer") << RefusedInput::Locked;
}

// A refused input adds nothing, and the merge goes on after it.
void EngineMergeTest::refusedInput() {
    QFETCH(RefusedInput, kind);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray first = files.writeFile("first.txt", "first\n");
    const QByteArray last = files.writeFile("last.txt", "last\n");
    // Only a name so far. The Missing case leaves it without a file, and the other cases create
    // something there or point the variable at the output.
    QByteArray refused = files.path("refused");
    int holder = -1;
    switch (kind) {
    case RefusedInput::Missing:
        break;
    case RefusedInput::Directory:
        QVERIFY(QDir().mkdir(QFile::decodeName(refused)));
        break;
    case RefusedInput::Output:
        refused = output;
        break;
    case RefusedInput::SymlinkToOutput:
        // The link dangles until the open creates the output, which symlink allows.
        QVERIFY(symlink(output.constData(), refused.constData()) == 0);
        break;
    case RefusedInput::HardLinkToOutput:
        break; // the output does not exist yet
    case RefusedInput::Locked:
        files.writeFile("refused", "being written elsewhere");
        // The exclusive lock stays held through the whole merge, since it lasts as long as this
        // descriptor does.
        holder = open(refused.constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(holder >= 0 && flock(holder, LOCK_EX) == 0);
        break;
    }

    // An engine that took its output for an input would copy it into itself
    // for ever; the limit makes that a failure instead.
    const FileSizeLimit limit(1 << 20);
    QCOMPARE(myCFileOpen(output.constData(), 1, 0), 0);
    // A hard link needs an existing file, so it can be made only after the open. Its path has
    // nothing in common with the output's, so comparing names would not reveal that both are one
    // file.
    if (kind == RefusedInput::HardLinkToOutput) {
        QVERIFY(link(output.constData(), refused.constData()) == 0);
    }
    QCOMPARE(myCFileCopy(first.constData()), 0);
    QCOMPARE(myCFileCopy(refused.constData()), -22);
    QCOMPARE(myCFileCopy(last.constData()), 0);
    QCOMPARE(myCFileClose(), 0);
    // The refused input leaves not even a separator block, so the refusal has to come before
    // anything is written for it.
    QCOMPARE(MergeFixture::readFile(output), MergeFixture::separatorBlock(1, first) + "first\n" +
                                                 MergeFixture::separatorBlock(1, last) + "last\n");
    if (holder >= 0) {
        close(holder);
    }
}

void EngineMergeTest::inputWithoutTrueSize_data() {
    QTest::addColumn<UnsizedInput>("kind");
    QTest::newRow("/proc file, size 0") << UnsizedInput::ProcFile;
    QTest::newRow("/sys file, size of a page") << UnsizedInput::SysFile;
    QTest::newRow("FIFO holding data") << UnsizedInput::FifoWithData;
}

// Files whose reported size is not what they deliver are copied whole, as
// they read, and not taken for inputs that changed during the copy.
void EngineMergeTest::inputWithoutTrueSize() {
    QFETCH(UnsizedInput, kind);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    QByteArray input;
    QByteArray contents;
    int fifoReader = -1;
    switch (kind) {
    case UnsizedInput::ProcFile:
        // The contents stay empty here because this file differs between reads; the result is
        // checked by its shape further down.
        input = "/proc/self/status";
        break;
    case UnsizedInput::SysFile:
        input = "/sys/devices/system/cpu/online";
        contents = MergeFixture::readFile(input);
        if (contents.isEmpty()) {
            QSKIP("no /sys here");
        }
        break;
    case UnsizedInput::FifoWithData: {
        // The data waits in the FIFO, which a reader of the test's keeps
        // alive; with no writer left, the copy reads it and then its end.
        input = files.path("fifo");
        contents = MergeFixture::patternBytes(3000);
        QVERIFY(mkfifo(input.constData(), 0600) == 0);
        // The reader comes first because a nonblocking open for writing fails with ENXIO when a
        // FIFO has no reader. It also stays open through the copy, since the waiting data would be
        // lost once no descriptor held the FIFO.
        fifoReader = open(input.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writer = open(input.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(fifoReader >= 0 && writer >= 0);
        // 3000 bytes fit within Linux's PIPE_BUF of 4096, so the write goes through whole, yet
        // they are more than one 2048-byte chunk for the copy.
        QCOMPARE(write(writer, contents.constData(), contents.size()), contents.size());
        // With the last writer gone, a read past the data returns end of file instead of waiting
        // for more.
        close(writer);
        break;
    }
    }

    QCOMPARE(myCFileOpen(output.constData(), 2, 0), 0);
    // An open or read that blocked on the FIFO would hang the test; after 20 seconds SIGALRM ends
    // the process instead. The alarm is cancelled as soon as the copy returns.
    alarm(20);
    const int16_t result = myCFileCopy(input.constData());
    alarm(0);
    QCOMPARE(result, 0);
    QCOMPARE(myCFileClose(), 0);
    const QByteArray written = MergeFixture::readFile(output);
    const QByteArray block = MergeFixture::separatorBlock(2, input);
    if (kind == UnsizedInput::ProcFile) {
        // Its numbers change from one read to the next; its shape does not.
        QVERIFY(written.startsWith(block + "Name:\t"));
        QVERIFY(written.endsWith('\n'));
        QVERIFY(written.contains("\nPid:\t"));
    } else {
        // Covers the /sys file, read by the test before the copy, and the FIFO, whose contents the
        // test wrote itself.
        QCOMPARE(written, block + contents);
    }
    if (fifoReader >= 0) {
        close(fifoReader);
    }
}

void EngineMergeTest::secondOutput_data() {
    QTest::addColumn<bool>("closeFirst");
    QTest::newRow("open after close") << true;
    QTest::newRow("open while the first is open") << false;
}

// Each open starts a new output with its own mode; the earlier output is
// closed and stays as it was.
void EngineMergeTest::secondOutput() {
    QFETCH(bool, closeFirst);
    MergeFixture files;
    const QByteArray first = files.path("first.mrg");
    const QByteArray second = files.path("second.mrg");
    const QByteArray input = files.writeFile("in.txt", "data");

    QCOMPARE(myCFileOpen(first.constData(), 1, 0), 0);
    QCOMPARE(myCFileCopy(input.constData()), 0);
    // Without this close, the second open has to close the first output itself; the descriptor
    // lookup after it checks both cases alike.
    if (closeFirst) {
        QCOMPARE(myCFileClose(), 0);
    }
    // Uses mode 2 where the first open used mode 1, so a mode carried over from the first output
    // would show in the second file's separator.
    QCOMPARE(myCFileOpen(second.constData(), 2, 0), 0);
    QCOMPARE(MergeFixture::descriptorOf(first), -1);
    QCOMPARE(myCFileCopy(input.constData()), 0);
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::readFile(first), MergeFixture::separatorBlock(1, input) + "data");
    QCOMPARE(MergeFixture::readFile(second), MergeFixture::separatorBlock(2, input) + "data");
}

// Once closed, the output's descriptor number may belong to another file: a
// second close and a copy must leave it alone.
void EngineMergeTest::closedOutputIsNeverTouchedAgain() {
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray input = files.writeFile("in.txt", "data");
    // Counted after the fixture's files are written and before the engine opens anything, so an
    // equal count after the close means neither the input nor the output left a descriptor open.
    const int before = MergeFixture::openDescriptorCount();

    QCOMPARE(myCFileOpen(output.constData(), 0, 0), 0);
    const int outputFd = MergeFixture::descriptorOf(output);
    QVERIFY(outputFd >= 0);
    QCOMPARE(myCFileCopy(input.constData()), 0);
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::openDescriptorCount(), before);
    // From here the old number refers to /dev/null. A repeated close must not free it and a copy
    // must not write to it; the holdsDevNull check confirms that the descriptor is still in place.
    MergeFixture::occupyDescriptor(outputFd);
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(myCFileCopy(input.constData()), -21);
    QCOMPARE(myCFileClose(), 0);
    QVERIFY(MergeFixture::holdsDevNull(outputFd));
    close(outputFd);
    QCOMPARE(MergeFixture::readFile(output), "data");
}

void EngineMergeTest::realFault_data() {
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("input");
    // An empty output or input in a row stands for the test's own file: out.mrg, or an input of
    // 5000 pattern bytes.
    QTest::addColumn<int>("fileSizeLimit"); // -1: none
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("keptBytes"); // of the separator block and the input, -1: unknown

    // Each write to /dev/full fails with ENOSPC. In mode 2 the separator block is the first write,
    // while mode 0 writes no block and so fails on the input's first chunk. What reached the
    // device cannot be read back, hence -1 for the kept bytes.
    QTest::newRow("disk full on the separator")
        << QByteArray("/dev/full") << 2 << QByteArray() << -1 << -24 << -1;
    QTest::newRow("disk full on a chunk")
        << QByteArray("/dev/full") << 0 << QByteArray() << -1 << -24 << -1;
    // The mode 2 block takes 36 bytes, so a limit of 100 leaves room for 64 bytes of the first
    // 2048-byte chunk. A chunk written in part gives -25.
    QTest::newRow("size limit inside a chunk")
        << QByteArray() << 2 << QByteArray() << 100 << -25 << 100;
    // The limit of 2084 bytes falls exactly after the block and one full chunk. The next write can
    // place nothing at all, which gives -24 and not the -25 of a partial write.
    QTest::newRow("size limit between chunks")
        << QByteArray() << 2 << QByteArray() << 36 + 2048 << -24 << 36 + 2048;
    // /proc/self/mem can be opened, but reading at offset 0 fails because nothing is mapped there.
    // The separator is already written by then, so its 36 bytes remain.
    QTest::newRow("unreadable input")
        << QByteArray() << 2 << QByteArray("/proc/self/mem") << -1 << -23 << 36;
}

// Faults that the system really produces: each one closes the output, keeps
// what was written, and leaves a state in which copies are refused and the
// close succeeds.
void EngineMergeTest::realFault() {
    QFETCH(QByteArray, output);
    QFETCH(int, mode);
    QFETCH(QByteArray, input);
    QFETCH(int, fileSizeLimit);
    QFETCH(int, result);
    QFETCH(int, keptBytes);
    MergeFixture files;
    const QByteArray contents = MergeFixture::patternBytes(5000);
    if (output.isEmpty()) {
        output = files.path("out.mrg");
    }
    if (input.isEmpty()) {
        input = files.writeFile("in.bin", contents);
    }
    const QByteArray later = files.writeFile("later.txt", "later");

    const FaultOutcome outcome =
        copyInChild(output, mode, input,
                    fileSizeLimit < 0 ? RLIM_INFINITY : static_cast<rlim_t>(fileSizeLimit), later);
    QCOMPARE(outcome.copy, result);
    QVERIFY(outcome.outputClosed);
    QCOMPARE(outcome.copyAfter, -21);
    QCOMPARE(outcome.close, 0);
    QVERIFY(outcome.staleDescriptorUntouched);
    // The expected bytes are a prefix of block plus contents. For 100 that is the block and 64
    // pattern bytes; for the unreadable input it is the block alone, so the pattern bytes play no
    // part there.
    if (keptBytes >= 0) {
        QCOMPARE(MergeFixture::readFile(output),
                 (MergeFixture::separatorBlock(mode, input) + contents).left(keptBytes));
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(EngineMergeTest)
#include "EngineMergeTest.moc"
