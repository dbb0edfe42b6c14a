/*
 * Fetches listed objects by index, refusing negative ones before the unsigned cast turns them into
 * huge values.
 */
#include "script/adapters/MonoGameObjectGot.h"

#include <stdexcept>

namespace halvor {

engine::SceneObject* MonoGameObjectGot::GetByIndex(int index) const {
    if (index < 0) throw std::out_of_range("index must not be negative");
    return static_cast<std::size_t>(index) < GameObjects.size() ? GameObjects[static_cast<std::size_t>(index)]
                                                                : nullptr;
}

} // namespace halvor
