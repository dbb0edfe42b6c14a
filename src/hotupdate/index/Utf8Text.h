// Turns raw bytes into valid UTF-8 text the way a replacing decoder does: every ill-formed sequence
// becomes U+FFFD, one per maximal ill-formed subpart.
#pragma once
#include <string>
#include <string_view>

namespace halvor {

std::string ToValidUtf8(std::string_view bytes);

} // namespace halvor
