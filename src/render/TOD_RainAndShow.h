// Rain or snow that fades in and out: every emitter below the object ramps its emission rate between
// 0 and its authored rate over `FadeTime` seconds, and a finished fade-out hides the object.
#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/graphics/ParticleSystem.h"

namespace halvor {

class TOD_RainAndShow : public engine::Behaviour {
public:
    std::vector<engine::ParticleSystem*> Pars;
    std::vector<float> Emissions;
    bool Enabled = false;
    float FadeTime = 100;

    void Play(bool lerp);
    void Stop(bool lerp);

    bool curEnabled() const { return m_curEnabled; }
    bool isChange() const { return m_isChange; }
    bool isStop() const { return m_isStop; }
    float CurTime() const { return m_CurTime; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetRates(bool authored);

    bool m_curEnabled = false;
    bool m_isChange = false;
    bool m_isStop = false;
    float m_CurTime = 0;
};

} // namespace halvor
