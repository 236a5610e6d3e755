#include "StraceSummary.h"

#include <fstream>
#include <sstream>
#include <vector>

// Lines look like "% time seconds usecs/call calls [errors] syscall"; the
// errors column is blank for calls that never failed, and the total line
// ends in "total".
StraceSummary StraceSummary::read(const std::string &path) {
    StraceSummary summary;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;) {
            tokens.push_back(word);
        }
        if (tokens.size() < 5 || tokens.back() == "total" ||
            tokens[0].find_first_not_of("0123456789.") != std::string::npos) {
            continue;
        }
        try {
            summary.calls_[tokens.back()] += std::stol(tokens[3]);
        } catch (const std::exception &) {
        }
    }
    return summary;
}

long StraceSummary::calls(const std::string &name) const {
    const auto found = calls_.find(name);
    return found == calls_.end() ? 0 : found->second;
}
