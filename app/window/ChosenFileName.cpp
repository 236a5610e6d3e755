/*
 * Turns a dialog's path text into the bytes that name the file on disk. A path without U+FFFD is
 * simply encoded; otherwise bytes() walks it from the root, and entrySpelt() searches the folder
 * built so far for the real bytes of a name, so each folder must be resolved before the name after
 * it.
 */
#include "ChosenFileName.h"

#include <QFile>
#include <QStringList>

#include <dirent.h>

#include <cstring>
#include <memory>

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

struct DirCloser {
    void operator()(DIR *dir) const { ::closedir(dir); }
};

} // namespace

std::optional<QByteArray> ChosenFileName::bytes(const QString &path) {
    if (!path.startsWith(u'/')) {
        return std::nullopt;
    }
    if (!path.contains(kReplacement)) {
        return QFile::encodeName(path);
    }
    // Folder by folder: each name that the text may hide is looked up.
    QByteArray found;
    const QStringList names = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        // In "/a/b" the folder is "/" for a and "/a" for b.
        const QByteArray folder = found.isEmpty() ? QByteArray("/") : found;
        QByteArray entry;
        if (name.contains(kReplacement)) {
            const auto spelt = entrySpelt(folder, name);
            if (!spelt) {
                return std::nullopt;
            }
            entry = *spelt;
        } else {
            entry = QFile::encodeName(name);
        }
        found += '/';
        found += entry;
    }
    // The split dropped empty parts, and with them a closing slash, so it is put back.
    if (path.endsWith(u'/')) {
        found += '/';
    }
    return found.isEmpty() ? QByteArray("/") : found;
}

// The one entry of folder that the dialog spells as name.
std::optional<QByteArray> ChosenFileName::entrySpelt(const QByteArray &folder,
                                                     const QString &name) {
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.constData()));
    if (!dir) {
        return std::nullopt;
    }
    std::optional<QByteArray> match;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray bytes(entry->d_name, static_cast<qsizetype>(std::strlen(entry->d_name)));
        if (QFile::decodeName(bytes) != name) {
            continue;
        }
        // With a second match the text cannot tell the two entries apart, and picking one could
        // name the wrong file.
        if (match) {
            return std::nullopt;
        }
        match = bytes;
    }
    return match;
}
