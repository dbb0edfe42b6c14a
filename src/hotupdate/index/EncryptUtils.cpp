/*
 * Offers MD5 as lower-case hex, Base64 in both directions and a byte shift whose amount comes from
 * the settings. Decoded and shifted text passes through ToValidUtf8, so callers that need exact
 * bytes must use DecodeBase64Bytes. Malformed Base64 throws, while a file that cannot be read
 * gives an empty string.
 */
#include "hotupdate/index/EncryptUtils.h"

#include <openssl/evp.h>

#include <fstream>
#include <limits>

#include "app/Settings.h"
#include "hotupdate/index/Md5Stream.h"
#include "hotupdate/index/Utf8Text.h"

namespace halvor {
namespace {

// Bytes wrap at 256: 250 shifted by 10 becomes 4, and 4 shifted by -10 becomes 250 again. The way
// back works only for bytes ToValidUtf8 left unchanged.
std::string Shift(std::string_view text, int by) {
    std::string bytes(text);
    for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) + by);
    return ToValidUtf8(bytes);
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string EncryptUtils::ToHex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string EncryptUtils::GetFileMd5(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    Md5Stream md5;
    char buffer[64 * 1024];
    while (in) {
        // The last block is usually short, so gcount decides how much is hashed: 100000 bytes
        // arrive as 65536 and 34464.
        in.read(buffer, sizeof buffer);
        md5.Add(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // A read error midway must not pass off the hash of a part as that of the file.
    if (in.bad()) return {};
    return md5.FinishHex();
}

std::string EncryptUtils::HashToMD5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    return ToHex({digest, size});
}

std::string EncryptUtils::EncodeBase64Bytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    // OpenSSL takes and returns int lengths; the limit keeps the output, a third longer, within
    // int.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4 * 3))
        throw std::length_error("Base64 input too large");
    // EVP_EncodeBlock writes 4 characters per started 3 bytes plus a terminating NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    // Cuts off the terminating NUL.
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::vector<std::uint8_t> EncryptUtils::DecodeBase64Bytes(std::string_view text) {
    // Line breaks and spaces are allowed between groups, as in the usual decoders.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
    if (clean.empty()) return {};
    if (clean.size() % 4 != 0) throw std::invalid_argument("invalid Base64 text length");
    std::size_t padding = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        char c = clean[i];
        if (c == '=') {
            // Padding may fill only the last two places, and nothing else may follow it: "ab=c"
            // fails at the c.
            if (i < clean.size() - 2) throw std::invalid_argument("invalid Base64 padding");
            ++padding;
        } else if (!IsBase64Char(c) || padding > 0) {
            throw std::invalid_argument("invalid Base64 character");
        }
    }
    std::vector<std::uint8_t> out(clean.size() / 4 * 3);
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (written < 0) throw std::invalid_argument("invalid Base64 text");
    // The decoder counts padding as zero bytes: "QQ==" yields 3, less 2 leaves the single byte
    // "A".
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

std::string EncryptUtils::EncodeBase64(std::string_view text) {
    return EncodeBase64Bytes(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string EncryptUtils::DecodeBase64(std::string_view text) {
    auto bytes = DecodeBase64Bytes(text);
    return ToValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string EncryptUtils::SDEn(std::string_view text) { return Shift(text, Settings::Current().scramblerShift); }

std::string EncryptUtils::SDDe(std::string_view text) { return SDDe(text, Settings::Current().scramblerShift); }

// For text shifted by an amount other than the current setting.
std::string EncryptUtils::SDDe(std::string_view text, int shift) { return Shift(text, -shift); }

} // namespace halvor
