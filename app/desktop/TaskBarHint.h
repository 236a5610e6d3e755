// Asks the window manager to keep a window out of the task bar. Tool windows
// are only typed "utility" by Qt, which not every task bar leaves out.
#pragma once

class QWidget;

namespace TaskBarHint {

// Call once the window is shown; does nothing off X11.
void keepOutOfTaskBar(QWidget *window);

} // namespace TaskBarHint
