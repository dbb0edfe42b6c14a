/*
 * Trims white space and one plus sign, then requires std::from_chars to consume all the rest, so
 * an empty, partly numeric or overflowing text yields no value.
 */
#include "app/NumberText.h"

#include <charconv>

namespace halvor {

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // std::from_chars would accept the minus left over from "+-5".
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace halvor
