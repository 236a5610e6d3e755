/*
 * Installs an accessibility factory that gives the Window role to widgets whose class name matches
 * the one kept in frameClass().
 */
#include "AccessibleWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QByteArray>
#include <QWidget>

namespace AccessibleWindow {
namespace {

QByteArray &frameClass() {
    static QByteArray name;
    return name;
}

QAccessibleInterface *makeFrame(const QString &className, QObject *object) {
    if (object != nullptr && object->isWidgetType() && className == frameClass()) {
        // A window's accessible name is its title unless it has another.
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    }
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

void reportAsFrame(const char *className) {
    // The first non-empty name stays; later calls change nothing.
    if (frameClass().isEmpty()) {
        frameClass() = className;
        QAccessible::installFactory(makeFrame);
    }
}

} // namespace AccessibleWindow
