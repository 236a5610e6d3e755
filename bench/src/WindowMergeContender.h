// The merge as a user makes it: the real window (offscreen) with its list
// filled by a drop, the output typed into PathOut, overwrite ticked and a
// click on CmdGo, through the program's own binding of libRavelox.so.
// Either the window makes the engine's calls on a worker thread behind the
// progress machinery, as in the program, or it is given the binding itself
// and its form calls it on the UI thread: the reference. The drop may be
// timed with the merge, as a user who drops a set and clicks waits for both.
#pragma once

#include "MergeContender.h"
#include "merge/BackgroundMergeEngine.h"
#include "merge/EngineLibrary.h"
#include "window/MainWindow.h"

#include <QString>
#include <QTimer>

#include <memory>

class WindowMergeContender : public MergeContender {
public:
    enum class Drop { Once, EachMerge };

    explicit WindowMergeContender(bool callsOnUiThread, Drop drop = Drop::Once);

    std::string name() const override;
    bool merge(const std::vector<std::string> &inputs, const std::string &output) override;

private:
    void closeMessageBox();

    bool callsOnUiThread_;
    Drop drop_;
    EngineLibrary engine_;
    BackgroundMergeEngine calls_{engine_};
    std::unique_ptr<MainWindow> window_;
    std::vector<std::string> listed_;
    QTimer boxCloser_;
    QString message_;
};
