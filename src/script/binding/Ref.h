// A reference to a Lua value held from C++: copies share one registry slot, the last copy releases it,
// and a reference that outlives its state does nothing.
#pragma once
#include <memory>

#include "script/binding/State.h"

namespace halvor::lua {

class Ref {
public:
    Ref() = default;
    // References the value at index (nil gives an empty reference).
    Ref(lua_State* L, int index);

    // Non-empty and its state still open.
    bool Valid() const { return slot_ && *slot_->alive; }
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
        Slot(AliveFlag a, lua_State* state, int r) : alive(std::move(a)), L(state), ref(r) {}
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot();
    };
    std::shared_ptr<Slot> slot_;
};

} // namespace halvor::lua
