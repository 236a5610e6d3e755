/*
 * Runs a dialog non-modally in a nested loop, while two guards on the stack refuse its parent
 * window's input and closing until exec() returns.
 */
#include "window/AwayBoxRun.h"

#include "desktop/BoxAttention.h"
#include "desktop/WindowActivation.h"
#include "waiting/WindowInputBlock.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>

bool AwayBoxRun::wanted() {
    return WindowActivation::holder() == WindowActivation::Holder::AnotherProgram;
}

AwayBoxRun::AwayBoxRun(QWidget *window) : window_(window) {
    window_->installEventFilter(this);
}

int AwayBoxRun::exec(QDialog &box) {
    QWidget *window = box.parentWidget()->window();
    const WindowInputBlock block(window);
    const AwayBoxRun closeRefusal(window);
    const bool modal = box.isModal();
    box.setModal(false);
    box.setAttribute(Qt::WA_ShowWithoutActivating);
    // A box that ran before still holds its old result.
    box.setResult(0);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    {
        const BoxAttention attention(&box);
        // A box closed while it was being shown has already sent finished(); entering the loop
        // after that quit would wait forever.
        if (box.isVisible()) {
            loop.exec(QEventLoop::DialogExec);
        }
    }
    box.setAttribute(Qt::WA_ShowWithoutActivating, false);
    box.setModal(modal);
    return box.result();
}

// A modal box keeps the window from closing under it.
bool AwayBoxRun::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window_ && event->type() == QEvent::Close) {
        // A close event starts out accepted, so swallowing it without ignore() would let the
        // window close.
        event->ignore();
        return true;
    }
    return false;
}
