// What draws a mesh in the world: its object's mesh filter, sub-mesh i with material i (the last one for
// the rest), seen by the cameras whose culling mask holds the object's layer; lower sorting orders first.
// `material`, when set, is the renderer's own material (effects animate its properties) and draws
// sub-mesh 0 in place of the first shared one.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/EnabledList.h"
#include "engine/resources/Material.h"
#include "engine/graphics/Renderer.h"

namespace engine {

class MeshRenderer : public EnabledList<MeshRenderer, Renderer> {
public:

    std::shared_ptr<Material> material;
    const std::shared_ptr<Material>& sharedMaterial() const;
    // The material sub-mesh `index` draws with (none when there are no materials).
    const std::shared_ptr<Material>& MaterialFor(std::size_t index) const override;
    void SetSharedMaterial(std::shared_ptr<Material> shared) { sharedMaterials = {std::move(shared)}; }
};

} // namespace engine
