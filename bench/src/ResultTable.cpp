/*
 * Lays the collected rows out as a Markdown-style table on stdout and turns raw numbers into the
 * text of its cells. Errors are the exception to collecting first: they reach stderr at once and
 * appear again among the notes. Column widths depend on every row, so print() belongs after the
 * last add().
 */
#include "ResultTable.h"

#include <algorithm>
#include <array>
#include <cstdio>

void ResultTable::error(const std::string &text) {
    ++errors_;
    notes_.push_back("ERROR: " + text);
    std::fprintf(stderr, "ravelox-bench: ERROR: %s\n", text.c_str());
}

void ResultTable::print() const {
    const std::array<std::string, 7> header = {"Group", "Case", "Measured", "Reference",
                                               "Ratio", "Goal", "Status"};
    std::array<std::size_t, 7> width{};
    for (std::size_t c = 0; c < header.size(); ++c) {
        width[c] = header[c].size();
    }
    auto cells = [](const Row &row) {
        return std::array<const std::string *, 7>{&row.group,     &row.measuredCase, &row.measured,
                                                  &row.reference, &row.ratio,        &row.goal,
                                                  &row.status};
    };
    // A first pass finds the widest cell of each column, the header included; printLine needs
    // these widths because it pads by width minus size, which must not go below zero.
    for (const Row &row : rows_) {
        const auto rowCells = cells(row);
        for (std::size_t c = 0; c < rowCells.size(); ++c) {
            width[c] = std::max(width[c], rowCells[c]->size());
        }
    }
    auto printLine = [&](const std::array<const std::string *, 7> &line) {
        std::string text = "|";
        for (std::size_t c = 0; c < line.size(); ++c) {
            text += " " + *line[c] + std::string(width[c] - line[c]->size(), ' ') + " |";
        }
        std::printf("%s\n", text.c_str());
    };
    printLine({&header[0], &header[1], &header[2], &header[3], &header[4], &header[5], &header[6]});
    std::string rule = "|";
    for (std::size_t w : width) {
        // The two extra dashes cover the space on either side of a cell.
        rule += std::string(w + 2, '-') + "|";
    }
    std::printf("%s\n", rule.c_str());
    for (const Row &row : rows_) {
        printLine(cells(row));
    }
    if (!notes_.empty()) {
        std::printf("\nNotes:\n");
        for (const std::string &text : notes_) {
            std::printf("- %s\n", text.c_str());
        }
    }
    std::fflush(stdout);
}

// Keeps about four significant digits: 0.00512 s gives "5.120 ms", 0.0425 s "42.50 ms" and 0.25 s
// "250.0 ms".
std::string ResultTable::milliseconds(double seconds) {
    const double ms = seconds * 1000.0;
    return number(ms, ms < 10.0 ? 3 : (ms < 100.0 ? 2 : 1)) + " ms";
}

std::string ResultTable::ratio(double value) {
    // Two decimals would flatten tiny ratios to 0.00x or 0.01x, so 0.004 becomes "1/250"; zero
    // stays out of the division and prints as "0.00x".
    if (value > 0.0 && value < 0.01) {
        return "1/" + number(1.0 / value, 0);
    }
    return number(value, 2) + "x";
}

std::string ResultTable::number(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}
