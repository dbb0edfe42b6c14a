/*
 * Plans a walk through NavMesh and spends each frame's travel distance along its corners. The list
 * of corners still ahead is the shared state: SetDestination fills it, OnFrame drops each corner
 * reached, and an empty list means the agent stands still.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

bool NavMeshAgent::SetDestination(Vector3 target) {
    std::vector<Vector3> corners;
    status_ = NavMesh::CalculatePath(transform()->position(), target, corners);
    if (status_ != NavMeshPathStatus::PathComplete) {
        corners_.clear();
        return false;
    }
    destination_ = corners.back();
    corners.erase(corners.begin()); // the start is where the agent stands
    corners_ = std::move(corners);
    return true;
}

void NavMeshAgent::ResetPath() { corners_.clear(); }

float NavMeshAgent::remainingDistance() const {
    float total = 0;
    Vector3 at = transform()->position();
    for (const Vector3& c : corners_) {
        total += Vector3::Distance(at, c);
        at = c;
    }
    return total;
}

void NavMeshAgent::OnFrame() {
    float step = speed * Time::deltaTime();
    Vector3 at = transform()->position();
    // One frame can pass several corners: with a step of 5 and gaps of 2 and 4, it reaches the
    // first corner and goes 3 of the 4 units on.
    while (!corners_.empty() && step > 0) {
        const Vector3 next = corners_.front();
        const float gap = Vector3::Distance(at, next);
        if (gap <= step) {
            at = next;
            step -= gap;
            corners_.erase(corners_.begin());
        } else {
            at = at + (next - at) * (step / gap);
            step = 0;
        }
    }
    transform()->SetPosition(at);
}

} // namespace engine
