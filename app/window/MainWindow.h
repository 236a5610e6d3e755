// The program's one window: builds the controls at their places and turns
// their events into calls of FormMain's handlers.
//
// How an event reaches the engine: a click, a drop or a resize arrives here
// and becomes one call of a FormMain handler (CmdGo_Click,
// PathInList_OLEDragDrop, Form_Resize, ...). The handler reads and changes
// the controls only through PlatformOperations (QtPlatform here), and the
// merge command calls the engine's functions through the EngineCalls the
// window is given: in the program a BackgroundMergeEngine, which makes each
// call (the copy loop as one) on a worker thread while the window stays
// alive and shows the progress, around EngineLibrary, which loads
// libRavelox.so at the first myCFileOpen and converts each path to the file
// system's encoding for the call.
#pragma once

#include "filesystem/NameTidyingBatch.h"
#include "logic/FormMain.h"
#include "waiting/FileSystemWorker.h"
#include "window/QtPlatform.h"
#include "window/WindowControls.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class EngineCalls;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // The merge command calls `engine` on the user-interface thread.
    explicit MainWindow(EngineCalls &engine, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Runs the Load event and shows the window.
    void start();
    // Once the window is first on the screen, tidies the full names into
    // the list's texts on the file system's worker and hands them to the
    // drop handler as one drop; no names, no drop.
    void dropOnceShown(std::vector<QByteArray> names, NameTidyingBatch::Tidying tidy);
    // Hands the paths to the drop handler at once: every way files come in
    // ends here.
    void dropFiles(std::vector<std::u16string> paths,
                   std::vector<std::u16string> notLocalFiles = {});

    const WindowControls &controls() const { return controls_; }
    FormMain &form() { return *form_; }
    FileSystemWorker &fileSystemWorker() { return *fileSystemWorker_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void describeForAssistiveTechnology();
    void refuseFileDropsOutsideTheList();
    void connectEvents();
    void setTabOrder();

    WindowControls controls_;
    std::unique_ptr<FileSystemWorker> fileSystemWorker_;
    std::unique_ptr<QtPlatform> platform_;
    std::unique_ptr<FormMain> form_;
};
