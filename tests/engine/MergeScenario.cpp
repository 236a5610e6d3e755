/*
 * Writes the files of a fixed four-step merge and predicts what each copy appends. The steps must
 * run in order, since the copies and the close act on the merge opened first.
 */
#include "MergeScenario.h"

#include "Ravelox.h"

namespace {
const QByteArray kFirstContents = MergeFixture::patternBytes(2049);
const QByteArray kSecondContents = "tail";
} // namespace

const QByteArray MergeScenario::kEarlier = "an earlier merge\n";

MergeScenario::MergeScenario(const MergeFixture &files)
    : output(files.writeFile("out.mrg", kEarlier)), first(files.writeFile("first", kFirstContents)),
      second(files.writeFile("second", kSecondContents)) {}

QList<std::function<int16_t()>> MergeScenario::steps() const {
    // The steps capture this, so the scenario must outlive the list.
    return {[this] { return myCFileOpen(output.constData(), 1, 1); },
            [this] { return myCFileCopy(first.constData()); },
            [this] { return myCFileCopy(second.constData()); }, [] { return myCFileClose(); }};
}

QByteArray MergeScenario::record(int step) const {
    const QByteArray &path = step == 1 ? first : second;
    return MergeFixture::separatorBlock(1, path) + (step == 1 ? kFirstContents : kSecondContents);
}
