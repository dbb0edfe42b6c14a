/*
 * Ties a Lua state to an object's lifetime, attaching the binding layer after the standard
 * libraries open and detaching it before the state closes.
 */
#include "script/LuaState.h"

#include <stdexcept>

#include "script/binding/State.h"

namespace halvor {

LuaState::LuaState() : L_(luaL_newstate()) {
    if (!L_) throw std::runtime_error("cannot create a Lua state");
    luaL_openlibs(L_);
    lua::Attach(L_);
}

LuaState::~LuaState() {
    lua::Detach(L_);
    lua_close(L_);
}

bool LuaState::DoString(std::string_view code, const std::string& chunkName) {
    return lua::DoString(L_, code, chunkName.c_str());
}

} // namespace halvor
