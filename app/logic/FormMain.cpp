#include "logic/FormMain.h"

#include "logic/MergeQuestion.h"
#include "logic/MergeReport.h"
#include "logic/Module1.h"
#include "logic/NumberOrder.h"
#include "logic/OrdinalSort.h"
#include "logic/PieceName.h"
#include "logic/PiecePath.h"
#include "logic/SetFindings.h"
#include "logic/SetOfPiece.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

const std::u16string kListFullMessage = u"The list holds at most 32767 files.";
// An input that the system refuses to let the merge read, told before the
// output is opened.
const std::u16string kUnreadableInputText = u" cannot be read; nothing was merged.";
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

// A path whose test the user stopped waiting for.
constexpr std::u16string_view kNoAnswerText = u" did not answer, ignored.";

// How many of a drop's items named no local file, with the first few of
// them as they came; the rest would make the box taller than the screen.
std::u16string NotLocalFilesMessage(const std::vector<std::u16string> &notLocalFiles) {
    constexpr std::size_t kNamed = 3;
    std::u16string text =
        MergeReport::decimal(notLocalFiles.size()) + u" of the items " +
        (notLocalFiles.size() == 1 ? u"is not a local file" : u"are not local files") +
        u", ignored.";
    const std::size_t named = std::min(kNamed, notLocalFiles.size());
    for (std::size_t i = 0; i < named; ++i) {
        text += u"\n" + notLocalFiles[i];
    }
    if (named < notLocalFiles.size()) {
        text += u"\n…";
    }
    return text;
}

// What the output holds once the user cancelled: the whole files, and part
// of the next only where the stopped copy wrote some of that file's bytes.
// A merge of one file is cancelled before that file is whole.
std::u16string CancelMessage(const std::u16string &output, const CopyRun &run, std::size_t count) {
    std::u16string text = u"Merge cancelled: " + output + u" holds ";
    if (count == 1) {
        const bool part = run.end == CopyRun::End::Stopped && run.holdsPartOfNext;
        return text + (part ? u"part of the file." : u"none of the file.");
    }
    text += MergeReport::firstFiles(run.copied, count);
    if (run.end == CopyRun::End::Stopped && run.holdsPartOfNext) {
        text += u" and part of file " + MergeReport::decimal(run.copied + 1);
    }
    return text + u".";
}

// The folder that a new file of the path would go in.
std::u16string FolderOf(const std::u16string &path) {
    const std::size_t slash = path.find_last_of(u'/');
    if (slash == std::u16string::npos) {
        return u".";
    }
    return slash == 0 ? u"/" : path.substr(0, slash);
}

// The path still leads to the file that the merge wrote.
bool LeadsTo(const PathCheck &now, const std::optional<FileIdentity> &written) {
    return written && now.exists && now.file == *written;
}

// ... and that file is a regular one, which may be removed.
bool StillTheMergesFile(const PathCheck &now, const std::optional<FileIdentity> &written) {
    return LeadsTo(now, written) && now.regular;
}

bool WritesSeparators(SeparatorMode mode) {
    return mode == SeparatorMode::FileName || mode == SeparatorMode::SeparatorLine;
}

// The name that a checksum file may give the file the pieces were cut from:
// the first input's name without its number, and without the dot before a
// number that ends it ("movie.ts.001" gives "movie.ts"); empty for a name
// with no number.
std::u16string SetNameOf(const std::u16string &firstInput) {
    const std::optional<PiecePath> split = PiecePath::of(firstInput);
    if (!split) {
        return {};
    }
    const std::optional<PieceName> piece = PieceName::parse(split->name);
    if (!piece) {
        return {};
    }
    std::u16string_view prefix = piece->prefix;
    if (piece->isSplitToolForm()) {
        prefix.remove_suffix(1);
    }
    return std::u16string(prefix) + std::u16string(piece->suffix);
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

// A sort's places, in the list's sixteen bits.
ListOrder PlacesOf(const std::vector<std::uint32_t> &places) {
    ListOrder order(places.size());
    std::transform(places.begin(), places.end(), order.begin(),
                   [](std::uint32_t place) { return static_cast<std::uint16_t>(place); });
    return order;
}

// The order that takes `before` to `after`, the same texts rearranged; of
// texts listed twice, the first before goes to the first after.
ListOrder OrderBetween(const std::vector<std::u16string> &before,
                       const std::vector<std::u16string> &after) {
    std::unordered_map<std::u16string_view, std::vector<std::uint16_t>> places;
    for (std::size_t i = before.size(); i-- > 0;) {
        places[before[i]].push_back(static_cast<std::uint16_t>(i));
    }
    ListOrder order;
    order.reserve(after.size());
    for (const std::u16string &text : after) {
        std::vector<std::uint16_t> &left = places[text];
        order.push_back(left.back());
        left.pop_back();
    }
    return order;
}

ListOrderOf OrdinalOrder(int16_t direction) {
    return [direction](const std::vector<std::u16string> &texts) {
        return PlacesOf(OrdinalSort::order(texts, direction != 0));
    };
}

ListOrderOf NumberOrderOf(int16_t direction) {
    return [direction](const std::vector<std::u16string> &texts) {
        return PlacesOf(NumberOrder::order(texts, direction != 0));
    };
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
// overlay and its layer, a passthrough) would let the open empty that input
// before it is copied. The file system is asked where the engine's calls
// run, the comparison too (it may read the files' ends): a mount that
// stopped answering must not freeze the window.
std::optional<MergeExamination> FormMain::ExamineFiles(const std::vector<std::u16string> &inputs,
                                                       const std::u16string &output,
                                                       SeparatorMode mode, bool overwrite,
                                                       MergeStart &start) {
    std::vector<std::u16string> paths = inputs;
    paths.push_back(output);
    MergeExamination examination;
    if (!engine_.examineFiles([&] {
            // The folders of the sets are read while the identities are asked.
            const std::vector<std::u16string> folders = SetFindings::foldersThatMayAsk(inputs);
            FilesAndListings asked = platform_.identitiesAndListings(paths, folders);
            const std::vector<std::optional<FileIdentities>> &identities = asked.identities;
            const std::optional<FileIdentities> &outputFile = identities.back();
            start.outputExisted = outputFile.has_value();
            start.inputs.reserve(inputs.size());
            std::for_each(identities.begin(), identities.end() - 1,
                          [&start](const std::optional<FileIdentities> &input) {
                              start.inputs.push_back(
                                  input && input->looks
                                      ? std::optional(MergeStart::Look{input->looks->size,
                                                                       input->looks->modified})
                                      : std::nullopt);
                          });
            examination.outputIsAnInput =
                outputFile && std::any_of(identities.begin(), identities.end() - 1,
                                          [&](const std::optional<FileIdentities> &input) {
                                              return input && outputFile->mayOverwrite(*input);
                                          });
            if (examination.outputIsAnInput) {
                return;
            }
            const auto refused = std::find_if(identities.begin(), identities.end() - 1,
                                              [](const std::optional<FileIdentities> &input) {
                                                  return input && input->readRefused;
                                              });
            if (refused != identities.end() - 1) {
                examination.unreadable = static_cast<std::size_t>(refused - identities.begin());
                return;
            }
            std::vector<std::optional<std::uint64_t>> sizes;
            sizes.reserve(inputs.size());
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                sizes.push_back(identities[i] ? identities[i]->size : std::nullopt);
            }
            SetFindings::Listings listings;
            for (std::size_t i = 0; i < folders.size(); ++i) {
                listings.emplace(folders[i], std::move(asked.listings[i]));
            }
            examination.findings =
                FindingsBeforeMerge(inputs, output, sizes, mode, overwrite, listings);
        })) {
        return std::nullopt;
    }
    return examination;
}

std::vector<std::u16string> FormMain::FindingsBeforeMerge(
    const std::vector<std::u16string> &inputs, const std::u16string &output,
    const std::vector<std::optional<std::uint64_t>> &sizes, SeparatorMode mode, bool overwrite,
    const SetFindings::Listings &listings) {
    // The room and the whole files first: one finding each, which the sets'
    // findings, however many, must not push out of the box.
    std::vector<std::u16string> findings;
    if (std::optional<std::u16string> room =
            platform_.roomFinding(output, inputs, sizes, mode, overwrite)) {
        findings.push_back(std::move(*room));
    }
    if (std::optional<std::u16string> wholeFiles = platform_.wholeFilesFinding(inputs)) {
        findings.push_back(std::move(*wholeFiles));
    }
    for (SetFinding &finding : SetFindings::find(inputs, sizes, listings)) {
        findings.push_back(std::move(finding.text));
    }
    return findings;
}

void FormMain::VerifyOutput(const std::u16string &firstInput, const std::u16string &output) {
    std::optional<std::u16string> told;
    engine_.verifyOutput([&](const std::atomic_bool &stop, const VerificationProgress &progress) {
        told = platform_.verifyOutput(output, firstInput, SetNameOf(firstInput), stop, progress);
    });
    if (told) {
        platform_.messageBox(*told);
    }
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
    const SeparatorMode mode = separatorModeAt(platform_.comboPosition());
    const int16_t overwrite = platform_.checkBoxValue();
    MergeStart start;
    const std::optional<MergeExamination> examination =
        ExamineFiles(inputs, output, mode, overwrite != 0, start);
    if (!examination) {
        // Cancelled before anything was written.
        return;
    }
    if (examination->outputIsAnInput) {
        platform_.messageBox(kInputFileIsOutputFile);
        return;
    }
    // Its copy would fail only after the files before it were written.
    if (examination->unreadable) {
        platform_.messageBox(inputs[*examination->unreadable] + kUnreadableInputText);
        return;
    }
    // A question only where the checks found something; Cancel opens nothing.
    if (!examination->findings.empty() &&
        !platform_.askMergeAnyway(MergeQuestion::text(examination->findings))) {
        return;
    }
    if (engine_.myCFileOpen(output, mode, overwrite) != 0) {
        ReportOpenFailure(output, overwrite);
        return;
    }
    // The output's path is asked of the file system where the copies run.
    const CopyRun run =
        engine_.copyInputs(inputs, [this, &output] { return platform_.pathStat(output); });
    if (run.end == CopyRun::End::CopyFailed) {
        ReportCopyFailure(inputs, output, run, start);
    }
    const bool closed = engine_.myCFileClose() == 0;
    if (!closed) {
        ReportCloseFailure(output, run);
    }
    if (run.end == CopyRun::End::Cancelled || run.end == CopyRun::End::Stopped) {
        ReportStop(output, run, inputs.size(), start.outputExisted && overwrite != 0);
    }
    // A separator block makes every checksum of the pieces' file miss.
    if (run.end == CopyRun::End::AllCopied && closed && !WritesSeparators(mode)) {
        VerifyOutput(inputs.front(), output);
    }
}

void FormMain::AskFileSystem(const std::function<void()> &questions) {
    // The answers are taken whether or not the user cancelled meanwhile:
    // the questions ran to their end either way.
    static_cast<void>(engine_.examineFiles(questions));
}

void FormMain::ReportOpenFailure(const std::u16string &output, int16_t overwrite) {
    MergeReport::OpenFacts facts;
    facts.overwrite = overwrite != 0;
    if (!output.empty()) {
        const std::u16string folder = FolderOf(output);
        AskFileSystem([&] {
            facts.output = platform_.pathCheck(output);
            if (!facts.output.exists) {
                facts.folder = platform_.pathCheck(folder);
            }
            facts.fileSystem = platform_.fileSystemCheck(facts.output.exists ? output : folder);
        });
        facts.shownOutput = platform_.shownPath(output);
        facts.shownFolder = platform_.shownPath(folder);
    }
    platform_.detailedMessageBox(u"Error: Open File", MergeReport::openDetail(facts));
}

void FormMain::ReportCopyFailure(const std::vector<std::u16string> &inputs,
                                 const std::u16string &output, const CopyRun &run,
                                 const MergeStart &start) {
    MergeReport::CopyFacts facts;
    facts.code = run.failedCode;
    facts.index = run.copied;
    facts.count = inputs.size();
    const bool inputFailed = run.failedCode != 0 && run.copied < inputs.size();
    AskFileSystem([&] {
        facts.output = platform_.pathCheck(output);
        if (inputFailed) {
            facts.input = platform_.pathCheck(inputs[run.copied]);
            facts.fileSystem =
                platform_.fileSystemCheck(facts.output.exists ? output : FolderOf(output));
        }
    });
    facts.outputLost = run.output && !LeadsTo(facts.output, run.output);
    if (!run.output) {
        // Nothing to compare with: the output's size means nothing either.
        facts.output = {};
    }
    if (inputFailed) {
        facts.shownInput = platform_.shownPath(inputs[run.copied]);
        if (run.copied < start.inputs.size()) {
            facts.inputBefore = start.inputs[run.copied];
        }
    }
    platform_.detailedMessageBox(u"Error: Copy File", MergeReport::copyDetail(facts));
}

void FormMain::ReportCloseFailure(const std::u16string &output, const CopyRun &run) {
    std::optional<PathCheck> now;
    AskFileSystem([&] { now = platform_.pathCheck(output); });
    if (!now || !LeadsTo(*now, run.output)) {
        now.reset();
    }
    platform_.detailedMessageBox(u"Error: Close File", MergeReport::closeDetail(now));
}

void FormMain::ReportStop(const std::u16string &output, const CopyRun &run, std::size_t count,
                          bool replacedAFile) {
    const std::u16string text = CancelMessage(output, run, count);
    PathCheck now;
    AskFileSystem([&] { now = platform_.pathCheck(output); });
    std::u16string detail =
        replacedAFile ? u"The file it replaced (上書) is already gone." : std::u16string();
    // Only a regular file that this merge wrote, and wrote something to, is
    // offered for removal: never a FIFO or a device, nor a file that took
    // its name meanwhile.
    if (!StillTheMergesFile(now, run.output) || now.size == 0) {
        platform_.detailedMessageBox(text, detail);
        return;
    }
    if (!detail.empty()) {
        detail += u'\n';
    }
    detail += u"Delete the partial output?";
    if (platform_.askDeleteOrKeep(text, detail)) {
        DeleteStoppedOutput(output, *run.output);
    }
}

void FormMain::DeleteStoppedOutput(const std::u16string &output, const FileIdentity &written) {
    // Asked again right before the removal: the box may have stood open
    // while another program took the name.
    bool stillOurs = false;
    std::optional<std::u16string> failure;
    AskFileSystem([&] {
        stillOurs = StillTheMergesFile(platform_.pathCheck(output), written);
        if (stillOurs) {
            failure = platform_.removeFile(output);
        }
    });
    if (!stillOurs) {
        platform_.detailedMessageBox(output + u" was not deleted.",
                                     u"It is no longer the file that the merge wrote.");
    } else if (failure) {
        platform_.detailedMessageBox(output + u" could not be deleted.", *failure);
    }
}

void FormMain::CmdSort_Click(int16_t index) {
    mergeGuard_.unlessRunning([this, index] { SortInputList(index); });
}

void FormMain::SortInputList(int16_t direction) {
    SortInputListBy(OrdinalOrder(direction));
}

void FormMain::SortInputListBy(const ListOrderOf &orderOf) {
    const int16_t selected = platform_.selectedItem();
    history_.record(ListStep::rearranged(RearrangeInputList(orderOf)).selecting(selected, 1));
}

ListOrder FormMain::RearrangeInputList(const ListOrderOf &orderOf) {
    std::vector<std::u16string> texts = platform_.takeItemTexts();
    ListOrder order = orderOf(texts);
    AddAll(platform_, arranged(std::move(texts), order));
    platform_.selectItem(1);
    return order;
}

void FormMain::SortByNumber_Click(int16_t index) {
    mergeGuard_.unlessRunning([this, index] { SortInputListByNumber(index); });
}

void FormMain::SortInputListByNumber(int16_t direction) {
    SortInputListBy(NumberOrderOf(direction));
}

void FormMain::PathInList_OLEDragDrop(std::vector<std::u16string> droppedPaths,
                                      std::vector<std::u16string> notLocalFiles) {
    // The directory tests may wait for the file system with the window
    // alive, as the merge's calls do: meanwhile, and while the drop's boxes
    // are open, no other handler runs.
    if (mergeGuard_.run([this, &droppedPaths, &notLocalFiles] {
            AddDroppedFiles(droppedPaths, notLocalFiles);
        })) {
        ArrangeAfterDeferredResize();
    }
}

void FormMain::AddDroppedFiles(std::vector<std::u16string> &droppedPaths,
                               const std::vector<std::u16string> &notLocalFiles) {
    // Only this handler adds items while it runs, so the count is kept here.
    int16_t count = platform_.listItemCount();
    const int16_t countBefore = count;
    const bool listWasEmpty = count == 0;
    if (droppedPaths.empty()) {
        platform_.messageBox(u"Illegal Dropped Files");
        return;
    }
    const int16_t selectedBefore = listWasEmpty ? int16_t{0} : platform_.selectedItem();
    if (!notLocalFiles.empty()) {
        platform_.messageBox(NotLocalFilesMessage(notLocalFiles));
    }
    // The answers come as one batch for the paths still to come; a box lets
    // the user change the files meanwhile, so after each the rest are asked
    // again. A batch cut short stops at the path that the user would not
    // wait for: it is left out, and the rest are asked again.
    std::vector<DirectoryTest> answers;
    std::size_t firstAnswered = 0;
    bool ask = true;
    for (std::size_t i = 0; i < droppedPaths.size(); ++i) {
        if (ask) {
            answers = platform_.directoryTests(droppedPaths, i);
            firstAnswered = i;
            ask = false;
        }
        std::u16string &path = droppedPaths[i];
        const std::size_t answer = i - firstAnswered;
        const std::u16string_view refusal =
            answer < answers.size() ? RefusalText(answers[answer]) : kNoAnswerText;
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
    if (count == countBefore) {
        return;
    }
    // The whole drop is one change: with a first drop, its sort and the
    // output path it proposes.
    ListStep step = ListStep::put(static_cast<int16_t>(countBefore + 1),
                                  static_cast<int16_t>(count - countBefore));
    if (listWasEmpty) {
        std::u16string pathOutBefore = platform_.textBoxText(TextBox::PathOut);
        RearrangeInputList(OrdinalOrder(0));
        ProposeOutputPath();
        step.settingPathOut(std::move(pathOutBefore), platform_.textBoxText(TextBox::PathOut));
    }
    history_.record(std::move(step.selecting(selectedBefore, platform_.selectedItem())));
}

bool FormMain::SelectedItemIsAPiece() {
    const int16_t count = platform_.listItemCount();
    if (count == 0) {
        return false;
    }
    const int16_t selected = platform_.selectedItem();
    return selected >= 1 && selected <= count &&
           SetOfPiece::folderOf(platform_.itemText(selected)).has_value();
}

void FormMain::AddOtherPieces_Click() {
    // The folder's listing and the directory tests may wait for the file
    // system with the window alive, as a drop's do.
    if (mergeGuard_.run([this] { AddOtherPieces(); })) {
        ArrangeAfterDeferredResize();
    }
}

void FormMain::AddOtherPieces() {
    if (!SelectedItemIsAPiece()) {
        return;
    }
    const std::u16string piece = platform_.itemText(platform_.selectedItem());
    const std::vector<std::u16string> listed = ReadAllTexts(platform_, platform_.listItemCount());
    const std::optional<SetOfPiece> set =
        SetOfPiece::of(piece, platform_.folderEntries(*SetOfPiece::folderOf(piece)), listed);
    std::vector<std::u16string> lacked = set->pathsLackedBy(listed);
    const int16_t selectedBefore = platform_.selectedItem();
    // The other pieces come in as a drop of them would: folders refused, the
    // list's limit kept.
    if (lacked.empty()) {
        UpdateCommandStates();
    } else {
        AddDroppedFiles(lacked, {});
    }
    const bool cameIn = platform_.listItemCount() > static_cast<int16_t>(listed.size());
    std::vector<std::u16string> texts = platform_.takeItemTexts();
    const std::vector<std::u16string> before = texts;
    set->gather(texts);
    ListOrder order = OrderBetween(before, texts);
    // The selected piece stays selected where the set put it.
    const auto selected =
        static_cast<int16_t>(std::find(texts.begin(), texts.end(), piece) - texts.begin() + 1);
    AddAll(platform_, std::move(texts));
    platform_.selectItem(selected);
    // What came in and where the set then stood is one change.
    if (cameIn) {
        history_.rearrangeLatest(std::move(order), selected);
    } else if (!std::is_sorted(order.begin(), order.end())) {
        history_.record(ListStep::rearranged(std::move(order)).selecting(selectedBefore, selected));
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
        // The removed text is kept for the undo.
        std::vector<std::u16string> texts = platform_.takeItemTexts();
        std::vector<std::u16string> removed{
            std::move(texts[static_cast<std::size_t>(selected - 1)])};
        int16_t selectedAfter = 0;
        if (count > 1) {
            texts.erase(texts.begin() + (selected - 1));
            AddAll(platform_, std::move(texts));
            selectedAfter = selected < count ? selected : static_cast<int16_t>(selected - 1);
            platform_.selectItem(selectedAfter);
        }
        history_.record(
            ListStep::taken(selected, std::move(removed)).selecting(selected, selectedAfter));
    }
    platform_.focusList();
    UpdateCommandStates();
}

void FormMain::CmdReset_Click() {
    mergeGuard_.unlessRunning([this] { ResetList(); });
}

void FormMain::ResetList() {
    const int16_t selected = platform_.listItemCount() > 0 ? platform_.selectedItem() : int16_t{0};
    std::u16string pathOut = platform_.textBoxText(TextBox::PathOut);
    // The texts are kept for the undo.
    std::vector<std::u16string> texts = platform_.takeItemTexts();
    platform_.setTextBoxText(TextBox::PathOut, u"");
    UpdateCommandStates();
    if (!texts.empty() || !pathOut.empty()) {
        history_.record(ListStep::taken(1, std::move(texts))
                            .selecting(selected, 0)
                            .settingPathOut(std::move(pathOut), u""));
    }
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
        MoveItem(static_cast<int16_t>(selected), static_cast<int16_t>(moved));
    }
    platform_.focusList();
}

void FormMain::MoveToTop_Click() {
    mergeGuard_.unlessRunning([this] { MoveSelectedItemToEnd(-1); });
}

void FormMain::MoveToBottom_Click() {
    mergeGuard_.unlessRunning([this] { MoveSelectedItemToEnd(1); });
}

void FormMain::MoveSelectedItemToEnd(int16_t direction) {
    const int16_t count = platform_.listItemCount();
    const int16_t selected = count > 0 ? platform_.selectedItem() : int16_t{0};
    const int16_t end = direction == -1 ? int16_t{1} : count;
    if (selected >= 1 && selected != end) {
        MoveItem(selected, end);
    }
    platform_.focusList();
}

void FormMain::MoveItem(int16_t from, int16_t to) {
    const int16_t selected = platform_.selectedItem();
    std::vector<std::u16string> texts = platform_.takeItemTexts();
    moveItem(texts, from, to);
    AddAll(platform_, std::move(texts));
    platform_.selectItem(to);
    history_.record(ListStep::moved(from, to).selecting(selected, to));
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
    MoveItem(from, to);
    platform_.focusList();
}

void FormMain::UndoListChange() {
    mergeGuard_.unlessRunning([this] {
        if (history_.canUndo()) {
            std::vector<std::u16string> texts = platform_.takeItemTexts();
            const ListStep &step = history_.undo(texts);
            ShowListStep(std::move(texts), step.selectedBefore(), step.pathOutBefore());
        }
    });
}

void FormMain::RedoListChange() {
    mergeGuard_.unlessRunning([this] {
        if (history_.canRedo()) {
            std::vector<std::u16string> texts = platform_.takeItemTexts();
            const ListStep &step = history_.redo(texts);
            ShowListStep(std::move(texts), step.selectedAfter(), step.pathOutAfter());
        }
    });
}

bool FormMain::canUndo() const {
    return !mergeGuard_.running() && history_.canUndo();
}

bool FormMain::canRedo() const {
    return !mergeGuard_.running() && history_.canRedo();
}

void FormMain::ShowListStep(std::vector<std::u16string> &&texts, int16_t selected,
                            const std::optional<std::u16string> &pathOut) {
    AddAll(platform_, std::move(texts));
    // The rebuilt list has no selection: none is what was selected at 0.
    if (selected >= 1) {
        platform_.selectItem(selected);
    }
    if (pathOut) {
        platform_.setTextBoxText(TextBox::PathOut, *pathOut);
    }
    UpdateCommandStates();
}
