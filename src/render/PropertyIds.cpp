/*
 * Hands out each name's position in a growing list as its id; entries are never removed or
 * reordered, so an id stays valid.
 */
#include "render/PropertyIds.h"

#include <vector>

namespace halvor {
namespace {
// Built on first use, so static initialisers elsewhere can already ask for ids.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}
} // namespace

int PropertyIds::Of(const std::string& name) {
    auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}

std::string PropertyIds::Name(int id) {
    return id >= 0 && id < static_cast<int>(Names().size()) ? Names()[id] : std::string();
}

} // namespace halvor
