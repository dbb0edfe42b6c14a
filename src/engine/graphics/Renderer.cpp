/*
 * Clamps the index to the last material: with two materials, index 5 gets the second.
 */
#include "engine/graphics/Renderer.h"

#include <algorithm>

namespace engine {

const std::shared_ptr<Material>& Renderer::MaterialFor(std::size_t index) const {
    static const std::shared_ptr<Material> none;
    return sharedMaterials.empty() ? none : sharedMaterials[std::min(index, sharedMaterials.size() - 1)];
}

} // namespace engine
