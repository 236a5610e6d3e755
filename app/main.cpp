// Ravelox: joins several files into one.
#include "EngineLibrary.h"
#include "MainWindow.h"
#include "UiThread.h"

#include <QApplication>
#include <QMessageBox>

#include <csignal>

int main(int argc, char *argv[]) {
    // A write into a pipe whose reader has gone fails with EPIPE, which the
    // merge reports, instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ravelox"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.ravelox.ravelox"));

    // The engine is bound at its first call, which runs on a worker thread.
    EngineLibrary engine([](const std::string &what) {
        UiThread::runAndWait([&what] {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Ravelox"),
                            QString::fromLocal8Bit(what), QMessageBox::Ok);
            box.exec();
        });
    });
    MainWindow window(engine);
    window.start();
    return app.exec();
}
