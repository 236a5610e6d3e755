/*
 * Turns the collected rows, notes and errors into three JSON arrays and hands them to Google
 * Benchmark as custom context strings. Errors also go to stderr as they are reported, while rows
 * and notes wait in memory. publish takes a snapshot: what is added after it does not reach the
 * context.
 */
#include "TableRows.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Puts a backslash before double quotes and backslashes, so a"b becomes "a\"b"; other characters
// pass through unchanged.
std::string quoted(const std::string &text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Items must already be JSON text. The opening bracket alone has size 1, so the comma starts with
// the second item; no items give [].
std::string list(const std::vector<std::string> &items) {
    std::string out = "[";
    for (const std::string &item : items) {
        out += (out.size() > 1 ? "," : "") + item;
    }
    return out + "]";
}

} // namespace

void TableRows::error(const std::string &text) {
    errors_.push_back(text);
    std::fprintf(stderr, "ravelox-bench: ERROR: %s\n", text.c_str());
}

void TableRows::publish() const {
    std::vector<std::string> rows;
    for (const Row &row : rows_) {
        // An empty referenceValue falls back to value, and std::to_string writes a ratioAtMost of
        // 1.05 as 1.050000.
        rows.push_back(
            "{\"group\":" + quoted(row.group) + ",\"case\":" + quoted(row.title) +
            ",\"measured\":" + quoted(row.measured) + ",\"reference\":" + quoted(row.reference) +
            ",\"value\":" + quoted(row.value) + ",\"referenceValue\":" +
            quoted(row.referenceValue.empty() ? row.value : row.referenceValue) + ",\"show\":" +
            quoted(row.show) + ",\"ratioAtMost\":" + std::to_string(row.ratioAtMost) +
            ",\"measuredAtMost\":" + std::to_string(row.measuredAtMost) +
            ",\"equal\":" + (row.equal ? "true" : "false") + ",\"goal\":" + quoted(row.goalText) +
            ",\"notMeasured\":" + (row.notMeasured ? "true" : "false") + "}");
    }
    std::vector<std::string> notes;
    for (const std::string &text : notes_) {
        notes.push_back(quoted(text));
    }
    std::vector<std::string> errors;
    for (const std::string &text : errors_) {
        errors.push_back(quoted(text));
    }
    benchmark::AddCustomContext("ravelox.rows", list(rows));
    benchmark::AddCustomContext("ravelox.notes", list(notes));
    benchmark::AddCustomContext("ravelox.errors", list(errors));
}
