// The program's one window: builds the controls at their places and turns
// their events into calls of FormMain's handlers (see FormMain.h for how an
// event flows on to the engine).
#pragma once

#include "FormMain.h"
#include "QtPlatform.h"
#include "WindowControls.h"

#include <QWidget>

#include <memory>

class MergeEngine;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(MergeEngine &engine, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Runs the Load event and shows the window.
    void start();

    const WindowControls &controls() const { return controls_; }
    FormMain &form() { return *form_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void connectEvents();
    void setTabOrder();

    WindowControls controls_;
    std::unique_ptr<QtPlatform> platform_;
    std::unique_ptr<FormMain> form_;
};
