// UTF-8 <-> UTF-16 conversion for the word filter, which counts positions in UTF-16 code units,
// plus the Unicode white-space test used to trim word lists and key-value pieces.
#pragma once
#include <string>
#include <string_view>

namespace halvor {

class Utf16Codec {
public:
    // Decodes UTF-8 into `out` (replacing its contents). Each ill-formed sequence becomes one
    // U+FFFD, so any byte string has a well-defined UTF-16 form and position count.
    static void FromUtf8(std::string_view utf8, std::u16string& out);
    static std::u16string FromUtf8(std::string_view utf8);

    // Appends the UTF-8 form of `utf16` to `out`; an unpaired surrogate is written as U+FFFD.
    static void AppendUtf8(std::u16string_view utf16, std::string& out);
    static std::string ToUtf8(std::u16string_view utf16);

    // Number of UTF-16 code units of a UTF-8 text (after the same replacement as FromUtf8).
    static std::size_t Utf16Length(std::string_view utf8);

    // Unicode White_Space (the characters a .NET-style Trim removes).
    static bool IsWhiteSpace(char32_t c);
    // `text` without leading and trailing white space.
    static std::string_view Trim(std::string_view text);
};

} // namespace halvor
