// The text/uri-list of a drop: which of its entries are local files, and
// their paths exactly as the file system spells them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>
#include <vector>

class UriList {
public:
    // The drag-and-drop format that carries such a list.
    static inline const QString kMimeType = QStringLiteral("text/uri-list");
    // The longest path the system takes, in bytes (PATH_MAX less its NUL).
    static constexpr qsizetype kLongestPath = 4095;

    // The paths of the list's local file URIs, in list order, each decoded by
    // PathCodec from its percent-decoded bytes. Lines end in CR LF or LF;
    // comment lines and blank lines are skipped, and so is every URI that is
    // not a file on this machine (a host other than none, "localhost" or
    // localHostName) or is malformed (a bad escape, a relative path, a NUL
    // or an escaped slash in the path, a raw control character, a fragment,
    // a path longer than kLongestPath once decoded). One NUL at the very end
    // of the data is no part of it.
    static std::vector<std::u16string> localFilePaths(QByteArrayView uriListBytes,
                                                      QStringView localHostName);
    // The same, and each URI that was skipped (not a comment, not blank) is
    // added to notLocalFiles as its text reads.
    static std::vector<std::u16string> localFilePaths(QByteArrayView uriListBytes,
                                                      QStringView localHostName,
                                                      std::vector<std::u16string> &notLocalFiles);
    // A file:/// URI that localFilePaths reads back as path; empty for a path
    // that no such URI carries: one that is not absolute, is too long, holds
    // a NUL, or holds a surrogate that PathCodec::decode never gives.
    static QByteArray fileUri(const std::u16string &path);
};
