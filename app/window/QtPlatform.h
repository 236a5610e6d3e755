// The platform operations on the real Qt window: the controls here, the
// questions to the file system handed to FileSystemQuestions.
#pragma once

#include "filesystem/FileSystemQuestions.h"
#include "logic/PlatformOperations.h"
#include "window/WindowControls.h"

// Turns the program logic's calls into Qt calls, converting at this boundary: std::u16string to
// QString, twips to pixels, and list positions counted from 1 to model rows counted from 0. List
// calls that depend on finished rows go through shownList() or shownView(), while clearing,
// adding, reading or taking texts goes straight to the model, so a refill is not finished early.
class QtPlatform : public PlatformOperations {
public:
    // The directory tests' batches go to `worker`.
    QtPlatform(const WindowControls &controls, FileSystemBatchRunner &worker);

    void setWindowTitle(const std::u16string &title) override;
    double windowWidth() override;
    double windowHeight() override;
    // Rounds to whole pixels, so a size may read back changed: 100 twips become 7 pixels, which
    // windowWidth() returns as 105.
    void setWindowSize(double width, double height) override;
    void endProgram() override;
    void messageBox(const std::u16string &text) override;
    void detailedMessageBox(const std::u16string &text, const std::u16string &detail) override;
    // True only if Delete was clicked; Escape or closing the box counts as Keep.
    bool askDeleteOrKeep(const std::u16string &text, const std::u16string &detail) override;
    std::u16string shownPath(const std::u16string &path) override;
    bool askMergeAnyway(const std::u16string &question) override;

    int16_t listItemCount() override;
    std::u16string itemText(int16_t position) override;
    void addItem(std::u16string text) override;
    void clearList() override;
    std::vector<std::u16string> takeItemTexts() override;
    // Counted from 1, with 0 for no selection: row 0 gives 1.
    int16_t selectedItem() override;
    void selectItem(int16_t position) override;
    void focusList() override;
    double listWidth() override;
    double listHeight() override;
    void setListSize(double width, double height) override;
    void addListColumn(const std::u16string &header, double width) override;
    void switchListSortingOff() override;

    // PathOut yields its path with PathCodec's escapes, not the text it shows.
    std::u16string textBoxText(TextBox box) override;
    // For PathOut this also restarts the undo history, so undo can't go back past a text set here.
    void setTextBoxText(TextBox box, const std::u16string &text) override;
    void setTextBoxWidth(TextBox box, double width) override;
    // Counted from 0, unlike list positions; -1 once the user has typed.
    int16_t comboPosition() override;
    void setComboPosition(int16_t position) override;
    int16_t checkBoxValue() override;
    void setButtonEnabled(CommandButton button, bool enabled) override;

    std::vector<DirectoryTest> directoryTests(const std::vector<std::u16string> &paths,
                                              std::size_t first) override;
    std::vector<std::optional<FileIdentities>>
    fileIdentities(const std::vector<std::u16string> &paths) override;
    std::optional<PathStat> pathStat(const std::u16string &path) override;
    PathCheck pathCheck(const std::u16string &path) override;
    FileSystemCheck fileSystemCheck(const std::u16string &path) override;
    std::optional<std::u16string> removeFile(const std::u16string &path) override;
    std::vector<std::u16string> folderEntries(const std::u16string &folder) override;
    FilesAndListings identitiesAndListings(const std::vector<std::u16string> &paths,
                                           const std::vector<std::u16string> &folders) override;
    std::optional<std::u16string>
    wholeFilesFinding(const std::vector<std::u16string> &inputs) override;
    std::optional<std::u16string>
    roomFinding(const std::u16string &output, const std::vector<std::u16string> &inputs,
                const std::vector<std::optional<std::uint64_t>> &sizes, SeparatorMode mode,
                bool overwrite) override;
    std::optional<std::u16string> verifyOutput(const std::u16string &output,
                                               const std::u16string &firstInput,
                                               const std::u16string &setName,
                                               const std::atomic_bool &stop,
                                               const VerificationProgress &progress) override;

private:
    // The list with a rebuild under way finished, as the view shows it.
    InputListModel &shownList();
    InputListView *shownView();
    // Any box other than PathOut resolves to ExtDefault.
    class QLineEdit *lineEdit(TextBox box) const;
    class QToolButton *button(CommandButton button) const;

    // A copy of the pointers, taken at construction; the widgets are not owned and must outlive
    // their use here.
    WindowControls controls_;
    FileSystemQuestions fileSystem_;
};
