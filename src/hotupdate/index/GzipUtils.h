// Gzip (RFC 1952) compression of content files, script assets and packet payloads, and the
// gzip-then-Base64 text form. Static and stateless; scripts call these too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvor {

class GzipUtils {
public:
    // The most Decompress unpacks unless its caller sets a limit of its own (script assets and packet
    // payloads set smaller ones).
    static constexpr std::size_t DefaultMaxSize = 64u << 20;

    // An empty input is returned unchanged. Decompress throws std::runtime_error on data that is
    // not gzip, is cut short or unpacks to more than maxSize bytes (found while inflating, before
    // the memory is spent).
    static std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& bytes,
                                                std::size_t maxSize = DefaultMaxSize);

    // UTF-8 bytes, gzip, then standard Base64; "" for "".
    static std::string GZipCompressString(std::string_view text);
    // Base64 decode, skip startIndex bytes, gunzip the rest, decode as UTF-8; "" for "". A failure is
    // printed to the console and thrown again.
    static std::string DecompressString(std::string_view text, int startIndex = 0);
};

} // namespace halvor
