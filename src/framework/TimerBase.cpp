#include "framework/TimerBase.h"

#include "engine/Time.h"

namespace halvor::OrinFramework {

void TimerBase::Clear() {
    m_CurrentTime = 0;
    m_CurrentCount = 0;
    m_DelayTime = 0;
    m_Count = 0;
    m_TickTime = 0;
}

bool TimerBase::Update() {
    if (!m_IsPlaying) return true;
    m_CurrentTime += engine::Time::deltaTime();
    if (m_DelayTime > 0) {
        if (m_CurrentTime < m_DelayTime) return true;
        DoAction();
        ++m_CurrentCount;
        m_CurrentTime -= m_DelayTime;
        m_DelayTime = 0;
        return m_Count != 1;
    }
    if (m_Count >= 1) {
        if (m_CurrentCount == 0) {
            DoAction();
            ++m_CurrentCount;
        } else if (m_CurrentTime >= m_TickTime) {
            DoAction();
            ++m_CurrentCount;
            m_CurrentTime -= m_TickTime;
        }
        return m_CurrentCount < m_Count;
    }
    // Forever: the count stops growing after the first firing.
    if (m_CurrentCount == 0) {
        DoAction();
        ++m_CurrentCount;
    } else if (m_CurrentTime >= m_TickTime) {
        DoAction();
        m_CurrentTime -= m_TickTime;
    }
    return true;
}

} // namespace halvor::OrinFramework
