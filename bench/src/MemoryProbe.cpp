/*
 * Runs the real window in a child process, gives it the listed files as one drop and prints the
 * row count and the peak memory for the parent to parse.
 */
#include "MemoryProbe.h"

#include "FileDrop.h"
#include "NullMergeEngine.h"
#include "PeakMemory.h"
#include "window/MainWindow.h"
#include "window/list/InputListModel.h"
#include "window/list/InputListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include <cstdio>

int MemoryProbe::run(int argc, char **argv, const std::string &listPath) {
    QApplication app(argc, argv);
    NullMergeEngine engine;
    MainWindow window(engine);
    window.start();

    // The drop carries text/uri-list bytes, as from a file manager over X.
    QByteArray uriList;
    QFile list(QString::fromStdString(listPath));
    if (list.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : list.readAll().split('\n')) {
            if (!line.isEmpty()) {
                uriList += QUrl::fromLocalFile(QString::fromLocal8Bit(line)).toEncoded() + "\r\n";
            }
        }
    }
    // An empty or unreadable list skips the drop, and the run still returns 0.
    if (!uriList.isEmpty()) {
        FileDrop::deliver(window.controls().PathInList->viewport(),
                          *FileDrop::uriListBytes(std::move(uriList)));
    }
    // Let the window show what it holds, as a user would see it.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    (void)window.grab();
    std::printf("%d %.0f\n", window.controls().inputList->rowCount(), peakMemoryOf("self"));
    return 0;
}
