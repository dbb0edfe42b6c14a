/*
 * Turns C++ callables into Lua functions. PushFunction makes a C closure whose single upvalue is a
 * userdata holding the overloads, and AddOverload extends that userdata in place. When a script
 * calls the closure, Dispatch picks a callable by argument count and score, runs it, and turns C++
 * exceptions into Lua errors.
 */
#include "script/binding/Function.h"

#include <vector>

namespace halvor::lua {
namespace {

const char kOverloadsMeta = 0;

// Lives inside userdata memory. A non-empty selfName means stack index 1 is the object. items
// holds at least one entry once PushFunction is done, which Dispatch relies on.
struct Overloads {
    std::string name;
    std::string selfName;
    std::vector<std::unique_ptr<Callable>> items;
};

// Lua frees the memory itself, so only the destructor runs; without it the strings and callables
// would leak.
int OverloadsGc(lua_State* L) {
    static_cast<Overloads*>(lua_touserdata(L, 1))->~Overloads();
    return 0;
}

void PushOverloadsMeta(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kOverloadsMeta));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, OverloadsGc);
    lua_setfield(L, -2, "__gc");
    lua_pushlightuserdata(L, const_cast<char*>(&kOverloadsMeta));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

std::string ArgumentTypes(lua_State* L, int first) {
    std::string list;
    for (int i = first; i <= lua_gettop(L); ++i) {
        if (!list.empty()) list += ", ";
        list += TypeNameAt(L, i);
    }
    return "(" + list + ")";
}

// For obj:Show(7, 8), first is 2 and the top is 3, so given is 2. A negative arity accepts any
// count. A lone callable is not scored and checks its argument types itself.
const Callable& Choose(lua_State* L, const Overloads& set, int first) {
    int given = lua_gettop(L) - first + 1;
    if (set.items.size() == 1) {
        const Callable& only = *set.items.front();
        if (only.Arity() == given || only.Arity() < 0) return only;
        throw std::runtime_error("'" + set.name + "' takes " + std::to_string(only.Arity()) + " argument(s), got " +
                                 std::to_string(given));
    }
    const Callable* best = nullptr;
    int bestScore = 0;
    for (const auto& item : set.items) {
        if (item->Arity() != given && item->Arity() >= 0) continue;
        int score = item->Score(L, first);
        // Starting from 0 with a strict comparison rejects score 0 and keeps the earlier item on a
        // tie: scores 2, 3, 3 pick the second.
        if (score > bestScore) {
            best = item.get();
            bestScore = score;
        }
    }
    if (!best) throw std::runtime_error("no overload of '" + set.name + "' takes " + ArgumentTypes(L, first));
    return *best;
}

int Dispatch(lua_State* L) {
    auto& set = *static_cast<Overloads*>(lua_touserdata(L, lua_upvalueindex(1)));
    int first = set.selfName.empty() ? 1 : 2;
    // The message is pushed inside the handlers and raised after them, so no C++ exception is in
    // flight when the Lua error unwinds.
    try {
        // Fast path: a single overload checks its own arguments, self included.
        const Callable& only = *set.items.front();
        if (set.items.size() == 1 && only.Arity() == lua_gettop(L) - first + 1) return only.Call(L, first);
        // A method called with '.' instead of ':' is reported as such, before any count mismatch.
        if (first == 2 && !ToBox(L, 1)) throw ArgError(L, 1, set.selfName);
        return Choose(L, set, first).Call(L, first);
    } catch (const ArgError& e) {
        // Index() is a stack index: with self at 1, index 3 is reported as argument #2.
        if (first == 2 && e.Index() == 1)
            lua_pushfstring(L, "bad self for '%s' (%s)", set.name.c_str(), e.what());
        else
            lua_pushfstring(L, "bad argument #%d to '%s' (%s)", e.Index() - first + 1, set.name.c_str(), e.what());
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    }
    return lua_error(L);
}

Overloads* ToOverloads(lua_State* L, int index) {
    // Comparing with Dispatch proves that upvalue 1 is an Overloads; nil or a foreign function
    // gives nullptr.
    if (!lua_iscfunction(L, index) || lua_tocfunction(L, index) != Dispatch) return nullptr;
    if (!lua_getupvalue(L, index, 1)) return nullptr;
    auto* set = static_cast<Overloads*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return set;
}

} // namespace

void PushFunction(lua_State* L, std::string name, std::string selfName, std::unique_ptr<Callable> overload) {
    void* memory = lua_newuserdata(L, sizeof(Overloads));
    auto* set = new (memory) Overloads{std::move(name), std::move(selfName), {}};
    set->items.push_back(std::move(overload));
    // The metatable is attached after construction, so __gc cannot meet unbuilt memory.
    PushOverloadsMeta(L);
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, Dispatch, 1);
}

// On false, overload is left unmoved for the caller to use. On success, other references to the
// same closure, such as copies in derived classes, gain the overload too.
bool AddOverload(lua_State* L, int index, const std::string& name, std::unique_ptr<Callable>& overload) {
    Overloads* set = ToOverloads(L, index);
    if (!set || set->name != name) return false;
    set->items.push_back(std::move(overload));
    return true;
}

} // namespace halvor::lua
