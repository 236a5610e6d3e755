/*
 * Decides which accessible interface an object gets. install keeps the main window's class name
 * and then registers makeInterface, which tests for the application, then for actions, then for
 * widgets by class name. The kept name serves both to recognise the window itself and to recognise
 * its direct children, so it is set before the factory can be called.
 */
#include "window/accessibility/AccessibleWindow.h"

#include "window/SeparatorModeBox.h"
#include "window/accessibility/AccessibleApplication.h"
#include "window/accessibility/AccessibleButton.h"
#include "window/accessibility/AccessibleComboBox.h"
#include "window/accessibility/AccessibleMenuItem.h"
#include "window/list/InputListMenu.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QWidget>

namespace AccessibleWindow {
namespace {

QByteArray &windowClassName() {
    static QByteArray name;
    return name;
}

bool isMainWindow(const QWidget *widget) {
    // This compares the text of the object's exact class name, so a class derived from the main
    // window's does not match.
    return widget != nullptr && widget->metaObject()->className() == windowClassName();
}

// The toolkit asks for each class of the object's hierarchy in turn, from the
// most derived one; no answer leaves the object to the toolkit's own.
QAccessibleInterface *makeInterface(const QString &className, QObject *object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (object == qApp) {
        return new AccessibleApplication;
    }
    if (auto *action = qobject_cast<QAction *>(object)) {
        // InputListMenu makes its commands its own children, so an action's parent leads back to
        // the menu. An action with another parent is left to the toolkit.
        auto *menu = qobject_cast<InputListMenu *>(action->parent());
        return menu != nullptr ? new AccessibleMenuItem(menu, action) : nullptr;
    }
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto *widget = static_cast<QWidget *>(object);
    if (className == windowClassName()) {
        // A window's accessible name is its title unless it has another.
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (className == QLatin1String(SeparatorModeBox::staticMetaObject.className())) {
        return new AccessibleComboBox(static_cast<SeparatorModeBox *>(widget));
    }
    // A class derived from one of these matches as well, once the toolkit asks for the base name.
    // Buttons that are not direct children of the main window keep the toolkit's interface.
    if ((className == QLatin1String("QToolButton") || className == QLatin1String("QCheckBox")) &&
        isMainWindow(widget->parentWidget())) {
        return new AccessibleButton(static_cast<QAbstractButton *>(widget));
    }
    return nullptr;
}

} // namespace

void install(const char *windowClass) {
    // Once a name is kept, later calls change neither it nor the factory.
    if (windowClassName().isEmpty()) {
        windowClassName() = windowClass;
        QAccessible::installFactory(makeInterface);
    }
}

} // namespace AccessibleWindow
