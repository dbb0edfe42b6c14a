// Typed event records delivered to the handlers of their kind: queued from any thread and delivered
// in the owner's per-frame Update, or delivered at once. A delivery survives handlers subscribing and
// unsubscribing while it runs. Records handed to Fire/FireNow belong to the pool and go back to the
// reference pool after delivery.
#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Delegate.h"
#include "framework/EventPoolMode.h"
#include "framework/GameEventArgs.h"
#include "framework/GameFrameworkException.h"
#include "framework/GameFrameworkMultiDictionary.h"
#include "framework/ReferencePool.h"
#include "framework/RingQueue.h"

namespace halvor::OrinFramework {

template <class T> class EventPool {
    static_assert(std::is_base_of_v<BaseEventArgs, T>);

public:
    // (sender, record); the sender may be none.
    using EventHandler = engine::Delegate<void(void*, T&)>;

    explicit EventPool(EventPoolMode mode) : m_EventPoolMode(mode) { m_CachedNodes.reserve(8); }
    ~EventPool() { Clear(); }
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;

    // Delivers every queued event, including those fired by handlers during this step.
    void Update(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
        std::lock_guard lock(m_EventsLock);
        while (!m_Events.empty()) {
            const Event queued = m_Events.pop();
            HandleEvent(queued.sender, queued.eventArgs);
        }
    }

    void ShutDown() {
        Clear();
        m_EventHandlers.Clear();
        // Deliveries still in progress (ShutDown called from a handler) end after that handler.
        for (Node& next : m_CachedNodes) next = m_EventHandlers.end();
        m_DefaultHandler = EventHandler();
    }

    // Drops the queued events; their records go back to the reference pool undelivered.
    void Clear() {
        std::lock_guard lock(m_EventsLock);
        while (!m_Events.empty()) ReferencePool::Release(m_Events.pop().eventArgs);
    }

    int EventCount() const {
        std::lock_guard lock(m_EventsLock);
        return static_cast<int>(m_Events.size());
    }

    bool Check(int id, const EventHandler& handler) const {
        if (!handler) throw GameFrameworkException("Event handler is invalid");
        return m_EventHandlers.Contains(id, handler);
    }

    void Subscribe(int id, const EventHandler& handler) {
        if (!handler) throw GameFrameworkException("Event handler is invalid");
        if (!m_EventHandlers.Contains(id)) {
            m_EventHandlers.Add(id, handler);
            return;
        }
        if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowMultiHandler))
            throw GameFrameworkException("Event " + std::to_string(id) + " not allow multi handler.");
        if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowDuplicateHandler) && Check(id, handler))
            throw GameFrameworkException("Event " + std::to_string(id) + " not allow duplicate handler.");
        m_EventHandlers.Add(id, handler);
    }

    void Unsubscribe(int id, const EventHandler& handler) {
        if (!handler) throw GameFrameworkException("Event handler is invalid");
        const auto* range = m_EventHandlers.TryGetValue(id);
        Node node = m_EventHandlers.Find(id, handler);
        if (!range || node == m_EventHandlers.end())
            throw GameFrameworkException("Event '" + std::to_string(id) + "' not exists specified handler.");
        // A delivery about to run exactly this node skips it and goes on with the node after it.
        Node after = std::next(node);
        if (after == range->Terminal) after = m_EventHandlers.end();
        for (Node& next : m_CachedNodes)
            if (next == node) next = after;
        m_EventHandlers.Remove(id, handler);
    }

    void SetDefaultHandler(const EventHandler& handler) { m_DefaultHandler = handler; }

    // Queues the event for the next Update; callable from any thread.
    void Fire(void* sender, T* e) {
        if (!e) throw GameFrameworkException("Event is invalid.");
        std::lock_guard lock(m_EventsLock);
        m_Events.push({sender, e});
    }

    void FireNow(void* sender, T* e) {
        if (!e) throw GameFrameworkException("Event is invalid.");
        HandleEvent(sender, e);
    }

private:
    using Node = typename GameFrameworkMultiDictionary<int, EventHandler>::Node;

    // A queued event: its sender and its record, held by value in the queue, so queueing costs no
    // record of its own.
    struct Event {
        void* sender = nullptr;
        T* eventArgs = nullptr;
    };

    // Removes this delivery's position when it ends, also when a handler throws.
    struct CachedNodeScope {
        std::vector<Node>& nodes;
        std::size_t slot;
        ~CachedNodeScope() { nodes.resize(slot); }
    };

    // Delivers e and then returns it to the reference pool, also when a handler throws.
    void HandleEvent(void* sender, T* e) {
        const int id = e->Id();
        bool handled = true;
        try {
            handled = Deliver(sender, *e);
        } catch (...) {
            ReferencePool::Release(e);
            throw;
        }
        ReferencePool::Release(e);
        if (!handled && !HasFlag(m_EventPoolMode, EventPoolMode::AllowNoHandler))
            throw GameFrameworkException("Event '" + std::to_string(id) + "' not allow no handler.");
    }

    // False when neither a subscription nor the default handler took the event.
    bool Deliver(void* sender, T& e) {
        const auto* range = m_EventHandlers.TryGetValue(e.Id());
        if (!range) {
            if (!m_DefaultHandler) return false;
            m_DefaultHandler(sender, e);
            return true;
        }
        const Node none = m_EventHandlers.end();
        const Node terminal = range->Terminal;
        CachedNodeScope scope{m_CachedNodes, m_CachedNodes.size()};
        m_CachedNodes.push_back(none);
        // The position after the running handler is kept where Unsubscribe can move it past a
        // removed node; the sentinel reads as none, so handlers added behind the last one wait.
        for (Node current = range->First; current != none; current = m_CachedNodes[scope.slot]) {
            Node next = std::next(current);
            m_CachedNodes[scope.slot] = (next == terminal) ? none : next;
            (*current)(sender, e);
        }
        return true;
    }

    GameFrameworkMultiDictionary<int, EventHandler> m_EventHandlers;
    RingQueue<Event> m_Events;
    mutable std::recursive_mutex m_EventsLock; // recursive: handlers may Fire during Update
    // The next handler position of each delivery in progress (nested deliveries stack up); end() is none.
    std::vector<Node> m_CachedNodes;
    EventPoolMode m_EventPoolMode;
    EventHandler m_DefaultHandler;
};

} // namespace halvor::OrinFramework
