#include "pathtext/UriList.h"

#include "pathtext/PathCodec.h"

#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

QByteArrayView trimmed(QByteArrayView line) {
    while (!line.isEmpty() && isBlank(line.front())) {
        line = line.sliced(1);
    }
    while (!line.isEmpty() && isBlank(line.back())) {
        line.chop(1);
    }
    return line;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// How many of the eight bytes of `word`, in the order they lie in memory,
// come before the first that needs more than a copy: a '%', a '#', a
// control character or DEL, or a byte from 0x80 on. Each test marks every
// matching byte and perhaps bytes after one, never a byte before: the lowest
// mark is the first match.
int plainBytesIn(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighBits; };
    const std::uint64_t marks = (word & kHighBits) | ((word - kOnes * 0x20) & ~word & kHighBits) |
                                zeroBytes(word ^ (kOnes * '%')) | zeroBytes(word ^ (kOnes * '#')) |
                                zeroBytes(word ^ (kOnes * 0x7F));
    if (marks == 0) {
        return 8;
    }
    if constexpr (std::endian::native == std::endian::little) {
        return std::countr_zero(marks) / 8;
    } else {
        return 0; // the byte-by-byte step finds it
    }
}

// One byte of a URI's path, an escape decoded, from `in` on. False for a bad
// escape, for a NUL, for an escaped slash, which no file name holds, for a
// raw control character, which has no place in a URI (an old Mac line end, a
// binary blob), and for a raw '#': a fragment has no meaning for a file.
bool takeByte(const char *&in, const char *end, unsigned char &byte) {
    byte = static_cast<unsigned char>(*in++);
    if (byte == '%') {
        if (end - in < 2) {
            return false;
        }
        const int high = hexValue(in[0]);
        const int low = hexValue(in[1]);
        if (high < 0 || low < 0) {
            return false;
        }
        byte = static_cast<unsigned char>(high * 16 + low);
        in += 2;
        return byte != '/' && byte != '\0';
    }
    return byte >= 0x20 && byte != 0x7F && byte != '#';
}

// The bytes of a URI's path into bytes (whose capacity is reused from one
// URI to the next), in one pass that takes plain bytes eight at a time: a
// drop brings thousands of paths. False where takeByte refuses a byte.
// `ascii` tells whether every byte is below 0x80.
bool percentDecode(QByteArrayView path, QByteArray &bytes, bool &ascii) {
    bytes.resize(path.size());
    char *out = bytes.data();
    const char *in = path.data();
    const char *const end = in + path.size();
    unsigned char seen = 0;
    while (in != end) {
        if (end - in >= 8) {
            // Decoding never lengthens: out is never ahead of in, and has
            // room for the eight bytes however many of them are kept.
            std::uint64_t word;
            std::memcpy(&word, in, 8);
            std::memcpy(out, in, 8);
            const int plain = plainBytesIn(word);
            in += plain;
            out += plain;
            if (plain == 8) {
                continue;
            }
        }
        unsigned char byte = 0;
        if (!takeByte(in, end, byte)) {
            return false;
        }
        seen |= byte;
        *out++ = static_cast<char>(byte);
    }
    bytes.truncate(out - bytes.data());
    ascii = seen < 0x80;
    return true;
}

// Sixteen bytes, and the same widened to UTF-16 units: vectors that the
// compiler keeps in SIMD registers on every target.
using SixteenBytes = unsigned char __attribute__((vector_size(16)));
using SixteenUnits = char16_t __attribute__((vector_size(32)));

// The common case in one pass: a path whose bytes, escapes decoded, are all
// ASCII is written straight into text, a unit per byte, which is its UTF-16;
// sixteen plain bytes at a time are checked and widened at once. False for
// any other path, which percentDecode then decodes or refuses.
bool decodeAsciiPath(QByteArrayView path, std::u16string &text) {
    text.resize(static_cast<std::size_t>(path.size()));
    char16_t *out = text.data();
    const char *in = path.data();
    const char *const end = in + path.size();
    while (in != end) {
        // The last bytes of a path without escapes so far, where units and
        // bytes still lie at the same places, are taken as the last sixteen,
        // some of them written again as they were.
        const bool lastBlock =
            end - in < 16 && path.size() >= 16 && out - text.data() == in - path.data();
        const char *const block = lastBlock ? end - 16 : in;
        if (end - block >= 16) {
            SixteenBytes bytes;
            std::memcpy(&bytes, block, sizeof bytes);
            const auto special = (bytes < 0x20) | (bytes >= 0x7F) | (bytes == '%') | (bytes == '#');
            std::uint64_t halves[2];
            std::memcpy(halves, &special, sizeof halves);
            if ((halves[0] | halves[1]) == 0) {
                // Decoding never lengthens: out is never ahead of in.
                const SixteenUnits units = __builtin_convertvector(bytes, SixteenUnits);
                out -= in - block;
                std::memcpy(out, &units, sizeof units);
                in = block + 16;
                out += 16;
                continue;
            }
        }
        unsigned char byte = 0;
        if (!takeByte(in, end, byte) || byte >= 0x80) {
            return false;
        }
        *out++ = byte;
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return true;
}

bool isLocalHost(QByteArrayView host, QStringView localHostName) {
    if (host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0) {
        return true;
    }
    return !localHostName.isEmpty() &&
           QString::fromUtf8(host).compare(localHostName, Qt::CaseInsensitive) == 0;
}

// "file:" in any case of its letters.
bool startsWithFileScheme(QByteArrayView uri) {
    constexpr char kLetters[] = "file";
    if (uri.size() < 5 || uri[4] != ':') {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        // Only the letter's two cases are the same with the 0x20 bit set.
        if ((uri[i] | 0x20) != kLetters[i]) {
            return false;
        }
    }
    return true;
}

// The percent-encoded path of one URI if it names a local file.
std::optional<QByteArrayView> localPath(QByteArrayView uri, QStringView localHostName) {
    if (!startsWithFileScheme(uri)) {
        return std::nullopt;
    }
    QByteArrayView rest = uri.sliced(5);
    // memchr and plain compares: Qt's searches cost a drop of thousands of
    // URIs more than the decoding of their paths.
    if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
        rest = rest.sliced(2);
        const auto *slash = static_cast<const char *>(
            std::memchr(rest.data(), '/', static_cast<std::size_t>(rest.size())));
        if (slash == nullptr || !isLocalHost(rest.first(slash - rest.data()), localHostName)) {
            return std::nullopt;
        }
        rest = rest.sliced(slash - rest.data());
    }
    if (rest.isEmpty() || rest[0] != '/') {
        return std::nullopt;
    }
    return rest;
}

bool keptInUri(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::vector<std::u16string> UriList::localFilePaths(QByteArrayView uriListBytes,
                                                    QStringView localHostName) {
    std::vector<std::u16string> notLocalFiles;
    return localFilePaths(uriListBytes, localHostName, notLocalFiles);
}

std::vector<std::u16string> UriList::localFilePaths(QByteArrayView uriListBytes,
                                                    QStringView localHostName,
                                                    std::vector<std::u16string> &notLocalFiles) {
    std::vector<std::u16string> paths;
    QByteArray bytes;
    std::u16string text;
    // Some sources end the data with the NUL of a C string.
    if (uriListBytes.endsWith('\0')) {
        uriListBytes.chop(1);
    }
    qsizetype start = 0;
    while (start < uriListBytes.size()) {
        const auto *newline = static_cast<const char *>(
            std::memchr(uriListBytes.data() + start, '\n',
                        static_cast<std::size_t>(uriListBytes.size() - start)));
        const qsizetype end =
            newline == nullptr ? uriListBytes.size() : newline - uriListBytes.data();
        const QByteArrayView line = trimmed(uriListBytes.sliced(start, end - start));
        start = end + 1;
        if (line.isEmpty() || line.front() == '#') {
            continue;
        }
        const auto path = localPath(line, localHostName);
        // A path that no file can have is skipped before it is decoded: an
        // escape gives one byte of three.
        if (path && path->size() <= 3 * kLongestPath && decodeAsciiPath(*path, text) &&
            text.size() <= static_cast<std::size_t>(kLongestPath)) {
            paths.push_back(std::move(text));
            continue;
        }
        bool ascii = false;
        if (!path || path->size() > 3 * kLongestPath || !percentDecode(*path, bytes, ascii) ||
            bytes.size() > kLongestPath) {
            notLocalFiles.push_back(QString::fromUtf8(line).toStdU16String());
            continue;
        }
        // ASCII is its own UTF-16, a unit per byte.
        paths.push_back(ascii ? std::u16string(bytes.cbegin(), bytes.cend())
                              : PathCodec::decodeToUtf16(bytes));
    }
    return paths;
}

QByteArray UriList::fileUri(const std::u16string &path) {
    const QByteArray bytes = PathCodec::encode(QStringView(path));
    if (!bytes.startsWith('/') || bytes.size() > kLongestPath || bytes.contains('\0') ||
        PathCodec::decode(bytes) != QStringView(path)) {
        return {};
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray uri("file://");
    uri.reserve(uri.size() + bytes.size() * 3);
    for (const char c : bytes) {
        if (keptInUri(c)) {
            uri.append(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            uri.append('%').append(kHex[byte >> 4]).append(kHex[byte & 0x0F]);
        }
    }
    return uri;
}
