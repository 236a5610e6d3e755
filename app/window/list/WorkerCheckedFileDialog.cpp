/*
 * Takes over the dialog's Open: the selected names go to the file system as one batch, and the
 * answers decide whether the dialog enters a folder, stays open or closes with the names stored.
 * askThrough() must come first, since without a runner accept() does nothing.
 */
#include "window/list/WorkerCheckedFileDialog.h"

#include "filesystem/FileSystemQuestions.h"

#include <QDialog>

#include <string>
#include <vector>

WorkerCheckedFileDialog::WorkerCheckedFileDialog(QWidget *parent, const QString &caption,
                                                 const QString &folder)
    : QFileDialog(parent, caption, folder) {}

void WorkerCheckedFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (fileSystem_ == nullptr || files.isEmpty()) {
        return;
    }
    std::vector<std::u16string> paths;
    paths.reserve(static_cast<std::size_t>(files.size()));
    for (const QString &file : files) {
        paths.push_back(file.toStdU16String());
    }
    const std::vector<DirectoryTest> answers =
        FileSystemQuestions(*fileSystem_).directoryTests(paths, 0);
    // Too few answers to judge every name: the dialog stays open and chosen_ keeps its earlier
    // value.
    if (answers.size() < paths.size()) {
        return;
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // Answers stand in the order of the names, so the index finds the folder's name.
        if (answers[i] == DirectoryTest::Directory) {
            setDirectory(files[static_cast<qsizetype>(i)]);
            return;
        }
    }
    chosen_ = files;
    // Past QFileDialog's own accept, which would look at the files again.
    QDialog::accept();
}
