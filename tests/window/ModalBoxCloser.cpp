/*
 * Polls for the active modal widget every 5 ms, which also works while a box blocks its caller, as
 * the box's own event loop runs the timer. A message box is recorded with its texts, icon and
 * buttons, then answered. Other modal widgets go to the test's handler or are closed. The recorded
 * messages are what texts() and details() read, oldest first.
 */
#include "ModalBoxCloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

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

QStringList ModalBoxCloser::details() const {
    QStringList details;
    for (const ShownMessage &message : shown_) {
        details.append(message.detail);
    }
    return details;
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
    ShownMessage shown;
    shown.text = box->text();
    shown.detail = box->informativeText();
    shown.title = box->windowTitle();
    shown.icon = box->icon();
    shown.buttons = box->standardButtons();
    shown.modal = box->isModal();
    // Stays null when no answer is set or no button has exactly that text; the box then gets OK,
    // or is rejected if it has no OK button.
    QAbstractButton *answer = nullptr;
    for (QAbstractButton *button : box->buttons()) {
        shown.buttonTexts.append(button->text());
        if (!answer_.isEmpty() && button->text() == answer_) {
            answer = button;
        }
    }
    if (box->defaultButton() != nullptr) {
        shown.defaultButton = box->defaultButton()->text();
    }
    if (box->escapeButton() != nullptr) {
        shown.escapeButton = box->escapeButton()->text();
    }
    // Recorded before the click, because that ends the box and lets its caller carry on.
    shown_.append(shown);
    if (answer != nullptr) {
        answer->click();
    } else if (QAbstractButton *ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        box->reject();
    }
}
