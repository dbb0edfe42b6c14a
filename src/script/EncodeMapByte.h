// The byte substitution that script assets carry on top of gzip: the content build passes every byte
// through _SendByteMap, the client restores it through the inverse _RecvByteMap.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace halvor::Utility {

class EncodeMapByte {
public:
    static const std::array<std::uint8_t, 256> _SendByteMap;
    static const std::array<std::uint8_t, 256> _RecvByteMap;

    // Replace every byte from startIndex to the end (EncodeLuaBytes) or in [startIndex, endIndex)
    // (DecodeLuaBytes), in place, and return the same array. Out-of-range indexes are clamped.
    static std::vector<std::uint8_t>& EncodeLuaBytes(std::vector<std::uint8_t>& bytes, int startIndex);
    static std::vector<std::uint8_t>& DecodeLuaBytes(std::vector<std::uint8_t>& bytes, int startIndex, int endIndex);
};

} // namespace halvor::Utility
