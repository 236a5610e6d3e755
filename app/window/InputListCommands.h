// The input list's ways in besides a drop from another program: its context
// menu and keys, which run the handlers of the buttons that they stand for;
// files from the file dialog and the clipboard, which arrive as a drop at the
// list's end; and rows dragged inside the list, which move there. Every
// handler runs through the window's runner, which refuses it during a merge.
#pragma once

#include "WindowControls.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class FormMain;

class InputListCommands : public QObject {
    Q_OBJECT

public:
    using Runner = std::function<void(const std::function<void()> &handler)>;
    // Hands files to the drop handler.
    using Drop = std::function<void(std::vector<std::u16string> paths)>;

    // Lives as long as window, its parent.
    InputListCommands(QWidget *window, const WindowControls &controls, FormMain &form, Runner run,
                      Drop drop);

private:
    void buildMenu();
    void addFilesFromDialog();
    void pasteCopiedFiles();

    QWidget *window_;
    WindowControls controls_;
    FormMain &form_;
    Runner run_;
    Drop drop_;
};
