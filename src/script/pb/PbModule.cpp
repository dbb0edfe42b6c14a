/*
 * Implements the functions of the Lua module pb: loading message schemas, encoding and decoding
 * messages, and querying or adjusting types, defaults, hooks and options. A typical call puts a
 * Current on the Lua stack, finds the type named by argument 1 in that state's schema and hands
 * the work to an Encoder or Decoder. Schema, options and references to hooks and default tables
 * belong to the state, so switching it with pb.state changes what later calls find. Bad arguments
 * raise Lua errors, while a failed schema load is answered with false.
 */
#include "script/pb/PbModule.h"

#include <string>

#include "engine/io/PackagedFiles.h"
#include "script/pb/PbData.h"
#include "script/pb/PbDecoder.h"
#include "script/pb/PbEncoder.h"
#include "script/pb/PbState.h"

namespace halvor {
namespace {

using namespace pb;

// The current state and its environment table, pushed at fixed stack slots for the call.
struct Current {
    // Members are initialised in the order they are declared, so `state` has to stay before
    // `index`: the push must happen before the top is read. The two values take the next free
    // slots, which is why functions with optional arguments call lua_settop first. Without it,
    // pb.encode with two arguments would find the state in slot 3, where it looks for a buffer.
    explicit Current(lua_State* L) : state(State::Push(L)), index(lua_gettop(L)) {
        State::PushEnv(L, index);
        env = lua_gettop(L);
    }
    State& state;
    int index;
    int env;
};

// Lets the schema loader intern names through the state without knowing about Lua. It keeps a
// reference to the Current, so it must not outlive it.
class Names : public NameInterner {
public:
    Names(lua_State* L, const Current& current) : L_(L), current_(current) {}
    InternedName Intern(const std::string& name) override { return current_.state.Intern(L_, current_.env, name); }

private:
    lua_State* L_;
    const Current& current_;
};

// The view points into the Lua string, so it holds only while that string stays on the stack. Lua
// ends its strings with a zero byte, which lets callers pass name.data() to a %s format.
std::string_view CheckName(lua_State* L, int index) {
    size_t length = 0;
    const char* name = luaL_checklstring(L, index, &length);
    return {name, length};
}

// luaL_error does not return, so the dereference is reached only with a type that was found. Enums
// are accepted here, unlike in CheckMessage.
const Type& CheckType(lua_State* L, const Current& c, int index) {
    std::string_view name = CheckName(L, index);
    const Type* type = c.state.schema.Find(name);
    if (!type) luaL_error(L, "unknown type '%s'", name.data());
    return *type;
}

const Type& CheckMessage(lua_State* L, const Current& c, int index) {
    std::string_view name = CheckName(L, index);
    const Type* type = c.state.schema.Find(name);
    if (!type || type->kind == Kind::Enum) luaL_error(L, "unknown message type '%s'", name.data());
    return *type;
}

const char* KindName(Kind kind) { return kind == Kind::Enum ? "enum" : kind == Kind::Map ? "map" : "message"; }

int PushTypeInfo(lua_State* L, const Type& type) {
    lua_pushlstring(L, type.name.data(), type.name.size());
    lua_pushlstring(L, type.basename.data(), type.basename.size());
    lua_pushstring(L, KindName(type.kind));
    return 3;
}

// Gives Lua two results, whether the load succeeded and the offset as Load left it. A failed load
// does not raise here.
int LoadBytes(lua_State* L, std::string_view bytes) {
    Current c(L);
    std::string copy(bytes); // a slice or buffer may change under a hook; loading is rare
    Names names(L, c);
    size_t offset = 0;
    bool ok = c.state.schema.Load(copy, names, offset);
    lua_pushboolean(L, ok);
    lua_pushinteger(L, static_cast<lua_Integer>(offset));
    return 2;
}

int Load(lua_State* L) { return LoadBytes(L, CheckData(L, 1)); }

// A file that cannot be read raises an error, whereas bytes that fail to load come back as false
// with an offset.
int LoadFile(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    const auto bytes = engine::ReadFileText(path);
    if (!bytes) return luaL_error(L, "cannot open '%s'", path);
    return LoadBytes(L, *bytes);
}

// Argument 1 decides first: when it is nil or absent the whole schema is cleared, even if a second
// argument is given. A type name alone clears that type, and a type and field name clear that
// field.
int Clear(lua_State* L) {
    lua_settop(L, 2);
    Current c(L);
    if (lua_isnoneornil(L, 1))
        c.state.schema.Clear();
    else if (lua_isnoneornil(L, 2))
        c.state.schema.ClearType(CheckName(L, 1));
    else
        c.state.schema.ClearField(CheckName(L, 1), CheckName(L, 2));
    return 0;
}

int Encode(lua_State* L) {
    lua_settop(L, 3);
    Current c(L);
    const Type& type = CheckMessage(L, c, 1);
    Buffer* target = lua_isnoneornil(L, 3) ? nullptr : ToBuffer(L, 3);
    if (!lua_isnoneornil(L, 3) && !target) luaL_argerror(L, 3, "pb.buffer expected");
    SchemaUse use(c.state.schema);
    WireWriter writer = c.state.TakeWriter();
    Encoder(L, c.state, c.env, writer).Message(type, 2);
    if (target) {
        // The output is appended only after the whole message is encoded, so an error raised on
        // the way leaves the script's buffer as it was. The same buffer is then returned in place
        // of a string.
        target->bytes += writer.View();
        lua_pushvalue(L, 3);
    } else {
        lua_pushlstring(L, writer.View().data(), writer.Size());
    }
    c.state.GiveBack(std::move(writer));
    return 1;
}

// The bytes to decode; copied when hooks may run and change a slice or buffer under the decoder.
std::string_view DecodeInput(lua_State* L, int index, const Options& options, std::string& copy) {
    // A Lua string cannot change and stays in its argument slot, so a view of it is enough. `copy`
    // belongs to the caller because the returned view may point into it, and must live until
    // decoding ends.
    std::string_view bytes = OptData(L, index);
    if (options.hooks && lua_type(L, index) != LUA_TSTRING) {
        copy.assign(bytes);
        bytes = copy;
    }
    return bytes;
}

int Decode(lua_State* L) {
    lua_settop(L, 3);
    Current c(L);
    const Type& type = CheckMessage(L, c, 1);
    std::string copy;
    std::string_view bytes = DecodeInput(L, 2, c.state.options, copy);
    int into = 0;
    // With a table as argument 3 the message is decoded into it; 0 tells the decoder that there is
    // none.
    if (!lua_isnoneornil(L, 3)) {
        luaL_checktype(L, 3, LUA_TTABLE);
        into = 3;
    }
    SchemaUse use(c.state.schema);
    Decoder(L, c.state, c.env).Message(type, bytes, into);
    return 1;
}

int Pack(lua_State* L) {
    // Counted before Current pushes its two values, which would otherwise be taken for field
    // values.
    int arguments = lua_gettop(L);
    Current c(L);
    const Type& type = CheckMessage(L, c, 1);
    SchemaUse use(c.state.schema);
    WireWriter writer = c.state.TakeWriter();
    Encoder encoder(L, c.state, c.env, writer);
    // Argument i holds the value of field i - 2 in number order. For a message with fields 1 and
    // 5, argument 2 goes to field 1 and argument 3 to field 5. Nil arguments are skipped, and
    // those beyond the last field are ignored.
    for (int i = 2; i <= arguments && i - 2 < static_cast<int>(type.byNumber.size()); ++i)
        if (!lua_isnil(L, i)) encoder.Field(*type.byNumber[static_cast<size_t>(i - 2)], i);
    lua_pushlstring(L, writer.View().data(), writer.Size());
    c.state.GiveBack(std::move(writer));
    return 1;
}

// pb.unpack(type, data): every field in number order; pb.unpack(type, data, name, ...): the named ones.
int Unpack(lua_State* L) {
    int arguments = lua_gettop(L);
    Current c(L);
    const Type& type = CheckMessage(L, c, 1);
    std::string copy;
    std::string_view bytes = DecodeInput(L, 2, c.state.options, copy);
    SchemaUse use(c.state.schema);
    Decoder decoder(L, c.state, c.env);
    if (arguments <= 2) return decoder.Fields(type, bytes);
    decoder.Message(type, bytes, 0);
    int table = lua_gettop(L);
    // One result is pushed per requested name, so the stack must have room for them. Five
    // arguments ask for three names and give three results. lua_rawget sees only what the decoded
    // table itself holds, not what a metatable would supply.
    luaL_checkstack(L, arguments, "too many fields");
    for (int i = 3; i <= arguments; ++i) {
        lua_pushvalue(L, i);
        lua_rawget(L, table);
    }
    return arguments - 2;
}

// Iterator of pb.types(): upvalue 1 the state, 2 the position.
int NextType(lua_State* L) {
    // The position is kept in the closure, so each call of pb.types() walks on its own. Returning
    // nothing gives the for loop a nil, which ends it.
    auto* state = static_cast<State*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto next = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)));
    const auto& types = state->schema.Types();
    if (next >= types.size()) return 0;
    lua_pushinteger(L, static_cast<lua_Integer>(next + 1));
    lua_replace(L, lua_upvalueindex(2));
    return PushTypeInfo(L, *types[next]);
}

int Types(lua_State* L) {
    Current c(L);
    // Keeping the state as an upvalue stops it from being collected during the walk, and the walk
    // stays with it even if pb.state switches to another.
    lua_pushvalue(L, c.index);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, NextType, 2);
    return 1;
}

int TypeInfo(lua_State* L) {
    Current c(L);
    const Type* type = c.state.schema.Find(CheckName(L, 1));
    if (!type) {
        lua_pushnil(L);
        return 1;
    }
    return PushTypeInfo(L, *type);
}

// name, number, type, default, label, oneof name, oneof index.
int PushFieldInfo(lua_State* L, const Current& c, const Type& owner, const Field& field) {
    lua_pushlstring(L, field.name.data(), field.name.size());
    lua_pushinteger(L, field.number);
    // A scalar shows its own type name, a resolved reference the full name of its type, and an
    // unresolved one the name stored in the field.
    const Type* sub = c.state.schema.Resolve(field);
    if (const char* scalar = FieldTypeName(field.type))
        lua_pushstring(L, scalar);
    else if (sub)
        lua_pushlstring(L, sub->name.data(), sub->name.size());
    else
        lua_pushlstring(L, field.typeName.data(), field.typeName.size());
    if (field.hasDefault)
        Decoder(L, c.state, c.env).PushDefault(field);
    else
        lua_pushnil(L);
    // Three labels, as scripts know them: a required field is "optional" too.
    lua_pushstring(L, field.Repeated() ? (field.packed && IsPackable(field.type) ? "packed" : "repeated") : "optional");
    // A negative index means the field is in no oneof. Two nils are pushed then, so that there are
    // always seven results.
    if (field.oneof >= 0) {
        const std::string& oneof = owner.oneofs[static_cast<size_t>(field.oneof)];
        lua_pushlstring(L, oneof.data(), oneof.size());
        lua_pushinteger(L, field.oneof);
    } else {
        lua_pushnil(L);
        lua_pushnil(L);
    }
    return 7;
}

// Iterator of pb.fields(): upvalue 1 the type name, 2 the position.
int NextField(lua_State* L) {
    // The type is looked up by name in the current state at each step, so no pointer is kept
    // between steps. If the type has been cleared meanwhile, the loop simply ends.
    Current c(L);
    const Type* type = c.state.schema.Find(lua_tostring(L, lua_upvalueindex(1)));
    auto next = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)));
    if (!type || next >= type->byNumber.size()) return 0;
    lua_pushinteger(L, static_cast<lua_Integer>(next + 1));
    lua_replace(L, lua_upvalueindex(2));
    return PushFieldInfo(L, c, *type, *type->byNumber[next]);
}

int Fields(lua_State* L) {
    Current c(L);
    const Type& type = CheckMessage(L, c, 1);
    lua_pushlstring(L, type.name.data(), type.name.size());
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, NextField, 2);
    return 1;
}

int FieldInfo(lua_State* L) {
    Current c(L);
    const Type& type = CheckMessage(L, c, 1);
    // Only a real number selects by field number; the string "3" is looked up as a name.
    const Field* field = lua_type(L, 2) == LUA_TNUMBER ? type.FieldByNumber(static_cast<uint32_t>(lua_tointeger(L, 2)))
                                                       : type.FieldByName(CheckName(L, 2));
    if (!field) {
        lua_pushnil(L);
        return 1;
    }
    return PushFieldInfo(L, c, type, *field);
}

int TypeFormat(lua_State* L) {
    // Indexed directly by the FieldType value, so the order must follow that enum. A zero entry
    // marks a type without a format letter and leads to the error below.
    static const char formats[] = {0, 'F', 'f', 'I', 'U', 'i', 'X', 'x', 'b', 't',
                                   0, 's', 's', 'u', 'v', 'y', 'Y', 'j', 'J'};
    std::string_view name = CheckName(L, 1);
    FieldType type = FieldTypeByName(name);
    // The schema is asked only when the name is no built-in field type. Map types found there
    // count as messages.
    if (type == kTypeUnknown) {
        Current c(L);
        if (const Type* found = c.state.schema.Find(name)) type = found->kind == Kind::Enum ? kEnum : kMessage;
    }
    if (type == kTypeUnknown || !formats[type]) return luaL_error(L, "unknown field type '%s'", name.data());
    char format = formats[type];
    lua_pushlstring(L, &format, 1);
    return 1;
}

int EnumValueOf(lua_State* L) {
    Current c(L);
    std::string_view name = CheckName(L, 1);
    const Type* type = c.state.schema.Find(name);
    if (!type || type->kind != Kind::Enum) return luaL_error(L, "unknown enum type '%s'", name.data());
    if (lua_type(L, 2) == LUA_TNUMBER) {
        lua_Number number = lua_tonumber(L, 2);
        // The cast back and forth rejects fractions: 1.5 becomes 1, which differs from 1.5, so the
        // answer is nil and not the name of value 1.
        const EnumValue* value =
            number == static_cast<int32_t>(number) ? type->ValueByNumber(static_cast<int32_t>(number)) : nullptr;
        value ? lua_pushlstring(L, value->name.data(), value->name.size()) : lua_pushnil(L);
    } else {
        const EnumValue* value = type->ValueByName(CheckName(L, 2));
        value ? lua_pushinteger(L, value->number) : lua_pushnil(L);
    }
    return 1;
}

// Swaps the reference with argument 2 when given (nil clears), else pushes its value.
int GetOrSet(lua_State* L, const Current& c, bool setting, int& ref) {
    // A reference of 0 stands for nothing set and reads as nil. `ref` is the stored field itself,
    // so a swap updates the state or type in place.
    if (!setting) {
        ref ? lua_rawgeti(L, c.env, ref) : lua_pushnil(L);
        return 1;
    }
    lua_pushvalue(L, 2);
    c.state.Swap(L, c.env, ref);
    return 1;
}

int Defaults(lua_State* L) {
    // Must be read before lua_settop fills the missing slots with nil. It tells pb.defaults(name),
    // which reads, from pb.defaults(name, nil), which clears.
    bool setting = lua_gettop(L) >= 2;
    lua_settop(L, 2);
    Current c(L);
    std::string_view name = CheckName(L, 1);
    if (setting && !lua_isnil(L, 2)) luaL_checktype(L, 2, LUA_TTABLE);
    // These two names are tested before the schema lookup and reach the state's array and map
    // metatables instead of a type's defaults.
    if (name == "*array") return GetOrSet(L, c, setting, c.state.arrayMeta);
    if (name == "*map") return GetOrSet(L, c, setting, c.state.mapMeta);
    const Type& type = CheckMessage(L, c, 1);
    if (setting) return GetOrSet(L, c, setting, type.defaults);
    SchemaUse use(c.state.schema);
    Decoder(L, c.state, c.env).PushDefaults(type);
    return 1;
}

// Encode hooks may be set on any type in the schema, enums included; decode hooks are refused for
// enums. Reading and clearing work as in Defaults, by whether argument 2 was given.
int SetHook(lua_State* L, bool encode) {
    bool setting = lua_gettop(L) >= 2;
    lua_settop(L, 2);
    Current c(L);
    const Type& type = encode ? CheckType(L, c, 1) : CheckMessage(L, c, 1);
    if (setting && !lua_isnil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
    return GetOrSet(L, c, setting, encode ? type.encodeHook : type.decodeHook);
}

int Hook(lua_State* L) { return SetHook(L, false); }
int EncodeHook(lua_State* L) { return SetHook(L, true); }

int Option(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    Current c(L);
    if (!c.state.options.Set(name)) return luaL_error(L, "invalid option '%s'", name);
    return 0;
}

int StateSwitch(lua_State* L) {
    if (lua_gettop(L) == 0) {
        State::Push(L);
        return 1;
    }
    // The old state is pushed before the switch, so the caller gets back the one being replaced
    // and can restore it later.
    State::PushCurrentOrNil(L);
    State::SetCurrent(L, 1);
    return 1;
}

int ToHexString(lua_State* L) {
    std::string hex = ToHex(CheckData(L, 1));
    lua_pushlstring(L, hex.data(), hex.size());
    return 1;
}

// `_LOADED` in the registry is the table scripts know as package.loaded, so require finds these
// modules without searching for files. `open` is called directly on the same stack and must leave
// exactly its module table on top, which lua_setfield then takes.
void SetLoaded(lua_State* L, const char* name, lua_CFunction open) {
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    open(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

} // namespace

// The four submodules are entered in package.loaded here, while the pb table itself is only
// returned to the caller. With a null name, luaL_register fills the table on top of the stack and
// creates no global.
int OpenPb(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"load", Load},        {"loadfile", LoadFile}, {"clear", Clear},       {"encode", Encode},
        {"decode", Decode},    {"pack", Pack},         {"unpack", Unpack},     {"types", Types},
        {"type", TypeInfo},    {"fields", Fields},     {"field", FieldInfo},   {"typefmt", TypeFormat},
        {"enum", EnumValueOf}, {"defaults", Defaults}, {"hook", Hook},         {"encode_hook", EncodeHook},
        {"option", Option},    {"state", StateSwitch}, {"tohex", ToHexString}, {nullptr, nullptr},
    };
    State::Register(L);
    SetLoaded(L, "pb.slice", OpenSlice);
    SetLoaded(L, "pb.buffer", OpenBuffer);
    SetLoaded(L, "pb.conv", OpenConv);
    SetLoaded(L, "pb.io", OpenIo);
    lua_newtable(L);
    luaL_register(L, nullptr, functions);
    return 1;
}

} // namespace halvor
