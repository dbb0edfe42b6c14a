#include "app/EventManager.h"

#include <chrono>

#include "app/DateUtils.h"
#include "engine/scene/MainThread.h"

namespace halvor {
namespace {

std::unique_ptr<IEventMgr>& SharedSlot() {
    static std::unique_ptr<IEventMgr> shared;
    return shared;
}

} // namespace

IEventMgr& EventManager::Shared() {
    engine::MainThread::Check("EventManager::Shared");
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<EventManager>();
    return *slot;
}

void EventManager::ResetShared() {
    engine::MainThread::Check("EventManager::ResetShared");
    SharedSlot().reset();
}

// Only hits are cached, so a miss cannot hide an id that is added later.
EventManager::ListenersPtr* EventManager::FindInMap(std::uint32_t eventType) {
    auto it = _listenerMap.find(eventType);
    if (it == _listenerMap.end()) return nullptr;
    _lastType = eventType;
    _lastSlot = &it->second;
    return _lastSlot;
}

bool EventManager::HasListener(std::uint32_t eventType) {
    const ListenersPtr* slot = Find(eventType);
    return slot && *slot && !(*slot)->empty();
}

void EventManager::Replace(ListenersPtr& slot, ListenersPtr next) {
    // Moving the pointer keeps the old list at its address, so a dispatch walking it is
    // undisturbed. With no dispatch running, the assignment below releases it.
    if (_dispatching > 0 && slot) _retired.push_back(std::move(slot));
    slot = std::move(next);
}

bool EventManager::AddListener(std::uint32_t eventType, const EventHandler& eventHandler) {
    engine::MainThread::Check("EventManager::AddListener");
    ListenersPtr& slot = _listenerMap[eventType];
    if (!eventHandler) return true; // appending nothing: the id is known but gains no listener
    auto next = std::make_shared<Listeners>();
    if (slot) {
        for (const EventHandler& handler : *slot)
            if (handler == eventHandler) return false;
        next->reserve(slot->size() + 1);
        *next = *slot;
    }
    next->push_back(eventHandler);
    Replace(slot, std::move(next));
    return true;
}

bool EventManager::RemoveListener(std::uint32_t eventType, const EventHandler& eventHandler) {
    engine::MainThread::Check("EventManager::RemoveListener");
    ListenersPtr* slot = Find(eventType);
    if (!slot) return false;
    if (!*slot) return true;
    const Listeners& current = **slot;
    for (std::size_t i = current.size(); i-- > 0;) { // the last registration goes
        if (!(current[i] == eventHandler)) continue;
        auto next = std::make_shared<Listeners>(current);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        Replace(*slot, next->empty() ? nullptr : std::move(next));
        break;
    }
    return true;
}

// Inlined into both callers: it is their whole hot path.
[[gnu::always_inline]] inline bool EventManager::Dispatch(const std::shared_ptr<IEventData>& eventData) {
    const ListenersPtr* slot = Find(eventData->GetEventType());
    if (!slot || !*slot || (*slot)->empty()) return false;
    // The list as it stood when the call began, whatever the handlers change (see Replace).
    const Listeners& listeners = **slot;
    // The destructor also runs when a handler throws, so the depth cannot stay raised. A nested
    // dispatch going from 2 to 1 clears nothing, because the outer one may still be walking a
    // retired list.
    struct Depth {
        EventManager& mgr;
        explicit Depth(EventManager& m) : mgr(m) { ++mgr._dispatching; }
        ~Depth() {
            if (--mgr._dispatching == 0) mgr._retired.clear();
        }
    } depth(*this);
    for (const EventHandler& handler : listeners) handler(eventData);
    return true;
}

bool EventManager::TriggerEvent(const std::shared_ptr<IEventData>& eventData) {
    engine::MainThread::Check("EventManager::TriggerEvent");
    return eventData && Dispatch(eventData);
}

bool EventManager::QueueEvent(std::shared_ptr<IEventData> eventData) {
    engine::MainThread::Check("EventManager::QueueEvent");
    if (!eventData || !HasListener(eventData->GetEventType())) return false;
    _eventQueueList[_activeQueue].records.push_back(std::move(eventData));
    return true;
}

bool EventManager::QueueSimpleEvent(std::uint32_t eventType) {
    engine::MainThread::Check("EventManager::QueueSimpleEvent");
    return QueueEvent(std::make_shared<SimpleEventData>(eventType, DateUtils::GetUnixStampNow()));
}

bool EventManager::AbortEvent(std::uint32_t eventType, bool allOfType) {
    engine::MainThread::Check("EventManager::AbortEvent");
    if (!HasListener(eventType)) return false;
    auto& records = _eventQueueList[_activeQueue].records;
    for (auto it = records.begin() + static_cast<std::ptrdiff_t>(_eventQueueList[_activeQueue].head);
         it != records.end();) {
        if ((*it)->GetEventType() != eventType) {
            ++it;
            continue;
        }
        it = records.erase(it);
        if (!allOfType) break;
    }
    return true;
}

bool EventManager::Update(std::int64_t maxMillis) {
    engine::MainThread::Check("EventManager::Update");
    const int drained = _activeQueue;
    EventQueue& pending = _eventQueueList[drained];
    if (pending.empty()) return true;

    // Records queued from here on, by the handlers too, wait for the next drain.
    _activeQueue = (_activeQueue + 1) % MaxEventQueue;
    _eventQueueList[_activeQueue].clear();

    // Whatever is left undelivered goes ahead of the newer records, in order.
    auto keepLeftovers = [this, &pending] {
        EventQueue& active = _eventQueueList[_activeQueue];
        active.records.insert(
            active.records.begin() + static_cast<std::ptrdiff_t>(active.head),
            std::make_move_iterator(pending.records.begin() + static_cast<std::ptrdiff_t>(pending.head)),
            std::make_move_iterator(pending.records.end()));
        pending.clear();
    };

    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = maxMillis != 0 ? Clock::now() : Clock::time_point{};
    while (!pending.empty()) {
        std::shared_ptr<IEventData> eventData = std::move(pending.records[pending.head++]);
        try {
            Dispatch(eventData); // skipped when its listeners left since it was queued
        } catch (...) {
            // The failing record is spent; the ones behind it are not lost with it.
            keepLeftovers();
            throw;
        }
        if (maxMillis != 0 && Clock::now() - started >= std::chrono::milliseconds(maxMillis)) break;
    }

    if (pending.empty()) {
        pending.clear(); // the spent slots go, the storage stays
        return true;
    }
    keepLeftovers();
    return false;
}

} // namespace halvor
