// What a group adds to the one table that bench/run.sh prints: its rows,
// each naming the benchmark measured and its reference, and its notes and
// errors. They travel in the library's JSON output as custom context, so
// that the table is made from the same results that the JSON holds.
#pragma once

#include <string>
#include <vector>

class TableRows {
public:
    struct Row {
        std::string group;
        std::string title;
        std::string measured; // benchmark names, as registered
        std::string reference;
        // What is compared: "time", or the name of a counter; "label"
        // compares the benchmarks' labels for equality.
        std::string value = "time";
        // The reference's value, when it is another than the measured one's.
        std::string referenceValue;
        // How a value is shown: "time", "rate" (time and MiB/s), "bytes",
        // "calls" (the count and the label).
        std::string show = "time";
        // At most one goal: on the median ratio, on the measured median (in
        // the value's unit), or that the labels are equal.
        double ratioAtMost = 0.0;
        double measuredAtMost = 0.0;
        bool equal = false;
        std::string goalText = "-";
        // A row that could not be measured, with the reason as its title.
        bool notMeasured = false;
    };

    void add(Row row) { rows_.push_back(std::move(row)); }
    void note(const std::string &text) { notes_.push_back(text); }
    // A crash or a wrong output found outside a timed run: the run fails.
    void error(const std::string &text);
    bool failed() const { return !errors_.empty(); }

    // Hands everything to the library's context; before the benchmarks run.
    void publish() const;

private:
    std::vector<Row> rows_;
    std::vector<std::string> notes_;
    std::vector<std::string> errors_;
};
