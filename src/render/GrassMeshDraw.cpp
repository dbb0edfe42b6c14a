#include "render/GrassMeshDraw.h"

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace halvor {
namespace {

// Mesh holders on and below `object` in hierarchy order, active ones only.
void Collect(engine::SceneObject* object, std::vector<engine::MeshFilter*>& out) {
    if (!object->activeInHierarchy()) return;
    if (auto* filter = object->GetComponent<engine::MeshFilter>()) out.push_back(filter);
    for (std::size_t i = 0; i < object->transform()->childCount(); ++i)
        Collect(object->transform()->GetChild(i)->sceneObject(), out);
}

} // namespace

void GrassMeshDraw::OnCreate() {
    std::vector<engine::MeshFilter*> holders;
    Collect(sceneObject(), holders);
    std::shared_ptr<engine::Material> material;
    for (engine::MeshFilter* holder : holders) {
        engine::Transform* t = holder->transform();
        matrices.push_back(engine::Matrix4x4::TRS(t->position(), t->rotation(), t->localScale()));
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
    if (camera && camera->transform()->localPosition().x > 9999) return;
    engine::Graphics::DrawMeshInstanced(mesh, 0, rander->sharedMaterial(), matrices, sceneObject()->layer(),
                                        rander->sortingOrder);
}

} // namespace halvor
