// A batch of directory tests asked as the worker asks it: the paths' bytes
// handed over, then each question in turn, every answer what stat says of
// its path, also where the bytes run past a block of their own.
#include "filesystem/DirectoryTestBatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

DirectoryTest statSays(const QString &path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        return S_ISDIR(st.st_mode) ? DirectoryTest::Directory : DirectoryTest::NotADirectory;
    }
    return errno == ENOENT || errno == ENOTDIR ? DirectoryTest::DoesNotExist
                                               : DirectoryTest::CannotBeExamined;
}

} // namespace

class DirectoryTestBatchTest : public QObject {
    Q_OBJECT

private slots:
    void answersAsStatDoes_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("nameLength");
        QTest::newRow("no path") << 1 << 1 << 8;
        QTest::newRow("one path") << 1 << 0 << 8;
        QTest::newRow("from a later path") << 6 << 4 << 8;
        // Three bytes a unit of room each: far past one block of 256 KiB.
        QTest::newRow("across a block boundary") << 1500 << 0 << 80;
    }
    void answersAsStatDoes() {
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(int, nameLength);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        std::vector<std::u16string> texts;
        for (int i = 0; i < count; ++i) {
            // A file, a folder and a missing name in turn, with characters of
            // two and three bytes.
            const QString name = QStringLiteral("%1-").arg(i) +
                                 QString(nameLength, i % 2 == 0 ? QChar(0xE9) : QChar(0x3042));
            const QString path = dir.filePath(name);
            if (i % 3 == 0) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else if (i % 3 == 1) {
                QVERIFY(QDir().mkdir(path));
            }
            texts.push_back(path.toStdU16String());
        }

        DirectoryTestBatch batch(texts, static_cast<std::size_t>(first));
        QCOMPARE(batch.size(), static_cast<std::size_t>(count - first));
        batch.handOver();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch.ask(i);
        }
        const std::vector<DirectoryTest> answers = batch.answers(batch.size());
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const QString path = QString::fromStdU16String(texts[first + i]);
            QCOMPARE(batch.path(i), path);
            QVERIFY2(answers[i] == statSays(path), qPrintable(path));
        }
    }

    // Once a folder is read, the paths after it are looked up side by side:
    // links, missing names and a path of another folder in the middle, with
    // the folder's paths after it, still get what stat says.
    void folderLookedUpSideBySide() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString other = dir.filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkdir(other));
        const int perRow = static_cast<int>(DirectoryTestBatch::kPathsPerLookupThread) * 3;
        std::vector<std::u16string> texts;
        for (int i = 0; i < perRow * 2; ++i) {
            const QString path = dir.filePath(QStringLiteral("entry %1").arg(i));
            const QByteArray bytes = QFile::encodeName(path);
            switch (i % 5) {
            case 0: {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                break;
            }
            case 1:
                QVERIFY(QDir().mkdir(path));
                break;
            case 2:
                QCOMPARE(::symlink(QFile::encodeName(other).constData(), bytes.constData()), 0);
                break;
            case 3:
                QCOMPARE(::symlink("nothing there", bytes.constData()), 0);
                break;
            default:
                break; // a name the folder lacks
            }
            if (i == perRow) {
                texts.push_back(QDir(other).filePath(QStringLiteral("x")).toStdU16String());
            }
            texts.push_back(path.toStdU16String());
        }

        DirectoryTestBatch batch(texts, 0);
        batch.handOver();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch.ask(i);
        }
        const std::vector<DirectoryTest> answers = batch.answers(batch.size());
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const QString path = QString::fromStdU16String(texts[i]);
            QVERIFY2(answers[i] == statSays(path), qPrintable(path));
        }
    }
};

QTEST_GUILESS_MAIN(DirectoryTestBatchTest)
#include "DirectoryTestBatchTest.moc"
