// The application event manager's interface: listeners by 32-bit event id, immediate dispatch, and a
// double-buffered queue drained once per frame within a time budget.
#pragma once
#include <cstdint>
#include <memory>

#include "app/EventData.h"
#include "engine/scene/DelegateFwd.h"

namespace halvor {

// Records are shared: a handler may keep the record it was given.
using EventArg = const std::shared_ptr<IEventData>&;
using EventHandler = engine::Delegate<void(EventArg)>;

class IEventMgr {
public:
    virtual ~IEventMgr() = default;
    // False when the very same handler is already registered for this id. An empty handler adds
    // nothing: the id gains no listener.
    virtual bool AddListener(std::uint32_t eventType, const EventHandler& eventHandler) = 0;
    // Removes the last registration; false only when the id was never added.
    virtual bool RemoveListener(std::uint32_t eventType, const EventHandler& eventHandler) = 0;
    // Runs the listeners now; false for an empty record or an id without listener.
    virtual bool TriggerEvent(const std::shared_ptr<IEventData>& eventData) = 0;
    // Appends to the active queue; false (record dropped) for an empty record or an id without listener.
    virtual bool QueueEvent(std::shared_ptr<IEventData> eventData) = 0;
    // Queues a SimpleEventData stamped now.
    virtual bool QueueSimpleEvent(std::uint32_t eventType) = 0;
    // Removes queued records of the id from the active queue: all, or only the earliest.
    virtual bool AbortEvent(std::uint32_t eventType, bool allOfType) = 0;
    // Drains the queue that was active until now; 0 means no limit. True when it was drained completely.
    virtual bool Update(std::int64_t maxMillis) = 0;
};

} // namespace halvor
