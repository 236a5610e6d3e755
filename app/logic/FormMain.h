// The main window's logic: its event handlers and procedures, written
// against PlatformOperations so that the same code runs in the Qt window and
// against a fake in tests.
//
// The window's names are kept as its design gives them, in its style (a
// control's kind as a prefix, a handler as control_Event). What each is:
//   FormMain                the window: this logic, and the program's start
//   Module1                 the module of SplitPath: a path cut into its parts
//                           for the proposed output path (Module1.h)
//   PathInList              the input list: 1-based positions, 32767 at most
//   PathOut, ExtDefault     the output path; the extension it is proposed with
//   SepaMode                the separator-mode box; its position is the
//                           SeparatorMode of the merge
//   ChkOverWrite            whether the merge replaces an existing output
//   CmdSort (0, 1)          one handler for two buttons, CmdSort0 and CmdSort1:
//                           sort ascending, descending
//   Label1, Label2, Label3  the window's labels beside PathOut, ExtDefault and
//                           SepaMode (they live in the window only)
//   Form_Load, Form_Resize  start-up (InitMainWindow); a resize
//                           (ArrangeControls, after the merge or the drop
//                           during one)
//   CmdGo_Click             the merge command
//   PathInList_OLEDragDrop  files dropped from outside, added at the list's
//                           end; a drop into the empty list sorts it and
//                           proposes PathOut
//   PathInList_DragDrop     a row dragged inside the list to another place
//   CmdDelete_Click         removes the selected item
//   CmdReset_Click          empties the list and PathOut
//   CmdUp_Click, CmdDown_Click  MoveSelectedItem up or down
//   MoveToTop_Click, MoveToBottom_Click  MoveSelectedItemToEnd up or down
//   UndoListChange, RedoListChange  the list's changes taken back, made again
//   CmdExit_Click           ends the program at once
//   SortByNumber_Click      the list menu's "Sort by Number" (0) and "Sort by
//                           Number, Descending" (1), beside CmdSort
//   AddOtherPieces_Click    the list menu's "Add the Other Pieces": the rest
//                           of the selected piece's set, added as a drop
//
// MainWindow.h maps how an event flows from the window through here to the
// engine.
#pragma once

#include "logic/EngineCalls.h"
#include "logic/ListHistory.h"
#include "logic/ListOrder.h"
#include "logic/MergeExamination.h"
#include "logic/MergeGuard.h"
#include "logic/MergeStart.h"
#include "logic/PlatformOperations.h"
#include "logic/SetFindings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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
    // notLocalFiles: the items of the same drop that named no file here (a
    // web address, another host's file, a malformed entry), as they came.
    void PathInList_OLEDragDrop(std::vector<std::u16string> droppedPaths,
                                std::vector<std::u16string> notLocalFiles = {});
    void CmdDelete_Click();
    void CmdReset_Click();
    void CmdUp_Click();
    void CmdDown_Click();
    // A row dragged inside the list and dropped so that it takes position
    // `to`; both positions are 1-based.
    void PathInList_DragDrop(int16_t from, int16_t to);
    // Enabled exactly while CmdSort is.
    void SortByNumber_Click(int16_t index);
    // Enabled while SelectedItemIsAPiece.
    void AddOtherPieces_Click();
    void MoveToTop_Click();
    void MoveToBottom_Click();

    // Whether the merge command is under way. The handlers run through this
    // guard, and so does each of the window's ways in that opens a dialog or
    // reads the clipboard before it reaches one.
    const MergeGuard &mergeGuard() const { return mergeGuard_; }

    // Each change of the list (a removal, a clear, a sort, a move, a row
    // drag, a batch of files that came in) taken back and made again, with
    // the selection and the PathOut text that it changed. Nothing while a
    // merge runs.
    void UndoListChange();
    void RedoListChange();
    // Whether there is a change to take back or to make again now.
    bool canUndo() const;
    bool canRedo() const;

    // Procedures of the window.
    void InitMainWindow();
    void ArrangeControls();
    void UpdateCommandStates();
    // 0 ascending, any other value descending.
    void SortInputList(int16_t direction);
    // Puts the list in the order that `orderOf` gives for its texts and
    // selects item 1, as a sort does, as one change that can be undone.
    void SortInputListBy(const ListOrderOf &orderOf);
    // -1 up, any other value down.
    void MoveSelectedItem(int16_t direction);
    // As SortInputList, in NumberOrder.
    void SortInputListByNumber(int16_t direction);
    // Whether the selected item's name numbers a piece of a set.
    bool SelectedItemIsAPiece();
    // To the top (-1) or the bottom (any other value) in one step.
    void MoveSelectedItemToEnd(int16_t direction);

private:
    void MergeInputs();
    // The resize that came while the guard held it back, laid out now.
    void ArrangeAfterDeferredResize();
    void AddDroppedFiles(std::vector<std::u16string> &droppedPaths,
                         const std::vector<std::u16string> &notLocalFiles);
    void AddOtherPieces();
    void DeleteSelectedItem();
    void MoveDraggedItem(int16_t from, int16_t to);
    // The selected item, or the dragged one, moved within the list, which
    // gets the focus; one change of the history.
    void MoveItem(int16_t from, int16_t to);
    // The list rearranged by `orderOf`, item 1 selected; gives the order.
    ListOrder RearrangeInputList(const ListOrderOf &orderOf);
    void ResetList();
    // The list filled with `texts` after an undo or a redo.
    void ShowListStep(std::vector<std::u16string> &&texts, int16_t selected,
                      const std::optional<std::u16string> &pathOut);
    bool OutputTextIsAnInput();
    // One pass over the files on the engine's side: the identities (one
    // stat per path), then, unless the output is an input, what the question
    // before the merge names. None when the user cancelled meanwhile.
    // What it saw of the files goes to `start`.
    std::optional<MergeExamination> ExamineFiles(const std::vector<std::u16string> &inputs,
                                                 const std::u16string &output, SeparatorMode mode,
                                                 bool overwrite, MergeStart &start);
    std::vector<std::u16string>
    FindingsBeforeMerge(const std::vector<std::u16string> &inputs, const std::u16string &output,
                        const std::vector<std::optional<std::uint64_t>> &sizes, SeparatorMode mode,
                        bool overwrite, const SetFindings::Listings &listings);
    // The merged output checked against a checksum file that names it, and
    // the result told; nothing without such a file.
    void VerifyOutput(const std::u16string &firstInput, const std::u16string &output);
    // The merge's messages, each with what the file system shows of the
    // failure, asked where the engine's calls run.
    void ReportOpenFailure(const std::u16string &output, int16_t overwrite);
    void ReportCopyFailure(const std::vector<std::u16string> &inputs, const std::u16string &output,
                           const CopyRun &run, const MergeStart &start);
    void ReportCloseFailure(const std::u16string &output, const CopyRun &run);
    // The cancel's message, with the offer to delete what the merge wrote.
    void ReportStop(const std::u16string &output, const CopyRun &run, std::size_t count,
                    bool replacedAFile);
    void DeleteStoppedOutput(const std::u16string &output, const FileIdentity &written);
    // Asks the file system where the engine's calls run; what a cancel
    // meanwhile leaves unanswered stays unknown.
    void AskFileSystem(const std::function<void()> &questions);
    void ProposeOutputPath();

    PlatformOperations &platform_;
    EngineCalls &engine_;
    bool loaded_ = false;
    MergeGuard mergeGuard_;
    bool resizedDuringMerge_ = false;
    ListHistory history_;

    int16_t InitialFormWidth = 0;
    int16_t InitialFormHeight = 0;
    int16_t InitialListWidth = 0;
    int16_t InitialListHeight = 0;
};
