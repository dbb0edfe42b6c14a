/*
 * Keeps pooled timers in a list sorted by id and steps them once per frame. Additions and removals
 * wait in two side lists: OnFrame first appends the new timers, then advances the list, then
 * releases those that finished or were removed.
 */
#include "framework/TimerComponent.h"

#include <algorithm>

#include "engine/scene/Time.h"
#include "framework/ReferencePool.h"

namespace halvor::OrinFramework {

TimerComponent::~TimerComponent() {
    for (Entry& entry : m_Timers) ReferencePool::Release(entry.timer);
    for (Timer* timer : m_ToAddTimers) ReferencePool::Release(timer);
}

int TimerComponent::AddTimer(float delayTime, float tickTime, int count, Timer::Action action) {
    const int id = ++m_Serial;
    Timer* timer = Timer::Create(id, delayTime, tickTime, count, std::move(action));
    timer->Play();
    m_ToAddTimers.push_back(timer);
    return id;
}

void TimerComponent::RemoveTimer(int timerId) { m_ToDeleteTimers.push_back(timerId); }

void TimerComponent::OnFrame() {
    for (Timer* timer : m_ToAddTimers) m_Timers.push_back({timer->Id(), timer});
    m_ToAddTimers.clear();

    // A callback that throws leaves the rest of this walk and the removals for a later frame.
    const float deltaTime = engine::Time::deltaTime();
    // A timer whose removal is already queued is still advanced here and may fire once more.
    for (Entry& entry : m_Timers)
        if (!entry.timer->UpdateTimer(deltaTime)) m_ToDeleteTimers.push_back(entry.id);

    if (m_ToDeleteTimers.empty()) return;
    for (int id : m_ToDeleteTimers) {
        auto it = std::lower_bound(m_Timers.begin(), m_Timers.end(), id,
                                   [](const Entry& entry, int key) { return entry.id < key; });
        // An id can be queued twice, by RemoveTimer and by finishing; the null pointer makes the
        // second pass skip it.
        if (it != m_Timers.end() && it->id == id && it->timer) {
            ReferencePool::Release(it->timer);
            it->timer = nullptr;
        }
    }
    std::erase_if(m_Timers, [](const Entry& entry) { return entry.timer == nullptr; });
    m_ToDeleteTimers.clear();
}

} // namespace halvor::OrinFramework
