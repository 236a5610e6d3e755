// Repeated measurements of one case; the median resists the odd slow run on
// a shared machine better than the mean.
#pragma once

#include <vector>

class Samples {
public:
    void add(double value) { values_.push_back(value); }
    bool empty() const { return values_.empty(); }
    std::size_t size() const { return values_.size(); }
    double at(std::size_t index) const { return values_[index]; }
    double median() const;

private:
    std::vector<double> values_;
};
