/*
 * Turns the bytes of a URI list into local paths, and a path back into a URI. localFilePaths cuts
 * the data at line feeds; localPath then checks a line's scheme, host and path before
 * percentDecoded resolves the escapes, and a failure in either drops that line alone. fileUri goes
 * the other way and tests that PathCodec can restore the path before it writes an escape. Nothing
 * is kept between calls.
 */
#include "UriList.h"

#include "PathCodec.h"

#include <QString>

#include <optional>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The carriage return counts as blank, so lines ending in CR LF and in LF can share one split at
// LF. The result is a view into the caller's bytes.
QByteArrayView trimmed(QByteArrayView line) {
    while (!line.isEmpty() && isBlank(line.front())) {
        line = line.sliced(1);
    }
    while (!line.isEmpty() && isBlank(line.back())) {
        line.chop(1);
    }
    return line;
}

// A control character has no place in a URI, only as an escape: a raw one
// means the line is not one URI (an old Mac line end, a binary blob).
bool holdsRawControl(QByteArrayView text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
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

// The bytes of a URI's path; nothing for a bad escape, for a NUL, and for an
// escaped slash, which no file name holds.
std::optional<QByteArray> percentDecoded(QByteArrayView path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            // Both digits must lie inside the path: in "/%4" the percent sign is at 1, and 1 + 2
            // reaches the size 3.
            if (i + 2 >= path.size()) {
                return std::nullopt;
            }
            const int high = hexValue(path[i + 1]);
            const int low = hexValue(path[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // "%2F" gives 2 * 16 + 15 = 47, a slash, which once decoded would pass for a folder
            // separator.
            c = static_cast<char>(high * 16 + low);
            if (c == '/') {
                return std::nullopt;
            }
            i += 2;
        }
        if (c == '\0') {
            return std::nullopt;
        }
        bytes.append(c);
    }
    return bytes;
}

bool isLocalHost(QByteArrayView host, QStringView localHostName) {
    if (host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0) {
        return true;
    }
    // Without this test for an empty name, the comparison would have no real host name to go by.
    return !localHostName.isEmpty() &&
           QString::fromUtf8(host).compare(localHostName, Qt::CaseInsensitive) == 0;
}

// The path of one URI if it names a local file.
std::optional<QByteArray> localPath(QByteArrayView uri, QStringView localHostName) {
    constexpr QByteArrayView scheme("file:");
    if (uri.size() < scheme.size() ||
        uri.first(scheme.size()).compare(scheme, Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    QByteArrayView rest = uri.sliced(scheme.size());
    if (rest.startsWith("//")) {
        rest = rest.sliced(2);
        const qsizetype slash = rest.indexOf('/');
        if (slash < 0 || !isLocalHost(rest.first(slash), localHostName)) {
            return std::nullopt;
        }
        rest = rest.sliced(slash);
    }
    // A fragment has no meaning for a file; a literal '#' is a bad URI.
    if (!rest.startsWith('/') || rest.contains('#') || holdsRawControl(rest)) {
        return std::nullopt;
    }
    return percentDecoded(rest);
}

bool keptInUri(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::vector<std::u16string> UriList::localFilePaths(QByteArrayView uriListBytes,
                                                    QStringView localHostName) {
    std::vector<std::u16string> paths;
    qsizetype start = 0;
    while (start < uriListBytes.size()) {
        qsizetype end = uriListBytes.indexOf('\n', start);
        if (end < 0) {
            end = uriListBytes.size();
        }
        const QByteArrayView line = trimmed(uriListBytes.sliced(start, end - start));
        // After a last line without a line feed, start lands one past the size and the loop ends.
        start = end + 1;
        if (line.isEmpty() || line.front() == '#') {
            continue;
        }
        if (const auto bytes = localPath(line, localHostName)) {
            paths.push_back(PathCodec::decode(*bytes).toStdU16String());
        }
    }
    return paths;
}

QByteArray UriList::fileUri(const std::u16string &path) {
    const QByteArray bytes = PathCodec::encode(QStringView(path));
    // Decoding the bytes again catches text that the encoding does not carry unchanged.
    if (!bytes.startsWith('/') || bytes.contains('\0') ||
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
            // Where char is signed, a byte above 0x7F would give a negative index without the
            // cast. 0xC3 gives 12 and 3, written "%C3".
            const auto byte = static_cast<unsigned char>(c);
            uri.append('%').append(kHex[byte >> 4]).append(kHex[byte & 0x0F]);
        }
    }
    return uri;
}
