/*
 * Builds the Lua tables behind bound classes. Static members sit on the class table, whose
 * metatable holds the static getters and setters; instance members sit in three tables of the
 * type's metatable. The access functions capture those member tables as upvalues, so AddFunction
 * and SetAccessor only have to fill them and later additions show at once. Both also report what
 * they add to the state's Api record. A base needs its metatable before InheritMembers can copy
 * from it.
 */
#include "script/binding/Class.h"

#include <cstring>

#include "script/binding/Api.h"

namespace halvor::lua::detail {
namespace {

// __index and __newindex are Lua functions so that LuaJIT compiles member lookups into its traces.
// The chunks return both functions for the member tables they are given.
const char kInstanceAccess[] = R"(
local methods, getters, setters, className = ...
local error, tostring = error, tostring
local function index(self, key)
    local m = methods[key]
    if m ~= nil then return m end
    local get = getters[key]
    if get ~= nil then return get(self) end
    return nil
end
local function newindex(self, key, value)
    local set = setters[key]
    if set ~= nil then set(self, value) return end
    if getters[key] ~= nil then
        error("property '" .. tostring(key) .. "' of " .. className .. " is read-only", 2)
    end
    error(className .. " has no member '" .. tostring(key) .. "'", 2)
end
return index, newindex
)";

// Class tables: static properties; unknown keys are stored as plain values.
const char kStaticAccess[] = R"(
local getters, setters = ...
local error, tostring, rawset = error, tostring, rawset
local function index(t, key)
    local get = getters[key]
    if get ~= nil then return get() end
    return nil
end
local function newindex(t, key, value)
    local set = setters[key]
    if set ~= nil then set(value) return end
    if getters[key] ~= nil then error("property '" .. tostring(key) .. "' is read-only", 2) end
    rawset(t, key, value)
end
return index, newindex
)";

// The address of this char, not its value, is the registry key, so two constants that are both 0
// still name separate entries.
const char kInstanceAccessKey = 0;
const char kStaticAccessKey = 0;

// Pushes the compiled access chunk (compiled once per state).
void PushAccessChunk(lua_State* L, const char* key, const char* code, const char* chunkName) {
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    if (luaL_loadbuffer(L, code, std::strlen(code), chunkName) != 0) lua_error(L);
    lua_pushlightuserdata(L, const_cast<char*>(key));
    // lua_rawset consumes a key and a value, so a second reference is pushed and the chunk stays
    // on the stack for the caller.
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Sets meta.__index and meta.__newindex from the access chunk called with the nargs values on top.
void SetAccess(lua_State* L, int meta, const char* key, const char* code, int nargs) {
    PushAccessChunk(L, key, code, "=binding");
    // The chunk must lie below its arguments for lua_call: with nargs 4 it moves from -1 to -5.
    // The call leaves newindex on top of index, hence __newindex is set first.
    lua_insert(L, -nargs - 1);
    lua_call(L, nargs, 2);
    lua_setfield(L, meta, "__newindex");
    lua_setfield(L, meta, "__index");
}

// Class table __call: drops the class table and forwards to its "New".
int CallConstructor(lua_State* L) {
    lua_getfield(L, 1, "New");
    lua_replace(L, 1);
    // For T(5, 6) the stack is now New, 5, 6, so lua_gettop gives 3 and 2 arguments are passed.
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Leaves a second reference on the stack as an argument for the access chunk, so the order of
// these calls must match the chunk's first line. meta has to be an absolute index because the
// stack grows.
void NewMemberTable(lua_State* L, int meta, const char* field) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, meta, field);
}

// Both indexes must be absolute, since the loop pushes values. A name present in the target is
// skipped whole; overloads are not merged.
void CopyMissing(lua_State* L, int from, int to) {
    lua_pushnil(L);
    while (lua_next(L, from)) {
        lua_pushvalue(L, -2);
        lua_rawget(L, to);
        bool present = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (present) {
            lua_pop(L, 1);
            continue;
        }
        // Turns key, value into key, key, value: lua_rawset takes the upper pair and the remaining
        // key lets lua_next continue.
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, to);
    }
}

} // namespace

// An existing metatable marks the table as set up, so repeated calls keep the accessors already
// registered.
void PushClassTable(lua_State* L, const std::string& name) {
    PushTablePath(L, name);
    if (lua_getmetatable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    int table = lua_gettop(L);
    lua_newtable(L);
    int meta = table + 1;
    NewMemberTable(L, meta, "__getters");
    NewMemberTable(L, meta, "__setters");
    SetAccess(L, meta, &kStaticAccessKey, kStaticAccess, 2);
    lua_setmetatable(L, table);
}

void PushInstanceMeta(lua_State* L, const TypeInfo* type) {
    if (PushMetatable(L, type)) return;
    PushNewMetatable(L, type);
    int meta = lua_gettop(L);
    NewMemberTable(L, meta, "__methods");
    NewMemberTable(L, meta, "__getters");
    NewMemberTable(L, meta, "__setters");
    // The name is captured for error messages here, so type->name must be set before the first
    // call, as the Class constructor does.
    lua_pushstring(L, type->name.c_str());
    SetAccess(L, meta, &kInstanceAccessKey, kInstanceAccess, 4);
}

namespace {
// "OrinFramework.Entity" of "OrinFramework.Entity.Show".
std::string TableOf(const std::string& qualified, const char* key) {
    // Cuts the key and its dot: 25 characters minus 4 minus 1 leaves the first 20.
    return qualified.substr(0, qualified.size() - std::strlen(key) - 1);
}
} // namespace

void AddFunction(lua_State* L, int table, const char* key, const std::string& qualified, const std::string& selfName,
                 std::unique_ptr<Callable> overload) {
    Api::Of(L).AddFunction(TableOf(qualified, key), key, selfName.empty(), overload->Describe());
    lua_getfield(L, table, key);
    // Only a function with the same qualified name is extended. An inherited one carries the
    // base's name, so the derived table gets a new function and the base keeps its own.
    bool added = AddOverload(L, -1, qualified, overload);
    lua_pop(L, 1);
    if (added) return;
    PushFunction(L, qualified, selfName, std::move(overload));
    lua_setfield(L, table, key);
}

void SetAccessor(lua_State* L, int meta, const char* field, const char* key, const std::string& qualified,
                 const std::string& selfName, std::unique_ptr<Callable> accessor) {
    const bool setter = std::strcmp(field, "__setters") == 0;
    const auto types = accessor->Describe();
    // A setter without results passes nullptr as the type; the getter's own call supplies it.
    Api::Of(L).AddProperty(TableOf(qualified, key), key, selfName.empty(),
                           types.results.empty() ? nullptr : types.results.front(), setter);
    lua_getfield(L, meta, field);
    PushFunction(L, qualified, selfName, std::move(accessor));
    lua_setfield(L, -2, key);
    lua_pop(L, 1);
}

void InheritMembers(lua_State* L, const TypeInfo* base, const TypeInfo* derived) {
    if (!PushMetatable(L, base)) throw std::logic_error("bind base class " + base->name + " before " + derived->name);
    PushInstanceMeta(L, derived);
    int from = lua_gettop(L) - 1;
    int to = from + 1;
    // This is a snapshot: names bound on the base later do not reach the derived class. Each table
    // is decided by itself, so a derived getter does not keep out a base setter of the same name.
    for (const char* field : {"__methods", "__getters", "__setters"}) {
        lua_getfield(L, from, field);
        lua_getfield(L, to, field);
        CopyMissing(L, lua_gettop(L) - 1, lua_gettop(L));
        lua_pop(L, 2);
    }
    lua_pop(L, 2);
}

void RecordClass(lua_State* L, const std::string& name, const TypeInfo* type) { Api::Of(L).MarkClass(name, type); }

void RecordConstant(lua_State* L, const std::string& table, const char* key, TypeNameFn type) {
    Api::Of(L).AddConstant(table, key, type);
}

void EnableCallConstructor(lua_State* L, const std::string& name) {
    PushClassTable(L, name);
    // PushClassTable has ensured a metatable, so this pushes one.
    lua_getmetatable(L, -1);
    lua_pushcfunction(L, CallConstructor);
    lua_setfield(L, -2, "__call");
    lua_pop(L, 2);
}

} // namespace halvor::lua::detail
