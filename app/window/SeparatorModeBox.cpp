#include "window/SeparatorModeBox.h"

#include <QKeyEvent>
#include <QLineEdit>

SeparatorModeBox::SeparatorModeBox(const QFont &font, const QRect &place, QWidget *parent)
    : QComboBox(parent) {
    setFont(font);
    setGeometry(place);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typing must not complete to an item behind the user's back.
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(this, &QComboBox::activated, this, [this] { typed_ = false; });
    // Keys sent to the text field itself pass here first.
    lineEdit()->installEventFilter(this);
}

void SeparatorModeBox::setPosition(int position) {
    typed_ = false;
    setCurrentIndex(position);
}

// The box would select the item whose text equals the typed one.
bool SeparatorModeBox::isConfirmingTypedText(const QKeyEvent *event) const {
    return typed_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}

void SeparatorModeBox::keyPressEvent(QKeyEvent *event) {
    if (isConfirmingTypedText(event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool SeparatorModeBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress &&
        isConfirmingTypedText(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}
