#include "desktop/SessionBusPreload.h"

#include <QDBusConnection>
#include <QThread>

SessionBusPreload::SessionBusPreload() {
    // Qt takes the first thread that meets it for its main thread, which
    // must be this one and not the connecting one.
    QThread::currentThread();
    // The toolkit keeps the connection once made; the handle to it can go.
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's allocator is not safe across a fork: a child of
    // libdbus's that allocates, while another thread of the parent held the
    // allocator's lock at the fork, waits for ever. Made here, before there
    // is any other thread, the connection forks with no lock held.
    QDBusConnection::sessionBus();
#else
    connecting_ = std::thread([] { QDBusConnection::sessionBus(); });
#endif
}

SessionBusPreload::~SessionBusPreload() {
    if (connecting_.joinable()) {
        connecting_.join();
    }
}
