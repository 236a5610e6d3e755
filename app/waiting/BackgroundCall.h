// Runs one call on a thread of its own while the user-interface thread waits
// in a HeldWindowLoop: the window repaints and answers the window manager
// but refuses the user's input, and the caller sees the call return as if it
// had been made on its own thread. The call cannot be abandoned (the engine
// keeps its state between calls): closing the window or quitting meanwhile
// ends the program.
#pragma once

#include <functional>

class QWidget;

class BackgroundCall {
public:
    // `endProgram` is called when the call must be abandoned.
    BackgroundCall(QWidget *window, std::function<void()> endProgram);

    // Returns once `call` has returned.
    void run(const std::function<void()> &call);
    bool isRunning() const { return running_; }

private:
    QWidget *window_;
    std::function<void()> endProgram_;
    bool running_ = false;
};
