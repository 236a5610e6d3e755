// The merge command against the fake engine: refusals, the engine's calls and
// the messages of its failures.
#include "LogicTest.h"
#include "QtText.h"

#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

using Kind = FakeEngine::Call::Kind;

// The text must contain a colon, since the second part is read without a check of how many there
// are. "1:7" gives device 1 and inode 7. A part that is not a decimal number becomes 0, so a typo
// in a table yields a wrong identity and not a failed conversion.
FileIdentity identityOf(const QString &text) {
    const QStringList parts = text.split(u':');
    return {parts[0].toULongLong(), parts[1].toULongLong()};
}

// "dev:inode" as a table writes it, followed by "=dev:inode+dev:inode" for
// the file's identities under other names; "" for a path that names no file.
void setIdentity(FakePlatform &platform, const QString &path, const QString &identities) {
    // Without this return a path meant to name no file would reach identityOf, which cannot split
    // an empty text. The platform simply gets no entry for such a path.
    if (identities.isEmpty()) {
        return;
    }
    // "9:6=1:6+1:5" gives the file's own identity 9:6 and the aliases 1:6 and 1:5. A text without
    // "=" has one part and leaves the aliases empty.
    const QStringList parts = identities.split(u'=');
    std::vector<FileIdentity> aliases;
    if (parts.size() > 1) {
        for (const QString &alias : parts[1].split(u'+')) {
            aliases.push_back(identityOf(alias));
        }
    }
    platform.setFileIdentity(toU16(path), identityOf(parts[0]), std::move(aliases));
}

// "file id=1:1 size=120 mod=5" as a table writes what a path's check shows:
// "file", "folder" or "fifo" (it exists as such), "missing", "unreadable",
// "unwritable"; "" for nothing known.
PathCheck checkOf(const QString &text) {
    // The words add up: each one sets only its own fields, so "file unwritable" is an existing
    // regular file that cannot be written. An empty text has no words and returns the check with
    // its defaults, which is not the same as "missing".
    PathCheck check;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The text behind the first "=", so "size=120" gives "120". For a word without "=" it is
        // empty, and the branches for such words do not use it.
        const QString value = word.section(u'=', 1);
        // A fifo sets exists but leaves both regular and directory false, and that is how the
        // tables describe something that is there but has no size worth telling.
        if (word == u"file" || word == u"folder" || word == u"fifo") {
            check.exists = true;
            check.regular = word == u"file";
            check.directory = word == u"folder";
        } else if (word == u"missing") {
            check.missing = true;
        } else if (word == u"unreadable") {
            check.unreadable = true;
        } else if (word == u"unwritable") {
            check.unwritable = true;
        } else if (word.startsWith(u"id=")) {
            check.file = identityOf(value);
        } else if (word.startsWith(u"size=")) {
            check.size = value.toULongLong();
        } else if (word.startsWith(u"mod=")) {
            check.modified = value.toLongLong();
        } else {
            // qFatal ends the whole test program, so a misspelt word in a table cannot quietly
            // turn into a check with a flag less, which a row expecting no detail might then pass.
            qFatal("unknown word in a path's check: %s", qPrintable(word));
        }
    }
    return check;
}

// The engine's calls as "open <path> <mode> <overwrite>", "copy <path>", "close".
QStringList callTexts(const FakeEngine &engine) {
    // The texts keep the order of the calls, so one comparison of lists checks which calls were
    // made, with what arguments and in what sequence.
    QStringList texts;
    for (const auto &call : engine.calls()) {
        switch (call.kind) {
        // The path is filled in first, so a path in a test must not itself contain a marker such
        // as %2, which the next arg would replace. The overwrite value is written as a number, as
        // in "open /w/out 1 1".
        case Kind::Open:
            texts.append(QStringLiteral("open %1 %2 %3")
                             .arg(toQt(call.path))
                             .arg(call.mode)
                             .arg(call.overwrite));
            break;
        case Kind::Copy:
            texts.append(QStringLiteral("copy ") + toQt(call.path));
            break;
        case Kind::Close:
            texts.append(QStringLiteral("close"));
            break;
        }
    }
    return texts;
}

} // namespace

// Each test sets up the fake platform and the fake engine through w, runs a merge with CmdGo_Click
// and then compares what the two recorded: calls, messages, details, offers and removals. A slot
// whose name ends in _data fills the table for the slot of the same name, which Qt Test runs once
// per row. Hooks such as setOnCopy and setOnClose let a test change the platform or look at it in
// the middle of a merge, so they must be set before the click.
class MergeLogicTest : public LogicTest {
    Q_OBJECT

    void setList(const QStringList &items, const QString &pathOut) {
        // The items go straight into the fake platform and not through a handler of the form, so
        // the form is told to update its command states afterwards. Tests that count calls must
        // take their starting counts after this function.
        w->platform.setItems(toU16(items), 1);
        w->form.UpdateCommandStates();
        w->platform.typeText(TextBox::PathOut, toU16(pathOut));
    }

private slots:
    // An output that is one of the inputs, by text or as the same file, is
    // refused before the engine is called at all.
    void inputEqualsOutput_data() {
        // itemIdentities runs parallel to items and is read with the same index, so a row needs
        // one entry per item, "" for an item without a file.
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("itemIdentities");
        QTest::addColumn<QString>("pathOut");
        QTest::addColumn<QString>("outIdentity");
        QTest::addColumn<bool>("refused");
        // No path has an identity here, so only the comparison of texts can refuse the merge. It
        // must also get past the first item to find the second.
        QTest::newRow("text of an item") << QStringList{R"(C:\w\a.txt)", R"(C:\w\b.txt)"}
                                         << QStringList{"", ""} << R"(C:\w\b.txt)"
                                         << "" << true;
        // The output equals the first and the third item, yet the test expects a list with a
        // single message, so the comparison may not report each match.
        QTest::newRow("text of several items, told once")
            << QStringList{"/w/o", "/w/x", "/w/o"} << QStringList{"1:1", "1:2", "1:1"} << "/w/o"
            << "1:1" << true;
        // The texts differ, so the refusal rests on the shared identity 1:7 alone.
        QTest::newRow("same file, other spelling")
            << QStringList{"/w/a.txt"} << QStringList{"1:7"} << "/w//./a.txt"
            << "1:7" << true;
        QTest::newRow("a link to the last item")
            << QStringList{"/w/a", "/w/b"} << QStringList{"1:1", "1:2"} << "/w/link"
            << "1:2" << true;
        QTest::newRow("text differs in case only")
            << QStringList{R"(C:\w\A.txt)"} << QStringList{""} << R"(C:\w\a.txt)"
            << "" << false;
        QTest::newRow("text is a prefix of an item")
            << QStringList{"/w/a.txt.bak"} << QStringList{"1:1"} << "/w/a.txt"
            << "1:2" << false;
        // Inode 7 is the same, but the devices are 1 and 2. Both numbers must agree before two
        // paths count as one file.
        QTest::newRow("same inode on another device")
            << QStringList{"/w/a"} << QStringList{"1:7"} << "/x/a"
            << "2:7" << false;
        // This row and the next two differ in which side knows of the other. Here each names the
        // other as an alias; then only the output lists the item's 1:6; then only the item lists
        // the output's 9:6. One side is enough, so the comparison has to look in both directions.
        QTest::newRow("an item through an overlay, the output in its layer")
            << QStringList{"/w/a", "/m/a"} << QStringList{"1:1", "9:5=1:5"} << "/lower/a"
            << "1:5=9:5" << true;
        QTest::newRow("the output through an overlay, an item in its layer")
            << QStringList{"/upper/a"} << QStringList{"1:6"} << "/m/a"
            << "9:6=1:6+1:5" << true;
        QTest::newRow("an item in a layer, known as such from its side alone")
            << QStringList{"/upper/a"} << QStringList{"1:6=9:6"} << "/m/a"
            << "9:6" << true;
        // The own identities 1:5 and 1:6 differ, and neither appears among the other's aliases;
        // only the alias 9:6 is shared. An alias that matches an alias must therefore not refuse
        // the merge, only an own identity that matches an own one or an alias.
        QTest::newRow("two layers that show as one overlay file")
            << QStringList{"/lower/a"} << QStringList{"1:5=9:6"} << "/upper/a"
            << "1:6=9:6" << false;
        QTest::newRow("output names no file yet")
            << QStringList{"/w/a"} << QStringList{"1:7"} << "/w/new"
            << "" << false;
        // The first item has no identity to compare, which must neither match nor end the
        // comparison. The merge goes ahead and still hands the vanished item to the engine: two
        // copies with an open and a close make four calls.
        QTest::newRow("an item that vanished")
            << QStringList{"/w/gone", "/w/b"} << QStringList{"", "1:2"} << "/w/o"
            << "1:9" << false;
    }
    void inputEqualsOutput() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, itemIdentities);
        QFETCH(QString, pathOut);
        QFETCH(QString, outIdentity);
        QFETCH(bool, refused);
        setList(items, pathOut);
        for (qsizetype i = 0; i < items.size(); ++i) {
            setIdentity(w->platform, items[i], itemIdentities[i]);
        }
        setIdentity(w->platform, pathOut, outIdentity);
        // The file system is asked only where the engine's calls run.
        bool askedOutside = false;
        w->platform.setOnFileIdentities([&] { askedOutside |= !w->engine.examining(); });
        w->form.CmdGo_Click();
        // A text match is found without the file system, so it must not cost an examination. Every
        // other row takes exactly one, however many items it has and whether or not the merge is
        // refused.
        QCOMPARE(w->engine.examinations(), items.contains(pathOut) ? 0 : 1);
        QVERIFY(!askedOutside);
        if (refused) {
            QCOMPARE(toQt(w->platform.messages()), QStringList{"Error: Input File = Output File"});
            QVERIFY(w->engine.calls().empty());
        } else {
            QVERIFY(w->platform.messages().empty());
            // One copy per item, plus the open and the close: a row with two items expects four
            // calls.
            QCOMPARE(w->engine.calls().size(), static_cast<std::size_t>(items.size()) + 2);
        }
    }

    // A cancel while the files are examined (a mount that does not answer)
    // ends the merge before the open, without a message.
    void cancelDuringTheCheck() {
        setList({"/w/a", "/w/b"}, "/w/o");
        w->engine.cancelTheCheck();
        w->form.CmdGo_Click();
        // One examination shows that the merge did start its check, so the empty call list below
        // is the effect of the cancel and not of a merge that never began.
        QCOMPARE(w->engine.examinations(), 1);
        QVERIFY(w->engine.calls().empty());
        QVERIFY(w->platform.messages().empty());
    }

    // Any result but 0 is a failure; a failed copy ends the copies, and the
    // close follows whenever the open succeeded.
    void engineResults_data() {
        // failingCopy counts from 1, and 0 lets every copy succeed. The results are int columns,
        // since the engine's own type is narrower, and are cast to int16_t where they are set.
        QTest::addColumn<int>("openResult");
        QTest::addColumn<int>("failingCopy");
        QTest::addColumn<int>("closeResult");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("messages");
        // The two zeros are the mode and the overwrite value of controls that this test leaves
        // alone.
        const QString open = QStringLiteral("open /w/out 0 0");
        const QStringList all{open, "copy /w/a", "copy /w/b", "copy /w/c", "close"};
        QTest::newRow("success shows nothing") << 0 << 0 << 0 << all << QStringList{};
        QTest::newRow("open fails")
            << -11 << 0 << 0 << QStringList{open} << QStringList{"Error: Open File"};
        // A test for negative results alone would take this 1 for a success and go on to the
        // copies.
        QTest::newRow("open gives a positive result")
            << 1 << 0 << 0 << QStringList{open} << QStringList{"Error: Open File"};
        QTest::newRow("second copy fails")
            << 0 << 2 << 0 << QStringList{open, "copy /w/a", "copy /w/b", "close"}
            << QStringList{"Error: Copy File"};
        // The calls are the same as in a successful merge, because no copy is left to skip. Only
        // the message shows that the last result was looked at.
        QTest::newRow("last copy fails") << 0 << 3 << 0 << all << QStringList{"Error: Copy File"};
        QTest::newRow("close fails") << 0 << 0 << -31 << all << QStringList{"Error: Close File"};
        QTest::newRow("the output's file system fails the close")
            << 0 << 0 << -32 << all << QStringList{"Error: Close File"};
        // Both failures are told, in the order in which they happen. A failed copy neither hides
        // the close's result nor is replaced by it.
        QTest::newRow("copy and close fail")
            << 0 << 1 << -31 << QStringList{open, "copy /w/a", "close"}
            << QStringList{"Error: Copy File", "Error: Close File"};
    }
    void engineResults() {
        QFETCH(int, openResult);
        QFETCH(int, failingCopy);
        QFETCH(int, closeResult);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, messages);
        setList({"/w/a", "/w/b", "/w/c"}, "/w/out");
        // Selects the second item, so that the check after the merge compares the selection with a
        // value this test chose itself.
        w->platform.clickItem(2);
        w->engine.setOpenResult(static_cast<int16_t>(openResult));
        w->engine.failCopy(failingCopy, -22);
        w->engine.setCloseResult(static_cast<int16_t>(closeResult));
        // The counts are taken after the setup, whose own calls must not be mistaken for those of
        // the merge.
        const int buttonSets = w->platform.setButtonCalls();
        const int clears = w->platform.clearListCalls();
        const int focuses = w->platform.focusListCalls();

        w->form.CmdGo_Click();

        QCOMPARE(callTexts(w->engine), calls);
        QCOMPARE(toQt(w->platform.messages()), messages);
        // The merge changes nothing in the window.
        const FakePlatform &p = w->platform;
        QCOMPARE(toQt(p.items()), (QStringList{"/w/a", "/w/b", "/w/c"}));
        QCOMPARE(p.selection(), 2);
        QCOMPARE(p.text(TextBox::PathOut), u"/w/out");
        QCOMPARE(p.text(TextBox::ExtDefault), u"mrg");
        QCOMPARE(p.sepaModePosition(), 0);
        QCOMPARE(p.setButtonCalls(), buttonSets);
        QCOMPARE(p.clearListCalls(), clears);
        QCOMPARE(p.focusListCalls(), focuses);
    }

    // A cancel between copies starts no further copy; the close follows,
    // then the message with the count. A failed copy's message comes
    // before the close.
    void cancelAndFailureAroundTheClose_data() {
        // cancelAfter is the number of finished copies after which the cancel comes: 0 is before
        // the first one, and -1 stands for no cancel.
        QTest::addColumn<int>("failingCopy");
        QTest::addColumn<int>("cancelAfter");
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QStringList>("beforeClose");
        QTest::addColumn<QStringList>("afterClose");
        const QStringList none;
        const QStringList all{"copy /w/a", "copy /w/b", "copy /w/c"};
        QTest::newRow("cancel before the first copy")
            << 0 << 0 << none << none
            << QStringList{"Merge cancelled: /w/out holds none of the 3 files."};
        QTest::newRow("cancel after the first copy")
            << 0 << 1 << QStringList{"copy /w/a"} << none
            << QStringList{"Merge cancelled: /w/out holds the first 1 of 3 files."};
        QTest::newRow("cancel before the last copy")
            << 0 << 2 << QStringList{"copy /w/a", "copy /w/b"} << none
            << QStringList{"Merge cancelled: /w/out holds the first 2 of 3 files."};
        // With three inputs, a cancel after three copies has nothing left to stop. The merge
        // counts as complete and shows no message at all.
        QTest::newRow("cancel after the last copy is too late") << 0 << 3 << all << none << none;
        // The second copy fails and the cancel comes right after it. The failure has already ended
        // the copies, so it alone is told and no cancel message follows the close.
        QTest::newRow("a failed copy before the cancel")
            << 2 << 2 << QStringList{"copy /w/a", "copy /w/b"} << QStringList{"Error: Copy File"}
            << none;
        QTest::newRow("failed copy, no cancel")
            << 1 << -1 << QStringList{"copy /w/a"} << QStringList{"Error: Copy File"} << none;
    }
    void cancelAndFailureAroundTheClose() {
        QFETCH(int, failingCopy);
        QFETCH(int, cancelAfter);
        QFETCH(QStringList, copies);
        QFETCH(QStringList, beforeClose);
        QFETCH(QStringList, afterClose);
        setList({"/w/a", "/w/b", "/w/c"}, "/w/out");
        w->engine.failCopy(failingCopy, -23);
        w->engine.cancelAfterCopies(cancelAfter);
        // Holds the messages as they stood when the engine's close ran. The complete list after
        // the merge could not show on which side of the close a message came.
        QStringList shownAtClose;
        w->engine.setOnClose([&] { shownAtClose = toQt(w->platform.messages()); });

        w->form.CmdGo_Click();

        QCOMPARE(callTexts(w->engine),
                 QStringList{"open /w/out 0 0"} + copies + QStringList{"close"});
        QCOMPARE(shownAtClose, beforeClose);
        // Comparing the whole list, and not just its tail, also catches a message that is shown
        // twice or in the wrong order.
        QCOMPARE(toQt(w->platform.messages()), beforeClose + afterClose);
        QCOMPARE(toQt(w->platform.items()), (QStringList{"/w/a", "/w/b", "/w/c"}));
    }

    // Only the engine's stop counts as the cancel's: any other failure is
    // told as it would be without the Cancel. A stopped copy holds part of its
    // input only when it wrote some of that input's bytes: where the engine
    // tells its output's state, as it says, not counting a separator block;
    // otherwise when the output grew during it. The close always follows.
    void cancelTellsWhatTheOutputHolds_data() {
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("copy");         // the copy during which it happens
        QTest::addColumn<int>("result");       // of that copy; 0: the stop's own -26
        QTest::addColumn<bool>("cancelled");   // the user cancelled during it
        QTest::addColumn<bool>("engineTells"); // the engine tells its output's state
        QTest::addColumn<bool>("wroteInput");  // that copy wrote some of its input
        QTest::addColumn<QString>("message");
        const QString copyError = QStringLiteral("Error: Copy File");
        // The same seven stops run twice with the same expected messages, once for each source
        // that can show whether the stopped copy wrote something. The user must not be able to
        // tell the sources apart.
        for (const bool told : {false, true}) {
            const char *by = told ? "told by the engine" : "seen at the path";
            QTest::addRow("stopped inside the second file, %s", by)
                << 3 << 2 << 0 << true << told << true
                << "Merge cancelled: /w/out holds the first 1 of 3 files and part of file 2.";
            QTest::addRow("stopped before the second file wrote anything, %s", by)
                << 3 << 2 << 0 << true << told << false
                << "Merge cancelled: /w/out holds the first 1 of 3 files.";
            QTest::addRow("stopped inside the first file, %s", by)
                << 3 << 1 << 0 << true << told << true
                << "Merge cancelled: /w/out holds none of the 3 files and part of file 1.";
            QTest::addRow("stopped before the first file wrote anything, %s", by)
                << 3 << 1 << 0 << true << told << false
                << "Merge cancelled: /w/out holds none of the 3 files.";
            // A merge of one input has a wording of its own, without counts: "none of the file" in
            // place of "none of the 1 files".
            QTest::addRow("stopped before the only file wrote anything, %s", by)
                << 1 << 1 << 0 << true << told << false
                << "Merge cancelled: /w/out holds none of the file.";
            QTest::addRow("stopped inside the only file, %s", by)
                << 1 << 1 << 0 << true << told << true
                << "Merge cancelled: /w/out holds part of the file.";
            QTest::addRow("stopped in the last of two, %s", by)
                << 2 << 2 << 0 << true << told << true
                << "Merge cancelled: /w/out holds the first 1 of 2 files and part of file 2.";
        }
        // These codes are failures of the copy even when the user cancelled during it. Each is run
        // with and without the cancel, and both runs expect the same message.
        for (const int code : {-21, -22, -23, -24, -25}) {
            QTest::addRow("%d beside a Cancel", code)
                << 3 << 2 << code << true << false << true << copyError;
            QTest::addRow("%d without a Cancel", code)
                << 3 << 2 << code << false << false << true << copyError;
        }
        // The stop's own code is not enough to count as a cancel: without a request from the user
        // it is an ordinary failed copy.
        QTest::newRow("-26 that nobody asked for")
            << 3 << 2 << -26 << false << false << true << copyError;
    }
    void cancelTellsWhatTheOutputHolds() {
        QFETCH(int, inputs);
        QFETCH(int, copy);
        QFETCH(int, result);
        QFETCH(bool, cancelled);
        QFETCH(bool, engineTells);
        QFETCH(bool, wroteInput);
        QFETCH(QString, message);
        const QStringList all{"/w/a", "/w/b", "/w/c"};
        setList(all.first(inputs), "/w/out");
        std::uint64_t size = 0;
        // The output must be known at size 0 before the merge, as growth is judged by comparing
        // sizes. The identity 1:1 is also the one the engine tells further down, so the output
        // counts as kept under its name.
        w->platform.setPathStat(u"/w/out", PathStat{{1, 1}, size});
        // Each copy adds to the output. The one in question adds nothing when
        // it wrote none of its input, as far as the path shows; where the
        // engine tells, it wrote its separator block.
        w->engine.setOnCopy([&](int number) {
            // For a stop in copy 2 that wrote no input, the path shows 100 after copy 1 and still
            // 100 after copy 2: no growth, so no part is told. Where the engine tells, the size
            // does rise to 200, and the message must still name no part, because the growth was
            // only the separator block.
            if (number != copy || wroteInput || engineTells) {
                // The size is raised before it is stored, so the first copy leaves 100 and not 0.
                // The lambda changes the test's own variable, which outlives the merge.
                w->platform.setPathStat(u"/w/out", PathStat{{1, 1}, size += 100});
            }
        });
        if (engineTells) {
            w->engine.tellOutputState(PathStat{{1, 1}, 0});
            if (!wroteInput) {
                w->engine.copyWritesNoInput(copy);
            }
        }
        if (cancelled) {
            w->engine.stopDuringCopy(copy);
        }
        // With 0 the stop keeps its own result. The rows beside a Cancel set both a stop and a
        // failing code for the same copy.
        if (result != 0) {
            w->engine.failCopy(copy, static_cast<int16_t>(result));
        }

        w->form.CmdGo_Click();

        QStringList copies;
        // The copy in question was started and so appears among the calls; the ones after it must
        // not. For copy 2 that gives "copy /w/a" and "copy /w/b".
        for (int i = 0; i < copy; ++i) {
            copies.append(QStringLiteral("copy ") + all[i]);
        }
        QCOMPARE(callTexts(w->engine),
                 QStringList{"open /w/out 0 0"} + copies + QStringList{"close"});
        QCOMPARE(toQt(w->platform.messages()), QStringList{message});
        if (engineTells) {
            // No copy needed a look at the output's path.
            QCOMPARE(w->platform.pathStatCalls(), 0);
        }
    }

    // An output renamed away or replaced during the merge is a failed copy.
    // Its identity comes from the engine where it tells it, so that one
    // renamed away right after its creation is known too, and its path is
    // then asked once, after the last copy; otherwise the path is asked
    // after the open and after the last copy (and, since the copies can be
    // stopped, after each one).
    void outputKeptUnderItsName_data() {
        QTest::addColumn<bool>("engineTells");
        QTest::addColumn<QString>("atTheOpen");      // "": no file at the path
        QTest::addColumn<QString>("afterTheCopies"); // "": no file at the path
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("pathStats");
        const QStringList copyError{"Error: Copy File"};
        for (const bool told : {false, true}) {
            const char *by = told ? "told by the engine" : "seen at the path";
            // With two copies, an engine that tells needs one look, after the last copy. Otherwise
            // there are three: after the open, after the first copy and after the second.
            const int looks = told ? 1 : 3;
            QTest::addRow("kept, grown, %s", by) << told << "1:1"
                                                 << "1:1" << QStringList() << looks;
            QTest::addRow("renamed away, %s", by) << told << "1:1"
                                                  << "" << copyError << looks;
            QTest::addRow("another file in its place, %s", by) << told << "1:1"
                                                               << "1:2" << copyError << looks;
            QTest::addRow("the same inode on another device, %s", by)
                << told << "1:1"
                << "2:1" << copyError << looks;
        }
        // The path shows no file at any time, so nothing could be learned from it. Only the
        // identity 1:1 from the engine makes the loss noticeable.
        QTest::newRow("renamed away right after its creation") << true << ""
                                                               << "" << copyError << 1;
        // The path shows 1:2 both at the open and at the end, so comparing the path with itself
        // would find no change. It is the engine's 1:1 that gives the replacement away.
        QTest::newRow("replaced right after its creation") << true << "1:2"
                                                           << "1:2" << copyError << 1;
    }
    void outputKeptUnderItsName() {
        QFETCH(bool, engineTells);
        QFETCH(QString, atTheOpen);
        QFETCH(QString, afterTheCopies);
        QFETCH(QStringList, messages);
        QFETCH(int, pathStats);
        // An empty text becomes nullopt, a path without a file. The size is a fixed 50, so only
        // the identity differs between the looks.
        const auto statAs = [](const QString &identity) {
            return identity.isEmpty() ? std::nullopt
                                      : std::optional(PathStat{identityOf(identity), 50});
        };
        setList({"/w/a", "/w/b"}, "/w/out");
        if (engineTells) {
            w->engine.tellOutputState(PathStat{{1, 1}, 0});
        }
        w->platform.setPathStat(u"/w/out", statAs(atTheOpen));
        w->engine.setOnCopy([&](int number) {
            // The change comes during the last copy, so the look after the first one still finds
            // the state of the open. Only the look after the last copy can notice it.
            if (number == 2) {
                w->platform.setPathStat(u"/w/out", statAs(afterTheCopies));
            }
        });

        w->form.CmdGo_Click();

        // The calls are the same in every row: losing the output's name does not cut the merge
        // short, and the close is still made.
        QCOMPARE(callTexts(w->engine),
                 (QStringList{"open /w/out 0 0", "copy /w/a", "copy /w/b", "close"}));
        QCOMPARE(toQt(w->platform.messages()), messages);
        QCOMPARE(w->platform.pathStatCalls(), pathStats);
    }

    // A path that stat cannot answer after the open, with an engine that
    // does not tell its output's state, gives nothing to compare: the merge
    // is told as the engine's results say.
    void outputWithoutAnIdentity() {
        // No stat is set for the output. The one look counted below is the one after the open; as
        // it gives no identity, the later looks are left out as well.
        setList({"/w/a"}, "/w/out");
        w->form.CmdGo_Click();
        QCOMPARE(toQt(w->platform.messages()), QStringList());
        QCOMPARE(w->platform.pathStatCalls(), 1);
    }

    // Under "Error: Open File", the reason that the output's and its
    // folder's checks show; none where they show none. No name asks nothing.
    void openFailureTellsWhy_data() {
        // output and folder are texts for checkOf. An empty detail means that the error message
        // stands alone, without a reason.
        QTest::addColumn<QString>("pathOut");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("readOnly"); // of the output's file system, or its folder's
        QTest::addColumn<QString>("detail");
        QTest::newRow("no name") << "" << false << ""
                                 << "" << false << "No name is given for the output.";
        QTest::newRow("exists, 上書 not ticked")
            << "/w/out" << false << "file"
            << "folder" << false << "/w/out exists, and 上書 is not ticked.";
        // Two reasons apply here, and the one the user can change in the window is told first,
        // before the read-only file system.
        QTest::newRow("exists on a read-only file system, 上書 not ticked")
            << "/w/out" << false << "file"
            << "folder" << true << "/w/out exists, and 上書 is not ticked.";
        // The check shows only that the file is unwritable, just as in the next row. The state of
        // the file system decides between the two texts.
        QTest::newRow("exists on a read-only file system")
            << "/w/out" << true << "file unwritable"
            << "folder" << true << "/w/out lies on a read-only file system.";
        QTest::newRow("exists, no permission")
            << "/w/out" << true << "file unwritable"
            << "folder" << false << "No permission to write /w/out.";
        QTest::newRow("a folder") << "/w/out" << true << "folder"
                                  << "folder" << false << "/w/out is a folder.";
        QTest::newRow("exists, writable: not known why") << "/w/out" << true << "file"
                                                         << "folder" << false << "";
        QTest::newRow("the folder is missing")
            << "/w/out" << true << "missing"
            << "missing" << false << "The folder /w does not exist.";
        QTest::newRow("the folder is a file") << "/w/out" << false << "missing"
                                              << "file" << false << "/w is not a folder.";
        QTest::newRow("the folder is read-only")
            << "/w/out" << false << "missing"
            << "folder unwritable" << true << "The folder /w lies on a read-only file system.";
        QTest::newRow("the folder forbids new files")
            << "/w/out" << false << "missing"
            << "folder unwritable" << false << "No permission to create a file in /w.";
        // The folder of "/out" has to come out as "/". Cutting the path at its last slash would
        // leave an empty name.
        QTest::newRow("in the root folder")
            << "/out" << false << "missing"
            << "folder unwritable" << false << "No permission to create a file in /.";
        // An empty check means that nothing is known, neither that the output exists nor that it
        // is missing. No reason may be derived from it, although the folder's check is there.
        QTest::newRow("stat could not tell") << "/w/out" << false << ""
                                             << "folder" << false << "";
        QTest::newRow("the folder could not be examined") << "/w/out" << false << "missing"
                                                          << "" << false << "";
    }
    void openFailureTellsWhy() {
        QFETCH(QString, pathOut);
        QFETCH(bool, overwrite);
        QFETCH(QString, output);
        QFETCH(QString, folder);
        QFETCH(bool, readOnly);
        QFETCH(QString, detail);
        setList({"/w/a"}, pathOut);
        w->platform.setOverWriteTicked(overwrite);
        const QString folderPath = pathOut == "/out" ? "/" : "/w";
        w->platform.setPathCheck(toU16(pathOut), checkOf(output));
        w->platform.setPathCheck(toU16(folderPath), checkOf(folder));
        // The file system is asked about through a path that exists: the output if it is there,
        // otherwise its folder. Setting the answer for the other path would leave the merge
        // without it.
        const QString onFileSystem = checkOf(output).exists ? pathOut : folderPath;
        w->platform.setFileSystemCheck(toU16(onFileSystem), {true, false, readOnly});
        int checks = 0;
        bool askedOutside = false;
        w->platform.setOnPathCheck([&] {
            ++checks;
            askedOutside |= !w->engine.examining();
        });
        w->engine.setOpenResult(-11);

        w->form.CmdGo_Click();

        QCOMPARE(toQt(w->platform.messages()), QStringList{"Error: Open File"});
        QCOMPARE(toQt(w->platform.details()), QStringList{detail});
        QVERIFY(!askedOutside);
        // Demands both directions: no check when the name is empty, and at least one when there is
        // a name.
        QCOMPARE(checks == 0, pathOut.isEmpty());
    }

    // Under "Error: Copy File", which file, the reason that the checks after
    // the failure show (none where they show none), and what the output
    // holds while its name still leads to it.
    void copyFailureTellsWhichFileAndWhy_data() {
        QTest::addColumn<int>("failingCopy"); // 0: every copy succeeds
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("before"); // "size:modified" at the merge's check
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("detail");
        const QString ours = QStringLiteral("file id=1:1 size=120");
        // The line expected when copy 2 fails while the output is still the merge's: one finished
        // file, and the 120 bytes of the check in ours. Rows with another size or count spell the
        // text out.
        const QString holds =
            QStringLiteral("\nThe output now holds the first 1 of 3 files, 120 bytes.");
        QTest::newRow("-22, the input removed")
            << 2 << -22 << "missing"
            << "" << ours << false << "File 2 of 3, /w/b, no longer exists." + holds;
        QTest::newRow("-22 at the first file")
            << 1 << -22 << "missing"
            << ""
            << "file id=1:1 size=0" << false
            << "File 1 of 3, /w/a, no longer exists.\nThe output now holds none of the 3 files, "
               "0 bytes.";
        QTest::newRow("-22, the input unreadable")
            << 2 << -22 << "file unreadable"
            << "" << ours << false << "File 2 of 3, /w/b, cannot be read." + holds;
        // The disk is full as well, but -22 is explained by the input. The state of the disk must
        // not displace that reason.
        QTest::newRow("-22 beside a full disk: the input's reason")
            << 2 << -22 << "missing"
            << "" << ours << true << "File 2 of 3, /w/b, no longer exists." + holds;
        // The size went from 10 to 20 while the time stayed at 5. The next row is the reverse,
        // with the size at 10 and the time going from 5 to 6. Either difference alone means that
        // the input changed.
        QTest::newRow("-23, the input grew")
            << 2 << -23 << "file size=20 mod=5"
            << "10:5" << ours << false << "File 2 of 3, /w/b, changed while it was read." + holds;
        QTest::newRow("-23, the input rewritten at its size")
            << 2 << -23 << "file size=10 mod=6"
            << "10:5" << ours << false << "File 2 of 3, /w/b, changed while it was read." + holds;
        // Neither size nor time differs, so no change is claimed. The disk is full here too, but
        // that is told only for -24 and -25, so the file is named without a reason.
        QTest::newRow("-23, the input as it was: a read error, not told")
            << 2 << -23 << "file size=10 mod=5"
            << "10:5" << ours << true << "File 2 of 3, /w/b." + holds;
        // With no size and time from before the copy there is nothing to compare the present
        // values with, and a change must not be claimed.
        QTest::newRow("-23, nothing seen before")
            << 2 << -23 << "file size=10 mod=5"
            << "" << ours << false << "File 2 of 3, /w/b." + holds;
        QTest::newRow("-24, the disk full")
            << 2 << -24 << "file"
            << ""
            << "file id=1:1 size=4096" << true
            << "File 2 of 3, /w/b: the disk is full.\nThe output now holds the first 1 of 3 "
               "files, 4096 bytes.";
        QTest::newRow("-25, the disk full")
            << 2 << -25 << "file"
            << "" << ours << true << "File 2 of 3, /w/b: the disk is full." + holds;
        // The code alone does not prove a full disk. The reason is told only when the check made
        // after the failure shows it.
        QTest::newRow("-24 with room left: not told")
            << 2 << -24 << "file"
            << "" << ours << false << "File 2 of 3, /w/b." + holds;
        QTest::newRow("-24, the output removed")
            << 2 << -24 << "file"
            << ""
            << "missing" << true
            << "File 2 of 3, /w/b: the output was removed or replaced meanwhile.";
        // The path leads to a regular file of 120 bytes, but its identity is 1:2 and not 1:1. Its
        // size says nothing about the merge, so the line about what the output holds is left out.
        QTest::newRow("-24, another file in the output's place")
            << 2 << -24 << "file"
            << ""
            << "file id=1:2 size=120" << false
            << "File 2 of 3, /w/b: the output was removed or replaced meanwhile.";
        // The identity still matches, so the output does not count as replaced. It is no regular
        // file, though, and that drops the line with the byte count.
        QTest::newRow("-24 into a FIFO: no size to tell")
            << 2 << -24 << "file"
            << ""
            << "fifo id=1:1" << false << "File 2 of 3, /w/b.";
        QTest::newRow("-21") << 3 << -21 << "file"
                             << "" << ours << false
                             << "File 3 of 3, /w/c.\nThe output now holds the first 2 of 3 "
                                "files, 120 bytes.";
        // No copy fails here. The engine tells 1:1 as the output's identity while the path has no
        // stat, so the look after the last copy turns the merge into a failed one. There is no
        // file to name, hence the different text.
        QTest::newRow("renamed away after the last copy")
            << 0 << 0 << ""
            << ""
            << "missing" << false << "The output was removed or replaced during the merge.";
    }
    void copyFailureTellsWhichFileAndWhy() {
        QFETCH(int, failingCopy);
        QFETCH(int, code);
        QFETCH(QString, input);
        QFETCH(QString, before);
        QFETCH(QString, output);
        QFETCH(bool, full);
        QFETCH(QString, detail);
        const QStringList inputs{"/w/a", "/w/b", "/w/c"};
        setList(inputs, "/w/out");
        w->engine.tellOutputState(PathStat{{1, 1}, 0});
        w->engine.failCopy(failingCopy, static_cast<int16_t>(code));
        if (failingCopy > 0) {
            // failingCopy counts from 1 and the list from 0: copy 2 is inputs[1], "/w/b".
            const std::u16string failing = toU16(inputs[failingCopy - 1]);
            w->platform.setPathCheck(failing, checkOf(input));
            // "10:5" is size 10 and modification value 5, as the merge saw them at its own check
            // before the copies. Left empty, the merge has no earlier look at the input.
            if (!before.isEmpty()) {
                w->platform.setFileLooks(failing, before.section(u':', 0, 0).toULongLong(),
                                         before.section(u':', 1).toLongLong());
            }
        }
        w->platform.setPathCheck(u"/w/out", checkOf(output));
        // As with the open's failure, the free space is asked for at the output while it exists
        // and at its folder once it is gone.
        w->platform.setFileSystemCheck(checkOf(output).exists ? u"/w/out" : u"/w",
                                       {true, full, false});
        bool askedOutside = false;
        w->platform.setOnPathCheck([&] { askedOutside |= !w->engine.examining(); });

        w->form.CmdGo_Click();

        QCOMPARE(toQt(w->platform.messages()), QStringList{"Error: Copy File"});
        QCOMPARE(toQt(w->platform.details()), QStringList{detail});
        QVERIFY(!askedOutside);
    }

    // Where neither the engine nor the path told the output's identity, the
    // output's size means nothing and is not told.
    void copyFailureWithoutTheOutputsIdentity() {
        setList({"/w/a", "/w/b"}, "/w/out");
        w->engine.failCopy(2, -22);
        w->platform.setPathCheck(u"/w/b", checkOf("missing"));
        // The check does offer an identity and a size, but the merge has no identity of its own to
        // hold against them. The expected detail therefore ends after the first line and tells no
        // 10 bytes.
        w->platform.setPathCheck(u"/w/out", checkOf("file id=1:1 size=10"));
        w->form.CmdGo_Click();
        QCOMPARE(toQt(w->platform.details()), QStringList{"File 2 of 2, /w/b, no longer exists."});
    }

    // The details show paths as the window shows them, shortened.
    void detailsShowPathsAsTheWindowDoes() {
        setList({"/w/a"}, "/w/sub/out");
        // From here the fake shortens the paths it shows. The checks below are still set under the
        // full paths, which are what the merge has to ask with.
        w->platform.shortenShownPaths();
        w->platform.setPathCheck(u"/w/sub/out", checkOf("missing"));
        w->platform.setPathCheck(u"/w/sub", checkOf("missing"));
        w->engine.setOpenResult(-11);
        w->form.CmdGo_Click();

        // A second merge in the same window, now past the open, so that the copy's detail is
        // covered too. The details pile up over both merges and are compared together.
        w->engine.setOpenResult(0);
        w->engine.failCopy(1, -22);
        w->platform.setPathCheck(u"/w/a", checkOf("missing"));
        w->form.CmdGo_Click();

        QCOMPARE(toQt(w->platform.details()), (QStringList{"The folder …/sub does not exist.",
                                                           "File 1 of 1, …/a, no longer exists."}));
    }

    // Under "Error: Close File", what the output holds while it is still
    // the merge's.
    void closeFailureTellsWhatTheOutputHolds_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("detail");
        // The identity must be the engine's 1:1 and the file a regular one for the bytes to be
        // told. The two rows after this one each break one of these conditions.
        QTest::newRow("still the merge's") << "file id=1:1 size=300"
                                           << "The output may be incomplete: it holds 300 bytes.";
        QTest::newRow("another file in its place") << "file id=1:2 size=300"
                                                   << "The output may be incomplete.";
        QTest::newRow("a FIFO") << "fifo id=1:1"
                                << "The output may be incomplete.";
    }
    void closeFailureTellsWhatTheOutputHolds() {
        QFETCH(QString, output);
        QFETCH(QString, detail);
        setList({"/w/a"}, "/w/out");
        w->engine.tellOutputState(PathStat{{1, 1}, 0});
        // Keeps the look after the last copy satisfied. Without a stat for the path the merge
        // would report a failed copy as well, and the close's message would not stand alone.
        w->platform.setPathStat(u"/w/out", PathStat{{1, 1}, 300});
        w->engine.setCloseResult(-32);
        // The check's answer is set only while the close runs, so the detail has to come from a
        // check made from then on, not from one made earlier in the merge.
        w->engine.setOnClose([&] { w->platform.setPathCheck(u"/w/out", checkOf(output)); });
        w->form.CmdGo_Click();
        QCOMPARE(toQt(w->platform.messages()), QStringList{"Error: Close File"});
        QCOMPARE(toQt(w->platform.details()), QStringList{detail});
    }

    // After a stop, Delete and Keep are offered only while the output's name
    // leads to the regular file that the merge wrote something to; Delete
    // removes it there. A 上書 that emptied an existing file is told.
    void stopOffersToDeleteTheOutput_data() {
        // offered is what the merge should do and remove is what the user would answer. Most rows
        // without an offer still answer with Delete, so a removal without an offer would show.
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("existed");
        QTest::addColumn<bool>("between"); // cancelled between copies, not during one
        QTest::addColumn<bool>("remove");  // the user's answer
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("detail");
        const QString ours = QStringLiteral("file id=1:1 size=100");
        const QString replaced = QStringLiteral("The file it replaced (上書) is already gone.");
        const QString question = QStringLiteral("Delete the partial output?");
        QTest::newRow("kept") << ours << false << false << false << true << question;
        QTest::newRow("deleted") << ours << false << false << true << true << question;
        QTest::newRow("cancelled between copies, deleted")
            << ours << false << true << true << true << question;
        // The note about the replaced file comes first and the question last, each on its own
        // line.
        QTest::newRow("上書 replaced a file, deleted")
            << ours << true << false << true << true << replaced + "\n" + question;
        QTest::newRow("nothing written")
            << "file id=1:1 size=0" << false << false << true << false << "";
        // There is nothing to delete in an empty output, but the earlier file is lost all the
        // same, so the note stands without the question.
        QTest::newRow("nothing written over a replaced file")
            << "file id=1:1 size=0" << true << false << true << false << replaced;
        QTest::newRow("a FIFO") << "fifo id=1:1 size=100" << false << false << true << false << "";
        QTest::newRow("another file in its place")
            << "file id=1:2 size=100" << false << false << true << false << "";
        QTest::newRow("removed meanwhile") << "missing" << false << false << true << false << "";
    }
    void stopOffersToDeleteTheOutput() {
        QFETCH(QString, output);
        QFETCH(bool, existed);
        QFETCH(bool, between);
        QFETCH(bool, remove);
        QFETCH(bool, offered);
        QFETCH(QString, detail);
        setList({"/w/a", "/w/b", "/w/c"}, "/w/out");
        w->platform.setOverWriteTicked(true);
        // Gives the output's path a file before the merge starts. Its identity 1:9 differs from
        // the items, which have none, so the merge is not refused as writing onto its input.
        if (existed) {
            w->platform.setFileIdentity(u"/w/out", {1, 9});
        }
        w->engine.tellOutputState(PathStat{{1, 1}, 0});
        // Both ways leave the first copy finished: the cancel comes before the second one starts,
        // the stop in the middle of it.
        if (between) {
            w->engine.cancelAfterCopies(1);
        } else {
            w->engine.stopDuringCopy(2);
        }
        w->platform.setPathCheck(u"/w/out", checkOf(output));
        w->platform.answerDelete(remove);
        bool askedOutside = false;
        w->platform.setOnPathCheck([&] { askedOutside |= !w->engine.examining(); });

        w->form.CmdGo_Click();

        QCOMPARE(w->platform.messages().size(), 1u);
        QVERIFY(toQt(w->platform.messages().front()).startsWith("Merge cancelled: /w/out holds"));
        QCOMPARE(toQt(w->platform.details()), QStringList{detail});
        // One entry is recorded per cancelled merge, with false where Delete was not offered, so
        // the list has exactly one element in either case.
        QCOMPARE(w->platform.deleteOffers(), std::vector<bool>{offered});
        // A removal needs both the offer and the answer.
        QCOMPARE(w->platform.removedFiles().size(), offered && remove ? 1u : 0u);
        QVERIFY(!askedOutside);
    }

    // A Delete that finds another file under the name by then removes
    // nothing; one that the system refuses is told with its reason.
    void deleteThatCannotBeDone_data() {
        QTest::addColumn<bool>("nameMoved");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        QTest::newRow("the name moved on") << true << "/w/out was not deleted."
                                           << "It is no longer the file that the merge wrote.";
        QTest::newRow("the system refused") << false << "/w/out could not be deleted."
                                            << "Permission denied";
    }
    void deleteThatCannotBeDone() {
        QFETCH(bool, nameMoved);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        setList({"/w/a", "/w/b"}, "/w/out");
        w->engine.tellOutputState(PathStat{{1, 1}, 0});
        w->engine.stopDuringCopy(2);
        w->platform.setPathCheck(u"/w/out", checkOf("file id=1:1 size=100"));
        w->platform.answerDelete(true);
        // Set in both rows. Where the name has moved on, the expected text is another one, so this
        // refusal must never come up there: the merge gives up before it tries to remove.
        w->platform.failRemovalWith(u"Permission denied");
        int checks = 0;
        w->platform.setOnPathCheck([&] {
            // The first check decides whether Delete is offered, the second comes after the answer
            // and just before the removal. Replacing the file at the second one reproduces a name
            // that moves on while the question is open.
            if (++checks == 2 && nameMoved) {
                w->platform.setPathCheck(u"/w/out", checkOf("file id=1:2 size=100"));
            }
        });
        w->form.CmdGo_Click();
        // The first message and detail belong to the cancel itself and are covered by the test
        // above, so both comparisons start at the second entry.
        QCOMPARE(toQt(w->platform.messages()).mid(1), QStringList{message});
        QCOMPARE(toQt(w->platform.details()).mid(1), QStringList{detail});
        QVERIFY(w->platform.removedFiles().empty());
    }

    // The controls' values reach the engine as they stand.
    void openArguments_data() {
        QTest::addColumn<QString>("pathOut");
        QTest::addColumn<int>("picked");
        QTest::addColumn<bool>("typedIntoSepaMode");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("open");
        QTest::newRow("none") << "/w/out" << 0 << false << false << "open /w/out 0 0";
        QTest::newRow("file name, overwrite")
            << "/w/out" << 1 << false << true << "open /w/out 1 1";
        QTest::newRow("separator line") << "/w/out" << 2 << false << false << "open /w/out 2 0";
        // The third entry, 2, is picked first and the typing comes after it. The typed text wins,
        // and the engine gets -1 as its mode.
        QTest::newRow("typed into SepaMode") << "/w/out" << 2 << true << true << "open /w/out -1 1";
        // The logic does not stop an empty path, it leaves the refusal to the engine's open. The
        // two spaces in the text enclose that empty path.
        QTest::newRow("empty output path") << "" << 0 << false << false << "open  0 0";
        // The spaces around the name are part of it and must not be trimmed; together with the
        // separating ones they appear doubled in the expected text.
        QTest::newRow("relative, with spaces")
            << " out.txt " << 1 << false << false << "open  out.txt  1 0";
    }
    void openArguments() {
        QFETCH(QString, pathOut);
        QFETCH(int, picked);
        QFETCH(bool, typedIntoSepaMode);
        QFETCH(bool, overwrite);
        QFETCH(QString, open);
        setList({"/w/a"}, pathOut);
        w->platform.pickSepaMode(static_cast<int16_t>(picked));
        if (typedIntoSepaMode) {
            w->platform.typeIntoSepaMode();
        }
        w->platform.setOverWriteTicked(overwrite);
        w->form.CmdGo_Click();
        QCOMPARE(callTexts(w->engine), (QStringList{open, "copy /w/a", "close"}));
    }

    // At the list's limit both loops reach item 32767 and stop there.
    void fullListIsComparedAndCopied() {
        std::vector<std::u16string> items;
        // The names run from "/w/1" to the limit, all different, so the last item matches only
        // itself and a loop that ends one too early is noticed.
        for (int i = 1; i <= FormMain::kMaxItems; ++i) {
            items.push_back(u"/w/" + toU16(QString::number(i)));
        }
        w->platform.setItems(items, 1);

        // The first of three merges on the same list. The output is the text of the last item, so
        // the comparison of texts must reach the end to refuse.
        w->platform.typeText(TextBox::PathOut, items.back());
        w->form.CmdGo_Click();
        QCOMPARE(w->platform.messages().size(), 1u);
        QVERIFY(w->engine.calls().empty());

        w->platform.typeText(TextBox::PathOut, u"/w/link");
        w->platform.setFileIdentity(u"/w/link", {3, 4});
        // Only the last item shares the identity 3:4 with the output, so now the comparison of
        // identities has to reach the end.
        w->platform.setFileIdentity(items.back(), {3, 4});
        w->form.CmdGo_Click();
        QCOMPARE(w->platform.messages().size(), 2u);
        QVERIFY(w->engine.calls().empty());

        w->platform.typeText(TextBox::PathOut, u"/w/out");
        w->form.CmdGo_Click();
        // Messages add up over the three merges. The count staying at 2 means that this one showed
        // none.
        QCOMPARE(w->platform.messages().size(), 2u);
        QVERIFY(w->engine.copiedPaths() == items);
        // The two refused merges made no calls, so the list holds this merge alone: 32767 copies,
        // an open and a close, 32769 in all.
        QCOMPARE(w->engine.calls().size(), items.size() + 2);
        QVERIFY(w->engine.calls().back().kind == Kind::Close);
    }

    // While the engine works, other events can come in (an accessibility
    // tool presses a button without any input event): every handler
    // returns at once, and the merge runs on as if nothing had come.
    void handlersDuringAMergeDoNothing_data() {
        QTest::addColumn<QString>("handler");
        // Each name is both the row's tag and the key in the map of the test below. A name missing
        // there makes at() throw, so the two lists must be kept in step.
        for (const char *handler :
             {"CmdGo", "CmdExit", "CmdSort0", "CmdSort1", "CmdDelete", "CmdReset", "CmdUp",
              "CmdDown", "drop", "inner drag", "Sort by Number", "Sort by Number, Descending"}) {
            QTest::newRow(handler) << handler;
        }
    }
    void handlersDuringAMergeDoNothing() {
        QFETCH(QString, handler);
        // The arguments are ones that would change the list outside a merge: the drop adds a path,
        // and the inner drag moves an item.
        const std::map<QString, std::function<void(FormMain &)>> handlers{
            {"CmdGo", [](FormMain &f) { f.CmdGo_Click(); }},
            {"CmdExit", [](FormMain &f) { f.CmdExit_Click(); }},
            {"CmdSort0", [](FormMain &f) { f.CmdSort_Click(0); }},
            {"CmdSort1", [](FormMain &f) { f.CmdSort_Click(1); }},
            {"CmdDelete", [](FormMain &f) { f.CmdDelete_Click(); }},
            {"CmdReset", [](FormMain &f) { f.CmdReset_Click(); }},
            {"CmdUp", [](FormMain &f) { f.CmdUp_Click(); }},
            {"CmdDown", [](FormMain &f) { f.CmdDown_Click(); }},
            {"drop", [](FormMain &f) { f.PathInList_OLEDragDrop({u"/w/d"}); }},
            {"inner drag", [](FormMain &f) { f.PathInList_DragDrop(1, 3); }},
            {"Sort by Number", [](FormMain &f) { f.SortByNumber_Click(0); }},
            {"Sort by Number, Descending", [](FormMain &f) { f.SortByNumber_Click(1); }},
        };
        setList({"/w/b", "/w/a", "/w/c"}, "/w/out");
        w->platform.clickItem(2);
        const int clearsBefore = w->platform.clearListCalls();
        const int buttonSetsBefore = w->platform.setButtonCalls();
        // The handler runs inside the engine's close, so it is nested in the CmdGo_Click below, at
        // a time when the merge has not yet ended.
        w->engine.setOnClose([&] { handlers.at(handler)(w->form); });

        w->form.CmdGo_Click();

        QCOMPARE(callTexts(w->engine),
                 (QStringList{"open /w/out 0 0", "copy /w/b", "copy /w/a", "copy /w/c", "close"}));
        QCOMPARE(toQt(w->platform.items()), (QStringList{"/w/b", "/w/a", "/w/c"}));
        QCOMPARE(w->platform.selection(), int16_t{2});
        QCOMPARE(toQt(w->platform.text(TextBox::PathOut)), QStringLiteral("/w/out"));
        QCOMPARE(w->platform.clearListCalls(), clearsBefore);
        QCOMPARE(w->platform.setButtonCalls(), buttonSetsBefore);
        // Covers the exit button: ending the program here would cut off the merge before it has
        // finished with its output.
        QCOMPARE(w->platform.endProgramCalls(), 0);
        QVERIFY(w->platform.messages().empty());

        // Once the merge has ended, the same handler acts again.
        w->engine.setOnClose({});
        // Emptying the list proves that the handlers are held off only for the length of the merge
        // and that the form leaves that state when it ends.
        handlers.at("CmdReset")(w->form);
        QCOMPARE(w->platform.items().size(), std::size_t{0});
    }
};

// The main function made here creates no application object, since the tests talk to the fakes and
// open no window. The include after it is needed because a class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_APPLESS_MAIN(MergeLogicTest)
#include "MergeLogicTest.moc"
