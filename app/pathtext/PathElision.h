// Shortens a path that is too wide for its row in the middle, at folder
// boundaries, so that the file name stays whole at the end:
// "/home/…/raw/part-001.mp4". Widths come from a measure, so the same rule
// serves any font.
#pragma once

#include <QString>

#include <functional>

class PathElision {
public:
    using Measure = std::function<int(const QString &)>;

    static inline const QString kEllipsis = QStringLiteral("…");

    // The text itself when it fits. Otherwise the file name with as many
    // whole folders as fit, taken in turn from the start and from the end
    // around one ellipsis. A file name too long for that keeps its end.
    static QString elide(const QString &text, int width, const Measure &measure);

private:
    static QString keepEnd(const QString &text, int width, const Measure &measure);
};
