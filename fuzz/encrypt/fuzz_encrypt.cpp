// Feeds arbitrary text to the decoders of server answers: Base64 (bytes and text), the gzip-then-Base64
// text form with and without skipped bytes, and the byte-shift scrambler. Each fails with its error or
// gives a result that holds: Base64 bytes encode back to the same bytes, and texts are valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/index/GzipUtils.h"
#include "hotupdate/index/Utf8Text.h"

namespace {

void RequireUtf8(const std::string& text) {
    if (halvor::ToValidUtf8(text) != text) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        std::cout.setstate(std::ios::failbit); // DecompressString prints its failures
        return true;
    }();
    (void)quiet;
    using halvor::EncryptUtils;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto bytes = EncryptUtils::DecodeBase64Bytes(text);
        if (EncryptUtils::DecodeBase64Bytes(EncryptUtils::EncodeBase64Bytes(bytes)) != bytes) std::abort();
        RequireUtf8(EncryptUtils::DecodeBase64(text));
    } catch (const std::invalid_argument&) {
    }
    for (int skip : {0, 4}) {
        try {
            RequireUtf8(halvor::GzipUtils::DecompressString(text, skip));
        } catch (const std::runtime_error&) {
        } catch (const std::out_of_range&) {
        } catch (const std::invalid_argument&) {
        }
    }
    RequireUtf8(EncryptUtils::SDDe(text, 7));
    RequireUtf8(EncryptUtils::SDEn(text));
    return 0;
}
