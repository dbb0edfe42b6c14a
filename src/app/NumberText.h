// Decimal text to a 32-bit integer the way the content and the servers write numbers: optional
// surrounding white space and sign, digits only, no overflow.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace halvor {

std::optional<std::int32_t> ParseInt32(std::string_view text);
inline std::int32_t ParseInt32Or(std::string_view text, std::int32_t fallback) {
    return ParseInt32(text).value_or(fallback);
}

} // namespace halvor
