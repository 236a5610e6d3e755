// A button or check box of the window as assistive technology meets it. Its
// press (a check box's toggle) clicks it only once the call has answered:
// a command run inside the call (a whole merge) would hold the assistive
// tool, which waits for the answer, for as long as the command runs.
#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(QAbstractButton *button);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QAbstractButton *button() const;
    // Press for a button, toggle for a check box.
    QString clickAction() const;
};
