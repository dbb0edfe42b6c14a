#include "PbFuzzLua.h"

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>

#include "script/pb/PbModule.h"

namespace halvor::fuzz {
namespace {

// Lua's memory from malloc, where the leak checker can see the pointers userdata hold.
void* Allocate(void*, void* block, size_t, size_t size) {
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

lua_State* MakeState(const char* driver) {
    lua_State* L = lua_newstate(Allocate, nullptr);
    if (!L) L = luaL_newstate(); // a LuaJIT that allocates for itself
    luaL_openlibs(L);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    halvor::OpenPb(L);
    lua_setfield(L, -2, "pb");
    lua_pop(L, 1);
    lua_pushstring(L, PB_FUZZ_DESCRIPTOR);
    lua_setglobal(L, "Descriptor");
    if (luaL_dostring(L, driver) != 0) {
        std::fprintf(stderr, "driver: %s\n", lua_tostring(L, -1));
        std::abort();
    }
    return L;
}

} // namespace

void RunPbDriver(const char* driver, const std::uint8_t* data, std::size_t size) {
    static lua_State* L = MakeState(driver);
    lua_getglobal(L, "Run");
    lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    if (lua_pcall(L, 1, 0, 0) != 0) {
        std::fprintf(stderr, "Run: %s\n", lua_tostring(L, -1));
        std::abort();
    }
    lua_gc(L, LUA_GCSTEP, 64);
}

} // namespace halvor::fuzz

// LuaJIT keeps its references as 32-bit values the leak checker cannot follow, so every object only
// Lua refers to would look leaked; addresses and bounds stay checked.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
