/*
 * Turns Lua values into protobuf wire bytes by walking the schema and the Lua stack together.
 * Message applies the encode hook and hands the resulting table to Body, which matches keys to
 * fields. Field then picks a single element, a repeated run, a packed run or a map, and nested
 * messages come back into Message. Scalars pass through Convert, which checks the Lua value and
 * builds a Raw, and then Emit, which writes it. Stack indexes passed between these methods must be
 * absolute, because hooks and lookups push values on top while an index is in use.
 */
#include "script/pb/PbEncoder.h"

#include <bit>

namespace halvor::pb {
namespace {

constexpr int kMaxDepth = 100; // also stops tables that contain themselves
// Types with up to this many oneofs are tracked in an array on the C++ stack, which spares a heap
// allocation for each message.
constexpr int kInlineOneofs = 8;

} // namespace

// luaL_error leaves by raising the Lua error and does not come back, but its declaration returns
// int; the builtin lets this function keep its noreturn promise.
void Encoder::Fail(const pb::Field& field, const std::string& what) {
    luaL_error(L_, "field '%s': %s", field.fullName.c_str(), what.c_str());
    __builtin_unreachable();
}

// Callers with a local copy of field.type read it again after this call, because resolving can
// settle a type that was still unknown.
const Type* Encoder::SubType(const pb::Field& field) {
    const Type* sub = state_.schema.Resolve(field);
    if (!sub) Fail(field, "type '" + field.typeName + "' is not loaded");
    return sub;
}

// Gives the value as a 64-bit pattern, with signed values sign-extended: Int32 -1 comes back as
// 0xFFFFFFFFFFFFFFFF. Numbers that fail the quick test, such as fractions or values out of range,
// and values of other Lua types go on to ReadInteger, whose message becomes the field error.
uint64_t Encoder::Integer(const pb::Field& field, int index, IntRange range) {
    if (lua_type(L_, index) == LUA_TNUMBER) { // the common case, before the general reader
        double v = lua_tonumber(L_, index);
        switch (range) {
        case IntRange::Int32:
            // The bounds are tested before the cast because converting an out-of-range double to
            // an integer is undefined in C++. Comparing the cast back rejects fractions: 1.5
            // becomes 1, which differs. NaN fails the first comparison.
            if (v >= -2147483648.0 && v < 2147483648.0 && static_cast<int32_t>(v) == v)
                return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(v)));
            break;
        case IntRange::UInt32:
            if (v >= 0 && v < 4294967296.0 && static_cast<uint32_t>(v) == v) return static_cast<uint32_t>(v);
            break;
        case IntRange::Int64:
            // The upper bound is strict because 2^63 is exact as a double, while 2^63 - 1 is not
            // and would round up to it.
            if (v >= -9223372036854775808.0 && v < 9223372036854775808.0 && static_cast<int64_t>(v) == v)
                return static_cast<uint64_t>(static_cast<int64_t>(v));
            break;
        case IntRange::UInt64:
            if (v >= 0 && v < 18446744073709551616.0 && static_cast<uint64_t>(v) == v) return static_cast<uint64_t>(v);
            break;
        }
    }
    uint64_t value = 0;
    std::string error;
    if (!ReadInteger(L_, index, range, value, error)) Fail(field, error);
    return value;
}

// Calls the hook with the value and returns the index of what to encode. A nil result keeps the
// original; any other result stays on the stack at the returned index, so the caller must restore
// the stack top once it is done with it.
int Encoder::Hooked(const Type& type, int index) {
    if (!state_.options.encodeHooks || !type.encodeHook) return index;
    lua_rawgeti(L_, env_, type.encodeHook);
    lua_pushvalue(L_, index);
    lua_call(L_, 1, 1);
    if (lua_isnil(L_, -1)) {
        lua_pop(L_, 1);
        return index;
    }
    return lua_gettop(L_);
}

// Balances both the stack and the depth count, so callers can go on using their own indexes
// afterwards. The table check comes after the hook, since a hook may turn another kind of value
// into a table. Messages print the type name without its first character.
void Encoder::Message(const Type& type, int index) {
    if (++depth_ > kMaxDepth) luaL_error(L_, "message nesting too deep in %s", type.name.c_str() + 1);
    // Lua guarantees a C function only 20 free slots, and each nesting level keeps some in use, so
    // every level reserves its own.
    if (!lua_checkstack(L_, 16)) luaL_error(L_, "Lua stack overflow");
    int top = lua_gettop(L_);
    index = Hooked(type, index);
    if (!lua_istable(L_, index))
        luaL_error(L_, "%s: table expected, got %s", type.name.c_str() + 1, luaL_typename(L_, index));
    Body(type, index);
    lua_settop(L_, top);
    --depth_;
}

// Works in one of two ways. With encodeOrder the fields are written in the order of byNumber, and
// a second pass only looks for unknown keys. Otherwise one pass writes fields as lua_next meets
// them, an order Lua leaves unspecified.
void Encoder::Body(const Type& type, int index) {
    // The member of each oneof met so far: two members of one oneof are a mistake in the table.
    const pb::Field* inlineSet[kInlineOneofs] = {};
    std::vector<const pb::Field*> manySet;
    const pb::Field** oneofSet = inlineSet;
    if (type.oneofs.size() > kInlineOneofs) {
        manySet.assign(type.oneofs.size(), nullptr);
        oneofSet = manySet.data();
    }
    // A oneof member counts as set because its key is present, before its value is looked at, so a
    // zero or empty member still conflicts with another one.
    auto encode = [&](const pb::Field& field, int value) {
        if (field.oneof >= 0) {
            if (const pb::Field* other = oneofSet[field.oneof])
                luaL_error(L_, "field '%s': oneof '%s' already has '%s' set", field.fullName.c_str(),
                           type.oneofs[field.oneof].c_str(), other->name.c_str());
            oneofSet[field.oneof] = &field;
        }
        Field(field, value);
    };
    auto unknown = [&](int key) {
        if (lua_type(L_, key) == LUA_TSTRING)
            luaL_error(L_, "unknown field '%s' of %s", lua_tostring(L_, key), type.name.c_str() + 1);
        luaL_error(L_, "unknown field (a %s key) of %s", luaL_typename(L_, key), type.name.c_str() + 1);
    };
    int top = lua_gettop(L_);
    if (state_.options.encodeOrder) {
        for (size_t i = 0; i < type.byNumber.size(); ++i) {
            const pb::Field& field = *type.byNumber[i];
            // The field name is pushed from the environment table, and lua_rawget replaces it with
            // the field's value, which therefore lands at top + 1.
            lua_rawgeti(L_, env_, field.nameRef);
            lua_rawget(L_, index);
            if (!lua_isnil(L_, -1)) encode(field, top + 1);
            lua_settop(L_, top);
        }
        lua_pushnil(L_);
        while (lua_next(L_, index)) {
            bool known = false;
            // The key type is tested first because lua_tostring changes a number key in place,
            // which would confuse the next lua_next.
            if (lua_type(L_, -2) == LUA_TSTRING) type.FieldByKey(lua_tostring(L_, -2), known);
            if (!known) unknown(top + 1);
            lua_pop(L_, 1);
        }
        return;
    }
    lua_pushnil(L_);
    while (lua_next(L_, index)) {
        // A key can be known and yet give no field; such a key is skipped silently, and only an
        // unknown one raises an error.
        bool known = false;
        const pb::Field* field =
            lua_type(L_, -2) == LUA_TSTRING ? type.FieldByKey(lua_tostring(L_, -2), known) : nullptr;
        if (field)
            encode(*field, top + 2);
        else if (!known)
            unknown(top + 1);
        // Drops the value and leaves the key on top, where lua_next expects it.
        lua_settop(L_, top + 1);
    }
}

// A declared type that names another type is resolved before anything is written, and the local
// copy of the type is refreshed from the field.
void Encoder::Field(const pb::Field& field, int index) {
    FieldType type = field.type;
    const Type* sub = nullptr;
    if (type == kTypeUnknown || type == kMessage || type == kEnum || type == kGroup) {
        sub = SubType(field);
        type = field.type;
    }
    if (!field.Repeated()) {
        // Zero values are left out only for single fields without presence while encodeDefaults is
        // off. An int32 of 0 then writes nothing, but with presence it writes its tag and a 0
        // byte.
        Element(field, type, sub, index, !field.presence && !state_.options.encodeDefaults);
        return;
    }
    if (!lua_istable(L_, index)) Fail(field, std::string("table expected, got ") + luaL_typename(L_, index));
    if (sub && sub->kind == Kind::Map && type == kMessage) {
        Map(field, *sub, index);
        return;
    }
    size_t count = lua_objlen(L_, index);
    // Returning before the packed branch keeps an empty list from writing a record of length zero.
    if (count == 0) return;
    if (field.packed && IsPackable(type)) {
        Packed(field, type, index, count);
        return;
    }
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L_, index, static_cast<int>(i));
        Element(field, type, sub, lua_gettop(L_), false);
        lua_pop(L_, 1);
    }
}

// skipZero concerns scalars only: an empty table for a message field still writes its tag and an
// empty body. A value that is not a table is let through when the type has an active encode hook,
// and Message checks what the hook returns.
void Encoder::Element(const pb::Field& field, FieldType type, const Type* sub, int index, bool skipZero) {
    if (type == kMessage || type == kGroup) {
        if (!lua_istable(L_, index) && !(state_.options.encodeHooks && sub->encodeHook))
            Fail(field, std::string("table expected, got ") + luaL_typename(L_, index));
        Nested(*sub, index, static_cast<uint32_t>(field.number), type == kGroup);
        return;
    }
    Raw raw = Convert(field, type, index);
    if (!(skipZero && raw.zero)) {
        out_.Tag(static_cast<uint32_t>(field.number), raw.wire);
        Emit(raw);
    }
}

// A group is closed by an end tag with the same number. Other messages carry a length in front,
// unknown until the body is written, so BeginLength and EndLength must enclose the body and nest
// as the messages do.
void Encoder::Nested(const Type& type, int index, uint32_t number, bool group) {
    if (group) {
        out_.Tag(number, kStartGroup);
        Message(type, index);
        out_.Tag(number, kEndGroup);
        return;
    }
    out_.Tag(number, kBytes);
    size_t start = out_.BeginLength();
    Message(type, index);
    out_.EndLength(start);
}

// Writes one tag and one length for the whole list, then bare values. An int32 list {1, 2, 300}
// has the four payload bytes 01 02 AC 02. Zeros are written too, since leaving one out would shift
// the later elements.
void Encoder::Packed(const pb::Field& field, FieldType type, int index, size_t count) {
    out_.Tag(static_cast<uint32_t>(field.number), kBytes);
    size_t start = out_.BeginLength();
    int value = lua_gettop(L_) + 1;
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L_, index, static_cast<int>(i));
        Emit(Convert(field, type, value));
        lua_pop(L_, 1);
    }
    out_.EndLength(start);
}

// Writes each pair as a small message of its own, with the key as field 1 and the value as field
// 2. Both types are resolved once, before the loop.
void Encoder::Map(const pb::Field& field, const Type& entry, int index) {
    const pb::Field& key = *entry.FieldByNumber(1);
    const pb::Field& value = *entry.FieldByNumber(2);
    FieldType keyType = key.type, valueType = value.type;
    const Type* valueSub = nullptr;
    if (valueType == kTypeUnknown || valueType == kMessage || valueType == kEnum || valueType == kGroup) {
        valueSub = SubType(value);
        valueType = value.type;
    }
    if (keyType == kTypeUnknown || keyType == kEnum) {
        SubType(key);
        keyType = key.type;
    }
    int top = lua_gettop(L_);
    lua_pushnil(L_);
    while (lua_next(L_, index)) {
        // Entries always carry both key and value, as other encoders write them.
        out_.Tag(static_cast<uint32_t>(field.number), kBytes);
        size_t start = out_.BeginLength();
        Element(key, keyType, nullptr, top + 1, false);
        Element(value, valueType, valueSub, top + 2, false);
        out_.EndLength(start);
        lua_settop(L_, top + 1);
    }
}

// Leaves the stack as it found it (an encode hook may push its result).
int32_t Encoder::EnumNumber(const pb::Field& field, const Type* type, int index) {
    int top = lua_gettop(L_);
    index = Hooked(*type, index);
    int32_t number;
    if (lua_type(L_, index) == LUA_TSTRING) {
        size_t length = 0;
        const char* name = lua_tolstring(L_, index, &length);
        const EnumValue* value = type->ValueByName({name, length});
        if (!value) Fail(field, "unknown value '" + std::string(name, length) + "' of " + (type->name.c_str() + 1));
        number = value->number;
    } else if (lua_type(L_, index) == LUA_TNUMBER) {
        number = static_cast<int32_t>(Integer(field, index, IntRange::Int32));
    } else {
        Fail(field, std::string("enum name or number expected, got ") + luaL_typename(L_, index));
    }
    // The name points into a string that may be a hook's result on the stack, so the lookup has to
    // be finished before the stack is cut back.
    lua_settop(L_, top);
    return number;
}

// Checks the Lua value and gives its wire type and bits without writing anything, which lets
// Element drop a zero before the tag goes out.
Encoder::Raw Encoder::Convert(const pb::Field& field, FieldType type, int index) {
    Raw raw{kVarint, 0, {}, false};
    double number = 0;
    switch (type) {
    case kInt32: raw.bits = Integer(field, index, IntRange::Int32); break;
    // ZigZag keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3.
    case kSInt32: raw.bits = ZigZag32(static_cast<int32_t>(Integer(field, index, IntRange::Int32))); break;
    case kUInt32: raw.bits = Integer(field, index, IntRange::UInt32); break;
    case kInt64: raw.bits = Integer(field, index, IntRange::Int64); break;
    case kSInt64: raw.bits = ZigZag(static_cast<int64_t>(Integer(field, index, IntRange::Int64))); break;
    case kUInt64: raw.bits = Integer(field, index, IntRange::UInt64); break;
    case kFixed32Type:
        raw.wire = kFixed32;
        raw.bits = Integer(field, index, IntRange::UInt32);
        break;
    case kSFixed32:
        raw.wire = kFixed32;
        // The cast drops the sign extension Integer added, so -1 becomes 0xFFFFFFFF.
        raw.bits = static_cast<uint32_t>(Integer(field, index, IntRange::Int32));
        break;
    case kFixed64Type:
        raw.wire = kFixed64;
        raw.bits = Integer(field, index, IntRange::UInt64);
        break;
    case kSFixed64:
        raw.wire = kFixed64;
        raw.bits = Integer(field, index, IntRange::Int64);
        break;
    case kBool:
        if (lua_type(L_, index) != LUA_TBOOLEAN)
            Fail(field, std::string("boolean expected, got ") + luaL_typename(L_, index));
        raw.bits = lua_toboolean(L_, index) ? 1 : 0;
        break;
    case kFloat:
    case kDouble:
        if (!ReadNumber(L_, index, number))
            Fail(field, std::string("number expected, got ") + luaL_typename(L_, index));
        if (type == kFloat) {
            raw.wire = kFixed32;
            raw.bits = std::bit_cast<uint32_t>(static_cast<float>(number));
        } else {
            raw.wire = kFixed64;
            raw.bits = std::bit_cast<uint64_t>(number);
        }
        break;
    // The number is sign-extended to 64 bits, so a negative enum value takes ten varint bytes.
    // field.sub is read directly here, which relies on the caller having resolved the field.
    case kEnum: raw.bits = static_cast<uint64_t>(static_cast<int64_t>(EnumNumber(field, field.sub, index))); break;
    case kString:
    case kBytesType: {
        if (lua_type(L_, index) != LUA_TSTRING)
            Fail(field, std::string("string expected, got ") + luaL_typename(L_, index));
        size_t length = 0;
        const char* data = lua_tolstring(L_, index, &length);
        raw.wire = kBytes;
        // The bytes are not copied: the Raw must be emitted while the Lua string is still on the
        // stack.
        raw.bytes = {data, length};
        raw.zero = length == 0;
        return raw;
    }
    default: Fail(field, "cannot encode this field type");
    }
    // The test is on the bits, so a float or double of -0.0 has its sign bit set, does not count
    // as zero and is written.
    raw.zero = raw.bits == 0;
    return raw;
}

void Encoder::Emit(const Raw& raw) {
    switch (raw.wire) {
    case kVarint: out_.Varint(raw.bits); break;
    case kFixed32: out_.Fixed32(static_cast<uint32_t>(raw.bits)); break;
    case kFixed64: out_.Fixed64(raw.bits); break;
    default: out_.Delimited(raw.bytes); break;
    }
}

} // namespace halvor::pb
