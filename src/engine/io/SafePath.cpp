/*
 * Walks a name segment by segment and refuses it at the first bad one, so that JoinUnderRoot can
 * join plain text without resolving anything on disk.
 */
#include "engine/io/SafePath.h"

namespace engine {

bool IsSafeRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.size() >= 2 && name[1] == ':') return false; // C:foo
    std::size_t start = 0;
    // The end of the name is still a valid start, so "a/" yields an empty last segment and is
    // refused.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        // Unsigned, so that UTF-8 bytes above 0x7f do not compare as control characters.
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7f || c == '\\') return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> JoinUnderRoot(const std::string& root, std::string_view name) {
    if (!IsSafeRelativePath(name)) return std::nullopt;
    std::string out = root;
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

} // namespace engine
