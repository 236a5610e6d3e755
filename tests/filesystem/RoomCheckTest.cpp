// The room question on a small real tmpfs of its own, and sizes as a file
// manager writes them.
#include "filesystem/RoomCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using Sizes = QList<std::optional<std::uint64_t>>;

// A tmpfs of 1 MiB, all of it free: 1.0 MB as a file manager says.
constexpr std::uint64_t kRoom = 1 << 20;

// Mounts are made in a mount namespace of the test's own; empty once they
// can be, else why not.
const QString unmountable = [] {
    if (::geteuid() != 0) {
        return QStringLiteral("not root: no tmpfs can be mounted");
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        return QStringLiteral("no mount namespace: ") + std::strerror(errno);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return QStringLiteral("the mounts cannot be made private: ") + std::strerror(errno);
    }
    return QString();
}();

} // namespace

class RoomCheckTest : public QObject {
    Q_OBJECT

private slots:
    // The finding's cases each on a tmpfs of their own.
    void init() {
        if (QByteArrayView(QTest::currentTestFunction()) != "finding") {
            return;
        }
        if (!unmountable.isEmpty()) {
            QSKIP(qPrintable(unmountable));
        }
        QVERIFY(root_.isValid());
        usb_ = QDir(root_.path()).canonicalPath() + "/usb";
        QVERIFY(QDir().mkpath(usb_));
        QVERIFY2(::mount("tmpfs", QFile::encodeName(usb_).constData(), "tmpfs", 0, "size=1m") == 0,
                 std::strerror(errno));
        QVERIFY(QDir().mkpath(usb_ + "/sub"));
    }

    void cleanup() {
        if (!usb_.isEmpty()) {
            ::umount2(QFile::encodeName(usb_).constData(), MNT_DETACH);
            usb_.clear();
        }
    }

    void finding_data() {
        QTest::addColumn<Sizes>("inputs");
        QTest::addColumn<int>("separators");
        QTest::addColumn<int>("existingOutput"); // bytes; -1: none
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("finding"); // "%1": the mount point
        const QString over = "The merge writes %2; %3 is free on %1.";

        QTest::newRow("room enough") << Sizes{500000, 548576} << 0 << -1 << false << "";
        QTest::newRow("too little")
            << Sizes{1500000, 600000} << 100 << -1 << false << over.arg("%1", "2.1 MB", "1.0 MB");
        QTest::newRow("the separators tip it") << Sizes{kRoom - 10} << 11 << -1 << false
                                               << over.arg("%1", "1048577 bytes", "1048576 bytes");
        QTest::newRow("sizes that round alike get more digits")
            << Sizes{1049800} << 0 << -1 << true << over.arg("%1", "1.050 MB", "1.049 MB");
        QTest::newRow("an input of no known size")
            << Sizes{5000000, std::nullopt} << 0 << -1 << false << "";
        QTest::newRow("an output that may not be replaced")
            << Sizes{5000000} << 0 << 4096 << false << "";
        QTest::newRow("a replaced output makes room") << Sizes{kRoom} << 0 << 409600 << true << "";
        // What is free is then 600 KiB less; the output gives back as much.
        QTest::newRow("a replaced output that makes too little room")
            << Sizes{2000000} << 0 << 614400 << true << over.arg("%1", "1.4 MB", "434.2 kB");
    }

    void finding() {
        QFETCH(Sizes, inputs);
        QFETCH(int, separators);
        QFETCH(int, existingOutput);
        QFETCH(bool, overwrite);
        QFETCH(QString, finding);
        // Deeper in the file system: its mount point is named.
        const QString output = usb_ + "/sub/out.mrg";
        if (existingOutput >= 0) {
            QFile file(output);
            QVERIFY(file.open(QIODevice::WriteOnly) &&
                    file.write(QByteArray(existingOutput, 'o')) == existingOutput);
        }
        const auto found = RoomCheck::finding(output, inputs, separators, overwrite);
        QCOMPARE(found.value_or(QString()), finding.isEmpty() ? finding : finding.arg(usb_));
    }

    // statvfs fails, or tells of no blocks (proc).
    void noRoomToTellOf() {
        QVERIFY(!RoomCheck::finding(root_.filePath("gone/out.mrg"), {kRoom * 8}, 0, true));
        QVERIFY(!RoomCheck::finding("/proc/out.mrg", {kRoom * 8}, 0, true));
    }

    void fileManagerSize_data() {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << quint64(0) << "0 bytes";
        QTest::newRow("one") << quint64(1) << "1 byte";
        QTest::newRow("below a kB") << quint64(999) << "999 bytes";
        QTest::newRow("a kB") << quint64(1000) << "1.0 kB";
        QTest::newRow("a MiB") << quint64(1 << 20) << "1.0 MB";
        QTest::newRow("GB") << quint64(4200000000) << "4.2 GB";
        QTest::newRow("TB") << quint64(1500000000000) << "1.5 TB";
        QTest::newRow("the most") << quint64(UINT64_MAX) << "18.4 EB";
    }

    void fileManagerSize() {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(RoomCheck::fileManagerSize(bytes), text);
    }

private:
    QTemporaryDir root_;
    QString usb_;
};

QTEST_GUILESS_MAIN(RoomCheckTest)
#include "RoomCheckTest.moc"
