#include "UriList.h"

#include "PathCodec.h"

#include <QString>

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

// The bytes of a URI's path into bytes (whose capacity is reused from one
// URI to the next); false for a bad escape, for a NUL, and for an escaped
// slash, which no file name holds.
bool percentDecode(QByteArrayView path, QByteArray &bytes) {
    bytes.resize(path.size());
    char *out = bytes.data();
    const char *in = path.data();
    const char *const end = in + path.size();
    while (in != end) {
        char c = *in++;
        if (c == '%') {
            if (end - in < 2) {
                return false;
            }
            const int high = hexValue(in[0]);
            const int low = hexValue(in[1]);
            if (high < 0 || low < 0) {
                return false;
            }
            c = static_cast<char>(high * 16 + low);
            if (c == '/') {
                return false;
            }
            in += 2;
        }
        if (c == '\0') {
            return false;
        }
        *out++ = c;
    }
    bytes.truncate(out - bytes.data());
    return true;
}

bool isLocalHost(QByteArrayView host, QStringView localHostName) {
    if (host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0) {
        return true;
    }
    return !localHostName.isEmpty() &&
           QString::fromUtf8(host).compare(localHostName, Qt::CaseInsensitive) == 0;
}

// The percent-encoded path of one URI if it names a local file.
std::optional<QByteArrayView> localPath(QByteArrayView uri, QStringView localHostName) {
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
    return rest;
}

bool keptInUri(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::vector<std::u16string> UriList::localFilePaths(QByteArrayView uriListBytes,
                                                    QStringView localHostName) {
    std::vector<std::u16string> paths;
    QByteArray bytes;
    qsizetype start = 0;
    while (start < uriListBytes.size()) {
        qsizetype end = uriListBytes.indexOf('\n', start);
        if (end < 0) {
            end = uriListBytes.size();
        }
        const QByteArrayView line = trimmed(uriListBytes.sliced(start, end - start));
        start = end + 1;
        if (line.isEmpty() || line.front() == '#') {
            continue;
        }
        const auto path = localPath(line, localHostName);
        if (path && percentDecode(*path, bytes)) {
            paths.push_back(PathCodec::decodeToUtf16(bytes));
        }
    }
    return paths;
}

QByteArray UriList::fileUri(const std::u16string &path) {
    const QByteArray bytes = PathCodec::encode(QStringView(path));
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
            const auto byte = static_cast<unsigned char>(c);
            uri.append('%').append(kHex[byte >> 4]).append(kHex[byte & 0x0F]);
        }
    }
    return uri;
}
