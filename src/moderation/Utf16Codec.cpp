/*
 * Converts between UTF-8 and UTF-16, measures text and trims it. Decoding goes through DecodeOne,
 * apart from inline shortcuts for ASCII and common three-byte sequences, so conversion, measuring
 * and trimming agree on where a broken sequence ends. A code point above U+FFFF becomes two units,
 * and the reader holds the second one back for its next read.
 */
#include "moderation/Utf16Codec.h"

#include "hotupdate/index/Utf8Text.h"

namespace halvor {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point at `i` and advances `i`. Follows the "maximal subpart" rule: an
// ill-formed sequence consumes only the bytes that could still have started a valid one.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
    // The caller must ensure that i is below s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int need;
    char32_t cp;
    // Bounds for the second byte only. They are narrowed below for lead bytes where the full range
    // would admit overlong forms, surrogates or values above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F; // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        ++i;
        return Replacement;
    }
    ++i;
    for (int k = 0; k < need; ++k) {
        if (i >= s.size()) return Replacement;
        const auto b = static_cast<unsigned char>(s[i]);
        // The offending byte is not consumed, so it starts the next sequence: E4 41 reads as
        // U+FFFD and then "A".
        if (b < lo || b > hi) return Replacement;
        lo = 0x80;
        hi = 0xBF;
        // Each continuation byte adds six bits: E4 BD A0 goes from 0x4 to 0x13D to 0x4F60.
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

} // namespace

char32_t Utf16Codec::DecodeCodePoint(std::string_view utf8, std::size_t& i) { return DecodeOne(utf8, i); }

bool Utf16Codec::MeasureWellFormed(std::string_view utf8, std::size_t& units) {
    units = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        if (b[i] < 0x80) { // ASCII, and the well-formed E1..EC sequences of most of Chinese, inline
            ++i;
            ++units;
            continue;
        }
        // The shortcut leaves out E0 and ED, whose second byte has a narrower range, and EF, which
        // begins the encoding of U+FFFD itself and must reach the test below.
        if (b[i] >= 0xE1 && b[i] <= 0xEC && utf8.size() - i >= 3 && (b[i + 1] & 0xC0) == 0x80 &&
            (b[i + 2] & 0xC0) == 0x80) {
            i += 3;
            ++units;
            continue;
        }
        const char32_t cp = DecodeOne(utf8, i);
        // On this exit, units holds only the count up to the bad sequence.
        if (cp == Replacement) return false;
        units += cp >= 0x10000 ? 2 : 1;
    }
    return true;
}

void Utf16Codec::AppendCodePoint(char32_t cp, std::string& out) { ::halvor::AppendUtf8(cp, out); }

char16_t Utf8Reader::NextSlow() {
    const std::string_view rest(reinterpret_cast<const char*>(_p), static_cast<std::size_t>(_end - _p));
    std::size_t used = 0;
    const char32_t cp = DecodeOne(rest, used);
    _p += used;
    if (cp < 0x10000) return static_cast<char16_t>(cp);
    // U+1F600 less 0x10000 is 0xF600, which gives the high unit D83D and the low unit DE00. A low
    // unit is never 0, so 0 can mean that nothing is pending.
    _pendingLow = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
}

void Utf16Codec::FromUtf8(std::string_view utf8, std::u16string& out) {
    Utf8Reader reader(utf8);
    out.resize(reader.MaxUnits()); // never fewer bytes than code units
    std::size_t n = 0;
    for (char16_t unit; reader.Next(unit);) out[n++] = unit;
    out.resize(n);
}

std::u16string Utf16Codec::FromUtf8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    FromUtf8(utf8, out);
    return out;
}

void Utf16Codec::AppendUtf8(std::u16string_view utf16, std::string& out) { ::halvor::AppendUtf8(utf16, out); }

std::string Utf16Codec::ToUtf8(std::u16string_view utf16) {
    std::string out;
    // One unit needs at most three bytes, and a surrogate pair takes four for its two.
    out.reserve(utf16.size() * 3);
    AppendUtf8(utf16, out);
    return out;
}

bool Utf16Codec::IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view Utf16Codec::Trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!IsWhiteSpace(DecodeOne(text, next))) break;
        begin = next;
    }
    // Scans forward, since code points are decoded from their lead byte, and moves end past each
    // character that is not white space. Text of only white space leaves end at begin and gives an
    // empty view. Broken bytes read as U+FFFD and are kept.
    std::size_t end = begin, i = begin;
    while (i < text.size()) {
        const char32_t cp = DecodeOne(text, i);
        if (!IsWhiteSpace(cp)) end = i;
    }
    return text.substr(begin, end - begin);
}

} // namespace halvor
