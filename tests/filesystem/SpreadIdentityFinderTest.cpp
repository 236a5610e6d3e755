// The identities of many paths, asked in ranges side by side: each answer in
// its path's place and the one that the finder gives alone, a path that
// cannot be examined none, and a hard link or a symlink in a range far
// from its file's still that file.
#include "filesystem/SpreadIdentityFinder.h"
#include "filesystem/FileIdentityFinder.h"
#include "pathtext/PathCodec.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

class SpreadIdentityFinderTest : public QObject {
    Q_OBJECT

private slots:
    void answersInPlace_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one range") << 5;
        QTest::newRow("several ranges") << int(3 * SpreadIdentityFinder::kPathsPerRange + 7);
    }

    void answersInPlace() {
        QFETCH(int, count);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray base = QFile::encodeName(folder.path()) + '/';
        std::vector<std::u16string> paths;
        for (int i = 0; i < count; ++i) {
            const QByteArray name = base + QByteArray::number(i);
            // Every third file has content, so that its looks are told too.
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            if (i % 3 == 0) {
                QCOMPARE(::write(fd, "x", 1), 1);
            }
            ::close(fd);
            paths.push_back(PathCodec::decodeToUtf16(name));
        }
        if (count > 0) {
            // The first file again at the far end, under other names, and a
            // name that leads nowhere in the middle.
            QCOMPARE(::link((base + "0").constData(), (base + "link").constData()), 0);
            QCOMPARE(::symlink((base + "0").constData(), (base + "symlink").constData()), 0);
            paths.insert(paths.begin() + count / 2, PathCodec::decodeToUtf16(base + "missing"));
            paths.push_back(PathCodec::decodeToUtf16(base + "link"));
            paths.push_back(PathCodec::decodeToUtf16(base + "symlink"));
        }

        const std::vector<std::optional<FileIdentities>> spread =
            SpreadIdentityFinder::identitiesOf(paths);
        QCOMPARE(spread.size(), paths.size());
        FileIdentityFinder alone;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::optional<FileIdentities> expected =
                alone.identitiesOf(PathCodec::encode(paths[i]));
            QCOMPARE(spread[i].has_value(), expected.has_value());
            if (expected) {
                QVERIFY(spread[i]->file == expected->file);
                QCOMPARE(spread[i]->fileSystem, expected->fileSystem);
                QCOMPARE(spread[i]->looks.has_value(), expected->looks.has_value());
                if (expected->looks) {
                    QVERIFY(spread[i]->looks->mayBeTheSameAs(*expected->looks));
                }
            }
        }
        if (count > 0) {
            QVERIFY(!spread[static_cast<std::size_t>(count / 2)]);
            QVERIFY(spread.front()->file == spread[spread.size() - 2]->file);
            QVERIFY(spread.front()->file == spread.back()->file);
            QVERIFY(spread.back()->mayOverwrite(*spread.front()));
        }
    }
};

QTEST_APPLESS_MAIN(SpreadIdentityFinderTest)
#include "SpreadIdentityFinderTest.moc"
