/*
 * Turns the facts gathered after a failed merge into readable sentences, with one entry point each
 * for a failed open, copy and close. Each tests its causes in a fixed order and returns the first
 * that the facts bear out. Where none fits, the open gives an empty text, while the copy and the
 * close fall back to a general sentence. The small helpers handle numbers and singular or plural.
 */
#include "logic/MergeReport.h"

namespace {

std::u16string countOfFiles(std::size_t count) {
    return MergeReport::decimal(count) + (count == 1 ? u" file" : u" files");
}

std::u16string bytes(std::uint64_t size) {
    return MergeReport::decimal(size) + (size == 1 ? u" byte" : u" bytes");
}

// Gives the end of the sentence that copyDetail() starts, with its own punctuation, so every path
// must return at least the full stop.
std::u16string inputReason(const MergeReport::CopyFacts &facts) {
    // The engine names an input's failure only with -22 (it did not open)
    // and -23 (its reading failed or it changed).
    const bool inputFailed = facts.code == -22 || facts.code == -23;
    if (inputFailed && facts.input.missing) {
        return u", no longer exists.";
    }
    if (inputFailed && facts.input.unreadable) {
        return u", cannot be read.";
    }
    const std::optional<MergeStart::Look> &before = facts.inputBefore;
    // A change can be told only against an earlier look, so without one this reason is passed
    // over. A different size or a different time is enough.
    if (facts.code == -23 && facts.input.exists && facts.input.regular && before &&
        (before->size != facts.input.size || before->modified != facts.input.modified)) {
        return u", changed while it was read.";
    }
    const bool writeFailed = facts.code == -24 || facts.code == -25;
    // A full disk is considered only for these two codes, and only when the file system's state is
    // known.
    if (writeFailed && facts.fileSystem.known && facts.fileSystem.full) {
        return u": the disk is full.";
    }
    return u".";
}

} // namespace

namespace MergeReport {

std::u16string decimal(std::size_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string firstFiles(std::size_t copied, std::size_t count) {
    if (copied == 0) {
        // A single file drops its number: "none of the file", but "none of the 3 files".
        return count == 1 ? u"none of the file" : u"none of the " + countOfFiles(count);
    }
    return u"the first " + decimal(copied) + u" of " + countOfFiles(count);
}

std::u16string openDetail(const OpenFacts &facts) {
    if (facts.shownOutput.empty()) {
        return u"No name is given for the output.";
    }
    const PathCheck &output = facts.output;
    const bool readOnly = facts.fileSystem.known && facts.fileSystem.readOnly;
    // An existing output is judged by itself; its folder matters only when the output is missing.
    if (output.exists) {
        if (output.directory) {
            return facts.shownOutput + u" is a folder.";
        }
        if (!facts.overwrite) {
            return facts.shownOutput + u" exists, and 上書 is not ticked.";
        }
        if (readOnly) {
            return facts.shownOutput + u" lies on a read-only file system.";
        }
        if (output.unwritable) {
            return u"No permission to write " + facts.shownOutput + u".";
        }
        return {};
    }
    // Neither existing nor missing means that the check could not tell, so no reason is given.
    if (!output.missing) {
        return {};
    }
    const PathCheck &folder = facts.folder;
    if (folder.missing) {
        return u"The folder " + facts.shownFolder + u" does not exist.";
    }
    if (!folder.exists) {
        return {};
    }
    if (!folder.directory) {
        return facts.shownFolder + u" is not a folder.";
    }
    if (readOnly) {
        return u"The folder " + facts.shownFolder + u" lies on a read-only file system.";
    }
    if (folder.unwritable) {
        return u"No permission to create a file in " + facts.shownFolder + u".";
    }
    return {};
}

std::u16string copyDetail(const CopyFacts &facts) {
    // Tested before the input is named, since with code 0 no copy failed and there is no input to
    // blame.
    if (facts.code == 0) {
        return u"The output was removed or replaced during the merge.";
    }
    std::u16string text = u"File " + decimal(facts.index + 1) + u" of " + decimal(facts.count) +
                          u", " + facts.shownInput;
    if (facts.outputLost) {
        return text + u": the output was removed or replaced meanwhile.";
    }
    text += inputReason(facts);
    // The failed input's 0-based index is also the number of inputs copied before it: index 2 of 3
    // reads "File 3 of 3" above and "the first 2 of 3 files" here.
    if (facts.output.exists && facts.output.regular) {
        text += u"\nThe output now holds " + firstFiles(facts.index, facts.count) + u", " +
                bytes(facts.output.size) + u".";
    }
    return text;
}

std::u16string closeDetail(const std::optional<PathCheck> &output) {
    if (output && output->regular) {
        return u"The output may be incomplete: it holds " + bytes(output->size) + u".";
    }
    return u"The output may be incomplete.";
}

} // namespace MergeReport
