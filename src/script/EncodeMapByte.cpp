/*
 * Substitutes bytes in place through one of two 256-entry tables that undo each other. Both public
 * methods share Substitute and differ in table and end index.
 */
#include "script/EncodeMapByte.h"

#include <algorithm>

namespace halvor::Utility {
namespace {

// b -> (167 * b + 89) mod 256 is a permutation (167 is odd); it scatters neighbouring bytes, so a
// gzip header no longer reads as one.
std::array<std::uint8_t, 256> MakeSendMap() {
    std::array<std::uint8_t, 256> map{};
    // For example, 0 becomes 89, and 1 becomes 256, which wraps to 0.
    for (int b = 0; b < 256; ++b) map[b] = static_cast<std::uint8_t>((167 * b + 89) & 0xff);
    return map;
}

std::array<std::uint8_t, 256> Inverse(const std::array<std::uint8_t, 256>& map) {
    std::array<std::uint8_t, 256> inverse{};
    // This works only because no two inputs share an output; a shared one would lose an entry.
    for (int b = 0; b < 256; ++b) inverse[map[b]] = static_cast<std::uint8_t>(b);
    return inverse;
}

void Substitute(std::vector<std::uint8_t>& bytes, int startIndex, int endIndex,
                const std::array<std::uint8_t, 256>& map) {
    const int size = static_cast<int>(bytes.size());
    // The start is clamped first because it is the lower bound for the end. For 10 bytes, a start
    // of 12 becomes 10 and the range is empty.
    startIndex = std::clamp(startIndex, 0, size);
    endIndex = std::clamp(endIndex, startIndex, size);
    for (int i = startIndex; i < endIndex; ++i) bytes[i] = map[bytes[i]];
}

} // namespace

const std::array<std::uint8_t, 256> EncodeMapByte::_SendByteMap = MakeSendMap();
// Built from its own send map, so it does not depend on _SendByteMap being initialised first.
const std::array<std::uint8_t, 256> EncodeMapByte::_RecvByteMap = Inverse(MakeSendMap());

std::vector<std::uint8_t>& EncodeMapByte::EncodeLuaBytes(std::vector<std::uint8_t>& bytes, int startIndex) {
    Substitute(bytes, startIndex, static_cast<int>(bytes.size()), _SendByteMap);
    return bytes;
}

std::vector<std::uint8_t>& EncodeMapByte::DecodeLuaBytes(std::vector<std::uint8_t>& bytes, int startIndex,
                                                         int endIndex) {
    Substitute(bytes, startIndex, endIndex, _RecvByteMap);
    return bytes;
}

} // namespace halvor::Utility
