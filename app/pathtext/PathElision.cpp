#include "pathtext/PathElision.h"

namespace {

// Where the head may end after the one that ends at headEnd: just past the
// next slash that follows a folder name, or -1.
qsizetype nextHeadEnd(const QString &text, qsizetype headEnd) {
    qsizetype i = headEnd;
    while (i < text.size() && text[i] == u'/') {
        ++i;
    }
    const qsizetype slash = text.indexOf(u'/', i);
    return slash < 0 ? -1 : slash + 1;
}

} // namespace

QString PathElision::elide(const QString &text, int width, const Measure &measure) {
    if (measure(text) <= width) {
        return text;
    }
    const qsizetype lastSlash = text.lastIndexOf(u'/');
    if (lastSlash < 0) {
        return keepEnd(text, width, measure);
    }
    auto joined = [&](qsizetype headEnd, qsizetype tailStart) {
        return text.left(headEnd) + kEllipsis + text.mid(tailStart);
    };
    qsizetype headEnd = 0;
    qsizetype tailStart = lastSlash;
    QString best = joined(headEnd, tailStart);
    if (measure(best) > width) {
        return keepEnd(text, width, measure);
    }
    // The head and the tail never meet: that would be the whole text, which
    // does not fit.
    for (bool grew = true; grew;) {
        grew = false;
        const qsizetype head = nextHeadEnd(text, headEnd);
        if (head > 0 && head <= tailStart) {
            const QString candidate = joined(head, tailStart);
            if (measure(candidate) <= width) {
                headEnd = head;
                best = candidate;
                grew = true;
            }
        }
        const qsizetype tail = tailStart > 0 ? text.lastIndexOf(u'/', tailStart - 1) : -1;
        if (tail >= headEnd) {
            const QString candidate = joined(headEnd, tail);
            if (measure(candidate) <= width) {
                tailStart = tail;
                best = candidate;
                grew = true;
            }
        }
    }
    return best;
}

// The numbering and the extension at a name's end tell the parts apart: the
// ellipsis goes first and as much of the end follows as fits.
QString PathElision::keepEnd(const QString &text, int width, const Measure &measure) {
    auto fromIndex = [&](qsizetype start) {
        // A surrogate pair stays whole.
        if (start > 0 && start < text.size() && text[start].isLowSurrogate()) {
            ++start;
        }
        return kEllipsis + text.mid(start);
    };
    // The shortest start whose tail fits; the widths shrink as start grows.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (measure(fromIndex(middle)) <= width) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return fromIndex(low);
}
