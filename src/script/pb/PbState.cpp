/*
 * Keeps the current pb state of a Lua universe as a userdata in the registry, built on first
 * demand by Push and replaced by SetCurrent. Lua values that belong to a state are held through
 * luaL_ref in its environment table, while the C++ side keeps just the reference numbers, so these
 * mean something only together with that table. Register has to run before the first Push, or the
 * new userdata gets no metatable and its destructor never runs. Options are switched by name
 * through a table of small functions, and writers are pooled between encodes.
 */
#include "script/pb/PbState.h"

#include <new>
#include <utility>

namespace halvor::pb {
namespace {

const char kCurrentKey = 0; // its address keys the current state in the registry
constexpr const char* kStateMeta = "pb.State";

int StateGc(lua_State* L) {
    static_cast<State*>(lua_touserdata(L, 1))->~State();
    return 0;
}

int StateToString(lua_State* L) {
    lua_pushfstring(L, "pb.State: %p", lua_touserdata(L, 1));
    return 1;
}

} // namespace

bool Options::Set(std::string_view name) {
    // Names that write the same field override each other, so the last one set wins.
    static const std::pair<const char*, void (*)(Options&)> table[] = {
        {"enum_as_name", [](Options& o) { o.enumAsValue = false; }},
        {"enum_as_value", [](Options& o) { o.enumAsValue = true; }},
        {"int64_as_number", [](Options& o) { o.int64 = Int64Mode::Number; }},
        {"int64_as_string", [](Options& o) { o.int64 = Int64Mode::String; }},
        {"int64_as_hexstring", [](Options& o) { o.int64 = Int64Mode::HexString; }},
        {"auto_default_values", [](Options& o) { o.defaults = DefaultMode::Auto; }},
        {"no_default_values", [](Options& o) { o.defaults = DefaultMode::None; }},
        {"use_default_values", [](Options& o) { o.defaults = DefaultMode::Use; }},
        {"use_default_metatable", [](Options& o) { o.defaults = DefaultMode::Metatable; }},
        {"enable_hooks", [](Options& o) { o.hooks = true; }},
        {"disable_hooks", [](Options& o) { o.hooks = false; }},
        {"enable_enchooks", [](Options& o) { o.encodeHooks = true; }},
        {"disable_enchooks", [](Options& o) { o.encodeHooks = false; }},
        {"encode_default_values", [](Options& o) { o.encodeDefaults = true; }},
        {"no_encode_default_values", [](Options& o) { o.encodeDefaults = false; }},
        {"decode_default_array", [](Options& o) { o.decodeDefaultArray = true; }},
        {"no_decode_default_array", [](Options& o) { o.decodeDefaultArray = false; }},
        {"encode_order", [](Options& o) { o.encodeOrder = true; }},
        {"no_encode_order", [](Options& o) { o.encodeOrder = false; }},
        {"decode_default_message", [](Options& o) { o.decodeDefaultMessage = true; }},
        {"no_decode_default_message", [](Options& o) { o.decodeDefaultMessage = false; }},
    };
    for (const auto& [option, apply] : table)
        if (name == option) {
            apply(*this);
            return true;
        }
    return false;
}

void State::Register(lua_State* L) {
    // When the metatable already exists, luaL_newmetatable returns 0 but still pushes it, so the
    // pop below is right in both cases.
    if (luaL_newmetatable(L, kStateMeta)) {
        lua_pushcfunction(L, StateGc);
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, StateToString);
        lua_setfield(L, -2, "__tostring");
    }
    lua_pop(L, 1);
}

State& State::Push(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kCurrentKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    // After SetCurrent with nil, or before any state exists, this is null and a new state is made.
    // Otherwise the userdata stays on the stack for the caller to pop.
    if (void* existing = lua_touserdata(L, -1)) return *static_cast<State*>(existing);
    lua_pop(L, 1);
    auto* state = new (lua_newuserdata(L, sizeof(State))) State();
    luaL_getmetatable(L, kStateMeta);
    lua_setmetatable(L, -2);
    // Each state gets its own table; without this the userdata would share the environment of the
    // running C function, and references of different states would mix.
    lua_newtable(L);
    lua_setfenv(L, -2);
    lua_pushlightuserdata(L, const_cast<char*>(&kCurrentKey));
    // The registry takes this copy, and the original remains on top as the pushed result.
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return *state;
}

void State::SetCurrent(lua_State* L, int index) {
    if (!lua_isnil(L, index)) luaL_checkudata(L, index, kStateMeta);
    lua_pushlightuserdata(L, const_cast<char*>(&kCurrentKey));
    // The key just pushed moves relative indices by one: the value at -1 is now at -2.
    lua_pushvalue(L, index < 0 ? index - 1 : index);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void State::PushCurrentOrNil(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kCurrentKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
}

void State::PushEnv(lua_State* L, int stateIndex) { lua_getfenv(L, stateIndex); }

// env must be an absolute index of this state's environment table, because the push below would
// shift a relative one. Later calls for the same name return the cached entry and do not touch the
// stack.
InternedName State::Intern(lua_State* L, int env, const std::string& name) {
    auto it = names_.find(name);
    if (it != names_.end()) return it->second;
    lua_pushlstring(L, name.data(), name.size());
    const void* key = lua_tostring(L, -1); // the string stays referenced by the table, so its bytes stay put
    InternedName interned{luaL_ref(L, env), key};
    names_.emplace(name, interned);
    return interned;
}

// The old value is slid under the new one, which is then popped into the table, so the stack
// height stays the same. env must be an absolute index here too.
void State::Swap(lua_State* L, int env, int& ref) {
    if (ref) {
        lua_rawgeti(L, env, ref);
        lua_insert(L, -2);
        luaL_unref(L, env, ref);
    } else {
        lua_pushnil(L);
        lua_insert(L, -2);
    }
    // nil is handled apart because luaL_ref would return LUA_REFNIL for it, while an empty slot is
    // marked by 0 here. luaL_ref does not hand out 0 for a stored value.
    ref = lua_isnil(L, -1) ? (lua_pop(L, 1), 0) : luaL_ref(L, env);
}

WireWriter State::TakeWriter() {
    if (writers_.empty()) return {};
    // The writer leaves the pool while in use, so a nested encode gets a different one. Clear
    // resets the length but keeps the room already grown.
    WireWriter writer = std::move(writers_.back());
    writers_.pop_back();
    writer.Clear();
    return writer;
}

void State::GiveBack(WireWriter writer) {
    // Capacity is the room, not the bytes written. A writer that grew beyond 1 MiB is destroyed
    // here, so one huge message does not pin its memory.
    if (writer.Capacity() <= (1u << 20)) writers_.push_back(std::move(writer)); // keep small ones for reuse
}

} // namespace halvor::pb
