// A window without a display, for testing the window's logic: it holds the
// state that the logic reads and writes, records what the logic did, and lets
// a test act as the user, the toolkit and the file system.
#pragma once

#include "logic/PlatformOperations.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class FakePlatform : public PlatformOperations {
public:
    struct Size {
        double width = 0;
        double height = 0;
        friend bool operator==(const Size &, const Size &) = default;
    };
    struct Column {
        std::u16string header;
        double width = 0;
        friend bool operator==(const Column &, const Column &) = default;
    };

    // The designed window: a client area of 5340 x 3660 twips plus a frame.
    static constexpr Size kStartWindowSize{5460, 4155};
    static constexpr Size kStartListSize{4455, 2355};
    static constexpr double kStartExtDefaultWidth = 915;
    // Deeper nesting of Resize than this means the layout never settles.
    static constexpr int kMaxResizeDepth = 8;
    // Beyond this many misuses the logic is stuck in a loop: abort.
    static constexpr std::size_t kMaxMisuses = 1000;

    FakePlatform();

    // The toolkit's Resize event. dragWindowTo raises it, and so does
    // setWindowSize before it returns unless told otherwise.
    void setResizeHandler(std::function<void()> handler);
    void setResizeRaisedBySetSize(bool raised) { resizeRaisedBySetSize_ = raised; }

    // What the user does.
    void dragWindowTo(Size size);
    void typeText(TextBox box, std::u16string text);
    void typeIntoSepaMode();
    void pickSepaMode(int16_t position);
    void setOverWriteTicked(bool ticked);
    void clickItem(int16_t position);
    void clearSelection();
    // Fills the list as earlier commands would have left it; not recorded.
    void setItems(std::vector<std::u16string> texts, int16_t selected);

    // What the file system answers.
    void markDirectory(const std::u16string &path);
    void setDirectoryTest(const std::u16string &path, DirectoryTest answer);
    // The user stops waiting when a batch of directory tests reaches this
    // path: the batch answers only the paths before it. Each call adds one
    // such path; a batch stops at the first of them that it holds.
    void cancelWaitAt(const std::u16string &path) { cancelWaitAt_.push_back(path); }
    void setFileIdentity(const std::u16string &path, FileIdentity identity,
                         std::vector<FileIdentity> aliases = {});
    // The size and time that the identities show for the path (a regular,
    // non-empty file) from now on.
    void setFileLooks(const std::u16string &path, std::uint64_t size, std::int64_t modified);
    // What stat says of the path from now on; nullopt: no file there.
    void setPathStat(const std::u16string &path, std::optional<PathStat> stat);
    // What pathCheck and fileSystemCheck say of the path from now on. Without
    // a check of its own, a path with a stat exists as a regular file of that
    // identity and size; any other path is not known.
    void setPathCheck(const std::u16string &path, PathCheck check);
    void setFileSystemCheck(const std::u16string &path, FileSystemCheck check);
    // Runs whenever a path is checked.
    void setOnPathCheck(std::function<void()> onChecked) { onPathCheck_ = std::move(onChecked); }
    // removeFile fails from now on, giving this reason.
    void failRemovalWith(std::u16string reason) { removalFailure_ = std::move(reason); }
    // Each path that removeFile removed.
    const std::vector<std::u16string> &removedFiles() const { return removedFiles_; }
    // From now on shownPath shortens every path to "…/" and its file name.
    void shortenShownPaths() { shortenShownPaths_ = true; }
    // The answer of the Delete or Keep boxes: Keep unless told otherwise.
    void answerDelete(bool remove) { answerDelete_ = remove; }
    // How often pathStat was asked.
    int pathStatCalls() const { return pathStatCalls_; }
    // The names that folderEntries gives for the folder from now on.
    void setFolderEntries(const std::u16string &folder, std::vector<std::u16string> names);
    // Each folder that folderEntries was asked for, in order.
    const std::vector<std::u16string> &foldersListed() const { return foldersListed_; }
    // The size that the identities give the path's file (a regular file).
    void setFileSize(const std::u16string &path, std::uint64_t size);
    // What the merge's checks find from now on; nullopt: nothing.
    void setWholeFilesFinding(std::optional<std::u16string> text) {
        wholeFilesFinding_ = std::move(text);
    }
    void setRoomFinding(std::optional<std::u16string> text) { roomFinding_ = std::move(text); }
    // What the room check was last asked, with the sizes each input had.
    struct RoomAsked {
        std::u16string output;
        std::vector<std::optional<std::uint64_t>> sizes;
        int16_t mode = 0;
        bool overwrite = false;
    };
    const std::optional<RoomAsked> &roomAsked() const { return roomAsked_; }
    // How the user answers the question before a merge: "Merge Anyway"
    // when true (Cancel unless told).
    void answerMergeAnyway(bool merge) { mergeAnyway_ = merge; }
    // The questions asked, in order.
    const std::vector<std::u16string> &questions() const { return questions_; }
    // What the output's verification tells from now on; nullopt: no
    // checksum file names the output.
    void setVerification(std::optional<std::u16string> told) { verification_ = std::move(told); }
    // What each verification was asked: the output, the first input and the
    // set's name, and whether it was told to stop.
    struct VerificationAsked {
        std::u16string output;
        std::u16string firstInput;
        std::u16string setName;
        bool stopped = false;
    };
    const std::vector<VerificationAsked> &verificationsAsked() const { return verificationsAsked_; }
    // Runs whenever the identities are asked for.
    void setOnFileIdentities(std::function<void()> onAsked) {
        onFileIdentities_ = std::move(onAsked);
    }

    // What the logic left, and what it did.
    const std::u16string &title() const { return title_; }
    Size windowSize() const { return window_; }
    Size listSize() const { return list_; }
    double textBoxWidth(TextBox box) const;
    std::u16string text(TextBox box) const;
    int16_t sepaModePosition() const { return comboPosition_; }
    int16_t overWriteValue() const { return checkBox_; }
    const std::vector<std::u16string> &items() const { return items_; }
    // 0 when no item is selected.
    int16_t selection() const { return selected_; }
    // Empty while the logic has never set the button.
    std::optional<bool> buttonEnabled(CommandButton button) const;
    const std::vector<Column> &columns() const { return columns_; }
    bool listSortingSwitchedOff() const { return sortingOff_; }
    const std::vector<std::u16string> &messages() const { return messages_; }
    // The detail under each message, "" for none.
    const std::vector<std::u16string> &details() const { return details_; }
    // For each message, whether it offered Delete and Keep.
    const std::vector<bool> &deleteOffers() const { return deleteOffers_; }
    int clearListCalls() const { return clearListCalls_; }
    int focusListCalls() const { return focusListCalls_; }
    int setButtonCalls() const { return setButtonCalls_; }
    int windowSizeSets() const { return windowSizeSets_; }
    int deepestResize() const { return deepestResize_; }
    int endProgramCalls() const { return endProgramCalls_; }
    // The first path of each batch of directory tests asked, by its 0-based
    // index in the paths handed over.
    const std::vector<std::size_t> &directoryBatches() const { return directoryBatches_; }
    // Calls that broke the interface's rules (a position out of range, a
    // list beyond 32767 items, runaway nesting); empty when all went well.
    const std::vector<std::string> &misuses() const { return misuses_; }

    // PlatformOperations.
    void setWindowTitle(const std::u16string &title) override;
    double windowWidth() override { return window_.width; }
    double windowHeight() override { return window_.height; }
    void setWindowSize(double width, double height) override;
    void endProgram() override;
    void messageBox(const std::u16string &text) override;
    void detailedMessageBox(const std::u16string &text, const std::u16string &detail) override;
    bool askDeleteOrKeep(const std::u16string &text, const std::u16string &detail) override;
    std::u16string shownPath(const std::u16string &path) override;
    bool askMergeAnyway(const std::u16string &question) override;
    int16_t listItemCount() override;
    std::u16string itemText(int16_t position) override;
    void addItem(std::u16string text) override;
    void clearList() override;
    int16_t selectedItem() override;
    void selectItem(int16_t position) override;
    void focusList() override;
    double listWidth() override { return list_.width; }
    double listHeight() override { return list_.height; }
    void setListSize(double width, double height) override;
    void addListColumn(const std::u16string &header, double width) override;
    void switchListSortingOff() override;
    std::u16string textBoxText(TextBox box) override;
    void setTextBoxText(TextBox box, const std::u16string &text) override;
    void setTextBoxWidth(TextBox box, double width) override;
    int16_t comboPosition() override { return comboPosition_; }
    void setComboPosition(int16_t position) override;
    int16_t checkBoxValue() override { return checkBox_; }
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
    bool isPosition(int16_t position) const;
    DirectoryTest directoryTestOf(const std::u16string &path) const;
    void raiseResize();
    void misuse(std::string what);

    std::function<void()> resizeHandler_;
    bool resizeRaisedBySetSize_ = true;
    std::u16string title_ = u"Ravelox";
    Size window_ = kStartWindowSize;
    Size list_ = kStartListSize;
    std::map<TextBox, std::u16string> texts_;
    std::map<TextBox, double> textBoxWidths_;
    int16_t comboPosition_ = -1;
    int16_t checkBox_ = 0;
    std::vector<std::u16string> items_;
    int16_t selected_ = 0;
    std::map<CommandButton, bool> buttons_;
    std::vector<Column> columns_;
    bool sortingOff_ = false;
    std::map<std::u16string, DirectoryTest> directoryTests_;
    std::vector<std::u16string> cancelWaitAt_;
    std::vector<std::size_t> directoryBatches_;
    std::map<std::u16string, FileIdentities> identities_;
    std::map<std::u16string, PathStat> pathStats_;
    int pathStatCalls_ = 0;
    std::map<std::u16string, std::vector<std::u16string>> folderEntries_;
    std::vector<std::u16string> foldersListed_;
    std::function<void()> onFileIdentities_;
    std::optional<std::u16string> wholeFilesFinding_;
    std::optional<std::u16string> roomFinding_;
    std::optional<RoomAsked> roomAsked_;
    bool mergeAnyway_ = false;
    std::vector<std::u16string> questions_;
    std::optional<std::u16string> verification_;
    std::vector<VerificationAsked> verificationsAsked_;

    std::map<std::u16string, PathCheck> pathChecks_;
    std::map<std::u16string, FileSystemCheck> fileSystemChecks_;
    std::function<void()> onPathCheck_;
    std::optional<std::u16string> removalFailure_;
    std::vector<std::u16string> removedFiles_;
    bool answerDelete_ = false;
    bool shortenShownPaths_ = false;

    std::vector<std::u16string> messages_;
    std::vector<std::u16string> details_;
    std::vector<bool> deleteOffers_;
    std::vector<std::string> misuses_;
    int clearListCalls_ = 0;
    int focusListCalls_ = 0;
    int setButtonCalls_ = 0;
    int windowSizeSets_ = 0;
    int resizeDepth_ = 0;
    int deepestResize_ = 0;
    int endProgramCalls_ = 0;
};
