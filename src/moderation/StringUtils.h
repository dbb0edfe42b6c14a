// Text helpers the scripts use next to the sensitive-word filter.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace halvor {

class StringUtils {
public:
    // Full-width comma, ideographic full stop, full-width semicolon, question and exclamation marks,
    // colon, ASCII tilde, the curly quotes, 【】, full-width parentheses and ￥.
    static constexpr std::string_view _ChineseMarkRegex = "[，。；？~！：‘“”’【】（）￥]";

    static bool ContainChineseMark(std::string_view str);
    // True when the text holds a character outside the Basic Multilingual Plane (most emoji), an
    // ill-formed byte sequence, or U+FFFD.
    static bool ContainEmoj(std::string_view str);
    // "a:1|b: 2" -> {a: 1, b: 2}. Empty pieces are dropped; only the first ':' splits; keys and values
    // are trimmed. Throws std::invalid_argument on a piece without ':' or a repeated key.
    static std::map<std::string, std::string> ParseDictionary(std::string_view src);
};

} // namespace halvor
