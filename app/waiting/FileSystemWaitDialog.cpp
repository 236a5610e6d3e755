/*
 * Adds the line above the path; the label has the dialog as its parent.
 */
#include "waiting/FileSystemWaitDialog.h"

#include <QLabel>

FileSystemWaitDialog::FileSystemWaitDialog(QWidget *window)
    : WaitDialog(window, kWindowRole, QStringLiteral("FileSystemWait")) {
    addAbovePath(new QLabel(QStringLiteral("Waiting for the file system to answer about"), this));
}
