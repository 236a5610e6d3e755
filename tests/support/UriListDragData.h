// The data of a drag from another program, as the X11 platform hands it to
// a drop: text/uri-list bytes, turned into URLs anew on every request and
// never kept as URLs (QMimeData::setData would parse and keep them).
#pragma once

#include <QByteArray>
#include <QMimeData>

class UriListDragData : public QMimeData {
public:
    explicit UriListDragData(QByteArray uriList) : uriList_(std::move(uriList)) {}

    bool hasFormat(const QString &mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QByteArray uriList_;
};
