/*
 * Serves one stored byte string as text/uri-list, raw or as URLs depending on the type asked for.
 */
#include "UriListDragData.h"

#include <QStringList>
#include <QUrl>

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

} // namespace

bool UriListDragData::hasFormat(const QString &mimeType) const {
    return mimeType == kUriList;
}

QStringList UriListDragData::formats() const {
    return {kUriList};
}

QVariant UriListDragData::retrieveData(const QString &mimeType, QMetaType type) const {
    if (mimeType != kUriList) {
        return {};
    }
    // Either form of a URL list goes on to the parsing below.
    if (type != QMetaType::fromType<QList<QUrl>>() && type.id() != QMetaType::QVariantList) {
        return uriList_;
    }
    QList<QVariant> urls;
    for (const QByteArray &line : uriList_.split('\n')) {
        // Trimming takes off the CR of a CRLF, so "a\r\nb\r\n" gives two URLs.
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty()) {
            urls.append(QUrl::fromEncoded(trimmed));
        }
    }
    return urls;
}
