#include "engine/scene/ComponentType.h"

#include <set>

#include "engine/scene/EngineComponents.h"

namespace engine {
namespace {

struct Table {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::map<std::type_index, const ComponentType*> byType;
    std::set<void (*)()> registered;
};

Table& Types() {
    static Table table;
    return table;
}

// The engine's own types join on first use of the table, so copies and templates know them without
// anyone registering them. The flag is set first: their registration uses the table itself.
Table& Ready() {
    static bool registering = false;
    if (!registering) {
        registering = true;
        RegisterEngineComponents();
    }
    return Types();
}

} // namespace

const ComponentProperty* ComponentType::FindProperty(std::string_view name, unsigned flags) const {
    for (auto& p : properties_)
        if (p.name == name && p.Has(flags)) return &p;
    return base_ ? base_->FindProperty(name, flags) : nullptr;
}

ComponentType& TypeTable::Entry(const std::string& name, const std::type_info& type) {
    auto& slot = Ready().byName[name];
    if (!slot) slot = std::make_unique<ComponentType>();
    // Kept in place, so types naming it as their base stay valid.
    ComponentType& entry = *slot;
    entry.name_ = name;
    entry.type_ = &type;
    entry.base_ = nullptr;
    entry.scripts_ = ScriptAccess::None;
    entry.create_ = nullptr;
    entry.properties_.clear();
    Types().byType[std::type_index(type)] = &entry;
    return entry;
}

const ComponentType* TypeTable::Find(std::string_view name) {
    Table& table = Ready();
    auto it = table.byName.find(name);
    return it == table.byName.end() ? nullptr : it->second.get();
}

const ComponentType* TypeTable::Find(const std::type_info& type) {
    Table& table = Ready();
    auto it = table.byType.find(std::type_index(type));
    return it == table.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeTable::All() {
    std::vector<const ComponentType*> all;
    for (auto& [name, type] : Ready().byName) all.push_back(type.get());
    return all;
}

void TypeTable::Once(void (*registerTypes)()) {
    if (Ready().registered.insert(registerTypes).second) registerTypes();
}

} // namespace engine
