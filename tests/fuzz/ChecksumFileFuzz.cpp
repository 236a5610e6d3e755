// Reading checksum files: every entry read is well formed, each line is read
// alone as it is within the file, and every entry written back in the forms
// the tools write ("HASH  NAME" escaped, "TAG (NAME) = HASH", an .sfv line)
// is read back as the same entry.
//
// Input: one byte for the algorithm that the file's name gives ('1' SHA-1,
// '2' SHA-256, '5' SHA-512, 'm' MD5, 'c' an .sfv file; any other byte picks
// one by its value), then the file's text.
#include "PropertyCheck.h"
#include "filesystem/ChecksumFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

using Entry = ChecksumFile::Entry;

DigestAlgorithm algorithmOf(uint8_t byte) {
    switch (byte) {
    case '1':
        return DigestAlgorithm::Sha1;
    case '2':
        return DigestAlgorithm::Sha256;
    case '5':
        return DigestAlgorithm::Sha512;
    case 'm':
        return DigestAlgorithm::Md5;
    case 'c':
        return DigestAlgorithm::Crc32;
    default:
        return static_cast<DigestAlgorithm>(byte % 5);
    }
}

const char *tagOf(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::Sha1:
        return "SHA1";
    case DigestAlgorithm::Sha256:
        return "SHA256";
    case DigestAlgorithm::Sha512:
        return "SHA512";
    case DigestAlgorithm::Md5:
        return "MD5";
    case DigestAlgorithm::Crc32:
        break;
    }
    return nullptr;
}

bool isLowerHex(const QByteArray &digest) {
    for (char c : digest) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

QByteArray escaped(const QByteArray &name) {
    QByteArray text;
    for (char c : name) {
        text += c == '\\'   ? QByteArray("\\\\")
                : c == '\n' ? QByteArray("\\n")
                : c == '\r' ? QByteArray("\\r")
                            : QByteArray(1, c);
    }
    return text;
}

void checkEntry(const Entry &entry, DigestAlgorithm named) {
    PROPERTY(entry.digest.size() == digestHexLength(entry.algorithm) && isLowerHex(entry.digest));
    PROPERTY(!entry.name.isEmpty() && !entry.name.contains('\0') && !entry.name.startsWith("./"));
    // An .sfv file holds CRC32s only; a checksum file's own lines only the
    // algorithm of its name, its tagged ones any but CRC32.
    PROPERTY((named == DigestAlgorithm::Crc32) == (entry.algorithm == DigestAlgorithm::Crc32));

    if (named == DigestAlgorithm::Crc32) {
        // The name is what stands between the line's blanks and the CRC;
        // behind "./", a name may begin with the comments' ';'.
        if (entry.name.trimmed() == entry.name) {
            const QList<Entry> again = ChecksumFile::parse(
                "\n./" + entry.name + " " + entry.digest.toUpper() + "\r\n", named);
            PROPERTY(again == QList<Entry>{entry});
        }
        return;
    }
    const QList<Entry> gnu = ChecksumFile::parse(
        "\\" + entry.digest + " *" + escaped(entry.name) + "\n", entry.algorithm);
    PROPERTY(gnu == QList<Entry>{entry});
    const QList<Entry> tagged =
        ChecksumFile::parse(QByteArray("\\") + tagOf(entry.algorithm) + " (" + escaped(entry.name) +
                                ") = " + entry.digest + "\n",
                            named);
    PROPERTY(tagged == QList<Entry>{entry});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const DigestAlgorithm named = algorithmOf(data[0]);
    QByteArray text(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const QList<Entry> entries = ChecksumFile::parse(text, named);

    if (text.startsWith("\xEF\xBB\xBF")) {
        text.remove(0, 3);
    }
    QList<Entry> lineByLine;
    for (const QByteArray &line : text.split('\n')) {
        // After a line feed, as within the file: a byte-order mark there is
        // no file's start.
        const QList<Entry> ofLine = ChecksumFile::parse("\n" + line, named);
        PROPERTY(ofLine.size() <= 1);
        lineByLine += ofLine;
    }
    PROPERTY(entries == lineByLine);
    for (const Entry &entry : entries) {
        checkEntry(entry, named);
    }
    return 0;
}
