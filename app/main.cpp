// Ravelox: joins several files into one.
#include "EngineLibrary.h"
#include "MainWindow.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ravelox"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.ravelox.ravelox"));

    EngineLibrary engine([](const std::string &what) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Ravelox"),
                        QString::fromLocal8Bit(what), QMessageBox::Ok);
        box.exec();
    });
    MainWindow window(engine);
    window.start();
    return app.exec();
}
