// The main window's logic: its event handlers and procedures, written
// against PlatformOperations so that the same code runs in the Qt window and
// against a fake in tests.
//
// MainWindow.h maps how an event flows from the window through here to the
// engine.
#pragma once

#include "EngineCalls.h"
#include "PlatformOperations.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FormMain {
public:
    static constexpr int16_t kMaxItems = 32767;

    FormMain(PlatformOperations &platform, EngineCalls &engine);

    // Events.
    void Form_Load();
    void Form_Resize();
    void CmdExit_Click();
    void CmdGo_Click();
    void CmdSort_Click(int16_t index);
    // Takes the paths over: they are released before the list is sorted.
    void PathInList_OLEDragDrop(std::vector<std::u16string> droppedPaths);
    void CmdDelete_Click();
    void CmdReset_Click();
    void CmdUp_Click();
    void CmdDown_Click();
    // A row dragged inside the list and dropped so that it takes position
    // `to`; both positions are 1-based.
    void PathInList_DragDrop(int16_t from, int16_t to);

    // Whether the merge command is under way; the handlers do nothing then.
    bool merging() const { return merging_; }

    // Procedures of the window.
    void InitMainWindow();
    void ArrangeControls();
    void UpdateCommandStates();
    // 0 ascending, any other value descending.
    void SortInputList(int16_t direction);
    // -1 up, any other value down.
    void MoveSelectedItem(int16_t direction);

private:
    void MergeInputs();
    bool OutputTextIsAnInput();
    // None when the user cancelled while the files were examined.
    std::optional<bool> OutputFileIsAnInput(const std::vector<std::u16string> &inputs,
                                            const std::u16string &output);
    void ProposeOutputPath();

    PlatformOperations &platform_;
    EngineCalls &engine_;
    bool loaded_ = false;
    // While the merge command runs, the handlers do nothing.
    bool merging_ = false;
    bool resizedDuringMerge_ = false;

    int16_t InitialFormWidth = 0;
    int16_t InitialFormHeight = 0;
    int16_t InitialListWidth = 0;
    int16_t InitialListHeight = 0;
};
