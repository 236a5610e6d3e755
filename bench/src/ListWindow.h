// The program's window for the list benchmarks, with an engine that is never
// asked to merge: commands and drops, and the settling after each.
#pragma once

#include "NullMergeEngine.h"
#include "window/MainWindow.h"

#include <QByteArray>

#include <string>
#include <vector>

class ListWindow {
public:
    ListWindow();

    FormMain &form() { return window_.form(); }
    // The paths handed to the drop handler the way the window hands them.
    void drop(std::vector<std::u16string> paths) { window_.dropFiles(std::move(paths)); }
    int count() const;
    const std::u16string &text(int row) const;
    bool proposedOutput() const;

    // What a user's click leaves behind: an item selected in the list.
    void select(int position);
    // The list emptied, then filled by a drop of these paths.
    void fill(const std::vector<std::u16string> &paths);
    // A drag of text/uri-list bytes from another program onto the list.
    void dropOnList(const QByteArray &uriList);
    // Runs the posted and deferred work and paints a frame of the window.
    void settle();

private:
    NullMergeEngine engine_;
    MainWindow window_;
};
