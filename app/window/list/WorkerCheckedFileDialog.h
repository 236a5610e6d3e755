// The file dialog of "Add Files…" whose Open asks the file system on a
// worker: the toolkit's own accept looks at each chosen name on the
// user-interface thread, which a mount that stopped answering would freeze.
// Open with a folder among the chosen names enters the first one, as the
// toolkit's does; every other name is handed on, and the drop handler
// refuses those that are missing or cannot be examined. A wait that the
// user cancels leaves the dialog open.
#pragma once

#include <QFileDialog>

class FileSystemBatchRunner;

class WorkerCheckedFileDialog : public QFileDialog {
    Q_OBJECT

public:
    WorkerCheckedFileDialog(QWidget *parent, const QString &caption, const QString &folder);

    // Whoever asks Open's questions: a worker that waits over this dialog,
    // so that its wait dialog is not shut out by this one's modality.
    void askThrough(FileSystemBatchRunner &fileSystem) { fileSystem_ = &fileSystem; }

    // The names chosen by the last Open that closed the dialog.
    const QStringList &chosenFiles() const { return chosen_; }

public slots:
    void accept() override;

private:
    FileSystemBatchRunner *fileSystem_ = nullptr;
    QStringList chosen_;
};
