/*
 * Encodes raw bytes and text with the one Base64 encoder in EncryptUtils, viewing a text's bytes
 * in place.
 */
#include "moderation/scan/Encode.h"

#include "hotupdate/index/EncryptUtils.h"

namespace halvor::ScanCore {

std::string Encode::Base64Encode(std::span<const unsigned char> bytes) {
    return EncryptUtils::EncodeBase64Bytes(bytes);
}

std::string Encode::Base64Encode(std::string_view text) {
    return Base64Encode(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

} // namespace halvor::ScanCore
