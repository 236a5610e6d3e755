// A folder's entries read once, a large indexed ext4 folder in ranges of its
// positions side by side, a thread each, as the directory probe reads one.
// Unlike the probe, which pays a stat for an entry it missed, a listing must
// hold every entry: when a range's seek or read fails, the whole folder is
// read again on one thread.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class FolderListing {
public:
    // One range's names, "." and ".." left out, in the folder's order.
    class Part {
    public:
        std::size_t size() const { return ends_.size(); }
        QByteArrayView name(std::size_t i) const {
            const std::uint32_t from = i == 0 ? 0 : ends_[i - 1];
            return QByteArrayView(names_).sliced(from, ends_[i] - from);
        }
        void append(QByteArrayView name);
        void clear();

    private:
        QByteArray names_;
        std::vector<std::uint32_t> ends_;
    };

    // folder: the file system's bytes. Every entry once, in parts; none when
    // the folder cannot be read.
    static std::optional<std::vector<Part>> read(const QByteArray &folder);
    // work(k) for k from 0 to parts - 1, side by side, a thread each.
    static void forEachPart(std::size_t parts, const std::function<void(std::size_t)> &work);

    // A folder of fewer bytes (about 3000 entries of ext4) is read whole.
    static constexpr qint64 kFolderBytesPerPart = 128 * 1024;
    static constexpr int kMostParts = 8;
};
