// The editable separator-mode box. Typed text never becomes an item, and once
// the user has typed, no item counts as selected until one is picked again.
#pragma once

#include <QComboBox>

class SeparatorModeBox : public QComboBox {
    Q_OBJECT

public:
    explicit SeparatorModeBox(QWidget *parent = nullptr);

    // 0-based; -1 after typing.
    int position() const { return typed_ ? -1 : currentIndex(); }
    void setPosition(int position);

private:
    bool typed_ = false;
};
