#include "moderation/scan/Encode.h"

#include <openssl/evp.h>

#include <limits>
#include <stdexcept>

namespace halvor::ScanCore {

std::string Encode::Base64Encode(std::span<const unsigned char> bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4 * 3))
        throw std::length_error("Base64 input too large");
    // EVP_EncodeBlock writes 4 characters per started 3 bytes plus a terminating NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string Encode::Base64Encode(std::string_view text) {
    return Base64Encode(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

} // namespace halvor::ScanCore
