// Whether the system refuses this process the reading of a regular file, as
// the merge's open of an input would find, without opening anything else: a
// FIFO's open waits for a writer and takes its data, and a device's open may
// act (a tape rewinds). The file is reached by its path without being opened
// (O_PATH), and only once that proves to be a regular file is that same file
// opened for reading, through the descriptor's link in /proc, so that a name
// changed meanwhile cannot lead the open elsewhere. Mode bits alone cannot
// tell: root reads a file of mode 000, and a FUSE file system may refuse an
// open that its modes allow.
#pragma once

#include <QByteArray>

class ReadRefusal {
public:
    // True only for a regular file whose open for reading fails with EACCES
    // or EPERM. Anything else (a file that opens, no file, a FIFO, a device,
    // a folder on the way that cannot be searched) is left to the open that
    // the merge makes and reports itself.
    static bool refusesReading(const QByteArray &path);
};
