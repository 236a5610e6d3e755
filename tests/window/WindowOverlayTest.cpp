// One file under an overlay's and its layers' names is refused as its own
// output, with overwrite ticked, through the real window and engine: an open
// would empty the input, or a copy would read its own output back without
// end. What only looks alike (a lower file that writing copies up, a hidden
// one) merges. Runs in a mount namespace of its own, on real overlay mounts;
// redirect_dir and metacopy need root of the first user namespace.
#include "AliasMerge.h"
#include "FileBytes.h"
#include "PrivateMounts.h"
#include "WindowTest.h"
#include "filesystem/FileIdentityFinder.h"
#include "filesystem/MountTable.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using FileBytes::contentsOf;
using FileBytes::write;

// Why the mounts cannot be made here; empty once the namespace is ours.
QString unmountable;

// Data-only layers came with Linux 6.5.
QString withoutDataLayers() {
    struct utsname name;
    int major = 0;
    int minor = 0;
    // Only the first two numbers of the release are read: "6.8.0-generic" gives 6 and 8 and
    // passes, as does 7.0, while 6.4 and 5.15 do not.
    if (::uname(&name) == 0 && std::sscanf(name.release, "%d.%d", &major, &minor) == 2 &&
        (major > 6 || (major == 6 && minor >= 5))) {
        return {};
    }
    return QStringLiteral("data-only layers need Linux 6.5, this is ") + name.release;
}

// An overlay's file handles name their layer file without NFS export from
// Linux 6.6, and a file system tells its UUID from 6.9.
bool handlesTellLayers() {
    struct utsname name;
    int major = 0;
    int minor = 0;
    return ::uname(&name) == 0 && std::sscanf(name.release, "%d.%d", &major, &minor) == 2 &&
           (major > 6 || (major == 6 && minor >= 9));
}

// Overlay's escape for a folder in its options.
QByteArray escapedFolder(const QString &path) {
    // A colon parts the lower layers and a comma the options, so either one inside a name would
    // cut it in two. "low er:1" becomes "low er\:1"; the space needs no escape here.
    QByteArray escaped;
    for (const char c : QFile::encodeName(path)) {
        if (c == ':' || c == ',' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

} // namespace

class WindowOverlayTest : public WindowTest {
    Q_OBJECT

private slots:
    void aliasesThroughAnOverlayAreRefused_data();
    void aliasesThroughAnOverlayAreRefused();
    void whatAnOrdinaryUserCannotTell_data();
    void whatAnOrdinaryUserCannotTell();

private:
    void finish() override;
    // Mounts a tmpfs on the test's folder with the layers, an overlay on
    // "merged", an overlay on "merged2" above it and "sub" of "merged" bound
    // on "bound". The layers named in holders get a.txt and sub/b.txt. A
    // lower layer named ":data" is a data-only one. `how` holds "relative"
    // for layers named from the test's folder, "ext4" for a first lower
    // layer on an ext4 of its own, and the overlay's options. Steps marked
    // "before" run before the mounts.
    void mountOverlays(const QStringList &lowers, const QStringList &holders, const QString &how,
                       const QStringList &steps);
    // mountOverlays with the current row's lowers, holders, how and steps;
    // why the row cannot run, or nothing.
    QString mountTheRowsOverlays();
    void mountOverlay(const QString &at, const QStringList &lowers, const QString &upper,
                      const QString &work, const QString &how);
    // "rename A B", "chmod A", "rewrite A", "link A TARGET" (made or
    // retargeted), "metacopy A REDIRECT DATA" (a lower metacopy file),
    // "collide A B" (B made anew, A made again with B's inode number),
    // "ext4 A" (a fresh ext4 mounted on folder A).
    void runStep(const QString &step);
    // Mounts a fresh ext4 image on the folder.
    void mountExt4(const QString &folder);
    void collide(const QString &again, const QString &made);
    // Every file of the real layers with its bytes.
    QMap<QString, QByteArray> layerFiles() const;

    // Full paths in the order they were mounted, the tmpfs first; a mount is added only once it
    // has succeeded.
    QStringList mounted_;
};

// Unmounts from the last to the first, since the tmpfs at the bottom carries the mount points of
// the others. MNT_DETACH takes a mount out of the tree even while something still holds a file on
// it open.
void WindowOverlayTest::finish() {
    while (!mounted_.isEmpty()) {
        const QByteArray at = QFile::encodeName(mounted_.takeLast());
        QVERIFY2(::umount2(at.constData(), MNT_DETACH) == 0, at.constData());
    }
}

void WindowOverlayTest::mountOverlay(const QString &at, const QStringList &lowers,
                                     const QString &upper, const QString &work,
                                     const QString &how) {
    const bool relative = how.split(' ').contains("relative");
    auto named = [&](const QString &folder) {
        return relative ? escapedFolder(folder) : escapedFolder(path(folder));
    };
    QByteArray options = "lowerdir=";
    for (const QString &lower : lowers) {
        options += lower.startsWith(':') ? ":" + named(lower.mid(1)) : named(lower);
        options += lower == lowers.last() ? "" : ":";
    }
    options += ",upperdir=" + named(upper) + ",workdir=" + named(work);
    for (const QString &option : how.split(' ', Qt::SkipEmptyParts)) {
        if (option != "relative" && option != "ext4") {
            options += "," + option.toUtf8();
        }
    }
    // Relative folders are taken from the current folder.
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    const QByteArray target = QFile::encodeName(path(at));
    const int mounted = ::mount("overlay", target.constData(), "overlay", 0, options.constData());
    const int error = errno;
    QVERIFY(QDir::setCurrent(current));
    QVERIFY2(mounted == 0,
             qPrintable(QStringLiteral("overlay with %1: %2").arg(options, std::strerror(error))));
    mounted_.append(path(at));
}

void WindowOverlayTest::mountOverlays(const QStringList &lowers, const QStringList &holders,
                                      const QString &how, const QStringList &steps) {
    const QByteArray root = QFile::encodeName(dir_->path());
    QVERIFY2(::mount("tmpfs", root.constData(), "tmpfs", 0, "size=32m") == 0, std::strerror(errno));
    mounted_.append(dir_->path());
    QDir folder(dir_->path());
    for (QString name :
         QStringList{"upper", "work", "merged", "upper2", "work2", "merged2", "bound", "other"} +
             lowers + holders) {
        QVERIFY(folder.mkpath(name.startsWith(':') ? name.mid(1) : name));
    }
    if (how.split(' ').contains("ext4")) {
        mountExt4(lowers.first());
        QVERIFY(!QTest::currentTestFailed());
    }
    for (const QString &layer : holders) {
        QVERIFY(folder.mkdir(layer + "/sub"));
        write(path(layer + "/a.txt"), "a.txt of " + layer.toUtf8() + "\n");
        write(path(layer + "/sub/b.txt"), "b.txt of " + layer.toUtf8() + "\n");
    }
    for (const QString &step : steps) {
        if (step.startsWith("before ")) {
            runStep(step.mid(7));
        }
    }
    QVERIFY(QFile::link(path("merged/a.txt"), path("to-merged")));
    QVERIFY(QFile::link(path(lowers.first() + "/a.txt"), path("to-lower")));
    mountOverlay("merged", lowers, "upper", "work", how);
    if (QTest::currentTestFailed()) {
        return;
    }
    mountOverlay("merged2", {"merged"}, "upper2", "work2", {});
    const QByteArray sub = QFile::encodeName(path("merged/sub"));
    const QByteArray bound = QFile::encodeName(path("bound"));
    QVERIFY2(::mount(sub.constData(), bound.constData(), nullptr, MS_BIND, nullptr) == 0,
             std::strerror(errno));
    mounted_.append(path("bound"));
    for (const QString &step : steps) {
        if (!step.startsWith("before ")) {
            runStep(step);
        }
    }
}

void WindowOverlayTest::mountExt4(const QString &folder) {
    const QString image = path(folder + ".ext4");
    QProcess make;
    make.start("mkfs.ext4", {"-q", "-F", "-O", "^has_journal", image, "8M"});
    QVERIFY2(make.waitForFinished() && make.exitCode() == 0, make.readAllStandardError());
    QProcess mount;
    mount.start("mount", {"-o", "loop", image, path(folder)});
    QVERIFY2(mount.waitForFinished() && mount.exitCode() == 0, mount.readAllStandardError());
    mounted_.append(path(folder));
}

namespace {

ino_t inodeOf(const QString &path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Makes the file anew, until its inode number is at least `least`; the files
// that took the numbers below are left beside it.
void makeAnew(const QString &path, const QByteArray &bytes, ino_t least) {
    for (int i = 0; inodeOf(path) < least; ++i) {
        QVERIFY2(i < 10000, qPrintable(QStringLiteral("no inode %1 for %2").arg(least).arg(path)));
        QVERIFY(!QFile::exists(path) || QFile::rename(path, path + ".pad" + QString::number(i)));
        write(path, bytes);
    }
}

} // namespace

// Both file systems give a new file a number above the ones taken (ext4 the
// lowest free one): each file is made anew until the two numbers meet.
void WindowOverlayTest::collide(const QString &again, const QString &made) {
    const QByteArray bytes = contentsOf(path(again));
    write(path(made), "made to collide with " + again.toUtf8() + "\n");
    const QByteArray madeBytes = contentsOf(path(made));
    while (!QTest::currentTestFailed() && inodeOf(path(made)) != inodeOf(path(again))) {
        makeAnew(path(made), madeBytes, inodeOf(path(again)));
        makeAnew(path(again), bytes, inodeOf(path(made)));
    }
}

void WindowOverlayTest::runStep(const QString &step) {
    const QStringList words = step.split(' ');
    const QByteArray first = QFile::encodeName(path(words.value(1)));
    if (words[0] == "rename") {
        const QByteArray second = QFile::encodeName(path(words.value(2)));
        QVERIFY2(::rename(first.constData(), second.constData()) == 0, std::strerror(errno));
    } else if (words[0] == "chmod") {
        QVERIFY2(::chmod(first.constData(), 0600) == 0, std::strerror(errno));
    } else if (words[0] == "rewrite") {
        write(path(words[1]), "rewritten through " + words[1].toUtf8() + "\n");
    } else if (words[0] == "link") {
        QFile::remove(path(words[1]));
        QDir(dir_->path()).rmdir(words[1]);
        QVERIFY(QFile::link(path(words[2]), path(words[1])));
    } else if (words[0] == "ext4") {
        mountExt4(words[1]);
    } else if (words[0] == "collide") {
        collide(words[1], words.value(2));
    } else if (words[0] == "metacopy") {
        const QByteArray redirect = words[2].toUtf8();
        const qint64 size = QFileInfo(path(words[3])).size();
        write(path(words[1]), {});
        QVERIFY(QFile::resize(path(words[1]), size));
        QVERIFY2(::setxattr(first.constData(), "trusted.overlay.metacopy", "", 0, 0) == 0 &&
                     ::setxattr(first.constData(), "trusted.overlay.redirect", redirect.constData(),
                                redirect.size(), 0) == 0,
                 std::strerror(errno));
    } else {
        QFAIL(qPrintable("no such step: " + step));
    }
}

// Leaves out the overlays' views, their work folders and the bind mount. What remains shows both a
// changed layer file and a file copied up, which appears as a new key under upper or upper2.
QMap<QString, QByteArray> WindowOverlayTest::layerFiles() const {
    QMap<QString, QByteArray> files;
    for (const QString &layer : QDir(dir_->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (layer.startsWith("merged") || layer.startsWith("work") || layer == "bound") {
            continue;
        }
        QDirIterator it(path(layer), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files.insert(file, contentsOf(file));
        }
    }
    return files;
}

void WindowOverlayTest::aliasesThroughAnOverlayAreRefused_data() {
    QTest::addColumn<QStringList>("lowers");
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("refused");

    const QStringList lower{"lower"};
    const QStringList inLower{"lower"};
    const QStringList inUpper{"upper"};
    const QStringList twoLower{"lower", "lower2"};
    const QStringList none;
    auto row = [](const QByteArray &name, const QStringList &lowers, const QStringList &holders,
                  const QString &how, const QStringList &steps, const QString &input,
                  const QString &output, bool refused) {
        QTest::newRow(name.constData())
            << lowers << holders << how << steps << input << output << refused;
    };
    row("merged / lower", lower, inLower, {}, none, "merged/a.txt", "lower/a.txt", true);
    row("merged / upper", lower, inUpper, {}, none, "merged/a.txt", "upper/a.txt", true);
    row("upper / merged", lower, inUpper, {}, none, "upper/a.txt", "merged/a.txt", true);
    row("a link to merged / lower", lower, inLower, {}, none, "to-merged", "lower/a.txt", true);
    row("merged / a link to lower", lower, inLower, {}, none, "merged/a.txt", "to-lower", true);
    row("a space and a colon in the lower folder", {"low er:1"}, {"low er:1"}, {}, none,
        "merged/a.txt", "low er:1/a.txt", true);
    row("two lower layers, the file in the second", twoLower, {"lower2"}, {}, none, "merged/a.txt",
        "lower2/a.txt", true);
    row("an overlay on the overlay / its lowest layer", lower, inLower, {}, none, "merged2/a.txt",
        "lower/a.txt", true);
    row("a bind mount of the overlay's folder / lower", lower, inLower, {}, none, "bound/b.txt",
        "lower/sub/b.txt", true);
    // What the mount table cannot name: the inodes tell.
    row("relative layers", lower, inLower, "relative", none, "merged/a.txt", "lower/a.txt", true);
    row("relative layers / upper", lower, inUpper, "relative", none, "merged/a.txt", "upper/a.txt",
        true);
    // A copied-up file shows its lower file's inode number.
    row("relative layers: a copied-up file / its upper copy", lower, inLower, "relative",
        {"chmod merged/a.txt"}, "merged/a.txt", "upper/a.txt", true);
    row("relative layers: an upper copy / its copied-up file", lower, inLower, "relative",
        {"chmod merged/a.txt"}, "upper/a.txt", "merged/a.txt", true);
    row("a renamed layer", lower, inLower, {}, {"rename lower moved"}, "merged/a.txt",
        "moved/a.txt", true);
    row("a retargeted symlinked layer", {"layer"}, twoLower, {},
        {"before link layer lower", "link layer lower2"}, "merged/a.txt", "lower/a.txt", true);
    row("redirect_dir: a renamed folder", lower, inLower, "redirect_dir=on",
        {"rename merged/sub merged/moved"}, "merged/moved/b.txt", "lower/sub/b.txt", true);
    row("metacopy with a rename", lower, inLower, "metacopy=on",
        {"chmod merged/a.txt", "rename merged/a.txt merged/c.txt"}, "merged/c.txt", "lower/a.txt",
        true);
    row("metacopy: an upper metacopy file hides no data", lower, inLower, "metacopy=on",
        {"chmod merged/a.txt"}, "merged/a.txt", "lower/a.txt", true);
    row("a data-only layer's file of the merged name's data", {"lower", ":data"}, {"lower", "data"},
        "metacopy=on", {"before metacopy lower/d.txt /a.txt data/a.txt"}, "merged/d.txt",
        "data/a.txt", true);
    // Layers on two file systems: ext4 below, the tmpfs above.
    const QStringList collides{"before collide lower/a.txt other/x"};
    for (const QString &how : {QStringLiteral("ext4"), QStringLiteral("ext4 xino=on")}) {
        const QByteArray on = how.toUtf8() + ": ";
        row(on + "merged / lower", lower, inLower, how, none, "merged/a.txt", "lower/a.txt", true);
        row(on + "merged / upper", lower, inUpper, how, none, "merged/a.txt", "upper/a.txt", true);
        row(on + "merged / a hidden lower file", lower, {"lower", "upper"}, how, none,
            "merged/a.txt", "lower/a.txt", false);
        row(on + "merged / the lower file's number on the upper's file system", lower, inLower, how,
            collides, "merged/a.txt", "other/x", false);
        row(on + "the lower file's number on the upper's file system / merged", lower, inLower, how,
            collides, "other/x", "merged/a.txt", false);
    }
    // Relative layers on an ext4 and the tmpfs, beside a second ext4: the
    // overlay's file handles tell the layer's file from one with its number
    // on the other ext4, where the kernel gives them (Linux 6.9 and later).
    const QString relativeOnExt4 = "relative ext4";
    const QStringList anotherExt4{"before ext4 other", "before collide lower/a.txt other/x"};
    row("relative ext4: merged / lower", lower, inLower, relativeOnExt4, none, "merged/a.txt",
        "lower/a.txt", true);
    row("relative ext4: merged / upper", lower, inUpper, relativeOnExt4, none, "merged/a.txt",
        "upper/a.txt", true);
    row("relative ext4: merged / the lower file's number on another ext4", lower, inLower,
        relativeOnExt4, anotherExt4, "merged/a.txt", "other/x", !handlesTellLayers());
    row("relative ext4: the lower file's number on another ext4 / merged", lower, inLower,
        relativeOnExt4, anotherExt4, "other/x", "merged/a.txt", !handlesTellLayers());
    row("relative ext4: a copied-up file / its upper copy", lower, inLower, relativeOnExt4,
        {"chmod merged/a.txt"}, "merged/a.txt", "upper/a.txt", true);
    // Beside the overlay's files, merges run as anywhere.
    row("a new output in the overlay", lower, inLower, {}, none, "merged/a.txt", "merged/new.mrg",
        false);
    row("upper and lower files of one name", lower, {"lower", "upper"}, {}, none, "upper/a.txt",
        "lower/a.txt", false);
    row("a retargeted symlinked layer's new target", {"layer"}, twoLower, {},
        {"before link layer lower", "link layer lower2"}, "merged/a.txt", "lower2/a.txt", false);
    // Writing through the merged name copies the lower file up first.
    row("lower into merged", lower, inLower, {}, none, "lower/a.txt", "merged/a.txt", false);
    row("two lower layers into merged", twoLower, {"lower2"}, {}, none, "lower2/a.txt",
        "merged/a.txt", false);
    row("lower into a bind mount of the overlay's folder", lower, inLower, {}, none,
        "lower/sub/b.txt", "bound/b.txt", false);
    row("lower into an overlay on the overlay", lower, inLower, {}, none, "lower/sub/b.txt",
        "merged2/sub/b.txt", false);
    // A higher layer's file of the name hides the lower one.
    row("a hidden lower file", lower, inLower, {}, {"rewrite merged/a.txt"}, "merged/a.txt",
        "lower/a.txt", false);
    row("a hidden lower file under metacopy", lower, inLower, "metacopy=on",
        {"rewrite merged/a.txt"}, "merged/a.txt", "lower/a.txt", false);
    row("two lower layers, the second's file hidden", twoLower, twoLower, {}, none, "merged/a.txt",
        "lower2/a.txt", false);
    row("a data-only layer's other file", {"lower", ":data"}, {"lower", "data"}, "metacopy=on",
        {"before metacopy lower/d.txt /a.txt data/a.txt"}, "merged/a.txt", "data/sub/b.txt", false);
}

QString WindowOverlayTest::mountTheRowsOverlays() {
    if (!unmountable.isEmpty()) {
        return unmountable;
    }
    QFETCH(QStringList, lowers);
    QFETCH(QStringList, holders);
    QFETCH(QString, how);
    QFETCH(QStringList, steps);
    if (lowers.contains(":data") && !withoutDataLayers().isEmpty()) {
        return withoutDataLayers();
    }
    if (how.split(' ').contains("ext4") && QStandardPaths::findExecutable("mkfs.ext4").isEmpty()) {
        return QStringLiteral("no mkfs.ext4 (Debian's e2fsprogs)");
    }
    mountOverlays(lowers, holders, how, steps);
    return {};
}

void WindowOverlayTest::aliasesThroughAnOverlayAreRefused() {
    const QString skipped = mountTheRowsOverlays();
    if (!skipped.isEmpty()) {
        QSKIP(qPrintable(skipped));
    }
    if (QTest::currentTestFailed()) {
        return;
    }
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, refused);
    const QMap<QString, QByteArray> before = layerFiles();
    AliasMerge::mergeOverwriting(*w_, path(input), path(output), refused);
    if (refused) {
        QCOMPARE(layerFiles(), before);
    }
}

// Without CAP_SYS_ADMIN the overlay's trusted.overlay.* attributes read as
// absent: neither a metacopy file nor a redirect to a data-only layer can be
// told, so what they could make one file is refused.
void WindowOverlayTest::whatAnOrdinaryUserCannotTell_data() {
    QTest::addColumn<QStringList>("lowers");
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("refused");

    const QStringList lower{"lower"};
    const QStringList withData{"lower", ":data"};
    const QStringList inBoth{"lower", "data"};
    const QStringList dataMetacopy{"before metacopy lower/d.txt /a.txt data/a.txt"};
    QTest::newRow("a data-only layer's file of the merged name's data")
        << withData << inBoth << "metacopy=on" << dataMetacopy << "merged/d.txt"
        << "data/a.txt" << true;
    // The same layout merges in the test above; here the two files cannot be told apart from ones
    // that share data, so the answer is the cautious one.
    QTest::newRow("a data-only layer's other file")
        << withData << inBoth << "metacopy=on" << dataMetacopy << "merged/a.txt"
        << "data/sub/b.txt" << true;
    QTest::newRow("a hidden lower file under metacopy")
        << lower << lower << "metacopy=on" << QStringList{"rewrite merged/a.txt"} << "merged/a.txt"
        << "lower/a.txt" << true;
    // With metacopy off an upper file holds its own data, so no attribute is needed to tell that
    // the lower one is hidden.
    QTest::newRow("a hidden lower file without metacopy")
        << lower << lower << QString() << QStringList{"rewrite merged/a.txt"} << "merged/a.txt"
        << "lower/a.txt" << false;
}

void WindowOverlayTest::whatAnOrdinaryUserCannotTell() {
    const QString skipped = mountTheRowsOverlays();
    if (!skipped.isEmpty()) {
        QSKIP(qPrintable(skipped));
    }
    if (QTest::currentTestFailed()) {
        return;
    }
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, refused);
    QFile mountinfo("/proc/self/mountinfo");
    QVERIFY(mountinfo.open(QIODevice::ReadOnly));
    FileIdentityFinder asUser(MountTable::parse(mountinfo.readAll()), false, false);
    const auto outputFile = asUser.identitiesOf(QFile::encodeName(path(output)));
    const auto inputFile = asUser.identitiesOf(QFile::encodeName(path(input)));
    QVERIFY(outputFile && inputFile);
    QCOMPARE(outputFile->mayOverwrite(*inputFile), refused);
}

// The namespace is entered before any thread starts, so that the merge's
// worker shares it.
int main(int argc, char **argv) {
    unmountable = PrivateMounts::enter(false);
    QApplication app(argc, argv);
    WindowOverlayTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "WindowOverlayTest.moc"
