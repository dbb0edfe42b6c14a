// Callables with identity: a delegate equals another when it has the same target object and the same
// method, so handlers can be added once and removed again by value. MulticastDelegate keeps
// registration order and invokes the list as it stood when the invocation began.
//
// Lifetime: a delegate keeps alive only what it owns, the callable it was made from (and so what that
// callable captured by value). An object bound with Bind<&T::Method>(object) is held by plain address:
// nothing keeps it alive, and calling the delegate after the object died is undefined. Whoever adds
// such a delegate to a multicast must take it out before the object dies; a ScopedConnection held by
// the object (AddScoped) does that by itself.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/DelegateFwd.h"

namespace engine {

template <class R, class... A> class Delegate<R(A...)> {
public:
    Delegate() = default;

    // A member function bound to an object: Delegate<void()>::Bind<&Foo::Run>(&foo). The delegate
    // holds the address only; `target` must outlive every call (see the lifetime rule above).
    template <auto Method, class T> static Delegate Bind(T* target) {
        Delegate d;
        d.target_ = const_cast<void*>(static_cast<const void*>(target));
        d.method_ = &Tag<Method>::id;
        d.thunk_ = [](const Delegate& self, A... args) -> R {
            return (static_cast<T*>(self.target_)->*Method)(std::forward<A>(args)...);
        };
        return d;
    }

    // A free or static function: Delegate<void()>::Bind<&Run>().
    template <auto Function> static Delegate Bind() {
        Delegate d;
        d.method_ = &Tag<Function>::id;
        d.thunk_ = [](const Delegate&, A... args) -> R { return Function(std::forward<A>(args)...); };
        return d;
    }

    // Any callable, with an identity of its own: equal only to copies of this delegate. Explicit, so
    // that a lambda never turns into a delegate unseen: made again from "the same" lambda it is
    // another delegate, which Remove does not find. Keep the delegate to remove it later.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    explicit Delegate(F&& callable) {
        using Callable = std::decay_t<F>;
        method_ = &OwnedTag::id;
        if constexpr (kKeptInside<Callable>) {
            // Kept in the delegate itself: copies behave the same (a const call cannot change it), so
            // nothing is shared and a call touches no other memory. A number never used before is
            // its identity.
            ::new (static_cast<void*>(inside_)) Callable(std::forward<F>(callable));
            target_ = reinterpret_cast<void*>(NextIdentity());
            thunk_ = [](const Delegate& self, A... args) -> R {
                return (*std::launder(reinterpret_cast<const Callable*>(self.inside_)))(std::forward<A>(args)...);
            };
        } else {
            // Shared by the copies (no std::function inside), so a call is one indirect jump.
            auto owned = std::make_shared<Callable>(std::forward<F>(callable));
            target_ = owned.get();
            owned_ = std::move(owned);
            thunk_ = [](const Delegate& self, A... args) -> R {
                return (*static_cast<Callable*>(self.target_))(std::forward<A>(args)...);
            };
        }
    }
    // Setting a named delegate (a callback slot) from a callable: the slot is what can be named again.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    Delegate& operator=(F&& callable) {
        return *this = Delegate(std::forward<F>(callable));
    }

    // A callable whose identity the caller chooses (a script function: its object and its state).
    static Delegate WithIdentity(std::function<R(A...)> fn, const void* target, const void* method) {
        Delegate d;
        d.owned_ = std::make_shared<std::function<R(A...)>>(std::move(fn));
        d.target_ = const_cast<void*>(target);
        d.method_ = method;
        d.thunk_ = &CallOwned;
        return d;
    }

    explicit operator bool() const { return thunk_ != nullptr; }

    R operator()(A... args) const { return thunk_(*this, std::forward<A>(args)...); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.target_ == b.target_ && a.method_ == b.method_ && (a.thunk_ == nullptr) == (b.thunk_ == nullptr);
    }

    const void* Target() const { return target_; }

private:
    template <auto> struct Tag { static inline const char id = 0; };
    struct OwnedTag {
        static inline const char id = 0;
    };

    // Small callables that are copied as bytes and called as const (a lambda capturing a few
    // pointers) are also kept inside the delegate.
    static constexpr std::size_t kInsideSize = 2 * sizeof(void*);
    template <class C>
    static constexpr bool kKeptInside =
        sizeof(C) <= kInsideSize &&
        alignof(C) <= alignof(void*) && std::is_trivially_copyable_v<C>&& std::is_invocable_r_v<R, const C&, A...>;

    // Odd numbers, so an identity is never the address of an object (those are aligned).
    static std::uintptr_t NextIdentity() {
        static std::atomic<std::uintptr_t> last{1};
        return last.fetch_add(2, std::memory_order_relaxed);
    }

    static R CallOwned(const Delegate& self, A... args) {
        return (*static_cast<std::function<R(A...)>*>(self.owned_.get()))(std::forward<A>(args)...);
    }

    void* target_ = nullptr;
    const void* method_ = nullptr;
    R (*thunk_)(const Delegate&, A...) = nullptr;
    std::shared_ptr<void> owned_;
    alignas(void*) unsigned char inside_[kInsideSize] = {};
};

// One registration in a multicast that removes itself when it dies (or at Disconnect): hold it beside
// the bound object, typically as its member, and the handler leaves with the object. Move-only. It
// keeps a weak handle on its source, so a source that died first is simply gone: the connection's
// end does nothing. It keeps a copy of the handler it removes (and so what the handler owns) until it
// ends. Disconnect and the destructor run where the source allows a Remove: for a MulticastDelegate,
// the thread that uses it.
class ScopedConnection {
public:
    // Removes the registration from the live source (passed as the address the handle points to).
    using Remover = void (*)(void* source, const void* registration);

    ScopedConnection() = default;
    // For a source's own AddScoped: `alive` expires with the source, and `registration` (owned by
    // the connection) is what `remove` takes out of it.
    ScopedConnection(std::weak_ptr<void> alive, std::shared_ptr<const void> registration, Remover remove)
        : alive_(std::move(alive)), registration_(std::move(registration)), remove_(remove) {}
    ScopedConnection(ScopedConnection&& other) noexcept { *this = std::move(other); }
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            alive_ = std::move(other.alive_);
            registration_ = std::move(other.registration_);
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Disconnect(); }

    // Removes the registration now; nothing when it is gone already or the source died.
    void Disconnect() {
        if (!remove_) return;
        if (auto source = alive_.lock()) remove_(source.get(), registration_.get());
        alive_.reset();
        registration_.reset();
        remove_ = nullptr;
    }
    // Still registered in a source that lives.
    bool Connected() const { return remove_ && !alive_.expired(); }

private:
    std::weak_ptr<void> alive_;
    std::shared_ptr<const void> registration_;
    Remover remove_ = nullptr;
};

template <class R, class... A> class MulticastDelegate<R(A...)> {
public:
    using Handler = Delegate<R(A...)>;

    MulticastDelegate() = default;
    // A copy has the handlers but not the scoped connections: those stay with the original.
    MulticastDelegate(const MulticastDelegate& other) : list_(other.list_) {}
    MulticastDelegate& operator=(const MulticastDelegate& other) {
        list_ = other.list_;
        return *this;
    }
    // A move takes the connections along; the ones of the handlers it replaces end.
    MulticastDelegate(MulticastDelegate&& other) noexcept { *this = std::move(other); }
    MulticastDelegate& operator=(MulticastDelegate&& other) noexcept {
        if (this != &other) {
            list_ = std::move(other.list_);
            self_ = std::move(other.self_);
            if (self_) *self_ = this;
        }
        return *this;
    }
    ~MulticastDelegate() = default;

    void Add(const Handler& handler) {
        if (!handler) return;
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->push_back(handler);
        list_ = std::move(next);
    }

    // Add, with a connection that removes this registration when it dies; safe when the multicast
    // dies first.
    [[nodiscard]] ScopedConnection AddScoped(const Handler& handler) {
        if (!handler) return {};
        Add(handler);
        if (!self_) self_ = std::make_shared<MulticastDelegate*>(this);
        return ScopedConnection(self_, std::make_shared<const Handler>(handler), [](void* self, const void* h) {
            (*static_cast<MulticastDelegate**>(self))->Remove(*static_cast<const Handler*>(h));
        });
    }

    // Removes the last registration equal to handler; false when there was none. Equal means a copy
    // of the added delegate, or a Bind of the same target and method: a delegate made anew from a
    // lambda is never equal to one added before, so keep the added one to remove it.
    bool Remove(const Handler& handler) {
        if (!list_) return false;
        for (auto it = list_->rbegin(); it != list_->rend(); ++it) {
            if (*it == handler) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + (list_->rend() - it - 1));
                list_ = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }

    bool Contains(const Handler& handler) const {
        if (!list_) return false;
        for (auto& h : *list_)
            if (h == handler) return true;
        return false;
    }

    // Handlers added or removed during the call do not change this call's list.
    void operator()(A... args) const {
        auto snapshot = list_;
        if (!snapshot) return;
        for (auto& handler : *snapshot) handler(args...);
    }

    std::size_t Count() const { return list_ ? list_->size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { list_.reset(); }
    std::vector<Handler> GetInvocationList() const { return list_ ? *list_ : std::vector<Handler>{}; }

private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> list_; // copy-on-write, so invocation never copies
    // Where the scoped connections find this multicast: they hold it weakly, so it expires with it.
    std::shared_ptr<MulticastDelegate*> self_;
};

} // namespace engine
