// The separator-mode box as assistive technology meets it: named by its
// accessible name, with its text as its value. The toolkit names a drop-down
// box by its text on Linux, so a screen reader announced "なし" and no name.
#pragma once

#include <QAccessibleWidget>

class QComboBox;

class AccessibleComboBox : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox *box);

    // The drop-down list, and the text field of an editable box.
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    // An editable box passes its focus to its text field.
    QAccessibleInterface *focusChild() const override;

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    // Opening or closing the drop-down list returns at once.
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QComboBox *box() const;
};
