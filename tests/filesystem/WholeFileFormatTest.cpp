// Which files begin as whole files that a byte join cannot continue: real
// files made by the libraries that write them (whole-files/make-fixtures.py)
// and headers as the formats' documents give them, and which of a list's
// files are read to find two.
#include "filesystem/WholeFileFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Returns at most kHeaderSize bytes from the start of the fixture. A fixture that cannot be found
// or opened gives an empty array, which ofHeader() rejects before it compares anything.
QByteArray fixture(const char *name) {
    QFile file(QFINDTESTDATA(QString("whole-files/") + name));
    return file.open(QIODevice::ReadOnly) ? file.read(WholeFileFormat::kHeaderSize) : QByteArray();
}

// An ISO base media file's first box: size, "ftyp", the major brand.
QByteArray ftyp(const QByteArray &brand) {
    // The explicit lengths keep the NULs, at which a plain C string would end. "ftyp" is a literal
    // of its own because its f is a hex digit and would be drawn into the \x20 escape. With a
    // four-byte brand the result is 16 bytes, although the size field says 32.
    return QByteArray("\0\0\0\x20", 4) + "ftyp" + brand + QByteArray("\0\0\2\0", 4);
}

} // namespace

// Qt Test runs ofHeader() and find() once for each row of the _data slot of the same name. The
// first gives bytes and a name straight to the recognition; the second writes real files and asks
// about the list as a whole.
class WholeFileFormatTest : public QObject {
    Q_OBJECT

private slots:
    // The file name is an input as well as the bytes, since some formats can only be told apart by
    // it. An empty format means that the header must not be taken for a whole file.
    void ofHeader_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("format");

        QTest::newRow("PNG") << fixture("image.png") << "a.png"
                             << "PNG";
        QTest::newRow("JPEG") << fixture("image.jpg") << "a.jpg"
                              << "JPEG";
        QTest::newRow("GIF") << fixture("image.gif") << "a.gif"
                             << "GIF";
        QTest::newRow("PDF") << fixture("document.pdf") << "a.pdf"
                             << "PDF";
        QTest::newRow("ZIP") << fixture("archive.zip") << "a.zip"
                             << "ZIP";
        QTest::newRow("WAV") << fixture("sound.wav") << "a.wav"
                             << "WAV";
        QTest::newRow("MP4") << ftyp("isom") << "a.mp4"
                             << "MP4";
        // Brands are four bytes, so this one is padded with two spaces. It outweighs the .mp4
        // name.
        QTest::newRow("MOV by its brand") << ftyp("qt  ") << "a.mp4"
                                          << "MOV";
        // The brand is the same as in the MP4 row, so the extension alone makes the difference,
        // and its upper case must not matter.
        QTest::newRow("MOV by its name") << ftyp("isom") << "a.MOV"
                                         << "MOV";
        QTest::newRow("Matroska") << QByteArray("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01") << "a.mkv"
                                  << "Matroska";
        // The same bytes as for Matroska: only the extension separates the two.
        QTest::newRow("WebM") << QByteArray("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01") << "a.webm"
                              << "WebM";
        // The length of 8 carries the signature past its NUL to the byte after it.
        QTest::newRow("7z") << QByteArray("7z\xBC\xAF\x27\x1C\0\x04", 8) << "a.7z"
                            << "7z";
        QTest::newRow("RAR 4") << QByteArray("Rar!\x1A\x07\x00\xCF\x90\x73", 10) << "a.rar"
                               << "RAR";
        // Differs from the RAR 4 header from the seventh byte on; both must give the same name.
        QTest::newRow("RAR 5") << QByteArray("Rar!\x1A\x07\x01\x00\x33\x92", 10) << "a.rar"
                               << "RAR";
        QTest::newRow("AVI") << QByteArray("RIFF\x10\0\0\0AVI LIST", 16) << "a.avi"
                             << "AVI";
        // A split marker stands before the first local file header here. Such a piece is meant to
        // be joined with the others, so it must not be reported although it is named .zip.
        QTest::newRow("a split ZIP's first piece")
            << QByteArray("PK\x07\x08PK\x03\x04\x14\0", 10) << "a.zip"
            << "";
        // RIFF is a container for several formats: the four bytes at offset 8 decide, not the .avi
        // name.
        QTest::newRow("RIFF of another kind") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << "a.avi"
                                              << "";
        // Gzip members may follow one another in a single stream, so joining such files byte for
        // byte gives a valid file. The same holds for bzip2, xz and zstd below.
        QTest::newRow("gzip") << fixture("text.txt.gz") << "a.gz"
                              << "";
        QTest::newRow("bzip2") << fixture("text.txt.bz2") << "a.bz2"
                               << "";
        QTest::newRow("xz") << fixture("text.txt.xz") << "a.xz"
                            << "";
        QTest::newRow("zstd") << fixture("text.txt.zst") << "a.zst"
                              << "";
        QTest::newRow("MPEG-TS") << QByteArray("\x47\x40\x00\x10\x00\x00\xB0\x0D", 8) << "a.ts"
                                 << "";
        QTest::newRow("MPEG-PS") << QByteArray("\x00\x00\x01\xBA\x44\x00", 6) << "a.mpg"
                                 << "";
        QTest::newRow("MP3") << QByteArray("ID3\x04\0\0\0\0\0\x23", 10) << "a.mp3"
                             << "";
        QTest::newRow("text") << QByteArray("lines of text\n") << "a.txt"
                              << "";
        // Eight bytes, size and type, are enough without a brand; the next row is one byte short
        // and gives nothing.
        QTest::newRow("the box type alone") << QByteArray("\0\0\0\x20", 4) + "ftyp"
                                            << "a.mp4"
                                            << "MP4";
        QTest::newRow("shorter") << QByteArray("\0\0\0\x20", 4) + "fty"
                                 << "a.mp4"
                                 << "";
    }

    void ofHeader() {
        QFETCH(QByteArray, header);
        QFETCH(QString, fileName);
        QFETCH(QString, format);
        // Without this, a missing gzip or xz fixture would pass unnoticed, because its row expects
        // no format anyway.
        QVERIFY(!header.isEmpty());
        QCOMPARE(WholeFileFormat::ofHeader(header, fileName), format);
    }

    // Each case: the files, named with their headers ("" writes none: a
    // path that does not exist), in list order, and the finding.
    void find_data() {
        QTest::addColumn<QStringList>("names");
        // Paired with the names by index, so both lists of a row need the same length.
        QTest::addColumn<QList<QByteArray>>("headers");
        QTest::addColumn<QString>("finding");
        const QByteArray mp4 = ftyp("isom");
        const QByteArray piece(64, '\x5A');
        const QString three = "3 of the files are each a whole MP4 file; joined byte for byte, "
                              "most programs show only the first.";

        QTest::newRow("three whole MP4 files")
            << QStringList{"a.mp4", "b.mp4", "c.mp4"} << QList<QByteArray>{mp4, mp4, mp4} << three;
        // Past two, the rest count by their names: c.mp4 is never opened.
        QTest::newRow("read until two are found")
            << QStringList{"a.mp4", "notes.txt", "b.m4v", "c.mp4", "d.pdf"}
            << QList<QByteArray>{mp4, mp4, mp4, "", "%PDF-1.4\n"} << three;
        // All three names qualify, but only the first file has a header that does. One whole file
        // is not enough for a finding.
        QTest::newRow("a split MP4 renamed") << QStringList{"part1.mp4", "part2.mp4", "part3.mp4"}
                                             << QList<QByteArray>{mp4, piece, piece} << "";
        // The extension is what follows the last dot, here 001, so even three whole headers give
        // nothing.
        QTest::newRow("a split MP4 with numbers")
            << QStringList{"movie.mp4.001", "movie.mp4.002", "movie.mp4.003"}
            << QList<QByteArray>{mp4, mp4, mp4} << "";
        QTest::newRow("a whole file under another name is not read")
            << QStringList{"a.mp4", "b.dat"} << QList<QByteArray>{mp4, mp4} << "";
        // Different formats count together, and the text names both; c.txt adds nothing to the 2.
        QTest::newRow("formats of two kinds")
            << QStringList{"a.pdf", "b.png", "c.txt"}
            << QList<QByteArray>{fixture("document.pdf"), fixture("image.png"), "text"}
            << "2 of the files are each a whole PDF or PNG file; joined byte for byte, most "
               "programs show only the first.";
        QTest::newRow("one") << QStringList{"a.pdf"} << QList<QByteArray>{"%PDF-1.7"} << "";
    }

    void find() {
        QFETCH(QStringList, names);
        QFETCH(QList<QByteArray>, headers);
        QFETCH(QString, finding);
        QTemporaryDir root;
        QStringList paths;
        for (qsizetype i = 0; i < names.size(); ++i) {
            paths << root.filePath(names[i]);
            QFile file(paths.back());
            // The file object ends with each pass of the loop, which flushes and closes the file
            // before find() reads it. For an empty header nothing is opened, so the path stays
            // absent.
            QVERIFY(headers[i].isEmpty() ||
                    (file.open(QIODevice::WriteOnly) && file.write(headers[i] + "tail") > 0));
        }
        const auto found = WholeFileFormat::find(paths);
        // No finding becomes a null QString, which compares equal to the empty text of the rows.
        QCOMPARE(found ? found->text() : QString(), finding);
    }

    // A FIFO or a device named as a whole file is neither waited on nor
    // read.
    void readsOnlyRegularFiles() {
        QTemporaryDir root;
        const QString fifo = root.filePath("pipe.mp4");
        // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang
        // the test.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QString mp4 = root.filePath("a.mp4");
        QFile file(mp4);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ftyp("isom")) > 0);
        // Puts the header on disk before find() looks for it.
        file.close();
        // Only a.mp4 can count. Had the FIFO been counted too, there would be two files and a
        // finding.
        QVERIFY(!WholeFileFormat::find({fifo, mp4, "/dev/zero.mp4", "/dev/null"}));
        QVERIFY(!WholeFileFormat::mayBeOne(u"/dev/null"));
        QVERIFY(WholeFileFormat::mayBeOne(u"/x/A.JPEG"));
        // A dot in a folder's name gives the file no extension.
        QVERIFY(!WholeFileFormat::mayBeOne(u"/x.mp4/a"));
        // A leading dot marks a hidden file, not an extension; the same goes for the bare name
        // below.
        QVERIFY(!WholeFileFormat::mayBeOne(u"/x/.mp4"));
        // Beyond ASCII the extension is folded as Qt folds texts: the Kelvin
        // sign is a k.
        QVERIFY(WholeFileFormat::mayBeOne(u"/x/a.m\u212Av"));
        QVERIFY(!WholeFileFormat::mayBeOne(u"/x/a.m\u00E4v"));
        // The extension must match whole, not just begin with a known one.
        QVERIFY(!WholeFileFormat::mayBeOne(u"/x/a.jpegs"));
        QVERIFY(WholeFileFormat::mayBeOne(u"a.b.mp4"));
        QVERIFY(!WholeFileFormat::mayBeOne(u".mp4"));
        // After the last dot nothing is left, so the mp4 before it does not count.
        QVERIFY(!WholeFileFormat::mayBeOne(u"/x/a.mp4."));
    }
};

QTEST_GUILESS_MAIN(WholeFileFormatTest)
#include "WholeFileFormatTest.moc"
