// SortInputList: the ordinal order of the texts, both directions, and what a
// sort leaves alone.
#include "LogicTest.h"
#include "QtText.h"

#include <QTest>

#include <algorithm>
#include <memory>

class SortLogicTest : public LogicTest {
    Q_OBJECT

private slots:
    // Every row is sorted both ways from the same list, with its last item
    // selected; descending must be the exact reverse of ascending.
    void sort_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("one item") << QStringList{R"(C:\w\a.txt)"} << QStringList{R"(C:\w\a.txt)"};
        QTest::newRow("already in order")
            << QStringList{"/a", "/b", "/c"} << QStringList{"/a", "/b", "/c"};
        QTest::newRow("identical texts stay together")
            << QStringList{"/b", "/a", "/b", "/a"} << QStringList{"/a", "/a", "/b", "/b"};
        QTest::newRow("prefix first") << QStringList{R"(C:\w\a.txt.bak)", R"(C:\w\a.txt)"}
                                      << QStringList{R"(C:\w\a.txt)", R"(C:\w\a.txt.bak)"};
        QTest::newRow("upper case before lower case")
            << QStringList{R"(d:\a)", R"(D:\z\z)", R"(d:\0)", R"(D:\z)"}
            << QStringList{R"(D:\z)", R"(D:\z\z)", R"(d:\0)", R"(d:\a)"};
        QTest::newRow("backslash after full stop and capitals, before underscore and lower case")
            << QStringList{R"(C:\w\ab.txt)", R"(C:\w\a_b.txt)", R"(C:\w\a\x.txt)", R"(C:\w\aB.txt)",
                           R"(C:\w\a.txt)"}
            << QStringList{R"(C:\w\a.txt)", R"(C:\w\aB.txt)", R"(C:\w\a\x.txt)", R"(C:\w\a_b.txt)",
                           R"(C:\w\ab.txt)"};
        QTest::newRow("backslash after colon and digits")
            << QStringList{R"(C:\w\a\x)", R"(C:\w\a:)", R"(C:\w\a9)"}
            << QStringList{R"(C:\w\a9)", R"(C:\w\a:)", R"(C:\w\a\x)"};
        QTest::newRow("slash after full stop")
            << QStringList{"/home/u/b.txt", "/home/u/a/x.txt", "/home/u/a.txt"}
            << QStringList{"/home/u/a.txt", "/home/u/a/x.txt", "/home/u/b.txt"};
        QTest::newRow("long shared folder, then the first difference")
            << QStringList{QString::fromUtf16(u"/home/user/work/\uFF41.txt"),
                           "/home/user/work/b.txt", "/home/user/work/a", "/home/user/work"}
            << QStringList{"/home/user/work", "/home/user/work/a", "/home/user/work/b.txt",
                           QString::fromUtf16(u"/home/user/work/\uFF41.txt")};
        // A character beyond U+FFFF is two code units from U+D800 on, so it
        // comes before U+FF41, though its code point is greater.
        QTest::newRow("non-ASCII by UTF-16 code unit")
            << QStringList{QString::fromUtf16(u"/w/\uFF41"), QString::fromUtf16(u"/w/\U0001F600"),
                           QString::fromUtf16(u"/w/\u00E9"), "/w/z"}
            << QStringList{"/w/z", QString::fromUtf16(u"/w/\u00E9"),
                           QString::fromUtf16(u"/w/\U0001F600"), QString::fromUtf16(u"/w/\uFF41")};
    }
    void sort() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, ascending);
        checkSortCommand(items, ascending,
                         [this](int16_t direction) { w->form.CmdSort_Click(direction); });
    }

    // At the list's limit every item comes back, in order.
    void fullList() {
        std::vector<std::u16string> items;
        for (int i = FormMain::kMaxItems; i >= 1; --i) {
            items.push_back(u"/w/" + toU16(QString::number(i)));
        }
        w->platform.setItems(items, 5);
        w->form.SortInputList(0);
        std::sort(items.begin(), items.end());
        QVERIFY(w->platform.items() == items);
        QCOMPARE(w->platform.selection(), 1);
    }

    // Texts that share a prefix and then differ in every way that the
    // sort's shortcuts could get wrong: in the first units after the prefix
    // or only later, by length alone, by NUL units, by surrogates and by
    // units above 0x7FFF. Both ways match the strings' own order.
    void matchesTheStringsOwnOrder() {
        const std::u16string units[] = {u"",       u"a",      u"b",      u"\0",   u"\xD800",
                                        u"\xDCFF", u"\xFFFD", u"\x8000", u"aaaa", u"\0\0\0\0"};
        std::vector<std::u16string> items;
        for (const auto &first : units) {
            for (const auto &second : units) {
                for (const auto &third : units) {
                    items.push_back(u"/shared/folder/" + first + second + third);
                }
            }
        }
        std::reverse(items.begin(), items.end());
        std::vector<std::u16string> ascending = items;
        std::sort(ascending.begin(), ascending.end());
        w->platform.setItems(items, 1);
        w->form.SortInputList(0);
        QVERIFY(w->platform.items() == ascending);
        w->form.SortInputList(1);
        QVERIFY(w->platform.items() ==
                std::vector<std::u16string>(ascending.rbegin(), ascending.rend()));
    }
};

QTEST_APPLESS_MAIN(SortLogicTest)
#include "SortLogicTest.moc"
