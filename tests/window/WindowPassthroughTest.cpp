// One file under a FUSE passthrough's name and its source's is refused as
// its own output, with overwrite ticked, through the real window and engine:
// the passthrough shows a device of its own and may number its files afresh,
// so only what the two names show tells them for one file. A file that only
// resembles the input merges. Runs in a mount namespace of its own, on real
// passthroughs: bindfs, which passes the inode numbers through, and the
// tests' own fusepy one, which does not.
#include "AliasMerge.h"
#include "FileBytes.h"
#include "PrivateMounts.h"
#include "WindowTest.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr long kFuseMagic = 0x65735546;

// Why FUSE cannot be mounted here; empty once the namespace is ours.
QString unmountable;

using FileBytes::contentsOf;
using FileBytes::write;

bool isFuse(const QString &path) {
    struct statfs fs;
    return ::statfs(QFile::encodeName(path).constData(), &fs) == 0 &&
           static_cast<long>(fs.f_type) == kFuseMagic;
}

} // namespace

class WindowPassthroughTest : public WindowTest {
    Q_OBJECT

private slots:
    void onePassedThroughFileIsRefused_data();
    void onePassedThroughFileIsRefused();

private:
    void fillFolder() override;
    void finish() override;
    // Mounts "src" at "view" with the passthrough named; why it cannot, or
    // nothing.
    QString mountPassthrough(const QString &passthrough);
    // "copy A B" (bytes and times), "age A" (its time a minute back),
    // "rewrite A" (other bytes of the same size, the time kept), "overlay"
    // (one on "merged" with the view as its lower layer, once mounted).
    void runStep(const QString &step);

    QProcess fusepy_;
    bool mounted_ = false;
    bool overlaid_ = false;
};

void WindowPassthroughTest::fillFolder() {
    QVERIFY(QDir(dir_->path()).mkpath("src/sub"));
    for (const char *folder : {"view", "merged", "upper", "work"}) {
        QVERIFY(QDir(dir_->path()).mkpath(folder));
    }
    write(path("src/a"), "14 bytes of a\n");
    // Longer than both ends that are compared.
    write(path("src/sub/long"), QByteArray(4096, 'h') + "middle" + QByteArray(4096, 't'));
}

void WindowPassthroughTest::finish() {
    if (overlaid_) {
        const QByteArray merged = QFile::encodeName(path("merged"));
        QVERIFY2(::umount2(merged.constData(), MNT_DETACH) == 0, std::strerror(errno));
        overlaid_ = false;
    }
    if (mounted_) {
        const QByteArray view = QFile::encodeName(path("view"));
        QVERIFY2(::umount2(view.constData(), MNT_DETACH) == 0, std::strerror(errno));
        mounted_ = false;
    }
    if (fusepy_.state() != QProcess::NotRunning) {
        fusepy_.kill();
        fusepy_.waitForFinished();
    }
}

QString WindowPassthroughTest::mountPassthrough(const QString &passthrough) {
    if (!unmountable.isEmpty()) {
        return unmountable;
    }
    if (passthrough == "bindfs") {
        const QString bindfs = QStandardPaths::findExecutable("bindfs");
        if (bindfs.isEmpty()) {
            return QStringLiteral("no bindfs (Debian's bindfs)");
        }
        QProcess mount;
        mount.start(bindfs, {path("src"), path("view")});
        if (!mount.waitForFinished() || mount.exitCode() != 0) {
            return "bindfs cannot mount: " + QString::fromLocal8Bit(mount.readAllStandardError());
        }
    } else {
        fusepy_.start("/usr/bin/python3",
                      {QFINDTESTDATA("../e2e/hanging_fs.py"), path("src"), path("view")});
        const bool answered = QTest::qWaitFor(
            [&] { return isFuse(path("view")) || fusepy_.state() == QProcess::NotRunning; }, 10000);
        if (!answered) {
            fusepy_.kill();
        }
    }
    if (!isFuse(path("view"))) {
        return passthrough +
               " did not mount: " + QString::fromLocal8Bit(fusepy_.readAllStandardError());
    }
    mounted_ = true;
    return {};
}

void WindowPassthroughTest::runStep(const QString &step) {
    const QStringList words = step.split(' ');
    const QByteArray first = QFile::encodeName(path(words.value(1)));
    struct stat st;
    QVERIFY2(::stat(first.constData(), &st) == 0, std::strerror(errno));
    if (words[0] == "copy") {
        write(path(words.value(2)), contentsOf(path(words[1])));
        const QByteArray second = QFile::encodeName(path(words[2]));
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        QVERIFY2(::utimensat(AT_FDCWD, second.constData(), times, 0) == 0, std::strerror(errno));
    } else if (words[0] == "age") {
        const struct timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec - 60, st.st_mtim.tv_nsec}};
        QVERIFY2(::utimensat(AT_FDCWD, first.constData(), times, 0) == 0, std::strerror(errno));
    } else if (words[0] == "overlay") {
        const QByteArray options = "lowerdir=" + first +
                                   ",upperdir=" + QFile::encodeName(path("upper")) +
                                   ",workdir=" + QFile::encodeName(path("work"));
        const QByteArray merged = QFile::encodeName(path("merged"));
        QVERIFY2(::mount("overlay", merged.constData(), "overlay", 0, options.constData()) == 0,
                 std::strerror(errno));
        overlaid_ = true;
    } else if (words[0] == "rewrite") {
        write(path(words[1]), QByteArray(static_cast<qsizetype>(st.st_size), 'r'));
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        QVERIFY2(::utimensat(AT_FDCWD, first.constData(), times, 0) == 0, std::strerror(errno));
    } else {
        QFAIL(qPrintable("no such step: " + step));
    }
}

void WindowPassthroughTest::onePassedThroughFileIsRefused_data() {
    QTest::addColumn<QString>("passthrough");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("refused");

    const QStringList none;
    auto row = [](const char *name, const QString &passthrough, const QStringList &steps,
                  const QString &input, const QString &output, bool refused) {
        QTest::newRow(name) << passthrough << steps << input << output << refused;
    };
    row("bindfs: through the view into the source", "bindfs", none, "view/a", "src/a", true);
    row("bindfs: the source into the view", "bindfs", none, "src/a", "view/a", true);
    row("bindfs: a file longer than both ends compared", "bindfs", none, "view/sub/long",
        "src/sub/long", true);
    // Its own inode numbers, and times through a double: a few hundred
    // nanoseconds off the source's.
    row("fusepy: through the view into the source", "fusepy", none, "view/a", "src/a", true);
    // An overlay's name says no more than its layer's.
    row("bindfs: through an overlay on the view into the source", "bindfs", {"overlay view"},
        "merged/a", "src/a", true);
    // An identical copy with its own time, and other bytes at the same
    // time, are other files.
    row("bindfs: an identical copy of another time", "bindfs", {"copy src/a src/c", "age src/c"},
        "view/a", "src/c", false);
    row("bindfs: other bytes of the same size and time", "bindfs",
        {"copy src/a src/c", "rewrite src/c"}, "src/a", "view/c", false);
    row("fusepy: other bytes of the same size and time", "fusepy",
        {"copy src/a src/c", "rewrite src/c"}, "view/a", "src/c", false);
}

void WindowPassthroughTest::onePassedThroughFileIsRefused() {
    QFETCH(QString, passthrough);
    QFETCH(QStringList, steps);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, refused);
    for (const QString &step : steps) {
        if (!step.startsWith("overlay")) {
            runStep(step);
        }
    }
    const QString skipped = mountPassthrough(passthrough);
    if (!skipped.isEmpty()) {
        QSKIP(qPrintable(skipped));
    }
    if (steps.contains("overlay view")) {
        runStep("overlay view");
    }
    AliasMerge::mergeOverwriting(*w_, path(input), path(output), refused);
}

// The namespace is entered before any thread starts, so that the merge's
// worker and the passthroughs share it.
int main(int argc, char **argv) {
    unmountable = PrivateMounts::enter(true);
    QApplication app(argc, argv);
    WindowPassthroughTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "WindowPassthroughTest.moc"
