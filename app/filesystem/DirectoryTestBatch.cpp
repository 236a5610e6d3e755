#include "filesystem/DirectoryTestBatch.h"

#include "pathtext/PathCodec.h"

#include <QByteArray>

#include <algorithm>
#include <span>
#include <thread>

namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;

} // namespace

DirectoryTestBatch::DirectoryTestBatch(const std::vector<std::u16string> &texts, std::size_t first)
    : texts_(texts), first_(first),
      answers_(first < texts.size() ? texts.size() - first : 0, DirectoryTest::CannotBeExamined) {
    starts_.resize(answers_.size());
    lengths_.resize(answers_.size());
    probe_.expect(std::span(texts).subspan(std::min(first, texts.size())));
}

char *DirectoryTestBatch::roomFor(std::size_t units) {
    const std::size_t need = units * 3 + 1;
    if (freeBytes_ < need) {
        const std::size_t bytes = std::max(kBlockBytes, need);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        free_ = blocks_.back().get();
        freeBytes_ = bytes;
    }
    return free_;
}

void DirectoryTestBatch::handOver() {
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        const std::u16string &text = texts_[first_ + i];
        char *const start = roomFor(text.size());
        char *const end = PathCodec::encodeInto(QStringView(text), start);
        *end = '\0';
        starts_[i] = start;
        lengths_[i] = static_cast<std::uint32_t>(end - start);
        free_ = end + 1;
        freeBytes_ -= static_cast<std::size_t>(free_ - start);
        handedOver_.store(i + 1, std::memory_order_release);
    }
}

void DirectoryTestBatch::ask(std::size_t index) {
    // The caller makes the bytes while the first questions are asked; it
    // never waits for the file system, so this wait is short.
    while (handedOver_.load(std::memory_order_acquire) <= index) {
        std::this_thread::yield();
    }
    answers_[index] = probe_.directoryTest(
        QByteArray::fromRawData(starts_[index], static_cast<qsizetype>(lengths_[index])));
}

QString DirectoryTestBatch::path(std::size_t index) const {
    return QString::fromStdU16String(texts_[first_ + index]);
}

std::vector<DirectoryTest> DirectoryTestBatch::answers(std::size_t count) const {
    return {answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(count)};
}
