// Reads a message of a type from wire bytes into Lua tables, filling defaults and calling decode
// hooks as the state's options ask. Malformed bytes raise a Lua error.
#pragma once
#include <lua.hpp>

#include <vector>

#include "script/pb/PbState.h"

namespace halvor::pb {

// Reads one value of a scalar type other than an enum (numbers, booleans, strings and bytes) and
// pushes it as decode gives it; false when the bytes end first or for any other type.
bool PushWireScalar(lua_State* L, FieldType type, WireReader& reader, Int64Mode mode);

class Decoder {
public:
    // env: stack index of the state's environment table.
    Decoder(lua_State* L, State& state, int env) : L_(L), state_(state), options_(state.options), env_(env) {}

    // Pushes the decoded message; into the table at `into` when it is not 0.
    void Message(const Type& type, std::string_view bytes, int into);
    // Pushes the values of a message's fields in field-number order (nil for absent ones).
    int Fields(const Type& type, std::string_view bytes);
    // Pushes one value as a field of the type would hold it when absent from the wire: its default,
    // or nil.
    void PushDefault(const Field& field);
    // Pushes the table of default values of a message type (made once, then kept by the state).
    void PushDefaults(const Type& type);

private:
    void Body(const Type& type, WireReader& reader, int table, bool fresh, uint32_t group);
    bool Value(const Type& owner, const Field& field, FieldType type, const Type* sub, WireReader& reader,
               uint32_t wire);
    bool Scalar(FieldType type, const Type* sub, WireReader& reader);
    void MapEntry(const Type& entry, WireReader& reader, int map);
    void PushEnum(const Type& type, int32_t number);
    void PushEmpty(const Type& type); // a message absent from the wire, as decode_default_message gives it
    void NewTable(int narr, int nrec, int meta);
    void Hook(const Type& type);
    const Type* SubType(const Field& field);
    [[noreturn]] void Malformed();

    lua_State* L_;
    State& state_;
    const Options& options_;
    int env_;
    const Type* top_ = nullptr;
    int depth_ = 0;
    std::vector<const Type*> emptyChain_; // default messages being made, to stop at recursive types
    int emptyBudget_ = 10000;             // default messages one decode may still make
};

} // namespace halvor::pb
