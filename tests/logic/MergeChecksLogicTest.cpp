// The merge command's checks around the engine's calls: the question before
// the open when the sets, the whole files or the room gave findings, and the
// verification of a clean merge's output.
#include "LogicTest.h"
#include "QtText.h"

#include <QTest>

namespace {

using Kind = FakeEngine::Call::Kind;

// "path=size" gives the path a regular file of that size; a path alone a
// file of unknown size (a FIFO).
void setFiles(FakePlatform &platform, const QStringList &files) {
    // Inodes count up from 1 on device 1, so the inputs are distinct files and the first is {1,
    // 1}, which the same-file row below relies on.
    std::uint64_t inode = 1;
    for (const QString &file : files) {
        const QStringList parts = file.split(u'=');
        const std::u16string path = toU16(parts[0]);
        platform.setFileIdentity(path, {1, inode++});
        // "/w/a=9" splits into the path and "9". A bare path has one part, and its size is left
        // unset rather than made 0.
        if (parts.size() > 1) {
            platform.setFileSize(path, parts[1].toULongLong());
        }
    }
}

QStringList pathsOf(const QStringList &files) {
    QStringList paths;
    for (const QString &file : files) {
        // Section 0 is the text before the first "=", or the whole entry when it has none.
        paths.append(file.section(u'=', 0, 0));
    }
    return paths;
}

} // namespace

class MergeChecksLogicTest : public LogicTest {
    Q_OBJECT

    void setList(const QStringList &files, const QString &pathOut) {
        // The list gets bare paths; the sizes in the same entries go to the fake file system
        // through setFiles.
        w->platform.setItems(toU16(pathsOf(files)), 1);
        w->form.UpdateCommandStates();
        w->platform.typeText(TextBox::PathOut, toU16(pathOut));
        setFiles(w->platform, files);
    }

private slots:
    // Each kind of finding asks once, before anything is opened; Cancel ends
    // the command there.
    void eachFindingAsksBeforeTheOpen_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("wholeFiles");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("question");
        // The sizes are equal, so that the hole is the one finding.
        QTest::newRow("a hole in a split tool's set")
            << QStringList{"/w/x.001=10", "/w/x.002=10", "/w/x.004=10"} << ""
            << ""
            << "x.003 is missing between x.002 and x.004.";
        // p.002 is short and another piece follows it. A short last piece is normal, as
        // noFindingAsksNothing shows with sizes 10, 10 and 4.
        QTest::newRow("a short piece in the middle")
            << QStringList{"/w/p.001=100", "/w/p.002=60", "/w/p.003=100"} << ""
            << ""
            << "p.002 holds 60 bytes, fewer than the 100 of each piece before it.";
        // The list is in text order, where 10 comes before 2. The question tells of the order
        // alone and does not also call parts 3 to 9 missing.
        QTest::newRow("pieces out of number order")
            << QStringList{"/w/movie.part1.ts=5", "/w/movie.part10.ts=5", "/w/movie.part2.ts=5"}
            << ""
            << ""
            << "movie.part10.ts comes before movie.part2.ts: \"Sort by Number\" puts them in "
               "order.";
        QTest::newRow("whole files") << QStringList{"/w/a.mp4=9", "/w/b.mp4=9"}
                                     << "2 of the files are each a whole MP4 file."
                                     << ""
                                     << "2 of the files are each a whole MP4 file.";
        // The fake returns this sentence as given, so the row checks that the finding reaches the
        // question unaltered, not how free space is worked out.
        QTest::newRow("no room") << QStringList{"/w/a=9"} << ""
                                 << "The merge writes 9 bytes; 0 bytes is free on /w."
                                 << "The merge writes 9 bytes; 0 bytes is free on /w.";
        // The findings are joined by line breaks in a fixed order: the room, the whole files, then
        // those of the set.
        QTest::newRow("the room and the whole files before a set's findings")
            << QStringList{"/w/x.001=10", "/w/x.003=10"} << "whole"
            << "room"
            << "room\nwhole\nx.002 is missing between x.001 and x.003.";
        // Seven odd numbers from 01 to 13 leave six holes, and the room makes seven findings. Five
        // are shown, the room and the holes 02 to 08, so 10 and 12 become "and 2 more."
        QTest::newRow("the first five findings and how many more")
            << QStringList{"/w/x.01=1", "/w/x.03=1", "/w/x.05=1", "/w/x.07=1",
                           "/w/x.09=1", "/w/x.11=1", "/w/x.13=1"}
            << ""
            << "room"
            << "room\nx.02 is missing between x.01 and x.03.\nx.04 is missing between x.03 and "
               "x.05.\nx.06 is missing between x.05 and x.07.\nx.08 is missing between x.07 and "
               "x.09.\nand 2 more.";
    }
    void eachFindingAsksBeforeTheOpen() {
        QFETCH(QStringList, files);
        QFETCH(QString, wholeFiles);
        QFETCH(QString, room);
        QFETCH(QString, question);
        setList(files, "/w/out");
        // An empty column means that the fake is given no such finding at all, which is not the
        // same as one with an empty text.
        if (!wholeFiles.isEmpty()) {
            w->platform.setWholeFilesFinding(toU16(wholeFiles));
        }
        if (!room.isEmpty()) {
            w->platform.setRoomFinding(toU16(room));
        }
        // No answer is set on the fake, so the question counts as cancelled: no engine call may
        // follow and no message may appear. The examination has its own counter and still ran
        // once.
        w->form.CmdGo_Click();
        QCOMPARE(toQt(w->platform.questions()), QStringList{question});
        QVERIFY(w->engine.calls().empty());
        QVERIFY(w->platform.messages().empty());
        QCOMPARE(w->engine.examinations(), 1);
    }

    // "Merge Anyway" merges exactly as a merge without findings does.
    void mergeAnywayMergesAsWithoutFindings() {
        // x.002 is missing, so the question is sure to come up before the merge.
        const QStringList files{"/w/x.001=10", "/w/x.003=10"};
        setList(files, "/w/out");
        // A picked mode and a ticked overwrite box both reach the expected Open call as 1, which
        // shows that the question did not drop the settings.
        w->platform.pickSepaMode(1);
        w->platform.setOverWriteTicked(true);
        w->platform.answerMergeAnyway(true);
        w->form.CmdGo_Click();
        QCOMPARE(w->platform.questions().size(), std::size_t{1});
        const std::vector<FakeEngine::Call> expected{{Kind::Open, u"/w/out", 1, 1},
                                                     {Kind::Copy, u"/w/x.001", 0, 0},
                                                     {Kind::Copy, u"/w/x.003", 0, 0},
                                                     {Kind::Close, {}, 0, 0}};
        QVERIFY(w->engine.calls() == expected);
        QVERIFY(w->platform.messages().empty());
        // The list must still hold the inputs after the merge, in the same order.
        QCOMPARE(toQt(w->platform.items()), pathsOf(files));
    }

    // Without findings the merge is the plain one: no box at all.
    void noFindingAsksNothing() {
        // Numbers without a hole, a shorter last piece and a file outside the set with no known
        // size: none of these is a finding.
        setList({"/w/x.001=10", "/w/x.002=10", "/w/x.003=4", "/w/notes.txt"}, "/w/out");
        w->form.CmdGo_Click();
        QVERIFY(w->platform.questions().empty());
        // One open, four copies and one close.
        QCOMPARE(w->engine.calls().size(), std::size_t{6});
    }

    // The refusal of an output that is an input comes first, and then the
    // checks are not even made.
    void theRefusalComesBeforeTheQuestion_data() {
        QTest::addColumn<QString>("pathOut");
        QTest::newRow("the same text") << "/w/x.001";
        // The text differs from both inputs, but the identity {1, 1} given below is that of the
        // first input, so only a comparison of files catches it.
        QTest::newRow("the same file") << "/w/link";
    }
    void theRefusalComesBeforeTheQuestion() {
        QFETCH(QString, pathOut);
        // The hole at x.002 and the room finding would each raise the question. That none is
        // asked, and that the room is not even looked up, shows that the refusal ended the command
        // first.
        setList({"/w/x.001=10", "/w/x.003=10"}, pathOut);
        w->platform.setFileIdentity(u"/w/link", {1, 1});
        w->platform.setRoomFinding(u"room");
        w->form.CmdGo_Click();
        QCOMPARE(toQt(w->platform.messages()), QStringList{"Error: Input File = Output File"});
        QVERIFY(w->platform.questions().empty());
        QVERIFY(!w->platform.roomAsked());
        QVERIFY(w->engine.calls().empty());
    }

    // The room is weighed with the sizes the identities' stat gave, the
    // mode and the overwrite flag, in the one examination; the folders of
    // the pieces are listed there too.
    void checksAskedInTheOneExamination() {
        setList({"/w/a.001=7", "/v/fifo", "/w/a.002=8"}, "/w/out");
        // Typing into the box leaves no entry picked, which reaches the room check as mode -1.
        w->platform.typeIntoSepaMode();
        w->form.CmdGo_Click();
        QCOMPARE(w->engine.examinations(), 1);
        const std::optional<FakePlatform::RoomAsked> &asked = w->platform.roomAsked();
        QVERIFY(asked);
        QCOMPARE(asked->output, u"/w/out");
        // One entry for each input in list order. The FIFO keeps its place with no size, so sizes
        // and inputs still line up.
        const std::vector<std::optional<std::uint64_t>> sizes{7, std::nullopt, 8};
        QVERIFY(asked->sizes == sizes);
        QCOMPARE(asked->mode, -1);
        QCOMPARE(asked->overwrite, false);
        // /w/ is listed once for its two pieces. /v/ is not listed, as the file there has no
        // number and belongs to no set.
        QCOMPARE(toQt(w->platform.foldersListed()), QStringList{"/w/"});
    }

    // Only a merge that ended without an error and wrote no separator block
    // is checked against a checksum file, and then its result is told.
    void whichMergesAreVerified_data() {
        // Each row from "the open failed" on changes one thing from "mode 0". A 0 in a result or
        // in failingCopy means no failure, and a cancelAfter of -1 means no cancel.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("openResult");
        QTest::addColumn<int>("failingCopy");
        QTest::addColumn<int>("closeResult");
        QTest::addColumn<int>("cancelAfter");
        QTest::addColumn<bool>("verified");
        QTest::newRow("mode 0") << 0 << 0 << 0 << 0 << -1 << true;
        // Mode -1 writes no separator block, just as mode 0, so the output is still the plain
        // joined pieces that a checksum can fit.
        QTest::newRow("a typed mode") << -1 << 0 << 0 << 0 << -1 << true;
        QTest::newRow("file names") << 1 << 0 << 0 << 0 << -1 << false;
        QTest::newRow("separator lines") << 2 << 0 << 0 << 0 << -1 << false;
        QTest::newRow("the open failed") << 0 << -11 << 0 << 0 << -1 << false;
        QTest::newRow("a copy failed") << 0 << 0 << 2 << 0 << -1 << false;
        QTest::newRow("the close failed") << 0 << 0 << 0 << -31 << -1 << false;
        // The cancel comes after the first of two copies, so the output is incomplete even though
        // no call failed.
        QTest::newRow("cancelled") << 0 << 0 << 0 << 0 << 1 << false;
    }
    void whichMergesAreVerified() {
        QFETCH(int, mode);
        QFETCH(int, openResult);
        QFETCH(int, failingCopy);
        QFETCH(int, closeResult);
        QFETCH(int, cancelAfter);
        QFETCH(bool, verified);
        setList({"/w/movie.ts.001=4", "/w/movie.ts.002=4"}, "/w/movie.ts.mrg");
        // -1 is not an entry that can be picked, so it is reached by typing into the box.
        if (mode >= 0) {
            w->platform.pickSepaMode(static_cast<int16_t>(mode));
        } else {
            w->platform.typeIntoSepaMode();
        }
        w->engine.setOpenResult(static_cast<int16_t>(openResult));
        w->engine.failCopy(failingCopy, -23);
        w->engine.setCloseResult(static_cast<int16_t>(closeResult));
        w->engine.cancelAfterCopies(cancelAfter);
        const std::u16string told = u"movie.ts.mrg matches its SHA-256 in SHA256SUMS.";
        // Set in every row, also where no verification is expected. If the check ran by mistake,
        // it would have something to tell and the message would show up.
        w->platform.setVerification(told);

        w->form.CmdGo_Click();

        // Two counters must agree: the engine's, for the run it was asked to make, and the
        // window's, for the question put to it from there.
        QCOMPARE(w->engine.verifications(), verified ? 1 : 0);
        QCOMPARE(w->platform.verificationsAsked().size(), verified ? 1u : 0u);
        if (verified) {
            const FakePlatform::VerificationAsked &asked = w->platform.verificationsAsked().front();
            QCOMPARE(asked.output, u"/w/movie.ts.mrg");
            QCOMPARE(asked.firstInput, u"/w/movie.ts.001");
            // The set's name is movie.ts.001 without its number and the dot before it.
            QCOMPARE(asked.setName, u"movie.ts");
            QCOMPARE(toQt(w->platform.messages()), QStringList{toQt(told)});
        } else {
            // A failed merge may show its own error, so only the absence of this text is checked,
            // not an empty list of messages.
            QVERIFY(!toQt(w->platform.messages()).contains(toQt(told)));
        }
    }

    // Without a checksum file that names the output, a merge still shows
    // nothing; the set's name is the first input's without its number.
    void verificationWithoutAChecksumFile_data() {
        QTest::addColumn<QString>("firstInput");
        QTest::addColumn<QString>("setName");
        QTest::newRow("a split tool's piece") << "/w/archive.7z.001"
                                              << "archive.7z";
        // Only the digits 0042 are taken out, and what stands on both sides is joined to
        // "scan-.dat".
        QTest::newRow("a number inside the name") << "/w/scan-0042.dat"
                                                  << "scan-.dat";
        // A name without a number gives an empty set name, yet the verification is still asked
        // for.
        QTest::newRow("no number") << "/w/notes.txt"
                                   << "";
    }
    void verificationWithoutAChecksumFile() {
        QFETCH(QString, firstInput);
        QFETCH(QString, setName);
        setList({firstInput + "=3"}, "/w/out");
        w->form.CmdGo_Click();
        QCOMPARE(w->platform.verificationsAsked().size(), std::size_t{1});
        QCOMPARE(toQt(w->platform.verificationsAsked().front().setName), setName);
        // No verification text was set on the fake, so the check has nothing to tell. It was made
        // all the same, as the count above shows.
        QVERIFY(w->platform.messages().empty());
    }

    // A stop asked for during the verification reaches the check.
    void theStopReachesTheVerification() {
        setList({"/w/a=3"}, "/w/out");
        // Set before the click, because CmdGo_Click runs the merge and its verification to the end
        // before it returns.
        w->engine.stopTheVerification();
        w->platform.setVerification(u"stopped");
        w->form.CmdGo_Click();
        QCOMPARE(w->platform.verificationsAsked().size(), std::size_t{1});
        // The flag shows that the stop was passed on to the check. The message below is the fake's
        // set text, which shows that a stopped check still has its result told.
        QVERIFY(w->platform.verificationsAsked().front().stopped);
        QCOMPARE(toQt(w->platform.messages()), QStringList{"stopped"});
    }
};

QTEST_APPLESS_MAIN(MergeChecksLogicTest)
#include "MergeChecksLogicTest.moc"
