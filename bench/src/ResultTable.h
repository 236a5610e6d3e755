// The one table the benchmark prints: a row per measured case, with the
// reference it is set against, their ratio and, where there is one, the goal
// and whether it was met. Notes follow the table.
#pragma once

#include <string>
#include <vector>

class ResultTable {
public:
    struct Row {
        std::string group;
        std::string measuredCase;
        std::string measured;
        std::string reference;
        std::string ratio;
        std::string goal;
        std::string status; // "pass", "miss", "info", "n/a", "ERROR"
    };

    void add(Row row) { rows_.push_back(std::move(row)); }
    void note(const std::string &text) { notes_.push_back(text); }
    // A crash or a wrong output: the run must fail, whatever the timings.
    void error(const std::string &text);
    int errorCount() const { return errors_; }

    void print() const;

    // Formatting helpers shared by the benches.
    static std::string milliseconds(double seconds);
    static std::string ratio(double value);
    static std::string number(double value, int decimals);
    static std::string goalStatus(bool met) { return met ? "pass" : "miss"; }

private:
    std::vector<Row> rows_;
    std::vector<std::string> notes_;
    int errors_ = 0;
};
