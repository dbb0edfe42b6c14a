#include "app/EventManager.h"

#include <chrono>

#include "app/DateUtils.h"

namespace halvor {
namespace {

std::unique_ptr<IEventMgr>& SharedSlot() {
    static std::unique_ptr<IEventMgr> shared;
    return shared;
}

} // namespace

IEventMgr& EventManager::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<EventManager>();
    return *slot;
}

void EventManager::ResetShared() { SharedSlot().reset(); }

bool EventManager::HasListener(std::uint32_t eventType) const {
    auto it = _listenerMap.find(eventType);
    return it != _listenerMap.end() && !it->second.Empty();
}

bool EventManager::AddListener(std::uint32_t eventType, const EventHandler& eventHandler) {
    Listeners& listeners = _listenerMap[eventType];
    if (listeners.Contains(eventHandler)) return false;
    listeners.Add(eventHandler);
    return true;
}

bool EventManager::RemoveListener(std::uint32_t eventType, const EventHandler& eventHandler) {
    auto it = _listenerMap.find(eventType);
    if (it == _listenerMap.end()) return false;
    it->second.Remove(eventHandler);
    return true;
}

bool EventManager::TriggerEvent(const std::shared_ptr<IEventData>& eventData) {
    return eventData && Dispatch(eventData);
}

bool EventManager::Dispatch(const std::shared_ptr<IEventData>& eventData) {
    auto it = _listenerMap.find(eventData->GetEventType());
    if (it == _listenerMap.end() || it->second.Empty()) return false;
    // The multicast runs its list as it stood when the call began, whatever the handlers change.
    it->second(eventData);
    return true;
}

bool EventManager::QueueEvent(std::shared_ptr<IEventData> eventData) {
    if (!eventData || !HasListener(eventData->GetEventType())) return false;
    _eventQueueList[_activeQueue].push_back(std::move(eventData));
    return true;
}

bool EventManager::QueueSimpleEvent(std::uint32_t eventType) {
    return QueueEvent(std::make_shared<SimpleEventData>(eventType, DateUtils::GetUnixStampNow()));
}

bool EventManager::AbortEvent(std::uint32_t eventType, bool allOfType) {
    if (!HasListener(eventType)) return false;
    EventQueue& queue = _eventQueueList[_activeQueue];
    for (auto it = queue.begin(); it != queue.end();) {
        if ((*it)->GetEventType() != eventType) {
            ++it;
            continue;
        }
        it = queue.erase(it);
        if (!allOfType) break;
    }
    return true;
}

bool EventManager::Update(std::int64_t maxMillis) {
    const int drained = _activeQueue;
    EventQueue& pending = _eventQueueList[drained];
    if (pending.empty()) return true;

    // Records queued from here on, by the handlers too, wait for the next drain.
    _activeQueue = (_activeQueue + 1) % MaxEventQueue;
    _eventQueueList[_activeQueue].clear();

    // Whatever is left undelivered goes ahead of the newer records, in order.
    auto keepLeftovers = [this, &pending] {
        EventQueue& active = _eventQueueList[_activeQueue];
        active.insert(active.begin(), std::make_move_iterator(pending.begin()),
                      std::make_move_iterator(pending.end()));
        pending.clear();
    };

    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = maxMillis != 0 ? Clock::now() : Clock::time_point{};
    while (!pending.empty()) {
        std::shared_ptr<IEventData> eventData = std::move(pending.front());
        pending.pop_front();
        try {
            Dispatch(eventData); // skipped when its listeners left since it was queued
        } catch (...) {
            // The failing record is spent; the ones behind it are not lost with it.
            keepLeftovers();
            throw;
        }
        if (maxMillis != 0 && Clock::now() - started >= std::chrono::milliseconds(maxMillis)) break;
    }

    if (pending.empty()) return true;
    keepLeftovers();
    return false;
}

} // namespace halvor
