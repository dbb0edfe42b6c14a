/*
 * Wraps OpenSSL's one-shot HMAC and digest calls. Both return raw bytes, not hex or Base64 text,
 * and throw when OpenSSL reports a failure.
 */
#include "moderation/scan/Cryptography.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace halvor::ScanCore {

std::vector<unsigned char> Cryptography::HMACSHA1(std::string_view src, std::string_view key) {
    // Starts at OpenSSL's largest digest size and is cut afterwards to the length reported, 20
    // bytes for SHA-1.
    std::vector<unsigned char> mac(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(src.data()),
             src.size(), mac.data(), &length) == nullptr)
        throw std::runtime_error("HMAC-SHA1 failed");
    mac.resize(length);
    return mac;
}

std::vector<unsigned char> Cryptography::MD5(std::string_view src) {
    // Sized the same way; MD5 leaves 16 bytes.
    std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(src.data(), src.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 failed");
    digest.resize(length);
    return digest;
}

} // namespace halvor::ScanCore
