// A mount namespace of the test's own, with the system's mounts made
// private, so that what the test mounts is gone with the test process.
// Entered before any thread starts, so that the merge's worker (and a
// passthrough's server) share it.
#pragma once

#include <QString>

namespace PrivateMounts {

// Empty once the namespace is the test's; otherwise why it cannot be.
// `fuse`: the test mounts FUSE passthroughs, which need /dev/fuse too.
QString enter(bool fuse);

} // namespace PrivateMounts
