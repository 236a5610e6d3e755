// The per-call counts of a strace -c summary file.
#pragma once

#include <map>
#include <string>

class StraceSummary {
public:
    // Empty when the file cannot be read.
    static StraceSummary read(const std::string &path);

    bool empty() const { return calls_.empty(); }
    long calls(const std::string &name) const;
    const std::map<std::string, long> &all() const { return calls_; }

private:
    std::map<std::string, long> calls_;
};
