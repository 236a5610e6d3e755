/*
 * Splits the work between two threads: handOver() encodes the paths in order and publishes how
 * many are ready, while ask() waits for its index and puts the probe's answer in the same slot.
 */
#include "DirectoryTestBatch.h"

#include "PathCodec.h"

#include <span>
#include <thread>

// With 5 texts and first 3 there are 2 slots; with first at or past the end, none.
DirectoryTestBatch::DirectoryTestBatch(const std::vector<std::u16string> &texts, std::size_t first)
    : texts_(texts), first_(first),
      answers_(first < texts.size() ? texts.size() - first : 0, DirectoryTest::CannotBeExamined) {
    paths_.resize(answers_.size());
    probe_.expect(std::span(texts).subspan(std::min(first, texts.size())));
}

void DirectoryTestBatch::handOver() {
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        paths_[i] = PathCodec::encode(QStringView(texts_[first_ + i]));
        // Release pairs with the acquire in ask(): a count above index guarantees that
        // paths_[index] is fully written.
        handedOver_.store(i + 1, std::memory_order_release);
    }
}

void DirectoryTestBatch::ask(std::size_t index) {
    // The caller makes the bytes while the first questions are asked; it
    // never waits for the file system, so this wait is short.
    while (handedOver_.load(std::memory_order_acquire) <= index) {
        std::this_thread::yield();
    }
    answers_[index] = probe_.directoryTest(paths_[index]);
}

QString DirectoryTestBatch::path(std::size_t index) const {
    return QString::fromStdU16String(texts_[first_ + index]);
}

std::vector<DirectoryTest> DirectoryTestBatch::answers(std::size_t count) const {
    return {answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(count)};
}
