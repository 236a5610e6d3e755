// Files that begin as a whole file of a format that a byte join cannot
// continue: joined, most programs show the first and ignore the rest. Split
// pieces (only the first begins with the header) and formats whose files
// concatenate (text, MPEG transport and program streams, MP3, gzip, bzip2,
// xz, zstd) never count.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class WholeFileFormat {
public:
    // The format's name as messages give it; empty for none.
    static QString ofHeader(QByteArrayView firstBytes, QStringView fileName);

    // Whether a file of this name may be one: its extension is one of those
    // formats'. Only these are read.
    static bool mayBeOne(QStringView fileName);

    // Bytes of a header read: every signature fits.
    static constexpr qsizetype kHeaderSize = 16;
    // Enough to ask: the rest are counted by their names.
    static constexpr int kHeadersToRead = 2;

    struct Finding {
        // The files that are or, named alike, are taken to be whole files.
        int files = 0;
        QStringList formats;

        QString text() const;
    };

    // Reads the headers of paths (as the list holds them) that may be whole
    // files, in order, until kHeadersToRead are found; none when fewer are.
    // The files after the last read count when their extensions are those
    // of a format found.
    static std::optional<Finding> find(const QStringList &paths);
};
