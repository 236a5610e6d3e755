// Shortening a path for its row: whole folders around one ellipsis, the
// file name kept, measured here in characters.
#include "pathtext/PathElision.h"

#include <QTest>

// Runs PathElision::elide over a table of paths and widths, with a measure that counts UTF-16
// units in place of a font's pixels, so each expected text can be checked by counting.
class PathElisionTest : public QObject {
    Q_OBJECT

private slots:
    void elide_data();
    void elide();
};

void PathElisionTest::elide_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shown");

    const QString deep = "/home/user/Holiday 2023 in Kyoto and Osaka with the whole family/"
                         "camera footage/raw/part-001.mp4";
    QTest::newRow("fits") << "/a/b.txt" << 20 << "/a/b.txt";
    QTest::newRow("fits exactly") << "/home/user/f.txt" << 16 << "/home/user/f.txt";
    // The text has 16 characters. Dropping the folder "user" for the ellipsis leaves 13, which fit
    // in 15.
    QTest::newRow("one too wide") << "/home/user/f.txt" << 15 << "/home/…/f.txt";
    QTest::newRow("a deep folder") << deep << 24 << "/home/…/raw/part-001.mp4";
    QTest::newRow("a deep folder, a little wider") << deep << 28 << "/home/…/raw/part-001.mp4";
    // Keeping "user" takes 11 + 1 + 17 = 29 characters, so at 28 the shorter form of 24 still
    // stands.
    QTest::newRow("a deep folder, wider") << deep << 29 << "/home/user/…/raw/part-001.mp4";
    QTest::newRow("the file name and its folder") << deep << 19 << "…/raw/part-001.mp4";
    QTest::newRow("only the file name") << deep << 14 << "…/part-001.mp4";
    QTest::newRow("the file name is too long")
        << "/a/very-long-file-name.mp4" << 10 << "…-name.mp4";
    QTest::newRow("a file in the root") << "/verylongname.txt" << 8 << "…ame.txt";
    QTest::newRow("no folder") << "abcdefghij" << 5 << "…ghij";
    // Three units are left beside the ellipsis, but the third would be half of a surrogate pair,
    // so one whole pair is kept.
    QTest::newRow("a character pair stays whole") << "x\U0001F600\U0001F600" << 4 << "…\U0001F600";
    // The ellipsis remains even where it is wider than the room.
    QTest::newRow("no room at all") << "/a/b.txt" << 0 << "…";
}

void PathElisionTest::elide() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, shown);

    const auto characters = [](const QString &s) { return static_cast<int>(s.size()); };
    QCOMPARE(PathElision::elide(text, width, characters), shown);
}

QTEST_APPLESS_MAIN(PathElisionTest)
#include "PathElisionTest.moc"
