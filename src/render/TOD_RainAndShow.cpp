/*
 * Fades a group of emitters in and out by scaling their emission rates between zero and the
 * authored values. Play and Stop either act at once or record the wanted state, and OnFrame then
 * turns a change of that state into a fade.
 */
#include "render/TOD_RainAndShow.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace halvor {

void TOD_RainAndShow::OnCreate() {
    Pars = engine::ParticleSystem::InChildren(sceneObject(), true);
    Emissions.clear();
    // The authored rates must be saved before SetRates(false) zeroes them, as they are the target
    // of later fades.
    for (engine::ParticleSystem* p : Pars) Emissions.push_back(p->rateOverTime);
    SetRates(false);
    m_curEnabled = Enabled;
}

void TOD_RainAndShow::SetRates(bool authored) {
    for (std::size_t i = 0; i < Pars.size(); ++i) Pars[i]->rateOverTime = authored ? Emissions[i] : 0;
}

void TOD_RainAndShow::Play(bool lerp) {
    sceneObject()->SetActive(true);
    for (engine::ParticleSystem* p : Pars) p->Play();
    if (lerp)
        Enabled = true;
    else
        SetRates(true);
}

void TOD_RainAndShow::Stop(bool lerp) {
    if (lerp) {
        Enabled = false;
        m_isStop = true;
        return;
    }
    // Stopping at once also ends any fade and settles the wanted state, so a later Play(true) fades
    // in from nothing instead of finding the old fade still marked as running.
    SetRates(false);
    Enabled = m_curEnabled = false;
    m_isChange = m_isStop = false;
    sceneObject()->SetActive(false);
}

void TOD_RainAndShow::OnFrame() {
    if (Enabled != m_curEnabled) {
        m_curEnabled = Enabled;
        m_isChange = true;
        m_CurTime = 0;
    } else if (!m_isChange) {
        return;
    }
    m_CurTime += engine::Time::deltaTime();
    // With FadeTime 4, after 1 second t is 0.25, so an authored rate of 40 stands at 10 fading in
    // or 30 fading out. A FadeTime of 0 skips the division and finishes at once.
    const float t = FadeTime > 0 ? std::clamp(m_CurTime / FadeTime, 0.0f, 1.0f) : 1.0f;
    for (std::size_t i = 0; i < Pars.size(); ++i) {
        const float from = Enabled ? 0 : Emissions[i], to = Enabled ? Emissions[i] : 0;
        Pars[i]->rateOverTime = from + (to - from) * t;
        if (!Pars[i]->isPlaying()) Pars[i]->Play();
    }
    if (m_CurTime > FadeTime && m_isStop) {
        m_isChange = m_isStop = false;
        sceneObject()->SetActive(false);
    }
}

} // namespace halvor
