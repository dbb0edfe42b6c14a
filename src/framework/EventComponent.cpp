#include "framework/EventComponent.h"

#include "engine/scene/Time.h"

namespace halvor::OrinFramework {

void EventComponent::OnCreate() {
    OrinComponent::OnCreate();
    // 1 | 2 = 3 leaves AllowDuplicateHandler (4) unset, so subscribing an equal handler twice to
    // one id throws.
    m_EventPool =
        std::make_unique<EventPool<GameEventArgs>>(EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler);
}

void EventComponent::OnFrame() { m_EventPool->Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }

} // namespace halvor::OrinFramework
