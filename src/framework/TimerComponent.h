// The timer component: callbacks after a delay and then at a fixed interval, in scaled game time.
// Timers added or removed at any moment, also from inside a callback, join or leave only at the
// fixed points of the per-frame step, so the set is never changed while it is walked.
#pragma once
#include <vector>

#include "framework/OrinComponent.h"
#include "framework/Timer.h"

namespace halvor::OrinFramework {

class TimerComponent : public OrinComponent {
public:
    ~TimerComponent() override;

    // The new timer's id (1, 2, 3, ...); it joins at the start of the next step. count <= 0: forever.
    int AddTimer(float delayTime, float tickTime, int count, Timer::Action action);
    // The timer goes at the end of the next step; unknown ids are ignored.
    void RemoveTimer(int timerId);

    int TimerCount() const { return static_cast<int>(m_Timers.size()); }

protected:
    void OnFrame() override;

private:
    struct Entry {
        int id;
        Timer* timer; // none once released in this step's removals
    };

    int m_Serial = 0;
    std::vector<Entry> m_Timers; // by id: ids only grow, so appending keeps the order
    std::vector<Timer*> m_ToAddTimers;
    std::vector<int> m_ToDeleteTimers;
};

} // namespace halvor::OrinFramework
