#include "QtPlatform.h"

#include "DirectoryTestBatch.h"
#include "FileIdentityFinder.h"
#include "FileSystemWorker.h"
#include "InputListModel.h"
#include "InputListView.h"
#include "PathCodec.h"
#include "PathTextBox.h"
#include "ProgramMessageBox.h"
#include "SeparatorModeBox.h"
#include "Twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaObject>
#include <QToolButton>

#include <dirent.h>
#include <string_view>
#include <sys/stat.h>

namespace {

QString toQString(const std::u16string &text) {
    return QString::fromStdU16String(text);
}

} // namespace

QtPlatform::QtPlatform(const WindowControls &controls, FileSystemWorker &worker)
    : controls_(controls), worker_(worker) {}

void QtPlatform::setWindowTitle(const std::u16string &title) {
    controls_.window->setWindowTitle(toQString(title));
}

// The window's size is taken as its client size. The window manager adds its
// frame only once the window is mapped, after start-up has remembered the
// sizes; a constant offset keeps the layout's differences exact either way.
double QtPlatform::windowWidth() {
    return Twips::fromPixels(controls_.window->width());
}

double QtPlatform::windowHeight() {
    return Twips::fromPixels(controls_.window->height());
}

void QtPlatform::setWindowSize(double width, double height) {
    controls_.window->resize(Twips::toPixels(width), Twips::toPixels(height));
}

void QtPlatform::endProgram() {
    QCoreApplication::exit(0);
}

void QtPlatform::messageBox(const std::u16string &text) {
    // The box runs an event loop, in which the list may be painted.
    controls_.inputList->finishRebuild();
    ProgramMessageBox box(PathCodec::displayText(QStringView(text)), controls_.window);
    box.exec();
}

int16_t QtPlatform::listItemCount() {
    controls_.inputList->finishRebuild();
    return static_cast<int16_t>(controls_.inputList->rowCount());
}

std::u16string QtPlatform::itemText(int16_t position) {
    return controls_.inputList->text(position - 1);
}

void QtPlatform::addItem(std::u16string text) {
    controls_.inputList->append(std::move(text));
}

// Clearing the list, or adding to an empty one, starts a rebuild of the
// model: the items added next reach the view at once, when the next list
// operation other than adding an item or reading a text finishes it, or the
// event loop does. Every command that rebuilds the list ends by selecting an
// item or counting the items.
void QtPlatform::clearList() {
    controls_.inputList->clear();
}

// The texts leave the model as they are, without a copy of each: a sort, a
// move or a removal takes and adds back up to 32767 of them.
std::vector<std::u16string> QtPlatform::takeItemTexts() {
    return controls_.inputList->takeTexts();
}

int16_t QtPlatform::selectedItem() {
    controls_.inputList->finishRebuild();
    const QModelIndexList rows = controls_.PathInList->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : static_cast<int16_t>(rows.first().row() + 1);
}

void QtPlatform::selectItem(int16_t position) {
    controls_.inputList->finishRebuild();
    const QModelIndex index = controls_.inputList->index(position - 1, 0);
    controls_.PathInList->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    controls_.PathInList->scrollTo(index);
}

void QtPlatform::focusList() {
    controls_.inputList->finishRebuild();
    controls_.PathInList->setFocus(Qt::OtherFocusReason);
}

double QtPlatform::listWidth() {
    return Twips::fromPixels(controls_.PathInList->width());
}

double QtPlatform::listHeight() {
    return Twips::fromPixels(controls_.PathInList->height());
}

void QtPlatform::setListSize(double width, double height) {
    controls_.inputList->finishRebuild();
    controls_.PathInList->resize(Twips::toPixels(width), Twips::toPixels(height));
}

void QtPlatform::addListColumn(const std::u16string &header, double width) {
    controls_.inputList->finishRebuild();
    controls_.inputList->setHeader(toQString(header));
    controls_.PathInList->header()->resizeSection(0, Twips::toPixels(width));
}

void QtPlatform::switchListSortingOff() {
    controls_.inputList->finishRebuild();
    controls_.PathInList->setSortingEnabled(false);
}

QLineEdit *QtPlatform::lineEdit(TextBox box) const {
    return box == TextBox::PathOut ? controls_.PathOut : controls_.ExtDefault;
}

std::u16string QtPlatform::textBoxText(TextBox box) {
    if (box == TextBox::PathOut) {
        return controls_.PathOut->path().toStdU16String();
    }
    return lineEdit(box)->text().toStdU16String();
}

void QtPlatform::setTextBoxText(TextBox box, const std::u16string &text) {
    if (box == TextBox::PathOut) {
        controls_.PathOut->setPath(toQString(text));
    } else {
        lineEdit(box)->setText(toQString(text));
    }
}

void QtPlatform::setTextBoxWidth(TextBox box, double width) {
    QLineEdit *edit = lineEdit(box);
    edit->resize(Twips::toPixels(width), edit->height());
}

int16_t QtPlatform::comboPosition() {
    return static_cast<int16_t>(controls_.SepaMode->position());
}

void QtPlatform::setComboPosition(int16_t position) {
    controls_.SepaMode->setPosition(position);
}

int16_t QtPlatform::checkBoxValue() {
    return controls_.ChkOverWrite->isChecked() ? 1 : 0;
}

QToolButton *QtPlatform::button(CommandButton button) const {
    switch (button) {
    case CommandButton::CmdUp:
        return controls_.CmdUp;
    case CommandButton::CmdDown:
        return controls_.CmdDown;
    case CommandButton::CmdSort0:
        return controls_.CmdSort0;
    case CommandButton::CmdSort1:
        return controls_.CmdSort1;
    case CommandButton::CmdDelete:
        return controls_.CmdDelete;
    case CommandButton::CmdReset:
        return controls_.CmdReset;
    case CommandButton::CmdGo:
        return controls_.CmdGo;
    case CommandButton::CmdExit:
        break;
    }
    return controls_.CmdExit;
}

void QtPlatform::setButtonEnabled(CommandButton which, bool enabled) {
    button(which)->setEnabled(enabled);
}

DirectoryTest QtPlatform::directoryTest(const std::u16string &path) {
    const std::vector<DirectoryTest> answers = directoryTests({path}, 0);
    return answers.empty() ? DirectoryTest::CannotBeExamined : answers.front();
}

// Each batch has a directory probe of its own: what it learns of a folder
// holds for the answers of one batch, which the handler asks for again after
// each box.
std::vector<DirectoryTest> QtPlatform::directoryTests(const std::vector<std::u16string> &paths,
                                                      std::size_t first) {
    auto batch = std::make_shared<DirectoryTestBatch>(paths, first);
    std::vector<DirectoryTest> answers = batch->answers(worker_.run(batch));
    worker_.discard(std::move(batch));
    return answers;
}

// Called where the merge's copies run: it touches nothing of the window's.
std::optional<PathStat> QtPlatform::pathStat(const std::u16string &path) {
    struct stat st;
    if (::stat(PathCodec::encode(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    return PathStat{{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
                    static_cast<std::uint64_t>(st.st_size)};
}

// Read here, on the calling thread, for now.
std::vector<std::u16string> QtPlatform::folderEntries(const std::u16string &folder) {
    std::vector<std::u16string> names;
    DIR *listing = ::opendir(PathCodec::encode(toQString(folder)).constData());
    if (listing == nullptr) {
        return names;
    }
    while (const dirent *entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(PathCodec::decodeToUtf16(QByteArrayView(name.data(), name.size())));
        }
    }
    ::closedir(listing);
    return names;
}

std::vector<std::optional<FileIdentities>>
QtPlatform::fileIdentities(const std::vector<std::u16string> &paths) {
    FileIdentityFinder finder;
    std::vector<std::optional<FileIdentities>> identities;
    identities.reserve(paths.size());
    for (const std::u16string &path : paths) {
        identities.push_back(finder.identitiesOf(PathCodec::encode(path)));
    }
    return identities;
}
