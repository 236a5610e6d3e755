#include "desktop/SessionBusPreload.h"

#include <QDBusConnection>

// The toolkit keeps the connection once made; this handle to it can go.
SessionBusPreload::SessionBusPreload() : connecting_([] { QDBusConnection::sessionBus(); }) {}

SessionBusPreload::~SessionBusPreload() {
    connecting_.join();
}
