// Which files the system refuses to let the process read, asked without
// opening anything but a regular file. Root reads a file of mode 000, so
// the refusals are asked in a child that has become nobody.
#include "filesystem/ReadRefusal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// refusesReading(path) in a child that runs as nobody; -1 when the child
// could not become nobody.
int refusesReadingAsNobody(const QByteArray &path) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(2);
        }
        ::_exit(ReadRefusal::refusesReading(path) ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 2) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace

class ReadRefusalTest : public QObject {
    Q_OBJECT

private slots:
    void refusals_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<bool>("refused");
        QTest::newRow("readable file") << "file" << 0644 << true << false;
        QTest::newRow("file of mode 000") << "file" << 0000 << true << true;
        QTest::newRow("file of mode 000, read by root") << "file" << 0000 << false << false;
        // Its open would be refused too, but a FIFO is never opened.
        QTest::newRow("FIFO of mode 000") << "fifo" << 0000 << true << false;
        QTest::newRow("no such file") << "none" << 0 << true << false;
        QTest::newRow("in a folder that cannot be searched") << "locked" << 0644 << true << false;
    }
    void refusals() {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(bool, asNobody);
        QFETCH(bool, refused);
        if (::geteuid() != 0) {
            QSKIP("becoming nobody needs root");
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QByteArray path = QFile::encodeName(dir.filePath("f"));
        if (kind == "file") {
            QFile file(dir.filePath("f"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(path.constData(), 0600) == 0);
        } else if (kind == "locked") {
            QVERIFY(QDir(dir.path()).mkdir("locked"));
            path = QFile::encodeName(dir.filePath("locked/f"));
            QFile file(QFile::decodeName(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(::chmod(QFile::encodeName(dir.filePath("locked")).constData(), 0700) == 0);
        }
        if (kind != "none") {
            QVERIFY(::chmod(path.constData(), static_cast<mode_t>(mode)) == 0);
        }
        const int answer =
            asNobody ? refusesReadingAsNobody(path) : int(ReadRefusal::refusesReading(path));
        QCOMPARE(answer, int(refused));
    }
};

QTEST_GUILESS_MAIN(ReadRefusalTest)
#include "ReadRefusalTest.moc"
