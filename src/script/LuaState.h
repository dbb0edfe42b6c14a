// Owns one Lua state: the standard libraries, the binding layer attached, and running code with
// errors logged with a traceback.
#pragma once
#include <string>
#include <string_view>

#include <lua.hpp>

namespace halvor {

class LuaState {
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* L() const { return L_; }

    // Runs a chunk; false (after logging the error) when it fails to load or raises an error.
    bool DoString(std::string_view code, const std::string& chunkName);

private:
    lua_State* L_;
};

} // namespace halvor
