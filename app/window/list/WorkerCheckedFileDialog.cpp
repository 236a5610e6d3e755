#include "window/list/WorkerCheckedFileDialog.h"

#include "filesystem/FileSystemQuestions.h"
#include "waiting/WindowInputBlock.h"

#include <QDialog>

#include <string>
#include <vector>

WorkerCheckedFileDialog::WorkerCheckedFileDialog(QWidget *parent, const QString &caption,
                                                 const QString &folder,
                                                 FileSystemBatchRunner &fileSystem)
    : QFileDialog(parent, caption, folder), fileSystem_(fileSystem) {}

void WorkerCheckedFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (checking_ || files.isEmpty()) {
        return;
    }
    std::vector<std::u16string> paths;
    paths.reserve(static_cast<std::size_t>(files.size()));
    for (const QString &file : files) {
        paths.push_back(file.toStdU16String());
    }
    std::vector<DirectoryTest> answers;
    {
        // The dialog stays on the screen meanwhile; only its close box is
        // left to the user, besides the wait dialog's own Cancel.
        const WindowInputBlock block(this);
        checking_ = true;
        answers = FileSystemQuestions(fileSystem_).directoryTests(paths, 0);
        checking_ = false;
    }
    if (!isVisible() || answers.size() < paths.size()) {
        return;
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (answers[i] == DirectoryTest::Directory) {
            setDirectory(files[static_cast<qsizetype>(i)]);
            return;
        }
    }
    chosen_ = files;
    // Past QFileDialog's own accept, which would look at the files again.
    QDialog::accept();
}
