// Ravelox: joins several files into one.
#include "BackgroundMergeEngine.h"
#include "EngineLibrary.h"
#include "MainWindow.h"
#include "UiThread.h"

#include <QApplication>
#include <QMessageBox>

#include <csignal>
#include <cstdlib>

int main(int argc, char *argv[]) {
    // A write into a pipe whose reader has gone fails with EPIPE, which the
    // merge reports, instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ravelox"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.ravelox.ravelox"));

    // The engine is bound at its first call, which runs on a worker thread.
    EngineLibrary library([](const std::string &what) {
        UiThread::runAndWait([&what] {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Ravelox"),
                            QString::fromLocal8Bit(what), QMessageBox::Ok);
            box.exec();
            // Closing the box, the program's last top-level window, would
            // also quit the merge's event loop, which ends the program as a
            // success: it ends here, as the failure it is.
            std::_Exit(EXIT_FAILURE);
        });
    });
    BackgroundMergeEngine engine(library);
    MainWindow window(engine);
    engine.showOver(window);
    window.start();
    return app.exec();
}
