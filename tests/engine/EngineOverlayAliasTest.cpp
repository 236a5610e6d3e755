// One file under two names that the system cannot tell apart: a file seen
// through an overlay's merged folder and the same file in its lower layer
// have different devices and inodes. With the output in the layer and the
// input in the merged folder, every byte the copy writes comes back through
// its reads; the engine alone must end such a copy instead of filling the
// disk. Each case runs in a child with a mount namespace of its own, on a
// small tmpfs, so nothing outside the child sees the mounts.
#include "ChildRun.h"
#include "MergeFixture.h"

#include "Ravelox.h"

#include <QTest>

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kLayered = "the file in the lower layer\n";
const QByteArray kOther = "another input\n";

constexpr int kMaxCopies = 2;
constexpr int kKeptBytes = 4096;

// What the child reports: why it could not set up the mounts, or the results
// and the output as it was left.
struct AliasOutcome {
    char skipped[128] = {};
    int16_t open = 1;
    int16_t copies[kMaxCopies] = {1, 1};
    int16_t close = 1;
    qint64 outputSize = -1;
    char output[kKeptBytes] = {};
};

bool writeAll(const QByteArray &path, const QByteArray &bytes) {
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && write(fd, bytes.constData(), bytes.size()) == bytes.size();
    if (fd >= 0) {
        close(fd);
    }
    return ok;
}

bool skip(AliasOutcome *outcome, const char *step) {
    snprintf(outcome->skipped, sizeof outcome->skipped, "%s: %s", step, strerror(errno));
    return false;
}

// A private mount namespace, a 16 MiB tmpfs on root, and an overlay of
// lower and upper on merged, with lower/a in it.
bool mountOverlay(const QByteArray &root, AliasOutcome *outcome) {
    if (unshare(CLONE_NEWNS) != 0) {
        return skip(outcome, "unshare(CLONE_NEWNS)");
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return skip(outcome, "making the mounts private");
    }
    if (mount("ravelox-test", root.constData(), "tmpfs", 0, "size=16m") != 0) {
        return skip(outcome, "mounting a tmpfs");
    }
    for (const char *folder : {"/lower", "/upper", "/work", "/merged"}) {
        if (mkdir((root + folder).constData(), 0755) != 0) {
            return skip(outcome, "making the layers");
        }
    }
    if (!writeAll(root + "/lower/a", kLayered) || !writeAll(root + "/other", kOther)) {
        return skip(outcome, "writing the files");
    }
    const QByteArray options =
        "lowerdir=" + root + "/lower,upperdir=" + root + "/upper,workdir=" + root + "/work";
    if (mount("overlay", (root + "/merged").constData(), "overlay", 0, options.constData()) != 0) {
        return skip(outcome, "mounting the overlay");
    }
    return true;
}

AliasOutcome mergeInChild(const QByteArray &root, int mode, const QByteArrayList &inputs) {
    ChildRun<AliasOutcome> child(20, [&] {
        AliasOutcome outcome;
        if (mountOverlay(root, &outcome)) {
            const QByteArray output = root + "/lower/a";
            outcome.open = myCFileOpen(output.constData(), static_cast<int16_t>(mode), 1);
            for (int i = 0; i < inputs.size() && i < kMaxCopies; ++i) {
                outcome.copies[i] = myCFileCopy((root + inputs[i]).constData());
            }
            outcome.close = myCFileClose();
            struct stat st {};
            outcome.outputSize = stat(output.constData(), &st) == 0 ? st.st_size : -1;
            const int fd = open(output.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                const ssize_t got = read(fd, outcome.output, sizeof outcome.output);
                (void)got;
                close(fd);
            }
        }
        return outcome;
    });
    const std::optional<AliasOutcome> outcome = child.outcome();
    if (!outcome) {
        qFatal("the merging child did not report");
    }
    return *outcome;
}

} // namespace

class EngineOverlayAliasTest : public QObject {
    Q_OBJECT

private slots:
    void outputInTheLowerLayer_data();
    void outputInTheLowerLayer();
};

void EngineOverlayAliasTest::outputInTheLowerLayer_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArrayList>("inputs");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<QByteArray>("output"); // with @ for the root folder

    const QByteArray alias = "/merged/a";
    QTest::newRow("mode 1") << 1 << QByteArrayList{alias} << QList<int>{-23}
                            << MergeFixture::separatorBlock(1, "@" + alias);
    QTest::newRow("mode 2") << 2 << QByteArrayList{alias} << QList<int>{-23}
                            << MergeFixture::separatorBlock(2, {});
    QTest::newRow("mode 0, after another input")
        << 0 << QByteArrayList{"/other", alias} << QList<int>{0, -23} << kOther + kOther;
    // The open empties the file before its copy: that copy finds nothing to
    // repeat. Keeping the input from being emptied is the caller's part.
    QTest::newRow("mode 0, alone") << 0 << QByteArrayList{alias} << QList<int>{0} << QByteArray();
}

void EngineOverlayAliasTest::outputInTheLowerLayer() {
    QFETCH(int, mode);
    QFETCH(QByteArrayList, inputs);
    QFETCH(QList<int>, results);
    QFETCH(QByteArray, output);
    const MergeFixture files;
    const QByteArray root = files.path("mnt");
    QVERIFY(mkdir(root.constData(), 0755) == 0);

    const AliasOutcome outcome = mergeInChild(root, mode, inputs);
    if (outcome.skipped[0] != '\0') {
        QSKIP(qPrintable(QStringLiteral("no overlay to test with (%1)")
                             .arg(QString::fromLocal8Bit(outcome.skipped))));
    }
    QCOMPARE(outcome.open, 0);
    QList<int> copies;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        copies << outcome.copies[i];
    }
    QCOMPARE(copies, results);
    QCOMPARE(outcome.close, 0);
    const QByteArray expected = output.replace('@', root);
    QCOMPARE(outcome.outputSize, expected.size());
    QCOMPARE(QByteArray(outcome.output, expected.size()), expected);
}

QTEST_GUILESS_MAIN(EngineOverlayAliasTest)
#include "EngineOverlayAliasTest.moc"
