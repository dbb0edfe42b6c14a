/*
 * Appends primitives to one growing byte buffer in the layout WordFileReader takes apart, so each
 * write needs the matching read at the same place. Sizes are stored as int32 values; a larger one
 * throws std::length_error before anything is appended.
 */
#include "moderation/WordFileWriter.h"

#include <limits>
#include <stdexcept>

namespace halvor {

void WordFileWriter::WriteInt32(std::int32_t value) {
    // Shifting the unsigned form keeps the bit pattern of negative values: -2 is written as FE FF
    // FF FF.
    const auto v = static_cast<std::uint32_t>(value);
    _bytes.push_back(static_cast<std::uint8_t>(v));
    _bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    _bytes.push_back(static_cast<std::uint8_t>(v >> 16));
    _bytes.push_back(static_cast<std::uint8_t>(v >> 24));
}

void WordFileWriter::WriteBool(bool value) { _bytes.push_back(value ? 1 : 0); }

void WordFileWriter::WriteString(std::string_view utf8) {
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("word file: string too long");
    auto length = static_cast<std::uint32_t>(utf8.size());
    // Emits the low seven bits with the continuation bit set until the rest fits in one byte: 300
    // gives AC, then 02. An empty string still writes a single zero byte.
    while (length >= 0x80) {
        _bytes.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    _bytes.push_back(static_cast<std::uint8_t>(length));
    _bytes.insert(_bytes.end(), utf8.begin(), utf8.end());
}

void WordFileWriter::WriteIntBlock(std::span<const std::int32_t> values) {
    // The limit is divided by 4 because the stored count is in bytes: three values are written as
    // a count of 12.
    if (values.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) / 4)
        throw std::length_error("word file: int block too long");
    WriteInt32(static_cast<std::int32_t>(values.size() * 4));
    _bytes.reserve(_bytes.size() + values.size() * 4);
    for (std::int32_t v : values) WriteInt32(v);
}

void WordFileWriter::WriteByteBlock(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("word file: byte block too long");
    WriteInt32(static_cast<std::int32_t>(bytes.size()));
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

} // namespace halvor
