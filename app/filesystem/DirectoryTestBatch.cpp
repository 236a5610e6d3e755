/*
 * Turns the tail of a path list into directory answers, with two threads at work. handOver()
 * writes each path's encoded bytes into blocks while ask(), on the worker, waits for the path it
 * needs and puts the question to the probe. The counter handedOver_ joins the two: below it,
 * starts and lengths are final. Once a question has made the probe read a folder, answerAhead()
 * looks up the later paths on several threads, and ask() takes what they found before it turns to
 * the probe.
 */
#include "filesystem/DirectoryTestBatch.h"

#include "pathtext/PathCodec.h"

#include <QByteArray>

#include <algorithm>
#include <sched.h>
#include <span>
#include <system_error>
#include <thread>

namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;

} // namespace

// A `first` past the end gives an empty batch. All arrays get their full size here and must keep
// it, since one thread reads them while another writes.
DirectoryTestBatch::DirectoryTestBatch(const std::vector<std::u16string> &texts, std::size_t first)
    : texts_(texts), first_(first),
      answers_(first < texts.size() ? texts.size() - first : 0, DirectoryTest::CannotBeExamined) {
    starts_.resize(answers_.size());
    lengths_.resize(answers_.size());
    probe_.expect(std::span(texts).subspan(std::min(first, texts.size())));
}

char *DirectoryTestBatch::roomFor(std::size_t units) {
    // 100 units ask for 301 bytes. Only room is promised here: handOver() moves free_ on by what
    // the encoding really took.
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
        // The release pairs with the acquire in bytesOf(): whoever sees i + 1 also sees this
        // path's bytes, start and length. Storing it any earlier would let the worker read a
        // half-written path.
        handedOver_.store(i + 1, std::memory_order_release);
    }
}

const char *DirectoryTestBatch::bytesOf(std::size_t index) const {
    // The caller makes the bytes while the first questions are asked; it
    // never waits for the file system, so this wait is short.
    while (handedOver_.load(std::memory_order_acquire) <= index) {
        std::this_thread::yield();
    }
    return starts_[index];
}

void DirectoryTestBatch::ask(std::size_t index) {
    const char *bytes = bytesOf(index);
    // A 0 below aheadEnd_ is a path that the listing could not answer, so it goes on to the probe.
    if (index < aheadEnd_ && ahead_[index] != 0) {
        answers_[index] = static_cast<DirectoryTest>(ahead_[index] - 1);
        return;
    }
    const bool listedBefore = probe_.holdsListing();
    answers_[index] = probe_.directoryTest(
        QByteArray::fromRawData(bytes, static_cast<qsizetype>(lengths_[index])));
    // Only the question that brought a listing where none was held starts the lookups.
    if (!listedBefore && probe_.holdsListing()) {
        answerAhead(index + 1);
    }
}

namespace {

int freeCores() {
    cpu_set_t cores;
    return ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
}

} // namespace

// Only lookups in the listing run side by side, never a call that could wait
// for the file system: the paths that cost a stat are left to ask().
void DirectoryTestBatch::answerAhead(std::size_t from) {
    const std::size_t left = answers_.size() - std::min(from, answers_.size());
    // With 10000 paths left and 8 cores this gives 10000 / 2048 = 4 threads; 4000 paths give 1,
    // and the work stays with ask().
    const int threads = static_cast<int>(
        std::min<std::size_t>({left / kPathsPerLookupThread, static_cast<std::size_t>(freeCores()),
                               static_cast<std::size_t>(kMostLookupThreads)}));
    if (threads < 2) {
        return;
    }
    ahead_.assign(answers_.size(), 0);
    // Where each range met a path of another folder, if it did.
    std::vector<std::size_t> elsewhere(static_cast<std::size_t>(threads), answers_.size());
    auto lookUp = [&](int k) {
        // Neighbouring ranges share their bounds, so none overlap: 10000 paths on 4 threads split
        // at 2500, 5000 and 7500. Each thread writes only its own elements of ahead_.
        const std::size_t begin = from + left * static_cast<std::size_t>(k) / threads;
        const std::size_t end = from + left * static_cast<std::size_t>(k + 1) / threads;
        for (std::size_t i = begin; i < end; ++i) {
            // The length is read once the bytes are handed over.
            const char *bytes = bytesOf(i);
            DirectoryTest answer{};
            const DirectoryProbe::Listed listed = probe_.listedTest(
                QByteArrayView(bytes, static_cast<qsizetype>(lengths_[i])), answer);
            if (listed == DirectoryProbe::Listed::Elsewhere) {
                elsewhere[static_cast<std::size_t>(k)] = i;
                return;
            }
            if (listed == DirectoryProbe::Listed::Answered) {
                ahead_[i] = static_cast<unsigned char>(static_cast<int>(answer) + 1);
            }
        }
    };
    std::vector<std::thread> helpers;
    // Room made first: a thread once started is joined, whatever follows.
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int k = 1; k < threads; ++k) {
        try {
            helpers.emplace_back(lookUp, k);
        } catch (const std::system_error &) {
            // With no thread to be had, this one does the range itself before it goes on.
            lookUp(k);
        }
    }
    lookUp(0);
    for (std::thread &helper : helpers) {
        helper.join();
    }
    // Ranges behind the first foreign path may have found answers too; cutting at the smallest
    // index leaves those paths to the probe.
    aheadEnd_ = *std::min_element(elsewhere.begin(), elsewhere.end());
}

QString DirectoryTestBatch::path(std::size_t index) const {
    return QString::fromStdU16String(texts_[first_ + index]);
}

std::vector<DirectoryTest> DirectoryTestBatch::answers(std::size_t count) const {
    return {answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(count)};
}
