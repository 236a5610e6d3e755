#include "waiting/WindowInputBlock.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QWidget>

namespace {

// Everything that carries a click, a key or text: the keyboard's way in
// includes the input method (how most of Asia types) and the shortcuts.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

bool isDrag(QEvent::Type type) {
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

// The widget an object belongs to: itself, or for a shortcut or an action
// the widget it was made for.
QWidget *owningWidget(QObject *object) {
    for (; object != nullptr; object = object->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(object)) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

WindowInputBlock::WindowInputBlock(QWidget *window) : window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

WindowInputBlock::~WindowInputBlock() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool WindowInputBlock::belongsToWindow(QWidget *widget) const {
    // A popup (a drop-down list, a menu) is a window of its own, opened
    // from one of the window's controls.
    QWidget *top = widget->window();
    while (top != window_ && top->windowType() == Qt::Popup && top->parentWidget() != nullptr) {
        top = top->parentWidget()->window();
    }
    return top == window_;
}

bool WindowInputBlock::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (!isUserInput(type) && !isDrag(type)) {
        return false;
    }
    QWidget *widget = owningWidget(watched);
    if (widget == nullptr || !belongsToWindow(widget)) {
        return false;
    }
    if (isDrag(type)) {
        // Refused, so that the drag source shows it and keeps its files.
        auto *drop = static_cast<QDropEvent *>(event);
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
    }
    return true;
}
