// Checksum files in the forms that sha256sum, md5sum, their --tag option and
// SFV tools write, and which of them beside a merge's files names its output.
#include "filesystem/ChecksumFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// QTest carries column values in a QVariant, so a type used in addColumn and QFETCH must be known
// as a metatype. The QList and QMap columns below need no line of their own, since Qt registers
// those containers once their element types are known.
Q_DECLARE_METATYPE(DigestAlgorithm)
Q_DECLARE_METATYPE(ChecksumFile::Entry)

namespace {

using Entries = QList<ChecksumFile::Entry>;
using Files = QMap<QString, QByteArray>;

// sha256sum's, sha512sum's, sha1sum's and md5sum's digests of "x", and the
// CRC32 of "123456789".
const QByteArray kSha256 = "2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881";
// The two literals join into one digest of 128 digits. Its first 64 also serve below as a second
// digest of SHA-256's length that differs from kSha256.
const QByteArray kSha512 = "a4abd4448c49562d828115d13a1fccea927f52b4d5459297f8b43e42da89238b"
                           "c13626e43dcb38ddb082488927ec904fb42057443983e88585179d50551afe62";
const QByteArray kSha1 = "11f6ad8ec52a2984abaafd7c3b516503785c2072";
const QByteArray kMd5 = "9dd4e461268c8034f5c8564e155c67a6";
const QByteArray kCrc = "cbf43926";

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test runs each slot that has a _data twin once per row of that twin. The column names there
// must match the QFETCH names exactly.
class ChecksumFileTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a file's text, the algorithm its name stands for and the entries expected, in
    // file order. Rows with empty Entries hold only lines that must be dropped.
    void parse_data() {
        using A = DigestAlgorithm;
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<DigestAlgorithm>("named");
        QTest::addColumn<Entries>("entries");

        QTest::newRow("text mode") << "" + kSha256 + "  a.tar.gz\n"
                                   << A::Sha256 << Entries{{"a.tar.gz", A::Sha256, kSha256}};
        // The leading "./" goes from the name, while the space within "a b" stays.
        QTest::newRow("binary mode, several lines, no last line feed")
            << kMd5 + " *a b\n" + kMd5 + " *./c" << A::Md5
            << Entries{{"a b", A::Md5, kMd5}, {"c", A::Md5, kMd5}};
        // Digits come out in lower case but the name keeps its case. The mark's three bytes must
        // go before the digits are counted, and the CR must not end up in the name.
        QTest::newRow("upper-case digits, CR LF, a byte-order mark")
            << "\xEF\xBB\xBF" + kSha1.toUpper() + "  W.ISO\r\n"
            << A::Sha1 << Entries{{"W.ISO", A::Sha1, kSha1}};
        // The C++ literal doubles each backslash: the first line reads a\\b in the file and gives
        // a\b. The second name ends in a CR that comes from an escape, so it must outlast the
        // stripping of line ends.
        QTest::newRow("escaped backslash and line feed")
            << "\\" + kSha256 + "  a\\\\b\n\\" + kSha256 + "  n\\nl\\r\n"
            << A::Sha256 << Entries{{"a\\b", A::Sha256, kSha256}, {"n\nl\r", A::Sha256, kSha256}};
        QTest::newRow("a backslash without the line's escape mark")
            << kSha256 + "  a\\nb\n"
            << A::Sha256 << Entries{{"a\\nb", A::Sha256, kSha256}};
        // A line with an escape other than those above gives no entry at all, instead of one with
        // a guessed name.
        QTest::newRow("an unknown escape") << "\\" + kSha256 + "  a\\tb\n"
                                           << A::Sha256 << Entries{};
        QTest::newRow("a digest of another length than the name says")
            << kSha512 + "  a\n" + kMd5 + "  b\n"
            << A::Sha256 << Entries{};
        // The third line has 64 characters where the digits belong, but the last is a "g", so a
        // check of length alone would let it through.
        QTest::newRow("one space, no name, not hex, comments")
            << kSha256 + " a\n" + kSha256 + "  \n" + kSha256.first(63) + "g  c\n# x\n\n"
            << A::Sha256 << Entries{};
        QTest::newRow("tagged lines carry their own algorithm")
            << "SHA256 (a) = " + kSha256 + "\nMD5 (b) = " + kMd5 + "\nSHA512 (c) = " + kSha512 +
                   "\nSHA1 (d) = " + kSha1 + "\n"
            << A::Sha256
            << Entries{{"a", A::Sha256, kSha256},
                       {"b", A::Md5, kMd5},
                       {"c", A::Sha512, kSha512},
                       {"d", A::Sha1, kSha1}};
        // The name ends at the last ") = ", not the first; a split at the first would give the
        // name "x" and leave no valid digest. The tag also overrides the Md5 passed in.
        QTest::newRow("a tagged name holding \") = \", escaped")
            << "\\SHA256 (x) = y\\\\) = " + kSha256 + "\n"
            << A::Md5 << Entries{{"x) = y\\", A::Sha256, kSha256}};
        // A digest of a known length does not make up for an unknown tag, nor a known tag for a
        // digest of the wrong length: the last line has 32 digits where SHA256 needs 64.
        QTest::newRow("tags that are none")
            << "SHA384 (a) = " + kSha256 + "\nBLAKE2b (b) = " + kSha512 +
                   "\nSHA256(c)= " + kSha256 + "\nSHA256 (d) = " + kMd5 + "\n"
            << A::Sha256 << Entries{};
        // SFV puts the name first, so the digest is what follows the last space or tab, and names
        // may hold spaces. "short" is dropped for having seven digits instead of eight.
        QTest::newRow("sfv") << "; made by a tool\r\nmovie.ts.001 " + kCrc.toUpper() +
                                    "\r\nname with spaces.bin\t" + kCrc +
                                    "\r\n   \r\nno-digest\r\nshort 1234567\r\n"
                             << A::Crc32
                             << Entries{{"movie.ts.001", A::Crc32, kCrc},
                                        {"name with spaces.bin", A::Crc32, kCrc}};
    }

    void parse() {
        QFETCH(QByteArray, text);
        QFETCH(DigestAlgorithm, named);
        QFETCH(Entries, entries);
        QCOMPARE(ChecksumFile::parse(text, named), entries);
    }

    void algorithmNamedBy_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("algorithm"); // -1: none
        using A = DigestAlgorithm;
        QTest::newRow("sha256") << "a.tar.gz.sha256" << int(A::Sha256);
        QTest::newRow("upper-case md5") << "A.MD5" << int(A::Md5);
        QTest::newRow("sums") << "SHA512SUMS" << int(A::Sha512);
        QTest::newRow("sha1 sums") << "SHA1SUMS" << int(A::Sha1);
        QTest::newRow("sfv") << "set.sfv" << int(A::Crc32);
        QTest::newRow("another") << "a.sha384" << -1;
        // The sums names count only as whole file names, so a signature beside the list is not
        // read as a list.
        QTest::newRow("sums with an extension") << "SHA256SUMS.gpg" << -1;
    }

    void algorithmNamedBy() {
        QFETCH(QString, fileName);
        QFETCH(int, algorithm);
        const std::optional<DigestAlgorithm> named = ChecksumFile::algorithmNamedBy(fileName);
        // An empty optional becomes -1, so one comparison covers both a wrong algorithm and a
        // wrong presence.
        QCOMPARE(named ? int(*named) : -1, algorithm);
    }

    // Each case: files of the output's folder ("out/") and of the first
    // input's ("in/"), the output's and the set's names, and the checksum
    // file found ("" for none) with the digest it gives.
    void find_data() {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<QString>("setName");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QByteArray>("digest");

        QTest::newRow("named after the output")
            << Files{{"in/a.tar.gz.sha256", kSha256 + "  a.tar.gz\n"}} << "a.tar.gz"
            << "a.tar.gz"
            << "a.tar.gz.sha256" << kSha256;
        // The file's own name is not enough: an entry inside must name the output or the set.
        QTest::newRow("naming another file")
            << Files{{"in/a.tar.gz.sha256", kSha256 + "  b.tar.gz\n"}} << "a.tar.gz"
            << "a.tar.gz"
            << "" << QByteArray();
        // The two entries have different digests, so taking the piece's line instead of the set's
        // would show.
        QTest::newRow("the set's name in SHA256SUMS")
            << Files{{"in/SHA256SUMS",
                      kSha256 + "  movie.ts.001\n" + kSha512.first(64) + "  movie.ts\n"}}
            << "movie.ts.mrg"
            << "movie.ts"
            << "SHA256SUMS" << kSha512.first(64);
        // Both files carry the same digest, so only the name of the file found tells which entry
        // won.
        QTest::newRow("the output's name before the set's")
            << Files{{"in/MD5SUMS", kMd5 + "  x\n"}, {"in/y.md5", kMd5.toUpper() + " *y\n"}} << "y"
            << "x"
            << "y.md5" << kMd5;
        // The folder's rank outweighs the file's name: a.sha1 is named after the output, yet the
        // general list in the first folder wins.
        QTest::newRow("beside the output before beside the input")
            << Files{{"in/a.sha1", kSha1 + "  a\n"}, {"out/SHA512SUMS", kSha512 + "  a\n"}} << "a"
            << ""
            << "SHA512SUMS" << kSha512;
        QTest::newRow("a list of another name, upper-case extension")
            << Files{{"in/Release.SHA256", "SHA256 (a.iso) = " + kSha256 + "\n"}} << "a.iso"
            << ""
            << "Release.SHA256" << kSha256;
        // U+017F, the long s, folds to "s", so this extension counts as sha256. The name must
        // still come back as it is on disk, unfolded.
        QTest::newRow("a list named beyond ASCII, its extension folded")
            << Files{{QString::fromUtf16(u"in/Pr\u00FCfsummen.\u017FHA256"),
                      "SHA256 (a.iso) = " + kSha256 + "\n"}}
            << "a.iso"
            << "" << QString::fromUtf16(u"Pr\u00FCfsummen.\u017FHA256") << kSha256;
        QTest::newRow("an sfv of the pieces and the whole")
            << Files{{"in/set.sfv", "x.001 00000000\nx " + kCrc + "\n"}} << "x.mrg"
            << "x"
            << "set.sfv" << kCrc;
        // Both contents would match "a", so only the file names can rule these out.
        QTest::newRow("a file of no checksum's name")
            << Files{{"in/a.txt", kSha256 + "  a\n"}, {"in/CHECKSUMS", kSha256 + "  a\n"}} << "a"
            << ""
            << "" << QByteArray();
        QTest::newRow("a name in a subfolder") << Files{{"in/SHA1SUMS", kSha1 + "  sub/a\n"}} << "a"
                                               << ""
                                               << "" << QByteArray();
    }

    void find() {
        QFETCH(Files, files);
        QFETCH(QString, outputName);
        QFETCH(QString, setName);
        QFETCH(QString, found);
        QFETCH(QByteArray, digest);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("in") && QDir(root.path()).mkpath("out"));
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            QVERIFY(writeFile(root.filePath(file.key()), file.value()));
        }
        // The order of the folders is their rank, so the output's folder has to come first.
        const auto expectation =
            ChecksumFile::find(outputName, setName, {root.filePath("out"), root.filePath("in")});
        // No result compares as an empty string, which is how the rows write "none".
        QCOMPARE(expectation ? expectation->fileName : QString(), found);
        if (expectation) {
            QCOMPARE(expectation->digest, digest);
            QCOMPARE(expectation->path,
                     root.filePath((files.contains("out/" + found) ? "out/" : "in/") + found));
        }
    }

    // A FIFO under a checksum file's name is passed by without a wait, and
    // of a huge file only the whole lines of its start are read: the cut
    // in b.sha1 falls after "ab"'s "a".
    void readsNoMoreThanItMust() {
        QTemporaryDir root;
        // Opening a FIFO to read blocks until a writer comes, and none ever does here, so a find
        // that opened it plainly would hang the test.
        QVERIFY(::mkfifo(QFile::encodeName(root.filePath("a.sha256")).constData(), 0600) == 0);
        // The line for "b" lies at the start, and the run of "#" pushes the line for "a" past the
        // longest read.
        QVERIFY(writeFile(root.filePath("a.md5"), kMd5 + "  b\n" +
                                                      QByteArray(ChecksumFile::kLongestRead, '#') +
                                                      "\n" + kMd5 + "  a\n"));
        // The line feeds, 40 digits, two spaces and "a" make kLongestRead - 43 + 40 + 2 + 1 =
        // kLongestRead bytes. Taken as a whole line, the cut one would name "a" and break the next
        // check.
        QVERIFY(writeFile(root.filePath("b.sha1"),
                          QByteArray(ChecksumFile::kLongestRead - 43, '\n') + kSha1 + "  ab\n"));
        QVERIFY(!ChecksumFile::find("a", "", {root.path()}));
        // b.sha1 bears the right name but has no entry for "b", so the search must go on to a.md5.
        const auto atStart = ChecksumFile::find("b", "", {root.path()});
        QVERIFY(atStart);
        QCOMPARE(atStart->fileName, QString("a.md5"));
    }
};

QTEST_GUILESS_MAIN(ChecksumFileTest)
#include "ChecksumFileTest.moc"
