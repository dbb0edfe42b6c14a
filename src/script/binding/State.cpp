/*
 * Keeps one Context per Lua state, stored in the registry as a userdata that holds the shared
 * liveness flag and the main thread. Attach creates it; Alive and MainThread reach it through
 * GetContext, which attaches on demand. Detach, or the collector through ContextGc, turns the
 * shared flag false. Script source goes from DoString into ProtectedCall, which runs it under
 * Traceback and logs failures. PushTablePath works on the global tables and needs no Context.
 */
#include "script/binding/State.h"

#include <stdexcept>
#include <string>

#include "engine/scene/Log.h"

namespace halvor::lua {
namespace {

// The address serves as the registry key, so it cannot collide with a string or number key of
// other code.
const char kContextKey = 0;

struct Context {
    AliveFlag alive;
    lua_State* main;
};

// Lua frees the userdata block but knows nothing of C++ members, so the destructor is called by
// hand. The flag is cleared first; its bool lives on for holders that still share it.
int ContextGc(lua_State* L) {
    auto* context = static_cast<Context*>(lua_touserdata(L, 1));
    *context->alive = false;
    context->~Context();
    return 0;
}

Context* FindContext(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kContextKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* context = static_cast<Context*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return context;
}

Context& GetContext(lua_State* L) {
    Context* context = FindContext(L);
    if (!context) {
        Attach(L);
        context = FindContext(L);
    }
    return *context;
}

// Message handler: turns any error value into text and appends the stack traceback.
int Traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (!message) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
            message = lua_tostring(L, -1);
        else
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, message, 1);
    return 1;
}

} // namespace

void Attach(lua_State* L) {
    if (FindContext(L)) return;
    // lua_pushthread returns 1 on the main thread only. L is stored as main below, and a coroutine
    // could be collected long before the state closes.
    if (lua_pushthread(L) != 1) {
        lua_pop(L, 1);
        throw std::logic_error("the binding layer must be attached on the state's main thread");
    }
    lua_pop(L, 1);
    lua_pushlightuserdata(L, const_cast<char*>(&kContextKey));
    void* memory = lua_newuserdata(L, sizeof(Context));
    // Constructed before the metatable is set, so ContextGc cannot meet raw memory.
    new (memory) Context{std::make_shared<bool>(true), L};
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, ContextGc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void Detach(lua_State* L) {
    if (Context* context = FindContext(L)) *context->alive = false;
}

AliveFlag Alive(lua_State* L) { return GetContext(L).alive; }

lua_State* MainThread(lua_State* L) { return GetContext(L).main; }

bool ProtectedCall(lua_State* L, int nargs, int nresults) {
    // Index of the function. With 5 values on the stack and nargs 2 it is 3: the handler goes in
    // at 3, the function moves to 4, and removing 3 afterwards leaves the results starting there.
    int base = lua_gettop(L) - nargs;
    lua_pushcfunction(L, Traceback);
    lua_insert(L, base);
    int status = lua_pcall(L, nargs, nresults, base);
    lua_remove(L, base);
    if (status == 0) return true;
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    engine::Log::Error(text ? std::string_view(text, length) : std::string_view("(no error message)"));
    lua_pop(L, 1);
    return false;
}

bool DoString(lua_State* L, std::string_view code, const char* chunkName) {
    if (luaL_loadbufferx(L, code.data(), code.size(), chunkName, "t") != 0) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        engine::Log::Error(std::string_view(text, length));
        lua_pop(L, 1);
        return false;
    }
    return ProtectedCall(L, 0, 0);
}

void PushTablePath(lua_State* L, std::string_view dottedName) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    while (true) {
        // For "A.B" the first round swaps the globals for A, the second swaps A for B, so one
        // table stays on the stack. "A..B" or a trailing dot yields an empty part and throws.
        size_t dot = dottedName.find('.');
        std::string part(dottedName.substr(0, dot));
        if (part.empty()) {
            lua_pop(L, 1);
            throw std::invalid_argument("bad script name '" + std::string(dottedName) + "'");
        }
        lua_getfield(L, -1, part.c_str());
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfield(L, -3, part.c_str());
        } else if (!lua_istable(L, -1)) {
            lua_pop(L, 2);
            throw std::invalid_argument("'" + part + "' is already taken by a value that is not a table");
        }
        lua_remove(L, -2);
        if (dot == std::string_view::npos) return;
        dottedName.remove_prefix(dot + 1);
    }
}

} // namespace halvor::lua
