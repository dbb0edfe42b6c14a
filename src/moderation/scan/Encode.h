// Standard Base64 (with padding) for digests and signatures.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace halvor::ScanCore {

class Encode {
public:
    static std::string Base64Encode(std::span<const unsigned char> bytes);
    static std::string Base64Encode(std::string_view text);
};

} // namespace halvor::ScanCore
