// The files that a file manager put on the clipboard: its
// x-special/gnome-copied-files list ("copy" or "cut", then one URI a line),
// else a text/uri-list. Plain text names no files.
#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

class QMimeData;

class CopiedFiles {
public:
    static inline const QString kGnomeMimeType = QStringLiteral("x-special/gnome-copied-files");

    // The local files, as list texts, in the order given; none when the
    // clipboard holds no file.
    static std::vector<std::u16string> paths(const QMimeData *data, QStringView localHostName);
};
