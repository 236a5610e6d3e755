// What a merge must leave in its output: before each input's bytes, the
// separator block of the mode, and nothing else around them. The one
// statement of it for every check of a merge's output (the engine's tests,
// the window's, the Windows DLL's and the benchmarks'), in plain C++ so that
// the Windows cross build takes it as well.
#ifndef RAVELOX_EXPECTED_OUTPUT_H
#define RAVELOX_EXPECTED_OUTPUT_H

#include <string>
#include <string_view>
#include <vector>

namespace ExpectedOutput {

// What comes before an input's bytes, the input named by its path as the
// engine was given it: in mode 1 a dashed rule, the path and the rule again,
// in mode 2 the rule alone, in every other mode nothing.
inline std::string separatorBlock(int mode, std::string_view path) {
    const std::string rule = "\r\n" + std::string(30, '-') + "\r\n";
    switch (mode) {
    case 1:
        return rule + std::string(path) + rule + "\r\n";
    case 2:
        return rule + "\r\n";
    default:
        return {};
    }
}

struct Input {
    std::string path;
    std::string contents;
};

// The whole output of a merge of the inputs, in their order.
inline std::string of(int mode, const std::vector<Input> &inputs) {
    std::string output;
    for (const Input &input : inputs) {
        output += separatorBlock(mode, input.path) + input.contents;
    }
    return output;
}

} // namespace ExpectedOutput

#endif
