// A reference to a Lua value held from C++: copies share one registry slot, the last copy releases it,
// and a reference that outlives its state does nothing. Copies may travel to other threads, but only
// the state's own thread touches the state: a last copy dropped elsewhere hands the release to the
// main thread (engine::MainThread).
#pragma once
#include <memory>
#include <thread>

#include "script/binding/State.h"

namespace halvor::lua {

class Ref {
public:
    Ref() = default;
    // References the value at index (nil gives an empty reference).
    Ref(lua_State* L, int index);

    // Non-empty and its state still open. On the state's thread only.
    bool Valid() const { return slot_ && *slot_->alive; }
    // True on the thread that owns the state (the one that made the reference), and for an empty one.
    bool OnStateThread() const { return !slot_ || slot_->thread == std::this_thread::get_id(); }
    explicit operator bool() const { return Valid(); }

    // Pushes the value onto L (a thread of the same state), or nil when not valid.
    void Push(lua_State* L) const;
    // The state's main thread, or nullptr when not valid.
    lua_State* State() const { return Valid() ? slot_->L : nullptr; }

    void Reset() { slot_.reset(); }

private:
    struct Slot {
        AliveFlag alive;
        lua_State* L;
        int ref;
        std::thread::id thread = std::this_thread::get_id();
        Slot(AliveFlag a, lua_State* state, int r) : alive(std::move(a)), L(state), ref(r) {}
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot();
    };
    std::shared_ptr<Slot> slot_;
};

} // namespace halvor::lua
