// What a regular, non-empty file shows of itself beside its identity: enough
// to tell one file under two names where the file system numbers its files
// in its own way (a FUSE passthrough, a network file system). Its ends are
// read only when size and time already agree.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct FileLooks {
    std::uint64_t size = 0;
    // The modification time, in nanoseconds since the epoch.
    std::int64_t modified = 0;
    // Its first and last bytes (a few KiB each); none when they cannot be
    // read.
    std::function<std::optional<std::string>()> readEnds;
    // The status change time, in nanoseconds since the epoch; 0 where not
    // known.
    std::int64_t changed = 0;

    // Whether `other` may be this file under another name. Size and time must
    // agree; the time to within a second, since a passthrough may round it
    // (to microseconds through a double, or to seconds as SFTP does).
    bool mayBeTheSameAs(const FileLooks &other) const;
};
