/*
 * Runs emitters from engine callbacks. The replay component starts two timers on each enable, one
 * to show and play, one to clear and then hide or destroy, and stops both on disable. The other
 * two components act on the emitters found at the moment they run and keep no list.
 */
#include "render/ParticleEffects.h"

#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace halvor {

using engine::ParticleSystem;

void PlayParticleOnEnableAndDisable::OnCreate() {
    mTransform = transform();
    particleSystems = ParticleSystem::InChildren(sceneObject(), true);
    // A weak handle per emitter, at the same index, lets Alive skip destroyed owners without
    // touching their emitter pointers.
    for (ParticleSystem* p : particleSystems) m_Owners.push_back(p->sceneObject()->Weak());
    childs.clear();
    for (std::size_t i = 0; i < mTransform->childCount(); ++i) childs.push_back(mTransform->GetChild(i));
}

std::vector<ParticleSystem*> PlayParticleOnEnableAndDisable::Alive() const {
    std::vector<ParticleSystem*> out;
    for (std::size_t i = 0; i < particleSystems.size(); ++i)
        if (auto owner = m_Owners[i].lock(); owner && !owner->destroyed() && !owner->destroyPending())
            out.push_back(particleSystems[i]);
    return out;
}

void PlayParticleOnEnableAndDisable::ShowChildren(bool on) {
    for (std::size_t i = 0; i < mTransform->childCount(); ++i) mTransform->GetChild(i)->sceneObject()->SetActive(on);
}

void PlayParticleOnEnableAndDisable::OnEnable() {
    for (ParticleSystem* p : Alive()) p->Stop(), p->Clear();
    ShowChildren(false);
    m_Play = StartRoutine(PlayAfter(delay));
    // Both timers start now, so the end time includes the delay: delay 1 and disableTime 3 end the
    // effect after 4 seconds.
    m_End = StartRoutine(EndAfter(delay + disableTime));
}

void PlayParticleOnEnableAndDisable::OnDisable() {
    StopRoutine(m_Play);
    StopRoutine(m_End);
    m_Play = m_End = {};
}

engine::Routine PlayParticleOnEnableAndDisable::PlayAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    ShowChildren(true);
    for (ParticleSystem* p : Alive()) p->Stop(), p->Play();
}

engine::Routine PlayParticleOnEnableAndDisable::EndAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    for (ParticleSystem* p : Alive()) p->Stop(), p->Clear();
    if (destory)
        engine::SceneObject::Destroy(sceneObject());
    else
        ShowChildren(false);
}

void ParticleDelay::OnFrame() {
    if (!Set) return;
    // The shift adds to the current delay, so setting Set twice with 0.5 moves each delay by 1
    // second in total.
    for (ParticleSystem* p : ParticleSystem::InChildren(sceneObject(), false)) p->startDelay += ChangeDelayTime;
    Set = false;
}

void ParticleDisplay::OnCreate() {
    for (ParticleSystem* p : ParticleSystem::InChildren(sceneObject(), false)) p->Play(true);
}

} // namespace halvor
