/*
 * Makes the default material on demand and keeps it, so later calls return the same one.
 */
#include "engine/graphics/SpriteRenderer.h"

namespace engine {

const std::shared_ptr<Material>& SpriteRenderer::material() {
    if (!sharedMaterial) sharedMaterial = std::make_shared<Material>("Sprites-Default", "Sprites/Default");
    return sharedMaterial;
}

} // namespace engine
