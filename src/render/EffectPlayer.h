// Plays and stops every particle emitter and legacy animation below an effect object, optionally for
// a fixed time after which the effect stops and the end callback gets the effect's object.
#pragma once
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"
#include "engine/graphics/ParticleSystem.h"

namespace halvor {

class EffectPlayer : public engine::Behaviour {
public:
    using ShowEnd = engine::Delegate<void(engine::SceneObject*)>;
    float Duration = 0; // seconds; 0 or less plays untimed
    std::vector<engine::ParticleSystem*> ParticleList;
    std::vector<engine::Animation*> AnimationList;

    void Show(ShowEnd onShowEnd = {});
    void StopEffect();
    bool timing() const { return static_cast<bool>(curShowCoroutine); }

protected:
    // The emitters and animations of active objects below, as the effect was authored.
    void OnCreate() override;

private:
    void PlayEffect();
    engine::Routine EndAfter(float seconds);

    engine::RoutineHandle curShowCoroutine;
    ShowEnd onShowEnd;
};

// Only a per-effect duration for the scripts to read.
class EffectTime : public engine::Behaviour {
public:
    float Duation = 0;
};

} // namespace halvor
