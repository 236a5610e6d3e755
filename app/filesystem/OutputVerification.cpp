/*
 * Computes a file's digest block by block, compares it with the expected one and words the result
 * for the user. verify calls digestOf, which opens and closes the file around digestOfFile's read
 * loop. That loop gives no value for a stop as well as for a failure, so verify looks at stop once
 * more to tell the two apart. The message methods read no file.
 */
#include "filesystem/OutputVerification.h"

#include "filesystem/RunningDigest.h"
#include "pathtext/PathCodec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<QByteArray> digestOfFile(int fd, DigestAlgorithm algorithm,
                                       const std::atomic_bool &stop,
                                       const OutputVerification::Progress &progress) {
    struct stat st;
    // A device or a FIFO would never end.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    RunningDigest digest(algorithm);
    QByteArray block(OutputVerification::kBlockSize, Qt::Uninitialized);
    qint64 done = 0;
    // stop is looked at before each read, the one that finds the end of the file included, so a
    // stop after the last data block can still leave no digest.
    while (!stop.load(std::memory_order_relaxed)) {
        const ssize_t got = ::read(fd, block.data(), static_cast<size_t>(block.size()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 || !digest.add(block.constData(), got)) {
            return std::nullopt;
        }
        if (got == 0) {
            return digest.hex();
        }
        // A file of 2.5 MiB read in full blocks reports 1048576, 2097152 and 2621440; an empty one
        // reports nothing.
        done += got;
        if (progress) {
            progress(done);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> OutputVerification::digestOf(const QString &path,
                                                       DigestAlgorithm algorithm,
                                                       const std::atomic_bool &stop,
                                                       const Progress &progress) {
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting, so that digestOfFile can
    // turn it down; O_NOCTTY keeps a terminal from becoming the process's controlling one.
    const int fd =
        ::open(PathCodec::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<QByteArray> digest = digestOfFile(fd, algorithm, stop, progress);
    ::close(fd);
    return digest;
}

OutputVerification::Result OutputVerification::verify(const QString &path,
                                                      const ChecksumFile::Expectation &expected,
                                                      const std::atomic_bool &stop,
                                                      const Progress &progress) {
    const std::optional<QByteArray> digest = digestOf(path, expected.algorithm, stop, progress);
    if (!digest) {
        // A read that fails while a stop is asked for counts as stopped.
        return stop.load() ? Result::Stopped : Result::CannotBeRead;
    }
    // The comparison is byte for byte, so the expected digest has to be in lower-case hex too.
    return *digest == expected.digest ? Result::Matches : Result::DoesNotMatch;
}

QString OutputVerification::message(const QString &outputName,
                                    const ChecksumFile::Expectation &expected, bool matches) {
    const QString algorithm = digestAlgorithmName(expected.algorithm);
    if (matches) {
        // All three texts go in with one arg call, so a %2 inside a file name is left as it is and
        // not filled in.
        return QStringLiteral("%1 matches its %2 in %3.")
            .arg(outputName, algorithm, expected.fileName);
    }
    return QStringLiteral("%1 does not match its %2 in %3: a piece may be damaged or missing.")
        .arg(outputName, algorithm, expected.fileName);
}

QString OutputVerification::message(const QString &outputName,
                                    const ChecksumFile::Expectation &expected, Result result) {
    const QString algorithm = digestAlgorithmName(expected.algorithm);
    switch (result) {
    case Result::Matches:
    case Result::DoesNotMatch:
        break;
    case Result::Stopped:
        return QStringLiteral("%1 is merged, but its check against its %2 in %3 was stopped.")
            .arg(outputName, algorithm, expected.fileName);
    case Result::CannotBeRead:
        return QStringLiteral("%1 is merged, but could not be read to check it against its %2 "
                              "in %3.")
            .arg(outputName, algorithm, expected.fileName);
    }
    return message(outputName, expected, result == Result::Matches);
}
