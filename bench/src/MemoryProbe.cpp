#include "MemoryProbe.h"

#include "FileDrop.h"
#include "NullMergeEngine.h"
#include "PeakMemory.h"
#include "ResidentMemory.h"
#include "window/MainWindow.h"
#include "window/list/InputListModel.h"
#include "window/list/InputListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include <cstdio>

namespace {

// Let the window show what it holds, as a user would see it.
void settle(MainWindow &window) {
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    (void)window.grab();
}

} // namespace

int MemoryProbe::run(int argc, char **argv, const std::string &listPath, bool withHistory) {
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
    if (!uriList.isEmpty()) {
        FileDrop::deliver(window.controls().PathInList->viewport(),
                          *FileDrop::uriListBytes(std::move(uriList)));
    }
    settle(window);
    const int count = window.controls().inputList->rowCount();
    if (!withHistory) {
        std::printf("%d %.0f\n", count, peakMemoryOf("self"));
        return 0;
    }
    const double afterDrop = residentMemoryOf("self");
    // Each sort changes the order, as the user's sorts would.
    for (int i = 0; i < kSorts; ++i) {
        window.form().CmdSort_Click(static_cast<int16_t>((i + 1) % 2));
        QCoreApplication::processEvents();
        (void)window.grab();
    }
    window.form().CmdReset_Click();
    settle(window);
    std::printf("%d %.0f %.0f\n", window.form().canUndo() ? count : -1, peakMemoryOf("self"),
                residentMemoryOf("self") - afterDrop);
    return 0;
}
