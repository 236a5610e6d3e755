// The clipboard of another program, as the X11 platform hands it over:
// each target's bytes exactly as sent. QMimeData::setData would parse a
// text/uri-list into URLs and give back their encoding instead. Header
// only, so that the fuzz targets, built on their own, share it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

class ClipboardBytes : public QMimeData {
public:
    void put(const QString &format, const QByteArray &bytes) { targets_.append({format, bytes}); }

    bool hasFormat(const QString &mimeType) const override { return formats().contains(mimeType); }
    QStringList formats() const override {
        QStringList names;
        for (const auto &target : targets_) {
            names.append(target.first);
        }
        return names;
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType) const override {
        for (const auto &target : targets_) {
            if (target.first == mimeType) {
                return target.second;
            }
        }
        return {};
    }

private:
    QList<std::pair<QString, QByteArray>> targets_;
};
