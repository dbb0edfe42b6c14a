/*
 * Turns serialized descriptor sets into message and enum types and keeps them findable by name,
 * number and interned key. Schema::Load first has a SchemaLoader parse the whole set into lists of
 * its own, so malformed input leaves the schema as it was; only then are names interned, types
 * indexed and added, and extensions attached to their messages. Type::Index fills lookups made of
 * raw pointers and string views, so it has to run again after fields or values change. Resolve
 * links a field to its type on demand and caches the result until Forget drops it. While busy_ is
 * above zero, removed types and fields are parked, and the last Leave frees them.
 */
#include "script/pb/PbSchema.h"

#include <algorithm>

#include "script/pb/PbWire.h"

namespace halvor::pb {
namespace {

// Indexed by FieldType, so the order must follow the enum. The nullptr entries are unknown (0),
// group (10), message (11) and enum (14).
constexpr const char* kTypeNames[] = {nullptr,   "double",   "float",    "int64",  "uint64", "int32", "fixed64",
                                      "fixed32", "bool",     "string",   nullptr,  nullptr,  "bytes", "uint32",
                                      nullptr,   "sfixed32", "sfixed64", "sint32", "sint64"};
constexpr uint32_t kMaxFieldNumber = (1u << 29) - 1;
constexpr size_t kDenseLimit = 1024; // field numbers below this are looked up in an array

} // namespace

const char* FieldTypeName(FieldType type) { return type <= kSInt64 ? kTypeNames[type] : nullptr; }

// Skips the nullptr entries, which must not be compared with a string_view. Enum, message and
// group are matched separately, so these three names are accepted here although FieldTypeName
// gives nullptr for them.
FieldType FieldTypeByName(std::string_view name) {
    for (int i = 1; i <= kSInt64; ++i)
        if (kTypeNames[i] && name == kTypeNames[i]) return static_cast<FieldType>(i);
    if (name == "enum") return kEnum;
    if (name == "message") return kMessage;
    if (name == "group") return kGroup;
    return kTypeUnknown;
}

bool IsPackable(FieldType type) {
    return type != kString && type != kBytesType && type != kMessage && type != kGroup && type != kTypeUnknown;
}

// Covers the integer types only; double is 64 bits wide too but gives false.
bool Is64Bit(FieldType type) {
    return type == kInt64 || type == kUInt64 || type == kFixed64Type || type == kSFixed64 || type == kSInt64;
}

// The wire type of a single value; a packed list travels as kBytes whatever its elements are.
// kTypeUnknown falls to the default, so a field whose kind is still to be learned has to go
// through Resolve before its type is passed here.
uint32_t WireTypeOf(FieldType type) {
    switch (type) {
    case kDouble:
    case kFixed64Type:
    case kSFixed64: return kFixed64;
    case kFloat:
    case kFixed32Type:
    case kSFixed32: return kFixed32;
    case kString:
    case kBytesType:
    case kMessage: return kBytes;
    case kGroup: return kStartGroup;
    default: return kVarint;
    }
}

// Index fills dense_ up to the highest number of the type or leaves it empty, so one lookup path
// serves the whole type. Gaps in the array hold nullptr. A number past the end goes through the
// binary search, which also gives nullptr when it finds no exact match.
const Field* Type::FieldByNumber(uint32_t number) const {
    if (number < dense_.size()) return dense_[number];
    auto it = std::lower_bound(byNumber.begin(), byNumber.end(), number,
                               [](const Field* f, uint32_t n) { return static_cast<uint32_t>(f->number) < n; });
    return it != byNumber.end() && static_cast<uint32_t>((*it)->number) == number ? *it : nullptr;
}

const Field* Type::FieldByName(std::string_view fieldName) const {
    auto it = byName_.find(fieldName);
    return it == byName_.end() ? nullptr : it->second;
}

const EnumValue* Type::ValueByName(std::string_view valueName) const {
    auto it = valueByName_.find(valueName);
    return it == valueByName_.end() ? nullptr : &values[it->second];
}

// Scans in declaration order, so among aliases that share a number the first declared one is
// returned.
const EnumValue* Type::ValueByNumber(int32_t number) const {
    for (const EnumValue& v : values)
        if (v.number == number) return &v;
    return nullptr;
}

// With A = 1 declared before B = 0, a proto3 enum gives B and a proto2 enum gives A. An enum
// without values gives nullptr, which callers must expect.
const EnumValue* Type::ZeroValue() const {
    if (const EnumValue* zero = ValueByNumber(0); zero && proto3) return zero;
    return values.empty() ? nullptr : &values.front();
}

// Rebuilds everything from fields, oneofKeys and values. The maps are keyed by views of the names
// held in those objects, so a name must not change, nor values grow, without another call. Slots
// are renumbered too, so a slot remembered from before the call may belong to another field.
void Type::Index() {
    byNumber.clear();
    for (auto& f : fields) byNumber.push_back(f.get());
    std::stable_sort(byNumber.begin(), byNumber.end(),
                     [](const Field* a, const Field* b) { return a->number < b->number; });
    dense_.clear();
    byName_.clear();
    uint32_t top = byNumber.empty() ? 0 : static_cast<uint32_t>(byNumber.back()->number);
    // With numbers 1, 2 and 5 the array gets 6 entries. With 1 and 5000 it stays empty and even
    // field 1 is found by binary search. A type without fields gets one nullptr entry.
    if (top < kDenseLimit) dense_.assign(top + 1, nullptr);
    for (size_t i = 0; i < byNumber.size(); ++i) byNumber[i]->slot = static_cast<int>(i);
    for (const Field* f : byNumber) {
        if (static_cast<uint32_t>(f->number) < dense_.size()) dense_[f->number] = f;
        byName_[f->name] = f;
    }
    // Keeps the table at most half full, so a probe for an absent key always reaches an empty slot
    // and FieldByKey ends. Three fields and one oneof make 4 keys, and size grows 2, 4, 8. With no
    // keys it stays at 2, which keeps the mask valid.
    size_t keys = fields.size() + oneofKeys.size(), size = 2;
    while (size < keys * 2) size *= 2;
    byKey_.assign(size, KeySlot{nullptr, nullptr});
    auto addKey = [&](const void* key, const Field* field) {
        // Keys are null until Load has interned the names, as when MessageBody indexes a map entry
        // just to check it. A null key marks an empty slot and so can't be stored.
        if (!key) return;
        // The same linear probing as in FieldByKey; the two must stay in step or stored keys would
        // not be found.
        size_t i = KeyHash(key) & (size - 1);
        while (byKey_[i].key && byKey_[i].key != key) i = (i + 1) & (size - 1);
        if (!byKey_[i].key) byKey_[i] = {key, field};
    };
    for (const Field* f : byNumber) addKey(f->key, f);
    for (const void* key : oneofKeys) addKey(key, nullptr);
    valueByName_.clear();
    for (size_t i = 0; i < values.size(); ++i) valueByName_.emplace(values[i].name, i); // the first of a name wins
}

// Reads descriptor sets into types. Every message of descriptor.proto is read field by field, keeping
// what the codec needs and skipping the rest, so sets from any compiler load as long as they are
// well-formed.
class SchemaLoader {
public:
    explicit SchemaLoader(std::string_view bytes) : reader_(bytes) {}

    // Field 1 of the set is a file; other fields are skipped. Types and extensions gathered before
    // a failure stay in the loader and go away with it.
    bool Run() {
        uint32_t number, wire;
        while (!reader_.AtEnd()) {
            if (!reader_.Tag(number, wire)) return false;
            if (number == 1 && wire == kBytes) {
                std::string_view file;
                if (!reader_.Delimited(file) || !File(file)) return false;
            } else if (!reader_.Skip(wire, number)) {
                return false;
            }
        }
        return true;
    }
    // Zero can stand for "no failure noted" because a recorded position lies inside a file, after
    // at least its tag and length bytes. Errors at the top level note nothing and are reported
    // where the reader stopped.
    size_t Offset() const { return failedAt_ ? failedAt_ : reader_.Offset(); }

    std::vector<std::unique_ptr<Type>> types;
    std::vector<std::unique_ptr<Field>> extensions;

private:
    // Where in the whole set a view into it starts.
    size_t At(std::string_view part) const {
        // Offset() bytes before Pos() is the start of the whole set, so the difference is an
        // absolute offset. This holds only for views into that same buffer, not for copied
        // strings.
        return static_cast<size_t>(part.data() - (reader_.Pos() - reader_.Offset()));
    }
    bool Fail(std::string_view where) {
        // The first failure wins. Calls unwind from the innermost message outwards and each Fields
        // on the way fails as well, so without this test the offset would end up at the enclosing
        // file's field instead of the actual spot.
        if (!failedAt_) failedAt_ = At(where);
        return false;
    }

    // Calls visit(number, wire, reader) for every field of a message; visit returns false to stop.
    template <class Visit> bool Fields(std::string_view message, Visit visit) {
        // The visitor must consume the value, by reading or skipping it, before it returns true;
        // otherwise the next Tag would be read from the middle of that value. On failure the
        // offset noted is that of the field's tag.
        WireReader r(message);
        uint32_t number, wire;
        while (!r.AtEnd()) {
            const char* start = r.Pos();
            if (!r.Tag(number, wire) || !visit(number, wire, r)) return Fail({start, 0});
        }
        return true;
    }
    static bool Text(uint32_t wire, WireReader& r, std::string& out) {
        std::string_view s;
        if (wire != kBytes || !r.Delimited(s)) return false;
        out.assign(s);
        return true;
    }
    // A known field with another wire type than expected fails the load rather than being skipped;
    // Text and Sub do the same.
    static bool Number(uint32_t wire, WireReader& r, uint64_t& out) { return wire == kVarint && r.Varint(out); }
    static bool Sub(uint32_t wire, WireReader& r, std::string_view& out) { return wire == kBytes && r.Delimited(out); }

    // Goes over the file twice, because the syntax (12) has a higher number than the messages (4)
    // and normally follows them, while each message needs package and syntax when it is read. Any
    // syntax other than "proto3", or none, is handled as proto2.
    bool File(std::string_view file) {
        std::string package, syntax;
        bool ok = Fields(file, [&](uint32_t n, uint32_t w, WireReader& r) {
            if (n == 2) return Text(w, r, package);
            if (n == 12) return Text(w, r, syntax);
            return r.Skip(w, n);
        });
        if (!ok) return false;
        // A scope is either empty or starts with a dot, such as ".pkg". NewType, the substr(1)
        // calls and Resolve count on that.
        std::string scope = package.empty() ? "" : "." + package;
        bool proto3 = syntax == "proto3";
        return Fields(file, [&](uint32_t n, uint32_t w, WireReader& r) {
            std::string_view sub;
            if (n == 4) return Sub(w, r, sub) && Message(sub, scope, proto3);
            if (n == 5) return Sub(w, r, sub) && Enum(sub, scope, proto3);
            if (n == 7) return Sub(w, r, sub) && Extension(sub, scope, proto3);
            return r.Skip(w, n);
        });
    }

    bool Named(std::string_view bytes, std::string& name) {
        return Fields(bytes,
                      [&](uint32_t n, uint32_t w, WireReader& r) { return n == 1 ? Text(w, r, name) : r.Skip(w, n); });
    }

    std::unique_ptr<Type> NewType(const std::string& scope, const std::string& name, Kind kind, bool proto3) {
        auto type = std::make_unique<Type>();
        type->name = scope + "." + name;
        // A view into type->name, valid because the Type stays at one heap address while its
        // unique_ptr moves around. For scope ".pkg" and name "Msg" it starts at offset 5 of
        // ".pkg.Msg".
        type->basename = std::string_view(type->name).substr(scope.size() + 1);
        type->kind = kind;
        type->proto3 = proto3;
        return type;
    }

    bool Enum(std::string_view bytes, const std::string& scope, bool proto3) {
        std::string name;
        if (!Named(bytes, name)) return false;
        auto type = NewType(scope, name, Kind::Enum, proto3);
        bool ok = Fields(bytes, [&](uint32_t n, uint32_t w, WireReader& r) {
            std::string_view sub;
            if (n != 2) return r.Skip(w, n);
            if (!Sub(w, r, sub)) return false;
            // A value that carries no number keeps 0.
            EnumValue value{{}, 0};
            return Fields(sub,
                          [&](uint32_t vn, uint32_t vw, WireReader& vr) {
                              uint64_t number;
                              if (vn == 1) return Text(vw, vr, value.name);
                              if (vn == 2)
                                  return Number(vw, vr, number) && (value.number = static_cast<int32_t>(number), true);
                              return vr.Skip(vw, vn);
                          }) &&
                   (type->values.push_back(std::move(value)), true);
        });
        if (!ok) return false;
        types.push_back(std::move(type));
        return true;
    }

    bool Message(std::string_view bytes, const std::string& scope, bool proto3) {
        // Message and MessageBody call each other, so this bounds the stack that nested input can
        // use: 100 levels load, the 101st fails.
        if (nesting_ >= kMaxNesting) return Fail(bytes);
        ++nesting_;
        bool ok = MessageBody(bytes, scope, proto3);
        --nesting_;
        return ok;
    }

    // The first pass collects the name, the map flag and the oneofs; the second reads what depends
    // on them. Nested declarations need the full name as their scope, and a field's oneof index
    // can be checked only once all oneofs are counted. Nested types are appended before the
    // enclosing one.
    bool MessageBody(std::string_view bytes, const std::string& scope, bool proto3) {
        std::string name;
        bool mapEntry = false;
        std::vector<std::string> oneofs;
        bool ok = Fields(bytes, [&](uint32_t n, uint32_t w, WireReader& r) {
            std::string_view sub;
            if (n == 1) return Text(w, r, name);
            if (n == 7) { // MessageOptions
                return Sub(w, r, sub) && Fields(sub, [&](uint32_t on, uint32_t ow, WireReader& orr) {
                           uint64_t v;
                           if (on == 7) return Number(ow, orr, v) && (mapEntry = v != 0, true);
                           return orr.Skip(ow, on);
                       });
            }
            if (n == 8) {
                std::string oneof;
                return Sub(w, r, sub) && Named(sub, oneof) && (oneofs.push_back(std::move(oneof)), true);
            }
            return r.Skip(w, n);
        });
        if (!ok) return false;
        auto type = NewType(scope, name, mapEntry ? Kind::Map : Kind::Message, proto3);
        type->oneofs = std::move(oneofs);
        const std::string& inner = type->name;
        ok = Fields(bytes, [&](uint32_t n, uint32_t w, WireReader& r) {
            std::string_view sub;
            if (n == 2) {
                auto field = std::make_unique<Field>();
                if (!Sub(w, r, sub) || !FieldOf(sub, inner, proto3, *field)) return false;
                // The cast keeps the comparison signed, so -1, meaning no oneof, passes.
                if (field->oneof >= static_cast<int>(type->oneofs.size())) return Fail(sub);
                field->fullName = inner.substr(1) + "." + field->name;
                type->fields.push_back(std::move(field));
                return true;
            }
            if (n == 3) return Sub(w, r, sub) && Message(sub, inner, proto3);
            if (n == 4) return Sub(w, r, sub) && Enum(sub, inner, proto3);
            if (n == 6) return Sub(w, r, sub) && Extension(sub, inner, proto3);
            return r.Skip(w, n);
        });
        if (!ok) return false;
        if (mapEntry) { // a map entry is its key (1) and value (2), both singular
            // Needed for FieldByNumber to work here. The keys are still null at this point, so
            // Load indexes the type again after interning.
            type->Index();
            const Field* key = type->FieldByNumber(1);
            const Field* value = type->FieldByNumber(2);
            if (!key || !value || key->Repeated() || value->Repeated() || key->declaredType == kMessage ||
                key->declaredType == kGroup)
                return Fail(bytes);
        }
        types.push_back(std::move(type));
        return true;
    }

    bool Extension(std::string_view bytes, const std::string& scope, bool proto3) {
        auto field = std::make_unique<Field>();
        if (!FieldOf(bytes, scope, proto3, *field)) return false;
        // A oneof index counts within the message that declares the field, so it would point at
        // the wrong list, or past it, in the extended message.
        if (field->extendee.empty() || field->oneof >= 0) return Fail(bytes);
        field->fullName = (scope.empty() ? "" : scope.substr(1) + ".") + field->name;
        extensions.push_back(std::move(field));
        return true;
    }

    // Reads the numbers into 64-bit locals and checks them before narrowing; otherwise a label of
    // 257 would turn into 1, which is kOptional. Fields left out of the input keep the initial
    // values: label optional, type unknown.
    bool FieldOf(std::string_view bytes, const std::string& scope, bool proto3, Field& field) {
        uint64_t number = 0, label = kOptional, type = kTypeUnknown, oneof = 0;
        bool hasOneof = false, packedSet = false, packed = false, optional3 = false;
        bool ok = Fields(bytes, [&](uint32_t n, uint32_t w, WireReader& r) {
            std::string_view sub;
            uint64_t v;
            switch (n) {
            case 1: return Text(w, r, field.name);
            case 2: return Text(w, r, field.extendee);
            case 3: return Number(w, r, number);
            case 4: return Number(w, r, label);
            case 5: return Number(w, r, type);
            case 6: return Text(w, r, field.typeName);
            case 7: return Text(w, r, field.defaultText) && (field.hasDefault = true);
            case 8: // FieldOptions
                return Sub(w, r, sub) && Fields(sub, [&](uint32_t on, uint32_t ow, WireReader& orr) {
                           if (on == 2) return Number(ow, orr, v) && (packedSet = true, packed = v != 0, true);
                           return orr.Skip(ow, on);
                       });
            case 9: return Number(w, r, oneof) && (hasOneof = true);
            case 17: return Number(w, r, v) && (optional3 = v != 0, true);
            default: return r.Skip(w, n);
            }
        });
        if (!ok) return false;
        // These types are usable only through the type they name. An unknown type counts as well,
        // since Resolve learns its kind from that name.
        bool needsName = type == kTypeUnknown || type == kMessage || type == kEnum || type == kGroup;
        if (number < 1 || number > kMaxFieldNumber || label < kOptional || label > kRepeated || type > kSInt64 ||
            (needsName && field.typeName.empty()) || oneof > 0xFFFF)
            return Fail(bytes);
        field.number = static_cast<int32_t>(number);
        field.label = static_cast<Label>(label);
        field.declaredType = field.type = static_cast<FieldType>(type);
        field.scope = scope;
        field.oneof = hasOneof ? static_cast<int>(oneof) : -1;
        // Must come before the oneof index is reset below, as a proto3 optional field keeps its
        // presence but loses its oneof.
        field.presence = !proto3 || hasOneof || optional3;
        if (optional3) field.oneof = -1; // its synthetic oneof only marks presence
        // An explicit option wins; without one, proto3 packs and proto2 does not. An unknown type
        // keeps the flag because its name may yet resolve to an enum, which can be packed.
        field.packed =
            field.Repeated() && (packedSet ? packed : proto3) && (type == kTypeUnknown || IsPackable(field.type));
        return true;
    }

    static constexpr int kMaxNesting = 100; // messages declared inside messages

    WireReader reader_;
    size_t failedAt_ = 0;
    int nesting_ = 0;
};

// The names are interned only after the whole set has parsed. Each type is indexed once its keys
// are known, and before Add, which looks up fields by number in it. Extensions follow after all
// types, so they can extend messages from the same set.
bool Schema::Load(std::string_view bytes, NameInterner& names, size_t& offset) {
    SchemaLoader loader(bytes);
    bool ok = loader.Run();
    offset = ok ? bytes.size() : loader.Offset();
    if (!ok) return false;
    for (auto& type : loader.types) {
        for (auto& field : type->fields) {
            InternedName name = names.Intern(field->name);
            field->nameRef = name.ref;
            field->key = name.key;
        }
        for (const std::string& oneof : type->oneofs) {
            InternedName name = names.Intern(oneof);
            type->oneofNameRefs.push_back(name.ref);
            type->oneofKeys.push_back(name.key);
        }
        type->Index();
        Add(std::move(type));
    }
    for (auto& field : loader.extensions) {
        InternedName name = names.Intern(field->name);
        field->nameRef = name.ref;
        field->key = name.key;
        pendingExtensions_.push_back(std::move(field));
    }
    ApplyExtensions();
    // Cached references may point to types that Add has just replaced, and a relative name may now
    // match a new type in a closer scope.
    Forget();
    return true;
}

void Schema::Add(std::unique_ptr<Type> type) {
    Type* added = type.get();
    if (Type* old = FindMutable(type->name)) {
        // A type loaded again replaces the old one but keeps its hooks and the extensions added to it.
        added->decodeHook = old->decodeHook;
        added->encodeHook = old->encodeHook;
        // An old extension is dropped when the new type has a field with its number. The rest move
        // over with their interned keys, and Index runs again to take them in.
        for (auto& field : old->fields)
            if (!field->extendee.empty() && !added->FieldByNumber(field->number))
                added->fields.push_back(std::move(field));
        added->Index();
        // Has to happen while the old type is alive, since the map keys are views of its name.
        // Assigning to an existing entry would keep the old key, which would dangle once that type
        // is freed.
        Unname(*old);
        auto it = std::find_if(types_.begin(), types_.end(), [old](const auto& t) { return t.get() == old; });
        // The new type takes the old one's place in both lists, so Types() keeps its order.
        std::replace(order_.begin(), order_.end(), old, added);
        std::unique_ptr<Type> retired = std::move(*it);
        *it = std::move(type);
        Retire(std::move(retired));
    } else {
        order_.push_back(added);
        types_.push_back(std::move(type));
    }
    std::string_view name = added->name;
    full_[name] = added;
    short_[name.substr(1)] = added;
}

// Runs over everything pending, including extensions from earlier loads whose message was missing
// then. Those that still find no message stay for the next load.
void Schema::ApplyExtensions() {
    for (size_t i = 0; i < pendingExtensions_.size();) {
        Field& field = *pendingExtensions_[i];
        // Resolve caches into the field it is given, so the extendee is looked up through a
        // throwaway field and the extension's own type reference stays untouched.
        Field probe;
        probe.typeName = field.extendee;
        probe.scope = field.scope;
        const Type* found = Resolve(probe);
        Type* target = found && found->kind == Kind::Message ? FindMutable(found->name) : nullptr;
        if (!target) {
            ++i;
            continue;
        }
        auto same = std::find_if(target->fields.begin(), target->fields.end(),
                                 [&](const auto& f) { return f->number == field.number; });
        // A number belongs to one field, so the newcomer replaces the present one, whether that
        // was declared in the message or added by an extension.
        if (same != target->fields.end()) {
            retiredFields_.push_back(std::move(*same));
            target->fields.erase(same);
        }
        target->fields.push_back(std::move(pendingExtensions_[i]));
        // The next pending extension moves into position i, hence no increment on this path.
        pendingExtensions_.erase(pendingExtensions_.begin() + static_cast<long>(i));
        target->Index();
    }
    if (!busy_) retiredFields_.clear();
}

const Type* Schema::Find(std::string_view name) const { return FindMutable(name); }

// The spelling picks the map: ".pkg.Msg" is looked up in full_, "pkg.Msg" in short_. The lookup is
// exact, with no search through scopes.
Type* Schema::FindMutable(std::string_view name) const {
    const auto& names = !name.empty() && name.front() == '.' ? full_ : short_;
    auto it = names.find(name);
    return it == names.end() ? nullptr : it->second;
}

void Schema::Unname(const Type& type) {
    std::string_view name = type.name;
    full_.erase(name);
    short_.erase(name.substr(1));
}

// Only success is cached; a missing type is looked up again on the next call, so it is found once
// a later set brings it. For a field of unknown type this call also sets field.type.
const Type* Schema::Resolve(const Field& field) const {
    if (field.sub) return field.sub;
    std::string_view name = field.typeName;
    const Type* found = nullptr;
    if (!name.empty() && name.front() == '.') {
        found = Find(name);
    } else {
        // A relative name is looked up from the innermost scope outwards.
        std::string scope = field.scope;
        // For "Bar" in scope ".pkg.Msg" this tries ".pkg.Msg.Bar", ".pkg.Bar" and ".Bar". The
        // empty scope is tried too before the loop ends.
        while (!found) {
            found = Find(scope + "." + std::string(name));
            if (scope.empty()) break;
            size_t dot = scope.rfind('.');
            scope.resize(dot == std::string::npos ? 0 : dot);
        }
    }
    if (!found) return nullptr;
    // Map entries count as messages here, and a field declared as a group passes the check below
    // and keeps kGroup as its type.
    FieldType kind = found->kind == Kind::Enum ? kEnum : kMessage;
    if (field.declaredType == kTypeUnknown) {
        field.type = kind;
    } else if ((field.declaredType == kEnum) != (kind == kEnum)) {
        return nullptr; // declared an enum but names a message, or the other way round
    }
    field.sub = found;
    return found;
}

void Schema::Forget() {
    for (auto& type : types_)
        for (auto& field : type->fields) {
            field->sub = nullptr;
            // Puts a learned kind back to unknown, so that a name which now stands for an enum
            // instead of a message can be learned anew.
            field->type = field->declaredType;
        }
}

// When nothing is running, the type is not stored and is destroyed with the parameter.
void Schema::Retire(std::unique_ptr<Type> type) {
    if (busy_) retired_.push_back(std::move(type));
}

void Schema::Leave() {
    // Calls nest, as a hook may start another encode or decode, so only the outermost Leave may
    // free what was parked. Each Enter needs exactly one Leave.
    if (--busy_ == 0) {
        retired_.clear();
        retiredFields_.clear();
    }
}

void Schema::Clear() {
    for (auto& type : types_) Retire(std::move(type));
    types_.clear();
    order_.clear();
    full_.clear();
    short_.clear();
    pendingExtensions_.clear();
}

bool Schema::ClearType(std::string_view name) {
    Type* type = FindMutable(name);
    if (!type) return false;
    Unname(*type);
    // Must precede the removal from types_, because order_ holds plain pointers and types_ owns
    // the objects.
    order_.erase(std::find(order_.begin(), order_.end(), type));
    auto it = std::find_if(types_.begin(), types_.end(), [type](const auto& t) { return t.get() == type; });
    std::unique_ptr<Type> retired = std::move(*it);
    types_.erase(it);
    Retire(std::move(retired));
    // Fields of the remaining types may have cached the removed one; they have to look it up again
    // and then get nullptr until it is loaded anew.
    Forget();
    return true;
}

bool Schema::ClearField(std::string_view typeName, std::string_view fieldName) {
    Type* type = FindMutable(typeName);
    if (!type) return false;
    auto it =
        std::find_if(type->fields.begin(), type->fields.end(), [&](const auto& f) { return f->name == fieldName; });
    if (it == type->fields.end()) return false;
    if (busy_) retiredFields_.push_back(std::move(*it));
    type->fields.erase(it);
    // Until this runs, the lookups still point to the removed field, which is already freed if
    // nothing is running.
    type->Index();
    return true;
}

} // namespace halvor::pb
