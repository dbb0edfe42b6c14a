#include "script/binding/Class.h"

namespace halvor::lua::detail {
namespace {

// Instance __index: upvalues methods, getters.
int InstanceIndex(lua_State* L) {
    lua_settop(L, 2);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
    lua_rawget(L, lua_upvalueindex(2));
    if (lua_isnil(L, -1)) return 1;
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

// Instance __newindex: upvalues setters, getters, class name.
int InstanceNewIndex(lua_State* L) {
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (!lua_isnil(L, -1)) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        lua_call(L, 2, 0);
        return 0;
    }
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    const char* key = lua_tostring(L, 2);
    const char* cls = lua_tostring(L, lua_upvalueindex(3));
    if (!lua_isnil(L, -1)) return luaL_error(L, "property '%s' of %s is read-only", key ? key : "?", cls);
    return luaL_error(L, "%s has no member '%s'", cls, key ? key : "?");
}

// Class table __index: upvalue getters.
int StaticIndex(lua_State* L) {
    lua_settop(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (lua_isnil(L, -1)) return 1;
    lua_call(L, 0, 1);
    return 1;
}

// Class table __newindex: upvalues setters, getters; unknown keys are stored as plain values.
int StaticNewIndex(lua_State* L) {
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (!lua_isnil(L, -1)) {
        lua_pushvalue(L, 3);
        lua_call(L, 1, 0);
        return 0;
    }
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    if (!lua_isnil(L, -1)) {
        const char* key = lua_tostring(L, 2);
        return luaL_error(L, "property '%s' is read-only", key ? key : "?");
    }
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 0;
}

// Class table __call: drops the class table and forwards to its "New".
int CallConstructor(lua_State* L) {
    lua_getfield(L, 1, "New");
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void NewMemberTable(lua_State* L, int meta, const char* field) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, meta, field);
}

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
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, to);
    }
}

} // namespace

void PushClassTable(lua_State* L, const std::string& name) {
    PushTablePath(L, name);
    if (lua_getmetatable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    int table = lua_gettop(L);
    lua_newtable(L);
    int meta = table + 1;
    NewMemberTable(L, meta, "__setters");
    NewMemberTable(L, meta, "__getters");
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, StaticIndex, 1);
    lua_setfield(L, meta, "__index");
    lua_pushcclosure(L, StaticNewIndex, 2);
    lua_setfield(L, meta, "__newindex");
    lua_setmetatable(L, table);
}

void PushInstanceMeta(lua_State* L, const TypeInfo* type) {
    if (PushMetatable(L, type)) return;
    PushNewMetatable(L, type);
    int meta = lua_gettop(L);
    NewMemberTable(L, meta, "__methods");
    NewMemberTable(L, meta, "__getters");
    lua_pushcclosure(L, InstanceIndex, 2);
    lua_setfield(L, meta, "__index");
    NewMemberTable(L, meta, "__setters");
    lua_getfield(L, meta, "__getters");
    lua_pushstring(L, type->name.c_str());
    lua_pushcclosure(L, InstanceNewIndex, 3);
    lua_setfield(L, meta, "__newindex");
}

void AddFunction(lua_State* L, int table, const char* key, const std::string& qualified, const std::string& selfName,
                 std::unique_ptr<Callable> overload) {
    lua_getfield(L, table, key);
    bool added = AddOverload(L, -1, qualified, overload);
    lua_pop(L, 1);
    if (added) return;
    PushFunction(L, qualified, selfName, std::move(overload));
    lua_setfield(L, table, key);
}

void SetAccessor(lua_State* L, int meta, const char* field, const char* key, const std::string& qualified,
                 const std::string& selfName, std::unique_ptr<Callable> accessor) {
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
    for (const char* field : {"__methods", "__getters", "__setters"}) {
        lua_getfield(L, from, field);
        lua_getfield(L, to, field);
        CopyMissing(L, lua_gettop(L) - 1, lua_gettop(L));
        lua_pop(L, 2);
    }
    lua_pop(L, 2);
}

void EnableCallConstructor(lua_State* L, const std::string& name) {
    PushClassTable(L, name);
    lua_getmetatable(L, -1);
    lua_pushcfunction(L, CallConstructor);
    lua_setfield(L, -2, "__call");
    lua_pop(L, 2);
}

} // namespace halvor::lua::detail
