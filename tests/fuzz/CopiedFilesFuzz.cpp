// The files a file manager put on the clipboard. Two inputs in one:
//
// - The raw bytes, as x-special/gnome-copied-files data and as a
//   text/uri-list, alone and together: every path must come from the URI
//   lines after the action line, as the URI list reader reads them, and
//   none can hold more than the data did.
// - A list built from the bytes: the first byte chooses the action, the
//   line ends, the final line end and NUL and the format; the rest, split at
//   its NULs, gives the bytes of paths, each made into a well-formed local
//   file URI among lines that name no local file. Every path must come back
//   as its exact bytes, in order, and nothing else.
#include "ClipboardBytes.h"
#include "PropertyCheck.h"
#include "pathtext/CopiedFiles.h"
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

std::optional<Paths> clipboardPaths(const QList<std::pair<QString, QByteArray>> &formats) {
    ClipboardBytes data;
    for (const auto &[format, bytes] : formats) {
        data.put(format, bytes);
    }
    return CopiedFiles::paths(&data, kHostName);
}

// What the paths hold is no more than the data: every UTF-16 unit of a path
// comes from at least one byte of it.
void checkBounded(const Paths &paths, const QByteArray &data) {
    qsizetype units = 0;
    for (const auto &path : paths) {
        PROPERTY(!path.empty() && path.front() == u'/');
        PROPERTY(PathCodec::encode(QStringView(path)).size() <= UriList::kLongestPath);
        units += qsizetype(path.size());
    }
    PROPERTY(units <= data.size());
}

void checkRaw(const QByteArray &input) {
    const Paths asUriList = UriList::localFilePaths(input, kHostName);
    const Paths asGnome = CopiedFiles::gnomeListPaths(input, kHostName);
    const qsizetype actionEnd = input.indexOf('\n');
    PROPERTY(
        asGnome ==
        (actionEnd < 0 ? Paths{} : UriList::localFilePaths(input.mid(actionEnd + 1), kHostName)));
    checkBounded(asUriList, input);
    checkBounded(asGnome, input);

    PROPERTY(clipboardPaths({{UriList::kMimeType, input}}) == asUriList);
    PROPERTY(clipboardPaths({{CopiedFiles::kGnomeMimeType, input}}) == asGnome);
    // The gnome list answers; the uri-list only when it names no local file.
    const std::optional<Paths> both = clipboardPaths(
        {{CopiedFiles::kGnomeMimeType, input}, {UriList::kMimeType, "file:///fallback\r\n"}});
    PROPERTY(both == (asGnome.empty() ? Paths{u"/fallback"} : asGnome));
    PROPERTY(clipboardPaths({{QStringLiteral("text/plain"), input}}) == std::nullopt);
}

void checkBuilt(const QByteArray &input) {
    if (input.isEmpty()) {
        return;
    }
    const auto choice = static_cast<uint8_t>(input[0]);
    const bool gnome = (choice & 1) != 0;
    const QByteArray end = (choice & 2) != 0 ? "\r\n" : "\n";
    const QByteArray finals[] = {"", "\n", "\r\n", "\n"};
    const QByteArray final = finals[(choice >> 2) & 3];
    const bool nul = (choice & 16) != 0;
    const QByteArray action = (choice & 32) != 0 ? "cut" : "copy";
    const bool withNoise = (choice & 64) != 0;

    QByteArrayList expected;
    QByteArrayList lines;
    for (const QByteArray &piece : input.mid(1).split('\0')) {
        const QByteArray bytes = "/" + piece.left(UriList::kLongestPath - 1);
        const std::u16string path = PathCodec::decodeToUtf16(bytes);
        const QByteArray uri = UriList::fileUri(path);
        PROPERTY(!uri.isEmpty());
        if (withNoise) {
            // Lines that name no local file, around each that does.
            lines.append("# " + piece.left(16).replace('\n', ' ').replace('\r', ' '));
            lines.append("file://otherhost" + uri.mid(7));
        }
        lines.append(uri);
        expected.append(bytes);
    }
    QByteArray data = lines.join(end) + final;
    if (gnome) {
        data.prepend(action + end);
    }
    if (nul) {
        data.append('\0');
    }
    const std::optional<Paths> paths =
        clipboardPaths({{gnome ? CopiedFiles::kGnomeMimeType : UriList::kMimeType, data}});
    PROPERTY(paths.has_value());
    QByteArrayList pathBytes;
    for (const auto &path : *paths) {
        pathBytes.append(PathCodec::encode(QStringView(path)));
    }
    PROPERTY(pathBytes == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkRaw(input);
    checkBuilt(input);
    return 0;
}
