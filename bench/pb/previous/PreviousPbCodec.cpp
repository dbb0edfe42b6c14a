/*
 * Converts between Lua tables and protobuf messages through reflection, so it works for any
 * message type known only at run time. Encoding walks the fields of the descriptor, looks each up
 * in the table and stores the checked value; decoding walks the fields that are set and builds a
 * table. Nested messages make both directions recurse. Bad input is reported by throwing
 * std::runtime_error, for values with the full name of the field. The helpers that read a value
 * expect an absolute stack index, because some of them push values before they use it.
 */
#include "pb/previous/PreviousPbCodec.h"

#include <google/protobuf/stubs/common.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace halvor::previous {
namespace {

namespace gp = google::protobuf;
using Cpp = gp::FieldDescriptor::CppType;

// The outermost message has depth 0, so 100 levels below it are accepted and the next one is
// refused.
constexpr int kMaxDepth = 100;                    // also stops tables that contain themselves
constexpr int64_t kExactLimit = int64_t{1} << 53; // every integer up to 2^53 is exact in a double
constexpr int kLuaTypeCdata = 10;                 // LuaJIT's type tag of FFI values

// Does not return, which lets callers use it in a branch without supplying a value.
[[noreturn]] void Fail(const gp::FieldDescriptor* field, const std::string& what) {
    throw std::runtime_error("field '" + field->full_name() + "': " + what);
}

std::string Got(lua_State* L, int index) { return std::string(", got ") + luaL_typename(L, index); }

// Integral value of a number, a decimal string or a LuaJIT int64/uint64 cdata, range-checked for T.
template <class T> T ToInteger(lua_State* L, int index, const gp::FieldDescriptor* field) {
    int type = lua_type(L, index);
    if (type == LUA_TNUMBER) {
        double value = lua_tonumber(L, index);
        // The exclusive upper bound, computed so that it is exact as a double. For int32_t it is 2
        // * 1073741824 = 2147483648. The maximum of int64_t has no exact double and would round up
        // to 2^63, so comparing with "<=" against it would let 2^63 through.
        constexpr double upper = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
        constexpr double lower = static_cast<double>(std::numeric_limits<T>::lowest());
        // NaN is caught here too, as it differs from everything, itself included. Infinity passes
        // this test and fails the next.
        if (value != std::trunc(value)) Fail(field, "integer expected, got a fraction");
        // Must come before the cast, because converting a double outside the range of T is
        // undefined behaviour.
        if (!(value >= lower && value < upper)) Fail(field, "integer out of range");
        return static_cast<T>(value);
    }
    std::string text;
    if (type == LUA_TSTRING) {
        text = lua_tostring(L, index);
    } else if (type == kLuaTypeCdata) {
        lua_getglobal(L, "tostring");
        lua_pushvalue(L, index);
        lua_call(L, 1, 1);
        // The text is copied before the pop, as the Lua string may be collected once it has left
        // the stack.
        text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        for (const char* suffix : {"ULL", "LL"})
            if (text.size() > 3 && text.ends_with(suffix)) {
                text.resize(text.size() - std::char_traits<char>::length(suffix));
                break;
            }
    } else {
        Fail(field, "integer expected" + Got(L, index));
    }
    T value{};
    // Takes plain decimal digits, with a minus sign only for signed types. Leading spaces and a
    // plus sign are refused, and the end check below rejects leftovers: "12x" stops at the x and
    // fails.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) Fail(field, "integer out of range");
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        Fail(field, "integer expected, got \"" + text + "\"");
    return value;
}

// 64-bit values: a number when exact, else the decimal text.
template <class T> void PushInteger64(lua_State* L, T value) {
    // For example, 9007199254740992 is pushed as a number and 9007199254740993 as a string, since
    // a double would round the latter. ToInteger accepts that string, so the value survives a
    // round trip.
    bool exact = std::is_signed_v<T>
                     ? (static_cast<int64_t>(value) >= -kExactLimit && static_cast<int64_t>(value) <= kExactLimit)
                     : static_cast<uint64_t>(value) <= static_cast<uint64_t>(kExactLimit);
    if (exact) {
        lua_pushnumber(L, static_cast<double>(value));
    } else {
        std::string text = std::to_string(value);
        lua_pushlstring(L, text.data(), text.size());
    }
}

// Accepts a name or a number, which covers both forms the decoder produces.
int EnumNumber(lua_State* L, int index, const gp::FieldDescriptor* field) {
    const gp::EnumDescriptor* type = field->enum_type();
    if (lua_type(L, index) == LUA_TSTRING) {
        const gp::EnumValueDescriptor* value = type->FindValueByName(lua_tostring(L, index));
        if (!value) Fail(field, std::string("unknown value '") + lua_tostring(L, index) + "' of " + type->full_name());
        return value->number();
    }
    if (lua_type(L, index) != LUA_TNUMBER) Fail(field, "enum name or number expected" + Got(L, index));
    // Goes through ToInteger, so fractions and values beyond 32 bits are refused before the enum
    // is consulted.
    int number = ToInteger<int32_t>(L, index, field);
    // Open (proto3) enums keep unknown numbers; closed ones have no place for them.
    if (!type->FindValueByNumber(number) && type->file()->syntax() != gp::FileDescriptor::SYNTAX_PROTO3)
        Fail(field, "unknown number " + std::to_string(number) + " of " + type->full_name());
    return number;
}

std::string ToBytes(lua_State* L, int index, const gp::FieldDescriptor* field) {
    // Tests the exact type, so a number is not quietly taken as text. lua_tolstring would also
    // turn a number into a string in place on the stack.
    if (lua_type(L, index) != LUA_TSTRING) Fail(field, "string expected" + Got(L, index));
    size_t length = 0;
    const char* data = lua_tolstring(L, index, &length);
    // Proto3 text fields must be UTF-8: the decoder rejects anything else, so catch it while encoding.
    if (field->type() == gp::FieldDescriptor::TYPE_STRING &&
        field->file()->syntax() == gp::FileDescriptor::SYNTAX_PROTO3 &&
        !gp::internal::IsStructurallyValidUTF8(data, static_cast<int>(length)))
        Fail(field, "text is not valid UTF-8 (bytes fields take any bytes)");
    return std::string(data, length);
}

bool ToBool(lua_State* L, int index, const gp::FieldDescriptor* field) {
    // No truthiness: 0, "" or "false" is an error here, although Lua itself treats all three as
    // true.
    if (lua_type(L, index) != LUA_TBOOLEAN) Fail(field, "boolean expected" + Got(L, index));
    return lua_toboolean(L, index) != 0;
}

// Numeric strings are refused here, unlike in ToInteger, because a double needs no text form to
// stay exact.
double ToNumber(lua_State* L, int index, const gp::FieldDescriptor* field) {
    if (lua_type(L, index) != LUA_TNUMBER) Fail(field, "number expected" + Got(L, index));
    return lua_tonumber(L, index);
}

// Declared early because StoreValue and FillMessage call each other for nested messages.
void FillMessage(lua_State* L, int index, gp::Message& message, int depth);

// Sets a singular field, or appends to a repeated one, from the value at index.
void StoreValue(lua_State* L, int index, gp::Message& message, const gp::FieldDescriptor* field, int depth) {
    const gp::Reflection* r = message.GetReflection();
    // The key and value fields of a map entry are singular, so FillMap gets the setting branch
    // through this same function.
    bool add = field->is_repeated();
    switch (field->cpp_type()) {
    case Cpp::CPPTYPE_INT32: {
        auto v = ToInteger<int32_t>(L, index, field);
        add ? r->AddInt32(&message, field, v) : r->SetInt32(&message, field, v);
        break;
    }
    case Cpp::CPPTYPE_INT64: {
        auto v = ToInteger<int64_t>(L, index, field);
        add ? r->AddInt64(&message, field, v) : r->SetInt64(&message, field, v);
        break;
    }
    case Cpp::CPPTYPE_UINT32: {
        auto v = ToInteger<uint32_t>(L, index, field);
        add ? r->AddUInt32(&message, field, v) : r->SetUInt32(&message, field, v);
        break;
    }
    case Cpp::CPPTYPE_UINT64: {
        auto v = ToInteger<uint64_t>(L, index, field);
        add ? r->AddUInt64(&message, field, v) : r->SetUInt64(&message, field, v);
        break;
    }
    case Cpp::CPPTYPE_DOUBLE: {
        double v = ToNumber(L, index, field);
        add ? r->AddDouble(&message, field, v) : r->SetDouble(&message, field, v);
        break;
    }
    case Cpp::CPPTYPE_FLOAT: {
        // The value is rounded to float precision, so 0.1 decodes as about 0.10000000149.
        auto v = static_cast<float>(ToNumber(L, index, field));
        add ? r->AddFloat(&message, field, v) : r->SetFloat(&message, field, v);
        break;
    }
    case Cpp::CPPTYPE_BOOL: {
        bool v = ToBool(L, index, field);
        add ? r->AddBool(&message, field, v) : r->SetBool(&message, field, v);
        break;
    }
    case Cpp::CPPTYPE_ENUM: {
        int v = EnumNumber(L, index, field);
        add ? r->AddEnumValue(&message, field, v) : r->SetEnumValue(&message, field, v);
        break;
    }
    case Cpp::CPPTYPE_STRING: {
        std::string v = ToBytes(L, index, field);
        add ? r->AddString(&message, field, std::move(v)) : r->SetString(&message, field, std::move(v));
        break;
    }
    case Cpp::CPPTYPE_MESSAGE: {
        if (!lua_istable(L, index)) Fail(field, "table expected" + Got(L, index));
        // The parent message owns the child, which is filled in place. The child is created even
        // when the table is empty, so an empty table still marks the field as present.
        gp::Message* child = add ? r->AddMessage(&message, field) : r->MutableMessage(&message, field);
        FillMessage(L, index, *child, depth + 1);
        break;
    }
    }
}

// Protobuf reflection presents a map as a repeated field of entry messages with a key and a value,
// so each pair of the table becomes one added entry.
void FillMap(lua_State* L, int index, gp::Message& message, const gp::FieldDescriptor* field, int depth) {
    const gp::Descriptor* entryType = field->message_type();
    const gp::FieldDescriptor* keyField = entryType->map_key();
    const gp::FieldDescriptor* valueField = entryType->map_value();
    lua_pushnil(L);
    while (lua_next(L, index)) {
        // After lua_next the key lies at top - 1 and the value at top.
        int top = lua_gettop(L);
        gp::Message* entry = message.GetReflection()->AddMessage(&message, field);
        // Keys of integer maps may come as numbers or decimal strings (64-bit keys); lua_next
        // must see the key unchanged, so it is converted from a copy.
        lua_pushvalue(L, top - 1);
        StoreValue(L, top + 1, *entry, keyField, depth);
        StoreValue(L, top, *entry, valueField, depth);
        // Drops the value and the copy of the key but leaves the key itself, from which lua_next
        // continues.
        lua_settop(L, top - 1);
    }
}

// Loops over the fields of the type and not over the keys of the table, so keys that name no field
// are ignored without an error.
void FillMessage(lua_State* L, int index, gp::Message& message, int depth) {
    if (depth > kMaxDepth) throw std::runtime_error("message nesting too deep in " + message.GetTypeName());
    // Reserves room for the few values one level pushes; each nested message asks again for its
    // own.
    if (!lua_checkstack(L, 8)) throw std::runtime_error("Lua stack overflow");
    // A negative index would point elsewhere after the first push. With five values on the stack,
    // -1 becomes 5.
    index = index < 0 ? lua_gettop(L) + index + 1 : index;
    const gp::Descriptor* type = message.GetDescriptor();
    std::vector<std::pair<const gp::OneofDescriptor*, const gp::FieldDescriptor*>> oneofsSet;
    for (int i = 0; i < type->field_count(); ++i) {
        const gp::FieldDescriptor* field = type->field(i);
        lua_pushstring(L, field->name().c_str());
        // Replaces the name with the field's value. The raw access does not run metamethods, so
        // values supplied through __index are not seen.
        lua_rawget(L, index);
        // A missing key leaves the field unset. Only nil counts as missing, so an explicit false
        // or 0 is stored.
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        // Setting a second member of a oneof would silently clear the first, so two of them in one
        // table are reported as an error. The "real" variant leaves out the synthetic oneofs that
        // protobuf creates for optional proto3 fields.
        if (const gp::OneofDescriptor* oneof = field->real_containing_oneof()) {
            for (const auto& [o, other] : oneofsSet)
                if (o == oneof) Fail(field, "oneof '" + oneof->name() + "' already has '" + other->name() + "' set");
            oneofsSet.emplace_back(oneof, field);
        }
        int value = lua_gettop(L);
        if (field->is_map()) {
            if (!lua_istable(L, value)) Fail(field, "table expected" + Got(L, value));
            FillMap(L, value, message, field, depth);
        } else if (field->is_repeated()) {
            if (!lua_istable(L, value)) Fail(field, "table expected" + Got(L, value));
            // Elements are read from 1 up to the raw length. A nil inside that range reaches
            // StoreValue and fails its type check; it is not skipped.
            size_t count = lua_objlen(L, value);
            for (size_t n = 1; n <= count; ++n) {
                lua_rawgeti(L, value, static_cast<int>(n));
                StoreValue(L, lua_gettop(L), message, field, depth);
                lua_pop(L, 1);
            }
        } else {
            StoreValue(L, value, message, field, depth);
        }
        // Removes the field's value, so every pass starts at the same stack height.
        lua_pop(L, 1);
    }
}

void PushMessage(lua_State* L, const gp::Message& message);

// Pushes exactly one value for a singular field, which the callers rely on when they store it in
// the table below. It also serves the key and the value of map entries.
void PushSingle(lua_State* L, const gp::Message& message, const gp::FieldDescriptor* field) {
    const gp::Reflection* r = message.GetReflection();
    switch (field->cpp_type()) {
    case Cpp::CPPTYPE_INT32: lua_pushnumber(L, r->GetInt32(message, field)); break;
    case Cpp::CPPTYPE_INT64: PushInteger64(L, r->GetInt64(message, field)); break;
    case Cpp::CPPTYPE_UINT32: lua_pushnumber(L, r->GetUInt32(message, field)); break;
    case Cpp::CPPTYPE_UINT64: PushInteger64(L, r->GetUInt64(message, field)); break;
    case Cpp::CPPTYPE_DOUBLE: lua_pushnumber(L, r->GetDouble(message, field)); break;
    case Cpp::CPPTYPE_FLOAT: lua_pushnumber(L, r->GetFloat(message, field)); break;
    case Cpp::CPPTYPE_BOOL: lua_pushboolean(L, r->GetBool(message, field)); break;
    case Cpp::CPPTYPE_ENUM: {
        int number = r->GetEnumValue(message, field);
        // A number without a name is pushed as it is, and EnumNumber takes it back when the enum
        // is open.
        if (const gp::EnumValueDescriptor* value = field->enum_type()->FindValueByNumber(number))
            lua_pushstring(L, value->name().c_str());
        else
            lua_pushnumber(L, number);
        break;
    }
    case Cpp::CPPTYPE_STRING: {
        // Reflection may build the string in here and return a reference to it, so it has to live
        // until Lua has made its own copy.
        std::string scratch;
        const std::string& bytes = r->GetStringReference(message, field, &scratch);
        lua_pushlstring(L, bytes.data(), bytes.size());
        break;
    }
    case Cpp::CPPTYPE_MESSAGE: PushMessage(L, r->GetMessage(message, field)); break;
    }
}

// The counterpart of PushSingle for element n, counted from 0. Reflection has separate getters for
// repeated fields, so the two functions need the same cases and should be changed together.
void PushRepeated(lua_State* L, const gp::Message& message, const gp::FieldDescriptor* field, int n) {
    const gp::Reflection* r = message.GetReflection();
    switch (field->cpp_type()) {
    case Cpp::CPPTYPE_INT32: lua_pushnumber(L, r->GetRepeatedInt32(message, field, n)); break;
    case Cpp::CPPTYPE_INT64: PushInteger64(L, r->GetRepeatedInt64(message, field, n)); break;
    case Cpp::CPPTYPE_UINT32: lua_pushnumber(L, r->GetRepeatedUInt32(message, field, n)); break;
    case Cpp::CPPTYPE_UINT64: PushInteger64(L, r->GetRepeatedUInt64(message, field, n)); break;
    case Cpp::CPPTYPE_DOUBLE: lua_pushnumber(L, r->GetRepeatedDouble(message, field, n)); break;
    case Cpp::CPPTYPE_FLOAT: lua_pushnumber(L, r->GetRepeatedFloat(message, field, n)); break;
    case Cpp::CPPTYPE_BOOL: lua_pushboolean(L, r->GetRepeatedBool(message, field, n)); break;
    case Cpp::CPPTYPE_ENUM: {
        int number = r->GetRepeatedEnumValue(message, field, n);
        if (const gp::EnumValueDescriptor* value = field->enum_type()->FindValueByNumber(number))
            lua_pushstring(L, value->name().c_str());
        else
            lua_pushnumber(L, number);
        break;
    }
    case Cpp::CPPTYPE_STRING: {
        std::string scratch;
        const std::string& bytes = r->GetRepeatedStringReference(message, field, n, &scratch);
        lua_pushlstring(L, bytes.data(), bytes.size());
        break;
    }
    case Cpp::CPPTYPE_MESSAGE: PushMessage(L, r->GetRepeatedMessage(message, field, n)); break;
    }
}

void PushMessage(lua_State* L, const gp::Message& message) {
    if (!lua_checkstack(L, 8)) throw std::runtime_error("Lua stack overflow");
    const gp::Reflection* r = message.GetReflection();
    std::vector<const gp::FieldDescriptor*> fields;
    // Lists only what is set: empty lists and maps, and proto3 fields without presence that hold
    // their default, do not appear. A script sees nil for them.
    r->ListFields(message, &fields);
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    for (const gp::FieldDescriptor* field : fields) {
        if (field->is_map()) {
            int count = r->FieldSize(message, field);
            lua_createtable(L, 0, count);
            for (int n = 0; n < count; ++n) {
                const gp::Message& entry = r->GetRepeatedMessage(message, field, n);
                const gp::Descriptor* entryType = entry.GetDescriptor();
                PushSingle(L, entry, entryType->map_key());
                PushSingle(L, entry, entryType->map_value());
                // Stores the pair in the table beneath and pops both. If a key occurs twice, the
                // later entry wins.
                lua_rawset(L, -3);
            }
        } else if (field->is_repeated()) {
            int count = r->FieldSize(message, field);
            lua_createtable(L, count, 0);
            for (int n = 0; n < count; ++n) {
                PushRepeated(L, message, field, n);
                // Protobuf counts elements from 0 and Lua from 1.
                lua_rawseti(L, -2, n + 1);
            }
        } else {
            PushSingle(L, message, field);
        }
        // Pops the value that one of the branches above left on the stack, with the message's
        // table beneath it.
        lua_setfield(L, -2, field->name().c_str());
        // Adds a key named after the oneof that holds the name of its set member. If the oneof
        // "payload" has "text" set, the table gets payload = 'text'. FillMessage looks only for
        // field names, so this extra key does not disturb encoding the table again.
        if (const gp::OneofDescriptor* oneof = field->real_containing_oneof()) {
            lua_pushstring(L, field->name().c_str());
            lua_setfield(L, -2, oneof->name().c_str());
        }
    }
}

} // namespace

// Adds to the message without clearing it first, so repeated fields are appended to what it
// already holds. The outermost value belongs to no field, hence the error names the message type
// instead.
void PbCodec::FromLua(lua_State* L, int index, gp::Message& message) {
    if (!lua_istable(L, index))
        throw std::runtime_error(message.GetTypeName() + ": table expected, got " + luaL_typename(L, index));
    FillMessage(L, index, message, 0);
}

// Leaves one new table on top of the stack.
void PbCodec::ToLua(lua_State* L, const gp::Message& message) { PushMessage(L, message); }

} // namespace halvor::previous
