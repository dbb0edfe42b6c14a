// Gzip (RFC 1952) compression of content files, script assets and packet payloads, and the
// gzip-then-Base64 text form. Static and stateless; scripts call these too.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvor {

class GzipUtils {
public:
    // An empty input is returned unchanged. Decompress throws std::runtime_error on data that is
    // not gzip or is cut short.
    static std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& bytes);

    // UTF-8 bytes, gzip, then standard Base64; "" for "".
    static std::string GZipCompressString(std::string_view text);
    // Base64 decode, skip startIndex bytes, gunzip the rest, decode as UTF-8; "" for "". A failure is
    // printed to the console and thrown again.
    static std::string DecompressString(std::string_view text, int startIndex = 0);
};

} // namespace halvor
