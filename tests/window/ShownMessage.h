// What a message box showed the user before the test closed it.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

struct ShownMessage {
    QString text;
    // The informative text under it.
    QString detail;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    // Every button's text, the default's and Escape's.
    QStringList buttonTexts;
    QString defaultButton;
    QString escapeButton;
};
