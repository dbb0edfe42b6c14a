// Decompression of zlib and gzip data with a ceiling on the output, checked while inflating: data
// that would unpack past the ceiling fails as soon as it gets there, before the memory is spent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class InflateFormat {
    Zlib, // RFC 1950, one stream
    Gzip, // RFC 1952; members one after another decompress one after the other, as gzip does
};

// The unpacked bytes, or nothing with the reason in error ("unexpected end of data", zlib's message,
// or "unpacks to more than N bytes"). sizeHint, when known, sizes the output up front (bounded by the
// ceiling and by what deflate can expand the input to).
std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> input, InflateFormat format,
                                                 std::size_t maxOutput, std::string& error, std::size_t sizeHint = 0);

} // namespace engine
