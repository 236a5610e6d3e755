#include "desktop/UserInputTime.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

UserInputTime *watcher = nullptr;

// The X Input 2 events that Qt selects for its windows, in the generic
// event's frame: the event type at byte 8, the time at byte 12, the button
// or key at byte 16.
constexpr std::uint16_t kXiKeyPress = 2;
constexpr std::uint16_t kXiButtonPress = 4;
constexpr std::uint16_t kXiTouchBegin = 18;

template <typename Field> Field fieldAt(const void *event, std::size_t offset) {
    Field value;
    std::memcpy(&value, static_cast<const char *>(event) + offset, sizeof value);
    return value;
}

// The wheel's steps arrive as presses of buttons 4 to 7: turning it over a
// window is no turn to that window.
bool isWheel(std::uint32_t button) {
    return button >= 4 && button <= 7;
}

std::uint8_t inputExtensionOpcode(xcb_connection_t *connection) {
    static const char kName[] = "XInputExtension";
    const auto cookie = xcb_query_extension(connection, sizeof kName - 1, kName);
    xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookie, nullptr);
    const std::uint8_t opcode = reply != nullptr && reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

} // namespace

void UserInputTime::watch() {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (watcher != nullptr || x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    // Lives as long as the program; the application forgets it on its end.
    watcher = new UserInputTime(inputExtensionOpcode(x11->connection()));
    QCoreApplication::instance()->installNativeEventFilter(watcher);
}

std::uint32_t UserInputTime::last() {
    return watcher != nullptr ? watcher->last_ : XCB_CURRENT_TIME;
}

bool UserInputTime::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS:
        last_ = static_cast<const xcb_key_press_event_t *>(message)->time;
        break;
    case XCB_BUTTON_PRESS: {
        const auto *press = static_cast<const xcb_button_press_event_t *>(message);
        if (!isWheel(press->detail)) {
            last_ = press->time;
        }
        break;
    }
    case XCB_GE_GENERIC: {
        const auto *generic = static_cast<const xcb_ge_generic_event_t *>(message);
        if (inputExtension_ == 0 || generic->extension != inputExtension_) {
            break;
        }
        const std::uint16_t type = generic->event_type;
        if (type == kXiKeyPress || type == kXiTouchBegin ||
            (type == kXiButtonPress && !isWheel(fieldAt<std::uint32_t>(message, 16)))) {
            last_ = fieldAt<std::uint32_t>(message, 12);
        }
        break;
    }
    default:
        break;
    }
    return false;
}
