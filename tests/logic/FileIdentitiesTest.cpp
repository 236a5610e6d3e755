// Whether writing the output may change an input, from what the file system
// told of each: the same file, an overlay's name and its layer's file by
// their inodes, and what only looks alike.
#include "logic/FileIdentities.h"

#include <QTest>

Q_DECLARE_METATYPE(FileIdentities)

namespace {

constexpr std::uint64_t kDisk = 8;
constexpr std::uint64_t kOtherDisk = 9;
constexpr std::uint64_t kOverlay = 40;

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
    file.overlay = OverlayFile{};
    file.overlay->overlayDevice = kOverlay;
    file.overlay->inode = inode;
    file.overlay->layerDevices = {kDisk};
    return file;
}

template <typename Change> FileIdentities with(FileIdentities file, Change change) {
    change(file);
    return file;
}

} // namespace

class FileIdentitiesTest : public QObject {
    Q_OBJECT

private slots:
    void mayOverwrite_data() {
        QTest::addColumn<FileIdentities>("output");
        QTest::addColumn<FileIdentities>("input");
        QTest::addColumn<bool>("refused");

        const std::uint64_t xino = std::uint64_t{2} << 33;
        QTest::newRow("one file") << onDisk(5) << onDisk(5) << true;
        QTest::newRow("one inode on two file systems")
            << onDisk(5) << onDisk(5, kOtherDisk) << false;
        QTest::newRow("a layer's file, the overlay's name") << onDisk(5) << onOverlay(5) << true;
        QTest::newRow("the overlay's name, a layer's file") << onOverlay(5) << onDisk(5) << true;
        QTest::newRow("xino's layer index above the inode")
            << onDisk(5) << onOverlay(xino | 5) << true;
        QTest::newRow("xino above a large inode")
            << onDisk((std::uint64_t{1} << 35) | 5)
            << onOverlay((std::uint64_t{2} << 45) | (std::uint64_t{1} << 35) | 5) << true;
        QTest::newRow("xino above another inode") << onDisk(6) << onOverlay(xino | 5) << false;
        QTest::newRow("a file system that holds no layer")
            << onDisk(5, kOtherDisk) << onOverlay(5) << false;
        QTest::newRow("layers that cannot all be found: any file system")
            << onDisk(5, kOtherDisk)
            << with(onOverlay(5), [](FileIdentities &f) { f.overlay->layersKnown = false; })
            << true;
        QTest::newRow("another name on the overlay itself")
            << with(onOverlay(5), [](FileIdentities &f) { f.file.inode = 6; }) << onOverlay(5)
            << false;
        QTest::newRow("a file system mounted inside a layer's folder")
            << with(onDisk(5, kOtherDisk), [](FileIdentities &f) { f.layerOf = {kOverlay}; })
            << onOverlay(5) << true;
        QTest::newRow("a layer's file that a higher one hides")
            << onDisk(5)
            << with(onOverlay(5),
                    [](FileIdentities &f) {
                        f.overlay->hiddenLayerFiles = {{kDisk, 5}};
                    })
            << false;
        QTest::newRow("aliases that the mount table shows")
            << with(onDisk(5),
                    [](FileIdentities &f) {
                        f.aliases = {{kOverlay, 7}};
                    })
            << with(onOverlay(7), [](FileIdentities &f) { f.overlay->layerDevices = {}; }) << true;
        const FileIdentities copiesUp = with(onOverlay(5), [](FileIdentities &f) {
            f.overlay->copiesUpFrom = {{kDisk, 5}};
        });
        QTest::newRow("into the name of a lower file that is copied up")
            << with(copiesUp,
                    [](FileIdentities &f) {
                        f.aliases = {{kDisk, 5}};
                    })
            << onDisk(5) << false;
        QTest::newRow("that name into the lower file") << onDisk(5) << copiesUp << true;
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
        QTest::newRow("redirects unread, a file outside the data-only layers")
            << onDisk(9)
            << with(withDataLayers, [](FileIdentities &f) { f.overlay->dataKnown = false; })
            << false;
        QTest::newRow("what the file system is, untold")
            << with(onDisk(5), [](FileIdentities &f) { f.undecided = true; }) << onDisk(6) << true;
    }

    void mayOverwrite() {
        QFETCH(FileIdentities, output);
        QFETCH(FileIdentities, input);
        QFETCH(bool, refused);
        QCOMPARE(output.mayOverwrite(input), refused);
    }
};

QTEST_APPLESS_MAIN(FileIdentitiesTest)
#include "FileIdentitiesTest.moc"
