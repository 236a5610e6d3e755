// What the merge command learns of its files before it opens anything.
#pragma once

#include <string>
#include <vector>

struct MergeExamination {
    // Writing the output may change one of the inputs' files.
    bool outputIsAnInput = false;
    // What the question before the merge names, in the order it names them:
    // the room, the whole files, then the sets' findings. Empty when the
    // output is an input: the refusal comes first.
    std::vector<std::u16string> findings;
};
