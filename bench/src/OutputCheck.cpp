/*
 * Digests a merge's output and, separately, the bytes that its inputs and separator blocks should
 * have produced, so that the two can be compared without building a second file. Both go through
 * the same algorithm and the same file reader.
 */
#include "OutputCheck.h"

#include "ExpectedOutput.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// Only tells outputs apart; the fastest of Qt's digests will do.
constexpr QCryptographicHash::Algorithm kDigest = QCryptographicHash::Md4;

bool addFile(QCryptographicHash &hash, const std::string &path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) && hash.addData(&file);
}

} // namespace

namespace OutputCheck {

QByteArray digestOfFile(const std::string &path) {
    QCryptographicHash hash(kDigest);
    return addFile(hash, path) ? hash.result() : QByteArray();
}

QByteArray expectedDigest(const std::vector<std::string> &inputs, int mode) {
    QCryptographicHash hash(kDigest);
    for (const std::string &input : inputs) {
        // The block goes in before its input's contents, since the digest depends on the order of
        // the bytes.
        const std::string block = ExpectedOutput::separatorBlock(mode, input);
        hash.addData(QByteArrayView(block.data(), static_cast<qsizetype>(block.size())));
        if (!addFile(hash, input)) {
            return {};
        }
    }
    return hash.result();
}

} // namespace OutputCheck
