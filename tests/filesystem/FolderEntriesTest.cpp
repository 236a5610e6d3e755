// A folder's entries as the platform gives them for "Add the Other Pieces":
// every name, file or folder, "." and ".." left out, a name that is not
// UTF-8 kept byte for byte; nothing for a folder that cannot be read.
#include "filesystem/FolderListing.h"
#include "filesystem/FolderListingBatch.h"
#include "pathtext/PathCodec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <set>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Each entry's name and its position, as one reading on one thread meets them.
std::vector<std::pair<QByteArray, off_t>> positionsOf(const QByteArray &folder) {
    // Pairs each name with the position at which a reading would have to start to meet that entry
    // first. folderReadInRanges uses the pairs to find the entries beside a range's edge. A folder
    // that cannot be opened gives an empty list.
    std::vector<std::pair<QByteArray, off_t>> entries;
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    // The records are read in place through a dirent64 pointer, so the buffer needs that type's
    // alignment.
    alignas(dirent64) char buffer[64 * 1024];
    off_t position = 0;
    // getdents64 gives 0 at the folder's end and a negative number on an error; either ends the
    // loop.
    for (ssize_t got; fd >= 0 && (got = ::getdents64(fd, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            at += entry->d_reclen;
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") {
                entries.emplace_back(name, position);
            }
            // d_off is where the next entry starts, so it is stored only after this entry has been
            // paired with the previous value. It also has to move on for "." and "..", or the name
            // after them would get their position.
            position = entry->d_off;
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return entries;
}

// Merges the names of all parts and counts them on the way. A name met twice makes the count
// exceed the set's size, and the empty set returned then differs from any expected set that has
// names.
std::set<QByteArray> namesIn(const std::vector<FolderListing::Part> &parts) {
    std::set<QByteArray> names;
    std::size_t count = 0;
    for (const FolderListing::Part &part : parts) {
        for (std::size_t i = 0; i < part.size(); ++i) {
            names.insert(part.name(i).toByteArray());
            ++count;
        }
    }
    // Every entry once.
    return count == names.size() ? names : std::set<QByteArray>{};
}

} // namespace

class FolderEntriesTest : public QObject {
    Q_OBJECT

private slots:
    void entries() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray path = QFile::encodeName(folder.path());
        // A lone 0xE9 starts a three-byte sequence that never comes, so the name is not valid
        // UTF-8. The files are made with open() so that the bytes reach the disk unchanged.
        const QByteArray notUtf8 = QByteArray("x.00") + char(0xE9);
        for (const QByteArray &name : {QByteArray("x.001"), QByteArray("x.002"), notUtf8}) {
            const int fd = ::open((path + '/' + name).constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        QVERIFY(QDir(folder.path()).mkdir("x.003"));

        std::vector<std::u16string> names =
            FolderListingBatch::read(PathCodec::decodeToUtf16(path + '/'));
        // A folder gives its entries in no fixed order, so both lists are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        std::vector<std::u16string> expected{u"x.001", u"x.002", u"x.003",
                                             PathCodec::decodeToUtf16(notUtf8)};
        std::sort(expected.begin(), expected.end());
        QVERIFY(names == expected);
    }

    // A folder large enough to be read in ranges side by side: every entry
    // comes once, those on either side of each range's edge too, and still
    // when they are gone.
    void folderReadInRanges() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray path = QFile::encodeName(folder.path());
        struct statfs fs;
        if (::statfs(path.constData(), &fs) != 0 || fs.f_type != 0xEF53) {
            QSKIP("the temporary folder is not on ext4, which alone is read in ranges");
        }
        for (int i = 0; i < 20000; ++i) {
            const QByteArray name =
                path + "/piece.bin." + QByteArray::number(i).rightJustified(5, '0');
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        std::optional<std::vector<FolderListing::Part>> parts = FolderListing::read(path);
        QVERIFY(parts);
        // With a single part there is no edge between ranges, and the rest of the test would check
        // nothing.
        if (parts->size() < 2) {
            QSKIP("one core: the folder is read whole");
        }
        // The positions are taken while all the files are still there; they tell below which files
        // to delete.
        const std::vector<std::pair<QByteArray, off_t>> entries = positionsOf(path);
        std::set<QByteArray> expected;
        for (const auto &entry : entries) {
            expected.insert(entry.first);
        }
        QCOMPARE(namesIn(*parts), expected);

        // The edges lie at multiples of an equal share of the largest off_t. With four parts, k
        // runs from 1 to 3 and the edges are at one, two and three quarters of it.
        const off_t span = std::numeric_limits<off_t>::max() / static_cast<off_t>(parts->size());
        for (std::size_t k = 1; k < parts->size(); ++k) {
            // The first entry at or past the edge opens the range, and the one before it closes
            // the range below. This relies on entries being in ascending order of position.
            const auto next = std::find_if(entries.begin(), entries.end(), [&](const auto &entry) {
                return entry.second >= static_cast<off_t>(k) * span;
            });
            // Both neighbours must exist before next - 1 and next are dereferenced.
            QVERIFY(next != entries.begin() && next != entries.end());
            for (const auto &edge : {*(next - 1), *next}) {
                QCOMPARE(::unlink((path + '/' + edge.first).constData()), 0);
                expected.erase(edge.first);
            }
        }
        // Now no file stands right at the edges, so a range has to start from a position whose
        // former neighbours are gone.
        parts = FolderListing::read(path);
        QVERIFY(parts);
        QCOMPARE(namesIn(*parts), expected);
        QCOMPARE(FolderListingBatch::read(PathCodec::decodeToUtf16(path + '/')).size(),
                 expected.size());
    }

    void folderThatCannotBeRead() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::u16string missing = (folder.path() + "/missing/").toStdU16String();
        QVERIFY(FolderListingBatch::read(missing).empty());
    }
};

QTEST_APPLESS_MAIN(FolderEntriesTest)
#include "FolderEntriesTest.moc"
