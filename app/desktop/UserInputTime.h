// The X server's time of the user's last key press, button press or touch
// in one of the program's windows. A window manager that prevents focus
// stealing grants an activation request only when it is stamped later than
// the user's last action in the window that has the focus: stamped with
// this time, a request loses to any click or key the user has given another
// program since.
#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

class UserInputTime : public QAbstractNativeEventFilter {
public:
    // From now on, until the program ends; does nothing off X11 or when it
    // watches already. Call once the application exists, before the first
    // window takes input.
    static void watch();
    // XCB_CURRENT_TIME (0) until the first input, and off X11.
    static std::uint32_t last();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    explicit UserInputTime(std::uint8_t inputExtension) : inputExtension_(inputExtension) {}

    // The major opcode of the X Input extension, whose events carry the
    // pointer's presses to Qt; 0 without it.
    std::uint8_t inputExtension_;
    std::uint32_t last_ = 0;
};
