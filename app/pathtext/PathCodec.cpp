#include "pathtext/PathCodec.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kReplacement = 0xFFFD;

// Outside a surrogate pair, U+DC80..U+DCFF stands for the bytes 0x80..0xFF.
bool isEscapedByte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence that starts at bytes[at] and its code
// point, or 0 when no valid sequence starts there. Overlong forms, encoded
// surrogates and code points above U+10FFFF are not valid.
int validSequence(QByteArrayView bytes, qsizetype at, char32_t &codePoint) {
    const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(bytes[at + i]); };
    const std::uint8_t lead = byte(0);
    const qsizetype left = bytes.size() - at;
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (left < length) {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(byte(i))) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Writes the code point's UTF-8 form at out and gives the end.
char *putUtf8(char *out, char32_t codePoint) {
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// Decodes bytes into out, which has room for one unit per byte, and gives
// the number of units written.
qsizetype decodeInto(QByteArrayView bytes, char16_t *out) {
    char16_t *const begin = out;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[at]);
        if (lead < 0x80) {
            *out++ = lead;
            ++at;
            continue;
        }
        char32_t codePoint = 0;
        const int length = validSequence(bytes, at, codePoint);
        if (length == 0) {
            *out++ = static_cast<char16_t>(kEscapeBase + lead);
            ++at;
        } else if (codePoint >= 0x10000) {
            *out++ = QChar::highSurrogate(codePoint);
            *out++ = QChar::lowSurrogate(codePoint);
            at += length;
        } else {
            *out++ = static_cast<char16_t>(codePoint);
            at += length;
        }
    }
    return out - begin;
}

// ASCII units to bytes; the two never overlap, which lets the compiler
// vectorise the loop.
void narrow(const char16_t *__restrict units, qsizetype count, char *__restrict out) {
    for (qsizetype i = 0; i < count; ++i) {
        out[i] = static_cast<char>(units[i]);
    }
}

} // namespace

// A drop brings thousands of paths, so both directions write straight into
// a buffer of the greatest size they can need and cut it to size after.
QString PathCodec::decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    text.truncate(decodeInto(bytes, reinterpret_cast<char16_t *>(text.data())));
    return text;
}

std::u16string PathCodec::decodeToUtf16(QByteArrayView bytes) {
    std::u16string text(static_cast<std::size_t>(bytes.size()), u'\0');
    text.resize(static_cast<std::size_t>(decodeInto(bytes, text.data())));
    return text;
}

QByteArray PathCodec::encode(QStringView text) {
    QByteArray bytes(text.size() * 3, Qt::Uninitialized);
    bytes.truncate(encodeInto(text, bytes.data()) - bytes.data());
    return bytes;
}

char *PathCodec::encodeInto(QStringView text, char *out) {
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    // Most paths are ASCII: their leading ASCII run, found four units at a
    // time, is narrowed in one vectorised loop, which a drop of thousands of
    // files shows.
    qsizetype ascii = 0;
    for (std::uint64_t four; ascii + 4 <= size; ascii += 4) {
        std::memcpy(&four, units + ascii, sizeof four);
        if ((four & 0xFF80FF80FF80FF80ULL) != 0) {
            break;
        }
    }
    while (ascii < size && units[ascii] < 0x80) {
        ++ascii;
    }
    narrow(units, ascii, out);
    out += ascii;
    for (qsizetype i = ascii; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size &&
                   QChar::isLowSurrogate(units[i + 1])) {
            out = putUtf8(out, QChar::surrogateToUcs4(unit, units[i + 1]));
            ++i;
        } else if (isEscapedByte(unit)) {
            *out++ = static_cast<char>(unit - kEscapeBase);
        } else {
            out = putUtf8(out, unit);
        }
    }
    return out;
}

QString PathCodec::displayText(QStringView text) {
    QString shown = text.toString();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t unit = shown[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < shown.size() &&
            QChar::isLowSurrogate(shown[i + 1].unicode())) {
            ++i; // a pair's low half may fall in the escapes' range
        } else if (isEscapedByte(unit)) {
            shown[i] = QChar(kReplacement);
        }
    }
    return shown;
}
