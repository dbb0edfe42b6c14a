/*
 * On creation it makes sure a mesh filter, a mesh and a mesh renderer stand beside it. Each late
 * frame it then empties that mesh and refills it from the emitter's particles, turned to the
 * camera's rotation.
 */
#include "engine/graphics/ParticleSystemRenderer.h"

#include "engine/graphics/Camera.h"
#include "engine/resources/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void ParticleSystemRenderer::OnCreate() {
    auto* filter = sceneObject()->GetComponent<MeshFilter>();
    if (!filter) filter = sceneObject()->AddComponent<MeshFilter>();
    // Rebuild overwrites whatever mesh the filter holds, so one shared with other objects would
    // change for them too.
    if (!filter->sharedMesh) filter->sharedMesh = std::make_shared<Mesh>();
    if (!sceneObject()->GetComponent<MeshRenderer>()) sceneObject()->AddComponent<MeshRenderer>();
}

void ParticleSystemRenderer::Rebuild() {
    auto* system = sceneObject()->GetComponent<ParticleSystem>();
    auto* filter = sceneObject()->GetComponent<MeshFilter>();
    const Camera* eye = camera ? camera : Camera::main();
    if (!system || !filter || !filter->sharedMesh) return;
    Mesh& mesh = *filter->sharedMesh;
    mesh.vertices.clear();
    mesh.uv.clear();
    mesh.colors.clear();
    // One empty sub-mesh remains even without particles, and the loop below relies on it.
    mesh.subMeshes.assign(1, {});
    // Without a camera the quads face along the world's z axis.
    const Quaternion facing = eye ? eye->transform()->rotation() : Quaternion{};
    const Vector3 right = facing * Vector3{1, 0, 0}, up = facing * Vector3{0, 1, 0};
    const Transform* t = transform();
    for (const Particle& p : system->particles()) {
        const float h = p.size / 2;
        const Vector3 corners[4] = {p.position - right * h - up * h, p.position + right * h - up * h,
                                    p.position + right * h + up * h, p.position - right * h + up * h};
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const Vector3& c : corners) {
            // Particles live in world space, and the object's transform is applied again when the
            // mesh is drawn, so it is undone here.
            mesh.vertices.push_back(t->InverseTransformPoint(c));
            mesh.colors.push_back(p.color);
        }
        mesh.uv.insert(mesh.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // Two triangles over the four corners just added; the second particle has base 4 and gets
        // 4, 5, 6 and 4, 6, 7.
        mesh.subMeshes[0].insert(mesh.subMeshes[0].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

} // namespace engine
