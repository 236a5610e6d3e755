// The local files of a dropped text/uri-list. Every path the parser gives
// must come from one line of the list that is a well-formed file: URI on
// this machine, must be exactly that URI's percent-decoded bytes, and must
// come back unchanged through the URI that fileUri makes of it.
//
// Input: the raw bytes of a list, as a drag source hands them over; the same
// bytes after a slash are also taken as the bytes of a path for fileUri.
#include "PropertyCheck.h"
#include "pathtext/PathCodec.h"
#include "pathtext/UriList.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString kHostName = QStringLiteral("ravelox-box");

using Paths = std::vector<std::u16string>;

Paths pathsOf(const QByteArray &list) {
    return UriList::localFilePaths(list, kHostName);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
        return (c | 0x20) - 'a' + 10;
    }
    return -1;
}

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

QByteArray withoutSurroundingBlanks(QByteArray line) {
    const QByteArray blanks(" \t\r");
    while (!line.isEmpty() && blanks.contains(line.front())) {
        line.remove(0, 1);
    }
    while (!line.isEmpty() && blanks.contains(line.back())) {
        line.chop(1);
    }
    return line;
}

bool isLocalHost(const QByteArray &host) {
    const QByteArray lower = host.toLower();
    return lower.isEmpty() || lower == "localhost" || lower == kHostName.toUtf8();
}

// The bytes that a line names, when it is a well-formed file: URI of a
// local file: an absolute path after "file:" or after "file://" and a local
// host, with no fragment, no raw control characters, and escapes of two hex
// digits each that give neither a NUL nor a slash, of at most the longest
// path's length once decoded. Spaces and tabs around the URI, and the CR of
// a CR LF ending, do not belong to it; nor does a NUL that ends the list.
std::optional<QByteArray> namedBytes(QByteArray listLine, bool lastLine) {
    if (lastLine && listLine.endsWith('\0')) {
        listLine.chop(1);
    }
    const QByteArray line = withoutSurroundingBlanks(listLine);
    if (!line.toLower().startsWith("file:")) {
        return std::nullopt;
    }
    QByteArray rest = line.mid(5);
    if (rest.startsWith("//")) {
        const qsizetype pathStart = rest.indexOf('/', 2);
        if (pathStart < 0 || !isLocalHost(rest.mid(2, pathStart - 2))) {
            return std::nullopt;
        }
        rest = rest.mid(pathStart);
    }
    if (!rest.startsWith('/')) {
        return std::nullopt;
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const auto c = static_cast<uint8_t>(rest[i]);
        if (c < 0x20 || c == 0x7F || c == '#') {
            return std::nullopt;
        }
        if (c != '%') {
            bytes.append(static_cast<char>(c));
            continue;
        }
        const int high = i + 1 < rest.size() ? hexDigit(rest[i + 1]) : -1;
        const int low = i + 2 < rest.size() ? hexDigit(rest[i + 2]) : -1;
        if (high < 0 || low < 0 || high * 16 + low == 0 || high * 16 + low == '/') {
            return std::nullopt;
        }
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    if (bytes.size() > UriList::kLongestPath) {
        return std::nullopt;
    }
    return bytes;
}

// A URI made of characters that stand for themselves and escapes.
bool isPlainUri(const QByteArray &uri) {
    for (qsizetype i = 0; i < uri.size(); ++i) {
        const char c = uri[i];
        if (c == '%') {
            PROPERTY(i + 2 < uri.size() && hexDigit(uri[i + 1]) >= 0 && hexDigit(uri[i + 2]) >= 0);
        } else if (!isAsciiLetterOrDigit(c) && !QByteArray("-._~/:").contains(c)) {
            return false;
        }
    }
    return true;
}

// fileUri(path) is read back as the path alone, from this host under any of
// its names, with either line ending; from another host it is no local file.
void checkFileUri(const std::u16string &path) {
    const QByteArray uri = UriList::fileUri(path);
    PROPERTY(uri.startsWith("file:///") && isPlainUri(uri));
    const QByteArray onPath = uri.mid(7);
    PROPERTY(pathsOf(uri) == Paths{path});
    PROPERTY(pathsOf("# a comment\r\n" + uri + "\r\n") == Paths{path});
    PROPERTY(pathsOf("file://localhost" + onPath + "\n") == Paths{path});
    PROPERTY(pathsOf("file://" + kHostName.toUpper().toUtf8() + onPath) == Paths{path});
    PROPERTY(pathsOf("file://otherhost" + onPath).empty());
}

void checkList(const QByteArray &list) {
    const Paths paths = pathsOf(list);

    // Line by line: every path comes from one line, in list order, and each
    // line gives a path only if it names a local file, and then its bytes.
    Paths fromLines;
    const QByteArrayList lines = list.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const bool last = i + 1 == lines.size();
        // A NUL is no part of the list only at its very end.
        const Paths ofLine = pathsOf(last || !line.endsWith('\0') ? line : line + "\n");
        PROPERTY(ofLine.size() <= 1);
        if (ofLine.empty()) {
            continue;
        }
        const std::optional<QByteArray> named = namedBytes(line, last);
        PROPERTY(named.has_value());
        PROPERTY(PathCodec::encode(QStringView(ofLine.front())) == *named);
        fromLines.push_back(ofLine.front());
    }
    PROPERTY(paths == fromLines);

    for (const auto &path : paths) {
        checkFileUri(path);
    }
}

// Any absolute path without a NUL that the system could take has a URI,
// whatever its bytes; a longer one has none.
void checkPathBytes(const QByteArray &input) {
    QByteArray bytes = "/" + input;
    bytes.replace('\0', "");
    const std::u16string path = PathCodec::decode(bytes).toStdU16String();
    if (bytes.size() > UriList::kLongestPath) {
        PROPERTY(UriList::fileUri(path).isEmpty());
        return;
    }
    checkFileUri(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkList(input);
    checkPathBytes(input);
    return 0;
}
