#include "engine/SpriteRenderer.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<SpriteRenderer*>& Renderers() {
    static std::vector<SpriteRenderer*> renderers;
    return renderers;
}
} // namespace

const std::vector<SpriteRenderer*>& SpriteRenderer::all() { return Renderers(); }

const std::shared_ptr<Material>& SpriteRenderer::material() {
    if (!sharedMaterial) sharedMaterial = std::make_shared<Material>("Sprites-Default", "Sprites/Default");
    return sharedMaterial;
}

// Also here: children destroyed with their parent may go without a disable notice.
SpriteRenderer::~SpriteRenderer() { std::erase(Renderers(), this); }

void SpriteRenderer::OnEnable() { Renderers().push_back(this); }
void SpriteRenderer::OnDisable() { std::erase(Renderers(), this); }

} // namespace engine
