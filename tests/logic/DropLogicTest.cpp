// The drop handler: adding, refusing folders, the first drop's sort and its
// proposal of the output path, and the list's limit.
#include "CommandStates.h"
#include "LogicTest.h"
#include "QtText.h"

#include <QTest>

#include <map>
#include <memory>

namespace {

// Each test hands paths to the form's drop handler, then reads the outcome back from the fake
// platform: the items and their order, the selected item, the output path, the messages and the
// button states. Most tests are tables, where a slot ending in _data lists the rows and the slot
// of the same name runs once per row. What a path is (file, folder, missing, silent) must be set
// on the platform before the drop, because the handler asks during it. Call counters are read
// before the drop and compared afterwards, so that only the drop's own calls count.
const QString kListFull = QStringLiteral("The list holds at most 32767 files.");

// Gives count paths numbered from first: numberedPaths(40000, 2) is /w/40000 and /w/40001, and a
// count of 0 gives an empty list.
std::vector<std::u16string> numberedPaths(int first, int count) {
    std::vector<std::u16string> paths;
    for (int i = first; i < first + count; ++i) {
        // The zero padding gives 1 as 00001, so that up to 99999 the order of the texts is the
        // order of the numbers and a sort leaves the list as it is.
        paths.push_back(u"/w/" + toU16(QString::number(i).rightJustified(5, u'0')));
    }
    return paths;
}

} // namespace

// Q_OBJECT lets Qt Test find the private slots by name. The values of a row follow the order of
// its addColumn calls, and QFETCH must name a column with the type it was added with.
class DropLogicTest : public LogicTest {
    Q_OBJECT

    void drop(const QStringList &paths) { w->form.PathInList_OLEDragDrop(toU16(paths)); }

    // Rows that expect "typed" in PathOut rely on this text: it shows that a drop left the box
    // alone, which an empty box could not tell from a cleared one.
    void prepare() override { w->platform.typeText(TextBox::PathOut, u"typed"); }

private slots:
    // A drop onto the empty list sorts it, selects item 1 and proposes the
    // output path from it, replacing what PathOut held.
    void firstDrop_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("extDefault");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("pathOut");
        // The sort comes before the proposal: b.txt is dropped first, but a.txt becomes item 1 and
        // gives a.mrg.
        QTest::newRow("two files")
            << QStringList{R"(C:\w\b.txt)", R"(C:\w\a.txt)"} << "mrg"
            << QStringList{R"(C:\w\a.txt)", R"(C:\w\b.txt)"} << R"(C:\w\a.mrg)";
        QTest::newRow("extension replaced")
            << QStringList{R"(C:\work\report.txt)"} << "mrg" << QStringList{R"(C:\work\report.txt)"}
            << R"(C:\work\report.mrg)";
        // With no full stop in the name, the full stop and ExtDefault are appended to the whole
        // name.
        QTest::newRow("no extension")
            << QStringList{R"(C:\work\README)"} << "mrg" << QStringList{R"(C:\work\README)"}
            << R"(C:\work\README.mrg)";
        // Only what follows the last full stop is replaced, so data.tar.gz keeps data.tar and
        // becomes data.tar.mrg.
        QTest::newRow("last extension only")
            << QStringList{R"(C:\work\data.tar.gz)"} << "mrg"
            << QStringList{R"(C:\work\data.tar.gz)"} << R"(C:\work\data.tar.mrg)";
        // The only full stop is the first character, so the base name is empty and the proposal is
        // just ".mrg" in the same directory.
        QTest::newRow("dot file") << QStringList{R"(C:\work\.profile)"} << "mrg"
                                  << QStringList{R"(C:\work\.profile)"} << R"(C:\work\.mrg)";
        // An empty ExtDefault drops the full stop as well: the result is "report", not "report.".
        QTest::newRow("emptied ExtDefault")
            << QStringList{R"(C:\work\report.txt)"} << "" << QStringList{R"(C:\work\report.txt)"}
            << R"(C:\work\report)";
        // A full stop typed into ExtDefault is not stripped: "report" + "." + ".txt" gives two in
        // a row.
        QTest::newRow("ExtDefault taken as it stands")
            << QStringList{R"(C:\work\report.txt)"} << ".txt"
            << QStringList{R"(C:\work\report.txt)"} << R"(C:\work\report..txt)";
        // The proposal may name the very file that was dropped; the drop itself raises no message
        // about it.
        QTest::newRow("proposal equals the item")
            << QStringList{R"(C:\work\joined.mrg)"} << "mrg" << QStringList{R"(C:\work\joined.mrg)"}
            << R"(C:\work\joined.mrg)";
        // These paths lack the ":\" after a drive letter, so their directory ends at the last
        // slash instead of the last backslash.
        QTest::newRow("Linux paths")
            << QStringList{"/home/u/w/b.txt", "/home/u/w/a.txt"} << "mrg"
            << QStringList{"/home/u/w/a.txt", "/home/u/w/b.txt"} << "/home/u/w/a.mrg";
        QTest::newRow("Linux dot file") << QStringList{"/home/u/.bashrc"} << "mrg"
                                        << QStringList{"/home/u/.bashrc"} << "/home/u/.mrg";
        QTest::newRow("Linux, last extension only")
            << QStringList{"/home/u/data.tar.gz"} << "txt" << QStringList{"/home/u/data.tar.gz"}
            << "/home/u/data.tar.txt";
        // The second character is no colon and there is no slash, so neither way of splitting
        // applies. The file is still added and selected, but PathOut keeps its text.
        QTest::newRow("network path, no slash") << QStringList{R"(\\srv\share\f.txt)"} << "mrg"
                                                << QStringList{R"(\\srv\share\f.txt)"} << "typed";
        QTest::newRow("no slash at all")
            << QStringList{"f.txt"} << "mrg" << QStringList{"f.txt"} << "typed";
    }
    void firstDrop() {
        QFETCH(QStringList, dropped);
        QFETCH(QString, extDefault);
        QFETCH(QStringList, items);
        QFETCH(QString, pathOut);
        // The extension has to be in place before the drop, since the proposal is made from it
        // during the drop.
        w->platform.typeText(TextBox::ExtDefault, toU16(extDefault));
        drop(dropped);
        QCOMPARE(toQt(w->platform.items()), items);
        // Items count from 1 here; a selection of 0 means that none is selected.
        QCOMPARE(w->platform.selection(), 1);
        QCOMPARE(toQt(w->platform.text(TextBox::PathOut)), pathOut);
        QCOMPARE(commandStates(w->platform), commandStatesFor(static_cast<int>(items.size())));
        QVERIFY(w->platform.messages().empty());
    }

    // A drop onto a list with items appends in drop order and leaves the
    // order, the selection and PathOut alone.
    void laterDrop() {
        // This first drop is sorted, so item 2, clicked next, is b.txt although it was dropped
        // first.
        drop({R"(C:\w\b.txt)", R"(C:\w\a.txt)"});
        w->platform.clickItem(2);
        // A text that differs from both "typed" and the first drop's proposal, so that a second
        // proposal could not pass unseen.
        w->platform.typeText(TextBox::PathOut, u"typed later");
        // Read after the first drop, so that the check below covers the second one alone: it must
        // append without clearing the list.
        const int clears = w->platform.clearListCalls();
        // In a sorted list a0.txt would stand before b.txt, so its place at the end shows that
        // nothing was sorted.
        drop({R"(C:\w\c.txt)", R"(C:\w\a0.txt)"});
        QCOMPARE(toQt(w->platform.items()), (QStringList{R"(C:\w\a.txt)", R"(C:\w\b.txt)",
                                                         R"(C:\w\c.txt)", R"(C:\w\a0.txt)"}));
        QCOMPARE(w->platform.selection(), 2);
        QCOMPARE(w->platform.text(TextBox::PathOut), u"typed later");
        QCOMPARE(w->platform.clearListCalls(), clears);
        QCOMPARE(commandStates(w->platform), commandStatesFor(4));
    }

    // Each folder is refused with its own message, in drop order; the files
    // around it are added all the same.
    void folders_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("pathOut");
        // The folder does not stop this from being a first drop: the two files are sorted and
        // a.txt gives the proposal.
        QTest::newRow("between two files, empty list")
            << QStringList{} << QStringList{R"(C:\w\b.txt)", R"(C:\Data)", R"(C:\w\a.txt)"}
            << QStringList{R"(C:\Data)"} << QStringList{R"(C:\w\a.txt)", R"(C:\w\b.txt)"}
            << R"(C:\w\a.mrg)";
        // /w/f lands behind /w/x, which a sort would have swapped, and PathOut stays as typed
        // because the list already had an item.
        QTest::newRow("first and last, list with items")
            << QStringList{"/w/x"} << QStringList{"/w/Data", "/w/f", "/w/Sub"}
            << QStringList{"/w/Data", "/w/Sub"} << QStringList{"/w/x", "/w/f"} << "typed";
        QTest::newRow("folders only, empty list")
            << QStringList{} << QStringList{"/w/Data", "/w/Sub"} << QStringList{"/w/Data", "/w/Sub"}
            << QStringList{} << "typed";
    }
    void folders() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, items);
        QFETCH(QString, pathOut);
        // The items are set directly, without a drop, so that no sort or proposal has run before
        // the drop under test.
        w->platform.setItems(toU16(before), before.isEmpty() ? 0 : 1);
        QStringList messages;
        for (const auto &folder : folders) {
            w->platform.markDirectory(toU16(folder));
            messages.append(folder + " is folder, ignored.");
        }
        const int buttonSets = w->platform.setButtonCalls();
        drop(dropped);
        QCOMPARE(toQt(w->platform.messages()), messages);
        QCOMPARE(toQt(w->platform.items()), items);
        QCOMPARE(toQt(w->platform.text(TextBox::PathOut)), pathOut);
        // The states are set again after every drop that carries paths.
        QCOMPARE(w->platform.setButtonCalls(), buttonSets + 7);
        QCOMPARE(commandStates(w->platform), commandStatesFor(static_cast<int>(items.size())));
    }

    // A drop that added nothing leaves the next drop a first one, and so does
    // emptying the list by reset or by removing its last item.
    void emptiedListProposesAgain_data() {
        QTest::addColumn<QString>("emptying");
        QTest::addColumn<QString>("pathOutBetween");
        // Nothing was added, so no proposal was made and the typed text is still there.
        QTest::newRow("folders only") << "folders"
                                      << "typed";
        // Reset empties PathOut along with the list.
        QTest::newRow("reset") << "reset"
                               << "";
        // Removing an item leaves PathOut alone, so the proposal of the first drop outlives the
        // list it came from.
        QTest::newRow("removing the last item") << "remove"
                                                << R"(C:\w\a.mrg)";
    }
    void emptiedListProposesAgain() {
        QFETCH(QString, emptying);
        QFETCH(QString, pathOutBetween);
        if (emptying == "folders") {
            w->platform.markDirectory(u"/w/Data");
            drop({"/w/Data"});
        } else {
            // A first drop selects item 1, so the delete command below has an item to remove
            // without a click.
            drop({R"(C:\w\a.txt)"});
            if (emptying == "reset") {
                w->form.CmdReset_Click();
            } else {
                w->form.CmdDelete_Click();
            }
        }
        QVERIFY(w->platform.items().empty());
        QCOMPARE(toQt(w->platform.text(TextBox::PathOut)), pathOutBetween);
        // Another directory and a reversed order: y.mrg can come only from a new sort and a new
        // proposal, as it equals none of the texts PathOut held in between.
        drop({R"(C:\v\z.txt)", R"(C:\v\y.txt)"});
        QCOMPARE(toQt(w->platform.items()), (QStringList{R"(C:\v\y.txt)", R"(C:\v\z.txt)"}));
        QCOMPARE(w->platform.text(TextBox::PathOut), u"C:\\v\\y.mrg");
    }

    // A drop without file names is answered with one message and changes
    // nothing, whether the list is empty or not.
    void noFileNames_data() {
        QTest::addColumn<QStringList>("before");
        QTest::newRow("empty list") << QStringList{};
        // The items are out of order and the second is selected, so that a sort or a reset of the
        // selection would show.
        QTest::newRow("list with items") << QStringList{"/w/b", "/w/a"};
    }
    void noFileNames() {
        QFETCH(QStringList, before);
        w->platform.setItems(toU16(before), before.isEmpty() ? 0 : 2);
        const int buttonSets = w->platform.setButtonCalls();
        drop({});
        QCOMPARE(toQt(w->platform.messages()), QStringList{"Illegal Dropped Files"});
        QCOMPARE(toQt(w->platform.items()), before);
        QCOMPARE(w->platform.selection(), before.isEmpty() ? 0 : 2);
        QCOMPARE(w->platform.text(TextBox::PathOut), u"typed");
        // Unlike a drop that carries paths, this one does not set the button states again, not
        // even to the same values.
        QCOMPARE(w->platform.setButtonCalls(), buttonSets);
    }

    // A path that does not exist, or whose test fails, is refused with a
    // message that names why, in drop order; the paths around it are added.
    // After each message box the paths still to come are asked again.
    void refusals_data() {
        QTest::addColumn<QStringList>("dropped");
        // path=answer: d folder, m missing, r unreadable, x cannot be examined
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("items");
        // For each time the platform is asked, the index in dropped of the first path asked about.
        // The first entry is 0, and a later one is the index after the path whose message box was
        // just shown.
        QTest::addColumn<QList<int>>("batches");
        // All three paths are asked about from index 0; the box for /w/gone at index 1 makes the
        // rest be asked again from index 2, hence 0, 2.
        QTest::newRow("missing between two files")
            << QStringList{"/w/b", "/w/gone", "/w/a"} << QStringList{"/w/gone=m"}
            << QStringList{"/w/gone does not exist, ignored."} << QStringList{"/w/a", "/w/b"}
            << QList<int>{0, 2};
        // Four refusals in a row restart the asking at 1, 2, 3 and 4, so the answer for /w/f comes
        // from the fifth batch.
        QTest::newRow("one of each, in drop order")
            << QStringList{"/w/Data", "/w/gone", "/w/locked/f", "/w/loop", "/w/f"}
            << QStringList{"/w/Data=d", "/w/gone=m", "/w/locked/f=r", "/w/loop=x"}
            << QStringList{"/w/Data is folder, ignored.", "/w/gone does not exist, ignored.",
                           "/w/locked/f cannot be read, ignored.",
                           "/w/loop cannot be examined, ignored."}
            << QStringList{"/w/f"} << QList<int>{0, 1, 2, 3, 4};
        // A name that was not UTF-8, as a file manager hands it over with
        // U+FFFD in place of its byte: no such file.
        QTest::newRow("replacement character")
            << QStringList{"/w/caf\uFFFD.bin", "/w/a"} << QStringList{"/w/caf\uFFFD.bin=m"}
            << QStringList{"/w/caf\uFFFD.bin does not exist, ignored."} << QStringList{"/w/a"}
            << QList<int>{0, 1};
        // The refused path is the last one, so its box is followed by no second, empty batch.
        QTest::newRow("last path refused: nothing left to ask")
            << QStringList{"/w/a", "/w/gone"} << QStringList{"/w/gone=m"}
            << QStringList{"/w/gone does not exist, ignored."} << QStringList{"/w/a"}
            << QList<int>{0};
        QTest::newRow("all refused")
            << QStringList{"/w/gone", "/w/Data"} << QStringList{"/w/gone=m", "/w/Data=d"}
            << QStringList{"/w/gone does not exist, ignored.", "/w/Data is folder, ignored."}
            << QStringList{} << QList<int>{0, 1};
    }
    void refusals() {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, items);
        QFETCH(QList<int>, batches);
        // The lookup below uses at(), which throws for a letter that is not listed here, so a
        // mistyped answer in a row cannot pass as some default.
        const std::map<QChar, DirectoryTest> kinds{{u'd', DirectoryTest::Directory},
                                                   {u'm', DirectoryTest::DoesNotExist},
                                                   {u'r', DirectoryTest::CannotBeRead},
                                                   {u'x', DirectoryTest::CannotBeExamined}};
        for (const QString &answer : answers) {
            // The last "=" separates path and answer, so a path may hold one itself: in
            // "/w/gone=m" it is at index 7, the path is the first 7 characters and the letter is
            // at 8.
            const qsizetype at = answer.lastIndexOf(u'=');
            w->platform.setDirectoryTest(toU16(answer.first(at)), kinds.at(answer.at(at + 1)));
        }
        drop(dropped);
        QCOMPARE(toQt(w->platform.messages()), messages);
        QCOMPARE(toQt(w->platform.items()), items);
        // Appending ".mrg" to item 1 works as the expected value only while the file names in the
        // rows have no extension. ExtDefault is not typed here, so its initial value counts.
        QCOMPARE(toQt(w->platform.text(TextBox::PathOut)),
                 items.isEmpty() ? QStringLiteral("typed") : items.first() + ".mrg");
        QCOMPARE(commandStates(w->platform), commandStatesFor(static_cast<int>(items.size())));
        // QCOMPARE needs the same type on both sides, so the row's int values are converted to the
        // platform's vector type.
        const std::vector<std::size_t> expected(batches.begin(), batches.end());
        QCOMPARE(w->platform.directoryBatches(), expected);
    }

    // The user stopped waiting for the file system: the path waited for is
    // left out and named, and the paths after it are asked again, so that
    // only those that do not answer either are left out.
    void waitCancelled_data() {
        QTest::addColumn<QStringList>("cancelAt");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<int>>("batches");
        // /w/Data is marked as a folder, yet the cancelled wait decides its message. The answer
        // for /w/b before it still counts, and asking resumes at index 2.
        QTest::newRow("in the first batch")
            << QStringList{"/w/Data"} << QStringList{"/w/Data did not answer, ignored."}
            << QStringList{"/w/a", "/w/b", "/w/c", "/w/hang"} << QList<int>{0, 2};
        // The box for /w/Data restarts the asking at 2; the cancelled wait at /w/hang, index 3,
        // restarts it at 4 for /w/c alone.
        QTest::newRow("after a message box")
            << QStringList{"/w/hang"}
            << QStringList{"/w/Data is folder, ignored.", "/w/hang did not answer, ignored."}
            << QStringList{"/w/a", "/w/b", "/w/c"} << QList<int>{0, 2, 4};
        QTest::newRow("at the first path")
            << QStringList{"/w/b"}
            << QStringList{"/w/b did not answer, ignored.", "/w/Data is folder, ignored."}
            << QStringList{"/w/a", "/w/c", "/w/hang"} << QList<int>{0, 1, 2};
        // A cancelled wait does not end the asking for good: /w/b restarts it at 1, the folder box
        // at 2 and the second cancelled wait at 4.
        QTest::newRow("again in the batch asked again")
            << QStringList{"/w/b", "/w/hang"}
            << QStringList{"/w/b did not answer, ignored.", "/w/Data is folder, ignored.",
                           "/w/hang did not answer, ignored."}
            << QStringList{"/w/a", "/w/c"} << QList<int>{0, 1, 2, 4};
        QTest::newRow("at the last path")
            << QStringList{"/w/c"}
            << QStringList{"/w/Data is folder, ignored.", "/w/c did not answer, ignored."}
            << QStringList{"/w/a", "/w/b", "/w/hang"} << QList<int>{0, 2};
        // Each path costs one cancelled wait and one batch. Nothing is added, so PathOut and the
        // empty selection stay as they were.
        QTest::newRow("none answers")
            << QStringList{"/w/b", "/w/Data", "/w/a", "/w/hang", "/w/c"}
            << QStringList{"/w/b did not answer, ignored.", "/w/Data did not answer, ignored.",
                           "/w/a did not answer, ignored.", "/w/hang did not answer, ignored.",
                           "/w/c did not answer, ignored."}
            << QStringList{} << QList<int>{0, 1, 2, 3, 4};
    }
    void waitCancelled() {
        QFETCH(QStringList, cancelAt);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, items);
        QFETCH(QList<int>, batches);
        w->platform.markDirectory(u"/w/Data");
        for (const QString &path : cancelAt) {
            w->platform.cancelWaitAt(toU16(path));
        }
        const int buttonSets = w->platform.setButtonCalls();
        drop({"/w/b", "/w/Data", "/w/a", "/w/hang", "/w/c"});
        QCOMPARE(toQt(w->platform.messages()), messages);
        QCOMPARE(toQt(w->platform.items()), items);
        QCOMPARE(w->platform.selection(), items.isEmpty() ? 0 : 1);
        QCOMPARE(toQt(w->platform.text(TextBox::PathOut)),
                 items.isEmpty() ? QStringLiteral("typed") : items.first() + ".mrg");
        // One call for each of the seven list and merge commands. They are set once per drop, not
        // once per batch, and also when nothing was added.
        QCOMPARE(w->platform.setButtonCalls(), buttonSets + 7);
        QCOMPARE(commandStates(w->platform), commandStatesFor(static_cast<int>(items.size())));
        const std::vector<std::size_t> expected(batches.begin(), batches.end());
        QCOMPARE(w->platform.directoryBatches(), expected);
        QVERIFY(w->platform.misuses().empty());
    }

    // Items that named no local file are told in one box before the files
    // are handled, the first three named; a drop of none but those is one
    // of no file names.
    void notLocalFiles_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("notLocal");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("two among files")
            << QStringList{"/w/b", "/w/a"}
            << QStringList{"http://example.org/a", "file://otherhost/w/c"}
            << QStringList{"2 of the items are not local files, ignored.\n"
                           "http://example.org/a\nfile://otherhost/w/c"}
            << QStringList{"/w/a", "/w/b"};
        // %ZZ is no escape of two hex digits, so the URI names no file. It is shown as it was
        // handed over, and a count of one takes the singular wording.
        QTest::newRow("one")
            << QStringList{"/w/a"} << QStringList{"file:///w/%ZZ"}
            << QStringList{"1 of the items is not a local file, ignored.\nfile:///w/%ZZ"}
            << QStringList{"/w/a"};
        // The count covers all four items, while the fourth is only hinted at by the closing line
        // with the ellipsis.
        QTest::newRow("more than are named")
            << QStringList{"/w/a"}
            << QStringList{"http://h/1", "http://h/2", "http://h/3", "http://h/4"}
            << QStringList{"4 of the items are not local files, ignored.\n"
                           "http://h/1\nhttp://h/2\nhttp://h/3\n…"}
            << QStringList{"/w/a"};
        QTest::newRow("before a folder's box")
            << QStringList{"/w/Data", "/w/a"} << QStringList{"http://h/1"}
            << QStringList{"1 of the items is not a local file, ignored.\nhttp://h/1",
                           "/w/Data is folder, ignored."}
            << QStringList{"/w/a"};
        // With no path left the count is not told at all: the message about illegal files is the
        // only one.
        QTest::newRow("no local file at all")
            << QStringList{} << QStringList{"http://h/1", "file://otherhost/x"}
            << QStringList{"Illegal Dropped Files"} << QStringList{};
    }
    void notLocalFiles() {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, notLocal);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, items);
        w->platform.markDirectory(u"/w/Data");
        // Called directly because the drop helper passes only paths; the second argument holds the
        // items that were already found not to be local files.
        w->form.PathInList_OLEDragDrop(toU16(dropped), toU16(notLocal));
        QCOMPARE(toQt(w->platform.messages()), messages);
        QCOMPARE(toQt(w->platform.items()), items);
        QCOMPARE(toQt(w->platform.text(TextBox::PathOut)),
                 items.isEmpty() ? QStringLiteral("typed") : items.first() + ".mrg");
    }

    // The same path may appear twice within one drop and again in a later one; each is its own
    // item and no message is shown.
    void duplicatesKept() {
        drop({"/w/a", "/w/a"});
        drop({"/w/a"});
        QCOMPARE(toQt(w->platform.items()), (QStringList{"/w/a", "/w/a", "/w/a"}));
        QVERIFY(w->platform.messages().empty());
    }

    // Paths are added up to 32767 items; the user is told once about the
    // rest, and nothing wraps.
    void limit_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("dropped");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("told");
        // 32765 + 2 is exactly 32767, the largest value of int16_t, so everything fits and nothing
        // is told.
        QTest::newRow("up to the limit") << 32765 << 2 << 2 << false;
        // Two of the four paths still fit; the drop is cut at the limit and not refused as a
        // whole.
        QTest::newRow("beyond the limit") << 32765 << 4 << 2 << true;
        QTest::newRow("onto a full list") << 32767 << 1 << 0 << true;
        // A drop that is cut short is still a first drop, so it also selects item 1 and proposes a
        // path.
        QTest::newRow("more than the limit onto the empty list") << 0 << 32769 << 32767 << true;
    }
    void limit() {
        QFETCH(int, before);
        QFETCH(int, dropped);
        QFETCH(int, added);
        QFETCH(bool, told);
        const auto existing = numberedPaths(1, before);
        // The numbers start above those of the existing items, so old and new paths never
        // coincide. They reach at most 72768, still five digits, so even the sort of a first drop
        // keeps their order.
        const auto paths = numberedPaths(40000, dropped);
        w->platform.setItems(existing, before == 0 ? 0 : 1);
        w->form.PathInList_OLEDragDrop(paths);

        auto expected = existing;
        expected.insert(expected.end(), paths.begin(), paths.begin() + added);
        QVERIFY(w->platform.items() == expected);
        QCOMPARE(w->platform.listItemCount(), static_cast<int16_t>(expected.size()));
        // One message however many paths were left out, be it one or two.
        QCOMPARE(toQt(w->platform.messages()), told ? QStringList{kListFull} : QStringList{});
        // Every row ends with 32767 items; the states no longer change from two items on, so the
        // text for 2 holds here.
        QCOMPARE(commandStates(w->platform), commandStatesFor(2));
        if (before == 0) {
            QCOMPARE(w->platform.selection(), 1);
            QCOMPARE(w->platform.text(TextBox::PathOut), u"/w/40000.mrg");
        }
    }
};

// The tests run without an application object. The class is declared in this source file, so the
// generated moc code has to be included after it.
QTEST_APPLESS_MAIN(DropLogicTest)
#include "DropLogicTest.moc"
