/*
 * Holds one table from a script-visible name to the functions that find or add that component.
 * Register fills it through the private Add, and the public Get and Add look the name up by exact
 * match.
 */
#include "script/bindings/ComponentTypes.h"

#include <map>
#include <stdexcept>

namespace halvor {
namespace {

struct Entry {
    ComponentTypes::Getter get;
    ComponentTypes::Adder add;
};

std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> table;
    return table;
}

} // namespace

void ComponentTypes::Add(const std::string& name, Getter get, Adder add) {
    // A name registered again replaces its earlier entry.
    Table()[name] = {std::move(get), std::move(add)};
}

engine::Component* ComponentTypes::Get(engine::SceneObject& object, const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second.get(object);
}

engine::Component* ComponentTypes::Add(engine::SceneObject& object, const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end()) throw std::invalid_argument("unknown component type " + name);
    // The adder is empty if the type was registered as not addable or has no default constructor.
    if (!it->second.add) throw std::invalid_argument("scripts cannot add a " + name);
    return it->second.add(object);
}

} // namespace halvor
