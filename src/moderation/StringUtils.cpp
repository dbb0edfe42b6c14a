/*
 * Text checks and a small key-value parser, all stateless for the caller.
 */
#include "moderation/StringUtils.h"

#include <re2/re2.h>

#include <stdexcept>

#include "moderation/Utf16Codec.h"

namespace halvor {

bool StringUtils::ContainChineseMark(std::string_view str) {
    // Compiled once, on the first call, and then reused.
    static const RE2 pattern{std::string(_ChineseMarkRegex)};
    return RE2::PartialMatch(str, pattern);
}

bool StringUtils::ContainEmoj(std::string_view str) {
    // Each UTF-16 code unit taken alone: a surrogate cannot be encoded and becomes U+FFFD.
    for (char16_t c : Utf16Codec::FromUtf8(str))
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFD) return true;
    return false;
}

std::map<std::string, std::string> StringUtils::ParseDictionary(std::string_view src) {
    std::map<std::string, std::string> result;
    std::size_t pos = 0;
    // With "<=" a final piece running to the end sets pos to size + 1 and stops the loop; "a:1|"
    // takes one more round, whose empty piece is skipped.
    while (pos <= src.size()) {
        std::size_t bar = src.find('|', pos);
        if (bar == std::string_view::npos) bar = src.size();
        const std::string_view piece = src.substr(pos, bar - pos);
        pos = bar + 1;
        if (piece.empty()) continue;
        const std::size_t colon = piece.find(':');
        if (colon == std::string_view::npos)
            throw std::invalid_argument("ParseDictionary: piece without ':': " + std::string(piece));
        std::string key(Utf16Codec::Trim(piece.substr(0, colon)));
        std::string value(Utf16Codec::Trim(piece.substr(colon + 1)));
        // Compared after trimming, so "a:1| a:2" counts as a repeated key.
        if (result.contains(key)) throw std::invalid_argument("ParseDictionary: repeated key: " + key);
        result.emplace(std::move(key), std::move(value));
    }
    return result;
}

} // namespace halvor
