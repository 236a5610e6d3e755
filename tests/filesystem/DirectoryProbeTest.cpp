// The directory probe, whether it reads a folder or not, gives path for path
// the answer of one stat per path, and reads a folder only for enough paths.
#include "filesystem/DirectoryProbe.h"
#include "pathtext/PathCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(DirectoryTest)

namespace {

// What one stat per path tells.
DirectoryTest statSays(const QByteArray &path) {
    struct stat st;
    if (::stat(path.constData(), &st) == 0) {
        return S_ISDIR(st.st_mode) ? DirectoryTest::Directory : DirectoryTest::NotADirectory;
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        return DirectoryTest::DoesNotExist;
    }
    return errno == EACCES ? DirectoryTest::CannotBeRead : DirectoryTest::CannotBeExamined;
}

std::vector<std::u16string> texts(const QList<QByteArray> &paths) {
    std::vector<std::u16string> texts;
    for (const QByteArray &path : paths) {
        texts.push_back(PathCodec::decodeToUtf16(path));
    }
    return texts;
}

bool writeFile(const char *path, const QByteArray &text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.constData(), text.size()) == text.size();
    if (fd >= 0) {
        ::close(fd);
    }
    return written;
}

// A mount namespace of the test's own, as root or in a user namespace of its
// own; empty once mounts can be made, else why not. Entered before main: a
// user namespace takes only a process of one thread, and the test library
// starts a watchdog thread of its own.
const QString unmountable = [] {
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0) {
            return QStringLiteral("no mount namespace: ") + std::strerror(errno);
        }
    } else {
        const QByteArray uid = QByteArray::number(::geteuid());
        const QByteArray gid = QByteArray::number(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return QStringLiteral("no user and mount namespace: ") + std::strerror(errno);
        }
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + gid + " 1")) {
            return QStringLiteral("the user namespace's ids cannot be mapped: ") +
                   std::strerror(errno);
        }
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return QStringLiteral("the mounts cannot be made private: ") + std::strerror(errno);
    }
    return QString();
}();

} // namespace

class DirectoryProbeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        const QByteArray r = QFile::encodeName(root_.path());
        auto file = [](const QByteArray &path) {
            QFile f(QFile::decodeName(path));
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        auto link = [](const QByteArray &to, const QByteArray &at) {
            QCOMPARE(::symlink(to.constData(), at.constData()), 0);
        };
        QCOMPARE(::mkdir(r + "/f", 0755), 0);
        QCOMPARE(::mkdir(r + "/f/sub", 0755), 0);
        QCOMPARE(::mkdir(r + "/other", 0755), 0);
        file(r + "/f/file.txt");
        file(r + "/f/x\xff.txt");
        file(r + "/other/o.txt");
        link(r + "/f/file.txt", r + "/f/link-to-file");
        link("sub", r + "/f/link-to-folder");
        link("missing", r + "/f/dangling");
        link("loop", r + "/f/loop");
        link("link-to-folder", r + "/f/link-to-link");
        QCOMPARE(::mkfifo(r + "/f/fifo", 0644), 0);
        const QByteArray f = r + "/f/";
        paths_ = {f + "file.txt",
                  f + "sub",
                  f + "x\xff.txt",
                  f + "link-to-file",
                  f + "link-to-folder",
                  f + "dangling",
                  f + "loop",
                  f + "link-to-link",
                  f + "fifo",
                  f + "not-there",
                  f + ".",
                  f + "..",
                  f + "sub/",
                  f + "file.txt/x",
                  r + "/other/o.txt",
                  r + "/other",
                  f + "sub/.",
                  r + "/f",
                  "/",
                  "relative",
                  f + "file.txt/"};
    }

    // Each path after enough of its folder's to have it read (the listing
    // answers), many paths of one folder in a row, each after a path of
    // another folder (stat answers), then a mix.
    void answersAsStatDoes_data() {
        QTest::addColumn<QList<QByteArray>>("order");
        QList<QByteArray> listed;
        for (const QByteArray &path : std::as_const(paths_)) {
            for (int i = 0; i <= DirectoryProbe::kPathsWorthAListing; ++i) {
                listed << path;
            }
        }
        QTest::newRow("each after a listing of its folder") << listed;
        QTest::newRow("one folder, in a row") << paths_;
        QList<QByteArray> alternating;
        for (const QByteArray &path : std::as_const(paths_)) {
            alternating << "/" << path;
        }
        QTest::newRow("each after another folder") << alternating;
        QList<QByteArray> twice;
        for (const QByteArray &path : std::as_const(paths_)) {
            twice << path << path;
        }
        QTest::newRow("each twice") << twice;
        QList<QByteArray> reversed(paths_.rbegin(), paths_.rend());
        QTest::newRow("reversed") << reversed;
    }

    // Untold, told the paths it is asked about, and told them in the
    // opposite order, which it must stop following.
    void answersAsStatDoes() {
        QFETCH(QList<QByteArray>, order);
        const std::vector<std::u16string> told = texts(order);
        const std::vector<std::u16string> reversed(told.rbegin(), told.rend());
        for (int way = 0; way < 3; ++way) {
            DirectoryProbe test;
            if (way == 1) {
                test.expect(told);
            } else if (way == 2) {
                test.expect(reversed);
            }
            for (const QByteArray &path : std::as_const(order)) {
                QVERIFY2(test.directoryTest(path) == statSays(path), path.constData());
            }
        }
    }

    // Why a path cannot be examined, from the stat that it costs, with the
    // folder read or not.
    void failures_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<DirectoryTest>("answer");
        const QByteArray f = QFile::encodeName(root_.path()) + "/f/";
        QTest::newRow("no such name") << f + "not-there" << DirectoryTest::DoesNotExist;
        QTest::newRow("a file taken for a folder")
            << f + "file.txt/x" << DirectoryTest::DoesNotExist;
        QTest::newRow("a link to nothing") << f + "dangling" << DirectoryTest::DoesNotExist;
        QTest::newRow("a loop of links") << f + "loop" << DirectoryTest::CannotBeExamined;
        QTest::newRow("a name too long")
            << f + QByteArray(300, 'n') << DirectoryTest::CannotBeExamined;
        QTest::newRow("a NUL byte")
            << f + QByteArray("file.txt\0x", 10) << DirectoryTest::DoesNotExist;
        QTest::newRow("a FIFO") << f + "fifo" << DirectoryTest::NotADirectory;
    }
    void failures() {
        QFETCH(QByteArray, path);
        QFETCH(DirectoryTest, answer);
        DirectoryProbe alone;
        QCOMPARE(alone.directoryTest(path), answer);
        DirectoryProbe listing;
        const QByteArray f = QFile::encodeName(root_.path()) + "/f/";
        for (int i = 0; i < DirectoryProbe::kPathsWorthAListing; ++i) {
            QCOMPARE(listing.directoryTest(f + "file.txt"), DirectoryTest::NotADirectory);
        }
        QVERIFY(listing.holdsListing());
        QCOMPARE(listing.directoryTest(path), answer);
    }

    // A folder that may not be searched: as a user without the right (root
    // has every right, so a child takes another user's).
    void unreadable() {
        const QByteArray locked = QFile::encodeName(root_.path()) + "/locked";
        QCOMPARE(::mkdir(locked.constData(), 0), 0);
        int answer[2];
        QCOMPARE(::pipe(answer), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                ::_exit(2);
            }
            DirectoryProbe probe;
            const char got = static_cast<char>(probe.directoryTest(locked + "/inside"));
            ::_exit(::write(answer[1], &got, 1) == 1 ? 0 : 3);
        }
        ::close(answer[1]);
        char got = -1;
        const bool read = ::read(answer[0], &got, 1) == 1;
        ::close(answer[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::rmdir(locked.constData());
        QVERIFY2(read && WIFEXITED(status) && WEXITSTATUS(status) == 0, "the child failed");
        QCOMPARE(static_cast<DirectoryTest>(got), DirectoryTest::CannotBeRead);
    }

    // A few paths of a large folder cost a stat each; as many paths of a
    // small folder as pay for it, or a share of a large one, have it read.
    // Told the paths ahead, the probe decides at the first of them.
    void readsOnlyWhatPays_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("told");
        QTest::addColumn<bool>("read");
        const int fewest = DirectoryProbe::kPathsWorthAListing;
        const struct {
            const char *name;
            int entries;
            int asked;
            bool read;
        } cases[] = {
            {"2 of a large folder", 8000, 2, false},
            {"the fewest but one of a small folder", 100, fewest - 1, false},
            {"the fewest of a small folder", 100, fewest, true},
            {"the fewest of a large folder", 8000, fewest, false},
            {"all of a large folder", 8000, 8000, true},
        };
        for (const bool told : {false, true}) {
            for (const auto &c : cases) {
                QTest::addRow("%s%s", told ? "told: " : "", c.name)
                    << c.entries << c.asked << told << c.read;
            }
        }
    }

    void readsOnlyWhatPays() {
        QFETCH(int, entries);
        QFETCH(int, asked);
        QFETCH(bool, told);
        QFETCH(bool, read);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray base = QFile::encodeName(folder.path()) + "/entry-";
        for (int i = 0; i < entries; ++i) {
            const QByteArray path = base + QByteArray::number(i);
            if (i % 7 == 0) {
                QCOMPARE(::mkdir(path.constData(), 0755), 0);
            } else {
                QFile file(QFile::decodeName(path));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        QList<QByteArray> paths;
        for (int i = 0; i < asked; ++i) {
            paths << base + QByteArray::number(i * (entries / asked));
        }
        const std::vector<std::u16string> toldPaths = texts(paths);
        DirectoryProbe probe;
        if (told) {
            probe.expect(toldPaths);
        }
        for (const QByteArray &path : std::as_const(paths)) {
            QVERIFY2(probe.directoryTest(path) == statSays(path), path.constData());
            if (told) {
                QCOMPARE(probe.holdsListing(), read);
            }
        }
        QCOMPARE(probe.holdsListing(), read);
    }

    // Paths in folders below a folder are no part of its row, wherever the
    // slash lies in the name: counted in, they would have the folder read
    // for a path that does not pay for it.
    void pathsBelowAFolderLeaveItsRow() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray base = QFile::encodeName(folder.path());
        const QByteArray first = base + "/file.txt";
        QFile file(QFile::decodeName(first));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QList<QByteArray> paths{first};
        for (int i = 0; paths.size() < DirectoryProbe::kPathsWorthAListing * 2; ++i) {
            paths << base + "/" + QByteArray(i % 9, 's') + "/" + QByteArray(i % 5, 'n');
        }
        DirectoryProbe probe;
        probe.expect(texts(paths));
        QCOMPARE(probe.directoryTest(first), DirectoryTest::NotADirectory);
        QVERIFY(!probe.holdsListing());
    }

    // A large ext4 folder is read in ranges side by side: every entry comes
    // once, none is lost at the seams.
    void largeFolderListsEachEntryOnce() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray base = QFile::encodeName(folder.path()) + "/an entry of a large folder ";
        struct statfs fs;
        QCOMPARE(::statfs(QFile::encodeName(folder.path()).constData(), &fs), 0);
        if (fs.f_type != 0xEF53) {
            QSKIP("the temporary folder is not on ext4, which is read in ranges");
        }
        const int entries = 24000;
        QList<QByteArray> paths;
        for (int i = 0; i < entries; ++i) {
            paths << base + QByteArray::number(i);
            if (i % 7 == 0) {
                QCOMPARE(::mkdir(paths.back().constData(), 0755), 0);
            } else {
                const int fd =
                    ::open(paths.back().constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                QVERIFY(fd >= 0);
                ::close(fd);
            }
        }
        DirectoryProbe probe;
        probe.expect(texts(paths));
        for (const QByteArray &path : std::as_const(paths)) {
            QVERIFY2(probe.directoryTest(path) == statSays(path), path.constData());
        }
        QVERIFY(probe.holdsListing());
        QCOMPARE(probe.listedEntries(), static_cast<std::size_t>(entries + 2));
    }

    // A listing held over a change of the folder would answer wrongly; once
    // forgotten, the folder is read afresh.
    void forgottenListingIsReadAfresh() {
        const QByteArray f = QFile::encodeName(root_.path()) + "/f/";
        DirectoryProbe test;
        for (int i = 0; i < DirectoryProbe::kPathsWorthAListing; ++i) {
            QCOMPARE(test.directoryTest(f + "file.txt"), DirectoryTest::NotADirectory);
        }
        QCOMPARE(test.directoryTest(f + "later"), DirectoryTest::DoesNotExist);
        QVERIFY(test.holdsListing());
        QCOMPARE(::mkdir(f + "later", 0755), 0);
        test.forget();
        QVERIFY(!test.holdsListing());
        for (int i = 0; i < DirectoryProbe::kPathsWorthAListing; ++i) {
            QCOMPARE(test.directoryTest(f + "file.txt"), DirectoryTest::NotADirectory);
        }
        QCOMPARE(test.directoryTest(f + "later"), DirectoryTest::Directory);
        QVERIFY(test.holdsListing());
        QCOMPARE(::rmdir(f + "later"), 0);
    }

    // An overlay's merged folder reports its small upper folder's size, and
    // reading it builds the whole merged listing: a row of paths has it read
    // only when it is long enough whatever the folder's size says.
    void unsizedFolderIsReadOnlyForManyPaths_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("told");
        QTest::addColumn<bool>("read");
        const int fewest = DirectoryProbe::kPathsWorthAListing;
        const int unsized = DirectoryProbe::kPathsWorthAnUnsizedListing;
        for (const bool told : {false, true}) {
            const char *way = told ? "told: " : "";
            QTest::addRow("%s%d paths", way, fewest) << fewest << told << false;
            QTest::addRow("%s%d paths", way, unsized - 1) << unsized - 1 << told << false;
            QTest::addRow("%s%d paths", way, unsized) << unsized << told << true;
        }
    }

    void unsizedFolderIsReadOnlyForManyPaths() {
        QFETCH(int, asked);
        QFETCH(bool, told);
        QFETCH(bool, read);
        if (!unmountable.isEmpty()) {
            QSKIP(qPrintable(unmountable));
        }
        QTemporaryDir layers;
        QVERIFY(layers.isValid());
        const QByteArray root = QFile::encodeName(layers.path());
        // Layers on a tmpfs: an overlay takes no upper folder on an overlay.
        QVERIFY2(::mount("tmpfs", root.constData(), "tmpfs", 0, "size=16m") == 0,
                 std::strerror(errno));
        for (const char *name : {"/lower", "/upper", "/work", "/merged"}) {
            QCOMPARE(::mkdir(root + name, 0755), 0);
        }
        const int entries = DirectoryProbe::kPathsWorthAnUnsizedListing + 100;
        for (int i = 0; i < entries; ++i) {
            const QByteArray path = root + "/lower/entry-" + QByteArray::number(i);
            if (i % 7 == 0) {
                QCOMPARE(::mkdir(path.constData(), 0755), 0);
            } else {
                QFile file(QFile::decodeName(path));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        const QByteArray options =
            "lowerdir=" + root + "/lower,upperdir=" + root + "/upper,workdir=" + root + "/work";
        const QByteArray merged = root + "/merged";
        if (::mount("overlay", merged.constData(), "overlay", 0, options.constData()) != 0) {
            const QString refused = QStringLiteral("no overlay: ") + std::strerror(errno);
            ::umount2(root.constData(), MNT_DETACH);
            QSKIP(qPrintable(refused));
        }
        QList<QByteArray> paths;
        for (int i = 0; i < asked; ++i) {
            paths << merged + "/entry-" + QByteArray::number(i);
        }
        DirectoryProbe probe;
        if (told) {
            probe.expect(texts(paths));
        }
        bool answered = true;
        for (const QByteArray &path : std::as_const(paths)) {
            answered = answered && probe.directoryTest(path) == statSays(path);
        }
        const bool listed = probe.holdsListing();
        QCOMPARE(::umount2(merged.constData(), MNT_DETACH), 0);
        QCOMPARE(::umount2(root.constData(), MNT_DETACH), 0);
        QVERIFY(answered);
        QCOMPARE(listed, read);
    }

private:
    QTemporaryDir root_;
    QList<QByteArray> paths_;
};

QTEST_APPLESS_MAIN(DirectoryProbeTest)
#include "DirectoryProbeTest.moc"
