// What a contact looks like to the components of the objects involved: the collision record handed to
// solid contacts, and the interface a component implements to hear trigger and collision notices.
#pragma once
#include "engine/physics/Collider.h"
#include "engine/scene/Math.h"

namespace engine {

class SceneObject;

struct Collision {
    Collider* collider = nullptr;     // the other collider
    Collider* thisCollider = nullptr; // the receiver's own collider
    Vector3 point{};                  // centre of the overlap of the two boxes
    Vector3 normal{};                 // from the other collider towards this one, along the shallowest axis
    Vector3 relativeVelocity{};       // the other collider's velocity minus this one's

    SceneObject* sceneObject() const { return collider ? collider->sceneObject() : nullptr; }
};

// Implemented by components (next to Component) that want contact notices for their object. Every such
// component of both objects hears each notice, enabled or not.
class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

protected:
    ContactListener() = default;
};

} // namespace engine
