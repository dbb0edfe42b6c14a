// The script step of `halvor-content build`: SRC/Codes/LuaScripts (the development script folders)
// becomes OUT/lua/*.content, and files.txt is written again to list them.
#pragma once
#include <filesystem>

namespace halvor::content {

// Returns the number of script bundles written (0 when SRC has no scripts).
int BuildScriptBundles(const std::filesystem::path& src, const std::filesystem::path& out);

} // namespace halvor::content
