// A box that opened while the user was in another program: it asks for the
// user's attention instead of the keyboard, and takes the keyboard when the
// user comes back to its owner window, each time while it is shown, as a
// modal box takes it from the window it holds. On X11 the hand-over is
// stamped with the server's time at which the manager made the owner active
// (the user's own turn to it), never a later one, so that a click elsewhere
// just after is never overridden. Elsewhere the toolkit's request goes.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include <cstdint>

class QWidget;

class BoxAttention : public QObject, public QAbstractNativeEventFilter {
public:
    // Call once the box is shown without being activated; the attention
    // ends when the box becomes active.
    explicit BoxAttention(QWidget *box);
    ~BoxAttention() override;

    BoxAttention(const BoxAttention &) = delete;
    BoxAttention &operator=(const BoxAttention &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void askForAttention();

    QWidget *box_;
    QPointer<QWidget> owner_;
    std::uint32_t root_ = 0;
    // XCB_ATOM_NONE off X11.
    std::uint32_t activeWindowAtom_ = 0;
    bool asked_ = false;
};
