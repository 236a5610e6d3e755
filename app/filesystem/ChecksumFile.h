// Checksum files as sha256sum, md5sum and the like write them, in their own
// (GNU) form "HASH  NAME" or "HASH *NAME", with a leading backslash where the
// name's backslashes and line breaks are escaped, and in the tagged (BSD)
// form "SHA256 (NAME) = HASH"; and .sfv files, "NAME CRC32" with ';' comment
// lines. Which checksum a GNU line holds is taken from the file's name
// (a.sha256, SHA256SUMS), never guessed from its length: BLAKE2's b2sum
// writes as many digits as SHA-512.
#pragma once

#include "filesystem/DigestAlgorithm.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ChecksumFile {
public:
    struct Entry {
        // The file system's bytes, escapes undone, a leading "./" dropped.
        QByteArray name;
        DigestAlgorithm algorithm;
        // Lower-case hex.
        QByteArray digest;

        bool operator==(const Entry &) const = default;
    };

    // What a checksum file found beside a merge's files says its output
    // should hold.
    struct Expectation {
        DigestAlgorithm algorithm;
        QByteArray digest;
        // The checksum file's own name, as messages name it, and its path.
        QString fileName;
        QString path;
    };

    // More than this is never read of a checksum file: one line per piece
    // of a set of tens of thousands fits.
    static constexpr qsizetype kLongestRead = 1 << 20;

    // The algorithm that a checksum file's name gives its GNU lines, CRC32
    // for an .sfv file; none for a file of another name.
    static std::optional<DigestAlgorithm> algorithmNamedBy(const QString &fileName);

    // The entries of a checksum file's text; lines that are none are left
    // out. named: what algorithmNamedBy gives its name.
    static QList<Entry> parse(QByteArrayView text, DigestAlgorithm named);

    // The first checksum file in folders, in that order, that has an entry
    // for the file named outputName, or else for setName (the name a split
    // set's pieces share without their numbers; may be empty): in each
    // folder the files named after either first, then the SHA256SUMS-style
    // ones, then any other .sha256, .sha512, .sha1, .md5 or .sfv file.
    static std::optional<Expectation> find(const QString &outputName, const QString &setName,
                                           const QStringList &folders);
};
