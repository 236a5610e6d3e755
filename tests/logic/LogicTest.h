// The base of the logic tests: every test function gets a fresh FormMain on
// fakes, loaded, and fails if the logic misused the fake window meanwhile.
#pragma once

#include "FormOnFake.h"

#include <QObject>

#include <memory>

class LogicTest : public QObject {
    Q_OBJECT

protected:
    // Runs after the window's Load, before each test function.
    virtual void prepare() {}

    std::unique_ptr<FormOnFake> w;

private slots:
    void init();
    void cleanup();
};
