#include "OutputCheck.h"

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
    static const QByteArray openingRule = "\r\n------------------------------\r\n";
    static const QByteArray closingRule = "\r\n------------------------------\r\n\r\n";
    QCryptographicHash hash(kDigest);
    for (const std::string &input : inputs) {
        if (mode == 1) {
            hash.addData(openingRule);
            hash.addData(QByteArrayView(input.data(), static_cast<qsizetype>(input.size())));
        }
        if (mode == 1 || mode == 2) {
            hash.addData(closingRule);
        }
        if (!addFile(hash, input)) {
            return {};
        }
    }
    return hash.result();
}

} // namespace OutputCheck
