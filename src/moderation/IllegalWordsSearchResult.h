// One match of the sensitive-word filter: where the word stands in the searched text and which word it is.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace halvor {

struct IllegalWordsSearchResult {
    bool Success = false;
    // UTF-16 positions of the first and the last character of the match, both inclusive.
    int Start = 0;
    int End = 0;
    // The searched text (UTF-8). It refers to the caller's text and is valid as long as that text is.
    std::string_view SrcString;
    // The matched word in its normalised form (UTF-8).
    std::string Keyword;
    // The word's category bits; set only when the category filter is on.
    std::int32_t BlacklistType = 0;
};

} // namespace halvor
