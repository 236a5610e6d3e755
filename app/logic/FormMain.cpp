#include "logic/FormMain.h"

#include "logic/Module1.h"
#include "logic/OrdinalSort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const std::u16string kListFullMessage = u"The list holds at most 32767 files.";
// Both ways the merge finds the output among the inputs say the same.
const std::u16string kInputFileIsOutputFile = u"Error: Input File = Output File";

// Half to the even neighbour, kept inside the 16-bit range.
int16_t RoundToInt16(double value) {
    const double rounded = std::nearbyint(value);
    return static_cast<int16_t>(std::clamp(rounded, -32768.0, 32767.0));
}

// Runs visit(1) .. visit(count) in 16-bit positions, stopping early when
// visit returns false, without stepping past 32767.
template <typename Visit> bool ForEachPosition(int16_t count, Visit visit) {
    for (int16_t i = 1; i <= count; ++i) {
        if (!visit(i)) {
            return false;
        }
        if (i == count) {
            break;
        }
    }
    return true;
}

// What follows the path in the message that refuses it; empty for a path
// that is added.
std::u16string_view RefusalText(DirectoryTest answer) {
    switch (answer) {
    case DirectoryTest::NotADirectory:
        break;
    case DirectoryTest::Directory:
        return u" is folder, ignored.";
    case DirectoryTest::DoesNotExist:
        return u" does not exist, ignored.";
    case DirectoryTest::CannotBeRead:
        return u" cannot be read, ignored.";
    case DirectoryTest::CannotBeExamined:
        return u" cannot be examined, ignored.";
    }
    return {};
}

std::u16string DecimalText(std::size_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string CountOfFiles(std::size_t count) {
    return DecimalText(count) + (count == 1 ? u" file" : u" files");
}

// What the output holds once the user cancelled: the whole files, and part
// of the next only where the output grew during the copy that was stopped.
std::u16string CancelMessage(const std::u16string &output, const CopyRun &run, std::size_t count) {
    std::u16string text = u"Merge cancelled: " + output + u" holds ";
    text += run.copied == 0
                ? u"none of the " + CountOfFiles(count)
                : u"the first " + DecimalText(run.copied) + u" of " + CountOfFiles(count);
    if (run.end == CopyRun::End::Stopped && run.holdsPartOfNext) {
        text += u" and part of file " + DecimalText(run.copied + 1);
    }
    return text + u".";
}

std::vector<std::u16string> ReadAllTexts(PlatformOperations &platform, int16_t count) {
    std::vector<std::u16string> texts;
    texts.reserve(static_cast<std::size_t>(std::max<int16_t>(count, 0)));
    ForEachPosition(count, [&](int16_t i) {
        texts.push_back(platform.itemText(i));
        return true;
    });
    return texts;
}

// Hands the texts over to the list.
void AddAll(PlatformOperations &platform, std::vector<std::u16string> &&texts) {
    for (auto &text : texts) {
        platform.addItem(std::move(text));
    }
}

} // namespace

FormMain::FormMain(PlatformOperations &platform, EngineCalls &engine)
    : platform_(platform), engine_(engine) {}

void FormMain::Form_Load() {
    InitMainWindow();
    loaded_ = true;
}

void FormMain::Form_Resize() {
    // A toolkit may report sizes while the window is being built; the layout
    // needs the sizes that start-up remembers. A resize during a merge is
    // laid out once the merge has ended.
    const bool handled = mergeGuard_.unlessRunning([this] {
        if (loaded_) {
            ArrangeControls();
        }
    });
    if (!handled) {
        resizedDuringMerge_ = true;
    }
}

void FormMain::CmdExit_Click() {
    mergeGuard_.unlessRunning([this] { platform_.endProgram(); });
}

void FormMain::InitMainWindow() {
    platform_.setWindowTitle(std::u16string(u" == Ravelox == ") + u" ver." + u"1.03" + u" [" +
                             u"2002.6.15" + u"]");
    platform_.setComboPosition(0);
    platform_.setTextBoxText(TextBox::ExtDefault, u"mrg");
    platform_.setTextBoxText(TextBox::PathOut, u"");
    platform_.addListColumn(u"Input Files", platform_.listWidth() * 2);
    platform_.clearList();
    platform_.switchListSortingOff();
    InitialFormWidth = RoundToInt16(platform_.windowWidth());
    InitialFormHeight = RoundToInt16(platform_.windowHeight());
    InitialListWidth = RoundToInt16(platform_.listWidth());
    InitialListHeight = RoundToInt16(platform_.listHeight());
    ArrangeControls();
    UpdateCommandStates();
}

void FormMain::ArrangeControls() {
    // Each size is read afresh: setting the window's size may have run this
    // procedure again from within.
    if (platform_.windowWidth() < InitialFormWidth) {
        platform_.setWindowSize(InitialFormWidth, platform_.windowHeight());
    }
    if (platform_.windowHeight() < InitialFormHeight) {
        platform_.setWindowSize(platform_.windowWidth(), InitialFormHeight);
    }
    const double listWidth = (platform_.windowWidth() - InitialFormWidth) + InitialListWidth;
    platform_.setListSize(listWidth, platform_.listHeight());
    const double listHeight = (platform_.windowHeight() - InitialFormHeight) + InitialListHeight;
    platform_.setListSize(platform_.listWidth(), listHeight);
    platform_.setTextBoxWidth(TextBox::PathOut, platform_.listWidth());
}

void FormMain::UpdateCommandStates() {
    const int16_t count = platform_.listItemCount();
    const bool any = count >= 1;
    const bool several = count >= 2;
    platform_.setButtonEnabled(CommandButton::CmdReset, any);
    platform_.setButtonEnabled(CommandButton::CmdDelete, any);
    platform_.setButtonEnabled(CommandButton::CmdGo, any);
    platform_.setButtonEnabled(CommandButton::CmdUp, several);
    platform_.setButtonEnabled(CommandButton::CmdDown, several);
    platform_.setButtonEnabled(CommandButton::CmdSort0, several);
    platform_.setButtonEnabled(CommandButton::CmdSort1, several);
}

bool FormMain::OutputTextIsAnInput() {
    const int16_t count = platform_.listItemCount();
    return !ForEachPosition(count, [&](int16_t i) {
        return platform_.textBoxText(TextBox::PathOut) != platform_.itemText(i);
    });
}

// Another spelling of an input's path (a link, "..", a doubled slash, an
// overlay and its layer) would let the open empty that input before it is
// copied. The file system is asked where the engine's calls run: a mount
// that stopped answering must not freeze the window.
std::optional<bool> FormMain::OutputFileIsAnInput(const std::vector<std::u16string> &inputs,
                                                  const std::u16string &output) {
    std::vector<std::u16string> paths = inputs;
    paths.push_back(output);
    std::vector<std::optional<FileIdentities>> identities;
    if (!engine_.examineFiles([&] { identities = platform_.fileIdentities(paths); })) {
        return std::nullopt;
    }
    const std::optional<FileIdentities> &outputFile = identities.back();
    return outputFile && std::any_of(identities.begin(), identities.end() - 1,
                                     [&](const std::optional<FileIdentities> &input) {
                                         return input && outputFile->mayOverwrite(*input);
                                     });
}

void FormMain::CmdGo_Click() {
    if (mergeGuard_.run([this] { MergeInputs(); })) {
        ArrangeAfterDeferredResize();
    }
}

void FormMain::ArrangeAfterDeferredResize() {
    if (resizedDuringMerge_) {
        resizedDuringMerge_ = false;
        Form_Resize();
    }
}

void FormMain::MergeInputs() {
    if (OutputTextIsAnInput()) {
        platform_.messageBox(kInputFileIsOutputFile);
        return;
    }
    // The list cannot change while the engine works: its texts are read once
    // and the copies are handed over as one operation.
    const std::vector<std::u16string> inputs = ReadAllTexts(platform_, platform_.listItemCount());
    const std::u16string output = platform_.textBoxText(TextBox::PathOut);
    const std::optional<bool> outputIsAnInput = OutputFileIsAnInput(inputs, output);
    if (!outputIsAnInput) {
        // Cancelled before anything was written.
        return;
    }
    if (*outputIsAnInput) {
        platform_.messageBox(kInputFileIsOutputFile);
        return;
    }
    const SeparatorMode mode = separatorModeAt(platform_.comboPosition());
    const int16_t overwrite = platform_.checkBoxValue();
    if (engine_.myCFileOpen(output, mode, overwrite) != 0) {
        platform_.messageBox(u"Error: Open File");
        return;
    }
    // The output's path is asked of the file system where the copies run.
    const CopyRun run =
        engine_.copyInputs(inputs, [this, &output] { return platform_.pathStat(output); });
    if (run.end == CopyRun::End::CopyFailed) {
        platform_.messageBox(u"Error: Copy File");
    }
    if (engine_.myCFileClose() != 0) {
        platform_.messageBox(u"Error: Close File");
    }
    if (run.end == CopyRun::End::Cancelled || run.end == CopyRun::End::Stopped) {
        platform_.messageBox(CancelMessage(output, run, inputs.size()));
    }
}

void FormMain::CmdSort_Click(int16_t index) {
    mergeGuard_.unlessRunning([this, index] { SortInputList(index); });
}

void FormMain::SortInputList(int16_t direction) {
    std::vector<std::u16string> texts = platform_.takeItemTexts();
    OrdinalSort::sort(texts, direction != 0);
    AddAll(platform_, std::move(texts));
    platform_.selectItem(1);
}

void FormMain::PathInList_OLEDragDrop(std::vector<std::u16string> droppedPaths) {
    // The directory tests may wait for the file system with the window
    // alive, as the merge's calls do: meanwhile, and while the drop's boxes
    // are open, no other handler runs.
    if (mergeGuard_.run([this, &droppedPaths] { AddDroppedFiles(droppedPaths); })) {
        ArrangeAfterDeferredResize();
    }
}

void FormMain::AddDroppedFiles(std::vector<std::u16string> &droppedPaths) {
    // Only this handler adds items while it runs, so the count is kept here.
    int16_t count = platform_.listItemCount();
    const bool listWasEmpty = count == 0;
    if (droppedPaths.empty()) {
        platform_.messageBox(u"Illegal Dropped Files");
        return;
    }
    // The answers come as one batch for the paths still to come; a box lets
    // the user change the files meanwhile, so after each the rest are asked
    // again. A batch cut short ends the drop there.
    std::size_t end = droppedPaths.size();
    std::vector<DirectoryTest> answers;
    std::size_t firstAnswered = 0;
    bool ask = true;
    for (std::size_t i = 0; i < end; ++i) {
        if (ask) {
            answers = platform_.directoryTests(droppedPaths, i);
            firstAnswered = i;
            end = std::min(end, i + answers.size());
            ask = false;
            if (i == end) {
                break;
            }
        }
        std::u16string &path = droppedPaths[i];
        const std::u16string_view refusal = RefusalText(answers[i - firstAnswered]);
        if (!refusal.empty()) {
            platform_.messageBox(path + std::u16string(refusal));
            ask = true;
            continue;
        }
        if (count >= kMaxItems) {
            platform_.messageBox(kListFullMessage);
            break;
        }
        platform_.addItem(std::move(path));
        ++count;
    }
    std::vector<std::u16string>().swap(droppedPaths);
    UpdateCommandStates();
    if (listWasEmpty && platform_.listItemCount() != 0) {
        SortInputList(0);
        ProposeOutputPath();
    }
}

void FormMain::ProposeOutputPath() {
    std::u16string drive, directory, fileName, baseName, extension;
    const std::u16string first = platform_.itemText(1);
    if (Module1::SplitPath(first, drive, directory, fileName, baseName, extension) != 0 &&
        Module1::SplitSlashPath(first, directory, fileName, baseName, extension) != 0) {
        return;
    }
    platform_.setTextBoxText(TextBox::PathOut, drive + directory + baseName);
    const std::u16string extDefault = platform_.textBoxText(TextBox::ExtDefault);
    if (!extDefault.empty()) {
        platform_.setTextBoxText(TextBox::PathOut,
                                 platform_.textBoxText(TextBox::PathOut) + u"." + extDefault);
    }
}

void FormMain::CmdDelete_Click() {
    mergeGuard_.unlessRunning([this] { DeleteSelectedItem(); });
}

void FormMain::DeleteSelectedItem() {
    const int16_t selected = platform_.selectedItem();
    const int16_t count = platform_.listItemCount();
    if (selected >= 1 && selected <= count) {
        if (count == 1) {
            platform_.clearList();
        } else {
            std::vector<std::u16string> texts = platform_.takeItemTexts();
            texts.erase(texts.begin() + (selected - 1));
            AddAll(platform_, std::move(texts));
            platform_.selectItem(selected < count ? selected : static_cast<int16_t>(selected - 1));
        }
    }
    platform_.focusList();
    UpdateCommandStates();
}

void FormMain::CmdReset_Click() {
    mergeGuard_.unlessRunning([this] {
        platform_.clearList();
        platform_.setTextBoxText(TextBox::PathOut, u"");
        UpdateCommandStates();
    });
}

void FormMain::CmdUp_Click() {
    mergeGuard_.unlessRunning([this] { MoveSelectedItem(-1); });
}

void FormMain::CmdDown_Click() {
    mergeGuard_.unlessRunning([this] { MoveSelectedItem(1); });
}

void FormMain::MoveSelectedItem(int16_t direction) {
    // Worked out in int so that position 32767 + 1 cannot wrap.
    const int selected = platform_.selectedItem();
    const int upper = direction == -1 ? selected - 1 : selected;
    const int lower = upper + 1;
    const int moved = direction == -1 ? upper : lower;
    const int16_t count = platform_.listItemCount();
    if (selected >= 1 && upper >= 1 && lower <= count) {
        std::vector<std::u16string> texts = platform_.takeItemTexts();
        std::swap(texts[static_cast<std::size_t>(upper - 1)],
                  texts[static_cast<std::size_t>(lower - 1)]);
        AddAll(platform_, std::move(texts));
        platform_.selectItem(static_cast<int16_t>(moved));
    }
    platform_.focusList();
}

void FormMain::PathInList_DragDrop(int16_t from, int16_t to) {
    mergeGuard_.unlessRunning([this, from, to] { MoveDraggedItem(from, to); });
}

void FormMain::MoveDraggedItem(int16_t from, int16_t to) {
    const int16_t count = platform_.listItemCount();
    // A drag that ends where it began changes nothing, the selection included.
    if (from < 1 || from > count || to < 1 || to > count || from == to) {
        return;
    }
    std::vector<std::u16string> texts = platform_.takeItemTexts();
    const auto first = texts.begin();
    if (from < to) {
        std::rotate(first + (from - 1), first + from, first + to);
    } else {
        std::rotate(first + (to - 1), first + (from - 1), first + from);
    }
    AddAll(platform_, std::move(texts));
    platform_.selectItem(to);
    platform_.focusList();
}
