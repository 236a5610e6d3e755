// Whether writing the output may change an input, from what the file system
// told of each: the same file, an overlay's name and its layer's file by
// their inodes, and what only looks alike.
#include "logic/FileIdentities.h"

#include <QTest>

// QVariant can carry the type through addColumn and QFETCH only with this declaration, which has
// to stand at global scope, ahead of its first use as a column.
Q_DECLARE_METATYPE(FileIdentities)

namespace {

// Device numbers. The rows need them to differ: were kOtherDisk equal to kDisk, "one inode on two
// file systems" would compare a file with itself.
constexpr std::uint64_t kDisk = 8;
constexpr std::uint64_t kOtherDisk = 9;
constexpr std::uint64_t kOverlay = 40;

// The device goes into both the identity and fileSystem. No overlay, handle or looks are set, so a
// row that needs one of them adds it through a helper below.
FileIdentities onDisk(std::uint64_t inode, std::uint64_t device = kDisk) {
    FileIdentities file;
    file.file = {device, inode};
    file.fileSystem = device;
    return file;
}

// A name on an overlay whose layers lie on kDisk; `inode` as it reports it.
FileIdentities onOverlay(std::uint64_t inode) {
    FileIdentities file;
    file.file = {kOverlay, inode};
    file.fileSystem = kOverlay;
    // The overlay part has to exist before its fields are set through the arrow. The inode is then
    // stored twice, in file and in overlay, and a row may change just one of the two.
    file.overlay = OverlayFile{};
    file.overlay->overlayDevice = kOverlay;
    file.overlay->inode = inode;
    file.overlay->layerDevices = {kDisk};
    return file;
}

// The file is taken by value, so the change works on a copy and a base such as `unfound` or
// `copiesUp` can serve several rows unchanged.
template <typename Change> FileIdentities with(FileIdentities file, Change change) {
    change(file);
    return file;
}

// The rows add 1, 16 and 1'000'000'000 to this time. All of the sums stay far below the int64
// limit of about 9.2e18.
constexpr std::int64_t kNoon = 1'800'000'000'000'000'000;

// A regular file of that size and time whose ends read as given (null: they
// cannot be read), on a file system that hides identities or not.
FileIdentities looking(FileIdentities file, bool hidesIdentity, std::uint64_t size,
                       std::int64_t modified, const char *ends) {
    file.hidesIdentity = hidesIdentity;
    // The ends are read through a callback. It captures the pointer and not the text, so callers
    // must pass something that lives as long as the row, as string literals do. Null is tested
    // first because a std::string must not be built from it.
    file.looks = FileLooks{size, modified, [ends]() -> std::optional<std::string> {
                               if (ends == nullptr) {
                                   return std::nullopt;
                               }
                               return ends;
                           }};
    return file;
}

// Only the first byte varies. It must not be 0 here, as an id of all zeros is what the row for a
// file system without a UUID passes.
std::array<unsigned char, 16> uuid(unsigned char first) {
    std::array<unsigned char, 16> id{};
    id[0] = first;
    return id;
}

const std::array<unsigned char, 16> kDiskUuid = uuid(1);
const std::array<unsigned char, 16> kUpperUuid = uuid(2);
const std::array<unsigned char, 16> kOtherUuid = uuid(3);

// A file on no overlay whose handle reads as given.
FileIdentities handled(FileIdentities file, const FileHandle &handle) {
    // The handle is captured by copy: the rows pass temporaries that are gone by the time the
    // callback runs.
    file.readHandle = [handle] { return std::optional(handle); };
    return file;
}

// A name on an overlay whose layers cannot be found, whose own handle gives
// its lower layer's file "lower" on kDisk, the upper layer on another disk.
FileIdentities withUnfoundLayers(std::uint64_t inode) {
    // layerDevices still names kDisk from onOverlay, but layersKnown is false, so the list no
    // longer rules out a file on kOtherDisk.
    return with(onOverlay(inode), [](FileIdentities &f) {
        f.overlay->layersKnown = false;
        f.overlay->layerHandle = FileHandle{1, "lower", kDiskUuid};
        f.overlay->upperFileSystem = kUpperUuid;
    });
}

} // namespace

class FileIdentitiesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with mayOverwrite by name and runs that once for each row. Column names
    // and types must match the QFETCH lines there. Each row gives the output, the input, and
    // whether the merge has to be refused.
    void mayOverwrite_data() {
        QTest::addColumn<FileIdentities>("output");
        QTest::addColumn<FileIdentities>("input");
        QTest::addColumn<bool>("refused");

        // 2 << 33 sets bit 34, above the small inode: xino | 5 is 17179869189, whose low bits
        // still give 5.
        const std::uint64_t xino = std::uint64_t{2} << 33;
        QTest::newRow("one file") << onDisk(5) << onDisk(5) << true;
        QTest::newRow("one inode on two file systems")
            << onDisk(5) << onDisk(5, kOtherDisk) << false;
        // The devices differ, 8 against 40, but 8 is among the overlay's layerDevices and the
        // number is the same, so both may be one file.
        QTest::newRow("a layer's file, the overlay's name") << onDisk(5) << onOverlay(5) << true;
        QTest::newRow("the overlay's name, a layer's file") << onOverlay(5) << onDisk(5) << true;
        QTest::newRow("xino's layer index above the inode")
            << onDisk(5) << onOverlay(xino | 5) << true;
        // The file's own number already reaches bit 35 and the index sits at bit 46. Cutting the
        // overlay's number at bit 33 would leave 5, which is not the file's number, and the match
        // would be lost.
        QTest::newRow("xino above a large inode")
            << onDisk((std::uint64_t{1} << 35) | 5)
            << onOverlay((std::uint64_t{2} << 45) | (std::uint64_t{1} << 35) | 5) << true;
        QTest::newRow("xino above another inode") << onDisk(6) << onOverlay(xino | 5) << false;
        QTest::newRow("a file system that holds no layer")
            << onDisk(5, kOtherDisk) << onOverlay(5) << false;
        // Device 9 is not in layerDevices, as in the row before, yet with layersKnown false the
        // equal number 5 is enough to refuse.
        QTest::newRow("layers that cannot all be found: any file system")
            << onDisk(5, kOtherDisk)
            << with(onOverlay(5), [](FileIdentities &f) { f.overlay->layersKnown = false; })
            << true;
        // The overlay's handle of the name tells its layer's file.
        const FileIdentities unfound = withUnfoundLayers(5);
        QTest::newRow("unfound layers, the file that the overlay's handle gives")
            << handled(onDisk(5, kOtherDisk), FileHandle{1, "lower", kDiskUuid}) << unfound << true;
        // Both handles can be read, and kOtherUuid is neither the UUID of the name's handle nor
        // that of the upper layer. That clears the file although the number is 5 on both sides.
        QTest::newRow("unfound layers, its number on another file system")
            << handled(onDisk(5, kOtherDisk), FileHandle{1, "other", kOtherUuid}) << unfound
            << false;
        QTest::newRow("into unfound layers' name, its number on another file system")
            << unfound << handled(onDisk(5, kOtherDisk), FileHandle{1, "other", kOtherUuid})
            << false;
        // The handles differ, but the name's handle is for its lower file. A copy on the upper
        // layer's file system would have another handle, so this file cannot be ruled out.
        QTest::newRow("unfound layers, its number on the upper layer's file system")
            << handled(onDisk(5, kOtherDisk), FileHandle{1, "other", kUpperUuid}) << unfound
            << true;
        // Here layerHandleIsUpper says that the name's handle is the upper file's own. "other" and
        // "upper" on one UUID are then two files, unlike in the row above.
        QTest::newRow("unfound layers, an upper file's number on its file system")
            << handled(onDisk(5, kOtherDisk), FileHandle{1, "other", kUpperUuid})
            << with(unfound,
                    [](FileIdentities &f) {
                        f.overlay->layerHandle = FileHandle{1, "upper", kUpperUuid};
                        f.overlay->layerHandleIsUpper = true;
                    })
            << false;
        // Without a UUID the differing handles do not prove different file systems, so the equal
        // number decides.
        QTest::newRow("unfound layers, a file system without a UUID")
            << handled(onDisk(5, kOtherDisk), FileHandle{1, "other", {}}) << unfound << true;
        QTest::newRow("unfound layers, a handle that cannot be read")
            << with(onDisk(5, kOtherDisk),
                    [](FileIdentities &f) {
                        // The callback is set but yields nothing, which is a different case from
                        // onDisk, where no callback is given.
                        f.readHandle = [] { return std::optional<FileHandle>(); };
                    })
            << unfound << true;
        // A copied-up file shows its lower file's number with its upper
        // copy's size and times.
        auto changedAt = [](FileIdentities file, std::int64_t changed) {
            // looking replaces the whole FileLooks, so `changed` must be set after it or it would
            // be lost.
            file = looking(file, false, 14, kNoon, "ab");
            file.looks->changed = changed;
            return file;
        };
        // The numbers differ, 6 against 5, so equal looks and an equal `changed` are what refuses
        // here. In the next row a difference of 1 in `changed` is enough to clear the file.
        QTest::newRow("unfound layers, a file of the name's size and times")
            << changedAt(onDisk(6, kOtherDisk), kNoon) << changedAt(unfound, kNoon) << true;
        QTest::newRow("unfound layers, a file changed at another time")
            << changedAt(onDisk(6, kOtherDisk), kNoon + 1) << changedAt(unfound, kNoon) << false;
        // Only file.inode becomes 6, while overlay->inode stays 5 on both sides. The two names
        // must be told apart by the identity the overlay itself reports.
        QTest::newRow("another name on the overlay itself")
            << with(onOverlay(5), [](FileIdentities &f) { f.file.inode = 6; }) << onOverlay(5)
            << false;
        // Device 9 is not in layerDevices; layerOf is what ties the file to overlay 40.
        QTest::newRow("a file system mounted inside a layer's folder")
            << with(onDisk(5, kOtherDisk), [](FileIdentities &f) { f.layerOf = {kOverlay}; })
            << onOverlay(5) << true;
        QTest::newRow("a layer's file that a higher one hides")
            << onDisk(5)
            << with(onOverlay(5),
                    [](FileIdentities &f) {
                        // Without this entry the row would equal "a layer's file, the overlay's
                        // name" and be refused.
                        f.overlay->hiddenLayerFiles = {{kDisk, 5}};
                    })
            << false;
        // The numbers differ and layerDevices is emptied, so the alias {40, 7}, the input's own
        // identity, is the only link left.
        QTest::newRow("aliases that the mount table shows")
            << with(onDisk(5),
                    [](FileIdentities &f) {
                        f.aliases = {{kOverlay, 7}};
                    })
            << with(onOverlay(7), [](FileIdentities &f) { f.overlay->layerDevices = {}; }) << true;
        const FileIdentities copiesUp = with(onOverlay(5), [](FileIdentities &f) {
            f.overlay->copiesUpFrom = {{kDisk, 5}};
        });
        // The alias equals the input, which would otherwise refuse. Writing to the name first
        // copies the file up, though, and leaves the lower file as it was. The next row turns the
        // roles round: writing the lower file does change what the name shows.
        QTest::newRow("into the name of a lower file that is copied up")
            << with(copiesUp,
                    [](FileIdentities &f) {
                        f.aliases = {{kDisk, 5}};
                    })
            << onDisk(5) << false;
        QTest::newRow("that name into the lower file") << onDisk(5) << copiesUp << true;
        // Inode 9 never equals the name's 5, so in these rows the answer must come from dataFiles,
        // or from dataKnown when the redirects could not be read.
        const FileIdentities dataLayerFile =
            with(onDisk(9), [](FileIdentities &f) { f.dataLayerOf = {kOverlay}; });
        const FileIdentities withDataLayers =
            with(onOverlay(5), [](FileIdentities &f) { f.overlay->hasDataLayers = true; });
        QTest::newRow("a data-only layer's file that holds the name's data")
            << dataLayerFile
            << with(withDataLayers,
                    [](FileIdentities &f) {
                        f.overlay->dataFiles = {{kDisk, 9}};
                    })
            << true;
        QTest::newRow("a data-only layer's other file") << dataLayerFile << withDataLayers << false;
        QTest::newRow("a data-only layer's file, redirects unread")
            << dataLayerFile
            << with(withDataLayers, [](FileIdentities &f) { f.overlay->dataKnown = false; })
            << true;
        // Unread redirects put only files with a matching dataLayerOf in doubt; a plain file on
        // the same disk stays allowed.
        QTest::newRow("redirects unread, a file outside the data-only layers")
            << onDisk(9)
            << with(withDataLayers, [](FileIdentities &f) { f.overlay->dataKnown = false; })
            << false;
        // A passthrough's file: what it shows is all that tells.
        const FileIdentities passedThrough = looking(onDisk(2, kOtherDisk), true, 14, kNoon, "ab");
        // Identities {8, 5} and {9, 2} share nothing. The looks count because one side hides its
        // identity.
        QTest::newRow("a passthrough's file that looks like the output")
            << looking(onDisk(5), false, 14, kNoon, "ab") << passedThrough << true;
        QTest::newRow("into a passthrough's file that looks like the input")
            << passedThrough << looking(onDisk(5), false, 14, kNoon, "ab") << true;
        // 16 apart still counts as the same time, while the 1'000'000'000 of "another time" does
        // not.
        QTest::newRow("a passthrough's time rounded off")
            << looking(onDisk(5), false, 14, kNoon + 16, "ab") << passedThrough << true;
        // Size and time agree, and ends that cannot be read prove no difference, so the answer is
        // to refuse.
        QTest::newRow("ends that cannot be read")
            << looking(onDisk(5), false, 14, kNoon, nullptr) << passedThrough << true;
        QTest::newRow("another time")
            << looking(onDisk(5), false, 14, kNoon + 1'000'000'000, "ab") << passedThrough << false;
        QTest::newRow("another size")
            << looking(onDisk(5), false, 15, kNoon, "ab") << passedThrough << false;
        QTest::newRow("other ends")
            << looking(onDisk(5), false, 14, kNoon, "ax") << passedThrough << false;
        QTest::newRow("files that look alike where identities show")
            << looking(onDisk(5), false, 14, kNoon, "ab")
            << looking(onDisk(6), false, 14, kNoon, "ab") << false;
        // Layers on two file systems: the name tells the one its number is on.
        const FileIdentities mixed = with(onOverlay(5), [](FileIdentities &f) {
            f.overlay->layerDevices = {kDisk, kOtherDisk};
            // The source pins number 5 to kDisk. Without it, file 5 on either layer device would
            // match.
            f.overlay->source = FileIdentity{kDisk, 5};
        });
        QTest::newRow("a mixed overlay's name, its layer's file") << onDisk(5) << mixed << true;
        QTest::newRow("a mixed overlay's name, its number on the other layer's file system")
            << onDisk(5, kOtherDisk) << mixed << false;
        QTest::newRow("into a mixed overlay's name, its number on the other file system")
            << mixed << onDisk(5, kOtherDisk) << false;
        // Inodes 5 and 6 on one disk are plainly two files; `undecided` alone turns the answer to
        // refusal.
        QTest::newRow("what the file system is, untold")
            << with(onDisk(5), [](FileIdentities &f) { f.undecided = true; }) << onDisk(6) << true;
    }

    void mayOverwrite() {
        QFETCH(FileIdentities, output);
        QFETCH(FileIdentities, input);
        QFETCH(bool, refused);
        // Only output against input is asked. The order matters, as the copy-up rows give opposite
        // answers when swapped.
        QCOMPARE(output.mayOverwrite(input), refused);
    }
};

// No application object is created, since the checks need no event loop.
QTEST_APPLESS_MAIN(FileIdentitiesTest)
#include "FileIdentitiesTest.moc"
