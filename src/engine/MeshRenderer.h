// Draws its object's mesh filter in the world, sub-mesh i with material i (the last one for the rest),
// seen by the cameras whose culling mask holds the object's layer; lower sorting orders first.
#pragma once
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Material.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    static const std::vector<MeshRenderer*>& all();

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int sortingOrder = 0;
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material) { sharedMaterials = {std::move(material)}; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
