// The timer the timer component hands out: a TimerBase that runs a callback without arguments.
#pragma once
#include "engine/scene/Delegate.h"
#include "framework/TimerBase.h"

namespace halvor::OrinFramework {

class Timer final : public TimerBase {
public:
    using Action = engine::Delegate<void()>;

    // A timer from the reference pool with these values; the action may be none.
    static Timer* Create(int uid, float delayTime, float tickTime, int count, Action action = {});

    void DoAction() override {
        if (m_Action) m_Action();
    }
    void Clear() override;

    // Update without the virtual call: the qualified DoAction is this final class's own.
    bool UpdateTimer(float deltaTime) {
        return Advance(deltaTime, [this] { Timer::DoAction(); });
    }

private:
    Action m_Action;
};

} // namespace halvor::OrinFramework
