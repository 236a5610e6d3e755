// What a message box showed the user before the test closed it.
#pragma once

#include <QMessageBox>
#include <QString>

struct ShownMessage {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
};
