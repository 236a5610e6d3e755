// The input list's ways in besides a drop from another program: its context
// menu and keys, which run the handlers of the buttons that they stand for;
// files from the file dialog and the clipboard, which arrive as a drop at the
// list's end; and rows dragged inside the list, which move there. During a
// merge the handlers do nothing, and neither do the ways in that open a
// dialog or read the clipboard first: they ask the form's merge guard.
#pragma once

#include "window/WindowControls.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class FileSystemBatchRunner;
class FormMain;

class InputListCommands : public QObject {
    Q_OBJECT

public:
    // Hands files to the drop handler, with the items that named no local
    // file.
    using Drop = std::function<void(std::vector<std::u16string> paths,
                                    std::vector<std::u16string> notLocalFiles)>;

    // Lives as long as window, its parent. The file dialog asks the file
    // system through fileSystem, so that a mount that stopped answering
    // holds the wait dialog and not the window.
    InputListCommands(QWidget *window, const WindowControls &controls, FormMain &form,
                      FileSystemBatchRunner &fileSystem, Drop drop);

private:
    void buildMenu();
    void addFilesFromDialog();
    void pasteCopiedFiles();

    QWidget *window_;
    WindowControls controls_;
    FormMain &form_;
    FileSystemBatchRunner &fileSystem_;
    Drop drop_;
};
