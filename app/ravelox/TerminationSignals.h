// SIGTERM, SIGINT and SIGHUP end the program as End Ravelox does: the
// windows leave the screen and the process ends at once, also while a
// worker thread sleeps in the kernel on a dead mount. The default action
// would end the process but leave its windows frozen on the screen for as
// long as such a thread keeps the process and its display connection.
//
// The signals are blocked in every thread and read from a signalfd on the
// user-interface thread's event loop, so no handler runs in a thread that
// may never return from the kernel, and nothing unsafe runs in a handler.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
public:
    // Before any thread starts, so that every thread inherits the mask.
    static void blockInEveryThread();

    // Once the application exists; a signal that came meanwhile is read as
    // soon as the event loop runs.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    void read();

    int descriptor_ = -1;
    QSocketNotifier *notifier_ = nullptr;
};
