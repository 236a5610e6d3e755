#include "window/list/InputFileDialog.h"

#include "desktop/FocusReturn.h"
#include "filesystem/FileSystemQuestions.h"
#include "pathtext/PathCodec.h"
#include "waiting/FileSystemWorker.h"
#include "window/list/WorkerCheckedFileDialog.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

// Points every settings file that the dialog reads or writes at a path that
// cannot be a folder: reading finds nothing and writing fails, so nothing is
// kept and nothing is made, not even a folder that a signal would leave.
void keepNoSettings() {
    const QString nowhere = QStringLiteral("/dev/null/none");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, nowhere);
        }
    }
}

} // namespace

QString InputFileDialog::startFolder(const std::u16string &lastItem,
                                     FileSystemBatchRunner &fileSystem) {
    const std::u16string::size_type slash = lastItem.rfind(u'/');
    if (slash != std::u16string::npos) {
        const std::u16string folder = lastItem.substr(0, slash + 1);
        const QString text = QString::fromStdU16String(folder);
        // The dialog opens folders by their text: one whose name holds bytes
        // that are not UTF-8 has none.
        if (QFile::decodeName(PathCodec::encode(text)) == text) {
            const std::vector<DirectoryTest> answers =
                FileSystemQuestions(fileSystem).directoryTests({folder}, 0);
            if (!answers.empty() && answers.front() == DirectoryTest::Directory) {
                return text;
            }
        }
    }
    return QDir::homePath();
}

std::optional<std::vector<std::u16string>>
InputFileDialog::choose(QWidget *parent, const std::u16string &lastItem,
                        FileSystemBatchRunner &fileSystem) {
    keepNoSettings();
    WorkerCheckedFileDialog dialog(parent, QStringLiteral("Add Files"),
                                   startFolder(lastItem, fileSystem));
    // Open's wait is held over the dialog, where a modal dialog lets its
    // Cancel be reached; the window's own worker waits over the window.
    FileSystemWorker openWorker(&dialog);
    dialog.askThrough(openWorker);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    FocusReturn::keepFor(&dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The dialog knows names only as text: it lists and accepts only the
    // names whose bytes the text gives back, and a name is encoded back to
    // them. A text without such bytes stands for no file the user could see.
    std::vector<std::u16string> paths;
    for (const QString &chosen : dialog.chosenFiles()) {
        const QByteArray bytes = QFile::encodeName(chosen);
        if (QFile::decodeName(bytes) != chosen) {
            return std::vector<std::u16string>{};
        }
        paths.push_back(PathCodec::decodeToUtf16(bytes));
    }
    return paths;
}
