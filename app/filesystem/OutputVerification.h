// Whether a merge's output holds what a checksum file beside its pieces says
// it should: the file's checksum, computed as it is read in large blocks on
// a worker, with its progress told and a stop asked for between blocks.
#pragma once

#include "filesystem/ChecksumFile.h"
#include "filesystem/DigestAlgorithm.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class OutputVerification {
public:
    enum class Result { Matches, DoesNotMatch, Stopped, CannotBeRead };

    // Bytes read at a time: few calls, and a stop answered within
    // milliseconds.
    static constexpr qsizetype kBlockSize = 1 << 20;

    using Progress = std::function<void(qint64 bytesDone)>;

    // Lower-case hex, as checksum files write it; none when stop was asked
    // for or the file is no regular file or cannot be read.
    static std::optional<QByteArray> digestOf(const QString &path, DigestAlgorithm algorithm,
                                              const std::atomic_bool &stop,
                                              const Progress &progress);

    static Result verify(const QString &path, const ChecksumFile::Expectation &expected,
                         const std::atomic_bool &stop, const Progress &progress);

    // What the user is told of a result that matches or does not.
    static QString message(const QString &outputName, const ChecksumFile::Expectation &expected,
                           bool matches);
    // What the user is told of any result: a stopped check leaves the merged
    // output as it is, unchecked; one that cannot read the output says so.
    static QString message(const QString &outputName, const ChecksumFile::Expectation &expected,
                           Result result);
};
