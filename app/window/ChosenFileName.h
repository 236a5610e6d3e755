// The file system's bytes of a name that a file dialog gave back. The
// dialog knows names only as text and shows every byte that is not UTF-8 as
// U+FFFD; such a name is found again by its spelling in its folder, and is
// lost when no entry, or more than one, is spelt that way.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class ChosenFileName {
public:
    // path: absolute, as the dialog gives it.
    static std::optional<QByteArray> bytes(const QString &path);

private:
    static std::optional<QByteArray> entrySpelt(const QByteArray &folder, const QString &name);
};
