// Work that must be done on the user-interface thread (a message box), asked
// for from any thread.
#pragma once

#include <functional>

namespace UiThread {

// Runs `work` on the application's thread and returns once it has run. On
// that thread it runs at once; from another, the application's event loop
// (or a nested one) runs it.
void runAndWait(const std::function<void()> &work);

} // namespace UiThread
