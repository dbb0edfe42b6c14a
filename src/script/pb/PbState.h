// One pb state as scripts see it (pb.state): a schema, the options, and the Lua values kept for it
// (interned field names, hooks, default tables) in a table that is the state userdata's environment.
#pragma once
#include <lua.hpp>

#include <string>
#include <unordered_map>
#include <vector>

#include "script/pb/PbSchema.h"
#include "script/pb/PbValue.h"
#include "script/pb/PbWire.h"

namespace halvor::pb {

enum class DefaultMode : uint8_t { Auto, None, Use, Metatable };

struct Options {
    bool enumAsValue = false;
    Int64Mode int64 = Int64Mode::Number;
    DefaultMode defaults = DefaultMode::Auto;
    bool hooks = false;
    bool encodeHooks = false;
    bool encodeDefaults = false;
    bool decodeDefaultArray = false;
    bool encodeOrder = false;
    bool decodeDefaultMessage = false;

    bool Set(std::string_view name); // false for an unknown option
};

class State {
public:
    Schema schema;
    Options options;
    int arrayMeta = 0, mapMeta = 0; // references of the "*array" and "*map" metatables (0: none)

    // Pushes the current state userdata of L (making one when there is none) and returns it.
    static State& Push(lua_State* L);
    // Makes the value at index the current state (nil: none).
    static void SetCurrent(lua_State* L, int index);
    static void PushCurrentOrNil(lua_State* L);
    static void Register(lua_State* L); // the metatable of state objects

    // The environment table of the state userdata at index is pushed by PushEnv; the others take it.
    static void PushEnv(lua_State* L, int stateIndex);
    InternedName Intern(lua_State* L, int env, const std::string& name);
    // Replaces the reference slot with the value on top (popped; nil clears), pushing the old value.
    void Swap(lua_State* L, int env, int& ref);

    // Writers for encodes in progress (a hook may encode while another encode runs).
    WireWriter TakeWriter();
    void GiveBack(WireWriter writer);

private:
    std::unordered_map<std::string, InternedName> names_;
    std::vector<WireWriter> writers_;
};

// Keeps a schema's types alive while an encode or decode walks them.
class SchemaUse {
public:
    explicit SchemaUse(Schema& schema) : schema_(schema) { schema_.Enter(); }
    ~SchemaUse() { schema_.Leave(); }
    SchemaUse(const SchemaUse&) = delete;
    SchemaUse& operator=(const SchemaUse&) = delete;

private:
    Schema& schema_;
};

} // namespace halvor::pb
