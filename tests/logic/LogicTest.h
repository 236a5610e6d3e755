// The base of the logic tests: every test function gets a fresh FormMain on
// fakes, loaded, and fails if the logic misused the fake window meanwhile.
#pragma once

#include "FormOnFake.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class LogicTest : public QObject {
    Q_OBJECT

protected:
    // Runs after the window's Load, before each test function.
    virtual void prepare() {}
    // A sort command (`sort(0)` ascending, `sort(1)` descending) run both
    // ways on `items`: descending is the exact reverse of `ascending`, the
    // list is rebuilt even when it was in order, item 1 is selected, and
    // neither the focus, the buttons nor PathOut move.
    void checkSortCommand(const QStringList &items, const QStringList &ascending,
                          const std::function<void(int16_t direction)> &sort);

    std::unique_ptr<FormOnFake> w;

private slots:
    void init();
    void cleanup();
};
