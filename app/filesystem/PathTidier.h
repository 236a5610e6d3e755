// A full path given by name, tidied as the system resolves it: "." and
// empty components go, and each ".." takes the physical folder before it
// (after its links) up one level, as the kernel does. Other links stay as
// named. A ".." that the system could not take (a folder before it that does
// not exist, is no folder or cannot be searched) stays, with the rest, so
// that the name still fails as it would have.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

class PathTidier {
public:
    // absolutePath: the file system's bytes, beginning with '/'. A name that
    // ends in a slash or a "." asks for a folder and keeps one final slash.
    // Asks the file system only for a "..": a mount that does not answer
    // holds the call.
    static QByteArray tidied(QByteArrayView absolutePath);
};
