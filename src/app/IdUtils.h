// Fresh random identifiers for the scripts, from version-4 UUIDs.
#pragma once
#include <cstdint>
#include <string>

namespace halvor {

class IdUtils {
public:
    // The first 8 hexadecimal digits of a new UUID as a number.
    static std::uint32_t GetNewUintId();
    // A new UUID as 32 lower-case hexadecimal digits, no hyphens.
    static std::string GetNewGuid();
};

} // namespace halvor
