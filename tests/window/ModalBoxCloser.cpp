/*
 * Polls for the active modal widget from a 5 ms timer that the constructor starts and that runs as
 * long as the object lives. A message box is recorded and answered; other modals go to the
 * handler, if one is set, or are closed.
 */
#include "ModalBoxCloser.h"

#include <QAbstractButton>
#include <QApplication>

ModalBoxCloser::ModalBoxCloser() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { closeActiveBox(); });
    timer_.start();
}

QStringList ModalBoxCloser::texts() const {
    QStringList texts;
    for (const ShownMessage &message : shown_) {
        texts.append(message.text);
    }
    return texts;
}

void ModalBoxCloser::closeActiveBox() {
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return;
    }
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (box == nullptr) {
        // Not a message box: close it anyway so that no test waits forever,
        // unless the test handles it.
        if (otherModals_) {
            otherModals_(modal);
        } else {
            modal->close();
        }
        return;
    }
    // Recorded before the answer, which ends the box's own loop and may let its owner destroy it.
    shown_.append(
        {box->text(), box->windowTitle(), box->icon(), box->standardButtons(), box->isModal()});
    if (QAbstractButton *ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        box->reject();
    }
}
