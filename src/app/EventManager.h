// The shell's start-up publish-and-subscribe hub. Main thread only; no locks.
#pragma once
#include <array>
#include <deque>
#include <memory>
#include <unordered_map>

#include "app/IEventMgr.h"

namespace halvor {

class EventManager : public IEventMgr {
public:
    static constexpr int MaxEventQueue = 2;

    // The shell's one event manager, made on first use; AppMgr.EventManager is its script name.
    static IEventMgr& Shared();
    // Drops it: the next Shared() makes a fresh one (at start, and between tests).
    static void ResetShared();

    bool AddListener(std::uint32_t eventType, const EventHandler& eventHandler) override;
    bool RemoveListener(std::uint32_t eventType, const EventHandler& eventHandler) override;
    bool TriggerEvent(const std::shared_ptr<IEventData>& eventData) override;
    bool QueueEvent(std::shared_ptr<IEventData> eventData) override;
    bool QueueSimpleEvent(std::uint32_t eventType) override;
    bool AbortEvent(std::uint32_t eventType, bool allOfType) override;
    bool Update(std::int64_t maxMillis) override;

private:
    using Listeners = engine::MulticastDelegate<void(EventArg)>;
    using EventQueue = std::deque<std::shared_ptr<IEventData>>;

    bool HasListener(std::uint32_t eventType) const;
    // Runs the id's listeners; false when it has none.
    bool Dispatch(const std::shared_ptr<IEventData>& eventData);

    // An id stays in the map with an empty callback after its last listener left.
    std::unordered_map<std::uint32_t, Listeners> _listenerMap;
    std::array<EventQueue, MaxEventQueue> _eventQueueList;
    int _activeQueue = 0;
};

} // namespace halvor
