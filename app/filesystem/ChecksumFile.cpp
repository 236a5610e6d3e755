/*
 * Searches folders for a checksum file that lists a wanted name, and returns the digest recorded
 * there. For each folder, find() takes the file names in the order candidates() gives, derives the
 * algorithm from each name, and has entriesOfFile() read the file and parse() cut it into lines.
 * entryOf() then chooses the line form, and a line that fits none is dropped without stopping the
 * rest. Names are compared as encoded bytes, not as text. The kAlgorithms table drives the file
 * names, the tags and the order of search; no state outlives a call.
 */
#include "filesystem/ChecksumFile.h"

#include "filesystem/FileHead.h"
#include "filesystem/FolderListing.h"
#include "pathtext/PathCodec.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

struct NamedAlgorithm {
    const char *extension;
    const char *sumsFile;
    const char *tag;
    DigestAlgorithm algorithm;
};

// The order is a preference: candidates() follows it, so where a.sha256 and a.md5 both list the
// file, the SHA-256 digest is returned. A null sumsFile or tag means that the algorithm has none,
// and must be tested for before use.
constexpr std::array kAlgorithms{
    NamedAlgorithm{"sha256", "SHA256SUMS", "SHA256", DigestAlgorithm::Sha256},
    NamedAlgorithm{"sha512", "SHA512SUMS", "SHA512", DigestAlgorithm::Sha512},
    NamedAlgorithm{"sha1", "SHA1SUMS", "SHA1", DigestAlgorithm::Sha1},
    NamedAlgorithm{"md5", "MD5SUMS", "MD5", DigestAlgorithm::Md5},
    NamedAlgorithm{"sfv", nullptr, nullptr, DigestAlgorithm::Crc32},
};

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Lower-case hex of exactly the algorithm's length, or empty.
QByteArray digestOf(QByteArrayView text, DigestAlgorithm algorithm) {
    // The exact length also refuses a digest with anything after it, such as a trailing blank.
    if (text.size() != digestHexLength(algorithm)) {
        return {};
    }
    for (char c : text) {
        if (!isHexDigit(c)) {
            return {};
        }
    }
    return text.toByteArray().toLower();
}

// coreutils escapes a name's backslashes, line feeds and carriage returns.
std::optional<QByteArray> unescaped(QByteArrayView name) {
    QByteArray plain;
    plain.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            plain += name[i];
            continue;
        }
        // Steps on to the character after the backslash. A backslash at the very end has none, and
        // reading on would leave the view.
        if (++i == name.size()) {
            return std::nullopt;
        }
        switch (name[i]) {
        case '\\':
            plain += '\\';
            break;
        case 'n':
            plain += '\n';
            break;
        case 'r':
            plain += '\r';
            break;
        // An unknown escape refuses the whole name, so the line gives no entry instead of one
        // under a guessed name.
        default:
            return std::nullopt;
        }
    }
    return plain;
}

// No file's name holds a NUL, and an empty one names none.
std::optional<QByteArray> fileName(QByteArrayView name, bool escaped) {
    std::optional<QByteArray> plain =
        escaped ? unescaped(name) : std::optional<QByteArray>(name.toByteArray());
    if (!plain) {
        return std::nullopt;
    }
    // Repeated, so "././a" becomes "a"; a bare "./" becomes empty and is refused below.
    while (plain->startsWith("./")) {
        plain->remove(0, 2);
    }
    if (plain->isEmpty() || plain->contains('\0')) {
        return std::nullopt;
    }
    return plain;
}

// "SHA256 (NAME) = HASH"; the name may itself hold ") = ".
std::optional<ChecksumFile::Entry> taggedEntry(QByteArrayView line, bool escaped) {
    for (const NamedAlgorithm &named : kAlgorithms) {
        if (named.tag == nullptr || !line.startsWith(named.tag) ||
            !line.sliced(qstrlen(named.tag)).startsWith(" (")) {
            continue;
        }
        const QByteArrayView rest = line.sliced(qstrlen(named.tag) + 2);
        // The last separator is the real one, since a hex digest cannot hold it. In "SHA1 (a) = b)
        // = HASH" the rest is "a) = b) = HASH", close is 6, the name is "a) = b" and the digest
        // starts at 10.
        const qsizetype close = rest.lastIndexOf(") = ");
        if (close < 0) {
            return std::nullopt;
        }
        const QByteArray digest = digestOf(rest.sliced(close + 4), named.algorithm);
        const std::optional<QByteArray> name = fileName(rest.first(close), escaped);
        if (digest.isEmpty() || !name) {
            return std::nullopt;
        }
        return ChecksumFile::Entry{*name, named.algorithm, digest};
    }
    return std::nullopt;
}

// "HASH  NAME" (read as text) or "HASH *NAME" (as binary).
std::optional<ChecksumFile::Entry> gnuEntry(QByteArrayView line, bool escaped,
                                            DigestAlgorithm algorithm) {
    const qsizetype length = digestHexLength(algorithm);
    // Digest, two separators and at least one byte of name: a SHA-256 line needs 67 bytes, with
    // its name starting at 66. Testing the size first keeps both separator indexes in range. The
    // name is not trimmed, as blanks may belong to it.
    if (line.size() < length + 3 || line[length] != ' ' ||
        (line[length + 1] != ' ' && line[length + 1] != '*')) {
        return std::nullopt;
    }
    const QByteArray digest = digestOf(line.first(length), algorithm);
    const std::optional<QByteArray> name = fileName(line.sliced(length + 2), escaped);
    if (digest.isEmpty() || !name) {
        return std::nullopt;
    }
    return ChecksumFile::Entry{*name, algorithm, digest};
}

// "NAME CRC32": the name is all before the blanks ahead of the last word.
std::optional<ChecksumFile::Entry> sfvEntry(QByteArrayView line) {
    line = line.trimmed();
    // The digest is the last word, so the name may hold blanks: in "my file.bin  1A2B3C4D" the
    // last blank is at 12, and the twelve bytes before it are trimmed to "my file.bin".
    const qsizetype blank = std::max(line.lastIndexOf(' '), line.lastIndexOf('\t'));
    if (line.startsWith(';') || blank < 0) {
        return std::nullopt;
    }
    const QByteArray digest = digestOf(line.sliced(blank + 1), DigestAlgorithm::Crc32);
    const std::optional<QByteArray> name = fileName(line.first(blank).trimmed(), false);
    if (digest.isEmpty() || !name) {
        return std::nullopt;
    }
    return ChecksumFile::Entry{*name, DigestAlgorithm::Crc32, digest};
}

std::optional<ChecksumFile::Entry> entryOf(QByteArrayView line, DigestAlgorithm named) {
    // Left by CRLF line ends. It would otherwise count as part of a GNU name, or make a tagged
    // digest one character too long.
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    // Settled before the backslash is looked at, because .sfv lines have no escapes.
    if (named == DigestAlgorithm::Crc32) {
        return sfvEntry(line);
    }
    // The mark stands ahead of the whole line, not the name, in both forms; it has to go before
    // the tag or digest can be matched at the start.
    const bool escaped = line.startsWith('\\');
    if (escaped) {
        line = line.sliced(1);
    }
    // A tagged line states its own algorithm, which overrides the one from the file's name: an MD5
    // line inside SHA256SUMS gives an MD5 entry.
    if (std::optional<ChecksumFile::Entry> tagged = taggedEntry(line, escaped)) {
        return tagged;
    }
    return gnuEntry(line, escaped, named);
}

// The entries of the checksum file at path, of which at most the first
// kLongestRead bytes are read, and of those only whole lines.
QList<ChecksumFile::Entry> entriesOfFile(const QString &path, DigestAlgorithm named) {
    std::optional<QByteArray> text =
        FileHead::read(PathCodec::encode(path), ChecksumFile::kLongestRead);
    if (!text) {
        return {};
    }
    // A full read may have been cut in mid-line, and a cut name could pass for another file's.
    // With no line feed at all, lastIndexOf gives -1 and the text becomes empty.
    if (text->size() == ChecksumFile::kLongestRead) {
        text->truncate(text->lastIndexOf('\n') + 1);
    }
    return ChecksumFile::parse(*text, named);
}

// Whether a name ends in one of the checksum files' extensions, after a
// name of its own.
template <typename Text> bool namesAChecksumFile(const Text &name) {
    for (const NamedAlgorithm &named : kAlgorithms) {
        const QLatin1StringView extension(named.extension);
        // The size test keeps the dot's index in range: for "a.md5", 5 is more than 3 and the dot
        // is looked for at 5 - 3 - 1 = 1.
        if (name.size() > extension.size() && name.at(name.size() - extension.size() - 1) == u'.' &&
            name.endsWith(extension, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// The same of an ASCII name, byte for byte: ASCII's cases are all it folds.
bool asciiNameOfAChecksumFile(QByteArrayView name) {
    for (const NamedAlgorithm &named : kAlgorithms) {
        const qsizetype length = static_cast<qsizetype>(std::strlen(named.extension));
        // The length is passed on because a view's bytes need not end in a NUL.
        if (name.size() > length && name[name.size() - length - 1] == '.' &&
            qstrnicmp(name.data() + name.size() - length, named.extension,
                      static_cast<std::size_t>(length)) == 0) {
            return true;
        }
    }
    return false;
}

// The checksum files of folder worth reading, in the order they are read.
QStringList candidates(const QDir &folder, const QStringList &names) {
    QStringList files;
    // These names go in without a look at the disk; one that cannot be read simply gives no
    // entries later. An output "a.iso" with the set name "a" gives ten names here, all five of
    // "a.iso" first.
    for (const QString &name : names) {
        for (const NamedAlgorithm &named : kAlgorithms) {
            files << name + u'.' + QLatin1StringView(named.extension);
        }
    }
    for (const NamedAlgorithm &named : kAlgorithms) {
        if (named.sumsFile != nullptr) {
            files << QLatin1StringView(named.sumsFile);
        }
    }
    // One listing, its names compared as they come: a folder of tens of
    // thousands of pieces costs no text made per entry. An ASCII name is its
    // own text and matches an extension as its bytes do; any other is made
    // a text and compared as one, which folds more than ASCII's cases.
    QStringList others;
    const std::optional<std::vector<FolderListing::Part>> parts =
        FolderListing::read(PathCodec::encode(folder.absolutePath() + u'/'));
    // A folder that cannot be listed adds nothing, but the names put together above are still
    // tried.
    for (const FolderListing::Part &part : parts ? *parts : std::vector<FolderListing::Part>{}) {
        for (std::size_t i = 0; i < part.size(); ++i) {
            const QByteArrayView bytes = part.name(i);
            if (std::all_of(bytes.begin(), bytes.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
                if (asciiNameOfAChecksumFile(bytes)) {
                    others << QString(QLatin1StringView(bytes));
                }
                continue;
            }
            const QString name = PathCodec::decode(bytes);
            if (namesAChecksumFile(name)) {
                others << name;
            }
        }
    }
    // Makes the choice among several files independent of the order in which the folder lists
    // them.
    std::sort(others.begin(), others.end());
    for (const QString &name : others) {
        // Skips names already queued above, and asks the disk only about names that passed the
        // extension test. A folder called "x.sha256" is left out.
        if (!files.contains(name) && QFileInfo(folder.filePath(name)).isFile()) {
            files << name;
        }
    }
    return files;
}

} // namespace

// An extension may follow any name, but a sums file must match as a whole: "SHA256SUMS" counts in
// any case, "old-SHA256SUMS" does not.
std::optional<DigestAlgorithm> ChecksumFile::algorithmNamedBy(const QString &fileName) {
    for (const NamedAlgorithm &named : kAlgorithms) {
        if (fileName.endsWith(u'.' + QLatin1StringView(named.extension), Qt::CaseInsensitive) ||
            (named.sumsFile != nullptr &&
             fileName.compare(QLatin1StringView(named.sumsFile), Qt::CaseInsensitive) == 0)) {
            return named.algorithm;
        }
    }
    return std::nullopt;
}

QList<ChecksumFile::Entry> ChecksumFile::parse(QByteArrayView text, DigestAlgorithm named) {
    // Left in place, the mark would become part of the first line and spoil its digest or name.
    if (text.startsWith("\xEF\xBB\xBF")) {
        text = text.sliced(3); // Windows tools begin their files with a byte-order mark
    }
    QList<Entry> entries;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        const QByteArrayView line = end < 0 ? text : text.first(end);
        // Each pass takes off one line with its line feed, so the loop ends; a last line without
        // one is still parsed.
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        if (std::optional<Entry> entry = entryOf(line, named)) {
            entries.append(std::move(*entry));
        }
    }
    return entries;
}

std::optional<ChecksumFile::Expectation>
ChecksumFile::find(const QString &outputName, const QString &setName, const QStringList &folders) {
    QStringList names{outputName};
    if (!setName.isEmpty() && setName != outputName) {
        names << setName;
    }
    QList<QByteArray> wanted;
    for (const QString &name : names) {
        wanted << PathCodec::encode(name);
    }
    QStringList seen;
    for (const QString &folderPath : folders) {
        const QDir folder(folderPath);
        const QString absolute = folder.absolutePath();
        // Compared as absolute paths, so a folder given once relative and once absolute is
        // searched once. Links are not resolved.
        if (seen.contains(absolute)) {
            continue;
        }
        seen << absolute;
        for (const QString &name : candidates(folder, names)) {
            const std::optional<DigestAlgorithm> named = algorithmNamedBy(name);
            const QString path = folder.filePath(name);
            // The algorithm is there to dereference because candidates() returns only names that
            // algorithmNamedBy() knows. A new kind of candidate must keep to that.
            const QList<Entry> entries = entriesOfFile(path, *named);
            // Wanted names form the outer loop, so an entry for the output beats one for the set
            // even if it stands further down the same file. Among equal names the first line wins.
            for (const QByteArray &wantedName : wanted) {
                for (const Entry &entry : entries) {
                    if (entry.name == wantedName) {
                        return Expectation{entry.algorithm, entry.digest, name, path};
                    }
                }
            }
        }
    }
    return std::nullopt;
}
