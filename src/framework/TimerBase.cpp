/*
 * Zeroes a timer's schedule while leaving its id and playing flag alone, and steps it by frame
 * time.
 */
#include "framework/TimerBase.h"

#include "engine/scene/Time.h"

namespace halvor::OrinFramework {

void TimerBase::Clear() {
    m_CurrentTime = 0;
    m_CurrentCount = 0;
    m_DelayTime = 0;
    m_Count = 0;
    m_TickTime = 0;
}

bool TimerBase::Update() { return Update(engine::Time::deltaTime()); }

} // namespace halvor::OrinFramework
