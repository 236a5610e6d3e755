// A name as a numbered piece, and the set that a folder's names make of it.
#include "QtText.h"
#include "logic/FolderPieces.h"
#include "logic/PieceName.h"

#include <QTest>

// Qt Test runs each checking slot once for every row of the matching _data function. The first
// slot cuts one name into prefix, digits and suffix; the second hands a folder's listing to
// FolderPieces and asks which names belong with one given piece. The second builds on the first,
// since a set is looked up by a parsed name, so the piece named in a row must be one that parses.
class PieceSetTest : public QObject {
    Q_OBJECT

private slots:
    // "prefix|digits|suffix", or empty for a name that numbers no piece.
    void parse_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parts");
        QTest::addColumn<bool>("splitToolForm");
        QTest::newRow("split -d -a 3") << "x.001"
                                       << "x.|001|" << true;
        QTest::newRow("pieces of a named file") << "movie.ts.007"
                                                << "movie.ts.|007|" << true;
        // The name has two runs of digits, 7 and 012; the cut falls around the last one, so the 7
        // stays in the prefix.
        QTest::newRow("7z volume: the last run numbers it") << "archive.7z.012"
                                                            << "archive.7z.|012|" << true;
        QTest::newRow("rotated log, no leading zero") << "log.3"
                                                      << "log.|3|" << true;
        QTest::newRow("number inside the name") << "scan-0042.dat"
                                                << "scan-|0042|.dat" << false;
        QTest::newRow("camera file") << "IMG_0001.jpg"
                                     << "IMG_|0001|.jpg" << false;
        // The digits end this name too, but no full stop stands before them, so it lacks the split
        // tool's form.
        QTest::newRow("split's own names carry no full stop") << "x01"
                                                              << "x|01|" << false;
        QTest::newRow("part number before the extension") << "movie.part2.ts"
                                                          << "movie.part|2|.ts" << false;
        QTest::newRow("all digits") << "2021"
                                    << "|2021|" << false;
        // This still parses, with the full stop as its prefix; only the split tool's form is
        // denied, because nothing stands before that full stop.
        QTest::newRow("an extension alone is no name of its own") << ".001"
                                                                  << ".|001|" << false;
        QTest::newRow("no digit") << "README"
                                  << "" << false;
        // QChar::isDigit accepts both of these characters, so a parser built on it would find a
        // piece here.
        QTest::newRow("fullwidth and Arabic-Indic digits are no digits")
            << QString::fromUtf16(u"a\uFF11.\u0661") << "" << false;
    }
    void parse() {
        QFETCH(QString, name);
        QFETCH(QString, parts);
        QFETCH(bool, splitToolForm);
        const std::u16string text = toU16(name);
        const std::optional<PieceName> piece = PieceName::parse(text);
        // An empty column can stand for "no piece" because the two bars keep the text of a real
        // piece from being empty, even when prefix and suffix are: "|2021|".
        QCOMPARE(piece.has_value(), !parts.isEmpty());
        if (piece) {
            QCOMPARE(toQt(std::u16string(piece->prefix)) + u'|' +
                         toQt(std::u16string(piece->digits)) + u'|' +
                         toQt(std::u16string(piece->suffix)),
                     parts);
            QCOMPARE(piece->isSplitToolForm(), splitToolForm);
        }
    }

    void setOf_data() {
        QTest::addColumn<QStringList>("folder");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<int>("fixedWidth");
        // movie.ts.sha256 does hold a number, but its prefix is "movie.ts.sha", so it stays out of
        // the set.
        QTest::newRow("split -d -a 3 beside the whole file and its checksum")
            << QStringList{"movie.ts.002", "movie.ts",     "movie.ts.000", "movie.ts.sha256",
                           "movie.ts.010", "other.ts.001", "movie.ts.001"}
            << "movie.ts.001"
            << QStringList{"movie.ts.000", "movie.ts.001", "movie.ts.002", "movie.ts.010"} << 3;
        QTest::newRow("split --numeric-suffixes=1")
            << QStringList{"x10", "x02", "x01", "xa", "x03"} << "x02"
            << QStringList{"x01", "x02", "x03", "x10"} << 2;
        QTest::newRow("7z volumes of two archives")
            << QStringList{"a.7z.002", "b.7z.001", "a.7z.001", "a.7z.003"} << "a.7z.003"
            << QStringList{"a.7z.001", "a.7z.002", "a.7z.003"} << 3;
        QTest::newRow("no leading zeros: any width")
            << QStringList{"log.12", "log.1", "log", "log.1.gz", "log.3", "log.2"} << "log.3"
            << QStringList{"log.1", "log.2", "log.3", "log.12"} << 0;
        // x.100 shows no padding itself; the width of 3 comes from x.001 and x.099, which have as
        // many digits and a leading zero.
        QTest::newRow("the widest number of a fixed width has no leading zero")
            << QStringList{"x.099", "x.100", "x.001"} << "x.100"
            << QStringList{"x.001", "x.099", "x.100"} << 3;
        // x.001 makes three digits a fixed width, so x.100 belongs there. The other widths form
        // the unpadded set, whose fixedWidth is 0.
        QTest::newRow("a width with leading zeros keeps out of the other widths")
            << QStringList{"x.001", "x.002", "x.1", "x.10", "x.100", "x.1000"} << "x.10"
            << QStringList{"x.1", "x.10", "x.1000"} << 0;
        QTest::newRow("names that differ anywhere else belong to other sets")
            << QStringList{"scan-0043.dat",     "scan-0042.png", "Scan-0044.dat",
                           "scan-0044.dat.bak", "scan-0042.dat", "scan-42.dat"}
            << "scan-0042.dat" << QStringList{"scan-0042.dat", "scan-0043.dat"} << 4;
        QTest::newRow("an earlier number names the set")
            << QStringList{"disc1-track07.wav", "disc2-track07.wav", "disc1-track08.wav"}
            << "disc1-track07.wav" << QStringList{"disc1-track07.wav", "disc1-track08.wav"} << 2;
        QTest::newRow("a folder that could not be read: the piece alone")
            << QStringList{} << "x.005" << QStringList{"x.005"} << 3;
        // The two long numbers exceed 18446744073709551615, the largest 64-bit value, so the order
        // has to come from the digits themselves.
        QTest::newRow("numbers beyond any integer")
            << QStringList{"a.99999999999999999999", "a.100000000000000000000", "a.7"} << "a.7"
            << QStringList{"a.7", "a.99999999999999999999", "a.100000000000000000000"} << 0;
    }
    void setOf() {
        QFETCH(QStringList, folder);
        QFETCH(QString, piece);
        QFETCH(QStringList, set);
        QFETCH(int, fixedWidth);
        const FolderPieces pieces(toU16(folder));
        const std::u16string name = toU16(piece);
        // The parse result is dereferenced unchecked, so a row whose piece holds no number would
        // be undefined behaviour, not a failed test.
        const PieceSet found = pieces.setOf(*PieceName::parse(name));
        QCOMPARE(toQt(found.names), set);
        QCOMPARE(found.fixedWidth, static_cast<std::size_t>(fixedWidth));
        // This loop also covers the row with an empty folder, where the loop below has nothing to
        // visit.
        for (const QString &member : set) {
            QVERIFY(found.contains(toU16(member)));
        }
        for (const QString &other : folder) {
            QCOMPARE(found.contains(toU16(other)), set.contains(other));
        }
    }
};

QTEST_APPLESS_MAIN(PieceSetTest)
#include "PieceSetTest.moc"
