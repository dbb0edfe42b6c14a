/*
 * Collapses many mesh objects into a list of matrices once, then issues at most one instanced draw
 * per frame from it. Because the source objects are destroyed in OnCreate, moving grass later
 * means changing the matrices. The renderer on the group's own object carries the material and
 * supplies the sorting order.
 */
#include "render/GrassMeshDraw.h"

#include "engine/graphics/Camera.h"
#include "engine/scene/ComponentsInChildren.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace halvor {
void GrassMeshDraw::OnCreate() {
    // The active mesh holders on and below the group, in hierarchy order.
    const auto holders = engine::ComponentsInChildren<engine::MeshFilter>(sceneObject(), false);
    std::shared_ptr<engine::Material> material;
    for (engine::MeshFilter* holder : holders) {
        engine::Transform* t = holder->transform();
        // Recorded before the holder is destroyed below, while its transform can still be read.
        matrices.push_back(engine::Matrix4x4::TRS(t->position(), t->rotation(), t->localScale()));
        // The first mesh and the first renderer's material found stand for the whole group; shared
        // ownership keeps them alive once their objects are gone.
        if (!mesh) mesh = holder->sharedMesh;
        if (!material)
            if (auto* r = holder->sceneObject()->GetComponent<engine::MeshRenderer>()) material = r->sharedMaterial();
        // The group's own object stays: only the copies below it go.
        if (holder->sceneObject() != sceneObject()) engine::SceneObject::Destroy(holder->sceneObject());
    }
    rander = sceneObject()->GetComponent<engine::MeshRenderer>();
    if (!rander) rander = sceneObject()->AddComponent<engine::MeshRenderer>();
    rander->sharedMaterials = {material};
}

void GrassMeshDraw::OnFrame() {
    engine::Camera* camera = engine::Camera::main();
    // With no main camera the draw is still issued, and so it is at an x of exactly 9999.
    if (camera && camera->transform()->localPosition().x > 9999) return;
    engine::Graphics::DrawMeshInstanced(mesh, 0, rander->sharedMaterial(), matrices, sceneObject()->layer(),
                                        rander->sortingOrder);
}

} // namespace halvor
