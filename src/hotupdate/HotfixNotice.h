// A multicast notice whose listeners may be added and removed from any thread while it is raised on
// another: the list is copied under the lock and called outside it.
#pragma once
#include <mutex>

#include "engine/scene/Delegate.h"

namespace halvor {

template <class Sig> class HotfixNotice;

template <class... A> class HotfixNotice<void(A...)> {
public:
    using Handler = engine::Delegate<void(A...)>;

    void Add(const Handler& handler) {
        std::lock_guard lock(mutex_);
        list_.Add(handler);
    }
    bool Remove(const Handler& handler) {
        std::lock_guard lock(mutex_);
        return list_.Remove(handler);
    }
    bool HasListeners() const {
        std::lock_guard lock(mutex_);
        return !list_.Empty();
    }
    void Raise(A... args) const {
        engine::MulticastDelegate<void(A...)> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = list_;
        }
        snapshot(args...);
    }

private:
    mutable std::mutex mutex_;
    engine::MulticastDelegate<void(A...)> list_;
};

} // namespace halvor
