/*
 * Swaps control characters and line or paragraph separators for visible marks in a copy of the
 * text. Each mark replaces one UTF-16 unit with one, so the length and all positions stay the
 * same.
 */
#include "window/list/ControlPictures.h"

namespace ControlPictures {

namespace {

constexpr char16_t kNewline = 0x2424;
constexpr char16_t kPicturesBase = 0x2400;
constexpr char16_t kDelete = 0x2421;
constexpr char16_t kNoPicture = 0x2426;

// 0 for a character that shows as itself.
char16_t pictureOf(char16_t unit) {
    if (unit == u'\n' || unit == 0x2028 || unit == 0x2029) {
        return kNewline;
    }
    if (unit < 0x20) {
        // The marks follow the order of the codes: a tab, 0x09, gives 0x2409. The newline has been
        // answered above.
        return static_cast<char16_t>(kPicturesBase + unit);
    }
    if (unit == 0x7F) {
        return kDelete;
    }
    if (unit >= 0x80 && unit <= 0x9F) {
        return kNoPicture;
    }
    return 0;
}

} // namespace

QString shown(const QString &text) {
    QString marked = text;
    for (QChar &character : marked) {
        if (const char16_t picture = pictureOf(character.unicode())) {
            character = QChar(picture);
        }
    }
    return marked;
}

} // namespace ControlPictures
