// A box-shaped volume on a scene object that the physics step tests against other colliders. A trigger
// only reports overlaps; two solid colliders report collisions. The box is axis-aligned in the world:
// it follows the object's position and scale, not its rotation.
#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 min, max;
    Vector3 Center() const { return (min + max) * 0.5f; }
    // Touching faces count as overlapping.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on) { isTrigger_ = on; }
    // A disabled collider leaves its contacts (with exit notices) at the next physics step.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    // The box in the object's local space: its centre and its edge lengths (default a unit cube).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 local) { center_ = local; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 local) { size_ = local; }

    Bounds bounds() const;
    // Velocity of the box centre measured between the last two physics steps.
    Vector3 velocity() const { return velocity_; }

private:
    friend class Physics;
    bool isTrigger_ = false;
    bool enabled_ = true;
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
    std::uint64_t id_ = 0;
    bool measured_ = false;
    Vector3 lastCenter_{};
    Vector3 velocity_{};
};

} // namespace engine
