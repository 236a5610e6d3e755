#include "filesystem/WholeFileFormat.h"

#include "filesystem/FileHead.h"
#include "pathtext/PathCodec.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

struct Format {
    const char *name;
    // Up to the first empty one.
    std::array<std::string_view, 9> extensions;
};

// MP4 and MOV, Matroska and WebM share their headers: the extension names
// them apart.
constexpr std::array kFormats{
    Format{"MP4", {"mp4", "m4v", "m4a", "3gp", "3g2"}},
    Format{"MOV", {"mov"}},
    Format{"Matroska", {"mkv", "mka", "mk3d"}},
    Format{"WebM", {"webm"}},
    Format{"PDF", {"pdf"}},
    Format{"PNG", {"png"}},
    Format{"JPEG", {"jpg", "jpeg", "jpe", "jfif"}},
    Format{"GIF", {"gif"}},
    Format{"ZIP", {"zip", "jar", "docx", "xlsx", "pptx", "odt", "ods", "odp", "epub"}},
    Format{"7z", {"7z"}},
    Format{"RAR", {"rar"}},
    Format{"WAV", {"wav"}},
    Format{"AVI", {"avi"}},
};

// The longest extension of the table.
constexpr qsizetype kLongestExtension = 4;
constexpr bool extensionsFit() {
    for (std::size_t f = 0; f < kFormats.size(); ++f) {
        for (std::size_t e = 0; e < kFormats[f].extensions.size(); ++e) {
            if (kFormats[f].extensions[e].size() > static_cast<std::size_t>(kLongestExtension)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(extensionsFit());

// The text after the name's last full stop, where it is at most `longest`
// units long, read from the end; empty for a longer one and where the name
// has none after a name of its own ("/x/.mp4", "/x.mp4/a").
QStringView shortExtensionOf(QStringView fileName, qsizetype longest) {
    const qsizetype size = fileName.size();
    for (qsizetype dot = size - 1; dot >= 0 && dot >= size - 1 - longest; --dot) {
        if (fileName[dot] == u'/') {
            return {};
        }
        if (fileName[dot] == u'.') {
            return dot >= 1 && fileName[dot - 1] != u'/' ? fileName.sliced(dot + 1) : QStringView();
        }
    }
    return {};
}

// An ASCII extension of at most kLongestExtension bytes as one number: its
// bytes and its length.
constexpr std::uint64_t packed(std::string_view extension) {
    std::uint64_t key = extension.size();
    for (const char c : extension) {
        key = key << 8 | static_cast<unsigned char>(c);
    }
    return key;
}

// The table's extensions packed, each format's in its row.
constexpr auto kPackedExtensions = [] {
    std::array<std::array<std::uint64_t, 9>, kFormats.size()> keys{};
    for (std::size_t f = 0; f < kFormats.size(); ++f) {
        for (std::size_t e = 0; e < kFormats[f].extensions.size(); ++e) {
            const std::string_view &known = kFormats[f].extensions[e];
            if (known.empty()) {
                break;
            }
            keys[f][e] = packed(std::string_view(known.data(), known.size()));
        }
    }
    return keys;
}();

// Every input's name is asked: an ASCII extension is compared in lower
// case as one number, any other as Qt folds it, which folds more than
// ASCII's cases.
const Format *formatNamed(QStringView fileName) {
    const QStringView extension = shortExtensionOf(fileName, kLongestExtension);
    if (extension.isEmpty()) {
        return nullptr;
    }
    char lower[kLongestExtension];
    bool ascii = true;
    for (qsizetype i = 0; i < extension.size(); ++i) {
        const char16_t unit = extension[i].unicode();
        ascii = ascii && unit < 0x80;
        lower[i] = unit >= u'A' && unit <= u'Z' ? static_cast<char>(unit - u'A' + u'a')
                                                : static_cast<char>(unit);
    }
    const std::uint64_t asciiKey =
        packed(std::string_view(lower, static_cast<std::size_t>(extension.size())));
    for (std::size_t f = 0; f < kFormats.size(); ++f) {
        for (std::size_t e = 0; e < kFormats[f].extensions.size(); ++e) {
            const std::string_view known = kFormats[f].extensions[e];
            if (known.empty()) {
                break;
            }
            if (ascii ? asciiKey == kPackedExtensions[f][e]
                      : extension.compare(
                            QLatin1StringView(known.data(), static_cast<qsizetype>(known.size())),
                            Qt::CaseInsensitive) == 0) {
                return &kFormats[f];
            }
        }
    }
    return nullptr;
}

// The family a header belongs to, by its signature.
const char *signatureFamily(QByteArrayView bytes) {
    auto at = [&](qsizetype offset, QByteArrayView signature) {
        return bytes.size() >= offset + signature.size() &&
               bytes.sliced(offset, signature.size()) == signature;
    };
    if (at(4, "ftyp")) {
        return at(8, "qt  ") ? "MOV" : "MP4";
    }
    if (at(0, "\x1A\x45\xDF\xA3")) {
        return "Matroska";
    }
    if (at(0, "%PDF-")) {
        return "PDF";
    }
    if (at(0, "\x89PNG\r\n\x1A\n")) {
        return "PNG";
    }
    if (at(0, "\xFF\xD8\xFF")) {
        return "JPEG";
    }
    if (at(0, "GIF87a") || at(0, "GIF89a")) {
        return "GIF";
    }
    // A split archive's first piece begins with the spanning marker PK\7\8.
    if (at(0, QByteArrayView("PK\x03\x04", 4))) {
        return "ZIP";
    }
    if (at(0, "7z\xBC\xAF\x27\x1C")) {
        return "7z";
    }
    if (at(0, QByteArrayView("Rar!\x1A\x07\x00", 7)) ||
        at(0, QByteArrayView("Rar!\x1A\x07\x01\x00", 8))) {
        return "RAR";
    }
    if (at(0, "RIFF") && at(8, "WAVE")) {
        return "WAV";
    }
    if (at(0, "RIFF") && at(8, "AVI ")) {
        return "AVI";
    }
    return nullptr;
}

} // namespace

bool WholeFileFormat::mayBeOne(QStringView fileName) {
    return formatNamed(fileName) != nullptr;
}

QString WholeFileFormat::ofHeader(QByteArrayView firstBytes, QStringView fileName) {
    const char *family = signatureFamily(firstBytes);
    if (family == nullptr) {
        return {};
    }
    // The extension tells MP4 from MOV and Matroska from WebM where the
    // header leaves it open.
    const Format *named = formatNamed(fileName);
    const QString name = QLatin1StringView(family);
    const bool sameFamily =
        named != nullptr && (QLatin1StringView(named->name) == name ||
                             (name == u"MP4" && QLatin1StringView(named->name) == u"MOV") ||
                             (name == u"Matroska" && QLatin1StringView(named->name) == u"WebM"));
    return sameFamily ? QString(QLatin1StringView(named->name)) : name;
}

std::optional<WholeFileFormat::Finding> WholeFileFormat::find(const QStringList &paths) {
    Finding finding;
    qsizetype next = 0;
    for (; next < paths.size() && finding.files < kHeadersToRead; ++next) {
        if (!mayBeOne(paths[next])) {
            continue;
        }
        const std::optional<QByteArray> header =
            FileHead::read(PathCodec::encode(paths[next]), kHeaderSize);
        const QString format = header ? ofHeader(*header, paths[next]) : QString();
        if (!format.isEmpty()) {
            ++finding.files;
            if (!finding.formats.contains(format)) {
                finding.formats << format;
            }
        }
    }
    if (finding.files < kHeadersToRead) {
        return std::nullopt;
    }
    for (; next < paths.size(); ++next) {
        const Format *named = formatNamed(paths[next]);
        if (named != nullptr && finding.formats.contains(QLatin1StringView(named->name))) {
            ++finding.files;
        }
    }
    return finding;
}

QString WholeFileFormat::Finding::text() const {
    return QStringLiteral("%1 of the files are each a whole %2 file; joined byte for byte, most "
                          "programs show only the first.")
        .arg(QString::number(files), formats.join(QStringLiteral(" or ")));
}
