/*
 * Walks wire bytes and builds Lua tables from them on the Lua stack, guided by the schema. Message
 * makes or reuses a table and hands it to Body, which reads tags, gives known fields to Value and
 * skips the rest, then adds defaults, the metatable and the hook's result. Value goes back into
 * Message or Body for nested messages, so the walk is recursive and a shared depth counter bounds
 * it. Field names and metatables are fetched by reference from the table at env_, which must stay
 * at that stack index throughout.
 */
#include "script/pb/PbDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace halvor::pb {
namespace {

// Bounds the recursion of messages and groups together: level 100 still decodes and level 101
// raises.
constexpr int kMaxDepth = 100;

// Which fields of a message came on the wire, by their slot (a hook may add fields meanwhile).
class SeenFields {
public:
    // Slots below 64 are bits of one word, so slot 3 sets the value 8 and needs no allocation.
    // Higher slots go into a vector that grows on demand.
    void Set(size_t slot) {
        if (slot < 64) {
            few_ |= uint64_t{1} << slot;
            return;
        }
        if (many_.size() <= slot) many_.resize(slot + 1, false);
        many_[slot] = true;
    }
    // A slot past the end of the vector was never set and counts as unseen.
    bool Get(size_t slot) const { return slot < 64 ? (few_ >> slot) & 1 : slot < many_.size() && many_[slot]; }

private:
    uint64_t few_ = 0;
    std::vector<bool> many_;
};

IntRange RangeOf(FieldType type) {
    switch (type) {
    case kInt64:
    case kSFixed64:
    case kSInt64: return IntRange::Int64;
    case kUInt64:
    case kFixed64Type: return IntRange::UInt64;
    case kUInt32:
    case kFixed32Type: return IntRange::UInt32;
    // PushDefault asks only for integer types, so what arrives here is int32, sint32 or sfixed32.
    default: return IntRange::Int32;
    }
}

} // namespace

void Decoder::Malformed() {
    // Names the outermost message, leaving out the first character of its stored name; before any
    // message has begun there is no type to name.
    luaL_error(L_, "cannot decode %s: malformed data", top_ ? top_->name.c_str() + 1 : "message");
    // luaL_error does not return, and this tells the compiler so, because callers go on as if
    // Malformed never comes back.
    __builtin_unreachable();
}

const Type* Decoder::SubType(const Field& field) {
    const Type* sub = state_.schema.Resolve(field);
    // Raising here lets callers use the result without a null test.
    if (!sub) luaL_error(L_, "field '%s': type '%s' is not loaded", field.fullName.c_str(), field.typeName.c_str());
    return sub;
}

void Decoder::NewTable(int narr, int nrec, int meta) {
    lua_createtable(L_, narr, nrec);
    // A meta of 0 means a plain table without a metatable.
    if (meta) {
        lua_rawgeti(L_, env_, meta);
        lua_setmetatable(L_, -2);
    }
}

void Decoder::Message(const Type& type, std::string_view bytes, int into) {
    // Kept from the outermost call, so errors deep inside still name the message the caller asked
    // for.
    if (!top_) top_ = &type;
    if (++depth_ > kMaxDepth) luaL_error(L_, "cannot decode %s: message nesting too deep", top_->name.c_str() + 1);
    // Each nesting level leaves its table, key and partial values on the Lua stack, so room is
    // reserved per level.
    if (!lua_checkstack(L_, 16)) luaL_error(L_, "Lua stack overflow");
    // A nonzero into is the index of a table to merge into. It is copied to the top because Body
    // and Hook work on the top of the stack.
    if (into)
        lua_pushvalue(L_, into);
    else
        lua_createtable(L_, 0, static_cast<int>(type.byNumber.size()));
    WireReader reader(bytes);
    Body(type, reader, lua_gettop(L_), into == 0, 0);
    --depth_;
}

// Fills the table on top of the stack. A group of 0 means the bytes themselves end the message;
// any other value is the field number whose end tag must close it. A hook may replace the table,
// so the result is what lies on top afterwards.
void Decoder::Body(const Type& type, WireReader& reader, int table, bool fresh, uint32_t group) {
    SeenFields seen;
    for (;;) {
        if (reader.AtEnd()) {
            if (group) Malformed(); // a group needs its end tag
            break;
        }
        uint32_t number, wire;
        if (!reader.Tag(number, wire)) Malformed();
        if (wire == kEndGroup) {
            // Catches an end tag of another group, and one inside a message that is not a group.
            if (number != group) Malformed();
            break;
        }
        const Field* field = type.FieldByNumber(number);
        if (field) {
            FieldType fieldType = field->type;
            const Type* sub = field->sub;
            if (fieldType == kTypeUnknown ||
                ((fieldType == kMessage || fieldType == kEnum || fieldType == kGroup) && !sub)) {
                sub = SubType(*field);
                // The type is read again because Resolve can settle a field whose type was still
                // unknown.
                fieldType = field->type;
            }
            if (Value(type, *field, fieldType, sub, reader, wire)) {
                // Marked by slot but asked for by position in byNumber below, so the two must
                // agree.
                seen.Set(static_cast<size_t>(field->slot));
                continue;
            }
        }
        // Reached for unknown numbers and for known fields with an unfitting wire type. Value has
        // read nothing in that case, so the whole value is still there to skip.
        if (!reader.Skip(wire, number)) Malformed();
    }
    // Default values, the metatable and the hook, all as the options ask.
    DefaultMode mode = options_.defaults;
    for (size_t i = 0; i < type.byNumber.size(); ++i) {
        const Field& field = *type.byNumber[i];
        if (seen.Get(i)) continue;
        bool want;
        // Arrays, messages and plain values follow different options. A plain value gets no
        // default inside a oneof, or in proto3 when the field tracks presence, since it would then
        // look set. Otherwise Auto fills proto3 messages only, and Use fills both kinds.
        if (field.Repeated())
            want =
                options_.decodeDefaultArray || (type.proto3 && (mode == DefaultMode::Auto || mode == DefaultMode::Use));
        else if (field.type == kMessage || field.type == kGroup ||
                 (field.type == kTypeUnknown && state_.schema.Resolve(field) && field.type == kMessage))
            want = options_.decodeDefaultMessage;
        else
            want = field.oneof < 0 && !(type.proto3 && field.presence) &&
                   ((mode == DefaultMode::Auto && type.proto3) || mode == DefaultMode::Use);
        if (!want) continue;
        const Type* sub = nullptr;
        if (field.type == kTypeUnknown || field.type == kMessage || field.type == kEnum || field.type == kGroup) {
            sub = state_.schema.Resolve(field);
            // A type that is not loaded only costs the default here, whereas the same field on the
            // wire raises an error.
            if (!sub) continue;
        }
        // The name stays on the stack as the key for the rawset at the end of the loop, so each
        // path that gives up must pop it.
        lua_rawgeti(L_, env_, field.nameRef);
        // A merged table may hold the field from an earlier occurrence of the message, which seen
        // does not know about. Without this test a default would overwrite it.
        if (!fresh) {
            lua_pushvalue(L_, -1);
            lua_rawget(L_, table);
            bool present = !lua_isnil(L_, -1);
            lua_pop(L_, 1);
            if (present) {
                lua_pop(L_, 1);
                continue;
            }
        }
        if (field.Repeated()) {
            NewTable(0, 0, sub && sub->kind == Kind::Map ? state_.mapMeta : state_.arrayMeta);
        } else if (field.type == kMessage || field.type == kGroup) {
            // A type inside itself ends the chain of default messages, and a schema that would make
            // too many (each level a few more types) gets no more of them.
            if (emptyBudget_ == 0 || std::find(emptyChain_.begin(), emptyChain_.end(), sub) != emptyChain_.end()) {
                lua_pop(L_, 1);
                continue;
            }
            --emptyBudget_;
            PushEmpty(*sub);
        } else {
            PushDefault(field);
        }
        lua_rawset(L_, table);
    }
    if (mode == DefaultMode::Metatable) {
        PushDefaults(type);
        // The shared defaults table serves as its own __index, set on first use. An absent field
        // then reads as its default without being stored in the message.
        lua_getfield(L_, -1, "__index");
        if (lua_isnil(L_, -1)) {
            lua_pushvalue(L_, -2);
            lua_setfield(L_, -3, "__index");
        }
        lua_pop(L_, 1);
        lua_setmetatable(L_, table);
    }
    // Runs last, so the hook sees the defaults and the metatable. Hooks of nested messages have
    // already run by then.
    Hook(type);
}

void Decoder::PushEmpty(const Type& type) {
    // Lists the types now being filled as defaults. If A has a field of type A, a decoded A
    // without it gets one empty A, and the same field inside that one stays unset.
    emptyChain_.push_back(&type);
    Message(type, {}, 0);
    emptyChain_.pop_back();
}

void Decoder::Hook(const Type& type) {
    if (!options_.hooks || !type.decodeHook) return;
    lua_rawgeti(L_, env_, type.decodeHook);
    // Expects the message on top of the stack. A result other than nil takes its place, so a hook
    // can turn a message into another value.
    lua_pushvalue(L_, -2);
    lua_call(L_, 1, 1);
    if (lua_isnil(L_, -1))
        lua_pop(L_, 1);
    else
        lua_replace(L_, -2);
}

// Reads one field into the table on top of the stack and leaves the stack height as it was. False
// means the wire type does not fit and nothing has been read.
bool Decoder::Value(const Type& owner, const Field& field, FieldType type, const Type* sub, WireReader& reader,
                    uint32_t wire) {
    int table = lua_gettop(L_);
    bool message = type == kMessage || type == kGroup;
    if (field.Repeated()) {
        // Repeated scalars are accepted both packed and one by one, whichever way the schema
        // declares them.
        bool packed = wire == kBytes && IsPackable(type);
        bool map = sub && sub->kind == Kind::Map && type == kMessage;
        if (!packed && wire != WireTypeOf(type)) return false;
        lua_rawgeti(L_, env_, field.nameRef);
        lua_pushvalue(L_, -1);
        lua_rawget(L_, table);
        // The first element creates the array and stores it under the field name at once. Copies
        // of key and array go to rawset, so the array itself stays on top for the code below.
        if (!lua_istable(L_, -1)) {
            lua_pop(L_, 1);
            NewTable(0, 0, map ? state_.mapMeta : state_.arrayMeta);
            lua_pushvalue(L_, -2);
            lua_pushvalue(L_, -2);
            lua_rawset(L_, table);
        }
        int array = lua_gettop(L_);
        if (map) {
            MapEntry(*sub, reader, array);
        } else if (packed) {
            std::string_view bytes;
            if (!reader.Delimited(bytes)) Malformed();
            WireReader inner(bytes);
            // Counting goes on from the present length, so separate runs join: after 2 elements, a
            // run of 3 fills indexes 3 to 5.
            int n = static_cast<int>(lua_objlen(L_, array));
            while (!inner.AtEnd()) {
                if (!Scalar(type, sub, inner)) Malformed();
                lua_rawseti(L_, array, ++n);
            }
        } else {
            int n = static_cast<int>(lua_objlen(L_, array));
            if (message) {
                if (type == kGroup) {
                    lua_createtable(L_, 0, static_cast<int>(sub->byNumber.size()));
                    // A group has no length to cut out, so Body reads on from the same reader and
                    // the depth is counted here instead of in Message.
                    if (++depth_ > kMaxDepth) Malformed();
                    Body(*sub, reader, lua_gettop(L_), true, static_cast<uint32_t>(field.number));
                    --depth_;
                } else {
                    std::string_view bytes;
                    if (!reader.Delimited(bytes)) Malformed();
                    Message(*sub, bytes, 0);
                }
            } else if (!Scalar(type, sub, reader)) {
                Malformed();
            }
            lua_rawseti(L_, array, n + 1);
        }
        lua_settop(L_, table);
        return true;
    }
    if (wire != WireTypeOf(type)) return false;
    lua_rawgeti(L_, env_, field.nameRef);
    if (message) {
        // A message met twice merges, as the wire format asks.
        lua_pushvalue(L_, -1);
        lua_rawget(L_, table);
        // Zero makes Message build a new table, also when the stored value is not a table, as
        // after a hook replaced it.
        int into = lua_istable(L_, -1) ? lua_gettop(L_) : 0;
        if (type == kGroup) {
            if (into)
                lua_pushvalue(L_, into);
            else
                lua_createtable(L_, 0, static_cast<int>(sub->byNumber.size()));
            if (++depth_ > kMaxDepth) Malformed();
            Body(*sub, reader, lua_gettop(L_), into == 0, static_cast<uint32_t>(field.number));
            --depth_;
        } else {
            std::string_view bytes;
            if (!reader.Delimited(bytes)) Malformed();
            Message(*sub, bytes, into);
        }
        // Drops the earlier value from under the result, leaving key and result for rawset. The
        // store is needed even after a merge, since a hook may have returned something else.
        lua_remove(L_, -2);
    } else if (!Scalar(type, sub, reader)) {
        Malformed();
    }
    lua_rawset(L_, table);
    if (field.oneof >= 0) {
        // The oneof names its member; a member set before by the same bytes gives way.
        int oneofKey = owner.oneofNameRefs[field.oneof];
        lua_rawgeti(L_, env_, oneofKey);
        lua_rawget(L_, table);
        // The name stored under the oneof's key tells which member was set before; anything but a
        // string counts as none.
        const Field* before = lua_type(L_, -1) == LUA_TSTRING ? owner.FieldByName(lua_tostring(L_, -1)) : nullptr;
        if (before && before != &field && before->oneof == field.oneof) {
            // The earlier member's name is still on the stack and serves as the key to clear.
            // After a and then b of one oneof, a is nil and the oneof's key holds "b".
            lua_pushnil(L_);
            lua_rawset(L_, table);
        } else {
            lua_pop(L_, 1);
        }
        lua_rawgeti(L_, env_, oneofKey);
        lua_rawgeti(L_, env_, field.nameRef);
        lua_rawset(L_, table);
    }
    return true;
}

// Pushes exactly one value on success and none on failure. Enums, messages and groups end in the
// default case, so callers must deal with them first.
bool PushWireScalar(lua_State* L, FieldType type, WireReader& reader, Int64Mode mode) {
    uint64_t v = 0;
    uint32_t v32 = 0;
    switch (type) {
    case kInt32:
        if (!reader.Varint(v)) return false;
        // Negative int32 values travel as 64-bit varints; the cast keeps the low 32 bits, which
        // restores the sign.
        lua_pushnumber(L, static_cast<int32_t>(v));
        break;
    case kUInt32:
        if (!reader.Varint(v)) return false;
        lua_pushnumber(L, static_cast<uint32_t>(v));
        break;
    case kSInt32:
        if (!reader.Varint(v)) return false;
        lua_pushnumber(L, UnZigZag32(static_cast<uint32_t>(v)));
        break;
    case kInt64:
        if (!reader.Varint(v)) return false;
        PushInt64(L, static_cast<int64_t>(v), mode);
        break;
    case kUInt64:
        if (!reader.Varint(v)) return false;
        PushUInt64(L, v, mode);
        break;
    case kSInt64:
        if (!reader.Varint(v)) return false;
        PushInt64(L, UnZigZag(v), mode);
        break;
    case kBool:
        if (!reader.Varint(v)) return false;
        lua_pushboolean(L, v != 0);
        break;
    case kFixed32Type:
        if (!reader.Fixed32(v32)) return false;
        lua_pushnumber(L, v32);
        break;
    case kSFixed32:
        if (!reader.Fixed32(v32)) return false;
        lua_pushnumber(L, static_cast<int32_t>(v32));
        break;
    case kFloat:
        if (!reader.Fixed32(v32)) return false;
        lua_pushnumber(L, std::bit_cast<float>(v32));
        break;
    case kFixed64Type:
        if (!reader.Fixed64(v)) return false;
        PushUInt64(L, v, mode);
        break;
    case kSFixed64:
        if (!reader.Fixed64(v)) return false;
        PushInt64(L, static_cast<int64_t>(v), mode);
        break;
    case kDouble:
        if (!reader.Fixed64(v)) return false;
        lua_pushnumber(L, std::bit_cast<double>(v));
        break;
    case kString:
    case kBytesType: {
        std::string_view bytes;
        if (!reader.Delimited(bytes)) return false;
        lua_pushlstring(L, bytes.data(), bytes.size());
        break;
    }
    default: return false;
    }
    return true;
}

bool Decoder::Scalar(FieldType type, const Type* sub, WireReader& reader) {
    // Enums need their type and the options to be pushed by name, so they are handled below, and
    // sub must not be null for them.
    if (type != kEnum) return PushWireScalar(L_, type, reader, options_.int64);
    uint64_t v = 0;
    if (!reader.Varint(v)) return false;
    PushEnum(*sub, static_cast<int32_t>(v));
    return true;
}

void Decoder::PushEnum(const Type& type, int32_t number) {
    if (!options_.enumAsValue)
        if (const EnumValue* value = type.ValueByNumber(number)) {
            lua_pushlstring(L_, value->name.data(), value->name.size());
            return;
        }
    lua_pushnumber(L_, number); // a number the enum does not name stays a number
}

void Decoder::MapEntry(const Type& entry, WireReader& reader, int map) {
    std::string_view bytes;
    if (!reader.Delimited(bytes)) Malformed();
    // Both fields are dereferenced without a test, so a map entry type must define numbers 1 and
    // 2.
    const Field& keyField = *entry.FieldByNumber(1);
    const Field& valueField = *entry.FieldByNumber(2);
    const Type* keySub = keyField.sub;
    if (keyField.type == kTypeUnknown || (keyField.type == kEnum && !keySub)) keySub = SubType(keyField);
    const Type* valueSub = valueField.sub;
    if (valueField.type == kTypeUnknown || ((valueField.type == kMessage || valueField.type == kEnum) && !valueSub))
        valueSub = SubType(valueField);
    int base = lua_gettop(L_);
    // Two nil slots, the key at base + 1 and the value at base + 2, so the field number is also
    // the offset used by lua_replace. A part that comes twice keeps its last value.
    lua_pushnil(L_);
    lua_pushnil(L_);
    WireReader inner(bytes);
    while (!inner.AtEnd()) {
        uint32_t number, wire;
        if (!inner.Tag(number, wire)) Malformed();
        const Field* part = number == 1 ? &keyField : number == 2 ? &valueField : nullptr;
        // Other numbers and unfitting wire types are skipped, which leaves the slot nil unless it
        // is filled elsewhere.
        if (part && wire == WireTypeOf(part->type) && part->type != kGroup) {
            if (part->type == kMessage) {
                std::string_view value;
                if (!inner.Delimited(value)) Malformed();
                Message(*valueSub, value, 0);
            } else if (!Scalar(part->type, part == &keyField ? keySub : valueSub, inner)) {
                Malformed();
            }
            lua_replace(L_, base + static_cast<int>(number));
        } else if (!inner.Skip(wire, number)) {
            Malformed();
        }
    }
    // An absent part means its default, so an entry with no int32 key is stored under 0. Lua would
    // raise on a nil key.
    if (lua_isnil(L_, base + 1)) {
        PushDefault(keyField);
        lua_replace(L_, base + 1);
    }
    if (lua_isnil(L_, base + 2)) {
        // PushDefault gives nil for a message, so an empty one is decoded instead, with its own
        // defaults and hook.
        if (valueField.type == kMessage)
            Message(*valueSub, {}, 0);
        else
            PushDefault(valueField);
        lua_replace(L_, base + 2);
    }
    // A later entry with the same key replaces the earlier one.
    lua_rawset(L_, map);
}

// Pushes exactly one value: the declared default, else the zero value of the type, or nil for
// messages, groups and types that cannot be resolved.
void Decoder::PushDefault(const Field& field) {
    FieldType type = field.type;
    const Type* sub = field.sub;
    if (type == kTypeUnknown || type == kEnum) {
        sub = state_.schema.Resolve(field);
        type = field.type;
    }
    const std::string& text = field.defaultText;
    bool declared = field.hasDefault;
    switch (type) {
    case kString: lua_pushlstring(L_, text.data(), declared ? text.size() : 0); return;
    case kBytesType: {
        // A bytes default is kept as escaped text, so it is turned into raw bytes first; string
        // defaults are used as they stand.
        std::string bytes = declared ? Unescape(text) : std::string();
        lua_pushlstring(L_, bytes.data(), bytes.size());
        return;
    }
    case kBool: lua_pushboolean(L_, declared && text == "true"); return;
    case kFloat:
    // strtod also understands "inf" and "nan", which a declared default may be.
    case kDouble: lua_pushnumber(L_, declared ? std::strtod(text.c_str(), nullptr) : 0.0); return;
    case kEnum: {
        // A declared name is looked up in the enum; without a declaration the enum's zero value is
        // used. If neither is found, the number 0 is pushed.
        const EnumValue* value = declared && sub ? sub->ValueByName(text) : sub ? sub->ZeroValue() : nullptr;
        if (!value)
            lua_pushnumber(L_, 0);
        else if (options_.enumAsValue)
            lua_pushnumber(L_, value->number);
        else
            lua_pushlstring(L_, value->name.data(), value->name.size());
        return;
    }
    case kMessage:
    case kGroup:
    case kTypeUnknown: lua_pushnil(L_); return;
    default: break;
    }
    uint64_t bits = 0;
    // Text that does not parse within the range of the type counts as 0.
    if (declared && !ParseInteger(text, RangeOf(type), bits)) bits = 0;
    switch (RangeOf(type)) {
    case IntRange::Int64: PushInt64(L_, static_cast<int64_t>(bits), options_.int64); break;
    case IntRange::UInt64: PushUInt64(L_, bits, options_.int64); break;
    case IntRange::UInt32: lua_pushnumber(L_, static_cast<uint32_t>(bits)); break;
    case IntRange::Int32: lua_pushnumber(L_, static_cast<int32_t>(bits)); break;
    }
}

void Decoder::PushDefaults(const Type& type) {
    // The table is built once per type and then kept by reference, so messages of that type share
    // it and must not change it.
    if (type.defaults) {
        lua_rawgeti(L_, env_, type.defaults);
        return;
    }
    lua_createtable(L_, 0, static_cast<int>(type.byNumber.size()));
    for (size_t i = 0; i < type.byNumber.size(); ++i) {
        const Field& field = *type.byNumber[i];
        if (field.Repeated()) continue;
        PushDefault(field);
        // Message fields have no scalar default and are left out, so like repeated fields they
        // read as nil through this table.
        if (lua_isnil(L_, -1)) {
            lua_pop(L_, 1);
            continue;
        }
        lua_rawgeti(L_, env_, field.nameRef);
        lua_insert(L_, -2);
        lua_rawset(L_, -3);
    }
    lua_pushvalue(L_, -1);
    // luaL_ref pops the copy pushed above, and the table itself stays on the stack as the result.
    type.defaults = luaL_ref(L_, env_);
}

int Decoder::Fields(const Type& type, std::string_view bytes) {
    Message(type, bytes, 0);
    int table = lua_gettop(L_);
    int count = static_cast<int>(type.byNumber.size());
    // The values go on the stack side by side, so a type with many fields needs more room than
    // Message reserved.
    if (!lua_checkstack(L_, count + 4)) luaL_error(L_, "Lua stack overflow");
    for (int i = 0; i < count; ++i) {
        // Pushed in byNumber order with nil for absent fields, so a type with three fields gives
        // three results whatever the bytes held.
        lua_rawgeti(L_, env_, type.byNumber[i]->nameRef);
        lua_rawget(L_, table);
    }
    // Takes the table out from under the values, so that they alone are the results.
    lua_remove(L_, table);
    return count;
}

} // namespace halvor::pb
