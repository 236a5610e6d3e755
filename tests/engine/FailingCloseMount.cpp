/*
 * Runs a Python FUSE server that shows one temporary folder, "source", at another, "mount", while
 * the object lives. The constructor checks the requirements, makes both folders, starts the server
 * and waits for the mount; whyNot_ stays empty only if all of that succeeds.
 */
#include "FailingCloseMount.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");
constexpr auto kFuseMagic = 0x65735546;

QString whyNoFuse() {
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        return QStringLiteral("/dev/fuse is not available");
    }
    if (geteuid() != 0) {
        return QStringLiteral("mounting FUSE needs root");
    }
    // A missing interpreter makes waitForFinished return false, so it gets the same message as a
    // missing module.
    QProcess probe;
    probe.start(kPython, {QStringLiteral("-c"), QStringLiteral("import fusepy")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        return kPython + QStringLiteral(" cannot import fusepy (python3-fusepy)");
    }
    return {};
}

} // namespace

FailingCloseMount::FailingCloseMount() : whyNot_(whyNoFuse()) {
    if (!whyNot_.isEmpty()) {
        return;
    }
    if (!dir_.isValid() || mkdir(QFile::encodeName(dir_.filePath("source")), 0755) != 0 ||
        mkdir(QFile::encodeName(dir_.filePath("mount")), 0755) != 0) {
        whyNot_ = QStringLiteral("cannot make the folders");
        return;
    }
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(kPython, {QStringLiteral(RAVELOX_FAILING_CLOSE_FS), dir_.filePath("source"),
                            dir_.filePath("mount")});
    // start() does not wait for the mount, so the folder is polled every 10 ms, for up to 10
    // seconds.
    const QDeadlineTimer deadline(10000);
    while (!mounted()) {
        if (server_.state() == QProcess::NotRunning || deadline.hasExpired()) {
            whyNot_ = QStringLiteral("the FUSE server did not mount: ") + server_.errorString();
            return;
        }
        QThread::msleep(10);
    }
}

FailingCloseMount::~FailingCloseMount() {
    if (server_.state() != QProcess::NotRunning) {
        server_.kill();
        server_.waitForFinished();
    }
    // A killed server cannot unmount for itself. This runs before dir_ is destroyed, so that
    // removing the temporary folder does not walk into a mount without a server; MNT_DETACH works
    // even while the mount is busy.
    umount2(QFile::encodeName(dir_.filePath("mount")).constData(), MNT_DETACH);
}

bool FailingCloseMount::mounted() const {
    struct statfs fs;
    // Before the mount, statfs succeeds too, but reports the file system that holds the temporary
    // folder; only the type tells them apart.
    return statfs(QFile::encodeName(dir_.filePath("mount")).constData(), &fs) == 0 &&
           static_cast<long>(fs.f_type) == kFuseMagic;
}

QByteArray FailingCloseMount::path(const QByteArray &name) const {
    return QFile::encodeName(dir_.filePath("mount")) + '/' + name;
}

QByteArray FailingCloseMount::sourcePath(const QByteArray &name) const {
    return QFile::encodeName(dir_.filePath("source")) + '/' + name;
}
