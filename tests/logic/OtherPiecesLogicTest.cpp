// "Add the Other Pieces": the rest of the selected piece's set added as a
// drop adds files, then the set put together where its first listed piece
// stood; and when the command applies.
#include "CommandStates.h"
#include "LogicTest.h"
#include "QtText.h"

#include <QTest>

// Runs the command that completes a set of numbered files against a fake window whose folder
// entries the tests supply. Each test fills the list, selects a row counted from 1 (0 is no
// selection), registers what the folder holds and then compares the list with what is expected.
// The main table also checks the selection, the messages, the button states and the undo history.
// Other tests cover the list's limit, a call in the middle of a merge and items that belong to no
// set. The output path typed in prepare() gives the main test a value that the command must leave
// alone.
class OtherPiecesLogicTest : public LogicTest {
    Q_OBJECT

    void prepare() override { w->platform.typeText(TextBox::PathOut, u"/w/typed.mrg"); }

private slots:
    // The list, the selected item, the entries of /dl/ (those in
    // "directories" are folders), and what the list, the selection and the
    // messages are afterwards.
    void addOtherPieces_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("directories");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selectedAfter");
        QTest::addColumn<QStringList>("messages");
        // The entries are out of order on purpose of the rows below: the pieces must come out as
        // 001 to 004, while "x", "x.sha256" and "y.001" share the folder but not the set.
        const QStringList splitFolder{"x.003", "x", "x.sha256", "x.001", "x.004", "x.002", "y.001"};
        QTest::newRow("the first piece: the rest follows it")
            << QStringList{"/w/notes.txt", "/dl/x.001"} << 2 << splitFolder << QStringList{}
            << QStringList{"/w/notes.txt", "/dl/x.001", "/dl/x.002", "/dl/x.003", "/dl/x.004"} << 2
            << QStringList{};
        // The first listed piece is x.003 in row 2, so the whole set goes there and /w/b and /w/c
        // close up behind it. The selected x.001 moves with it from row 4 to row 2.
        QTest::newRow("the set stands where its first listed piece stood")
            << QStringList{"/w/a", "/dl/x.003", "/w/b", "/dl/x.001", "/w/c"} << 4 << splitFolder
            << QStringList{} << QStringList{"/w/a",      "/dl/x.001", "/dl/x.002", "/dl/x.003",
                                            "/dl/x.004", "/w/b",      "/w/c"}
            << 2 << QStringList{};
        // A set is bound to its folder: x.002 in /other and x.001 in /w have fitting names but
        // stay out. The set starts in row 3 with x.001, so the selected x.002 goes from row 3 to
        // row 4.
        QTest::newRow("other sets and folders keep their rows")
            << QStringList{"/dl/y.001", "/other/x.002", "/dl/x.002", "/w/x.001"} << 3 << splitFolder
            << QStringList{} << QStringList{"/dl/y.001", "/other/x.002", "/dl/x.001", "/dl/x.002",
                                            "/dl/x.003", "/dl/x.004",    "/w/x.001"}
            << 4 << QStringList{};
        QTest::newRow("a folder among the entries is refused as a drop refuses it")
            << QStringList{"/dl/x.001"} << 1 << splitFolder << QStringList{"x.003"}
            << QStringList{"/dl/x.001", "/dl/x.002", "/dl/x.004"} << 1
            << QStringList{"/dl/x.003 is folder, ignored."};
        // These numbers have no leading zeros, so widths may differ and 10 follows 2. The selected
        // log.10 ends in row 3, and log.1.gz is not taken in.
        QTest::newRow("nothing lacking: the set put in number order")
            << QStringList{"/dl/log.10", "/w/a", "/dl/log.2", "/dl/log.1"} << 1
            << QStringList{"log.1", "log.2", "log.10", "log.1.gz"} << QStringList{}
            << QStringList{"/dl/log.1", "/dl/log.2", "/dl/log.10", "/w/a"} << 3 << QStringList{};
        QTest::newRow("a folder that cannot be read: the listed pieces put together")
            << QStringList{"/dl/x.002", "/w/a", "/dl/x.001"} << 3 << QStringList{} << QStringList{}
            << QStringList{"/dl/x.001", "/dl/x.002", "/w/a"} << 1 << QStringList{};
        // The leading zero in 01 fixes the width at two digits, so x.02 is taken while x.1, x.100
        // and x.1000 are not.
        QTest::newRow("a width with leading zeros keeps other widths out")
            << QStringList{"/dl/x.01"} << 1 << QStringList{"x.01", "x.1", "x.02", "x.100", "x.1000"}
            << QStringList{} << QStringList{"/dl/x.01", "/dl/x.02"} << 1 << QStringList{};
        // The copies end up in rows 2 and 3, and the selection is expected on the first of them.
        QTest::newRow("a piece listed twice stays twice")
            << QStringList{"/dl/x.002", "/dl/x.002"} << 2 << splitFolder << QStringList{}
            << QStringList{"/dl/x.001", "/dl/x.002", "/dl/x.002", "/dl/x.003", "/dl/x.004"} << 2
            << QStringList{};
    }
    void addOtherPieces() {
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, directories);
        QFETCH(QStringList, after);
        QFETCH(int, selectedAfter);
        QFETCH(QStringList, messages);
        w->platform.setItems(toU16(items), static_cast<int16_t>(selected));
        // With no entries given, the folder is never registered with the fake window; that is how
        // the row for an unreadable folder gets its condition.
        if (!entries.isEmpty()) {
            w->platform.setFolderEntries(u"/dl/", toU16(entries));
        }
        for (const QString &directory : directories) {
            w->platform.markDirectory(toU16("/dl/" + directory));
        }

        QVERIFY(w->form.SelectedItemIsAPiece());
        w->form.AddOtherPieces_Click();

        QCOMPARE(toQt(w->platform.items()), after);
        QCOMPARE(w->platform.selection(), selectedAfter);
        QCOMPARE(toQt(w->platform.messages()), messages);
        // The folder is read exactly once per command, even where nothing is lacking or the
        // reading fails, and its path keeps the closing slash.
        QCOMPARE(toQt(w->platform.foldersListed()), QStringList{"/dl/"});
        QCOMPARE(commandStates(w->platform), commandStatesFor(static_cast<int>(after.size())));
        QCOMPARE(w->platform.text(TextBox::PathOut), u"/w/typed.mrg");
        // Unlike Move to Top and Move to Bottom, this command does not give the list the focus.
        QCOMPARE(w->platform.focusListCalls(), 0);

        // What came in and the set put together are one change.
        w->form.UndoListChange();
        // If adding and reordering were recorded separately, this single undo would leave the new
        // pieces in the list. The later check that nothing more can be undone closes the other
        // side: filling the list for the test left no step of its own.
        QCOMPARE(toQt(w->platform.items()), items);
        QCOMPARE(w->platform.selection(), selected);
        w->form.RedoListChange();
        QCOMPARE(toQt(w->platform.items()), after);
        QCOMPARE(w->platform.selection(), selectedAfter);
        QVERIFY(w->form.canUndo());
        w->form.UndoListChange();
        QVERIFY(!w->form.canUndo());
    }

    // Pieces on a drive's paths, the folder given as the proposal splits it.
    void driveLetterPaths() {
        // The folder must be split off at the last backslash, with the backslash kept, to match
        // the registered one. The 7 in ".7z" is part of the name; only the last number tells the
        // pieces apart.
        w->platform.setItems({uR"(C:\dl\archive.7z.002)"}, 1);
        w->platform.setFolderEntries(uR"(C:\dl\)", {u"archive.7z.001", u"archive.7z.002"});
        w->form.AddOtherPieces_Click();
        QCOMPARE(toQt(w->platform.items()),
                 (QStringList{R"(C:\dl\archive.7z.001)", R"(C:\dl\archive.7z.002)"}));
    }

    // The pieces come in as a drop's files do, up to the list's limit.
    void fullList() {
        // 32765 other files and x.001 make 32766 items, which leaves one free row. x.002 takes it,
        // and x.003 and x.004 stay out with a single message for both.
        std::vector<std::u16string> items(FormMain::kMaxItems - 2, u"/w/other");
        items.push_back(u"/dl/x.001");
        w->platform.setItems(items, static_cast<int16_t>(items.size()));
        w->platform.setFolderEntries(u"/dl/", {u"x.001", u"x.002", u"x.003", u"x.004"});
        w->form.AddOtherPieces_Click();
        QCOMPARE(w->platform.items().size(), std::size_t{FormMain::kMaxItems});
        QCOMPARE(toQt(w->platform.items().back()), QStringLiteral("/dl/x.002"));
        QCOMPARE(toQt(w->platform.messages()), QStringList{"The list holds at most 32767 files."});
    }

    // Asked while a merge runs, the command does nothing, as every handler.
    void duringAMergeNothing() {
        w->platform.setItems({u"/dl/x.002", u"/w/a"}, 1);
        w->platform.typeText(TextBox::PathOut, u"/w/out");
        w->platform.setFolderEntries(u"/dl/", {u"x.001", u"x.002", u"x.003"});
        // The merge's own checks list the folder before the open.
        std::size_t listedByTheMerge = 0;
        // The callback runs while the merge is still under way, and it notes the count before
        // calling the command, so any listing by the command itself would show as a difference. If
        // the callback never ran, the count would stay 0 and fail against the merge's own listing.
        w->engine.setOnClose([&] {
            listedByTheMerge = w->platform.foldersListed().size();
            w->form.AddOtherPieces_Click();
        });
        w->form.CmdGo_Click();
        QCOMPARE(toQt(w->platform.items()), (QStringList{"/dl/x.002", "/w/a"}));
        QCOMPARE(w->platform.foldersListed().size(), listedByTheMerge);
        QVERIFY(w->platform.messages().empty());
    }

    // The number may stand before an extension, as in IMG_0001.jpg, but it must be in the file
    // name: the 1 in "disc1" does not count. A name without a folder is no piece either, whatever
    // its digits.
    void selectedItemIsAPiece_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("piece");
        QTest::newRow("empty list") << QStringList{} << 0 << false;
        QTest::newRow("nothing selected") << QStringList{"/dl/x.001"} << 0 << false;
        QTest::newRow("split piece") << QStringList{"/w/a", "/dl/x.001"} << 2 << true;
        QTest::newRow("numbered name") << QStringList{"/w/IMG_0001.jpg"} << 1 << true;
        QTest::newRow("drive path") << QStringList{R"(C:\w\log.3)"} << 1 << true;
        QTest::newRow("digits in the folder alone")
            << QStringList{"/media/disc1/README"} << 1 << false;
        QTest::newRow("no folder") << QStringList{"x.001"} << 1 << false;
    }
    void selectedItemIsAPiece() {
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(bool, piece);
        w->platform.setItems(toU16(items), static_cast<int16_t>(selected));
        QCOMPARE(w->form.SelectedItemIsAPiece(), piece);
        // Where it does not apply, the command changes nothing.
        if (!piece) {
            // The command must check for itself whether it applies, and do so before reading any
            // folder.
            w->form.AddOtherPieces_Click();
            QCOMPARE(toQt(w->platform.items()), items);
            QVERIFY(w->platform.foldersListed().empty());
        }
    }
};

QTEST_APPLESS_MAIN(OtherPiecesLogicTest)
#include "OtherPiecesLogicTest.moc"
