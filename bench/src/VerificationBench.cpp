/*
 * Registers a timed SHA-256 benchmark for each of three ways to hash one shared file, and the rows
 * that set two of them against the sha256sum process. The three digest functions have one
 * signature and answer a failure with the word "failed", so their results compare as plain text.
 * sha256sum's answer is taken first as the expected one, and each contender must match it once,
 * untimed, before it is registered. The registered functions run after prepare() has returned and
 * read path_ through a pointer, so the object must outlive the benchmark run.
 */
#include "VerificationBench.h"

#include "InputFileSet.h"
#include "filesystem/OutputVerification.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/statvfs.h>
#include <vector>

namespace {

constexpr std::uint64_t kMiB = 1ULL << 20;
// At least 0.9 times sha256sum's speed: at most 1/0.9 of its time.
constexpr double kGoal = 1.0 / 0.9;

QByteArray verificationDigest(const std::string &path) {
    const std::atomic_bool stop{false};
    return OutputVerification::digestOf(QString::fromStdString(path), DigestAlgorithm::Sha256, stop,
                                        {})
        .value_or("failed");
}

QByteArray sha256sumDigest(const std::string &path) {
    QProcess tool;
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(QStringLiteral("sha256sum"), {QString::fromStdString(path)});
    // The wait has no time limit, since hashing a large file may take long. It also returns false
    // when the tool could not be started, so a missing sha256sum ends here too.
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        return "failed";
    }
    // The tool prints the digest and then the file's name; 32 bytes of SHA-256 make the 64 hex
    // digits kept here.
    return tool.readAllStandardOutput().left(64);
}

// Read as the verification reads, in blocks of its size.
QByteArray qtDigest(const std::string &path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return "failed";
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(OutputVerification::kBlockSize, Qt::Uninitialized);
    qint64 got = 0;
    while ((got = file.read(block.data(), block.size())) > 0) {
        // Only the bytes just read are hashed: the last block is usually shorter, and the rest of
        // the buffer holds old or uninitialized data.
        hash.addData(QByteArrayView(block.constData(), got));
    }
    // The loop ends both at the end of the file (0) and on a read error (-1); the sign tells them
    // apart.
    return got < 0 ? "failed" : hash.result().toHex();
}

// A folder that cannot be queried counts as having no free space, which makes prepare() go down to
// its smallest file.
std::uint64_t freeBytes(const std::string &folder) {
    struct statvfs vfs {};
    return statvfs(folder.c_str(), &vfs) == 0
               ? static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize
               : 0;
}

} // namespace

void VerificationBench::prepare() {
    bytes_ = options_.smoke ? 8 * kMiB : 1024 * kMiB;
    // Written before the engine group's inputs, which then fit what is left.
    while (bytes_ > 8 * kMiB && freeBytes(options_.work) < bytes_ + 256 * kMiB) {
        // Halving goes on until the file and 256 MiB more fit. With 700 MiB free, 1024 needs 1280
        // and 512 needs 768, so 256 MiB is taken. At 8 MiB it stops whatever the space.
        bytes_ /= 2;
    }
    const std::string label = bytes_ >= 1024 * kMiB ? std::to_string(bytes_ >> 30) + " GiB"
                                                    : std::to_string(bytes_ >> 20) + " MiB";
    const std::string folder = options_.work + "/verify";
    std::filesystem::create_directories(folder);
    std::fprintf(stderr, "ravelox-bench: verification, %s: writing the file\n", label.c_str());
    path_ = InputFileSet::create(folder, 1, bytes_).paths().front();

    struct Contender {
        std::string name;
        std::function<QByteArray(const std::string &)> digest;
    };
    const std::vector<Contender> contenders{
        {"output verification SHA-256", verificationDigest},
        {"sha256sum", sha256sumDigest},
        {"QCryptographicHash SHA-256", qtDigest},
    };
    const QByteArray expected = sha256sumDigest(path_);
    for (const Contender &contender : contenders) {
        // If sha256sum itself failed, a contender that failed as well would equal it; the second
        // test reports an error in that case too.
        if (contender.digest(path_) != expected || expected == "failed") {
            rows_.error(contender.name + " gave another SHA-256 of " + label);
        }
        // The path is reached through the member, but the size and the function are copied: the
        // list of contenders is local and gone when the benchmark runs.
        const std::string *path = &path_;
        const std::uint64_t bytes = bytes_;
        const auto digest = contender.digest;
        // One iteration makes each repetition one whole digest. Real time is needed because
        // sha256sum works in a child process, whose time this process's CPU clock does not show.
        benchmark::RegisterBenchmark(("verify/" + label + "/" + contender.name).c_str(),
                                     [path, bytes, digest](benchmark::State &state) {
                                         for (auto _ : state) {
                                             benchmark::DoNotOptimize(digest(*path));
                                         }
                                         state.SetBytesProcessed(static_cast<int64_t>(bytes));
                                     })
            ->Iterations(1)
            ->Repetitions(options_.repetitions(5))
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const char *measured : {"output verification SHA-256", "QCryptographicHash SHA-256"}) {
        TableRows::Row row;
        row.group = "1 engine";
        row.title = label + ", verifying the output: " + measured + " vs sha256sum";
        // Both names must be spelled exactly as registered above, for instance "verify/1
        // GiB/sha256sum".
        row.measured = "verify/" + label + "/" + measured;
        row.reference = "verify/" + label + "/sha256sum";
        row.show = "rate";
        // Comparing with a std::string compares the text, not the pointers. Only the first
        // contender gets a goal, so its place in the list matters.
        if (measured == contenders.front().name) {
            row.ratioAtMost = kGoal;
            row.goalText = "<= 1.11 (>= 0.9x its speed)";
        }
        rows_.add(row);
    }
    rows_.note("Verification: one file of pseudo-random bytes, in the page cache; sha256sum runs "
               "as a process and pays about a millisecond for its start. The output's "
               "verification takes its digests from OpenSSL's libcrypto; Qt's "
               "QCryptographicHash is shown for the record.");
}
