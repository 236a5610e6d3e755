// File names are bytes; the controls hold text. A name that is not valid
// UTF-8 keeps each stray byte b as the lone surrogate U+DC00 + b, so that
// every name survives the trip into a control and back byte for byte.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>

class PathCodec {
public:
    // Valid UTF-8 as UTF-16; every byte outside a valid sequence as U+DC00 + b.
    static QString decode(QByteArrayView bytes);
    // The same text, as the window's logic holds it.
    static std::u16string decodeToUtf16(QByteArrayView bytes);
    // The inverse of decode: U+DC80..U+DCFF back to their bytes, everything
    // else as UTF-8. A surrogate that is neither paired nor an escape has no
    // UTF-8 form; it is written as its three-byte pattern.
    static QByteArray encode(QStringView text);
    // The same bytes written at `out`, which has room for three bytes for
    // each unit of the text; returns the end of what it wrote.
    static char *encodeInto(QStringView text, char *out);
    // The text as the screen shows it: each escaped byte as U+FFFD.
    static QString displayText(QStringView text);
};
