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
    // The same with the frame time given, so a component stepping many timers reads the clock once.
    bool Update(float deltaTime) {
        return Advance(deltaTime, [this] { DoAction(); });
    }

    // Resets the times and counts; the id and the playing flag stay until the timer is set up again.
    void Clear() override;
    virtual void DoAction() = 0;

protected:
    // The update rule with the firing given: a caller that knows the timer's own type fires it
    // without a virtual call.
    template <class Action> bool Advance(float deltaTime, Action&& doAction) {
        if (!m_IsPlaying) return true;
        m_CurrentTime += deltaTime;
        if (m_DelayTime > 0) {
            if (m_CurrentTime < m_DelayTime) return true;
            doAction();
            ++m_CurrentCount;
            m_CurrentTime -= m_DelayTime;
            m_DelayTime = 0;
            return m_Count != 1;
        }
        if (m_CurrentCount == 0) {
            doAction();
            ++m_CurrentCount;
        } else if (m_CurrentTime >= m_TickTime) {
            doAction();
            m_CurrentTime -= m_TickTime;
            if (m_Count >= 1) ++m_CurrentCount; // forever: the count stops after the first firing
        }
        return m_Count < 1 || m_CurrentCount < m_Count;
    }

    int m_Id = 0;
    float m_CurrentTime = 0;
    int m_CurrentCount = 0;
    float m_DelayTime = 0;
    int m_Count = 0; // 0 or less: forever
    float m_TickTime = 0;
    bool m_IsPlaying = false;
};

} // namespace halvor::OrinFramework
