// The command line as a user or a file manager writes it: what the program
// does with it, what reaches Qt, and the full paths that reach the list.
#include "ravelox/CommandLine.h"

#include "pathtext/PathCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>
#include <vector>

// Checks how a command line is sorted into options for Qt, files to open and requests the program
// answers itself. Each test wraps its raw bytes in a main()-style argv, hands that to
// CommandLine::parse with a current folder, and compares the result with a table row or a literal
// text. One table works on made-up folders and covers the sorting; the other builds a real
// temporary folder, because its expected names depend on links and folders on disk. The metatype
// declaration lets an action be stored as a column of the first table.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// argv as main() gets it: writable strings that outlive the parse.
class Arguments {
public:
    // The pointers are taken only after the program's name is in place, since prepending can move
    // the strings. The loop goes by reference and calls the non-const data(), which detaches each
    // string, so a parser that writes into argv cannot alter the caller's list.
    explicit Arguments(const QByteArrayList &arguments) : strings_(arguments) {
        strings_.prepend("ravelox");
        for (QByteArray &string : strings_) {
            pointers_.push_back(string.data());
        }
        // main() guarantees that argv[argc] is null, so the parser gets the same here.
        pointers_.push_back(nullptr);
    }
    // Leaves out the closing null: one argument gives three pointers and a count of 2.
    int count() const { return static_cast<int>(pointers_.size()) - 1; }
    char **values() { return pointers_.data(); }

private:
    QByteArrayList strings_;
    std::vector<char *> pointers_;
};

// The byte e9 followed by a slash is not valid UTF-8, so a folder that took a detour through
// decoded text would come back changed and fail the rows.
const QByteArray kFolder = "/home/u/caf\xe9/raw";

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void refusalTellsHowToGetHelp();
    void listTextIsTheNameAsTheSystemResolvesIt_data();
    void listTextIsTheNameAsTheSystemResolvesIt();
    void helpAndVersionReadAsGnuOnes();
};

// Each row streams its values in the order of the addColumn calls, and their types must match the
// QFETCH lines in parse().
void CommandLineTest::parse_data() {
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QByteArrayList>("toQt");
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QByteArray>("firstLine");

    using A = CommandLine::Action;
    const QByteArrayList none;
    const QByteArray f = kFolder;
    QTest::newRow("nothing") << none << f << A::Run << 0 << QByteArrayList{"ravelox"} << none
                             << QByteArray();
    QTest::newRow("help") << QByteArrayList{"--help"} << f << A::ShowHelp << 0 << none << none
                          << QByteArray();
    QTest::newRow("version") << QByteArrayList{"--version"} << f << A::ShowVersion << 0 << none
                             << none << QByteArray();
    QTest::newRow("help after a file")
        << QByteArrayList{"a", "--help"} << f << A::ShowHelp << 0 << none << none << QByteArray();
    QTest::newRow("the first of help and version")
        << QByteArrayList{"--version", "--help"} << f << A::ShowVersion << 0 << none << none
        << QByteArray();
    // The message names the option without its value, unlike the row for --reverse=1, where the
    // whole argument is quoted.
    QTest::newRow("help with a value")
        << QByteArrayList{"--help=all"} << f << A::Refuse << 2 << none << none
        << QByteArray("ravelox: option '--help' doesn't allow an argument");
    QTest::newRow("unknown long option")
        << QByteArrayList{"a", "--x"} << f << A::Refuse << 2 << none << none
        << QByteArray("ravelox: unrecognized option '--x'");
    // Only the first letter of the cluster is reported.
    QTest::newRow("unknown short option") << QByteArrayList{"-xz"} << f << A::Refuse << 2 << none
                                          << none << QByteArray("ravelox: invalid option -- 'x'");
    // Arguments are judged from left to right, so an error that comes first wins over a later
    // request for help.
    QTest::newRow("a wrong option before help")
        << QByteArrayList{"--bogus", "--help"} << f << A::Refuse << 2 << none << none
        << QByteArray("ravelox: unrecognized option '--bogus'");
    QTest::newRow("Qt option without its value")
        << QByteArrayList{"a", "-platform"} << f << A::Refuse << 2 << none << none
        << QByteArray("ravelox: option '-platform' requires an argument");
    // With = this is no known Qt option, so the single hyphen makes it a cluster of short options,
    // and the first letter, p, is refused.
    QTest::newRow("a value Qt does not take with =")
        << QByteArrayList{"-platform=xcb"} << f << A::Refuse << 2 << none << none
        << QByteArray("ravelox: invalid option -- 'p'");
    QTest::newRow("a flag Qt takes without a value")
        << QByteArrayList{"--reverse=1"} << f << A::Refuse << 2 << none << none
        << QByteArray("ravelox: unrecognized option '--reverse=1'");
    // The file b stands among the options on purpose: it must go to the files without disturbing
    // the order of the rest, and one or two hyphens must reach Qt as typed.
    QTest::newRow("Qt options pass, in their order")
        << QByteArrayList{"-platform",   "offscreen",     "b",        "--display",
                          ":3",          "-style=Fusion", "-reverse", "-qmljsdebugger=port:1",
                          "-stylesheet", "s.qss"}
        << f << A::Run << 0
        << QByteArrayList{"ravelox",     "-platform",     "offscreen", "--display",
                          ":3",          "-style=Fusion", "-reverse",  "-qmljsdebugger=port:1",
                          "-stylesheet", "s.qss"}
        << QByteArrayList{f + "/b"} << QByteArray();
    QTest::newRow("the X11 options that Qt reads")
        << QByteArrayList{"-title", "T",       "-icon",   "i.png",        "-visual",
                          "33",     "-nograb", "-dograb", "-testability", "b"}
        << f << A::Run << 0
        << QByteArrayList{"ravelox", "-title", "T",       "-icon",   "i.png",
                          "-visual", "33",     "-nograb", "-dograb", "-testability"}
        << QByteArrayList{f + "/b"} << QByteArray();
    // The = form is split in two at the first =, so --session=c=d becomes --session and c=d. The
    // form with a separate value passes unchanged.
    QTest::newRow("a session given with =, in the form Qt reads")
        << QByteArrayList{"-session=1a2b", "b", "--session=c=d", "--session", "e"} << f << A::Run
        << 0 << QByteArrayList{"ravelox", "-session", "1a2b", "--session", "c=d", "--session", "e"}
        << QByteArrayList{f + "/b"} << QByteArray();
    // The value is consumed together with its option, so --help here asks for nothing and the
    // program runs.
    QTest::newRow("a Qt option's value that looks like an option")
        << QByteArrayList{"-qwindowtitle", "--help"} << f << A::Run << 0
        << QByteArrayList{"ravelox", "-qwindowtitle", "--help"} << none << QByteArray();
    // The first -- is dropped; a second one is a file name like the others after it.
    QTest::newRow("-- ends the options")
        << QByteArrayList{"a", "--", "--help", "-platform", "--"} << f << A::Run << 0
        << QByteArrayList{"ravelox"}
        << QByteArrayList{f + "/a", f + "/--help", f + "/-platform", f + "/--"} << QByteArray();
    QTest::newRow("a lone hyphen is a file")
        << QByteArrayList{"-"} << f << A::Run << 0 << QByteArrayList{"ravelox"}
        << QByteArrayList{f + "/-"} << QByteArray();
    // Parsing only puts the folder and a slash before a relative name. Dots and doubled slashes
    // stay, and are resolved later by listText.
    QTest::newRow("relative, byte for byte, joined untidied")
        << QByteArrayList{"../x/./b\xff.txt", "sub//c", "\x93\xfa.mp4", "/abs/\x80/d"} << f
        << A::Run << 0 << QByteArrayList{"ravelox"}
        << QByteArrayList{f + "/../x/./b\xff.txt", f + "/sub//c", f + "/\x93\xfa.mp4",
                          "/abs/\x80/d"}
        << QByteArray();
    // The root already ends in a slash, so joining must not give //a.
    QTest::newRow("in the root folder")
        << QByteArrayList{"a"} << QByteArray("/") << A::Run << 0 << QByteArrayList{"ravelox"}
        << QByteArrayList{"/a"} << QByteArray();
    QTest::newRow("absolute names need no folder")
        << QByteArrayList{"/a"} << QByteArray() << A::Run << 0 << QByteArrayList{"ravelox"}
        << QByteArrayList{"/a"} << QByteArray();
    // One relative name is enough to refuse the whole command line. The status is 1 here, against
    // 2 for a mistake in the options.
    QTest::newRow("relative names without a folder")
        << QByteArrayList{"/a", "b"} << QByteArray() << A::Refuse << 1 << none << none
        << QByteArray("ravelox: cannot tell the current folder, so 'b' has no full path");
}

void CommandLineTest::parse() {
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, folder);
    QFETCH(CommandLine::Action, action);
    QFETCH(int, exitStatus);
    QFETCH(QByteArrayList, toQt);
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArray, firstLine);

    Arguments argv(arguments);
    CommandLine line = CommandLine::parse(argv.count(), argv.values(), folder);
    QCOMPARE(line.action(), action);
    QCOMPARE(line.exitStatus(), exitStatus);
    // Splitting an empty refusal still yields one empty element, so first() is valid for the rows
    // that are not refused.
    QCOMPARE(QByteArray::fromStdString(line.refusal()).split('\n').first(), firstLine);
    // For the other actions the toQt and files columns are not compared; their values only fill
    // the row.
    if (action != CommandLine::Action::Run) {
        return;
    }
    std::vector<char *> &qt = line.toolkitArguments();
    QVERIFY(!qt.empty());
    QCOMPARE(qt.back(), nullptr);
    QByteArrayList reachedQt;
    // Stops before the closing null, which cannot be made into an argument to compare.
    for (std::size_t i = 0; i + 1 < qt.size(); ++i) {
        reachedQt.append(QByteArray(qt[i]));
    }
    QCOMPARE(reachedQt, toQt);
    QCOMPARE(QByteArrayList(line.fileNames().begin(), line.fileNames().end()), files);
}

// In a real folder: % stands for it, with sub/deep in it, a link to
// sub/deep and a file.
void CommandLineTest::listTextIsTheNameAsTheSystemResolvesIt_data() {
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("a missing file") << QByteArray("missing.bin") << QByteArray("%/missing.bin");
    QTest::newRow("./x") << QByteArray("./a.bin") << QByteArray("%/a.bin");
    QTest::newRow("x/../y") << QByteArray("sub/../a.bin") << QByteArray("%/a.bin");
    QTest::newRow("repeated slashes and dots")
        << QByteArray("sub//.//deep///./a.bin") << QByteArray("%/sub/deep/a.bin");
    QTest::newRow("//") << QByteArray("//") << QByteArray("/");
    QTest::newRow("// before a name") << QByteArray("//%/a.bin") << QByteArray("%/a.bin");
    QTest::newRow("the root's parent") << QByteArray("/../..//%/a.bin") << QByteArray("%/a.bin");
    // The link leads to sub/deep, whose parent is sub. Cancelling link against .. as text would
    // give %/a.bin, a different file.
    QTest::newRow("a linked folder followed by ..")
        << QByteArray("link/../a.bin") << QByteArray("%/sub/a.bin");
    // Without a .. after it the link need not be followed, so the user's own name for the folder
    // is kept.
    QTest::newRow("a link kept as named") << QByteArray("link/a.bin") << QByteArray("%/link/a.bin");
    QTest::newRow("two levels up from a linked folder")
        << QByteArray("link/../../a.bin") << QByteArray("%/a.bin");
    // There is no folder whose parent could be looked up, so the .. must remain; the single dot
    // can still go.
    QTest::newRow(".. after a missing folder stays")
        << QByteArray("none/./../a.bin") << QByteArray("%/none/../a.bin");
    QTest::newRow(".. after a file stays")
        << QByteArray("file.bin/../a.bin") << QByteArray("%/file.bin/../a.bin");
    // The slashes shrink to one but do not vanish, as the name without a slash would mean the file
    // itself.
    QTest::newRow("a final slash asks for a folder")
        << QByteArray("file.bin//") << QByteArray("%/file.bin/");
    QTest::newRow("a final dot asks for a folder") << QByteArray("sub/.") << QByteArray("%/sub/");
    // Resolving the .. gives the parent's plain name, with no final slash, unlike the row for
    // sub/. above.
    QTest::newRow("a final .. leads to a folder")
        << QByteArray("sub/deep/..") << QByteArray("%/sub");
}

void CommandLineTest::listTextIsTheNameAsTheSystemResolvesIt() {
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder as the kernel names it, as getcwd() gives it.
    const QByteArray folder = QFile::encodeName(QDir(dir.path()).canonicalPath());
    QVERIFY(QDir(dir.path()).mkpath("sub/deep"));
    // The target is relative, so the system resolves it from the folder that holds the link.
    QVERIFY(::symlink("sub/deep", (folder + "/link").constData()) == 0);
    // Opening for writing creates the file; it stays empty, since only its existence matters to
    // the rows.
    QFile file(QFile::decodeName(folder + "/file.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));

    Arguments argv({argument.replace('%', folder)});
    CommandLine line = CommandLine::parse(argv.count(), argv.values(), folder);
    QCOMPARE(line.action(), CommandLine::Action::Run);
    QCOMPARE(line.fileNames().size(), 1U);
    const std::u16string listText = CommandLine::listText(line.fileNames().front());
    // The list text is encoded back to bytes, so the comparison also covers the way from bytes to
    // text and back.
    QCOMPARE(PathCodec::encode(QStringView(listText)), text.replace('%', folder));
}

void CommandLineTest::refusalTellsHowToGetHelp() {
    Arguments argv({"--x"});
    const CommandLine line = CommandLine::parse(argv.count(), argv.values(), kFolder);
    // Compares the whole text, including the last newline; the table of parse() looks at the first
    // line alone.
    QCOMPARE(QByteArray::fromStdString(line.refusal()),
             QByteArray("ravelox: unrecognized option '--x'\n"
                        "Usage: ravelox [OPTION]... [FILE]...\n"
                        "Try 'ravelox --help' for more information.\n"));
}

void CommandLineTest::helpAndVersionReadAsGnuOnes() {
    const QByteArrayList help = QByteArray::fromStdString(CommandLine::helpText()).split('\n');
    QCOMPARE(help.first(), QByteArray("Usage: ravelox [OPTION]... [FILE]..."));
    QVERIFY(help.contains("      --help       display this help and exit"));
    QVERIFY(help.contains("      --version    output version information and exit"));
    const QByteArrayList version =
        QByteArray::fromStdString(CommandLine::versionText()).split('\n');
    // The number is written out here, so this line has to change along with the program's version.
    QCOMPARE(version.first(), QByteArray("ravelox 1.03"));
    // value() gives an empty string past the end, so a text that is too short fails the check
    // instead of reading out of range.
    QVERIFY(version.value(1).startsWith("Copyright (C) "));
    QVERIFY(version.value(2).startsWith("License MIT"));
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
