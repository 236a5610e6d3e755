/*
 * Gives the calling process a mount namespace of its own and returns the reason of the first step
 * that fails, or an empty string.
 */
#include "PrivateMounts.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace PrivateMounts {

QString enter(bool fuse) {
    if (::geteuid() != 0) {
        return fuse ? QStringLiteral("mounting a passthrough here needs root")
                    : QStringLiteral("mounting here needs root");
    }
    if (fuse && ::access("/dev/fuse", R_OK | W_OK) != 0) {
        return QStringLiteral("no /dev/fuse: ") + std::strerror(errno);
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        return QStringLiteral("no mount namespace: ") + std::strerror(errno);
    }
    // A new namespace keeps shared propagation, so without this step mounts made here would spread
    // back.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return QStringLiteral("the mounts cannot be made private: ") + std::strerror(errno);
    }
    return {};
}

} // namespace PrivateMounts
