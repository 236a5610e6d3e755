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
    ShownMessage message;
    message.text = box->text();
    message.title = box->windowTitle();
    message.icon = box->icon();
    message.buttons = box->standardButtons();
    message.modal = box->isModal();
    QAbstractButton *answer = nullptr;
    for (QAbstractButton *button : box->buttons()) {
        message.buttonTexts.append(button->text());
        if (!answer_.isEmpty() && button->text() == answer_) {
            answer = button;
        }
    }
    message.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    message.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
    shown_.append(message);
    if (answer != nullptr) {
        answer->click();
    } else if (QAbstractButton *ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        box->reject();
    }
}
