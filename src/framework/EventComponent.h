// The framework's event component: one event pool of GameEventArgs that delivers queued events in
// its per-frame step. Kinds without a handler are dropped; several handlers per kind are allowed.
#pragma once
#include <memory>

#include "framework/EventPool.h"
#include "framework/GameEventArgs.h"
#include "framework/OrinComponent.h"

namespace halvor::OrinFramework {

class EventComponent : public OrinComponent {
public:
    using EventHandler = EventPool<GameEventArgs>::EventHandler;

    void Subscribe(int id, const EventHandler& handler) { m_EventPool->Subscribe(id, handler); }
    void Unsubscribe(int id, const EventHandler& handler) { m_EventPool->Unsubscribe(id, handler); }
    bool Check(int id, const EventHandler& handler) const { return m_EventPool->Check(id, handler); }
    // Queues e (any thread); e belongs to the pool from now on.
    void Fire(void* sender, GameEventArgs* e) { m_EventPool->Fire(sender, e); }
    void FireNow(void* sender, GameEventArgs* e) { m_EventPool->FireNow(sender, e); }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    std::unique_ptr<EventPool<GameEventArgs>> m_EventPool;
};

} // namespace halvor::OrinFramework
