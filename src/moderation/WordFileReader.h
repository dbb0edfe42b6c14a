// Bounds-checked reader of the compiled word file's primitives (little-endian ints, bools,
// length-prefixed UTF-8 strings, int blocks). Every read that would pass the end throws.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halvor {

// A word file that cannot be used: truncated, inconsistent or out of range.
class WordFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WordFileReader {
public:
    explicit WordFileReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::int32_t ReadInt32(std::string_view field);
    bool ReadBool(std::string_view field);
    // A 7-bit length-prefixed UTF-8 string.
    std::string ReadString(std::string_view field);
    // An int32 byte count followed by that many bytes, taken as int32 values.
    std::vector<std::int32_t> ReadIntBlock(std::string_view field);
    // The same block left as its bytes, to be read with IntAt.
    std::span<const std::uint8_t> ReadIntBytes(std::string_view field);
    // An int32 byte count followed by that many bytes.
    std::span<const std::uint8_t> ReadByteBlock(std::string_view field);

    // The little-endian int32 at index `i` of a block from ReadIntBytes.
    static std::int32_t IntAt(std::span<const std::uint8_t> block, std::size_t i) {
        const std::uint8_t* b = block.data() + 4 * i;
        return static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                         (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
    }

    std::size_t Position() const { return _pos; }
    std::size_t Remaining() const { return _bytes.size() - _pos; }

    // Throws a WordFileError naming the field and the byte offset.
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;

private:
    std::span<const std::uint8_t> Take(std::size_t count, std::string_view field);
    std::size_t ReadByteCount(std::string_view field);

    std::span<const std::uint8_t> _bytes;
    std::size_t _pos = 0;
};

} // namespace halvor
