// "Add Files…": a file dialog for several existing files. Its settings
// (history, last folder, the dialog's own looks) lead nowhere that can be
// written, so nothing reaches the user's configuration, no file or folder is
// made for them and nothing is kept between runs; the toolkit's own dialog
// is used, since a desktop's dialog keeps a history of its own.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

class FileSystemBatchRunner;
class QWidget;

class InputFileDialog {
public:
    // Opens in the folder of lastItem (a list text), or the home folder. The
    // file system is asked through fileSystem, with its wait dialog.
    // Gives nothing when the user cancels; the chosen paths as list texts
    // otherwise, none when a chosen text has no bytes of a file name (the
    // caller's drop handler refuses that as a drop of no files).
    static std::optional<std::vector<std::u16string>>
    choose(QWidget *parent, const std::u16string &lastItem, FileSystemBatchRunner &fileSystem);

    // Where the dialog starts for a last item: its folder where the file
    // system answers that it is one, else the home folder.
    static QString startFolder(const std::u16string &lastItem, FileSystemBatchRunner &fileSystem);
};
