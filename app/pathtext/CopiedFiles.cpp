/*
 * Reads file paths from clipboard or drop data, preferring the GNOME list and falling back to the
 * URI list. Both formats end in UriList::localFilePaths(), since the GNOME one differs only by its
 * first line. The shorter overloads discard the skipped URIs.
 */
#include "pathtext/CopiedFiles.h"

#include "pathtext/UriList.h"

#include <QMimeData>

std::optional<std::vector<std::u16string>> CopiedFiles::paths(const QMimeData *data,
                                                              QStringView localHostName) {
    std::vector<std::u16string> notLocalFiles;
    return paths(data, localHostName, notLocalFiles);
}

std::optional<std::vector<std::u16string>>
CopiedFiles::paths(const QMimeData *data, QStringView localHostName,
                   std::vector<std::u16string> &notLocalFiles) {
    if (data == nullptr) {
        return std::nullopt;
    }
    const bool gnome = data->hasFormat(kGnomeMimeType);
    const bool uriList = data->hasFormat(UriList::kMimeType);
    if (!gnome && !uriList) {
        return std::nullopt;
    }
    if (gnome) {
        // Collected apart, so that when the URI list is read instead, the caller gets only that
        // list's skipped entries.
        std::vector<std::u16string> skipped;
        std::vector<std::u16string> files =
            gnomeListPaths(data->data(kGnomeMimeType), localHostName, skipped);
        // Without a URI list to fall back on, an empty result is returned as it is, not as
        // nullopt.
        if (!files.empty() || !uriList) {
            notLocalFiles.insert(notLocalFiles.end(), skipped.begin(), skipped.end());
            return files;
        }
    }
    return UriList::localFilePaths(data->data(UriList::kMimeType), localHostName, notLocalFiles);
}

std::vector<std::u16string> CopiedFiles::gnomeListPaths(QByteArrayView copied,
                                                        QStringView localHostName) {
    std::vector<std::u16string> notLocalFiles;
    return gnomeListPaths(copied, localHostName, notLocalFiles);
}

std::vector<std::u16string>
CopiedFiles::gnomeListPaths(QByteArrayView copied, QStringView localHostName,
                            std::vector<std::u16string> &notLocalFiles) {
    // The action line ends like the others, in LF or CR LF; what it says
    // does not matter, as nothing is ever moved.
    const qsizetype actionEnd = copied.indexOf('\n');
    if (actionEnd < 0) {
        return {};
    }
    return UriList::localFilePaths(copied.sliced(actionEnd + 1), localHostName, notLocalFiles);
}
