// Writes every class and function bound for scripts as Lua annotations, for script authors' editors.
#pragma once
#include <string>

namespace halvor {

// Binds everything in a fresh state and writes its API to `path`; false (logged) when the file
// cannot be written.
bool WriteLuaApiFile(const std::string& path);

} // namespace halvor
