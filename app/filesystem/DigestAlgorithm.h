// The checksums that files published beside downloads and split sets carry.
#pragma once

#include <QString>

enum class DigestAlgorithm { Sha1, Sha256, Sha512, Md5, Crc32 };

// As people know it, and as messages name it.
inline QString digestAlgorithmName(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::Sha1:
        return QStringLiteral("SHA-1");
    case DigestAlgorithm::Sha256:
        return QStringLiteral("SHA-256");
    case DigestAlgorithm::Sha512:
        return QStringLiteral("SHA-512");
    case DigestAlgorithm::Md5:
        return QStringLiteral("MD5");
    case DigestAlgorithm::Crc32:
        break;
    }
    return QStringLiteral("CRC32");
}

// The digest's length in hex digits.
inline qsizetype digestHexLength(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::Sha1:
        return 40;
    case DigestAlgorithm::Sha256:
        return 64;
    case DigestAlgorithm::Sha512:
        return 128;
    case DigestAlgorithm::Md5:
        return 32;
    case DigestAlgorithm::Crc32:
        break;
    }
    return 8;
}
