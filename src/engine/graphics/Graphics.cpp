/*
 * Builds transforms and keeps the shared queue of instanced draws, which grows with each accepted
 * call until ClearQueue.
 */
#include "engine/graphics/Graphics.h"

namespace engine {
namespace {
std::vector<Graphics::InstancedDraw>& Queue() {
    static std::vector<Graphics::InstancedDraw> queue;
    return queue;
}
} // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The scaled axes, once rotated, are the matrix's first three columns. Without rotation, scale
    // 2 at (1, 2, 3) sends point (1, 0, 0) to (3, 2, 3).
    const Vector3 x = rotation * Vector3{scale.x, 0, 0}, y = rotation * Vector3{0, scale.y, 0},
                  z = rotation * Vector3{0, 0, scale.z};
    // Starts as the identity, so the bottom row is already 0, 0, 0, 1.
    Matrix4x4 t;
    t.m[0] = x.x, t.m[1] = x.y, t.m[2] = x.z;
    t.m[4] = y.x, t.m[5] = y.y, t.m[6] = y.z;
    t.m[8] = z.x, t.m[9] = z.y, t.m[10] = z.z;
    t.m[12] = position.x, t.m[13] = position.y, t.m[14] = position.z;
    return t;
}

void Graphics::DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh, std::shared_ptr<Material> material,
                                 std::vector<Matrix4x4> matrices, int layer, int sortingOrder) {
    // Draws with nothing to show never enter the queue, so its readers can rely on a mesh and a
    // material.
    if (!mesh || !material || matrices.empty()) return;
    Queue().push_back({std::move(mesh), subMesh, std::move(material), std::move(matrices), layer, sortingOrder});
}

const std::vector<Graphics::InstancedDraw>& Graphics::queued() { return Queue(); }
void Graphics::ClearQueue() { Queue().clear(); }

} // namespace engine
