// Runs an action once a window is first on the screen: after the window
// manager has mapped it and the toolkit has exposed it, from the event loop,
// so that what the action shows (a message box) opens over the window.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

class FirstExposure : public QObject {
    Q_OBJECT

public:
    // The watcher belongs to the window and goes once it has acted.
    static void then(QWidget *window, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FirstExposure(QWidget *window, std::function<void()> action);
    void watchNativeWindow();
    void act();

    QWidget *window_;
    QPointer<QWindow> nativeWindow_;
    std::function<void()> action_;
};
