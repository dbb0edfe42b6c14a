// Small emitter helpers an effect object carries: a replay each time it is enabled that hides or
// destroys it after a while, a one-off shift of the start delays, and a start of all emitters.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/graphics/ParticleSystem.h"

namespace halvor {

class PlayParticleOnEnableAndDisable : public engine::Behaviour {
public:
    float delay = 0;       // seconds before playing
    float disableTime = 3; // seconds of playing
    bool destory = false;  // destroy the object at the end rather than hide its children
    std::vector<engine::ParticleSystem*> particleSystems;
    engine::Transform* mTransform = nullptr;
    std::vector<engine::Transform*> childs;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The emitters still alive: a child may have been destroyed since creation.
    std::vector<engine::ParticleSystem*> Alive() const;
    void ShowChildren(bool on);
    engine::Routine PlayAfter(float seconds);
    engine::Routine EndAfter(float seconds);

    std::vector<std::weak_ptr<engine::SceneObject>> m_Owners; // of particleSystems, same order
    engine::RoutineHandle m_Play, m_End;
};

class ParticleDelay : public engine::Behaviour {
public:
    float ChangeDelayTime = 0;
    bool Set = false; // applied on the next frame, once

protected:
    void OnFrame() override;
};

class ParticleDisplay : public engine::Behaviour {
protected:
    void OnCreate() override;
};

} // namespace halvor
