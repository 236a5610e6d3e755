#include "window/QtPlatform.h"

#include "filesystem/FileFacts.h"
#include "filesystem/MergeChecks.h"
#include "pathtext/PathCodec.h"
#include "pathtext/PathElision.h"
#include "window/MergeQuestionBox.h"
#include "window/PathTextBox.h"
#include "window/ProgramMessageBox.h"
#include "window/SeparatorModeBox.h"
#include "window/Twips.h"
#include "window/list/InputListModel.h"
#include "window/list/InputListView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QToolButton>

namespace {

QString toQString(const std::u16string &text) {
    return QString::fromStdU16String(text);
}

} // namespace

QtPlatform::QtPlatform(const WindowControls &controls, FileSystemBatchRunner &worker)
    : controls_(controls), fileSystem_(worker) {}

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
    shownList();
    ProgramMessageBox box(PathCodec::displayText(QStringView(text)), controls_.window);
    box.exec();
}

void QtPlatform::detailedMessageBox(const std::u16string &text, const std::u16string &detail) {
    shownList();
    ProgramMessageBox box(PathCodec::displayText(QStringView(text)), controls_.window);
    box.setDetail(toQString(detail));
    box.exec();
}

bool QtPlatform::askDeleteOrKeep(const std::u16string &text, const std::u16string &detail) {
    shownList();
    ProgramMessageBox box(PathCodec::displayText(QStringView(text)), controls_.window);
    box.setDetail(toQString(detail));
    box.setStandardButtons(QMessageBox::NoButton);
    QPushButton *remove = box.addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    QPushButton *keep = box.addButton(QStringLiteral("Keep"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == remove;
}

// As the list's rows shorten a path: whole folders and the file name, to
// the list's width.
std::u16string QtPlatform::shownPath(const std::u16string &path) {
    const QFontMetrics metrics = controls_.PathInList->fontMetrics();
    return PathElision::elide(PathCodec::displayText(QStringView(path)),
                              controls_.PathInList->viewport()->width(),
                              [&metrics](const QString &candidate) {
                                  return metrics.horizontalAdvance(candidate);
                              })
        .toStdU16String();
}

bool QtPlatform::askMergeAnyway(const std::u16string &question) {
    shownList();
    MergeQuestionBox box(PathCodec::displayText(QStringView(question)), controls_.window);
    return box.askMergeAnyway();
}

int16_t QtPlatform::listItemCount() {
    return static_cast<int16_t>(shownList().rowCount());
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
    const QModelIndexList rows = shownView()->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : static_cast<int16_t>(rows.first().row() + 1);
}

void QtPlatform::selectItem(int16_t position) {
    const QModelIndex index = shownList().index(position - 1, 0);
    controls_.PathInList->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    controls_.PathInList->scrollTo(index);
}

void QtPlatform::focusList() {
    shownView()->setFocus(Qt::OtherFocusReason);
}

double QtPlatform::listWidth() {
    return Twips::fromPixels(controls_.PathInList->width());
}

double QtPlatform::listHeight() {
    return Twips::fromPixels(controls_.PathInList->height());
}

void QtPlatform::setListSize(double width, double height) {
    shownView()->resize(Twips::toPixels(width), Twips::toPixels(height));
}

void QtPlatform::addListColumn(const std::u16string &header, double width) {
    shownList().setHeader(toQString(header));
    controls_.PathInList->header()->resizeSection(0, Twips::toPixels(width));
}

void QtPlatform::switchListSortingOff() {
    shownView()->setSortingEnabled(false);
}

// Clearing the list, or adding to an empty one, starts a rebuild; every
// other use of the list finishes it first, through these.
InputListModel &QtPlatform::shownList() {
    controls_.inputList->finishRebuild();
    return *controls_.inputList;
}

InputListView *QtPlatform::shownView() {
    shownList();
    return controls_.PathInList;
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

std::vector<DirectoryTest> QtPlatform::directoryTests(const std::vector<std::u16string> &paths,
                                                      std::size_t first) {
    return fileSystem_.directoryTests(paths, first);
}

std::optional<PathStat> QtPlatform::pathStat(const std::u16string &path) {
    return FileSystemQuestions::pathStat(path);
}

PathCheck QtPlatform::pathCheck(const std::u16string &path) {
    return FileFacts::pathCheck(path);
}

FileSystemCheck QtPlatform::fileSystemCheck(const std::u16string &path) {
    return FileFacts::fileSystemCheck(path);
}

std::optional<std::u16string> QtPlatform::removeFile(const std::u16string &path) {
    return FileFacts::remove(path);
}

std::vector<std::u16string> QtPlatform::folderEntries(const std::u16string &folder) {
    return fileSystem_.folderEntries(folder);
}

std::optional<std::u16string>
QtPlatform::wholeFilesFinding(const std::vector<std::u16string> &inputs) {
    return MergeChecks::wholeFiles(inputs);
}

std::optional<std::u16string>
QtPlatform::roomFinding(const std::u16string &output, const std::vector<std::u16string> &inputs,
                        const std::vector<std::optional<std::uint64_t>> &sizes, SeparatorMode mode,
                        bool overwrite) {
    return MergeChecks::room(output, inputs, sizes, mode, overwrite);
}

std::optional<std::u16string> QtPlatform::verifyOutput(const std::u16string &output,
                                                       const std::u16string &firstInput,
                                                       const std::u16string &setName,
                                                       const std::atomic_bool &stop,
                                                       const VerificationProgress &progress) {
    return MergeChecks::verifyOutput(output, firstInput, setName, stop, progress);
}

std::vector<std::optional<FileIdentities>>
QtPlatform::fileIdentities(const std::vector<std::u16string> &paths) {
    return FileSystemQuestions::fileIdentities(paths);
}

FilesAndListings QtPlatform::identitiesAndListings(const std::vector<std::u16string> &paths,
                                                   const std::vector<std::u16string> &folders) {
    return FileSystemQuestions::identitiesAndListings(paths, folders);
}
