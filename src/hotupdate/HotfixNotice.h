// A multicast notice whose listeners may be added and removed from any thread while it is raised on
// another: the list is copied under the lock and called outside it.
#pragma once
#include <memory>
#include <mutex>

#include "engine/scene/Delegate.h"

namespace halvor {

template <class Sig> class HotfixNotice;

template <class... A> class HotfixNotice<void(A...)> {
public:
    using Handler = engine::Delegate<void(A...)>;

    HotfixNotice() = default;
    HotfixNotice(const HotfixNotice&) = delete;
    HotfixNotice& operator=(const HotfixNotice&) = delete;

    void Add(const Handler& handler) {
        std::lock_guard lock(state_->mutex);
        state_->list.Add(handler);
    }
    // Add, with a connection that removes the listener when it dies, from any thread. It holds the
    // list weakly: when the notice (its engine) is gone first, the connection's end does nothing.
    [[nodiscard]] engine::ScopedConnection AddScoped(const Handler& handler) {
        if (!handler) return {};
        Add(handler);
        return engine::ScopedConnection(state_, std::make_shared<const Handler>(handler),
                                        [](void* state, const void* h) {
                                            auto* s = static_cast<State*>(state);
                                            std::lock_guard lock(s->mutex);
                                            s->list.Remove(*static_cast<const Handler*>(h));
                                        });
    }
    bool Remove(const Handler& handler) {
        std::lock_guard lock(state_->mutex);
        return state_->list.Remove(handler);
    }
    bool HasListeners() const {
        std::lock_guard lock(state_->mutex);
        return !state_->list.Empty();
    }
    void Raise(A... args) const {
        engine::MulticastDelegate<void(A...)> snapshot;
        {
            std::lock_guard lock(state_->mutex);
            snapshot = state_->list;
        }
        snapshot(args...);
    }

private:
    struct State {
        std::mutex mutex;
        engine::MulticastDelegate<void(A...)> list;
    };
    // Shared with the scoped connections' weak handles, so a connection ending on one thread while
    // the notice goes on another finds the list alive or not at all.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace halvor
