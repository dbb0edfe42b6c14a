// Turns a group of identical grass meshes below its object into one instanced draw per frame: their
// transforms are recorded and their objects removed when it is created. Nothing is drawn while the
// main camera is parked off the scene (x above 9999, where the cover moves it).
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MeshRenderer.h"

namespace halvor {

class GrassMeshDraw : public engine::Behaviour {
public:
    std::shared_ptr<engine::Mesh> mesh;
    engine::MeshRenderer* rander = nullptr;
    std::vector<engine::Matrix4x4> matrices;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

} // namespace halvor
