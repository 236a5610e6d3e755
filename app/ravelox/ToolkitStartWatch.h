// Watches Qt's messages while QApplication starts. When no platform plugin
// can start (no X server, no Wayland compositor), Qt ends the program with
// abort() and a text that blames the installation; the watch says instead
// on standard error that the display cannot be opened, and why, and ends
// the program with status 1.
#pragma once

#include <QtGlobal>

class ToolkitStartWatch {
public:
    ToolkitStartWatch();
    ~ToolkitStartWatch();
    ToolkitStartWatch(const ToolkitStartWatch &) = delete;
    ToolkitStartWatch &operator=(const ToolkitStartWatch &) = delete;

    // Hands Qt's messages back to the handler before the watch.
    void finish();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler previous_ = nullptr;
    bool finished_ = false;
};
