// For a moment after a box has closed, watches which window an X11 window
// manager makes active. Should it hand the focus to another program, the
// window asks for it back, stamped with the time of that hand-over: a request
// stamped earlier, such as Qt's own (the time of the last key or click it
// saw), is older than the hand-over, and the X server ignores a focus change
// older than the last one.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class QWidget;

class ActivationReclaim : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Does nothing outside X11. Ends after a second. A manager that makes no
    // window active once the box has gone (or leaves the gone box named as
    // active) is asked again after a moment.
    static void watch(QWidget *window);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    ActivationReclaim(QWidget *window, void *connection, std::uint32_t activeWindowAtom);
    std::uint32_t activeWindow() const;
    static bool isOwnWindow(std::uint32_t id);
    void ask(std::uint32_t time);
    void askAgainIfLost();
    void end();

    void *connection_;
    std::uint32_t window_;
    std::uint32_t root_;
    std::uint32_t activeWindowAtom_;
    bool ended_ = false;
};
