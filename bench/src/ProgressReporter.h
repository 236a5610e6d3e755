// The library's console report, on standard error while the benchmarks run,
// without the custom context (the table's rows travel there) and noting
// whether any benchmark reported an error.
#pragma once

#include <benchmark/benchmark.h>

#include <iostream>

class ProgressReporter : public benchmark::ConsoleReporter {
public:
    ProgressReporter() : benchmark::ConsoleReporter(OO_Tabular) {
        SetOutputStream(&std::cerr);
        SetErrorStream(&std::cerr);
    }

    bool ReportContext(const Context &context) override {
        name_field_width_ = context.name_field_width;
        return true;
    }
    void ReportRuns(const std::vector<Run> &reports) override {
        for (const Run &run : reports) {
            failed_ = failed_ || run.error_occurred;
        }
        benchmark::ConsoleReporter::ReportRuns(reports);
    }
    bool failed() const { return failed_; }

private:
    bool failed_ = false;
};
