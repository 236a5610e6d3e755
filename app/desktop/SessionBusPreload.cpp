#include "desktop/SessionBusPreload.h"

#include <QDBusConnection>
#include <QThread>

SessionBusPreload::SessionBusPreload() {
    // Qt takes the first thread that meets it for its main thread, which
    // must be this one and not the connecting one.
    QThread::currentThread();
    // The toolkit keeps the connection once made; this handle to it can go.
    connecting_ = std::thread([] { QDBusConnection::sessionBus(); });
}

SessionBusPreload::~SessionBusPreload() {
    connecting_.join();
}
