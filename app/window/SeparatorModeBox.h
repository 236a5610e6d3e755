// The editable separator-mode box. Typed text never becomes an item, and once
// the user has typed, no item counts as selected until one is picked again
// from the drop-down list or with the arrow keys; Enter picks nothing, even
// after a text that equals an item's.
#pragma once

#include <QComboBox>

class QKeyEvent;

class SeparatorModeBox : public QComboBox {
    Q_OBJECT

public:
    // Made editable with its font and place already set, so that it never
    // sizes itself to the default font (whose engine it would load).
    SeparatorModeBox(const QFont &font, const QRect &place, QWidget *parent = nullptr);

    // 0-based; -1 after typing.
    int position() const { return typed_ ? -1 : currentIndex(); }
    void setPosition(int position);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isConfirmingTypedText(const QKeyEvent *event) const;

    bool typed_ = false;
};
