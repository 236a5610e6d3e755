#include "DirectoryTestBatch.h"

#include "PathCodec.h"

DirectoryTestBatch::DirectoryTestBatch(const std::vector<std::u16string> &texts,
                                       std::size_t first)
    : texts_(texts), first_(first) {
    const std::size_t count = first < texts.size() ? texts.size() - first : 0;
    paths_.reserve(count);
    for (std::size_t i = first; i < texts.size(); ++i) {
        paths_.push_back(PathCodec::encode(QStringView(texts[i])));
    }
    answers_.resize(count, DirectoryTest::CannotBeExamined);
}

void DirectoryTestBatch::ask(std::size_t index) {
    if (index == 0) {
        probe_.expect(paths_);
    }
    answers_[index] = probe_.directoryTest(paths_[index]);
}

QString DirectoryTestBatch::path(std::size_t index) const {
    return QString::fromStdU16String(texts_[first_ + index]);
}

std::vector<DirectoryTest> DirectoryTestBatch::answers(std::size_t count) const {
    return {answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(count)};
}
