/*
 * Converts the merge's UTF-16 names to Qt's types, asks WholeFileFormat, RoomCheck, ChecksumFile
 * and OutputVerification, and turns what they find back into text. The three methods are
 * independent of each other and share no state. No value means there is nothing to tell, which
 * covers both a check without a finding and one that lacks something to compare with.
 */
#include "filesystem/MergeChecks.h"

#include "filesystem/ChecksumFile.h"
#include "filesystem/OutputVerification.h"
#include "filesystem/RoomCheck.h"
#include "filesystem/WholeFileFormat.h"
#include "pathtext/PathCodec.h"

#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

std::optional<std::u16string> MergeChecks::wholeFiles(const std::vector<std::u16string> &inputs) {
    // Only names of those formats can count: the others are left out before
    // any text is made of them.
    QStringList paths;
    for (const std::u16string &input : inputs) {
        if (WholeFileFormat::mayBeOne(QStringView(input))) {
            paths.append(QString::fromStdU16String(input));
        }
    }
    const std::optional<WholeFileFormat::Finding> finding = WholeFileFormat::find(paths);
    if (!finding) {
        return std::nullopt;
    }
    return finding->text().toStdU16String();
}

std::optional<std::u16string>
MergeChecks::room(const std::u16string &output, const std::vector<std::u16string> &inputs,
                  const std::vector<std::optional<std::uint64_t>> &sizes, SeparatorMode mode,
                  bool overwrite) {
    QList<std::optional<std::uint64_t>> inputSizes;
    inputSizes.reserve(static_cast<qsizetype>(sizes.size()));
    for (const std::optional<std::uint64_t> &size : sizes) {
        if (!size) {
            return std::nullopt; // the room can only be compared with a known amount
        }
        inputSizes.append(size);
    }
    std::uint64_t separatorBytes = 0;
    // The file name's block holds the path as the engine is given it.
    for (const std::u16string &input : inputs) {
        // Only the FileName mode passes a path length; the others pass 0 and skip the encoding.
        // The length counts encoded bytes, which may differ from the number of UTF-16 units.
        const std::size_t pathBytes =
            mode == SeparatorMode::FileName
                ? static_cast<std::size_t>(PathCodec::encode(QStringView(input)).size())
                : 0;
        separatorBytes += separatorBlockLength(mode, pathBytes);
    }
    const std::optional<QString> finding = RoomCheck::finding(
        QString::fromStdU16String(output), inputSizes, separatorBytes, overwrite);
    if (!finding) {
        return std::nullopt;
    }
    return finding->toStdU16String();
}

std::optional<std::u16string> MergeChecks::verifyOutput(const std::u16string &output,
                                                        const std::u16string &firstInput,
                                                        const std::u16string &setName,
                                                        const std::atomic_bool &stop,
                                                        const VerificationProgress &progress) {
    const QFileInfo outputFile(QString::fromStdU16String(output));
    const QString outputName = outputFile.fileName();
    const std::optional<ChecksumFile::Expectation> expected =
        ChecksumFile::find(outputName, QString::fromStdU16String(setName),
                           {outputFile.absolutePath(),
                            QFileInfo(QString::fromStdU16String(firstInput)).absolutePath()});
    if (!expected) {
        return std::nullopt;
    }
    struct stat st;
    // Serves only as the total for progress. When stat fails it is 0 and the check still runs, so
    // whoever receives the progress must expect a total of 0.
    const std::uint64_t total =
        ::stat(PathCodec::encode(outputFile.filePath()).constData(), &st) == 0
            ? static_cast<std::uint64_t>(st.st_size)
            : 0;
    // progress can be captured by reference because verify calls it only while it runs.
    const OutputVerification::Result result = OutputVerification::verify(
        outputFile.filePath(), *expected, stop, [&progress, total](qint64 done) {
            if (progress) {
                progress(static_cast<std::uint64_t>(done), total);
            }
        });
    // From here on there is text for every result, a stopped check and an unreadable output
    // included; no value is returned only when no expected checksum was found.
    return OutputVerification::message(outputName, *expected, result).toStdU16String();
}
