// Writes a Lua table as a message of a type, walking the table and the schema directly. Failures
// raise Lua errors naming the field.
#pragma once
#include <lua.hpp>

#include <string>

#include "script/pb/PbState.h"

namespace halvor::pb {

class Encoder {
public:
    // env: stack index of the state's environment table.
    Encoder(lua_State* L, State& state, int env, WireWriter& out) : L_(L), state_(state), env_(env), out_(out) {}

    void Message(const Type& type, int index);
    void Field(const pb::Field& field, int index); // the value a table holds for the field, not nil

private:
    struct Raw {
        uint32_t wire;
        uint64_t bits;
        std::string_view bytes;
        bool zero;
    };
    void Body(const Type& type, int index);
    void Element(const pb::Field& field, FieldType type, const Type* sub, int index, bool skipZero);
    Raw Convert(const pb::Field& field, FieldType type, int index);
    void Emit(const Raw& raw);
    void Packed(const pb::Field& field, FieldType type, int index, size_t count);
    void Map(const pb::Field& field, const Type& entry, int index);
    void Nested(const Type& type, int index, uint32_t number, bool group);
    int32_t EnumNumber(const pb::Field& field, const Type* type, int index);
    const Type* SubType(const pb::Field& field);
    uint64_t Integer(const pb::Field& field, int index, IntRange range);
    int Hooked(const Type& type, int index); // the index of the value to encode after the encode hook
    [[noreturn]] void Fail(const pb::Field& field, const std::string& what);

    lua_State* L_;
    State& state_;
    int env_;
    WireWriter& out_;
    int depth_ = 0;
};

} // namespace halvor::pb
