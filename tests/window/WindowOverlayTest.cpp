// One file under an overlay's and its layers' names is refused as its own
// output, with overwrite ticked, through the real window and engine: an open
// would empty the input, or a copy would read its own output back without
// end. Runs in a mount namespace of its own, on real overlay mounts.
#include "WindowTest.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Why the mounts cannot be made here; empty once the namespace is ours.
QString unmountable;

void enterMountNamespace() {
    if (::geteuid() != 0) {
        unmountable = QStringLiteral("mounting an overlay needs root");
    } else if (::unshare(CLONE_NEWNS) != 0) {
        unmountable = QStringLiteral("no mount namespace: ") + std::strerror(errno);
    } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        unmountable = QStringLiteral("the mounts cannot be made private: ") + std::strerror(errno);
    }
}

QByteArray contentsOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Overlay's escape for a folder in its options.
QByteArray escapedFolder(const QString &path) {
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

private:
    void finish() override;
    // Mounts a tmpfs on the test's folder with the layers, an overlay on
    // "merged", an overlay on "merged2" above it and "sub" of "merged" bound
    // on "bound". The layers named in holders get a.txt and sub/b.txt.
    void mountOverlays(const QStringList &lowers, const QStringList &holders);
    void mountOverlay(const QString &at, const QStringList &lowers, const QString &upper,
                      const QString &work);
    // Every file of the real layers with its bytes.
    QMap<QString, QByteArray> layerFiles() const;

    QStringList mounted_;
};

void WindowOverlayTest::finish() {
    while (!mounted_.isEmpty()) {
        const QByteArray at = QFile::encodeName(mounted_.takeLast());
        QVERIFY2(::umount2(at.constData(), MNT_DETACH) == 0, at.constData());
    }
}

void WindowOverlayTest::mountOverlay(const QString &at, const QStringList &lowers,
                                     const QString &upper, const QString &work) {
    QByteArray options = "lowerdir=";
    for (const QString &lower : lowers) {
        options += escapedFolder(path(lower)) + (lower == lowers.last() ? "" : ":");
    }
    options += ",upperdir=" + escapedFolder(path(upper)) + ",workdir=" + escapedFolder(path(work));
    const QByteArray target = QFile::encodeName(path(at));
    QVERIFY2(::mount("overlay", target.constData(), "overlay", 0, options.constData()) == 0,
             qPrintable(QStringLiteral("overlay with %1: %2").arg(options, std::strerror(errno))));
    mounted_.append(path(at));
}

void WindowOverlayTest::mountOverlays(const QStringList &lowers, const QStringList &holders) {
    const QByteArray root = QFile::encodeName(dir_->path());
    QVERIFY2(::mount("tmpfs", root.constData(), "tmpfs", 0, "size=16m") == 0, std::strerror(errno));
    mounted_.append(dir_->path());
    QDir folder(dir_->path());
    for (const QString &name :
         QStringList{"upper", "work", "merged", "upper2", "work2", "merged2", "bound"} + lowers) {
        QVERIFY(folder.mkdir(name));
    }
    for (const QString &layer : holders) {
        QVERIFY(folder.mkdir(layer + "/sub"));
        write(path(layer + "/a.txt"), "a.txt of " + layer.toUtf8() + "\n");
        write(path(layer + "/sub/b.txt"), "b.txt of " + layer.toUtf8() + "\n");
    }
    QVERIFY(QFile::link(path("merged/a.txt"), path("to-merged")));
    QVERIFY(QFile::link(path(lowers.first() + "/a.txt"), path("to-lower")));
    mountOverlay("merged", lowers, "upper", "work");
    mountOverlay("merged2", {"merged"}, "upper2", "work2");
    const QByteArray sub = QFile::encodeName(path("merged/sub"));
    const QByteArray bound = QFile::encodeName(path("bound"));
    QVERIFY2(::mount(sub.constData(), bound.constData(), nullptr, MS_BIND, nullptr) == 0,
             std::strerror(errno));
    mounted_.append(path("bound"));
}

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
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("refused");

    const QStringList lower{"lower"};
    const QStringList inLower{"lower"};
    const QStringList inUpper{"upper"};
    QTest::newRow("merged / lower") << lower << inLower << "merged/a.txt"
                                    << "lower/a.txt" << true;
    QTest::newRow("merged / upper") << lower << inUpper << "merged/a.txt"
                                    << "upper/a.txt" << true;
    QTest::newRow("upper / merged") << lower << inUpper << "upper/a.txt"
                                    << "merged/a.txt" << true;
    QTest::newRow("a link to merged / lower") << lower << inLower << "to-merged"
                                              << "lower/a.txt" << true;
    QTest::newRow("merged / a link to lower") << lower << inLower << "merged/a.txt"
                                              << "to-lower" << true;
    QTest::newRow("a space and a colon in the lower folder")
        << QStringList{"low er:1"} << QStringList{"low er:1"} << "merged/a.txt"
        << "low er:1/a.txt" << true;
    QTest::newRow("two lower layers, the file in the second")
        << QStringList{"lower", "lower2"} << QStringList{"lower2"} << "merged/a.txt"
        << "lower2/a.txt" << true;
    QTest::newRow("an overlay on the overlay / its lowest layer")
        << lower << inLower << "merged2/a.txt"
        << "lower/a.txt" << true;
    QTest::newRow("a bind mount of the overlay's folder / lower")
        << lower << inLower << "bound/b.txt"
        << "lower/sub/b.txt" << true;
    QTest::newRow("lower / a bind mount of the overlay's folder")
        << lower << inLower << "lower/sub/b.txt"
        << "bound/b.txt" << true;
    QTest::newRow("lower / an overlay on the overlay") << lower << inLower << "lower/sub/b.txt"
                                                       << "merged2/sub/b.txt" << true;
    // Beside the overlay's files, merges run as anywhere.
    QTest::newRow("a new output in the overlay") << lower << inLower << "merged/a.txt"
                                                 << "merged/new.mrg" << false;
    QTest::newRow("upper and lower files of one name")
        << lower << QStringList{"lower", "upper"} << "upper/a.txt"
        << "lower/a.txt" << false;
}

void WindowOverlayTest::aliasesThroughAnOverlayAreRefused() {
    if (!unmountable.isEmpty()) {
        QSKIP(qPrintable(unmountable));
    }
    QFETCH(QStringList, lowers);
    QFETCH(QStringList, holders);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, refused);
    mountOverlays(lowers, holders);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QByteArray inputBytes = contentsOf(path(input));
    QVERIFY(!inputBytes.isEmpty());
    const QMap<QString, QByteArray> before = layerFiles();

    w_->dropFiles({path(input)});
    w_->controls().PathOut->setText(path(output));
    w_->controls().ChkOverWrite->click();
    QTest::mouseClick(w_->controls().CmdGo, Qt::LeftButton);

    if (refused) {
        QCOMPARE(w_->messages().texts(), QStringList{"Error: Input File = Output File"});
        QCOMPARE(contentsOf(path(input)), inputBytes);
        QCOMPARE(layerFiles(), before);
    } else {
        QTRY_COMPARE(contentsOf(path(output)), inputBytes);
        QCOMPARE(w_->messages().texts(), QStringList());
    }
}

// The namespace is entered before any thread starts, so that the merge's
// worker shares it.
int main(int argc, char **argv) {
    enterMountNamespace();
    QApplication app(argc, argv);
    WindowOverlayTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "WindowOverlayTest.moc"
