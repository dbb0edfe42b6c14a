// Fresh random identifiers for the scripts, from version-4 UUIDs.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace halvor {

class IdUtils {
public:
    // The first 8 hexadecimal digits of a new UUID as a number.
    static std::uint32_t GetNewUintId();
    // A new UUID as 32 lower-case hexadecimal digits, no hyphens.
    static std::string GetNewGuid();
    // The 16 bytes of a new version-4 UUID from the cryptographic generator.
    static std::array<std::uint8_t, 16> NewUuidBytes();
};

} // namespace halvor
