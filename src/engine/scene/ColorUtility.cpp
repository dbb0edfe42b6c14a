/*
 * Turns a colour written as text into four floats from 0 to 1. Text starting with # is read as hex
 * digits, and other text is looked up in a fixed table of lower-case names. The result is written
 * only once the whole text has been accepted, so a refused string leaves the caller's colour as it
 * was.
 */
#include "engine/scene/ColorUtility.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace engine {
namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit. The cast to unsigned char matters
// because tolower is undefined for negative values.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

bool ColorUtility::TryParseHtmlString(const std::string& text, Color& out) {
    static const std::map<std::string, Color> names = {
        {"red", {1, 0, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}},
        {"darkblue", {0, 0, 0.627f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}},
        {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"gray", {0.502f, 0.502f, 0.502f, 1}},
        {"black", {0, 0, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"maroon", {0.502f, 0, 0, 1}},
        {"green", {0, 0.502f, 0, 1}},
        {"olive", {0.502f, 0.502f, 0, 1}},
        {"navy", {0, 0, 0.502f, 1}},
        {"teal", {0, 0.502f, 0.502f, 1}},
        {"aqua", {0, 1, 1, 1}},
    };
    if (text.empty()) return false;
    if (text[0] != '#') {
        std::string lower(text);
        // Names match in any case but must match whole, so surrounding spaces make the look-up
        // fail.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        auto it = names.find(lower);
        if (it == names.end()) return false;
        out = it->second;
        return true;
    }
    const std::string digits = text.substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    const bool shortForm = n <= 4;
    // Alpha stays 1 when the text has only three or six digits.
    float channel[4] = {1, 1, 1, 1};
    for (std::size_t c = 0; c < (shortForm ? n : n / 2); ++c) {
        int value = 0;
        if (shortForm) {
            const int h = Hex(digits[c]);
            if (h < 0) return false;
            // Times 17 doubles the digit: 8 becomes 136, the same as 88 in the long form.
            value = h * 17;
        } else {
            const int hi = Hex(digits[2 * c]), lo = Hex(digits[2 * c + 1]);
            if (hi < 0 || lo < 0) return false;
            value = hi * 16 + lo;
        }
        channel[c] = static_cast<float>(value) / 255.0f;
    }
    out = {channel[0], channel[1], channel[2], channel[3]};
    return true;
}

} // namespace engine
