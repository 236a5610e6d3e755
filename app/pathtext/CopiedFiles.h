// The files that a file manager put on the clipboard: its
// x-special/gnome-copied-files list ("copy" or "cut", then one URI a line),
// else a text/uri-list. Plain text names no files.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <vector>

class QMimeData;

class CopiedFiles {
public:
    static inline const QString kGnomeMimeType = QStringLiteral("x-special/gnome-copied-files");

    // The local files, as list texts, in the order given: none when the
    // clipboard's file list names no local file, and no list at all when the
    // clipboard holds none (no data, or text only).
    static std::optional<std::vector<std::u16string>> paths(const QMimeData *data,
                                                            QStringView localHostName);
    // The same, and the URIs of the list that was read which name no local
    // file are added to notLocalFiles as their texts read.
    static std::optional<std::vector<std::u16string>>
    paths(const QMimeData *data, QStringView localHostName,
          std::vector<std::u16string> &notLocalFiles);

    // The local files of x-special/gnome-copied-files data: its first line
    // says "copy" or "cut", and either way the files are only read; the URIs
    // after it are read as a text/uri-list.
    static std::vector<std::u16string> gnomeListPaths(QByteArrayView copied,
                                                      QStringView localHostName);
    static std::vector<std::u16string> gnomeListPaths(QByteArrayView copied,
                                                      QStringView localHostName,
                                                      std::vector<std::u16string> &notLocalFiles);
};
