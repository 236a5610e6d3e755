/*
 * Feeds each piece to zlib's CRC or to an OpenSSL context, as chosen at construction. An OpenSSL
 * failure stays in failed_: add then skips further bytes and hex gives no value. For the OpenSSL
 * digests hex finishes the context, so it is called once, after the last add.
 */
#include "filesystem/RunningDigest.h"

#include <openssl/evp.h>
#include <zlib.h>

namespace {

const EVP_MD *digestOf(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::Sha1:
        return EVP_sha1();
    case DigestAlgorithm::Sha256:
        return EVP_sha256();
    case DigestAlgorithm::Sha512:
        return EVP_sha512();
    case DigestAlgorithm::Md5:
        return EVP_md5();
    case DigestAlgorithm::Crc32:
        break;
    }
    return nullptr;
}

} // namespace

RunningDigest::RunningDigest(DigestAlgorithm algorithm)
    : algorithm_(algorithm), crc_(crc32(0, nullptr, 0)) {
    if (algorithm == DigestAlgorithm::Crc32) {
        return;
    }
    context_ = EVP_MD_CTX_new();
    failed_ = context_ == nullptr || EVP_DigestInit_ex(context_, digestOf(algorithm), nullptr) != 1;
}

RunningDigest::~RunningDigest() {
    // Freeing null does nothing, which covers Crc32, where no context is made.
    EVP_MD_CTX_free(context_);
}

bool RunningDigest::add(const char *bytes, qsizetype size) {
    if (algorithm_ == DigestAlgorithm::Crc32) {
        // crc32_z takes the length as a size_t, where crc32 would cut a piece of 4 GiB or more to
        // 32 bits.
        crc_ = crc32_z(crc_, reinterpret_cast<const Bytef *>(bytes), static_cast<z_size_t>(size));
    } else if (!failed_) {
        failed_ = EVP_DigestUpdate(context_, bytes, static_cast<size_t>(size)) != 1;
    }
    return !failed_;
}

std::optional<QByteArray> RunningDigest::hex() {
    if (algorithm_ == DigestAlgorithm::Crc32) {
        // Padding keeps leading zeros: 0x1a2b becomes "00001a2b".
        return QByteArray::number(static_cast<qulonglong>(crc_), 16).rightJustified(8, '0');
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (failed_ || EVP_DigestFinal_ex(context_, digest, &size) != 1) {
        return std::nullopt;
    }
    return QByteArray(reinterpret_cast<const char *>(digest), size).toHex();
}
