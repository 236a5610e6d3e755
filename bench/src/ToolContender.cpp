#include "ToolContender.h"

#include "ChildProcess.h"

#include <exception>

std::string ToolContender::name() const {
    std::string text;
    for (const std::string &word : command_) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

bool ToolContender::merge(const std::vector<std::string> &inputs, const std::string &output) {
    std::vector<std::string> argv = command_;
    argv.insert(argv.end(), inputs.begin(), inputs.end());
    ChildProcess::Options options;
    options.stdoutPath = output;
    try {
        const ChildProcess::Outcome outcome = ChildProcess::run(argv, options);
        return outcome.exited && outcome.exitCode == 0;
    } catch (const std::exception &) {
        return false; // not installed, or the command line is too long
    }
}
