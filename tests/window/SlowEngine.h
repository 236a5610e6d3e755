// A merge engine for the window's tests of long merges: each copy takes a
// set time or waits until the test lets it go, as a stuck input does. It
// records every call and the thread that made it.
#pragma once

#include "logic/EngineCalls.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class SlowEngine : public EngineCalls {
public:
    void setCopyTime(std::chrono::milliseconds time) { copyTime_ = time; }
    // The open makes the output file, and copies append to it as they go, a
    // little every 20 ms.
    void setOutputGrows(bool grows) { outputGrows_ = grows; }
    // Copies wait from now on until release().
    void holdCopies();
    void release();

    // "open <path>", "copy <path>", "close", in order.
    QStringList calls() const;
    // Whether any call was made on the thread that created the engine.
    bool calledOnCreatingThread() const;

    int16_t myCFileOpen(const std::u16string &path, SeparatorMode mode, int16_t overwrite) override;
    int16_t myCFileCopy(const std::u16string &path) override;
    int16_t myCFileClose() override;

private:
    void record(const QString &call);

    const std::thread::id creatingThread_ = std::this_thread::get_id();
    std::chrono::milliseconds copyTime_{0};
    bool outputGrows_ = false;
    std::u16string output_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool holding_ = false;
    QStringList calls_;
    std::vector<std::thread::id> threads_;
};
