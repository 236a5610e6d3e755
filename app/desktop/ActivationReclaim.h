// For a moment after a box has closed, watches which window an X11 window
// manager makes active. A manager may hand the focus on to another program
// when the box goes away, after the window's own request or before it.
// The watch ends as soon as another program becomes active: from then on
// the focus is where the user puts it. Before it ends, the window asks once
// to be active again, stamped like every request of the program with the
// time of the user's last input to it, but only when the change was the
// manager's answer to the close (within a few hundredths of a second of it,
// in the server's time) and that program's user time is not later than the
// input: a click elsewhere just after the close is never overridden.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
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
    ActivationReclaim(QWidget *window, std::uint32_t root, std::uint32_t activeWindowAtom,
                      std::uint32_t clockAtom);
    void ask();
    void askAgainIfLost();
    void end();
    void anotherProgramActive(std::uint32_t active, std::uint32_t changedAt);

    std::uint32_t window_;
    std::uint32_t root_;
    std::uint32_t activeWindowAtom_;
    std::uint32_t clockAtom_;
    // The server's time of the close; 0 until its notice has come.
    std::uint32_t closedAt_ = 0;
    bool ended_ = false;
    QElapsedTimer since_;
};
