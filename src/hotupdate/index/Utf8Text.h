// Turns raw bytes into valid UTF-8 text the way a replacing decoder does: every ill-formed sequence
// becomes U+FFFD, one per maximal ill-formed subpart. Also the one UTF-8 encoder of code points and
// UTF-16 text.
#pragma once
#include <string>
#include <string_view>

namespace halvor {

std::string ToValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of one code point.
void AppendUtf8(char32_t cp, std::string& out);
// Appends the UTF-8 form of UTF-16 code units; an unpaired surrogate is written as U+FFFD.
void AppendUtf8(std::u16string_view utf16, std::string& out);

} // namespace halvor
