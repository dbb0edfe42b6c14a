// Digests, Base64 and the light byte-shift text scrambler shared with the server side (address page
// and step report). Static and stateless; scripts call these too.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halvor {

class EncryptUtils {
public:
    // MD5 of the file's bytes as 32 lower-case hex digits; empty on any error.
    static std::string GetFileMd5(const std::string& path);
    // Lower-case hex digits of the bytes, two per byte.
    static std::string ToHex(std::span<const std::uint8_t> bytes);
    // MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
    static std::string HashToMD5Hex(std::string_view text);

    // Standard Base64 of the text's UTF-8 bytes, and back (bytes that are not UTF-8 are replaced).
    // DecodeBase64 throws std::invalid_argument on text that is not Base64.
    static std::string EncodeBase64(std::string_view text);
    static std::string DecodeBase64(std::string_view text);
    static std::string EncodeBase64Bytes(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> DecodeBase64Bytes(std::string_view text);

    // Adds (SDEn) or subtracts (SDDe) the shared byte shift to every UTF-8 byte, then decodes the
    // bytes as UTF-8 again, replacing what no longer forms valid UTF-8.
    static std::string SDEn(std::string_view text);
    static std::string SDDe(std::string_view text);
    // The same with a shift read beforehand, for threads other than the main one, which owns the settings.
    static std::string SDDe(std::string_view text, int shift);
};

} // namespace halvor
