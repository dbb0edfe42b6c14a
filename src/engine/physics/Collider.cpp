/*
 * Keeps each collider registered with Physics from construction to destruction and works out its
 * world box from the object's transform.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace engine {

Collider::Collider() { Physics::Register(this); }

Collider::~Collider() { Physics::Unregister(this); }

Bounds Collider::bounds() const {
    const Transform* t = transform();
    Vector3 c = t ? t->TransformPoint(center_) : center_;
    Vector3 s = t ? Vector3::Scale(t->lossyScale(), size_) : size_;
    // A negative scale mirrors the box; without fabs, min would exceed max.
    Vector3 half{std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
    return {c - half, c + half};
}

} // namespace engine
