// UTF-8 <-> UTF-16 conversion for the word filter, which counts positions in UTF-16 code units,
// plus the Unicode white-space test used to trim word lists and key-value pieces.
#pragma once
#include <string>
#include <string_view>

namespace halvor {

// Reads UTF-8 as a sequence of UTF-16 code units, one at a time, without a buffer. Each ill-formed
// sequence yields one U+FFFD (the maximal-subpart rule), so any byte string has a well-defined
// UTF-16 form and position count.
class Utf8Reader {
public:
    explicit Utf8Reader(std::string_view utf8)
        : _p(reinterpret_cast<const unsigned char*>(utf8.data())), _end(_p + utf8.size()) {}

    bool Next(char16_t& unit) {
        if (_pendingLow != 0) {
            unit = _pendingLow;
            _pendingLow = 0;
            return true;
        }
        if (_p == _end) return false;
        const unsigned char b = *_p;
        if (b < 0x80) { // ASCII runs are common in chat
            unit = b;
            ++_p;
            return true;
        }
        // Well-formed three-byte sequences (all of Chinese) take the short path.
        if (b >= 0xE1 && b <= 0xEC && _end - _p >= 3 && (_p[1] & 0xC0) == 0x80 && (_p[2] & 0xC0) == 0x80) {
            unit = static_cast<char16_t>(((b & 0x0F) << 12) | ((_p[1] & 0x3F) << 6) | (_p[2] & 0x3F));
            _p += 3;
            return true;
        }
        unit = NextSlow();
        return true;
    }

    // Upper bound of the code units still to come.
    std::size_t MaxUnits() const { return static_cast<std::size_t>(_end - _p) + (_pendingLow != 0); }

private:
    char16_t NextSlow();

    const unsigned char* _p;
    const unsigned char* _end;
    char16_t _pendingLow = 0;
};

class Utf16Codec {
public:
    // Decodes UTF-8 into `out` (replacing its contents), as Utf8Reader reads it.
    static void FromUtf8(std::string_view utf8, std::u16string& out);
    static std::u16string FromUtf8(std::string_view utf8);

    // The code point at byte `i`, advancing `i` past it; an ill-formed sequence reads as U+FFFD and
    // consumes its maximal subpart, as Utf8Reader does.
    static char32_t DecodeCodePoint(std::string_view utf8, std::size_t& i);
    // False when some sequence of `utf8` reads as U+FFFD (ill-formed, or that character itself);
    // otherwise `units` is its length in UTF-16 code units.
    static bool MeasureWellFormed(std::string_view utf8, std::size_t& units);
    // Appends the UTF-8 form of one code point.
    static void AppendCodePoint(char32_t cp, std::string& out);

    // Appends the UTF-8 form of `utf16` to `out`; an unpaired surrogate is written as U+FFFD.
    static void AppendUtf8(std::u16string_view utf16, std::string& out);
    static std::string ToUtf8(std::u16string_view utf16);

    // Unicode White_Space (the characters a .NET-style Trim removes).
    static bool IsWhiteSpace(char32_t c);
    // `text` without leading and trailing white space.
    static std::string_view Trim(std::string_view text);
};

} // namespace halvor
