#include "SeparatorModeBox.h"

#include <QLineEdit>

SeparatorModeBox::SeparatorModeBox(QWidget *parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typing must not complete to an item behind the user's back.
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(this, &QComboBox::activated, this, [this] { typed_ = false; });
}

void SeparatorModeBox::setPosition(int position) {
    typed_ = false;
    setCurrentIndex(position);
}
