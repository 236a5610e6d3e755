// The directory test that reads a folder once gives, path for path, the
// answer of one stat per path.
#include "DirectoryTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compares DirectoryTest::isDirectory() with a plain stat call for a fixed set of paths.
// initTestCase() builds a small tree and fills paths_ with names from it and around it. The same
// paths are then asked in several orders, because the answer may come from a held listing or from
// stat, depending on the path before. As stat does, the expected answer follows links, and a path
// that cannot be resolved counts as no directory.
bool statSays(const QByteArray &path) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

class DirectoryTestTest : public QObject {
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
        // A relative target is resolved from the link's own folder, so this one leads to f/sub.
        link("sub", r + "/f/link-to-folder");
        link("missing", r + "/f/dangling");
        // This link points to itself, so stat fails on it and the expected answer is false.
        link("loop", r + "/f/loop");
        link("link-to-folder", r + "/f/link-to-link");
        QCOMPARE(::mkfifo(r + "/f/fifo", 0644), 0);
        const QByteArray f = r + "/f/";
        // Besides plain entries the list has spellings that a folder's listing does not settle by
        // name alone: a final slash, "." and "..", a path below a regular file, and one relative
        // to the working directory.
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

    // Many paths of one folder in a row (the listing answers), then each
    // after a path of another folder (stat answers), then a mix.
    void answersAsStatDoes_data() {
        // QtTest runs initTestCase() before the data functions, so paths_ is already filled here.
        QTest::addColumn<QList<QByteArray>>("order");
        QTest::newRow("one folder, in a row") << paths_;
        QList<QByteArray> alternating;
        for (const QByteArray &path : std::as_const(paths_)) {
            // Putting the root before each path breaks up the runs of paths from one folder.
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

    void answersAsStatDoes() {
        QFETCH(QList<QByteArray>, order);
        // One object answers the whole order, so what it keeps from one path can affect the next.
        // A new object per path would never show that.
        DirectoryTest test;
        for (const QByteArray &path : std::as_const(order)) {
            QVERIFY2(test.isDirectory(path) == statSays(path), path.constData());
        }
    }

    // A listing held over a change of the folder would answer wrongly; once
    // forgotten, the folder is read afresh.
    void forgottenListingIsReadAfresh() {
        const QByteArray f = QFile::encodeName(root_.path()) + "/f/";
        DirectoryTest test;
        QVERIFY(!test.isDirectory(f + "file.txt"));
        QVERIFY(!test.isDirectory(f + "later"));
        // Two questions in a row about one folder have made it hold a listing, without which the
        // rest of the test would prove nothing.
        QVERIFY(test.holdsListing());
        QCOMPARE(::mkdir(f + "later", 0755), 0);
        test.forget();
        QVERIFY(!test.holdsListing());
        // Asks about file.txt first, as above, so that "later" is again the second question in a
        // row about this folder.
        QVERIFY(!test.isDirectory(f + "file.txt"));
        QVERIFY(test.isDirectory(f + "later"));
        // The tree is shared by the tests, so the added folder is taken away again.
        QCOMPARE(::rmdir(f + "later"), 0);
    }

private:
    QTemporaryDir root_;
    QList<QByteArray> paths_;
};

QTEST_APPLESS_MAIN(DirectoryTestTest)
#include "DirectoryTestTest.moc"
