// What shows over the window while it waits for the file system to answer
// about the files that come in: what it waits for, the path, Cancel, which
// gives up the rest of them, and, once the wait has stood still for long,
// End Ravelox.
#pragma once

#include "waiting/WaitDialog.h"

class FileSystemWaitDialog : public WaitDialog {
    Q_OBJECT

public:
    static constexpr const char *kWindowRole = "file-system-wait";

    explicit FileSystemWaitDialog(QWidget *window);
};
