/*
 * Logs each call with its thread, then stands in for the work by sleeping or by appending to the
 * output file. A copy spends its set time first and then blocks while holding_ is set, so
 * release() has to come from another thread. The copy time and the growing output are read without
 * the lock, so set them before the merge starts.
 */
#include "SlowEngine.h"

#include <QFile>
#include <QString>

void SlowEngine::holdCopies() {
    const std::lock_guard lock(mutex_);
    holding_ = true;
}

void SlowEngine::release() {
    {
        const std::lock_guard lock(mutex_);
        holding_ = false;
    }
    released_.notify_all();
}

QStringList SlowEngine::calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

bool SlowEngine::calledOnCreatingThread() const {
    const std::lock_guard lock(mutex_);
    for (const std::thread::id &thread : threads_) {
        if (thread == creatingThread_) {
            return true;
        }
    }
    return false;
}

// One lock covers both appends, so entry i of threads_ made call i of calls_.
void SlowEngine::record(const QString &call) {
    const std::lock_guard lock(mutex_);
    calls_.append(call);
    threads_.push_back(std::this_thread::get_id());
}

int16_t SlowEngine::myCFileOpen(const std::u16string &path, SeparatorMode, int16_t) {
    record(QStringLiteral("open ") + QString::fromStdU16String(path));
    output_ = path;
    if (outputGrows_) {
        QFile output(QString::fromStdU16String(path));
        if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return -11;
        }
    }
    return 0;
}

int16_t SlowEngine::myCFileCopy(const std::u16string &path) {
    record(QStringLiteral("copy ") + QString::fromStdU16String(path));
    if (outputGrows_) {
        QFile output(QString::fromStdU16String(output_));
        if (!output.open(QIODevice::Append)) {
            return -24;
        }
        const auto end = std::chrono::steady_clock::now() + copyTime_;
        while (std::chrono::steady_clock::now() < end) {
            output.write(QByteArray(1000, 'g'));
            output.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } else {
        std::this_thread::sleep_for(copyTime_);
    }
    std::unique_lock lock(mutex_);
    // The predicate lets a copy straight through when release() came before the wait.
    released_.wait(lock, [this] { return !holding_; });
    return 0;
}

int16_t SlowEngine::myCFileClose() {
    record(QStringLiteral("close"));
    return 0;
}
