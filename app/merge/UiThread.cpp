/*
 * Hands work to the application object's thread through Qt's event queue.
 */
#include "merge/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace UiThread {

void runAndWait(const std::function<void()> &work) {
    QCoreApplication *app = QCoreApplication::instance();
    // A blocking queued call to the caller's own thread would deadlock.
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(
        app, [&work] { work(); }, Qt::BlockingQueuedConnection);
}

} // namespace UiThread
