// Writer of the compiled word file's primitives into a byte buffer (little-endian, .NET-style strings).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace halvor {

class WordFileWriter {
public:
    void WriteInt32(std::int32_t value);
    void WriteBool(bool value);
    // UTF-8 byte count as a 7-bit variable-length integer, then the bytes.
    void WriteString(std::string_view utf8);
    // Byte count (4 per value), then the values.
    void WriteIntBlock(std::span<const std::int32_t> values);
    // Byte count, then the bytes.
    void WriteByteBlock(std::span<const std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(_bytes); }

private:
    std::vector<std::uint8_t> _bytes;
};

} // namespace halvor
