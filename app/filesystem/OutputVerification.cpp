#include "OutputVerification.h"

#include "PathCodec.h"

#include <QCryptographicHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// One interface over Qt's hashes and zlib's CRC.
class Digest {
public:
    explicit Digest(DigestAlgorithm algorithm)
        : algorithm_(algorithm), hash_(qtAlgorithm(algorithm)), crc_(crc32(0, nullptr, 0)) {}

    void add(const char *bytes, qsizetype size) {
        if (algorithm_ == DigestAlgorithm::Crc32) {
            crc_ = crc32(crc_, reinterpret_cast<const Bytef *>(bytes), static_cast<uInt>(size));
        } else {
            hash_.addData(QByteArrayView(bytes, size));
        }
    }

    QByteArray hex() const {
        if (algorithm_ == DigestAlgorithm::Crc32) {
            return QByteArray::number(static_cast<qulonglong>(crc_), 16).rightJustified(8, '0');
        }
        return hash_.result().toHex();
    }

private:
    static QCryptographicHash::Algorithm qtAlgorithm(DigestAlgorithm algorithm) {
        switch (algorithm) {
        case DigestAlgorithm::Sha1:
            return QCryptographicHash::Sha1;
        case DigestAlgorithm::Sha512:
            return QCryptographicHash::Sha512;
        case DigestAlgorithm::Md5:
            return QCryptographicHash::Md5;
        case DigestAlgorithm::Sha256:
        case DigestAlgorithm::Crc32:
            break;
        }
        return QCryptographicHash::Sha256;
    }

    DigestAlgorithm algorithm_;
    QCryptographicHash hash_;
    uLong crc_;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::optional<QByteArray> OutputVerification::digestOf(const QString &path,
                                                       DigestAlgorithm algorithm,
                                                       const std::atomic_bool &stop,
                                                       const Progress &progress) {
    const FileDescriptor file(
        ::open(PathCodec::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    // A device or a FIFO would never end.
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    Digest digest(algorithm);
    QByteArray block(kBlockSize, Qt::Uninitialized);
    qint64 done = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        const ssize_t got = ::read(file.get(), block.data(), static_cast<size_t>(block.size()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            return digest.hex();
        }
        digest.add(block.constData(), got);
        done += got;
        if (progress) {
            progress(done);
        }
    }
    return std::nullopt;
}

OutputVerification::Result OutputVerification::verify(const QString &path,
                                                      const ChecksumFile::Expectation &expected,
                                                      const std::atomic_bool &stop,
                                                      const Progress &progress) {
    const std::optional<QByteArray> digest = digestOf(path, expected.algorithm, stop, progress);
    if (!digest) {
        return stop.load() ? Result::Stopped : Result::CannotBeRead;
    }
    return *digest == expected.digest ? Result::Matches : Result::DoesNotMatch;
}

QString OutputVerification::message(const QString &outputName,
                                    const ChecksumFile::Expectation &expected, bool matches) {
    const QString algorithm = digestAlgorithmName(expected.algorithm);
    if (matches) {
        return QStringLiteral("%1 matches its %2 in %3.")
            .arg(outputName, algorithm, expected.fileName);
    }
    return QStringLiteral("%1 does not match its %2 in %3: a piece may be damaged or missing.")
        .arg(outputName, algorithm, expected.fileName);
}
