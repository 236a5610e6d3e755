// A folder seen through failing_close_fs.py: a FUSE passthrough whose close
// of a file named "*.eio" fails with EIO, as a network file system reports a
// late write error. Mounting needs root, /dev/fuse and Debian's fusepy;
// whyNot() says which is missing. The server is ended and the mount taken
// away when this goes, however the test ends.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class FailingCloseMount {
public:
    FailingCloseMount();
    ~FailingCloseMount();

    FailingCloseMount(const FailingCloseMount &) = delete;
    FailingCloseMount &operator=(const FailingCloseMount &) = delete;

    // Empty once mounted; otherwise why the mount could not be made.
    const QString &whyNot() const { return whyNot_; }
    // name inside the mount, and the same file in the folder behind it.
    QByteArray path(const QByteArray &name) const;
    QByteArray sourcePath(const QByteArray &name) const;

private:
    bool mounted() const;

    QTemporaryDir dir_;
    QProcess server_;
    QString whyNot_;
};
