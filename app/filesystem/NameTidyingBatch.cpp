/*
 * Runs the given tidying on one name per ask and keeps each text in a slot of its own, made
 * beforehand, until takeTidied moves the first count of them out.
 */
#include "filesystem/NameTidyingBatch.h"

#include "pathtext/PathCodec.h"

#include <utility>

NameTidyingBatch::NameTidyingBatch(std::vector<QByteArray> names, Tidying tidy)
    : names_(std::move(names)), tidy_(std::move(tidy)), tidied_(names_.size()) {}

void NameTidyingBatch::ask(std::size_t index) {
    tidied_[index] = tidy_(names_[index]);
}

QString NameTidyingBatch::path(std::size_t index) const {
    return PathCodec::decode(names_[index]);
}

std::vector<std::u16string> NameTidyingBatch::takeTidied(std::size_t count) {
    std::vector<std::u16string> tidied;
    tidied.reserve(count);
    // count must not exceed size().
    for (std::size_t i = 0; i < count; ++i) {
        tidied.push_back(std::move(tidied_[i]));
    }
    return tidied;
}
