// The base of the window tests: every test function gets a fresh temporary
// folder, which the test may fill first, and then the program's window on
// the real engine binding, whose failure to bind fails the test.
#pragma once

#include "WindowUnderTest.h"
#include "merge/EngineLibrary.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class WindowTest : public QObject {
    Q_OBJECT

public:
    WindowTest();

protected:
    // Runs once the folder exists, before the window is built.
    virtual void fillFolder() {}
    // Runs once the window is built, before each test function.
    virtual void prepare() {}
    // Runs after each test function, before the window and the folder go.
    virtual void finish() {}

    QString path(const QString &name) const { return dir_->filePath(name); }

    EngineLibrary engine_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<WindowUnderTest> w_;

private slots:
    void init();
    void cleanup();
};
