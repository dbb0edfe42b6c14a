// Digests the request signing needs: HMAC-SHA1 of the text to sign and MD5 of the body.
#pragma once
#include <string_view>
#include <vector>

namespace halvor::ScanCore {

class Cryptography {
public:
    static std::vector<unsigned char> HMACSHA1(std::string_view src, std::string_view key);
    static std::vector<unsigned char> MD5(std::string_view src);
};

} // namespace halvor::ScanCore
