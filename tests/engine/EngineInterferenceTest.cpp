// Another program changes an input or the output while the engine copies:
// the copy must report it instead of succeeding with a wrong output. The copy
// runs in a child; the test waits until the output has grown past a first
// part, stops the child, acts on the files, and lets it go on. Because the
// child is stopped while the test acts, the change lands inside the copy
// for certain; a child that got too far before it was stopped is run again.
#include "ChildRun.h"
#include "MergeFixture.h"

#include "Ravelox.h"

#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

enum class Interference {
    None,
    TruncateInput,
    AppendInput,
    RewriteInput,
    TruncateOutput,
    AppendOutput
};

constexpr qsizetype kInputSize = 32 << 20;
constexpr qsizetype kChunk = 2048;
constexpr qsizetype kFirstPart = 256 << 10; // of the input, copied before the test acts
constexpr int kAttempts = 5;
const QByteArray kEarlier = "an earlier record\n";
const QByteArray kAppended = "written by another program\n";

// What the child's merge gave: the results and whether the big copy left
// its files open.
struct MergeOutcome {
    int16_t earlier = 1;
    int16_t copy = 1;
    int16_t close = 1;
    bool inputOpenAfter = true;
    bool outputOpenAfter = false;
};

struct Run {
    bool stopped = false;   // the child was stopped inside its merge
    bool landed = false;    // the test acted while the copy still had most of its input to go
    qint64 sizeAtStop = -1; // of the output, while the child was stopped
    MergeOutcome outcome;
    bool reported = false;
};

qint64 sizeOf(const QByteArray &path) {
    struct stat st {};
    return stat(path.constData(), &st) == 0 ? st.st_size : -1;
}

void nap() {
    const struct timespec step = {0, 50 * 1000};
    nanosleep(&step, nullptr);
}

bool appendTo(const QByteArray &path, const QByteArray &bytes) {
    const int fd = open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const bool ok = fd >= 0 && write(fd, bytes.constData(), bytes.size()) == bytes.size();
    if (fd >= 0) {
        close(fd);
    }
    return ok;
}

// Overwrites bytes at offset without changing the file's size, as dd
// conv=notrunc does.
bool rewriteAt(const QByteArray &path, qint64 offset, const QByteArray &bytes) {
    const int fd = open(path.constData(), O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && pwrite(fd, bytes.constData(), bytes.size(), offset) == bytes.size();
    if (fd >= 0) {
        close(fd);
    }
    return ok;
}

QByteArray inverted(const QByteArray &bytes) {
    QByteArray result = bytes;
    for (char &c : result) {
        c = static_cast<char>(~c);
    }
    return result;
}

class InterferenceRig {
public:
    InterferenceRig()
        : contents_(MergeFixture::patternBytes(kInputSize)), output_(files_.path("out.mrg")),
          earlier_(files_.writeFile("earlier.txt", kEarlier)),
          input_(files_.writeFile("big input.bin", contents_)) {
        // A time far from now, so that a change lands on another time stamp
        // however coarse the file system's clock.
        const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        utimensat(AT_FDCWD, input_.constData(), old, 0);
    }

    // The output of an undisturbed merge: the earlier record, then the input's.
    QByteArray whole() const { return prefix() + contents_; }
    QByteArray prefix() const {
        return MergeFixture::separatorBlock(2, earlier_) + kEarlier +
               MergeFixture::separatorBlock(2, input_);
    }
    // The copy must not have gone further than this when the test acts.
    qint64 latestStop() const { return prefix().size() + kInputSize / 2 - kChunk; }

    Run run(Interference how) const {
        Run result;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            result = runOnce(how);
            if (!result.reported || !result.stopped || result.landed) {
                break;
            }
        }
        return result;
    }

    const QByteArray &contents() const { return contents_; }
    const QByteArray &input() const { return input_; }
    const QByteArray &output() const { return output_; }

private:
    MergeOutcome mergeInChild() const {
        MergeOutcome outcome;
        if (myCFileOpen(output_.constData(), 2, 1) == 0) {
            outcome.earlier = myCFileCopy(earlier_.constData());
            outcome.copy = myCFileCopy(input_.constData());
            outcome.inputOpenAfter = MergeFixture::descriptorOf(input_) != -1;
            outcome.outputOpenAfter = MergeFixture::descriptorOf(output_) != -1;
            outcome.close = myCFileClose();
        }
        return outcome;
    }

    bool act(Interference how) const {
        switch (how) {
        case Interference::None:
            return true;
        case Interference::TruncateInput:
            return truncate(input_.constData(), 0) == 0;
        case Interference::AppendInput:
            return appendTo(input_, kAppended);
        case Interference::RewriteInput:
            return rewriteAt(input_, kInputSize / 2, inverted(contents_.mid(kInputSize / 2)));
        case Interference::TruncateOutput:
            return truncate(output_.constData(), 0) == 0;
        case Interference::AppendOutput:
            return appendTo(output_, kAppended);
        }
        return false;
    }

    Run runOnce(Interference how) const {
        // An output left by an earlier attempt would pass for this one's.
        unlink(output_.constData());
        Run result;
        ChildRun<MergeOutcome> child(60, [this] { return mergeInChild(); });

        const qint64 threshold = prefix().size() + kFirstPart;
        int status = 0;
        bool exited = false;
        while (sizeOf(output_) < threshold && !exited) {
            exited = child.wait(WNOHANG, status) == child.pid();
            nap();
        }
        if (!exited) {
            kill(child.pid(), SIGSTOP);
            exited = child.wait(WUNTRACED, status) == child.pid() && !WIFSTOPPED(status);
        }
        if (!exited) {
            result.stopped = true;
            result.sizeAtStop = sizeOf(output_);
            result.landed = result.sizeAtStop <= latestStop();
            if (result.landed && !act(how)) {
                qFatal("the interference itself failed");
            }
            kill(child.pid(), SIGCONT);
        }
        const std::optional<MergeOutcome> outcome = child.outcome();
        result.reported = outcome.has_value();
        result.outcome = outcome.value_or(MergeOutcome{});
        return result;
    }

    MergeFixture files_;
    QByteArray contents_;
    QByteArray output_;
    QByteArray earlier_;
    QByteArray input_;
};

} // namespace

Q_DECLARE_METATYPE(Interference)

class EngineInterferenceTest : public QObject {
    Q_OBJECT

private slots:
    void changedDuringCopy_data();
    void changedDuringCopy();
    void outputChangedBetweenCopies_data();
    void outputChangedBetweenCopies();
    void outputGoneBetweenCopies_data();
    void outputGoneBetweenCopies();
    void outputStateTellsTheFileWritten_data();
    void outputStateTellsTheFileWritten();
};

void EngineInterferenceTest::changedDuringCopy_data() {
    QTest::addColumn<Interference>("how");
    QTest::addColumn<int>("result");

    QTest::newRow("nobody interferes") << Interference::None << 0;
    QTest::newRow("input truncated") << Interference::TruncateInput << -23;
    QTest::newRow("input appended") << Interference::AppendInput << -23;
    QTest::newRow("input rewritten in place") << Interference::RewriteInput << -23;
    QTest::newRow("output truncated") << Interference::TruncateOutput << -24;
    QTest::newRow("output appended") << Interference::AppendOutput << -24;
}

void EngineInterferenceTest::changedDuringCopy() {
    QFETCH(Interference, how);
    QFETCH(int, result);
    const InterferenceRig rig;

    const Run run = rig.run(how);
    QVERIFY2(run.reported, "the merging child did not report");
    QVERIFY2(run.stopped, qPrintable(QStringLiteral("the merge ended before it was stopped; "
                                                    "its copy gave %1")
                                         .arg(run.outcome.copy)));
    QVERIFY2(run.landed, "the copy always got past its first half before it could be stopped");
    QCOMPARE(run.outcome.earlier, 0);
    QCOMPARE(run.outcome.copy, result);
    QVERIFY(!run.outcome.inputOpenAfter);
    QCOMPARE(run.outcome.outputOpenAfter, result == 0);
    QCOMPARE(run.outcome.close, 0);

    const QByteArray whole = rig.whole();
    const qint64 stop = run.sizeAtStop;
    const QByteArray output = MergeFixture::readFile(rig.output());
    const QByteArray input = MergeFixture::readFile(rig.input());
    const QByteArray &contents = rig.contents();
    const qsizetype half = kInputSize / 2;
    switch (how) {
    case Interference::None:
        QVERIFY(output == whole);
        QVERIFY(input == contents);
        break;
    case Interference::TruncateInput:
        // What was read before the truncation, a chunk read while stopped included.
        QVERIFY(output.size() >= stop && output.size() <= stop + kChunk);
        QVERIFY(output == whole.left(output.size()));
        QVERIFY(input.isEmpty());
        break;
    case Interference::AppendInput:
        // The read that brings the appended bytes fails before they are written.
        QVERIFY(output == whole);
        QVERIFY(input == contents + kAppended);
        break;
    case Interference::RewriteInput: {
        const QByteArray rewritten = contents.left(half) + inverted(contents.mid(half));
        QVERIFY(output == rig.prefix() + rewritten);
        QVERIFY(input == rewritten);
        break;
    }
    case Interference::TruncateOutput:
        // The rest of the copy lands at the new end: no hole, nothing lost.
        QVERIFY(output == whole.mid(stop));
        QVERIFY(input == contents);
        break;
    case Interference::AppendOutput:
        QVERIFY(output == whole.left(stop) + kAppended + whole.mid(stop));
        QVERIFY(input == contents);
        break;
    }
}

void EngineInterferenceTest::outputChangedBetweenCopies_data() {
    QTest::addColumn<Interference>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("nobody interferes") << Interference::None << 0;
    QTest::newRow("output appended") << Interference::AppendOutput << -24;
    QTest::newRow("output truncated") << Interference::TruncateOutput << -24;
}

// A copy starts from the size that the copy before it left, so a change to
// the output between two copies shows at the end of the next one, which
// writes its record at the output's end all the same.
void EngineInterferenceTest::outputChangedBetweenCopies() {
    QFETCH(Interference, how);
    QFETCH(int, result);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray first = files.writeFile("first.txt", "first\n");
    const QByteArray second = files.writeFile("second.txt", "second\n");
    const QByteArray firstRecord = MergeFixture::separatorBlock(1, first) + "first\n";
    const QByteArray secondRecord = MergeFixture::separatorBlock(1, second) + "second\n";

    QCOMPARE(myCFileOpen(output.constData(), 1, 0), 0);
    QCOMPARE(myCFileCopy(first.constData()), 0);
    QByteArray before = firstRecord;
    if (how == Interference::AppendOutput) {
        QVERIFY(appendTo(output, kAppended));
        before += kAppended;
    } else if (how == Interference::TruncateOutput) {
        QVERIFY(truncate(output.constData(), 0) == 0);
        before.clear();
    }
    QCOMPARE(myCFileCopy(second.constData()), result);
    QCOMPARE(MergeFixture::descriptorOf(output) == -1, result != 0);
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(MergeFixture::readFile(output), before + secondRecord);
}

enum class NameLoss { Unlinked, RenamedOver, FolderRemoved };

void EngineInterferenceTest::outputGoneBetweenCopies_data() {
    QTest::addColumn<NameLoss>("how");
    QTest::newRow("output unlinked") << NameLoss::Unlinked;
    QTest::newRow("another file renamed over the output") << NameLoss::RenamedOver;
    QTest::newRow("the output's folder removed") << NameLoss::FolderRemoved;
}

// An output that no name leads to any more holds the merge for nobody: the
// next copy fails, and closes the output, however well its writes went.
void EngineInterferenceTest::outputGoneBetweenCopies() {
    QFETCH(NameLoss, how);
    MergeFixture files;
    const QByteArray folder = files.path("out");
    QVERIFY(mkdir(folder.constData(), 0700) == 0);
    const QByteArray output = folder + "/out.mrg";
    const QByteArray first = files.writeFile("first.txt", "first\n");
    const QByteArray second = files.writeFile("second.txt", "second\n");

    QCOMPARE(myCFileOpen(output.constData(), 1, 0), 0);
    QCOMPARE(myCFileCopy(first.constData()), 0);
    // Looked up while the name still leads to it.
    const int descriptor = MergeFixture::descriptorOf(output);
    QVERIFY(descriptor >= 0);
    const QByteArray other = files.writeFile("out/other.mrg", "another program's\n");
    switch (how) {
    case NameLoss::Unlinked:
        QVERIFY(unlink(output.constData()) == 0);
        break;
    case NameLoss::RenamedOver:
        QVERIFY(rename(other.constData(), output.constData()) == 0);
        break;
    case NameLoss::FolderRemoved:
        QVERIFY(unlink(output.constData()) == 0);
        QVERIFY(unlink(other.constData()) == 0);
        QVERIFY(rmdir(folder.constData()) == 0);
        break;
    }
    QCOMPARE(myCFileCopy(second.constData()), RAVELOX_ERR_COPY_WRITE);
    QCOMPARE(fcntl(descriptor, F_GETFD), -1);
    QCOMPARE(myCFileClose(), 0);
    if (how == NameLoss::RenamedOver) {
        QCOMPARE(MergeFixture::readFile(output), QByteArray("another program's\n"));
    }
}

enum class NameChange { None, RenamedAway, ReplacedByAnother, Unlinked };

void EngineInterferenceTest::outputStateTellsTheFileWritten_data() {
    QTest::addColumn<NameChange>("change");
    QTest::addColumn<uint64_t>("links");
    QTest::newRow("kept under its name") << NameChange::None << uint64_t{1};
    QTest::newRow("renamed away at once") << NameChange::RenamedAway << uint64_t{1};
    QTest::newRow("another file in its place at once")
        << NameChange::ReplacedByAnother << uint64_t{1};
    QTest::newRow("unlinked at once") << NameChange::Unlinked << uint64_t{0};
}

// The output's state comes from the engine's own descriptor: the file that
// the open made and the copy wrote, whatever another program did to its name
// right after its creation.
void EngineInterferenceTest::outputStateTellsTheFileWritten() {
    QFETCH(NameChange, change);
    QFETCH(uint64_t, links);
    MergeFixture files;
    const QByteArray output = files.path("out.mrg");
    const QByteArray moved = files.path("moved.mrg");
    const QByteArray input = files.writeFile("in.txt", "some input\n");
    QCOMPARE(myCFileOpen(output.constData(), 2, 0), 0);
    struct stat made {};
    QVERIFY(stat(output.constData(), &made) == 0);
    switch (change) {
    case NameChange::None:
        break;
    case NameChange::RenamedAway:
        QVERIFY(rename(output.constData(), moved.constData()) == 0);
        break;
    case NameChange::ReplacedByAnother:
        QVERIFY(rename(output.constData(), moved.constData()) == 0);
        files.writeFile("out.mrg", "another program's\n");
        break;
    case NameChange::Unlinked:
        QVERIFY(unlink(output.constData()) == 0);
        break;
    }
    RaveloxOutputState state;
    QCOMPARE(myCFileOutputState(&state), RAVELOX_OK);
    QCOMPARE(state.device, static_cast<uint64_t>(made.st_dev));
    QCOMPARE(state.inode, static_cast<uint64_t>(made.st_ino));
    QCOMPARE(state.links, links);
    QCOMPARE(state.size, int64_t{0});
    if (change != NameChange::Unlinked) {
        QCOMPARE(myCFileCopy(input.constData()), 0);
        QCOMPARE(myCFileOutputState(&state), RAVELOX_OK);
        QCOMPARE(state.inode, static_cast<uint64_t>(made.st_ino));
        QCOMPARE(state.size, int64_t{36 + 11});
        QCOMPARE(state.lastCopyWroteInput, 1);
    }
    QCOMPARE(myCFileClose(), 0);
    QCOMPARE(myCFileOutputState(&state), RAVELOX_ERR_STATE_NOT_OPEN);
}

QTEST_GUILESS_MAIN(EngineInterferenceTest)
#include "EngineInterferenceTest.moc"
