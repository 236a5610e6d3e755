// Runs one call on a thread of its own while the user-interface thread runs
// a nested event loop: the window repaints and answers the window manager
// but refuses the user's input, and the caller sees the call return as if it
// had been made on its own thread.
//
// The call cannot be abandoned: it may be blocked in the system (a silent
// FIFO, a dead mount), and such a thread can neither be waited for nor
// destroyed. So when the user closes the window during the call, or the
// application is told to quit (QCoreApplication::quit(), a desktop logout),
// the program ends at once instead.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class BackgroundCall : public QObject {
public:
    // `endProgram` is called when the call must be abandoned.
    BackgroundCall(QWidget *window, std::function<void()> endProgram);

    // Returns once `call` has returned.
    void run(const std::function<void()> &call);
    bool isRunning() const { return running_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    std::function<void()> endProgram_;
    bool running_ = false;
};
