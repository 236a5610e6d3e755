#include "CopiedFiles.h"

#include "UriList.h"

#include <QMimeData>

std::vector<std::u16string> CopiedFiles::paths(const QMimeData *data, QStringView localHostName) {
    if (data == nullptr) {
        return {};
    }
    if (data->hasFormat(kGnomeMimeType)) {
        const QByteArray copied = data->data(kGnomeMimeType);
        // The first line says whether the files were copied or cut; either
        // way they are only read.
        const qsizetype lineEnd = copied.indexOf('\n');
        if (lineEnd >= 0) {
            std::vector<std::u16string> files =
                UriList::localFilePaths(QByteArrayView(copied).sliced(lineEnd + 1), localHostName);
            if (!files.empty()) {
                return files;
            }
        }
    }
    if (data->hasFormat(UriList::kMimeType)) {
        return UriList::localFilePaths(data->data(UriList::kMimeType), localHostName);
    }
    return {};
}
