// The program's real window, started as the program starts it, with every
// message box closed and recorded, and the few gestures the tests need.
#pragma once

#include "FileDrop.h"
#include "ModalBoxCloser.h"
#include "merge/BackgroundMergeEngine.h"
#include "window/MainWindow.h"

#include <QStringList>

class EngineCalls;

class WindowUnderTest {
public:
    // The window calls `engine` off the UI thread, as the program does.
    explicit WindowUnderTest(EngineCalls &engine);

    MainWindow &window() { return window_; }
    BackgroundMergeEngine &engineCalls() { return engineCalls_; }
    const WindowControls &controls() const { return window_.controls(); }
    const ModalBoxCloser &messages() const { return closer_; }
    ModalBoxCloser &messages() { return closer_; }
    ModalBoxCloser &modalWindows() { return closer_; }

    // A control by its designed name: "PathInList", "CmdSort0", "Label3", ...
    QWidget *control(const QString &name) const;
    static const QStringList &controlNames();

    // The rows of the list as it shows them, and the selected one (1-based,
    // 0 when none).
    QStringList items() const;
    int selectedPosition() const;
    // Clicks the row at a 1-based position.
    void clickItem(int position);

    FileDrop::Outcome dropFiles(const QStringList &paths);
    FileDrop::Outcome drop(const QMimeData &data);

    // Picks an item of SepaMode from its drop-down list, as a user does.
    void pickSepaMode(int position);
    // Replaces the text of SepaMode's text field as typing does, without
    // confirming it.
    void typeIntoSepaMode(const QString &text);

private:
    ModalBoxCloser closer_;
    BackgroundMergeEngine engineCalls_;
    MainWindow window_;
};
