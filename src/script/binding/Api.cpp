/*
 * Keeps a record, one per Lua state, of the tables, functions and properties bound to it, and
 * writes that record out as Lua stubs with type annotations. The Add methods and MarkClass fill
 * tables_ by table name and member key; WriteAnnotations only reads it, so it shows what was
 * recorded up to that moment. Api::Of is the way to the state's record and creates it on first
 * use.
 */
#include "script/binding/Api.h"

#include <set>

namespace halvor::lua {
namespace {

const char kApiKey = 0;

// Lua frees the userdata's memory but knows nothing of C++ destructors, so the members are
// released here.
int ApiGc(lua_State* L) {
    static_cast<Api*>(lua_touserdata(L, 1))->~Api();
    return 0;
}

// Tells whether a key can be written after a dot or colon: "_x1" can, while "end" and "2d" cannot.
bool IsIdentifier(const std::string& name) {
    static const std::set<std::string> keywords = {"and", "break",    "do",     "else", "elseif", "end",   "false",
                                                   "for", "function", "if",     "in",   "local",  "nil",   "not",
                                                   "or",  "repeat",   "return", "then", "true",   "until", "while"};
    // The cast matters because the character tests are undefined for negative char values.
    if (name.empty() || keywords.count(name) || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string Name(TypeNameFn fn) { return fn ? fn() : "any"; }

// Two parameters give "p1, p2"; a variadic function gives just "...".
std::string Params(const Callable::Types& types) {
    if (types.variadic) return "...";
    std::string list;
    for (std::size_t i = 0; i < types.params.size(); ++i) list += (i ? ", p" : "p") + std::to_string(i + 1);
    return list;
}

// fun(self: T, p1: integer): string — the form of an overload.
std::string FunType(const Callable::Types& types, const std::string& self) {
    std::string text = "fun(";
    bool first = true;
    if (!self.empty()) {
        text += "self: " + self;
        first = false;
    }
    if (types.variadic) text += first ? "..." : ", ...";
    for (std::size_t i = 0; i < types.params.size(); ++i) {
        // The comma is left out only before the very first entry, when there is no self.
        text += (first && i == 0 ? "" : ", ") + std::string("p") + std::to_string(i + 1) + ": " + Name(types.params[i]);
    }
    text += ")";
    for (std::size_t i = 0; i < types.results.size(); ++i) text += (i ? ", " : ": ") + Name(types.results[i]);
    return text;
}

// The first overload becomes the stub's own signature and the others become overload lines above
// it. The list must not be empty; AddFunction adds an entry whenever it sets a function kind.
void WriteFunction(std::ostream& out, const std::string& table, const std::string& key, const ApiMember& member) {
    const bool method = member.kind == MemberKind::Method;
    const Callable::Types& main = member.overloads.front();
    for (std::size_t i = 1; i < member.overloads.size(); ++i)
        out << "---@overload " << FunType(member.overloads[i], method ? table : "") << "\n";
    if (main.variadic) out << "---@param ... any\n";
    for (std::size_t i = 0; i < main.params.size(); ++i)
        out << "---@param p" << i + 1 << " " << Name(main.params[i]) << "\n";
    for (auto& result : main.results) out << "---@return " << Name(result) << "\n";
    // Other keys need the bracket form, which has no colon syntax, so a method's self is written
    // out as a parameter there.
    if (IsIdentifier(key))
        out << "function " << table << (method ? ":" : ".") << key << "(" << Params(main) << ") end\n\n";
    else
        out << table << "[\"" << key << "\"] = function("
            << (method ? (main.params.empty() && !main.variadic ? "self" : "self, ") : "") << Params(main)
            << ") end\n\n";
}

} // namespace

Api& Api::Of(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kApiKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* api = static_cast<Api*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (api) return *api;
    // The key goes on the stack before the userdata, so that the final lua_rawset finds both in
    // order.
    lua_pushlightuserdata(L, const_cast<char*>(&kApiKey));
    // Built inside memory owned by Lua. The registry entry keeps it alive, so the returned
    // reference holds until the state closes.
    api = new (lua_newuserdata(L, sizeof(Api))) Api;
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, ApiGc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return *api;
}

void Api::AddFunction(const std::string& table, const std::string& key, bool isStatic, Callable::Types types) {
    // Creates the table and member on first mention; a repeated key adds an overload to the same
    // member.
    ApiMember& member = tables_[table].members[key];
    member.kind = isStatic ? MemberKind::StaticMethod : MemberKind::Method;
    member.overloads.push_back(std::move(types));
}

void Api::AddProperty(const std::string& table, const std::string& key, bool isStatic, TypeNameFn type, bool setter) {
    ApiMember& member = tables_[table].members[key];
    member.kind = isStatic ? MemberKind::StaticProperty : MemberKind::Property;
    // Getter and setter arrive in separate calls, in either order. A setter call leaves the type
    // alone, so the getter's type stands.
    if (setter)
        member.writable = true;
    else
        member.valueType = type;
}

void Api::AddConstant(const std::string& table, const std::string& key, TypeNameFn type) {
    ApiMember& member = tables_[table].members[key];
    member.kind = MemberKind::Constant;
    member.valueType = type;
}

// Keeps the pointer only, so the type must outlive this record.
void Api::MarkClass(const std::string& table, const TypeInfo* type) { tables_[table].type = type; }

const char* Api::KindName(MemberKind kind) {
    switch (kind) {
    case MemberKind::Method: return "method";
    case MemberKind::StaticMethod: return "static-method";
    case MemberKind::Property: return "property";
    case MemberKind::StaticProperty: return "static-property";
    case MemberKind::Constant: return "constant";
    }
    return "?";
}

void Api::WriteAnnotations(std::ostream& out) const {
    out << "---@meta\n"
           "-- The classes, functions and properties the Halvor shell binds for game scripts.\n"
           "-- Written by `halvor --lua-api`; point the Lua language server's workspace.library at this file.\n\n";
    std::set<std::string> written;
    auto declare = [&](const std::string& name) {
        if (written.insert(name).second) out << name << " = {}\n\n";
    };
    for (const auto& [name, table] : tables_) {
        // For "A.B.C" this visits "A" and "A.B". Those not bound themselves get an empty table
        // first, as assigning into a missing one would fail in Lua.
        for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
            const std::string prefix = name.substr(0, dot);
            if (!tables_.count(prefix)) declare(prefix);
        }
        out << "---@class " << name;
        // Only the first base is named, and only if it has a name.
        if (table.type && !table.type->bases.empty() && !table.type->bases.front().type->name.empty())
            out << " : " << table.type->bases.front().type->name;
        out << "\n";
        for (const auto& [key, member] : table.members) {
            // Functions are skipped here because their stubs follow once the table is declared.
            if (member.kind == MemberKind::Method || member.kind == MemberKind::StaticMethod) continue;
            out << "---@field " << key << " " << Name(member.valueType);
            if (member.kind == MemberKind::Constant)
                out << " constant";
            else if (!member.writable)
                out << " read-only";
            if (member.kind == MemberKind::StaticProperty) out << " (static)";
            out << "\n";
        }
        written.insert(name);
        out << name << " = {}\n\n";
        for (const auto& [key, member] : table.members)
            if (member.kind == MemberKind::Method || member.kind == MemberKind::StaticMethod)
                WriteFunction(out, name, key, member);
    }
}

} // namespace halvor::lua
