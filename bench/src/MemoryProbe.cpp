#include "MemoryProbe.h"

#include "ChildProcess.h"
#include "InputListModel.h"
#include "InputListView.h"
#include "MainWindow.h"
#include "NullMergeEngine.h"
#include "UriListDragData.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QUrl>

#include <cstdio>
#include <fstream>

int MemoryProbe::run(int argc, char **argv, const std::string &listPath) {
    QApplication app(argc, argv);
    NullMergeEngine engine;
    MainWindow window(engine);
    window.start();

    // The drop carries text/uri-list bytes, as from a file manager over X.
    QByteArray uriList;
    {
        std::ifstream list(listPath);
        for (std::string line; std::getline(list, line);) {
            if (!line.empty()) {
                uriList += QUrl::fromLocalFile(QString::fromStdString(line)).toEncoded() + "\r\n";
            }
        }
    }
    if (!uriList.isEmpty()) {
        auto *mime = new UriListDragData(std::move(uriList));
        // Enter, move and drop, in the order in which a drag arrives.
        QWidget *target = window.controls().PathInList->viewport();
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent over(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &over);
        QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        delete mime;
    }
    // Let the window show what it holds, as a user would see it.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    (void)window.grab();
    std::printf("%d %ld\n", window.controls().inputList->rowCount(),
                ChildProcess::peakRssKiBOf("/proc/self/status"));
    return 0;
}
