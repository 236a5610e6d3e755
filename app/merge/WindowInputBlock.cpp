/*
 * While the object lives, a filter on the whole application swallows user input and drags meant
 * for one window. The constructor installs it and the destructor removes it. Other events, such as
 * paints and timers, pass, and so does input to other top-level windows, a dialog over this one
 * included.
 */
#include "WindowInputBlock.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QWidget>

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

// eventFilter casts these to QDropEvent, which holds for all three; DragLeave is no QDropEvent and
// must stay out.
bool isDrag(QEvent::Type type) {
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

} // namespace

WindowInputBlock::WindowInputBlock(QWidget *window) : window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

WindowInputBlock::~WindowInputBlock() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool WindowInputBlock::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (!isUserInput(type) && !isDrag(type)) {
        return false;
    }
    // Objects that are no widgets pass.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget == nullptr || widget->window() != window_) {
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
