// Swaps a mesh renderer's whole material set for a named variant set loaded through the resource
// manager ("Materials/" + prefix + base name without its first character), giving the loaded ones back
// when the set changes again.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/graphics/MeshRenderer.h"

namespace halvor {

class MaterialsHelper : public engine::Behaviour {
public:
    engine::MeshRenderer* m_renderer = nullptr;
    std::vector<std::shared_ptr<engine::Material>> m_baseMats;
    std::vector<std::string> m_loadedMats;

    void SetMaterials(const std::string& prefix);
    void UnLoadMaterials();

protected:
    void OnCreate() override;

private:
    // Each SetMaterials call is a generation; loads of an older one arriving late are given back.
    int generation_ = 0;
};

} // namespace halvor
