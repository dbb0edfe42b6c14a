// What the bindings of a state show scripts, recorded as they are made: every class and static table
// with its functions, properties and constants and their Lua types. Tests walk it, and it is written
// out as the annotations Lua language servers read (`halvor --lua-api FILE`).
#pragma once
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "script/binding/Function.h"

namespace halvor::lua {

enum class MemberKind { Method, StaticMethod, Property, StaticProperty, Constant };

struct ApiMember {
    MemberKind kind = MemberKind::Method;
    std::vector<Callable::Types> overloads; // functions
    TypeNameFn valueType = nullptr;         // properties and constants
    bool writable = false;                  // properties with a setter
};

struct ApiTable {
    const TypeInfo* type = nullptr; // set for classes with instances (bases come from it)
    std::map<std::string, ApiMember> members;
};

class Api {
public:
    // The record of the state's bindings (made on first use, dropped with the state).
    static Api& Of(lua_State* L);

    void AddFunction(const std::string& table, const std::string& key, bool isStatic, Callable::Types types);
    void AddProperty(const std::string& table, const std::string& key, bool isStatic, TypeNameFn type, bool setter);
    void AddConstant(const std::string& table, const std::string& key, TypeNameFn type);
    void MarkClass(const std::string& table, const TypeInfo* type);

    const std::map<std::string, ApiTable>& Tables() const { return tables_; }
    // "method", "static-method", "property", "static-property" or "constant".
    static const char* KindName(MemberKind kind);

    // The whole API as Lua annotations (---@class, ---@field, ---@param, ---@return): a file that
    // also loads as plain Lua.
    void WriteAnnotations(std::ostream& out) const;

private:
    std::map<std::string, ApiTable> tables_;
};

} // namespace halvor::lua
