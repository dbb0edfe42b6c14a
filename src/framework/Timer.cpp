/*
 * Fills in timers taken from the reference pool and, on clearing, also drops the callback so an
 * idle timer keeps nothing it captured alive.
 */
#include "framework/Timer.h"

#include "framework/ReferencePool.h"

namespace halvor::OrinFramework {

Timer* Timer::Create(int uid, float delayTime, float tickTime, int count, Action action) {
    Timer* timer = ReferencePool::Acquire<Timer>();
    timer->m_Id = uid;
    timer->m_Count = count;
    timer->m_DelayTime = delayTime;
    timer->m_TickTime = tickTime;
    timer->m_Action = std::move(action);
    return timer;
}

void Timer::Clear() {
    TimerBase::Clear();
    m_Action = Action();
}

} // namespace halvor::OrinFramework
