/*
 * Turns held input into destinations for a navigation agent, frame by frame. The pointer takes
 * precedence: while the button is held the axes are not read, even when the pointer meets no
 * ground. OnCreate has to run first, because it supplies the agent that OnFrame steers.
 */
#include "render/ClickToMove1.h"

#include <cmath>

#include "engine/platform/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace halvor {

using engine::Vector3;

std::optional<Vector3> ClickToMove1::PointerOnGround(const engine::Camera& camera, Vector3 screen) {
    const Vector3 near = camera.ScreenToWorldPoint({screen.x, screen.y, 1});
    const Vector3 far = camera.ScreenToWorldPoint({screen.x, screen.y, 2});
    const Vector3 dir = far - near;
    if (std::abs(dir.y) < 1e-6f) return std::nullopt;
    // Solves near.y + t * dir.y = 0. The two points lie at depths 1 and 2, so t counts depth from
    // the first: near.y = 9 and dir.y = -0.5 give t = 18, and t = -1 is the camera's own depth.
    const float t = -near.y / dir.y;
    if (t < -1) return std::nullopt; // the ground lies behind the camera
    const Vector3 hit = near + dir * t;
    return Vector3{hit.x, 0, hit.z};
}

void ClickToMove1::OnCreate() {
    m_Agent = sceneObject()->GetComponent<engine::NavMeshAgent>();
    if (!m_Agent) m_Agent = sceneObject()->AddComponent<engine::NavMeshAgent>();
}

void ClickToMove1::OnFrame() {
    if (!engine::Input::anyKey()) return;
    m_Agent->speed = speed;
    if (engine::Input::GetMouseButton(0)) {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return;
        if (auto target = PointerOnGround(*camera, engine::Input::mousePosition())) m_Agent->SetDestination(*target);
        return;
    }
    float h = engine::Input::GetAxis("Horizontal"), v = engine::Input::GetAxis("Vertical");
    const float length = std::sqrt(h * h + v * v);
    if (length == 0) return;
    // Dividing by the length keeps a diagonal as fast as a straight line: h = v = 1, speed 2 and a
    // 0.02 s frame give about 0.028 on each axis, 0.04 in all.
    const float step = speed * engine::Time::deltaTime() / length;
    m_Agent->SetDestination(transform()->position() + Vector3{h * step, 0, v * step});
}

} // namespace halvor
