#include "desktop/BoxAttention.h"

#include "desktop/NetWmState.h"
#include "desktop/WindowActivation.h"
#include "desktop/XcbAtom.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

BoxAttention::BoxAttention(QWidget *box)
    : box_(box), owner_(box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr) {
    if (QWindow *window = box_->windowHandle()) {
        // The toolkit ends it when the box becomes active.
        window->alert(0);
    }
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && x11->connection() != nullptr) {
        xcb_connection_t *connection = x11->connection();
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        activeWindowAtom_ = XcbAtom::intern(connection, "_NET_ACTIVE_WINDOW");
        QCoreApplication::instance()->installNativeEventFilter(this);
        if (QWindow *window = box_->windowHandle()) {
            window->installEventFilter(this);
            if (window->isExposed()) {
                askForAttention();
            }
        }
    } else if (owner_ != nullptr) {
        owner_->installEventFilter(this);
    }
}

BoxAttention::~BoxAttention() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Qt watches the root window's properties, so the manager's change of the
// active window passes through here, with the time it was made.
bool BoxAttention::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (activeWindowAtom_ == XCB_ATOM_NONE || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    if (change->window != root_ || change->atom != activeWindowAtom_ || owner_ == nullptr ||
        !box_->isVisible()) {
        return false;
    }
    if (WindowActivation::activeWindowId() == static_cast<std::uint32_t>(owner_->winId())) {
        WindowActivation::handOver(box_, change->time);
    }
    return false;
}

// The toolkit's mark goes into the box's property while it thinks the box
// unmapped; a manager that has already read the property at the box's map
// request never sees it. Once the box is on the screen the manager is
// managing it, and asked as such it keeps the mark.
void BoxAttention::askForAttention() {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (asked_ || x11 == nullptr || x11->connection() == nullptr || box_->isActiveWindow()) {
        return;
    }
    asked_ = true;
    xcb_connection_t *connection = x11->connection();
    NetWmState::request(connection, root_, static_cast<xcb_window_t>(box_->winId()),
                        NetWmState::Change::Add, XcbAtom::intern(connection, "_NET_WM_STATE"),
                        XcbAtom::intern(connection, "_NET_WM_STATE_DEMANDS_ATTENTION"));
    xcb_flush(connection);
}

bool BoxAttention::eventFilter(QObject *watched, QEvent *event) {
    if (watched == box_->windowHandle() && event->type() == QEvent::Expose &&
        box_->windowHandle()->isExposed()) {
        askForAttention();
        return false;
    }
    if (watched == owner_ && event->type() == QEvent::WindowActivate && box_->isVisible()) {
        box_->activateWindow();
    }
    return false;
}
