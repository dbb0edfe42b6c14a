/*
 * Draws debug outlines and works out rectangle corners, taking an object's position as the centre
 * of its rectangle. Map rectangles use world x and z, so the names y and height here refer to z.
 */
#include "render/SceneHelpers.h"

#include "engine/graphics/Gizmos.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"

namespace halvor {

using engine::Gizmos;
using engine::Vector3;

void GizmosUtils::DrawRect(float x, float y, float width, float height, float worldHeight) {
    // Half the size goes to each side: x 10 with width 4 runs from 8 to 12.
    const float x0 = x - width / 2, x1 = x + width / 2, z0 = y - height / 2, z1 = y + height / 2;
    const Vector3 a{x0, worldHeight, z0}, b{x1, worldHeight, z0}, c{x1, worldHeight, z1}, d{x0, worldHeight, z1};
    Gizmos::DrawLine(a, b);
    Gizmos::DrawLine(b, c);
    Gizmos::DrawLine(c, d);
    Gizmos::DrawLine(d, a);
}

float PhysicsObject::Xmin() const { return transform()->position().x - RectWidth / 2; }
float PhysicsObject::Ymin() const { return transform()->position().z - RectHeight / 2; }
void PhysicsObject::DrawGizmos() const {
    // The colour is shared by all gizmo drawing and is not restored, so each drawer sets its own
    // first.
    Gizmos::color = {0, 0, 1, 1};
    const Vector3 p = transform()->position();
    GizmosUtils::DrawRect(p.x, p.z, RectWidth, RectHeight, 0);
}

float PhysicsScene::Xmin() const { return transform()->position().x - RectWidth / 2; }
float PhysicsScene::Ymin() const { return transform()->position().z - RectHeight / 2; }
void PhysicsScene::DrawGizmos() const {
    Gizmos::color = {1, 0, 0, 1};
    const Vector3 p = transform()->position();
    GizmosUtils::DrawRect(p.x, p.z, RectWidth, RectHeight, 0);
}

void RectGizoms::DrawGizmos() {
    // This changes the object itself, which is why the method is not const, unlike the other
    // drawers.
    transform()->SetLocalScale({Width, Height, 0});
    Gizmos::color = DrawColor;
    const Vector3 p = transform()->position();
    GizmosUtils::DrawRect(p.x, p.z, Width, Height, p.y);
}

void SphereGizmos::DrawGizmos() const {
    Gizmos::color = DrawColor;
    // Center is added along the world axes, so the object's rotation and scale do not affect it.
    Gizmos::DrawWireSphere(transform()->position() + Center, Radius);
}

engine::SceneObject* GameObjCreater::CreateGameObjWithParent(const engine::AssetPtr& asset, engine::Transform* parent) {
    auto prefab = engine::AssetCast<engine::Prefab>(asset);
    return prefab ? engine::Instantiate(prefab.get(), parent) : nullptr;
}

} // namespace halvor
