#include "DirectoryTestBatch.h"

#include "PathCodec.h"

#include <algorithm>
#include <span>

DirectoryTestBatch::DirectoryTestBatch(const std::vector<std::u16string> &texts, std::size_t first)
    : texts_(&texts), first_(first),
      answers_(first < texts.size() ? texts.size() - first : 0, DirectoryTest::CannotBeExamined) {}

bool DirectoryTestBatch::encodeChunk(std::size_t index) {
    const std::lock_guard lock(lentMutex_);
    if (texts_ == nullptr) {
        return false;
    }
    const std::vector<std::u16string> &texts = *texts_;
    if (index == 0) {
        probe_.expect(std::span(texts).subspan(first_));
    }
    const std::size_t end = std::min(index + kChunk, answers_.size());
    chunk_.resize(end - index);
    for (std::size_t i = index; i < end; ++i) {
        chunk_[i - index] = PathCodec::encode(QStringView(texts[first_ + i]));
    }
    return true;
}

void DirectoryTestBatch::ask(std::size_t index) {
    if (index % kChunk == 0 && !encodeChunk(index)) {
        chunk_.clear();
    }
    if (index % kChunk < chunk_.size()) {
        answers_[index] = probe_.directoryTest(chunk_[index % kChunk]);
    }
}

QString DirectoryTestBatch::path(std::size_t index) const {
    return QString::fromStdU16String((*texts_)[first_ + index]);
}

void DirectoryTestBatch::letGo() {
    const std::lock_guard lock(lentMutex_);
    texts_ = nullptr;
}

std::vector<DirectoryTest> DirectoryTestBatch::answers(std::size_t count) const {
    return {answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(count)};
}
