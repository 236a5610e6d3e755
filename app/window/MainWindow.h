// The program's one window: builds the controls at their places and turns
// their events into calls of FormMain's handlers.
//
// How an event reaches the engine: a click, a drop or a resize arrives here
// and becomes one call of a FormMain handler (CmdGo_Click,
// PathInList_OLEDragDrop, Form_Resize, ...). The handler reads and changes
// the controls only through PlatformOperations (QtPlatform here), and the
// merge command calls the engine's functions through MergeEngine:
// BackgroundMergeEngine, which makes each call (the copy loop as one) on a
// worker thread while the window stays alive and shows the progress, around
// EngineLibrary, which loads libRavelox.so at the first myCFileOpen and
// converts each path to the file system's encoding for the call.
#pragma once

#include "BackgroundMergeEngine.h"
#include "FormMain.h"
#include "QtPlatform.h"
#include "WindowControls.h"

#include <QWidget>

#include <memory>

class MergeEngine;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(MergeEngine &engine, QWidget *parent = nullptr);
    // A window whose form calls `engine` itself, on the UI thread, with no
    // progress and no cancel: what the benchmark sets the program against.
    struct CallsAsGiven {};
    MainWindow(MergeEngine &engine, CallsAsGiven, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Runs the Load event and shows the window.
    void start();

    const WindowControls &controls() const { return controls_; }
    FormMain &form() { return *form_; }
    BackgroundMergeEngine &engineCalls() { return *engineCalls_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    MainWindow(MergeEngine &engine, bool callsOffUiThread, QWidget *parent);

    bool mergeRunning() const { return engineCalls_ && engineCalls_->isRunning(); }
    void createControls();
    void describeForAssistiveTechnology();
    void refuseFileDropsOutsideTheList();
    void connectEvents();
    void setTabOrder();

    WindowControls controls_;
    std::unique_ptr<QtPlatform> platform_;
    std::unique_ptr<BackgroundMergeEngine> engineCalls_;
    std::unique_ptr<FormMain> form_;
    bool resizedDuringMerge_ = false;
};
