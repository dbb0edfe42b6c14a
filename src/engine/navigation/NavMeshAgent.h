// An agent walking the placed navigation meshes: given a destination it takes the shortest path there
// and follows it at its speed, one stretch of frame time per frame, on the x-z plane.
#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f; // world units per second

    // Plans the walk; false, and the agent stands still, when no walk reaches the destination.
    bool SetDestination(Vector3 target);
    void ResetPath();
    Vector3 destination() const { return destination_; }
    bool hasPath() const { return !corners_.empty(); }
    // The corners still ahead, the next one first.
    const std::vector<Vector3>& path() const { return corners_; }
    // The length of the walk still ahead; 0 when there is none.
    float remainingDistance() const;
    NavMeshPathStatus pathStatus() const { return status_; }

protected:
    void OnFrame() override;

private:
    Vector3 destination_{};
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

} // namespace engine
