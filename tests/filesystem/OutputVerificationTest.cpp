// The output's checksum, set against coreutils' own tools on the same file,
// and what stopping, a file that is none and the results tell.
#include "filesystem/OutputVerification.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>

// QtTest keeps the values of data columns as QVariant, so types used in addColumn and QFETCH must
// be known to the meta-type system.
Q_DECLARE_METATYPE(DigestAlgorithm)
Q_DECLARE_METATYPE(OutputVerification::Result)

namespace {

// More than one block, and not a whole number of them.
const qsizetype kSize = 3 * OutputVerification::kBlockSize + 7;

// The multiplication alone would repeat every 256 bytes; the shifted index changes the pattern
// every 2048. Byte 0 is 0, for example, while byte 2048 is 0 ^ 1 = 1. The array starts
// uninitialized, so the loop has to set every byte.
QByteArray sampleBytes() {
    QByteArray bytes(kSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 131) ^ (i >> 11));
    }
    return bytes;
}

// The file name goes in twice, bare and below a folder that the tests do not create. The messages
// are expected to show the bare name only.
ChecksumFile::Expectation expecting(DigestAlgorithm algorithm, const QByteArray &digest,
                                    const QString &fileName) {
    return {algorithm, digest, fileName, "/elsewhere/" + fileName};
}

} // namespace

// The tests share one sample file, written once before them and only read afterwards. digestOf is
// checked against other programs, verify for its four results, and message for its wording, which
// needs no file at all.
class OutputVerificationTest : public QObject {
    Q_OBJECT

private slots:
    // When initTestCase fails, QtTest runs none of the tests, so they can rely on a sample of the
    // full size. The file is closed when this function returns, which flushes it before anything
    // reads it.
    void initTestCase() {
        QVERIFY(root_.isValid());
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(sampleBytes()) == kSize);
    }

    void digestAsTheToolsGiveIt_data() {
        QTest::addColumn<DigestAlgorithm>("algorithm");
        QTest::addColumn<QString>("tool");
        QTest::newRow("SHA-1") << DigestAlgorithm::Sha1 << "sha1sum";
        QTest::newRow("SHA-256") << DigestAlgorithm::Sha256 << "sha256sum";
        QTest::newRow("SHA-512") << DigestAlgorithm::Sha512 << "sha512sum";
        QTest::newRow("MD5") << DigestAlgorithm::Md5 << "md5sum";
        // gzip's trailer holds the CRC32 of what it packed, little-endian.
        QTest::newRow("CRC32") << DigestAlgorithm::Crc32 << "gzip";
    }

    void digestAsTheToolsGiveIt() {
        QFETCH(DigestAlgorithm, algorithm);
        QFETCH(QString, tool);
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            QSKIP(qPrintable(tool + " is not installed"));
        }
        QProcess run;
        // With -c gzip writes to standard output and leaves the sample in place. The other tools
        // print the digest in hex, then a space and the file's name.
        run.start(tool, tool == "gzip" ? QStringList{"-c", path()} : QStringList{path()});
        QVERIFY(run.waitForFinished(60000) && run.exitCode() == 0);
        const QByteArray out = run.readAllStandardOutput();
        // Cuts the line at its first space, which leaves the digest alone.
        QByteArray expected = out.left(out.indexOf(' '));
        if (tool == "gzip") {
            // The last eight bytes are the CRC32 and then the packed size, four bytes each.
            // Reversing the first four puts the highest byte in front, as a CRC32 is written: 78
            // 56 34 12 becomes "12345678".
            expected = out.right(8).left(4);
            std::reverse(expected.begin(), expected.end());
            expected = expected.toHex();
        }
        std::atomic_bool stop{false};
        qint64 last = 0;
        int calls = 0;
        // The callback gets the total read so far, not the size of the last block, so it must grow
        // with each call. A QVERIFY that fails in here leaves only the lambda; digestOf goes on,
        // and the test is still marked as failed.
        const auto digest = OutputVerification::digestOf(path(), algorithm, stop, [&](qint64 done) {
            QVERIFY(done > last);
            last = done;
            ++calls;
        });
        // A missing digest turns into "none", which no tool prints, so it fails the comparison
        // instead of being dereferenced.
        QCOMPARE(digest.value_or("none"), expected);
        QCOMPARE(last, kSize);
        // Three full blocks and the seven bytes left over make four reports.
        QCOMPARE(calls, 4);
    }

    // A stop asked for while a block is read ends before the next one.
    void stopsBetweenBlocks() {
        std::atomic_bool stop{false};
        qint64 last = 0;
        const auto result = OutputVerification::verify(
            path(), expecting(DigestAlgorithm::Sha256, "", "a.sha256"), stop, [&](qint64 done) {
                last = done;
                // Set from within the first report, so the second block must not be read and last
                // stays at one block's size. The empty expected digest does not matter, as the
                // check ends before there is a digest to compare.
                stop = true;
            });
        QCOMPARE(result, OutputVerification::Result::Stopped);
        QCOMPARE(last, OutputVerification::kBlockSize);
    }

    // A device would never end and a missing file has nothing to say.
    void filesThatCannotBeVerified() {
        std::atomic_bool stop{false};
        const auto expected = expecting(DigestAlgorithm::Md5, "", "a.md5");
        // Reading this device to its end would hang the test, so it must be turned down for not
        // being a regular file. The empty callback shows that progress reports are optional.
        QCOMPARE(OutputVerification::verify("/dev/zero", expected, stop, {}),
                 OutputVerification::Result::CannotBeRead);
        QCOMPARE(OutputVerification::verify(root_.filePath("missing"), expected, stop, {}),
                 OutputVerification::Result::CannotBeRead);
    }

    void results() {
        std::atomic_bool stop{false};
        const QString empty = root_.filePath("a.tar.gz");
        // Opening and closing the file leaves it empty, and the digest below is the SHA-256 of
        // zero bytes.
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QByteArray emptySha256 =
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        const auto matching = expecting(DigestAlgorithm::Sha256, emptySha256, "a.tar.gz.sha256");
        QCOMPARE(OutputVerification::verify(empty, matching, stop, {}),
                 OutputVerification::Result::Matches);
        // Here message is given a plain bool for whether the digest matched; messagesOfEachResult
        // passes a Result instead.
        QCOMPARE(OutputVerification::message("a.tar.gz", matching, true),
                 QString("a.tar.gz matches its SHA-256 in a.tar.gz.sha256."));

        // Sixty-four digits is the length of a SHA-256 in hex, so only the content can make this
        // digest differ.
        const auto other = expecting(DigestAlgorithm::Sha256, QByteArray(64, '0'), "SHA256SUMS");
        QCOMPARE(OutputVerification::verify(empty, other, stop, {}),
                 OutputVerification::Result::DoesNotMatch);
        QCOMPARE(OutputVerification::message("a.tar.gz", other, false),
                 QString("a.tar.gz does not match its SHA-256 in SHA256SUMS: a piece may be "
                         "damaged or missing."));
        QCOMPARE(OutputVerification::message("x", expecting(DigestAlgorithm::Crc32, "", "set.sfv"),
                                             true),
                 QString("x matches its CRC32 in set.sfv."));
    }

    // A stopped or unreadable check tells that the merge itself is done.
    void messagesOfEachResult_data() {
        // Matches and DoesNotMatch use the same wording as the bool form above. The other two
        // results say nothing about the digest, since no comparison took place.
        QTest::addColumn<OutputVerification::Result>("result");
        QTest::addColumn<QString>("message");
        using Result = OutputVerification::Result;
        QTest::newRow("matches") << Result::Matches << "a.iso matches its MD5 in a.md5.";
        QTest::newRow("does not match")
            << Result::DoesNotMatch
            << "a.iso does not match its MD5 in a.md5: a piece may be damaged or missing.";
        QTest::newRow("stopped") << Result::Stopped
                                 << "a.iso is merged, but its check against its MD5 in a.md5 "
                                    "was stopped.";
        QTest::newRow("cannot be read")
            << Result::CannotBeRead
            << "a.iso is merged, but could not be read to check it against its MD5 in a.md5.";
    }
    void messagesOfEachResult() {
        QFETCH(OutputVerification::Result, result);
        QFETCH(QString, message);
        QCOMPARE(OutputVerification::message("a.iso", expecting(DigestAlgorithm::Md5, "", "a.md5"),
                                             result),
                 message);
    }

private:
    QString path() const { return root_.filePath("sample.bin"); }

    // Removes the folder and everything in it when the test object is destroyed.
    QTemporaryDir root_;
};

QTEST_GUILESS_MAIN(OutputVerificationTest)
#include "OutputVerificationTest.moc"
