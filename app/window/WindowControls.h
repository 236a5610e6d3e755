// The controls of the main window, as the platform operations reach them.
#pragma once

// Included whole: callers read PathOut as the QLineEdit that it is.
#include "window/PathTextBox.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class InputListModel;
class InputListView;
class SeparatorModeBox;

struct WindowControls {
    QWidget *window = nullptr;
    InputListView *PathInList = nullptr;
    InputListModel *inputList = nullptr;
    PathTextBox *PathOut = nullptr;
    QLineEdit *ExtDefault = nullptr;
    SeparatorModeBox *SepaMode = nullptr;
    QCheckBox *ChkOverWrite = nullptr;
    QToolButton *CmdUp = nullptr;
    QToolButton *CmdDown = nullptr;
    QToolButton *CmdSort0 = nullptr;
    QToolButton *CmdSort1 = nullptr;
    QToolButton *CmdDelete = nullptr;
    QToolButton *CmdGo = nullptr;
    QToolButton *CmdExit = nullptr;
    QToolButton *CmdReset = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
};
