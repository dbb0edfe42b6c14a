// A timer that fires after a delay and then every tick, a given number of times or forever, in
// scaled game time; recycled through the reference pool.
#pragma once
#include "framework/IReference.h"

namespace halvor::OrinFramework {

class TimerBase : public IReference {
public:
    int Id() const { return m_Id; }
    void Play() { m_IsPlaying = true; }
    void Pause() { m_IsPlaying = false; }
    bool IsPlaying() const { return m_IsPlaying; }

    // Advances by the engine's scaled frame time and fires at most once; false when the timer is done.
    bool Update();

    // Resets the times and counts; the id and the playing flag stay until the timer is set up again.
    void Clear() override;
    virtual void DoAction() = 0;

protected:
    int m_Id = 0;
    float m_CurrentTime = 0;
    int m_CurrentCount = 0;
    float m_DelayTime = 0;
    int m_Count = 0; // 0 or less: forever
    float m_TickTime = 0;
    bool m_IsPlaying = false;
};

} // namespace halvor::OrinFramework
