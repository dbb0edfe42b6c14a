/*
 * Draws 16 bytes from OpenSSL, marks them as a version-4 UUID and derives both the numeric and the
 * text identifier from such a fresh set.
 */
#include "app/IdUtils.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace halvor {

std::array<std::uint8_t, 16> IdUtils::NewUuidBytes() {
    std::array<std::uint8_t, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("the random source failed");
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return bytes;
}

std::uint32_t IdUtils::GetNewUintId() {
    const auto bytes = NewUuidBytes();
    // Big-endian order makes the number match the leading hexadecimal digits. The fixed version
    // and variant bits sit in bytes 6 and 8, so all 32 bits here are random.
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::string IdUtils::GetNewGuid() {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (unsigned char b : NewUuidBytes()) {
        text += Hex[b >> 4];
        text += Hex[b & 0x0F];
    }
    return text;
}

} // namespace halvor
