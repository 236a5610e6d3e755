// The rules of the three reference loops that the engine is measured
// against, stated once: the loops make their calls by this table, and the
// benchmark prints it under its table, which the README shows.
//
// - bare loop: what any merge must do, and nothing else.
// - fewest-calls loop: the bare loop plus the calls that the engine's rules
//   require (the locks, the identity and interference checks), each made
//   as few times as those rules allow.
// - same-calls loop: exactly the engine's calls, in its order, with its
//   flags; what the engine costs beyond it is the engine's own overhead.
#pragma once

#include <array>
#include <string>

enum class LoopKind { Bare, FewestCalls, SameCalls };

enum class LoopRule {
    PlainOutput,
    GuardedOutput,
    PlainInput,
    GuardedInput,
    BlocklessInputWhenItDisagrees,
    BlockingInOneCall,
    BlockingInTwoCalls,
    SeparatorWrites,
    StagedTexts,
    WholeChunks,
    ChunksUpToOpeningSize,
    EndOfCopyChecks,
    Closes,
};

struct LoopRuleText {
    LoopRule rule;
    const char *text;
    // Followed by the bare, the fewest-calls and the same-calls loop.
    std::array<bool, 3> followedBy;
};

inline constexpr LoopRuleText kLoopRules[] = {
    {LoopRule::PlainOutput,
     "the output: one open(O_WRONLY|O_CREAT|O_TRUNC), which also empties a file that exists",
     {true, false, false}},
    {LoopRule::GuardedOutput,
     "the output: open(O_WRONLY|O_APPEND|O_CREAT|O_EXCL|O_NONBLOCK), and only when a file of "
     "that name exists a second open without O_EXCL; flock(LOCK_EX|LOCK_NB); one fstat (its "
     "identity, whether it is regular); ftruncate only of a regular file that existed",
     {false, true, true}},
    {LoopRule::PlainInput, "each input: open(O_RDONLY)", {true, false, false}},
    {LoopRule::GuardedInput,
     "each input: open(O_RDONLY|O_NONBLOCK); one fstat to refuse a directory and the output "
     "itself (against the output's identity from its open); flock(LOCK_SH|LOCK_NB)",
     {false, true, true}},
    {LoopRule::BlocklessInputWhenItDisagrees,
     "a regular input that occupies no blocks: fstatfs, whether its file system makes up "
     "contents, only once its bytes pass its size or end short of it",
     {false, true, true}},
    {LoopRule::BlockingInOneCall,
     "a file that is not regular back to blocking with one fcntl(F_SETFL)",
     {false, true, false}},
    {LoopRule::BlockingInTwoCalls,
     "a file that is not regular back to blocking with fcntl(F_GETFL) and fcntl(F_SETFL)",
     {false, false, true}},
    {LoopRule::SeparatorWrites,
     "the separator block of the mode: each rule and the path in one write each",
     {true, true, true}},
    {LoopRule::StagedTexts,
     "each separator text staged in the copy's buffer with its zero and written from there",
     {false, false, true}},
    {LoopRule::WholeChunks,
     "2048-byte reads until one gives 0, each chunk in one write",
     {true, false, false}},
    {LoopRule::ChunksUpToOpeningSize,
     "reads of at most 2048 bytes and never past the input's size at its open, then one of "
     "2048 that must give 0; each chunk in one write",
     {false, true, true}},
    {LoopRule::EndOfCopyChecks,
     "after the last read: one fstat of a regular input (size, times, bytes read unchanged) and "
     "one of a regular output (grown by exactly what the copy wrote; its size carried from one "
     "copy's end to the next)",
     {false, true, true}},
    {LoopRule::Closes,
     "close each input after its copy and the output at the end",
     {true, true, true}},
};

constexpr bool follows(LoopKind kind, LoopRule rule) {
    for (const LoopRuleText &entry : kLoopRules) {
        if (entry.rule == rule) {
            return entry.followedBy[static_cast<int>(kind)];
        }
    }
    return false;
}

inline const char *loopName(LoopKind kind) {
    switch (kind) {
    case LoopKind::Bare:
        return "bare loop";
    case LoopKind::FewestCalls:
        return "fewest-calls loop";
    case LoopKind::SameCalls:
        return "same-calls loop";
    }
    return "";
}

// The rules one loop follows, as a sentence for the table's notes.
inline std::string loopRulesText(LoopKind kind) {
    std::string text = std::string(loopName(kind)) + ":";
    for (const LoopRuleText &entry : kLoopRules) {
        if (entry.followedBy[static_cast<int>(kind)]) {
            text += std::string(text.back() == ':' ? " " : "; ") + entry.text;
        }
    }
    return text + ".";
}
