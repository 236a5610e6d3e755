/*
 * Builds and loads a form for each test, then reports misuse and drops it.
 */
#include "LogicTest.h"

#include "QtText.h"

#include <QTest>

void LogicTest::init() {
    w = std::make_unique<FormOnFake>();
    w->load();
    prepare();
}

void LogicTest::cleanup() {
    QVERIFY2(w->platform.misuses().empty(), joined(w->platform.misuses()));
    w.reset();
}
