// Per-state support of the binding layer: a liveness flag shared with C++ holders of Lua values,
// the state's main thread, and protected calls that log Lua errors with a traceback.
#pragma once
#include <lua.hpp>
#include <memory>
#include <string_view>

namespace halvor::lua {

// True while the state is open; holders that outlive lua_close see false and leave the state alone.
using AliveFlag = std::shared_ptr<bool>;

// Prepares a state for the binding layer; call on its main thread before anything else of the layer
// (LuaState does). Calling it again does nothing.
void Attach(lua_State* L);
// Marks the state as closing; call right before lua_close.
void Detach(lua_State* L);

AliveFlag Alive(lua_State* L);
lua_State* MainThread(lua_State* L);

// lua_pcall with a traceback handler. On an error logs "<message>\nstack traceback:..." as an error,
// leaves nothing on the stack and returns false.
bool ProtectedCall(lua_State* L, int nargs, int nresults);

// Loads and runs a chunk of source text (bytecode is refused) under the given chunk name; failures
// are logged as by ProtectedCall.
bool DoString(lua_State* L, std::string_view code, const char* chunkName);

// Creates (or fetches) the nested global tables of a dotted name such as "OrinFramework.GameEntry"
// and leaves the last one on the stack.
void PushTablePath(lua_State* L, std::string_view dottedName);

} // namespace halvor::lua
