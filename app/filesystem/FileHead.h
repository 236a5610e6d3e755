// The first bytes of a file, read without waiting on what only looks like
// one: a FIFO, a socket or a device under a file's name is never read, and
// opening it neither blocks nor makes it the controlling terminal.
#pragma once

#include <QByteArray>

#include <optional>

class FileHead {
public:
    // At most limit bytes from the start of the regular file at path (the
    // file system's bytes); no value when it is none or cannot be read.
    static std::optional<QByteArray> read(const QByteArray &path, qsizetype limit);
};
