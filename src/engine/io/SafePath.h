// Checks that a name from an index, a server or a script stays a relative path below its root before it
// is joined to that root.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// True for a non-empty relative name with "/" separators: no absolute path, no drive letter, no "."
// or ".." segment, no backslash, no NUL or other control character, no empty segment.
bool IsSafeRelativePath(std::string_view name);

// root + "/" + name when the name is safe, otherwise nothing.
std::optional<std::string> JoinUnderRoot(const std::string& root, std::string_view name);

} // namespace engine
