// What the merge asks about the list's sets of pieces: holes, short pieces
// and pieces out of order; by tables, and on sets that split itself made.
#include "logic/SetFindings.h"
#include "QtText.h"
#include "logic/PiecePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Sizes = QList<qint64>;

// A size below 0 is one that cannot be known.
std::vector<std::optional<std::uint64_t>> sizesOf(const Sizes &sizes) {
    std::vector<std::optional<std::uint64_t>> converted;
    for (const qint64 size : sizes) {
        // The sign is tested before the cast, because -1 cast to an unsigned 64-bit number would
        // be a huge size instead of an unknown one.
        converted.push_back(size < 0 ? std::nullopt
                                     : std::optional(static_cast<std::uint64_t>(size)));
    }
    return converted;
}

// Keeps the order in which the findings came, so a comparison of the texts checks that order as
// well.
QStringList texts(const std::vector<SetFinding> &findings) {
    QStringList converted;
    for (const SetFinding &finding : findings) {
        converted.append(toQt(finding.text));
    }
    return converted;
}

// Joins by plain concatenation, so the folder must end with its separator: "/dl/" and "x.001" give
// "/dl/x.001".
QStringList inFolder(const QString &folder, const QStringList &names) {
    QStringList paths;
    for (const QString &name : names) {
        paths.append(folder + name);
    }
    return paths;
}

const QString kSortHint = QStringLiteral(": \"Sort by Number\" puts them in order.");

} // namespace

// The slots drive SetFindings the way its two steps need: foldersToList names the folders to read,
// and find then takes the paths, one size for each path and the listings of those folders. The
// tables make up sizes and listings, while setsMadeBySplit runs the split command and reads both
// from a temporary folder, so that command must be installed and know --numeric-suffixes.
class SetFindingsTest : public QObject {
    Q_OBJECT

private slots:
    // The list's names in /dl/, their sizes, the folder's listing.
    void findings_data() {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<QStringList>("folder");
        QTest::addColumn<QStringList>("findings");
        const QStringList four{"x.001", "x.002", "x.003", "x.004"};
        // The 40 bytes of x.004 raise no question: it is the last piece, and the folder holds none
        // after it.
        QTest::newRow("a whole split set in order")
            << four << Sizes{100, 100, 100, 40} << four << QStringList{};
        QTest::newRow("a split tool's hole, though the folder lacks the piece")
            << QStringList{"x.001", "x.002", "x.004"} << Sizes{100, 100, 40}
            << QStringList{"x.001", "x.002", "x.004"}
            << QStringList{"x.003 is missing between x.002 and x.004."};
        // The names between are counted up from x.097 with the width kept: 098, 099, then 100
        // across the carry.
        QTest::newRow("several missing in a row, across a carry")
            << QStringList{"x.097", "x.101"} << Sizes{100, 40} << QStringList{"x.097", "x.101"}
            << QStringList{"x.098 to x.100 are missing between x.097 and x.101."};
        // The empty folder column means that no listing is passed at all; for names of the split
        // tool's form the numbers alone prove the hole.
        QTest::newRow("7z volumes")
            << QStringList{"a.7z.001", "a.7z.003"} << Sizes{100, 40} << QStringList{}
            << QStringList{"a.7z.002 is missing between a.7z.001 and a.7z.003."};
        QTest::newRow("no leading zeros, split by name")
            << QStringList{"log.9", "log.11"} << Sizes{100, 40} << QStringList{"log.9", "log.11"}
            << QStringList{"log.10 is missing between log.9 and log.11."};
        // The two numbers are one below and one above 2 to the power of 64, so the missing one is
        // the first that 64 bits cannot hold.
        QTest::newRow("numbers beyond any integer")
            << QStringList{"a.18446744073709551615", "a.18446744073709551617"} << Sizes{100, 40}
            << QStringList{}
            << QStringList{"a.18446744073709551616 is missing between a.18446744073709551615 "
                           "and a.18446744073709551617."};
        // Nineteen nines are followed directly by 1 and nineteen zeros, and twenty nines by 1 and
        // twenty zeros, so neither pair leaves a hole. Only the step between the two pairs does.
        QTest::newRow("past 19 digits, following each other across a carry")
            << QStringList{"a.9999999999999999999", "a.10000000000000000000",
                           "a.99999999999999999999", "a.100000000000000000000"}
            << Sizes{100, 100, 100, 40} << QStringList{}
            << QStringList{"a.10000000000000000001 to a.99999999999999999998 are missing between "
                           "a.10000000000000000000 and a.99999999999999999999."};
        // The suffix .part rules out the split tool's form, so the hole is reported because the
        // folder holds the piece ending in 1. The one ending in 3 lies beyond the last listed
        // piece and is left out.
        QTest::newRow("past 19 digits, the folder's pieces between")
            << QStringList{"n-9999999999999999999.part", "n-10000000000000000000.part",
                           "n-10000000000000000002.part"}
            << Sizes{100, 100, 100}
            << QStringList{"n-10000000000000000001.part", "n-10000000000000000003.part"}
            << QStringList{"n-10000000000000000001.part is missing between "
                           "n-10000000000000000000.part and n-10000000000000000002.part."};
        QTest::newRow("pieces beyond the last listed never ask")
            << QStringList{"x.001", "x.002"} << Sizes{100, 100}
            << QStringList{"x.001", "x.002", "x.003", "x.004"} << QStringList{};
        // Two sets, each with a gap of one number. These names have an extension after the number,
        // so a gap counts only when the folder holds a file that fills it.
        QTest::newRow("camera files: a number absent from the folder never asks")
            << QStringList{"IMG_0001.jpg", "IMG_0003.jpg", "report-2021.txt", "report-2023.txt"}
            << Sizes{300, 400, 10, 20}
            << QStringList{"IMG_0001.jpg", "IMG_0003.jpg", "report-2021.txt", "report-2023.txt"}
            << QStringList{};
        // Number 4 exists only as scan-0004.dat.part, whose suffix differs, so it breaks the gap
        // into two runs: 2 to 3, and 5 alone.
        QTest::newRow("other names: the folder's pieces between, in runs")
            << QStringList{"scan-0001.dat", "scan-0006.dat"} << Sizes{100, 100}
            << QStringList{"scan-0001.dat", "scan-0002.dat", "scan-0003.dat",
                           "scan-0005.dat", "scan-0006.dat", "scan-0004.dat.part"}
            << QStringList{"scan-0002.dat to scan-0003.dat are missing between scan-0001.dat and "
                           "scan-0006.dat.",
                           "scan-0005.dat is missing between scan-0001.dat and scan-0006.dat."};
        QTest::newRow("a short middle piece")
            << four << Sizes{100, 60, 100, 40} << four
            << QStringList{"x.002 holds 60 bytes, fewer than the 100 of each piece before it."};
        // The last listed piece may be short only if it is the last of the set. The folder holds
        // x.004, so x.003 should have been full and its 40 bytes are reported.
        QTest::newRow("the last listed is short, and the folder holds more")
            << QStringList{"x.001", "x.002", "x.003"} << Sizes{100, 100, 40} << four
            << QStringList{"x.003 holds 40 bytes, fewer than the 100 of each piece before it."};
        // 300 and 500 give no common size to measure by, so the 200 is not called short, although
        // IMG_0004.jpg follows it in the folder.
        QTest::newRow("pieces of several sizes before: no question")
            << QStringList{"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"} << Sizes{300, 500, 200}
            << QStringList{"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg", "IMG_0004.jpg"}
            << QStringList{};
        // The unknown size of x.002 also keeps x.003 from being judged, though the folder holds
        // x.004 and 40 is below 100.
        QTest::newRow("a size that cannot be known: no question")
            << QStringList{"x.001", "x.002", "x.003"} << Sizes{100, -1, 40} << four
            << QStringList{};
        // Size is judged by number, not by place in the list: part10 stands in the middle but is
        // the last piece, so its 40 bytes are no finding.
        QTest::newRow("part10 before part2")
            << QStringList{"movie.part1.ts", "movie.part10.ts", "movie.part2.ts"}
            << Sizes{100, 40, 100}
            << QStringList{"movie.part1.ts", "movie.part2.ts", "movie.part10.ts"}
            << QStringList{"movie.part10.ts comes before movie.part2.ts" + kSortHint};
        QTest::newRow("descending is an order")
            << QStringList{"x.004", "x.003", "x.002", "x.001"} << Sizes{40, 100, 100, 100} << four
            << QStringList{};
        // Two steps go down, 4 to 3 and 3 to 1, and one goes up, 1 to 2. Descending is therefore
        // the set's direction, and the step up is the one reported.
        QTest::newRow("mostly descending: the pair against it is named")
            << QStringList{"x.004", "x.003", "x.001", "x.002"} << Sizes{40, 100, 100, 100} << four
            << QStringList{"x.001 comes before x.002" + kSortHint};
        // An equal number is neither a hole nor a step in the wrong direction.
        QTest::newRow("the same piece twice asks nothing")
            << QStringList{"x.001", "x.002", "x.002", "x.003"} << Sizes{100, 100, 100, 40}
            << QStringList{"x.001", "x.002", "x.003"} << QStringList{};
        // Set b comes first because b.7z.001 heads the list. Within set a, the short piece is
        // reported before the pair out of order.
        QTest::newRow("set by set, each in the order of its first listed piece")
            << QStringList{"b.7z.001", "a.7z.001", "b.7z.003", "a.7z.003", "a.7z.002"}
            << Sizes{100, 100, 40, 40, 60} << QStringList{}
            << QStringList{"b.7z.002 is missing between b.7z.001 and b.7z.003.",
                           "a.7z.002 holds 60 bytes, fewer than the 100 of each piece before it.",
                           "a.7z.003 comes before a.7z.002" + kSortHint};
    }
    void findings() {
        QFETCH(QStringList, listed);
        QFETCH(Sizes, sizes);
        QFETCH(QStringList, folder);
        QFETCH(QStringList, findings);
        const std::vector<std::u16string> paths = toU16(inFolder("/dl/", listed));
        // However many pieces a row lists, their folder is asked for once.
        QCOMPARE(toQt(SetFindings::foldersToList(paths)), QStringList{"/dl/"});
        SetFindings::Listings listings;
        // With an empty column the map gets no entry for the folder, rather than an entry with an
        // empty listing.
        if (!folder.isEmpty()) {
            listings[u"/dl/"] = toU16(folder);
        }
        QCOMPARE(texts(SetFindings::find(paths, sizesOf(sizes), listings)), findings);
    }

    // The findings cut the list's paths in place; the cut is the proposal's.
    void pathsCutAsTheProposalCutsThem_data() {
        QTest::addColumn<QString>("path");
        // The paths mix both separators and include some that end in one, some without a folder
        // and the empty text. Raw strings keep the backslashes literal.
        for (const char *path : {"/dl/x.001", "/x.001", "x.001", "/dl/", R"(C:\dl\x.001)",
                                 R"(C:\x)", R"(C:\dl\)", R"(C:\)", "C:/dl/x.001", R"(C:\dl/x.001)",
                                 R"(C:\dl\x.001\)", R"(/dl\x.001)", "C:", ""}) {
            QTest::newRow(path) << QString(path);
        }
    }
    void pathsCutAsTheProposalCutsThem() {
        QFETCH(QString, path);
        // The view points into this text, so the text must stay alive until the last comparison.
        const std::u16string text = toU16(path);
        const std::optional<PiecePath> copied = PiecePath::of(text);
        const std::optional<PiecePath::View> viewed = PiecePath::viewOf(text);
        // Both functions must also refuse the same paths. A mismatch ends the test here, so the
        // view may be dereferenced below once the copy is known to exist.
        QCOMPARE(viewed.has_value(), copied.has_value());
        if (copied) {
            QVERIFY(viewed->folder == copied->folder && viewed->name == copied->name);
        }
    }

    // A set is one folder's: the same names elsewhere, and files that name
    // no piece, make no set with it.
    void setsAreOneFoldersEach() {
        // Only x.001 and x.002 in /dl/ form a set. If x.004, which has no folder, joined them,
        // x.003 would be reported missing.
        const std::vector<std::u16string> paths = toU16(QStringList{
            "/dl/x.001", "/other/x.003", "/dl/README", R"(C:\dl\x.003)", "/dl/x.002", "x.004"});
        // Folders come in the order of their first piece, /dl/ just once. The parentheses keep the
        // macro from splitting its arguments at the commas inside the braces.
        QCOMPARE(toQt(SetFindings::foldersToList(paths)),
                 (QStringList{"/dl/", "/other/", R"(C:\dl\)"}));
        // Equal sizes rule out a finding about a short piece, so whatever turned up would come
        // from mixing folders.
        const std::vector<std::optional<std::uint64_t>> sizes(paths.size(), 100);
        QVERIFY(SetFindings::find(paths, sizes, {}).empty());
    }

    // Sets that split makes, a piece then left out of the list, cut short or
    // listed out of place; sizes and the listing as the file system gives
    // them.
    void setsMadeBySplit_data() {
        QTest::addColumn<QStringList>("splitArguments");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("truncated");
        QTest::addColumn<QStringList>("findings");
        // The 950 bytes of data.bin become ten pieces, .000 to .009; nine hold 100 bytes and the
        // last holds 50.
        const QStringList dashD{"-b", "100", "-d", "-a", "3", "data.bin", "data.bin."};
        const QStringList fromOne{"-b", "100", "--numeric-suffixes=1", "data.bin", "data.bin."};
        QTest::newRow("split -d -a 3, whole")
            << dashD << QStringList{"data.bin.000", "data.bin.001", "data.bin.002", "data.bin.003",
                                    "data.bin.004", "data.bin.005", "data.bin.006", "data.bin.007",
                                    "data.bin.008", "data.bin.009"}
            << QString() << QStringList{};
        // Pieces .004 to .009 are in the folder too, but they lie beyond the last listed one and
        // are not reported.
        QTest::newRow("split -d -a 3, one left out")
            << dashD << QStringList{"data.bin.000", "data.bin.001", "data.bin.003"} << QString()
            << QStringList{"data.bin.002 is missing between data.bin.001 and data.bin.003."};
        QTest::newRow("split -d -a 3, a middle piece cut short")
            << dashD << QStringList{"data.bin.000", "data.bin.001", "data.bin.002", "data.bin.003"}
            << "data.bin.002"
            << QStringList{
                   "data.bin.002 holds 30 bytes, fewer than the 100 of each piece before it."};
        QTest::newRow("split --numeric-suffixes=1, two exchanged")
            << fromOne << QStringList{"data.bin.01", "data.bin.02", "data.bin.04", "data.bin.03",
                                      "data.bin.05", "data.bin.06", "data.bin.07", "data.bin.08",
                                      "data.bin.09", "data.bin.10"}
            << QString() << QStringList{"data.bin.04 comes before data.bin.03" + kSortHint};
        // Without a prefix argument split names its output x00, x01 and so on. Such names have no
        // full stop before the number, so the finding depends on x02 being in the folder.
        QTest::newRow("split's own names, one left out that the folder holds")
            << QStringList{"-b", "100", "-d", "data.bin"} << QStringList{"x00", "x01", "x03"}
            << QString() << QStringList{"x02 is missing between x01 and x03."};
    }
    void setsMadeBySplit() {
        QFETCH(QStringList, splitArguments);
        QFETCH(QStringList, listed);
        QFETCH(QString, truncated);
        QFETCH(QStringList, findings);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile data(folder.filePath("data.bin"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        QCOMPARE(data.write(QByteArray(950, 'd')), 950);
        // Closing writes out what is still buffered, so that split reads all 950 bytes.
        data.close();
        QProcess split;
        // data.bin and the output names are relative, so split has to run inside the temporary
        // folder.
        split.setWorkingDirectory(folder.path());
        split.start("split", splitArguments);
        QVERIFY(split.waitForFinished());
        QCOMPARE(split.exitCode(), 0);
        // The cut comes after split has finished and before the sizes are read below, so the 30
        // bytes are what find is given.
        if (!truncated.isEmpty()) {
            QVERIFY(QFile::resize(folder.filePath(truncated), 30));
        }

        // The slash is needed because inFolder only concatenates; without it the folder's name
        // would run into the file's.
        const QString folderPath = folder.path() + u'/';
        const std::vector<std::u16string> paths = toU16(inFolder(folderPath, listed));
        std::vector<std::optional<std::uint64_t>> sizes;
        for (const QString &name : listed) {
            sizes.push_back(QFileInfo(folder.filePath(name)).size());
        }
        SetFindings::Listings listings;
        for (const std::u16string &listedFolder : SetFindings::foldersToList(paths)) {
            // The key is the folder text just as foldersToList gave it. The listing also holds
            // data.bin itself, which has no digit and so is no piece.
            listings[listedFolder] =
                toU16(QDir(toQt(listedFolder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
        }
        QCOMPARE(listings.size(), std::size_t{1});
        QCOMPARE(texts(SetFindings::find(paths, sizes, listings)), findings);
    }
};

// No application object is created; split is awaited with the blocking waitForFinished, which
// needs no event loop.
QTEST_APPLESS_MAIN(SetFindingsTest)
#include "SetFindingsTest.moc"
