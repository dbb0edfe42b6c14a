/*
 * Wraps C++ objects in Lua userdata and turns them back into typed pointers. PushObject looks in a
 * weak cache keyed by the object's address, and otherwise builds a box, gives it the class
 * metatable and records it there. On the way back ToBox recognises a box by size and magic, and
 * ToObject walks the base classes to the wanted type. The cache and metatables live in each
 * state's registry, while the dynamic type map is shared by the process. PushNewMetatable must
 * have run for a class before PushObject can box its objects.
 */
#include "script/binding/Object.h"

#include <cstring>
#include <unordered_map>

namespace halvor::lua {
namespace {

// Only the addresses of these two serve as keys, so their equal values do not clash.
const char kObjectCache = 0; // registry: weak table pointer -> userdata
const char kSharedMeta = 0;  // registry: table holding the one __gc/__eq/__tostring used by all classes

std::unordered_map<std::type_index, const TypeInfo*>& DynamicTypes() {
    static std::unordered_map<std::type_index, const TypeInfo*> types;
    return types;
}

// Lua frees just the raw block, so the destructor is run by hand; it drops the owner share if
// there is one and leaves a borrowed object alone.
int ObjectGc(lua_State* L) {
    void* memory = lua_touserdata(L, 1);
    static_cast<ObjectBox*>(memory)->~ObjectBox();
    std::memset(memory, 0, sizeof(ObjectBox)); // a finalised object is no longer recognised
    return 0;
}

int ObjectEq(lua_State* L) {
    ObjectBox* a = ToBox(L, 1);
    ObjectBox* b = ToBox(L, 2);
    lua_pushboolean(L, a && b && a->ptr == b->ptr);
    return 1;
}

int ObjectToString(lua_State* L) {
    ObjectBox* box = ToBox(L, 1);
    lua_pushfstring(L, "%s: %p", box ? box->type->name.c_str() : "?", box ? box->ptr : nullptr);
    return 1;
}

// Lua 5.1 calls __eq only when both sides share the same metamethod value, so every class
// metatable gets the very same function objects.
void PushSharedMeta(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kSharedMeta));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    lua_createtable(L, 0, 3);
    lua_pushcfunction(L, ObjectGc);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, ObjectEq);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, ObjectToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushlightuserdata(L, const_cast<char*>(&kSharedMeta));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Weak values let a userdata be collected while it is listed here; a strong table would keep it
// and its owner alive until the state closes.
void PushCache(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kObjectCache));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, const_cast<char*>(&kObjectCache));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Depth-first search up the bases. The pointer is adjusted at each step because, with multiple
// inheritance, a base part may sit at another address than the whole object.
void* CastTo(void* ptr, const TypeInfo* from, const TypeInfo* want, int depth) {
    if (from == want) return ptr;
    // Ends the recursion even if the base lists form a cycle.
    if (depth > 32) return nullptr;
    for (const auto& base : from->bases)
        if (void* p = CastTo(base.cast(ptr), base.type, want, depth + 1)) return p;
    return nullptr;
}

// The watch of the first class along the base chain that has one.
bool FindWatch(void* ptr, const TypeInfo* type, std::weak_ptr<void>& watch, int depth) {
    if (type->watch) {
        watch = type->watch(ptr);
        return true;
    }
    if (depth > 32) return false;
    for (const auto& base : type->bases)
        if (FindWatch(base.cast(ptr), base.type, watch, depth + 1)) return true;
    return false;
}

} // namespace

void RegisterDynamicType(std::type_index cppType, const TypeInfo* type) { DynamicTypes()[cppType] = type; }

const TypeInfo* FindDynamicType(std::type_index cppType) {
    auto it = DynamicTypes().find(cppType);
    return it == DynamicTypes().end() ? nullptr : it->second;
}

bool PushMetatable(lua_State* L, const TypeInfo* type) {
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(type));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

void PushNewMetatable(lua_State* L, const TypeInfo* type) {
    if (PushMetatable(L, type)) return;
    lua_newtable(L);
    PushSharedMeta(L);
    // The shared table is on top; each getfield pushes a value above it, which puts the new
    // metatable at -3.
    for (const char* name : {"__gc", "__eq", "__tostring"}) {
        lua_getfield(L, -1, name);
        lua_setfield(L, -3, name);
    }
    lua_pop(L, 1);
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(type));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

bool PushObject(lua_State* L, void* ptr, const TypeInfo* type, std::shared_ptr<void> owner) {
    PushCache(L);
    lua_pushlightuserdata(L, ptr);
    lua_rawget(L, -2);
    // An address alone does not prove identity: memory may be reused, and a first member can share
    // its enclosing object's address. On a mismatch a new userdata replaces the entry.
    if (ObjectBox* cached = ToBox(L, -1); cached && cached->ptr == ptr && cached->type == type && !cached->Gone()) {
        lua_remove(L, -2);
        // A shared push of an object first seen borrowed makes the userdata keep it alive.
        if (!cached->owner && owner) cached->owner = std::move(owner);
        return true;
    }
    lua_pop(L, 1);
    if (!PushMetatable(L, type)) {
        lua_pop(L, 1);
        return false;
    }
    void* memory = lua_newuserdata(L, sizeof(ObjectBox));
    auto* box = new (memory) ObjectBox{ObjectBox::kMagic, ptr, type, std::move(owner), {}, false};
    if (!box->owner) box->watched = FindWatch(ptr, type, box->watch, 0);
    // The metatable is set only after the box is built, so __gc cannot meet raw memory.
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, ptr);
    lua_pushvalue(L, -2);
    // The stack is cache, userdata, key, value, hence -4.
    lua_rawset(L, -4);
    lua_remove(L, -2);
    return true;
}

ObjectBox* ToBox(lua_State* L, int index) {
    // The size is checked before the magic is read, so a smaller foreign userdata is not read past
    // its end.
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(ObjectBox)) return nullptr;
    auto* box = static_cast<ObjectBox*>(lua_touserdata(L, index));
    return box->magic == ObjectBox::kMagic ? box : nullptr;
}

void* ToObject(lua_State* L, int index, const TypeInfo* want) {
    ObjectBox* box = ToBox(L, index);
    return box && !box->Gone() ? CastTo(box->ptr, box->type, want, 0) : nullptr;
}

// Distance does not count: a direct base and a grandparent both score 1.
int ObjectScore(lua_State* L, int index, const TypeInfo* want) {
    ObjectBox* box = ToBox(L, index);
    if (!box || box->Gone()) return 0;
    if (box->type == want) return 2;
    return CastTo(box->ptr, box->type, want, 0) ? 1 : 0;
}

std::string TypeNameAt(lua_State* L, int index) {
    if (ObjectBox* box = ToBox(L, index)) return (box->Gone() ? "destroyed " : "") + box->type->name;
    return luaL_typename(L, index);
}

} // namespace halvor::lua
