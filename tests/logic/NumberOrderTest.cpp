// "Sort by Number": the number order against hand-made orders, its
// properties as an order on texts that could trip it, and the command on
// the fake window.
#include "logic/NumberOrder.h"
#include "LogicTest.h"
#include "QtText.h"

#include <QTest>

#include <algorithm>

namespace {

// Checks an order that takes runs of ASCII digits by their value and other text unit by unit.
// Hand-written lists go through the form's sort command on the window that LogicTest provides,
// while the pair and triple checks call NumberOrder::less directly on kTricky. The last test takes
// less as the yardstick for NumberOrder::sort, so its result means something only while less is
// itself a strict order. Each data function has to keep its column names and types in step with
// the QFETCH lines of the test it feeds.
QString fromUtf16(const char16_t *text) {
    return QString::fromUtf16(text);
}

// Texts that meet at every edge of a run of digits: leading zeros, runs at
// the start and the end, runs beyond any integer, digits beside the units
// just below and above them, non-ASCII digits and NUL.
const std::vector<std::u16string> kTricky = {u"",
                                             u"0",
                                             u"00",
                                             u"000",
                                             u"1",
                                             u"01",
                                             u"001",
                                             u"10",
                                             u"010",
                                             u"9",
                                             u"a",
                                             u"a0",
                                             u"a00",
                                             u"a1",
                                             u"a01",
                                             u"a001",
                                             u"a1b",
                                             u"a01b",
                                             u"a1a",
                                             u"a01c",
                                             u"a10",
                                             u"a2",
                                             u"a2b3",
                                             u"a2b03",
                                             u"a02b3",
                                             u"a/",
                                             u"a:",
                                             u"a.1",
                                             u"a.01",
                                             u"a.10",
                                             u"a\u0661",
                                             u"a\uFF11",
                                             u"a1\uFF12",
                                             u"a\0",
                                             u"a\0"
                                             u"1",
                                             u"a1\0",
                                             u"A1",
                                             u"b1",
                                             u"x.001",
                                             u"x.0010",
                                             u"123456789012345678901234567890",
                                             u"0123456789012345678901234567890",
                                             u"123456789012345678901234567891",
                                             u"99999999999999999999999999999",
                                             u"18446744073709551616",
                                             u"18446744073709551615",
                                             u"/w/part10.ts",
                                             u"/w/part2.ts",
                                             u"/w/part02.ts",
                                             u"/w/part2",
                                             u"/w/part",
                                             u"/w/part-1"};

} // namespace

class NumberOrderTest : public LogicTest {
    Q_OBJECT

private slots:
    // The ascending list must be the one possible result, since descending is expected as its
    // exact mirror image. Texts whose numbers are equal in value therefore need a fixed place as
    // well.
    void order_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("part2 before part10")
            << QStringList{"/w/movie.part10.ts", "/w/movie.part2.ts", "/w/movie.part1.ts"}
            << QStringList{"/w/movie.part1.ts", "/w/movie.part2.ts", "/w/movie.part10.ts"};
        QTest::newRow("numbered without leading zeros")
            << QStringList{"/w/log.12", "/w/log.3", "/w/log.1", "/w/log.100", "/w/log.20"}
            << QStringList{"/w/log.1", "/w/log.3", "/w/log.12", "/w/log.20", "/w/log.100"};
        // Three of the items have the value 1, so the first differing unit settles them: "001"
        // against "01" comes down to '0' against '1', which puts the longer row of zeros first.
        QTest::newRow("same number written two ways: ordinal between them")
            << QStringList{"/w/a1", "/w/a001", "/w/a2", "/w/a01"}
            << QStringList{"/w/a001", "/w/a01", "/w/a1", "/w/a2"};
        // 01 and 1 are equal in value, so the comparison goes on to 'b' against 'a' and "a1a"
        // comes first. The zero would count only if nothing later differed; a plain text order
        // would stop at '0' against '1' and give the opposite result.
        QTest::newRow("a later run decides before the way of writing")
            << QStringList{"/w/a01b", "/w/a1a"} << QStringList{"/w/a1a", "/w/a01b"};
        QTest::newRow("numbers at the start and at the end")
            << QStringList{"10", "9", "9a", "a10", "a9", "a"}
            << QStringList{"9", "9a", "10", "a", "a9", "a10"};
        // 18446744073709551615 is the largest unsigned 64-bit value and its neighbour here is one
        // more, so runs cannot be compared by converting them to an integer. The item with the
        // many zeros has the value 1 and comes first, so length may count only once leading zeros
        // are left out.
        QTest::newRow("numbers beyond any integer")
            << QStringList{"/w/123456789012345678901234567890", "/w/99999999999999999999999999999",
                           "/w/18446744073709551616", "/w/18446744073709551615",
                           "/w/0000000000000000000000000000001"}
            << QStringList{"/w/0000000000000000000000000000001", "/w/18446744073709551615",
                           "/w/18446744073709551616", "/w/99999999999999999999999999999",
                           "/w/123456789012345678901234567890"};
        // The code units decide here: '.' is 0x2E, '/' is 0x2F, the digits are 0x30 to 0x39, ':'
        // is 0x3A and 'B' is 0x42. "/w/a10" thus stands between "/w/a/" and "/w/a:", and "/w/a",
        // which the others all begin with, stands first.
        QTest::newRow("a number stands where its digits would, among other units")
            << QStringList{"/w/a:", "/w/a10", "/w/a/", "/w/a.", "/w/aB", "/w/a"}
            << QStringList{"/w/a", "/w/a.", "/w/a/", "/w/a10", "/w/a:", "/w/aB"};
        // The letter is compared before the number is reached: "a10" precedes "b2" although 10 is
        // more than 2, and 'B' (0x42) precedes 'a' (0x61).
        QTest::newRow("case-sensitive, capitals first")
            << QStringList{"/w/b2", "/w/a10", "/w/B10", "/w/A2"}
            << QStringList{"/w/A2", "/w/B10", "/w/a10", "/w/b2"};
        // Taken as numbers, the fullwidth 10 would follow the fullwidth 2. As plain units U+FF11
        // is below U+FF12, so it comes first, and U+0662 is below both.
        QTest::newRow("non-ASCII digits are no digits")
            << QStringList{fromUtf16(u"/w/a\uFF11\uFF10"), fromUtf16(u"/w/a\uFF12"),
                           fromUtf16(u"/w/a\u0662"), "/w/a10"}
            << QStringList{"/w/a10", fromUtf16(u"/w/a\u0662"), fromUtf16(u"/w/a\uFF11\uFF10"),
                           fromUtf16(u"/w/a\uFF12")};
        // The paths differ at 9 against 10 before the file names are reached, so b.txt on disc9
        // precedes a.txt on disc10.
        QTest::newRow("numbers in the folders count too")
            << QStringList{"/media/disc10/a.txt", "/media/disc9/b.txt", "/media/disc9/a.txt"}
            << QStringList{"/media/disc9/a.txt", "/media/disc9/b.txt", "/media/disc10/a.txt"};
        QTest::newRow("split pieces with one shared folder")
            << QStringList{R"(C:\dl\x.010)", R"(C:\dl\x.002)", R"(C:\dl\x.001)", R"(C:\dl\x.100)"}
            << QStringList{R"(C:\dl\x.001)", R"(C:\dl\x.002)", R"(C:\dl\x.010)", R"(C:\dl\x.100)"};
        QTest::newRow("identical texts stay together")
            << QStringList{"/w/x2", "/w/x10", "/w/x2"} << QStringList{"/w/x2", "/w/x2", "/w/x10"};
    }
    // Each row both ways, as the command does it: descending is the exact
    // reverse, the list is rebuilt, item 1 selected, and nothing else moves.
    void order() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, ascending);
        // The shared helper gets the command as a callable, so it can run it with either direction
        // and compare the whole list each time.
        checkSortCommand(items, ascending,
                         [this](int16_t direction) { w->form.SortByNumber_Click(direction); });
    }

    // A strict order in which only identical texts are equal: irreflexive,
    // asymmetric, total and transitive on every pair and triple.
    void totalOrder() {
        for (const auto &a : kTricky) {
            // Standard sorting requires that no element is less than itself; a comparison that
            // breaks this makes std::sort undefined.
            QVERIFY(!NumberOrder::less(a, a));
            for (const auto &b : kTricky) {
                const bool ab = NumberOrder::less(a, b);
                const bool ba = NumberOrder::less(b, a);
                QVERIFY2(!(ab && ba), qPrintable(toQt(a) + " <> " + toQt(b)));
                // Equality is of the text, not of the value: "1" and "01" are different texts and
                // must be ordered one way or the other. Without that, their places after a sort
                // would depend on where they started.
                QVERIFY2(a == b || ab || ba, qPrintable(toQt(a) + " == " + toQt(b)));
                // The loops meet the same pair again as (b, a), so no ordered triple is lost by
                // going on only where a is less than b.
                if (!ab) {
                    continue;
                }
                for (const auto &c : kTricky) {
                    if (NumberOrder::less(b, c)) {
                        QVERIFY2(NumberOrder::less(a, c),
                                 qPrintable(toQt(a) + " < " + toQt(b) + " < " + toQt(c)));
                    }
                }
            }
        }
    }

    // The sort skips what all texts share: texts that share a run's first
    // digits, and ones that share everything but their length, come out in
    // the order that the comparison gives one pair at a time.
    void sortAgreesWithTheComparison_data() {
        QTest::addColumn<QStringList>("items");
        // All five share "/w/x1", which ends inside the digit run. The values still decide as
        // whole numbers: 12, 13, 123, 1234, 1299.
        QTest::newRow("shared leading digits")
            << QStringList{"/w/x123", "/w/x12", "/w/x1234", "/w/x1299", "/w/x13"};
        QTest::newRow("shared zeros") << QStringList{"/w/x0010", "/w/x009", "/w/x00", "/w/x0"};
        // Once the shared "/w/x1" is set aside, the rests are "", "a", "" and "0". Compared by
        // themselves, "0" would precede "a", yet "/w/x1a" has the number 1 and must precede
        // "/w/x10". A skip that ends in a run has to take the run's beginning into account.
        QTest::newRow("one is all the others share")
            << QStringList{"/w/x1", "/w/x1a", "/w/x1", "/w/x10"};
        QStringList tricky;
        for (const auto &text : kTricky) {
            // Prepending turns the listing round, so the sort starts from "/w/part-1" and has the
            // empty text last.
            tricky.prepend(toQt(text));
        }
        QTest::newRow("the tricky texts") << tricky;
    }
    void sortAgreesWithTheComparison() {
        QFETCH(QStringList, items);
        std::vector<std::u16string> texts = toU16(items);
        std::vector<std::u16string> expected = texts;
        // std::sort does not keep equal elements in their places, but here only identical texts
        // are equal, so the expected list is still unambiguous.
        std::sort(expected.begin(), expected.end(),
                  [](const auto &a, const auto &b) { return NumberOrder::less(a, b); });
        // The sort works in place, which is why the expected list was copied beforehand. Passing
        // false has to give ascending order, the order of the expected list.
        NumberOrder::sort(texts, false);
        QCOMPARE(toQt(texts), toQt(expected));
    }
};

// Runs the test slots without creating an application object. The .moc is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(NumberOrderTest)
#include "NumberOrderTest.moc"
