// The sample hero's controller: while the primary mouse button is held it walks, on the navigation
// mesh, to the point of the ground (y = 0) under the pointer; otherwise the "Horizontal" and
// "Vertical" axes steer it a step at a time.
#pragma once
#include <optional>

#include "engine/scene/Behaviour.h"
#include "engine/graphics/Camera.h"
#include "engine/navigation/NavMeshAgent.h"

namespace halvor {

class ClickToMove1 : public engine::Behaviour {
public:
    float speed = 2;
    float angularSpeed = 1; // kept for the agent's turning; the flat agent does not turn
    engine::NavMeshAgent* agent() const { return m_Agent; }

    // Where the ray through a screen point meets the ground, seen by the camera; none when the camera
    // looks along the ground or away from it.
    static std::optional<engine::Vector3> PointerOnGround(const engine::Camera& camera, engine::Vector3 screen);

protected:
    void OnCreate() override;
    // Each frame stands in for the physics step: its frame time is the step.
    void OnFrame() override;

private:
    engine::NavMeshAgent* m_Agent = nullptr;
};

} // namespace halvor
