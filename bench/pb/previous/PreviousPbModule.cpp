/*
 * Implements the functions of a Lua module that converts between tables and protobuf bytes through
 * message types loaded at run time. OpenPb creates one pool inside a Lua userdata and gives it to
 * the module's functions as a shared upvalue, so what one call loads is there for the next. Encode
 * and Decode look up a type by name, make a dynamic message of it and leave the field mapping to
 * PbCodec. Failures inside the function bodies are thrown as C++ exceptions, which Guarded turns
 * into Lua errors.
 */
#include "pb/previous/PreviousPbModule.h"

#include <google/protobuf/descriptor.pb.h>

#include <stdexcept>
#include <string>

#include "engine/io/PackagedFiles.h"
#include "pb/previous/PreviousPbCodec.h"
#include "pb/previous/PreviousPbPool.h"

namespace halvor::previous {
namespace {

namespace gp = google::protobuf;

// Works only in closures that carry the pool userdata as upvalue 1, as those registered by OpenPb
// do.
PbPool& Pool(lua_State* L) { return *static_cast<PbPool*>(lua_touserdata(L, lua_upvalueindex(1))); }

// The view points into Lua's own string and keeps embedded zero bytes, so it holds only while that
// string stays reachable, here as an argument on the stack.
std::string_view CheckString(lua_State* L, int index) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, index, &length);
    return {text, length};
}

// Runs a module function; a C++ exception becomes a Lua error with the caller's position. The message
// is raised after the handler, so no C++ exception is in flight while the Lua error unwinds.
template <int (*Body)(lua_State*)> int Guarded(lua_State* L) {
    try {
        return Body(L);
    } catch (const std::exception& e) {
        luaL_where(L, 1);
        lua_pushstring(L, e.what());
        lua_concat(L, 2);
    }
    return lua_error(L);
}

int Load(lua_State* L) {
    Pool(L).Load(CheckString(L, 1));
    lua_pushboolean(L, 1);
    return 1;
}

int LoadFile(lua_State* L) {
    std::string path(CheckString(L, 1));
    const auto bytes = engine::ReadFileText(path);
    if (!bytes) throw std::runtime_error("cannot open '" + path + "'");
    Pool(L).Load(*bytes);
    lua_pushboolean(L, 1);
    return 1;
}

int Encode(lua_State* L) {
    PbPool& pool = Pool(L);
    auto message = pool.NewMessage(pool.RequireMessage(CheckString(L, 1)));
    luaL_checktype(L, 2, LUA_TTABLE);
    PbCodec::FromLua(L, 2, *message);
    // Checked by hand because the partial serializer below accepts a message that lacks required
    // fields.
    if (!message->IsInitialized())
        throw std::runtime_error(message->GetTypeName() +
                                 ": missing required fields: " + message->InitializationErrorString());
    std::string bytes = message->SerializePartialAsString();
    lua_pushlstring(L, bytes.data(), bytes.size());
    return 1;
}

int Decode(lua_State* L) {
    PbPool& pool = Pool(L);
    auto message = pool.NewMessage(pool.RequireMessage(CheckString(L, 1)));
    // Missing or nil bytes decode like an empty message, which still fails below if the type has
    // required fields.
    std::string_view bytes = lua_isnoneornil(L, 2) ? std::string_view() : CheckString(L, 2);
    if (!message->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())))
        throw std::runtime_error("cannot decode " + message->GetTypeName() + ": malformed data");
    if (!message->IsInitialized())
        throw std::runtime_error("cannot decode " + message->GetTypeName() +
                                 ": missing required fields: " + message->InitializationErrorString());
    PbCodec::ToLua(L, *message);
    return 1;
}

int Enum(lua_State* L) {
    std::string_view name = CheckString(L, 1);
    const gp::EnumDescriptor* type = Pool(L).FindEnum(name);
    if (!type) throw std::runtime_error("unknown enum type '" + std::string(name) + "'");
    const gp::EnumValueDescriptor* value = nullptr;
    // The exact Lua type decides the direction, so the string "3" is looked up as a name and not
    // as a number.
    if (lua_type(L, 2) == LUA_TNUMBER) {
        double number = lua_tonumber(L, 2);
        // A fraction matches no value: 1.5 casts to 1, the comparison fails and the result is nil.
        if (number == static_cast<int>(number)) value = type->FindValueByNumber(static_cast<int>(number));
        if (value) lua_pushstring(L, value->name().c_str());
    } else {
        value = type->FindValueByName(std::string(CheckString(L, 2)));
        if (value) lua_pushnumber(L, value->number());
    }
    if (!value) lua_pushnil(L);
    return 1;
}

// Pushes full name, short name and kind; 3 values.
int PushTypeInfo(lua_State* L, const std::string& fullName, const std::string& name, const char* kind) {
    lua_pushstring(L, fullName.c_str());
    lua_pushstring(L, name.c_str());
    lua_pushstring(L, kind);
    return 3;
}

int PushMessageInfo(lua_State* L, const gp::Descriptor* type) {
    // Protobuf makes a nested entry type for each map field, and this option tells it from a
    // declared message.
    return PushTypeInfo(L, type->full_name(), type->name(), type->options().map_entry() ? "map" : "message");
}

int Type(lua_State* L) {
    std::string_view name = CheckString(L, 1);
    if (const gp::Descriptor* type = Pool(L).FindMessage(name)) return PushMessageInfo(L, type);
    if (const gp::EnumDescriptor* type = Pool(L).FindEnum(name))
        return PushTypeInfo(L, type->full_name(), type->name(), "enum");
    lua_pushnil(L);
    return 1;
}

// Moves the three values on top into a new row {fullName, name, kind} of the rows table below them.
void AddRow(lua_State* L, int& row) {
    lua_createtable(L, 3, 0);
    // Runs from 3 down because the last value pushed is on top. Each insert slips the row table
    // under the top value, which rawseti then pops: kind goes to 3, name to 2, fullName to 1.
    for (int i = 3; i >= 1; --i) {
        lua_insert(L, -2);
        lua_rawseti(L, -2, i);
    }
    // The count is passed by reference through the recursion and across files, so rows are
    // numbered from 1 without gaps, as NextType needs.
    lua_rawseti(L, -2, ++row);
}

// Appends {fullName, name, kind} rows for a message, its nested types and enums, depth first.
void ListMessage(lua_State* L, const gp::Descriptor* type, int& row) {
    PushMessageInfo(L, type);
    AddRow(L, row);
    for (int i = 0; i < type->nested_type_count(); ++i) ListMessage(L, type->nested_type(i), row);
    for (int i = 0; i < type->enum_type_count(); ++i) {
        const gp::EnumDescriptor* e = type->enum_type(i);
        PushTypeInfo(L, e->full_name(), e->name(), "enum");
        AddRow(L, row);
    }
}

// Iterator state: upvalue 1 the rows, upvalue 2 the next row number.
int NextType(lua_State* L) {
    int next = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
    lua_rawgeti(L, lua_upvalueindex(1), next);
    // Past the last row the lookup gives nil, which ends a generic for loop.
    if (lua_isnil(L, -1)) return 1;
    lua_pushinteger(L, next + 1);
    lua_replace(L, lua_upvalueindex(2));
    // Each push moves the row table one slot further down, so -i keeps pointing at it.
    for (int i = 1; i <= 3; ++i) lua_rawgeti(L, -i, i);
    return 3;
}

int Types(lua_State* L) {
    lua_newtable(L);
    int row = 0;
    for (const gp::FileDescriptor* file : Pool(L).Files()) {
        for (int i = 0; i < file->message_type_count(); ++i) ListMessage(L, file->message_type(i), row);
        for (int i = 0; i < file->enum_type_count(); ++i) {
            const gp::EnumDescriptor* e = file->enum_type(i);
            PushTypeInfo(L, e->full_name(), e->name(), "enum");
            AddRow(L, row);
        }
    }
    lua_pushinteger(L, 1);
    lua_pushcclosure(L, NextType, 2);
    return 1;
}

int Clear(lua_State* L) {
    Pool(L).Clear();
    return 0;
}

int PoolGc(lua_State* L) {
    // Only the destructor runs here; the memory belongs to Lua, which frees it itself.
    static_cast<PbPool*>(lua_touserdata(L, 1))->~PbPool();
    return 0;
}

} // namespace

int OpenPb(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"load", Guarded<Load>},     {"loadfile", Guarded<LoadFile>}, {"encode", Guarded<Encode>},
        {"decode", Guarded<Decode>}, {"enum", Guarded<Enum>},         {"type", Guarded<Type>},
        {"types", Guarded<Types>},   {"clear", Guarded<Clear>},       {nullptr, nullptr},
    };
    lua_newtable(L);
    // The pool is built in place before the metatable with __gc is attached, so the collector
    // cannot destroy one that was not constructed.
    new (lua_newuserdata(L, sizeof(PbPool))) PbPool();
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, PoolGc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    // Pops the userdata and stores it as an upvalue of each function, which keeps the pool alive
    // as long as one of them is reachable.
    luaL_setfuncs(L, functions, 1);
    return 1;
}

} // namespace halvor::previous
