// Ravelox.dll under Windows file services: the byte layout of each mode, the
// result codes, and the sharing rules that the system enforces for the
// engine (no sharing for the output, readers only for an input).
#include "EngineDll.h"
#include "CaseTally.h"
#include "ExpectedOutput.h"
#include "HeldFile.h"
#include "ScratchFolder.h"

#include <stdio.h>

#include <string>
#include <vector>

namespace {

// Every byte value, zero and CR LF included: the data must pass unchanged,
// with no text-mode translation anywhere.
std::string patternBytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        // 7 shares no factor with 256, so any 256 bytes in a row hold every value once. Index 0
        // gives 3, 36 gives 255, and 37 wraps from 262 to 6.
        bytes[i] = static_cast<char>((i * 7 + 3) % 256);
    }
    return bytes;
}

// Whether anyone at all may open the file now, with the mildest request.
bool openableByOthers(const std::string &path) {
    // The probe shares everything itself, so on an existing file a failure points to a holder that
    // denies reading. A missing file also gives false. The handle closes on return and cannot
    // disturb the calls that follow.
    HeldFile probe(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    return probe.isOpen();
}

// Nothing may have been opened since the library was loaded, so these come
// before every other case.
void freshLibrary(CaseTally &tally, EngineDll &dll, ScratchFolder &folder) {
    const std::string input = folder.writeFile("fresh.txt", "data");
    // -31 is expected only here, before any myCFileOpen. Later cases expect 0 from a close that
    // finds nothing open, even when the open before it failed.
    tally.run("fresh library: copy -21, close -31", [&](CaseTally &t) {
        t.expectCode(dll.copy(input.c_str()), -21, "myCFileCopy");
        t.expectCode(dll.close(), -31, "myCFileClose");
        // The failed close must not change the state: a copy still finds no output.
        t.expectCode(dll.copy(input.c_str()), -21, "second myCFileCopy");
    });
}

// One layout to check: inputs holds the contents of the files, in the order they are copied.
struct LayoutRow {
    const char *name;
    int mode;
    std::vector<std::string> inputs;
};

void layouts(CaseTally &tally, EngineDll &dll, ScratchFolder &folder) {
    // Without a final line break, this text shows whether the engine adds one of its own before
    // whatever follows it.
    const std::string text = "first line\r\nlast line without a break";
    const std::string binary = patternBytes(700);
    // Modes -1 and 3 lie outside 0 to 2, yet their opens are expected to return 0 as well. The
    // sizes 2048 and 2049 test both sides of that length, and the empty inputs stand first, in the
    // middle and alone.
    const std::vector<LayoutRow> rows = {
        {"mode 0, two inputs", 0, {text, binary}},
        {"mode 1, one input", 1, {text}},
        {"mode 1, two inputs", 1, {text, binary}},
        {"mode 2, two inputs", 2, {text, binary}},
        {"mode -1", -1, {text, binary}},
        {"mode 3", 3, {text, binary}},
        {"mode 0, empty input", 0, {text, "", text}},
        {"mode 1, empty input", 1, {""}},
        {"mode 2, empty input", 2, {"", text}},
        {"mode 1, no input", 1, {}},
        {"mode 2, 2048 bytes", 2, {patternBytes(2048), text}},
        {"mode 1, 2049 bytes", 1, {patternBytes(2049), text}},
        {"mode 0, 5000 bytes", 0, {patternBytes(5000)}},
    };
    int number = 0;
    for (const LayoutRow &row : rows) {
        // The number keeps file names apart between rows. These opens pass overwrite 0, which is
        // refused with -11 when the output exists, so a reused name would fail the next row.
        const std::string tag = std::to_string(++number);
        tally.run(std::string("layout, ") + row.name, [&](CaseTally &t) {
            const std::string output = folder.path("layout " + tag + ".mrg");
            t.expectCode(dll.open(output.c_str(), static_cast<int16_t>(row.mode), 0), 0,
                         "myCFileOpen");
            std::vector<ExpectedOutput::Input> copied;
            for (size_t i = 0; i < row.inputs.size(); ++i) {
                const std::string input = folder.writeFile(
                    "layout " + tag + " in " + std::to_string(i) + ".txt", row.inputs[i]);
                t.expectCode(dll.copy(input.c_str()), 0, "myCFileCopy");
                // The path is kept beside the contents because a separator block is built from the
                // input's path.
                copied.push_back({input, row.inputs[i]});
            }
            // The close has to come before the comparison: an open output denies sharing, and
            // readFile would return an empty string for it.
            t.expectCode(dll.close(), 0, "myCFileClose");
            t.expect(ScratchFolder::readFile(output) == ExpectedOutput::of(row.mode, copied),
                     "the output's bytes differ");
        });
    }
}

// One way to open an output. With exists set, the file is written beforehand; heldByAnother also
// keeps a second handle on it during the calls.
struct OpenRow {
    const char *name;
    bool exists;
    bool heldByAnother;
    int32_t mode;      // passed in a full 32-bit slot
    int32_t overwrite; // likewise
    int result;
    // The mode expected after the slot is cut to 16 bits. It is read only when result is 0, so
    // refused rows leave it at 0.
    int effectiveMode;
};

// The output is created, replaced or refused; a refusal touches nothing.
void opens(CaseTally &tally, EngineDll &dll, ScratchFolder &folder) {
    // Only the low 16 bits of a slot count: 0x10001 becomes 1, 0xffff0002 becomes 2, and overwrite
    // 0x10000 becomes 0, so the existing file is refused. Any other value left in those bits means
    // overwrite, including -1 and 256, whose low byte alone would be zero.
    const std::vector<OpenRow> rows = {
        {"new file, overwrite 0", false, false, 2, 0, 0, 2},
        {"new file, overwrite 1", false, false, 2, 1, 0, 2},
        {"existing, overwrite 0", true, false, 2, 0, -11, 0},
        {"existing, overwrite 1", true, false, 2, 1, 0, 2},
        {"existing, overwrite -1", true, false, 2, -1, 0, 2},
        {"existing, overwrite 256", true, false, 2, 256, 0, 2},
        {"held by another, overwrite 0", true, true, 2, 0, -11, 0},
        {"held by another, overwrite 1", true, true, 2, 1, -11, 0},
        {"mode 0x10001 counts as 1", false, false, 0x10001, 0, 0, 1},
        {"mode 0xffff0002 counts as 2", false, false, static_cast<int32_t>(0xffff0002u), 0, 0, 2},
        {"overwrite 0x10000 counts as 0", true, false, 1, 0x10000, -11, 0},
        {"overwrite 0x10001 counts as 1", true, false, 1, 0x10001, 0, 1},
    };
    // Longer than any new output, so that a file not emptied first shows.
    const std::string earlier = patternBytes(3000);
    int number = 0;
    for (const OpenRow &row : rows) {
        const std::string tag = std::to_string(++number);
        tally.run(std::string("open, ") + row.name, [&](CaseTally &t) {
            const std::string name = "open " + tag + ".mrg";
            const std::string output =
                row.exists ? folder.writeFile(name, earlier) : folder.path(name);
            const std::string input = folder.writeFile("open " + tag + " in.txt", "new contents");
            // The holder shares reading and writing, so the refusal with overwrite 1 comes from
            // the engine's demand for an output nobody else has open. It lives until the end of
            // the case, past the final comparison.
            HeldFile holder(row.heldByAnother ? output : std::string(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE);
            // If the hold itself failed, the row would test an ordinary open; this names that
            // cause first, and later mismatches do not replace it.
            t.expect(!row.heldByAnother || holder.isOpen(), "cannot hold the output");
            // wideOpen is needed here: the int16_t signature of open would cut off the upper
            // halves before the call.
            t.expectCode(dll.wideOpen(output.c_str(), row.mode, row.overwrite), row.result,
                         "myCFileOpen");
            if (row.result == 0) {
                // This has to be probed between open and close, while the engine holds the file.
                t.expect(!openableByOthers(output), "the open output can be opened by others");
                t.expectCode(dll.copy(input.c_str()), 0, "myCFileCopy");
                t.expectCode(dll.close(), 0, "myCFileClose");
                t.expect(ScratchFolder::readFile(output) ==
                             ExpectedOutput::separatorBlock(row.effectiveMode, input) +
                                 "new contents",
                         "the output's bytes differ");
            } else {
                // A failed open leaves no output, so the copy gives -21, while the close gives 0
                // because an open has been attempted.
                t.expectCode(dll.copy(input.c_str()), -21, "myCFileCopy after the failed open");
                t.expectCode(dll.close(), 0, "myCFileClose");
                // In the held rows the holder is still open here, but it only reads and shares
                // reading, so readFile can get in beside it.
                t.expect(ScratchFolder::readFile(output) == earlier, "the existing file changed");
            }
        });
    }
    tally.run("open, missing folder", [&](CaseTally &t) {
        const std::string output = folder.path("missing\\out.mrg");
        // Overwrite is 1, so -11 cannot stem from a ban on replacing a file.
        t.expectCode(dll.open(output.c_str(), 1, 1), -11, "myCFileOpen");
        t.expectCode(dll.close(), 0, "myCFileClose");
        t.expect(!ScratchFolder::exists(output), "the output was created");
    });
    tally.run("open, a folder as the output", [&](CaseTally &t) {
        const std::string output = folder.makeFolder("folder as output");
        t.expectCode(dll.open(output.c_str(), 1, 1), -11, "myCFileOpen");
        t.expectCode(dll.close(), 0, "myCFileClose");
    });
}

// The situation of the middle input in a merge of three. HeldByReader is the counterexample that
// must be accepted.
enum class Refusal { Missing, Folder, Output, OutputInCapitals, HeldByWriter, HeldByReader };

struct InputRow {
    const char *name;
    Refusal kind;
    int result;
};

// A refused input adds nothing and the merge goes on after it; another reader
// is no reason to refuse.
void inputs(CaseTally &tally, EngineDll &dll, ScratchFolder &folder) {
    const std::vector<InputRow> rows = {
        {"missing", Refusal::Missing, -22},
        {"a folder", Refusal::Folder, -22},
        {"the output itself", Refusal::Output, -22},
        {"the output under another spelling", Refusal::OutputInCapitals, -22},
        {"held by a writer", Refusal::HeldByWriter, -22},
        {"held by another reader", Refusal::HeldByReader, 0},
    };
    int number = 0;
    for (const InputRow &row : rows) {
        const std::string tag = std::to_string(++number);
        tally.run(std::string("input, ") + row.name, [&](CaseTally &t) {
            const std::string output = folder.path("input " + tag + ".mrg");
            const std::string first = folder.writeFile("input " + tag + " first.txt", "first\r\n");
            const std::string last = folder.writeFile("input " + tag + " last.txt", "last\r\n");
            // For Missing this path stays as it is and no file is made under it. The other kinds
            // either replace it or create the file.
            std::string other = folder.path("input " + tag + " other.txt");
            // Zero means that nobody holds the input; the holder then gets an empty path and opens
            // nothing.
            DWORD heldAccess = 0;
            switch (row.kind) {
            case Refusal::Missing:
                break;
            case Refusal::Folder:
                other = folder.makeFolder("input " + tag + " folder");
                break;
            case Refusal::Output:
                other = output;
                break;
            case Refusal::OutputInCapitals:
                // In row 4 this is "INPUT 4.MRG" against the output "input 4.mrg". Windows ignores
                // case in file names by default, so both name one file, which comparing the
                // spellings would miss.
                other = folder.path("INPUT " + tag + ".MRG");
                break;
            case Refusal::HeldByWriter:
                // The holder permits other readers, but the engine opens an input for sharing with
                // readers only, and that conflicts with write access already granted.
                heldAccess = GENERIC_WRITE;
                folder.writeFile("input " + tag + " other.txt", "other\r\n");
                break;
            case Refusal::HeldByReader:
                heldAccess = GENERIC_READ;
                folder.writeFile("input " + tag + " other.txt", "other\r\n");
                break;
            }
            HeldFile holder(heldAccess != 0 ? other : std::string(), heldAccess,
                            FILE_SHARE_READ | FILE_SHARE_WRITE);
            t.expect(heldAccess == 0 || holder.isOpen(), "cannot hold the input");

            // The output comes into being here, so in the two rows that name it as an input it
            // exists and is open when the copy is tried.
            t.expectCode(dll.open(output.c_str(), 1, 0), 0, "myCFileOpen");
            t.expectCode(dll.copy(first.c_str()), 0, "myCFileCopy of the first input");
            t.expectCode(dll.copy(other.c_str()), row.result, "myCFileCopy");
            // The 0 expected here shows that a refused input leaves the output open and usable.
            t.expectCode(dll.copy(last.c_str()), 0, "myCFileCopy of the last input");
            t.expectCode(dll.close(), 0, "myCFileClose");
            // The expected bytes are put together per accepted input, so a refused one must leave
            // neither data nor a separator block behind.
            std::string expected = ExpectedOutput::separatorBlock(1, first) + "first\r\n";
            if (row.result == 0) {
                expected += ExpectedOutput::separatorBlock(1, other) + "other\r\n";
            }
            expected += ExpectedOutput::separatorBlock(1, last) + "last\r\n";
            t.expect(ScratchFolder::readFile(output) == expected, "the output's bytes differ");
        });
    }
}

// From one call to the next: closes that find nothing to close, copies
// after a close, and a second output.
void lifecycle(CaseTally &tally, EngineDll &dll, ScratchFolder &folder) {
    const std::string input = folder.writeFile("lifecycle in.txt", "data");
    tally.run("two closes, then a copy", [&](CaseTally &t) {
        const std::string output = folder.path("lifecycle closes.mrg");
        t.expectCode(dll.open(output.c_str(), 0, 0), 0, "myCFileOpen");
        t.expectCode(dll.copy(input.c_str()), 0, "myCFileCopy");
        t.expectCode(dll.close(), 0, "myCFileClose");
        // Probed right after the first close, so that the later closes cannot be what released the
        // file.
        t.expect(openableByOthers(output), "the closed output is still held");
        t.expectCode(dll.close(), 0, "second myCFileClose");
        t.expectCode(dll.copy(input.c_str()), -21, "myCFileCopy after the close");
        t.expectCode(dll.close(), 0, "third myCFileClose");
        // In mode 0 a single input is expected as its bare bytes, without a separator block. The
        // copy refused after the close must not have added a second "data".
        t.expect(ScratchFolder::readFile(output) == "data", "the output's bytes differ");
    });
    // The second round leaves out the close, so the second open has to finish the first output by
    // itself.
    for (bool closeFirst : {true, false}) {
        const std::string tag = closeFirst ? "after closing the first" : "with the first open";
        tally.run("a second output, opened " + tag, [&](CaseTally &t) {
            const std::string first = folder.path("lifecycle " + tag + " first.mrg");
            const std::string second = folder.path("lifecycle " + tag + " second.mrg");
            t.expectCode(dll.open(first.c_str(), 1, 0), 0, "first myCFileOpen");
            t.expectCode(dll.copy(input.c_str()), 0, "myCFileCopy into the first");
            if (closeFirst) {
                t.expectCode(dll.close(), 0, "myCFileClose of the first");
            }
            // The modes differ, 1 and then 2, so each output's separator shows which mode was in
            // force when it was written.
            t.expectCode(dll.open(second.c_str(), 2, 0), 0, "second myCFileOpen");
            // With the first left open, only the second myCFileOpen can have released it.
            t.expect(openableByOthers(first), "the first output is still held");
            t.expectCode(dll.copy(input.c_str()), 0, "myCFileCopy into the second");
            t.expectCode(dll.close(), 0, "myCFileClose");
            t.expect(ScratchFolder::readFile(first) ==
                         ExpectedOutput::separatorBlock(1, input) + "data",
                     "the first output's bytes differ");
            t.expect(ScratchFolder::readFile(second) ==
                         ExpectedOutput::separatorBlock(2, input) + "data",
                     "the second output's bytes differ");
        });
    }
}

} // namespace

int main() {
    EngineDll dll;
    // An export that was not found leaves a null pointer that the cases would call. The text
    // printed ends like the summary of finish(), counting this as one failure.
    if (!dll.missing().empty()) {
        printf("cannot bind %s\n0 passed, 1 failed\n", dll.missing().c_str());
        return 1;
    }
    ScratchFolder folder;
    // Without a root, path() would yield names such as "\fresh.txt", at the top of the current
    // drive, so no case may run.
    if (!folder.isValid()) {
        printf("cannot create a temporary folder\n0 passed, 1 failed\n");
        return 1;
    }
    CaseTally tally;
    freshLibrary(tally, dll, folder);
    layouts(tally, dll, folder);
    opens(tally, dll, folder);
    inputs(tally, dll, folder);
    lifecycle(tally, dll, folder);
    return tally.finish();
}
