// Lua functions as engine::Delegate and std::function. A delegate made from a Lua function is
// identified by that function and its state, so the same function given twice is the same handler and
// removes the registration it made. Errors inside the function are logged with a traceback and the
// call returns a default value.
//
// nil converts to an empty delegate, which is what a callback slot (a field or property set to nil)
// holds when cleared; a bound function's callback parameter refuses nil unless it is std::optional
// (see NilCallback).
//
// A script function never runs off its state's thread: called from another thread (an HTTP worker, a
// pool job), the call is posted to engine::MainThread with copies of its arguments and runs at the
// start of a later frame (dropped when no player runs); a function returning a value cannot wait for
// that, so such a call logs an error and returns the default value.
#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/scene/Delegate.h"
#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "script/binding/Function.h"

namespace halvor::lua {

template <class R, class... A> R CallLua(const Ref& function, A... args) {
    static_assert(!std::is_reference_v<R>, "a Lua function cannot return a C++ reference");
    auto fallback = []() -> R {
        if constexpr (!std::is_void_v<R>) return R{};
    };
    if (!function.OnStateThread()) {
        if constexpr (std::is_void_v<R>) {
            engine::MainThread::Post(
                [function, ... copies = std::decay_t<A>(args)]() mutable { CallLua<R, A...>(function, copies...); });
        } else {
            engine::Log::Error("a script function that returns a value was called off the main thread; it did not run");
        }
        return fallback();
    }
    if (!function.Valid()) return fallback();
    lua_State* L = function.State();
    int top = lua_gettop(L);
    bool ok = false;
    try {
        if (!lua_checkstack(L, static_cast<int>(sizeof...(A)) + 4)) throw std::runtime_error("Lua stack overflow");
        function.Push(L);
        (PushValue<A>(L, args), ...);
        ok = ProtectedCall(L, static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1);
        if constexpr (!std::is_void_v<R>) {
            if (ok) {
                R result = GetArg<R>(L, -1);
                lua_settop(L, top);
                return result;
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("calling a Lua function: ") + e.what());
    }
    lua_settop(L, top);
    return fallback();
}

template <class R, class... A> engine::Delegate<R(A...)> DelegateFromLua(lua_State* L, int index) {
    Ref function(L, index);
    return engine::Delegate<R(A...)>::WithIdentity(
        [function](A... args) -> R { return CallLua<R, A...>(function, std::forward<A>(args)...); },
        lua_topointer(L, index), MainThread(L));
}

template <class R, class... A> struct Stack<engine::Delegate<R(A...)>> {
    using D = engine::Delegate<R(A...)>;
    static D Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) return D{};
        if (!lua_isfunction(L, index)) throw ArgError(L, index, "function");
        return DelegateFromLua<R, A...>(L, index);
    }
    static int Score(lua_State* L, int index) {
        return lua_isfunction(L, index) ? 2 : lua_isnoneornil(L, index) ? 1 : 0;
    }
    // A C++ delegate reaches Lua as a function calling it.
    static void Push(lua_State* L, const D& delegate) {
        if (!delegate) {
            lua_pushnil(L);
            return;
        }
        PushFunction(L, "delegate", "",
                     MakeStatic([delegate](A... args) -> R { return delegate(std::forward<A>(args)...); }));
    }
};

template <class R, class... A> struct Stack<std::function<R(A...)>> {
    static std::function<R(A...)> Get(lua_State* L, int index) {
        auto delegate = Stack<engine::Delegate<R(A...)>>::Get(L, index);
        if (!delegate) return {};
        return [delegate](A... args) -> R { return delegate(std::forward<A>(args)...); };
    }
    static int Score(lua_State* L, int index) { return Stack<engine::Delegate<R(A...)>>::Score(L, index); }
    static void Push(lua_State* L, const std::function<R(A...)>& fn) {
        if (!fn) {
            lua_pushnil(L);
            return;
        }
        PushFunction(L, "function", "", MakeStatic([fn](A... args) -> R { return fn(std::forward<A>(args)...); }));
    }
};

} // namespace halvor::lua
