// Asks the window's questions to the file system (a drop's directory tests,
// the command line's names) on a thread of its own, so that a mount that
// stopped answering cannot freeze the window.
//
// A batch answered within WaitTimes::kQuietWait leaves the window as a
// question asked on its own thread would: no event is handled meanwhile. A
// longer one waits in a HeldWindowLoop, in which the window repaints and
// answers the window manager but takes no input; after kShowAfter a small
// dialog names the path waited for, with Cancel, which gives up the rest of
// the batch, and once no answer has come for kOfferEndAfter it offers to end
// the program. A
// question blocked in the system cannot be taken back: its thread is left to
// it and ends once the system answers; the next batch gets a new one.
#pragma once

#include "filesystem/FileSystemBatchRunner.h"

#include <chrono>
#include <cstddef>
#include <memory>

class FileSystemWaitDialog;
class QWidget;

class FileSystemWorker : public FileSystemBatchRunner {
public:
    static constexpr std::chrono::milliseconds kLookEvery{100};

    // Waits over `window`.
    explicit FileSystemWorker(QWidget *window);
    ~FileSystemWorker() override;

    FileSystemWorker(const FileSystemWorker &) = delete;
    FileSystemWorker &operator=(const FileSystemWorker &) = delete;

    // Asks the batch's questions in order and returns how many were answered:
    // all of them, or those before the one waited for when the user chose
    // Cancel.
    std::size_t run(const std::shared_ptr<FileSystemBatch> &batch) override;
    // Frees a batch whose answers have been taken on the worker's thread,
    // where it costs the window nothing: a large one holds thousands of
    // paths and a folder's listing.
    void discard(std::shared_ptr<FileSystemBatch> batch) override;

    // The dialog of the wait under way, once it shows.
    FileSystemWaitDialog *dialog() const { return dialog_; }

private:
    struct Shared;
    void startThread();
    std::size_t waitHeld(const std::shared_ptr<Shared> &shared, FileSystemBatch &batch);

    QWidget *window_;
    std::shared_ptr<Shared> shared_;
    FileSystemWaitDialog *dialog_ = nullptr;
};
