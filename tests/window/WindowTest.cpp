#include "WindowTest.h"

#include <QTest>

#include <stdexcept>

// The binding must not return after a failure: throwing hands control back
// to the test.
WindowTest::WindowTest()
    : engine_([](const std::string &what) { throw std::runtime_error(what); }) {}

void WindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    fillFolder();
    if (QTest::currentTestFailed()) {
        return;
    }
    w_ = std::make_unique<WindowUnderTest>(engine_);
    prepare();
}

void WindowTest::cleanup() {
    finish();
    w_.reset();
    dir_.reset();
}
