// Runs named test cases and counts them: a case fails at its first unmet
// expectation, which is printed with the case's name.
#ifndef RAVELOX_CASE_TALLY_H
#define RAVELOX_CASE_TALLY_H

#include <functional>
#include <string>

class CaseTally {
public:
    void run(const std::string &name, const std::function<void(CaseTally &)> &body);

    void expect(bool ok, const std::string &what);
    void expectCode(int actual, int expected, const std::string &call);

    // Prints "N passed, N failed"; the exit status of the run.
    int finish() const;

private:
    int passed_ = 0;
    int failed_ = 0;
    std::string failure_;
};

#endif
