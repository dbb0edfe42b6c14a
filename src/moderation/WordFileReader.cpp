/*
 * Walks a byte span from front to back with a single cursor, `_pos`, which every read shares, so
 * fields must be read in the order they were written. Take is where the cursor moves and the
 * remaining length is enforced; the other readers build on it, and a violation ends in Fail, which
 * throws. The bytes are not owned: the spans returned point into the caller's buffer, which must
 * outlive them.
 */
#include "moderation/WordFileReader.h"

#include <bit>
#include <cstring>

namespace halvor {

void WordFileReader::Fail(std::string_view field, std::string_view problem) const {
    throw WordFileError("word file: " + std::string(field) + ": " + std::string(problem) + " (at byte " +
                        std::to_string(_pos) + " of " + std::to_string(_bytes.size()) + ")");
}

std::span<const std::uint8_t> WordFileReader::Take(std::size_t count, std::string_view field) {
    // Comparing with what is left, rather than adding `count` to `_pos`, cannot overflow. A failed
    // read leaves the cursor where it was.
    if (count > Remaining())
        Fail(field,
             "file ends early: " + std::to_string(count) + " bytes needed, " + std::to_string(Remaining()) + " left");
    auto part = _bytes.subspan(_pos, count);
    _pos += count;
    return part;
}

std::int32_t WordFileReader::ReadInt32(std::string_view field) {
    auto b = Take(4, field);
    const std::uint32_t v =
        std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    return static_cast<std::int32_t>(v);
}

bool WordFileReader::ReadBool(std::string_view field) { return Take(1, field)[0] != 0; }

std::string WordFileReader::ReadString(std::string_view field) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) Fail(field, "string length takes more than five bytes");
        const std::uint8_t b = Take(1, field)[0];
        // Seven bits per byte, lowest group first, with the top bit meaning that more follow: AC
        // 02 gives 44 + (2 << 7) = 300.
        length |= std::uint32_t(b & 0x7F) << shift;
        if ((b & 0x80) == 0) break;
    }
    // The fifth byte is shifted by 28 and can therefore set bit 31, which would be the sign of an
    // int32 length.
    if (length > 0x7FFFFFFFu) Fail(field, "negative string length");
    auto bytes = Take(length, field);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::size_t WordFileReader::ReadByteCount(std::string_view field) {
    const std::int32_t count = ReadInt32(field);
    // The sign has to be tested before the cast to size_t, which would turn -1 into a huge count.
    if (count < 0) Fail(field, "negative byte count " + std::to_string(count));
    if (static_cast<std::size_t>(count) > Remaining())
        Fail(field,
             "byte count " + std::to_string(count) + " larger than the " + std::to_string(Remaining()) + " bytes left");
    return static_cast<std::size_t>(count);
}

std::span<const std::uint8_t> WordFileReader::ReadIntBytes(std::string_view field) {
    const std::size_t count = ReadByteCount(field);
    if (count % 4 != 0) Fail(field, "byte count " + std::to_string(count) + " is not a multiple of 4");
    return Take(count, field);
}

std::vector<std::int32_t> WordFileReader::ReadIntBlock(std::string_view field) {
    auto bytes = ReadIntBytes(field);
    const std::size_t count = bytes.size();
    std::vector<std::int32_t> values(count / 4);
    // On a little-endian machine the file's byte order is already the memory order, so one copy
    // does; memcpy also accepts an unaligned source. The copy is skipped for an empty block, where
    // the data pointers may be null.
    if constexpr (std::endian::native == std::endian::little) {
        if (count) std::memcpy(values.data(), bytes.data(), count);
    } else {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::uint8_t* b = bytes.data() + 4 * i;
            values[i] = static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                                  (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
        }
    }
    return values;
}

std::span<const std::uint8_t> WordFileReader::ReadByteBlock(std::string_view field) {
    return Take(ReadByteCount(field), field);
}

} // namespace halvor
