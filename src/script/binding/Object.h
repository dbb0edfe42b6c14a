// C++ objects seen from Lua: one userdata per object with the object's type, a borrowed pointer or a
// shared owner, and the per-state metatable of its class.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "script/binding/State.h"

namespace halvor::lua {

// What the layer knows of a bound C++ class; one per class for the whole process.
struct TypeInfo {
    struct Base {
        const TypeInfo* type;
        void* (*cast)(void*); // derived pointer -> base pointer
    };
    std::string name; // script-visible name, e.g. "OrinFramework.Entity"
    std::vector<Base> bases;
    // For classes whose objects the C++ side destroys (scene objects and their components): gives a
    // weak handle that expires with the object, so a borrowed object that is gone reads as destroyed
    // instead of dangling. Derived classes use their base's.
    std::function<std::weak_ptr<void>(void*)> watch;
};

template <class T> TypeInfo& TypeOf() {
    static TypeInfo info;
    return info;
}

// The userdata's contents. ptr always points to an object of exactly `type`.
struct ObjectBox {
    // Recognises our userdata without a metatable lookup (with the block size, which only our
    // objects share with it).
    static constexpr uint64_t kMagic = 0x6a626f726f766c68ull;
    uint64_t magic;
    void* ptr;
    const TypeInfo* type;
    std::shared_ptr<void> owner; // empty for borrowed objects
    std::weak_ptr<void> watch;   // set for borrowed objects of watched classes
    bool watched = false;

    bool Gone() const { return watched && watch.expired(); }
};

// Bound polymorphic classes by their C++ type, so a base pointer is pushed as its most derived class.
void RegisterDynamicType(std::type_index cppType, const TypeInfo* type);
const TypeInfo* FindDynamicType(std::type_index cppType);

// Pushes the per-state metatable of a bound class; returns false (pushing nothing) when unbound.
bool PushMetatable(lua_State* L, const TypeInfo* type);
// Creates the metatable of a class in this state (if absent) and pushes it.
void PushNewMetatable(lua_State* L, const TypeInfo* type);

// Pushes an object. Borrowed and shared objects keep their identity: pushing the same object again
// gives the same userdata while the first one lives. Returns false (pushing nothing) when unbound.
bool PushObject(lua_State* L, void* ptr, const TypeInfo* type, std::shared_ptr<void> owner);

ObjectBox* ToBox(lua_State* L, int index); // nullptr when the value is not a bound object
// Pointer to the `want` part of the object at index, or nullptr when it is not one or is destroyed.
void* ToObject(lua_State* L, int index, const TypeInfo* want);
// 2 when the object at index is exactly `want`, 1 when it derives from it, else 0.
int ObjectScore(lua_State* L, int index, const TypeInfo* want);

// Script-facing name of the value at index for error messages: a class name ("destroyed X" for a
// watched object that is gone) or a Lua type name.
std::string TypeNameAt(lua_State* L, int index);

} // namespace halvor::lua
