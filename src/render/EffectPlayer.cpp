/*
 * Drives an effect's emitters and animations as one unit, from lists gathered once in OnCreate;
 * objects added later are not picked up. Show with a positive Duration starts a timed routine,
 * which stops the effect and then reports the end.
 */
#include "render/EffectPlayer.h"

#include "engine/scene/ComponentsInChildren.h"
#include "engine/scene/Routine.h"

namespace halvor {

void EffectPlayer::OnCreate() {
    ParticleList = engine::ComponentsInChildren<engine::ParticleSystem>(sceneObject(), false);
    AnimationList = engine::ComponentsInChildren<engine::Animation>(sceneObject(), false);
}

void EffectPlayer::Show(ShowEnd callback) {
    onShowEnd = std::move(callback);
    // A timer left running would end the new showing early: with Duration 2, a Show at 0 s and
    // another at 1 s end at 3 s, not 2 s.
    if (curShowCoroutine) StopRoutine(curShowCoroutine);
    curShowCoroutine = {};
    if (Duration > 0) {
        curShowCoroutine = StartRoutine(EndAfter(Duration));
        PlayEffect();
    } else if (onShowEnd) {
        onShowEnd(sceneObject());
    } else {
        PlayEffect();
    }
}

engine::Routine EffectPlayer::EndAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    // Cleared before the callback so that timing() is already false when it runs.
    curShowCoroutine = {};
    StopEffect();
    if (onShowEnd) onShowEnd(sceneObject());
}

void EffectPlayer::PlayEffect() {
    for (engine::ParticleSystem* p : ParticleList) p->Play(true);
    for (engine::Animation* a : AnimationList) a->Play();
}

void EffectPlayer::StopEffect() {
    for (engine::ParticleSystem* p : ParticleList) p->Stop(true);
    for (engine::Animation* a : AnimationList) a->Stop();
}

} // namespace halvor
