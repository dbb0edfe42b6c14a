// The message and enum types one pb state knows: what descriptor sets brought, looked up by name
// and field number, with references between types resolved on first use (files may come in any order).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace halvor::pb {

// FieldDescriptorProto.Type numbers.
enum FieldType : uint8_t {
    kTypeUnknown = 0,
    kDouble = 1,
    kFloat = 2,
    kInt64 = 3,
    kUInt64 = 4,
    kInt32 = 5,
    kFixed64Type = 6,
    kFixed32Type = 7,
    kBool = 8,
    kString = 9,
    kGroup = 10,
    kMessage = 11,
    kBytesType = 12,
    kUInt32 = 13,
    kEnum = 14,
    kSFixed32 = 15,
    kSFixed64 = 16,
    kSInt32 = 17,
    kSInt64 = 18,
};
enum Label : uint8_t { kOptional = 1, kRequired = 2, kRepeated = 3 };
enum class Kind : uint8_t { Message, Enum, Map };

const char* FieldTypeName(FieldType type); // "int32", …; nullptr for message, enum and group
FieldType FieldTypeByName(std::string_view name);
bool IsPackable(FieldType type);
bool Is64Bit(FieldType type);
uint32_t WireTypeOf(FieldType type);

struct Type;

struct Field {
    std::string name;
    std::string fullName; // "pkg.Msg.name", for messages
    std::string typeName; // as declared, for message and enum fields
    std::string scope;    // where a relative typeName is looked up from
    std::string extendee; // for extensions: the message they add to, as declared
    std::string defaultText;
    bool hasDefault = false;
    int32_t number = 0;
    FieldType declaredType = kTypeUnknown; // unknown: a typeName whose kind is learned when it resolves
    mutable FieldType type = kTypeUnknown;
    Label label = kOptional;
    bool packed = false;
    bool presence = false;             // proto2, oneof member or proto3 optional: kept even at its zero value
    int oneof = -1;                    // index into Type::oneofs
    int nameRef = 0;                   // the name as a Lua string in the state's table of names
    const void* key = nullptr;         // that string's bytes: Lua interns strings, so a key with this name has them
    int slot = 0;                      // position in Type::byNumber
    mutable const Type* sub = nullptr; // resolved message or enum type

    bool Repeated() const { return label == kRepeated; }
};

struct EnumValue {
    std::string name;
    int32_t number;
};

struct Type {
    std::string name;          // ".pkg.Msg"
    std::string_view basename; // "Msg", a view into name
    Kind kind = Kind::Message;
    bool proto3 = false;
    std::vector<std::unique_ptr<Field>> fields; // in declaration order, extensions after
    std::vector<Field*> byNumber;               // sorted by number
    std::vector<std::string> oneofs;
    std::vector<int> oneofNameRefs;
    std::vector<const void*> oneofKeys;
    std::vector<EnumValue> values;
    // Lua values the state keeps for the type, as references into its table (0: none).
    mutable int decodeHook = 0, encodeHook = 0, defaults = 0;

    const Field* FieldByNumber(uint32_t number) const;
    const Field* FieldByName(std::string_view name) const;
    // The field named by an interned Lua string's bytes; `known` also holds for the name of a oneof.
    const Field* FieldByKey(const void* key, bool& known) const {
        size_t mask = byKey_.size() - 1;
        for (size_t i = KeyHash(key) & mask;; i = (i + 1) & mask) {
            const KeySlot& slot = byKey_[i];
            if (slot.key == key) {
                known = true;
                return slot.field;
            }
            if (!slot.key) {
                known = false;
                return nullptr;
            }
        }
    }
    const EnumValue* ValueByName(std::string_view name) const;
    const EnumValue* ValueByNumber(int32_t number) const;
    const EnumValue* ZeroValue() const; // the default of an enum field: value 0 (proto3) or the first
    void Index();                       // rebuilds the lookups after fields or values change

private:
    struct KeySlot {
        const void* key;
        const Field* field; // nullptr for the name of a oneof
    };
    static size_t KeyHash(const void* key) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 40);
    }

    std::vector<KeySlot> byKey_{{nullptr, nullptr}}; // open addressing, a power of two in size, never full
    std::vector<const Field*> dense_;                // by number while numbers are small
    std::unordered_map<std::string_view, const Field*> byName_;
    std::unordered_map<std::string_view, size_t> valueByName_; // index into values
};

// Gives every name a Lua string reference; the state's table of names implements it.
struct InternedName {
    int ref;
    const void* key;
};

class NameInterner {
public:
    virtual ~NameInterner() = default;
    virtual InternedName Intern(const std::string& name) = 0;
};

class Schema {
public:
    // Adds the files of a serialized FileDescriptorSet. Returns false and the offset reached when the
    // set is malformed or breaks a bound; nothing is added then.
    bool Load(std::string_view bytes, NameInterner& names, size_t& offset);

    // Full names, with or without the leading ".".
    const Type* Find(std::string_view name) const;
    // The message or enum type of a field, nullptr when it is not loaded.
    const Type* Resolve(const Field& field) const;

    void Clear();
    bool ClearType(std::string_view name);
    bool ClearField(std::string_view typeName, std::string_view fieldName);

    const std::vector<Type*>& Types() const { return order_; }

    // While an encode or decode runs (a hook may clear types), removed types wait here.
    void Enter() { ++busy_; }
    void Leave();

private:
    Type* FindMutable(std::string_view name) const;
    void Unname(const Type& type);
    void Add(std::unique_ptr<Type> type);
    void Retire(std::unique_ptr<Type> type);
    void ApplyExtensions();
    void Forget(); // drops every resolved reference

    std::vector<std::unique_ptr<Type>> types_;
    std::vector<Type*> order_;
    // Full names (".pkg.Msg") and the same without the leading dot ("pkg.Msg"), apart so that no
    // spelling of one name can stand for another.
    std::unordered_map<std::string_view, Type*> full_, short_;
    std::vector<std::unique_ptr<Field>> pendingExtensions_; // their extendee is not loaded yet
    std::vector<std::unique_ptr<Type>> retired_;
    std::vector<std::unique_ptr<Field>> retiredFields_;
    int busy_ = 0;

    friend class SchemaLoader;
};

} // namespace halvor::pb
