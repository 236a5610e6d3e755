// Everything the window's logic needs of the toolkit and the file system.
// The Qt window implements it for real; tests implement it with a fake.
// Sizes are in twips (15 to a device-independent pixel), as floating point.
#pragma once

#include "logic/DirectoryTest.h"
#include "logic/FileIdentities.h"
#include "logic/FileSystemCheck.h"
#include "logic/FilesAndListings.h"
#include "logic/PathCheck.h"
#include "logic/PathStat.h"
#include "logic/SeparatorMode.h"
#include "logic/VerificationProgress.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TextBox { PathOut, ExtDefault };

enum class CommandButton {
    CmdUp,
    CmdDown,
    CmdSort0,
    CmdSort1,
    CmdDelete,
    CmdReset,
    CmdGo,
    CmdExit
};

class PlatformOperations {
public:
    virtual ~PlatformOperations() = default;

    // The window. Setting its size may run the resize handler again before
    // the call returns.
    virtual void setWindowTitle(const std::u16string &title) = 0;
    virtual double windowWidth() = 0;
    virtual double windowHeight() = 0;
    virtual void setWindowSize(double width, double height) = 0;
    virtual void endProgram() = 0;
    // Text, an OK button, no icon, the title "Ravelox"; returns once closed.
    virtual void messageBox(const std::u16string &text) = 0;
    // The same box with `detail`, a line or two, under the text; an empty
    // detail shows none.
    virtual void detailedMessageBox(const std::u16string &text, const std::u16string &detail) {
        (void)detail;
        messageBox(text);
    }
    // The same box with "Delete" and "Keep" in place of OK, Keep the default
    // and Escape's; true when the user chose Delete.
    virtual bool askDeleteOrKeep(const std::u16string &text, const std::u16string &detail) {
        detailedMessageBox(text, detail);
        return false;
    }
    // A path as a message shows it: shortened as the list shortens its rows.
    virtual std::u16string shownPath(const std::u16string &path) { return path; }
    // Text, the buttons "Merge Anyway" and "Cancel" (the default, and
    // Escape's), no icon, the title "Ravelox"; true for "Merge Anyway".
    virtual bool askMergeAnyway(const std::u16string &question) = 0;

    // The input list; positions are 1-based.
    virtual int16_t listItemCount() = 0;
    virtual std::u16string itemText(int16_t position) = 0;
    // Takes the text over; callers that keep theirs pass a copy.
    virtual void addItem(std::u16string text) = 0;
    virtual void clearList() = 0;
    // Every item's text in order, and the list cleared: what reading each
    // item and then clearing the list gives, for a command that adds them
    // back rearranged. A platform may hand its texts over uncopied.
    virtual std::vector<std::u16string> takeItemTexts() {
        std::vector<std::u16string> texts;
        const int count = listItemCount();
        texts.reserve(static_cast<std::size_t>(std::max(count, 0)));
        for (int position = 1; position <= count; ++position) {
            texts.push_back(itemText(static_cast<int16_t>(position)));
        }
        clearList();
        return texts;
    }
    // 0 when no item is selected.
    virtual int16_t selectedItem() = 0;
    virtual void selectItem(int16_t position) = 0;
    virtual void focusList() = 0;
    virtual double listWidth() = 0;
    virtual double listHeight() = 0;
    virtual void setListSize(double width, double height) = 0;
    virtual void addListColumn(const std::u16string &header, double width) = 0;
    virtual void switchListSortingOff() = 0;

    // The other controls.
    virtual std::u16string textBoxText(TextBox box) = 0;
    virtual void setTextBoxText(TextBox box, const std::u16string &text) = 0;
    virtual void setTextBoxWidth(TextBox box, double width) = 0;
    // 0-based; -1 once the user has typed into the box.
    virtual int16_t comboPosition() = 0;
    virtual void setComboPosition(int16_t position) = 0;
    // 0 unchecked, 1 checked.
    virtual int16_t checkBoxValue() = 0;
    virtual void setButtonEnabled(CommandButton button, bool enabled) = 0;

    // The file system. What is known of the mounts holds for one command.
    // The directory tests of paths[first] onwards, in their order, asked as
    // one batch, so that the platform can answer many paths of one folder
    // at once and away from the user-interface thread. The answers hold
    // until the caller shows a box. Fewer answers than paths: the user chose
    // not to wait for the rest.
    virtual std::vector<DirectoryTest> directoryTests(const std::vector<std::u16string> &paths,
                                                      std::size_t first) = 0;
    // One answer for each path, from one look at the mounts; a path that
    // cannot be examined has no identity. Safe on any thread: it touches no
    // control and keeps nothing between calls.
    virtual std::vector<std::optional<FileIdentities>>
    fileIdentities(const std::vector<std::u16string> &paths) = 0;
    // What stat says of the path now; nullopt where it leads to no file.
    // Safe on any thread: the merge asks it where the engine's calls run, so
    // that a mount that stopped answering holds that thread and not the
    // window.
    virtual std::optional<PathStat> pathStat(const std::u16string &path) = 0;
    // What stat and access say of the path now, and statvfs of its file
    // system; the file removed (unlink), giving the system's reason when it
    // could not be. Safe on any thread, like pathStat. A platform that cannot
    // tell knows nothing.
    virtual PathCheck pathCheck(const std::u16string &path) {
        (void)path;
        return {};
    }
    virtual FileSystemCheck fileSystemCheck(const std::u16string &path) {
        (void)path;
        return {};
    }
    virtual std::optional<std::u16string> removeFile(const std::u16string &path) {
        (void)path;
        return u"cannot be removed here";
    }
    // The names of the folder's entries, "." and ".." left out, read once;
    // empty when it cannot be read or the user chose not to wait. The
    // folder is given with its closing separator.
    virtual std::vector<std::u16string> folderEntries(const std::u16string &folder) = 0;
    // fileIdentities(paths) and folderEntries of each folder, which a
    // platform may ask side by side. Safe on any thread, as both are there.
    virtual FilesAndListings identitiesAndListings(const std::vector<std::u16string> &paths,
                                                   const std::vector<std::u16string> &folders) {
        FilesAndListings asked{fileIdentities(paths), {}};
        for (const std::u16string &folder : folders) {
            asked.listings.push_back(folderEntries(folder));
        }
        return asked;
    }

    // The merge's checks, each safe on any thread, so that the merge asks
    // them where the engine's calls run. What the question before the merge
    // says of inputs that are each a whole file of a format that a byte join
    // cannot continue; none for fewer than two. Reads only the files whose
    // extensions are those formats'.
    virtual std::optional<std::u16string>
    wholeFilesFinding(const std::vector<std::u16string> &inputs) = 0;
    // What it says where the output's file system has less room than the
    // merge writes; sizes: each input's, none where it cannot be known.
    virtual std::optional<std::u16string>
    roomFinding(const std::u16string &output, const std::vector<std::u16string> &inputs,
                const std::vector<std::optional<std::uint64_t>> &sizes, SeparatorMode mode,
                bool overwrite) = 0;
    // The merged output checked against the first checksum file beside it or
    // beside the first input that names the output's file name or setName
    // (may be empty): what the user is told of it. None when no such file
    // names either. Stops reading once `stop` is set.
    virtual std::optional<std::u16string> verifyOutput(const std::u16string &output,
                                                       const std::u16string &firstInput,
                                                       const std::u16string &setName,
                                                       const std::atomic_bool &stop,
                                                       const VerificationProgress &progress) = 0;
};
