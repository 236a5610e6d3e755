/*
 * Prepares files in a temporary folder through Qt and inspects the process's descriptors through
 * /proc/self/fd. forEachDescriptor walks that listing and targetOf tells what a number refers to;
 * the counting and searching helpers build on them. A file that cannot be written or a listing
 * that cannot be opened ends the test through qFatal.
 */
#include "MergeFixture.h"

#include "ExpectedOutput.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

MergeFixture::MergeFixture() {
    Q_ASSERT(dir_.isValid());
}

QByteArray MergeFixture::path(const QString &name) const {
    return QFile::encodeName(dir_.filePath(name));
}

QByteArray MergeFixture::writeFile(const QString &name, const QByteArray &contents) const {
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(contents) != contents.size()) {
        qFatal("cannot write %s", qPrintable(file.fileName()));
    }
    return path(name);
}

QByteArray MergeFixture::readFile(const QByteArray &path) {
    QFile file(QFile::decodeName(path));
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray MergeFixture::separatorBlock(int mode, const QByteArray &path) {
    return QByteArray::fromStdString(
        ExpectedOutput::separatorBlock(mode, {path.constData(), std::size_t(path.size())}));
}

QByteArray MergeFixture::patternBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        // The i / 256 term shifts each block of 256: byte 0 is 0, but byte 256 is (1792 + 1) &
        // 0xff = 1.
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
    }
    return bytes;
}

// The descriptor helpers use plain system calls, since they also run in
// forked children of the test, where Qt is better left alone.
namespace {

template <typename Visit> void forEachDescriptor(Visit visit) {
    DIR *fds = opendir("/proc/self/fd");
    if (fds == nullptr) {
        qFatal("cannot list /proc/self/fd");
    }
    // The listing itself holds a descriptor, which must not be counted.
    const int own = dirfd(fds);
    while (const struct dirent *entry = readdir(fds)) {
        const int fd = atoi(entry->d_name);
        // Skips "." and "..", which atoi would turn into descriptor 0. A visit that returns true
        // ends the walk.
        if (entry->d_name[0] != '.' && fd != own && visit(fd)) {
            break;
        }
    }
    closedir(fds);
}

std::string targetOf(int fd) {
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target);
    // readlink adds no terminating NUL, so the length has to be passed.
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

} // namespace

int MergeFixture::openDescriptorCount() {
    int count = 0;
    forEachDescriptor([&](int) {
        ++count;
        return false;
    });
    return count;
}

int MergeFixture::descriptorOf(const QByteArray &path) {
    char resolved[PATH_MAX];
    // The links in /proc hold resolved paths, so path is resolved before comparing; one that no
    // longer exists gives -1.
    if (realpath(path.constData(), resolved) == nullptr) {
        return -1;
    }
    int found = -1;
    forEachDescriptor([&](int fd) {
        found = targetOf(fd) == resolved ? fd : -1;
        return found >= 0;
    });
    return found;
}

void MergeFixture::occupyDescriptor(int fd) {
    int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull < 0 || dup2(devNull, fd) < 0) {
        qFatal("cannot occupy descriptor %d", fd);
    }
    // If fd was the lowest free number, open already returned it, and closing it would undo the
    // work.
    if (devNull != fd) {
        close(devNull);
    }
}

bool MergeFixture::holdsDevNull(int fd) {
    return targetOf(fd) == "/dev/null";
}
