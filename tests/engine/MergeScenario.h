// The merge that every fault is injected into: an existing output replaced in
// mode 1, an input of two chunks and a short one, then the close. Between
// them its steps make every kind of file call the engine has.
#ifndef RAVELOX_MERGE_SCENARIO_H
#define RAVELOX_MERGE_SCENARIO_H

#include "MergeFixture.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <stdint.h>

class MergeScenario {
public:
    static const QByteArray kEarlier; // what the output held before

    explicit MergeScenario(const MergeFixture &files);

    // Open, the two copies, close; each gives the engine's result.
    QList<std::function<int16_t()>> steps() const;
    // What the copy of step 1 or 2 appends to the output.
    QByteArray record(int step) const;

    QByteArray output;
    QByteArray first;
    QByteArray second;
};

#endif
