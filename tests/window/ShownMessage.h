// What a message box showed the user before the test closed it.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

struct ShownMessage {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    // Every button's text, and those of the default and Escape's buttons.
    QStringList buttonTexts;
    QString defaultButton;
    QString escapeButton;
};
