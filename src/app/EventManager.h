// The shell's start-up publish-and-subscribe hub. Main thread only; no locks.
#pragma once
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/IEventMgr.h"
#include "engine/scene/Delegate.h"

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
    // The handlers of one id in registration order. A list is replaced whole on every change and never
    // edited, so a dispatch walks the list it began with, without holding a reference of its own.
    using Listeners = std::vector<EventHandler>;
    using ListenersPtr = std::shared_ptr<const Listeners>;

    // A first-in-first-out queue that keeps its storage, so a warm queue and drain allocate nothing:
    // records are taken from `head` on.
    struct EventQueue {
        std::vector<std::shared_ptr<IEventData>> records;
        std::size_t head = 0;
        bool empty() const { return head == records.size(); }
        void clear() {
            records.clear();
            head = 0;
        }
    };

    // The id's slot in the map, or none when the id was never added.
    ListenersPtr* Find(std::uint32_t eventType) {
        return _lastSlot && _lastType == eventType ? _lastSlot : FindInMap(eventType);
    }
    ListenersPtr* FindInMap(std::uint32_t eventType);
    bool HasListener(std::uint32_t eventType);
    // Puts `next` in the slot; a list replaced while a dispatch may be walking it is kept until the
    // outermost dispatch ends.
    void Replace(ListenersPtr& slot, ListenersPtr next);
    // Runs the id's listeners; false when it has none.
    bool Dispatch(const std::shared_ptr<IEventData>& eventData);

    // An id stays in the map with an empty (null) list after its last listener left.
    std::unordered_map<std::uint32_t, ListenersPtr> _listenerMap;
    // The last id found and its slot: events come in runs of one id. Map nodes never move and are
    // never erased, so the pointer stays valid.
    std::uint32_t _lastType = 0;
    ListenersPtr* _lastSlot = nullptr;
    int _dispatching = 0; // dispatches in progress (a handler may trigger another)
    std::vector<ListenersPtr> _retired;
    std::array<EventQueue, MaxEventQueue> _eventQueueList;
    int _activeQueue = 0;
};

} // namespace halvor
