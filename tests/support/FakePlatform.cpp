/*
 * Stands in for window, toolkit and file system with plain members and maps: one group of methods
 * sets the state as a user or a test would, and the overrides read it, change it and record the
 * calls. File answers come from maps keyed by the exact path text, and a path without an entry
 * gets a default answer. Resize events run synchronously through raiseResize, so the handler can
 * re-enter this object. Calls that break a rule go to misuse, which collects them instead of
 * failing at once.
 */
#include "FakePlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

// Both maps need their entries from the start, because text, textBoxText and textBoxWidth read
// with at(), which throws for a box that has none.
FakePlatform::FakePlatform() {
    // Designed texts that start-up has to replace.
    texts_[TextBox::PathOut] = u"Text1";
    texts_[TextBox::ExtDefault] = u"Text2";
    textBoxWidths_[TextBox::PathOut] = kStartListSize.width;
    textBoxWidths_[TextBox::ExtDefault] = kStartExtDefaultWidth;
}

void FakePlatform::setResizeHandler(std::function<void()> handler) {
    resizeHandler_ = std::move(handler);
}

// Raises Resize whatever setResizeRaisedBySetSize was told, and does not count as a size set by
// the logic.
void FakePlatform::dragWindowTo(Size size) {
    window_ = size;
    raiseResize();
}

void FakePlatform::typeText(TextBox box, std::u16string text) {
    texts_[box] = std::move(text);
}

// Typed text matches no list item, which the position shows as -1.
void FakePlatform::typeIntoSepaMode() {
    comboPosition_ = -1;
}

void FakePlatform::pickSepaMode(int16_t position) {
    comboPosition_ = position;
}

void FakePlatform::setOverWriteTicked(bool ticked) {
    checkBox_ = ticked ? 1 : 0;
}

void FakePlatform::clickItem(int16_t position) {
    selected_ = position;
}

void FakePlatform::clearSelection() {
    selected_ = 0;
}

// Takes the selection as given, without the range check that selectItem makes.
void FakePlatform::setItems(std::vector<std::u16string> texts, int16_t selected) {
    items_ = std::move(texts);
    selected_ = selected;
}

void FakePlatform::markDirectory(const std::u16string &path) {
    setDirectoryTest(path, DirectoryTest::Directory);
}

void FakePlatform::setDirectoryTest(const std::u16string &path, DirectoryTest answer) {
    directoryTests_[path] = answer;
}

// Replaces the path's whole entry, so a size or looks set earlier are lost; call setFileLooks and
// setFileSize after this. The file system's identity is taken from the file's device.
void FakePlatform::setFileIdentity(const std::u16string &path, FileIdentity identity,
                                   std::vector<FileIdentity> aliases) {
    FileIdentities identities;
    identities.file = identity;
    identities.fileSystem = identity.device;
    identities.aliases = std::move(aliases);
    identities_[path] = std::move(identities);
}

void FakePlatform::setFileLooks(const std::u16string &path, std::uint64_t size,
                                std::int64_t modified) {
    // Creates the entry when the path has none, so the path then counts as known to fileIdentities
    // even without setFileIdentity.
    identities_[path].looks = FileLooks{size, modified, [] { return std::nullopt; }};
}

void FakePlatform::setFileSize(const std::u16string &path, std::uint64_t size) {
    // Needs an entry made by setFileIdentity or setFileLooks; at() throws for an unknown path.
    identities_.at(path).size = size;
}

double FakePlatform::textBoxWidth(TextBox box) const {
    return textBoxWidths_.at(box);
}

std::u16string FakePlatform::text(TextBox box) const {
    return texts_.at(box);
}

// Keeps "never set" apart from "set to disabled": the first gives nullopt, the second false.
std::optional<bool> FakePlatform::buttonEnabled(CommandButton button) const {
    const auto found = buttons_.find(button);
    if (found == buttons_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void FakePlatform::setWindowTitle(const std::u16string &title) {
    title_ = title;
}

void FakePlatform::setWindowSize(double width, double height) {
    ++windowSizeSets_;
    // The new size is stored before the event, so a handler that reads the window's width and
    // height sees it. A handler that sets the size again comes back here, one level deeper.
    window_ = {width, height};
    if (resizeRaisedBySetSize_) {
        raiseResize();
    }
}

void FakePlatform::endProgram() {
    ++endProgramCalls_;
}

bool FakePlatform::askMergeAnyway(const std::u16string &question) {
    questions_.push_back(question);
    return mergeAnyway_;
}

void FakePlatform::messageBox(const std::u16string &text) {
    detailedMessageBox(text, {});
}

// The texts, details and delete offers grow together, so the same index in all three lists
// describes one box. Every kind of message box goes through here to keep that so.
void FakePlatform::detailedMessageBox(const std::u16string &text, const std::u16string &detail) {
    messages_.push_back(text);
    details_.push_back(detail);
    deleteOffers_.push_back(false);
}

bool FakePlatform::askDeleteOrKeep(const std::u16string &text, const std::u16string &detail) {
    detailedMessageBox(text, detail);
    // The box was just recorded as a plain one; its last entry is changed to show that it offered
    // the choice.
    deleteOffers_.back() = true;
    return answerDelete_;
}

int16_t FakePlatform::listItemCount() {
    return static_cast<int16_t>(items_.size());
}

std::u16string FakePlatform::itemText(int16_t position) {
    // Positions are 1-based: with three items, 1 to 3 are valid and read indexes 0 to 2, while 0
    // and 4 are recorded as misuse and give an empty text.
    if (!isPosition(position)) {
        misuse("itemText(" + std::to_string(position) + ")");
        return {};
    }
    return items_[static_cast<std::size_t>(position - 1)];
}

void FakePlatform::addItem(std::u16string text) {
    // 32767 is the largest int16_t, the type of positions and of the count. The item that would be
    // number 32768 is recorded as misuse and dropped.
    if (items_.size() >= 32767) {
        misuse("addItem beyond 32767 items");
        return;
    }
    items_.push_back(std::move(text));
}

void FakePlatform::clearList() {
    ++clearListCalls_;
    items_.clear();
    // No item is left to be selected, so the selection goes back to 0.
    selected_ = 0;
}

int16_t FakePlatform::selectedItem() {
    // Asking on an empty list is recorded as misuse, but the stored selection is still returned.
    if (items_.empty()) {
        misuse("selectedItem on an empty list");
    }
    return selected_;
}

void FakePlatform::selectItem(int16_t position) {
    // A position out of range leaves the selection as it was; 0 is refused too, so the logic
    // cannot deselect this way.
    if (!isPosition(position)) {
        misuse("selectItem(" + std::to_string(position) + ")");
        return;
    }
    selected_ = position;
}

void FakePlatform::focusList() {
    ++focusListCalls_;
}

void FakePlatform::setListSize(double width, double height) {
    list_ = {width, height};
}

void FakePlatform::addListColumn(const std::u16string &header, double width) {
    columns_.push_back({header, width});
}

void FakePlatform::switchListSortingOff() {
    sortingOff_ = true;
}

std::u16string FakePlatform::textBoxText(TextBox box) {
    return texts_.at(box);
}

void FakePlatform::setTextBoxText(TextBox box, const std::u16string &text) {
    texts_[box] = text;
}

void FakePlatform::setTextBoxWidth(TextBox box, double width) {
    textBoxWidths_[box] = width;
}

void FakePlatform::setComboPosition(int16_t position) {
    // SepaMode holds three items.
    if (position < -1 || position > 2) {
        misuse("setComboPosition(" + std::to_string(position) + ")");
        return;
    }
    comboPosition_ = position;
}

void FakePlatform::setButtonEnabled(CommandButton button, bool enabled) {
    ++setButtonCalls_;
    buttons_[button] = enabled;
}

DirectoryTest FakePlatform::directoryTestOf(const std::u16string &path) const {
    const auto found = directoryTests_.find(path);
    return found == directoryTests_.end() ? DirectoryTest::NotADirectory : found->second;
}

std::vector<DirectoryTest> FakePlatform::directoryTests(const std::vector<std::u16string> &paths,
                                                        std::size_t first) {
    // Checked before anything is recorded, as the iterator arithmetic below needs a start inside
    // the list. An empty list of paths is refused too, even with first at 0.
    if (first >= paths.size()) {
        misuse("directoryTests from " + std::to_string(first) + " of " +
               std::to_string(paths.size()) + " paths");
        return {};
    }
    directoryBatches_.push_back(first);
    std::vector<DirectoryTest> answers;
    for (std::size_t i = first; i < paths.size(); ++i) {
        answers.push_back(directoryTestOf(paths[i]));
    }
    // Cuts the batch before the first path at which the user stops waiting. With paths a, b, c, d,
    // first 1 and a stop at c, the answers for b, c, d shrink to 2 - 1 = 1, that for b. Without a
    // stop the search gives the end, 4 - 1 = 3, and all stay. A stop at b itself leaves an empty
    // batch, and one at a is not noticed, being before the start.
    const auto at = std::find_first_of(paths.begin() + static_cast<std::ptrdiff_t>(first),
                                       paths.end(), cancelWaitAt_.begin(), cancelWaitAt_.end());
    answers.resize(static_cast<std::size_t>(at - paths.begin()) - first);
    return answers;
}

void FakePlatform::setPathStat(const std::u16string &path, std::optional<PathStat> stat) {
    if (stat) {
        pathStats_[path] = *stat;
    } else {
        pathStats_.erase(path);
    }
}

std::optional<PathStat> FakePlatform::pathStat(const std::u16string &path) {
    ++pathStatCalls_;
    const auto found = pathStats_.find(path);
    if (found == pathStats_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::u16string FakePlatform::shownPath(const std::u16string &path) {
    if (!shortenShownPaths_) {
        return path;
    }
    // "/data/x.bin" becomes "…/x.bin". Without a slash the search gives npos, which wraps to 0
    // when 1 is added, so the whole text follows the prefix.
    return u"…/" + path.substr(path.find_last_of(u'/') + 1);
}

void FakePlatform::setPathCheck(const std::u16string &path, PathCheck check) {
    pathChecks_[path] = check;
}

void FakePlatform::setFileSystemCheck(const std::u16string &path, FileSystemCheck check) {
    fileSystemChecks_[path] = check;
}

PathCheck FakePlatform::pathCheck(const std::u16string &path) {
    // Runs before the lookups, so a callback that changes the path's stat or check affects this
    // very answer.
    if (onPathCheck_) {
        onPathCheck_();
    }
    if (const auto found = pathChecks_.find(path); found != pathChecks_.end()) {
        return found->second;
    }
    PathCheck check;
    // Reads the map directly instead of calling pathStat, so pathStatCalls counts only the logic's
    // own questions.
    if (const auto found = pathStats_.find(path); found != pathStats_.end()) {
        check.exists = true;
        check.regular = true;
        check.file = found->second.file;
        check.size = found->second.size;
    }
    return check;
}

FileSystemCheck FakePlatform::fileSystemCheck(const std::u16string &path) {
    const auto found = fileSystemChecks_.find(path);
    return found == fileSystemChecks_.end() ? FileSystemCheck{} : found->second;
}

std::optional<std::u16string> FakePlatform::removeFile(const std::u16string &path) {
    // A scripted failure leaves the path's records untouched and does not list it as removed.
    if (removalFailure_) {
        return removalFailure_;
    }
    removedFiles_.push_back(path);
    // Both records go, as a remaining check would make pathCheck still report the removed file.
    pathStats_.erase(path);
    pathChecks_.erase(path);
    return std::nullopt;
}

void FakePlatform::setFolderEntries(const std::u16string &folder,
                                    std::vector<std::u16string> names) {
    folderEntries_[folder] = std::move(names);
}

std::vector<std::u16string> FakePlatform::folderEntries(const std::u16string &folder) {
    // Recorded even for a folder without names, which gives an empty list.
    foldersListed_.push_back(folder);
    const auto found = folderEntries_.find(folder);
    return found == folderEntries_.end() ? std::vector<std::u16string>{} : found->second;
}

std::optional<std::u16string> FakePlatform::wholeFilesFinding(const std::vector<std::u16string> &) {
    return wholeFilesFinding_;
}

std::optional<std::u16string>
FakePlatform::roomFinding(const std::u16string &output, const std::vector<std::u16string> &inputs,
                          const std::vector<std::optional<std::uint64_t>> &sizes,
                          SeparatorMode mode, bool overwrite) {
    // A mismatch is only noted; the request is still recorded, replacing the previous one, and
    // answered.
    if (sizes.size() != inputs.size()) {
        misuse("roomFinding with " + std::to_string(sizes.size()) + " sizes for " +
               std::to_string(inputs.size()) + " inputs");
    }
    roomAsked_ = RoomAsked{output, sizes, engineValue(mode), overwrite};
    return roomFinding_;
}

std::optional<std::u16string> FakePlatform::verifyOutput(const std::u16string &output,
                                                         const std::u16string &firstInput,
                                                         const std::u16string &setName,
                                                         const std::atomic_bool &stop,
                                                         const VerificationProgress &) {
    // The stop flag is read once, at the call, so a stop asked later does not show in the record.
    verificationsAsked_.push_back({output, firstInput, setName, stop.load()});
    return verification_;
}

std::vector<std::optional<FileIdentities>>
FakePlatform::fileIdentities(const std::vector<std::u16string> &paths) {
    if (onFileIdentities_) {
        onFileIdentities_();
    }
    std::vector<std::optional<FileIdentities>> identities;
    for (const std::u16string &path : paths) {
        const auto found = identities_.find(path);
        // Gives one answer per path in the order asked, with nullopt for an unknown path, so that
        // callers can match answers to paths by index.
        identities.push_back(found == identities_.end() ? std::nullopt
                                                        : std::optional(found->second));
    }
    return identities;
}

bool FakePlatform::isPosition(int16_t position) const {
    return position >= 1 && static_cast<std::size_t>(position) <= items_.size();
}

void FakePlatform::raiseResize() {
    if (!resizeHandler_) {
        return;
    }
    // The depth counts the handlers now running. With a limit of 8, eight may be nested; the ninth
    // event is recorded as misuse and dropped, which ends an endless chain of layouts and lets the
    // calls return.
    if (resizeDepth_ >= kMaxResizeDepth) {
        misuse("Resize nested deeper than " + std::to_string(kMaxResizeDepth));
        return;
    }
    ++resizeDepth_;
    deepestResize_ = std::max(deepestResize_, resizeDepth_);
    resizeHandler_();
    --resizeDepth_;
}

void FakePlatform::misuse(std::string what) {
    misuses_.push_back(std::move(what));
    // A loop whose position wrapped would go round for ever; stop it here.
    if (misuses_.size() > kMaxMisuses) {
        std::fprintf(stderr, "FakePlatform: more than %zu misuses, the first: %s\n", kMaxMisuses,
                     misuses_.front().c_str());
        std::abort();
    }
}
