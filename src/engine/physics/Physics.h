// The contact step: finds which colliders of active objects overlap and tells both objects when a
// contact starts, lasts and ends. A pair with a trigger in it gives trigger notices, two solid
// colliders give collision notices. Nothing is moved or pushed apart; scripts and animation move
// objects, physics only reports.
//
// Stepping: Physics::Simulate(seconds) runs one step (tests call it directly). In the frame loop a
// PhysicsDriver (Physics::StartDriver() puts one on a kept object) runs Simulate with
// Time::fixedDeltaTime() as many times as the scaled frame time allows, like a fixed-step clock.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/physics/Collision.h"

namespace engine {

class Physics {
public:
    // One step of `seconds` (used to measure velocities). The first step of a contact gives the enter
    // notice only; each later step gives a stay notice; the step after it ends gives the exit notice.
    // Ends are sent first, then starts, then stays, each in a fixed order. A collider that is destroyed
    // leaves its contacts without notices, since the other side cannot be handed a dead collider.
    static void Simulate(float seconds);

    // Creates the "PhysicsDriver" object once (kept across scene loads) and returns it.
    static SceneObject* StartDriver();

    static std::size_t ContactCount();

private:
    friend class Collider;
    static void Register(Collider* collider);
    static void Unregister(Collider* collider);
};

// Runs the fixed physics steps from the frame loop.
class PhysicsDriver : public Behaviour {
public:
    // Steps run per frame at most, so a long frame does not stall the next ones.
    static constexpr int MaxStepsPerFrame = 8;

protected:
    void OnFrame() override;

private:
    double pending_ = 0;
};

} // namespace engine
