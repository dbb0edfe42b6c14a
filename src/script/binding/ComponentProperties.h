// The properties of a component class as scripts see them, made from the engine's type table: each
// property the table marks Scripted becomes a Lua property of the class (read-only when marked so),
// converted through the value types listed in ComponentProperties.cpp.
#pragma once
#include <string>
#include <typeinfo>

#include "script/binding/Object.h"

struct lua_State;

namespace engine {
class Component;
}

namespace halvor::lua::detail {

// The component inside a bound object of the class (which may have other bases first).
using ToComponent = engine::Component* (*)(void*);

// Adds the table's own script properties of type (none when it is not in the table) to the class's
// instance metatable; inherited ones come with the bound base class.
void AddComponentProperties(lua_State* L, const std::string& className, const std::type_info& type,
                            const TypeInfo* self, ToComponent toComponent);

} // namespace halvor::lua::detail
