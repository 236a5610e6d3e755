#include "window/list/ControlPictures.h"

#include <optional>

namespace ControlPictures {

namespace {

constexpr char16_t kNewline = 0x2424;
constexpr char16_t kPicturesBase = 0x2400;
constexpr char16_t kDelete = 0x2421;

// 0 for a character that has no picture.
char16_t pictureOf(char32_t code) {
    if (code == u'\n' || code == 0x2028 || code == 0x2029) {
        return kNewline;
    }
    if (code < 0x20) {
        return static_cast<char16_t>(kPicturesBase + code);
    }
    if (code == 0x7F) {
        return kDelete;
    }
    return 0;
}

bool showsAsCodePoint(char32_t code) {
    return (code >= 0x80 && code <= 0x9F) || QChar::category(code) == QChar::Other_Format;
}

// The code point at `at`, a surrogate pair read as one.
char32_t codePointAt(const QString &text, qsizetype at) {
    const QChar unit = text[at];
    if (unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(unit, text[at + 1]);
    }
    return unit.unicode();
}

} // namespace

QString shown(const QString &text) {
    // Most names have nothing to mark: they come back shared, not copied.
    std::optional<QString> marked;
    for (qsizetype at = 0; at < text.size();) {
        const char32_t code = codePointAt(text, at);
        const qsizetype units = QChar::requiresSurrogates(code) ? 2 : 1;
        const char16_t picture = pictureOf(code);
        if (picture != 0 || showsAsCodePoint(code)) {
            if (!marked) {
                marked = text.first(at);
            }
            if (picture != 0) {
                *marked += QChar(picture);
            } else {
                *marked += QStringLiteral("<U+%1>").arg(
                    QString::number(code, 16).toUpper().rightJustified(4, u'0'));
            }
        } else if (marked) {
            *marked += QStringView(text).sliced(at, units);
        }
        at += units;
    }
    return marked ? *marked : text;
}

} // namespace ControlPictures
