// Module1's splitting of a path into its parts, for both separators.
#include "QtText.h"
#include "logic/Module1.h"

#include <QTest>

namespace {

// What the outputs hold before the call; a refusal must leave them so.
const QString kUntouched = QStringLiteral("<untouched>");

} // namespace

// Checks two functions that cut a path into parts, SplitPath at backslashes after a drive and
// SplitSlashPath at slashes. Each test runs once per row of the table built by the _data slot of
// the same name, which Qt Test calls first. A row holds the path, the expected result and the
// expected parts. Result 0 goes with filled parts; result -1 goes with a marker text that every
// output held before the call, so a refused path must leave all of them as they were.
class SplitPathLogicTest : public QObject {
    Q_OBJECT

private slots:
    // Values in a row are matched to the columns by position, so a new column needs a value at the
    // same place in every row, while the test reads them by column name.
    void splitPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("extension");
        const QString u = kUntouched;
        // The directory keeps its backslash at both ends; directly under the root, one backslash
        // serves as both.
        QTest::newRow("root file") << R"(C:\a.txt)" << 0 << "C:"
                                   << R"(\)"
                                   << "a.txt"
                                   << "a"
                                   << "txt";
        QTest::newRow("last full stop") << R"(C:\dir\sub\file.tar.gz)" << 0 << "C:"
                                        << R"(\dir\sub\)"
                                        << "file.tar.gz"
                                        << "file.tar"
                                        << "gz";
        // The full stop in my.dir must not count: only the file name is searched for an extension,
        // so the base name stays README.
        QTest::newRow("full stop in the directory only") << R"(d:\my.dir\README)" << 0 << "d:"
                                                         << R"(\my.dir\)"
                                                         << "README"
                                                         << "README"
                                                         << "";
        QTest::newRow("leading full stop") << R"(C:\dir\.profile)" << 0 << "C:"
                                           << R"(\dir\)"
                                           << ".profile"
                                           << ""
                                           << "profile";
        // The extension is empty here just as for a name without a full stop; only the base name,
        // one character shorter than the file name, tells the two apart.
        QTest::newRow("trailing full stop") << R"(C:\dir\name.)" << 0 << "C:"
                                            << R"(\dir\)"
                                            << "name."
                                            << "name"
                                            << "";
        QTest::newRow("lone full stop") << R"(C:\dir\.)" << 0 << "C:"
                                        << R"(\dir\)"
                                        << "."
                                        << ""
                                        << "";
        // Only the backslash separates here, so a/b.txt stays one file name.
        QTest::newRow("slash is part of the name") << R"(C:\dir\a/b.txt)" << 0 << "C:"
                                                   << R"(\dir\)"
                                                   << "a/b.txt"
                                                   << "a/b"
                                                   << "txt";
        // Any character before the colon passes as a drive, and the case of x.Y is kept.
        QTest::newRow("drive not examined") << R"(1:\x.Y)" << 0 << "1:"
                                            << R"(\)"
                                            << "x.Y"
                                            << "x"
                                            << "Y";
        // With nothing after the last backslash there is no file name, and the path is refused
        // instead of giving an empty one.
        QTest::newRow("ends with a backslash") << R"(C:\dir\)" << -1 << u << u << u << u << u;
        QTest::newRow("bare drive") << "C:" << -1 << u << u << u << u << u;
        QTest::newRow("drive root") << R"(C:\)" << -1 << u << u << u << u << u;
        QTest::newRow("no backslash after the colon")
            << "C:file.txt" << -1 << u << u << u << u << u;
        // The second character is a backslash where a drive has its colon.
        QTest::newRow("network path") << R"(\\server\share\f.txt)" << -1 << u << u << u << u << u;
        QTest::newRow("slash after the colon") << "C:/dir/f.txt" << -1 << u << u << u << u << u;
        QTest::newRow("Linux path") << "/home/u/a.txt" << -1 << u << u << u << u << u;
        QTest::newRow("one character") << "C" << -1 << u << u << u << u << u;
    }
    void splitPath() {
        QFETCH(QString, path);
        QFETCH(int, result);
        // The first variable takes the marker and the others copy it, so the order of these
        // declarators matters.
        std::u16string drive = toU16(kUntouched), directory = drive, fileName = drive,
                       baseName = drive, extension = drive;
        // A mismatch here ends the test for this row, before the parts are compared.
        QCOMPARE(Module1::SplitPath(toU16(path), drive, directory, fileName, baseName, extension),
                 result);
        QTEST(toQt(drive), "drive");
        QTEST(toQt(directory), "directory");
        QTEST(toQt(fileName), "fileName");
        QTEST(toQt(baseName), "baseName");
        QTEST(toQt(extension), "extension");
    }

    // There is no drive column: whatever stands before the last slash belongs to the directory.
    void splitSlashPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("extension");
        const QString u = kUntouched;
        QTest::newRow("home file") << "/home/u/w/a.txt" << 0 << "/home/u/w/"
                                   << "a.txt"
                                   << "a"
                                   << "txt";
        QTest::newRow("last full stop") << "/w/data.tar.gz" << 0 << "/w/"
                                        << "data.tar.gz"
                                        << "data.tar"
                                        << "gz";
        QTest::newRow("full stop in the directory only") << "/a.b/README" << 0 << "/a.b/"
                                                         << "README"
                                                         << "README"
                                                         << "";
        QTest::newRow("leading full stop") << "/home/u/.bashrc" << 0 << "/home/u/"
                                           << ".bashrc"
                                           << ""
                                           << "bashrc";
        // The root's single slash is the whole directory.
        QTest::newRow("trailing full stop") << "/name." << 0 << "/"
                                            << "name."
                                            << "name"
                                            << "";
        QTest::newRow("backslash is part of the name") << R"(/w/a\b.txt)" << 0 << "/w/"
                                                       << R"(a\b.txt)"
                                                       << R"(a\b)"
                                                       << "txt";
        // Unlike the drive form, a path needs no root here: one slash anywhere before the name is
        // enough.
        QTest::newRow("relative") << "w/x.txt" << 0 << "w/"
                                  << "x.txt"
                                  << "x"
                                  << "txt";
        // Without a slash the result is a refusal, not an empty directory with a.txt as the name.
        QTest::newRow("no slash") << "a.txt" << -1 << u << u << u << u;
        QTest::newRow("backslashes only") << R"(\\server\share\f.txt)" << -1 << u << u << u << u;
    }
    void splitSlashPath() {
        QFETCH(QString, path);
        QFETCH(int, result);
        std::u16string directory = toU16(kUntouched), fileName = directory, baseName = directory,
                       extension = directory;
        QCOMPARE(Module1::SplitSlashPath(toU16(path), directory, fileName, baseName, extension),
                 result);
        QTEST(toQt(directory), "directory");
        QTEST(toQt(fileName), "fileName");
        QTEST(toQt(baseName), "baseName");
        QTEST(toQt(extension), "extension");
    }
};

QTEST_APPLESS_MAIN(SplitPathLogicTest)
#include "SplitPathLogicTest.moc"
