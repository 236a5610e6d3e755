// The codec between file-name bytes and the list's texts: every byte string
// survives bytes -> text -> bytes, every text it gives survives
// text -> bytes -> text, valid UTF-8 reads as Qt reads it, each other byte b
// as U+DC00 + b, and the screen shows each such byte as U+FFFD.
//
// Input: the bytes of a name; the same bytes, as UTF-16LE units, are also
// taken as a text that the codec never gave, which must encode to bytes that
// then behave like any other.
#include "PropertyCheck.h"
#include "pathtext/PathCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

bool within(uint8_t byte, uint8_t low, uint8_t high) {
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence at bytes[at], or 0, by the
// table of well-formed byte sequences in the Unicode standard: the lead byte
// fixes the range of the second byte; every later byte is 80..BF.
qsizetype wellFormedLength(const QByteArray &bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) {
        return at + i < bytes.size() ? static_cast<uint8_t>(bytes[at + i]) : uint8_t{0};
    };
    const uint8_t lead = byte(0);
    qsizetype length = 0;
    uint8_t secondLow = 0x80, secondHigh = 0xBF;
    if (lead <= 0x7F) {
        return 1;
    } else if (within(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (within(lead, 0xE0, 0xEF)) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (within(lead, 0xF0, 0xF4)) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > bytes.size() || !within(byte(1), secondLow, secondHigh)) {
        return 0;
    }
    for (qsizetype i = 2; i < length; ++i) {
        if (!within(byte(i), 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

// What decode must give, and which of its units stand for single bytes:
// each run of well-formed sequences as Qt decodes it, every other byte b as
// U+DC00 + b. A leading byte order mark is a character of the name here,
// where QString::fromUtf8 would drop it and lose its bytes.
struct Expected {
    QString text;
    std::vector<bool> escaped;
};

Expected expectedDecoding(const QByteArray &bytes) {
    Expected expected;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = at;
        while (end < bytes.size()) {
            const qsizetype length = wellFormedLength(bytes, end);
            if (length == 0) {
                break;
            }
            end += length;
        }
        if (end > at) {
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                            QStringConverter::Flag::Stateless);
            const QString run = utf8(bytes.mid(at, end - at));
            expected.text += run;
            expected.escaped.insert(expected.escaped.end(), run.size(), false);
            at = end;
        } else {
            expected.text += QChar(static_cast<char16_t>(0xDC00 + static_cast<uint8_t>(bytes[at])));
            expected.escaped.push_back(true);
            ++at;
        }
    }
    return expected;
}

void checkBytes(const QByteArray &bytes) {
    const QString text = PathCodec::decode(bytes);
    const Expected expected = expectedDecoding(bytes);
    PROPERTY(text == expected.text);
    PROPERTY(PathCodec::encode(text) == bytes);
    PROPERTY(PathCodec::decode(PathCodec::encode(text)) == text);

    const QString shown = PathCodec::displayText(text);
    PROPERTY(shown.size() == text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        PROPERTY(shown[i] == (expected.escaped[i] ? QChar(0xFFFD) : text[i]));
    }
}

// A text from anywhere (typed, pasted) has bytes too; a well-formed one has
// its UTF-8 bytes and comes back unchanged.
void checkText(const QString &text) {
    const QByteArray bytes = PathCodec::encode(text);
    if (!text.isValidUtf16()) {
        return;
    }
    PROPERTY(bytes == text.toUtf8());
    PROPERTY(PathCodec::decode(bytes) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkBytes(bytes);
    QString text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        text += QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    }
    checkText(text);
    checkBytes(PathCodec::encode(text));
    return 0;
}
