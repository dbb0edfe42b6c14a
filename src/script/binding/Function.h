// Bound C++ callables: one Lua function per name dispatching over its overloads by argument count and
// types, with C++ exceptions raised as Lua errors carrying the same message.
#pragma once
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "script/binding/Stack.h"
#include "script/binding/TypeNames.h"

namespace halvor::lua {

class Callable {
public:
    virtual ~Callable() = default;
    // Lua arguments taken (after self for methods); -1 takes any count.
    virtual int Arity() const = 0;
    // Sum of the arguments' Stack scores; 0 when one of them does not fit.
    virtual int Score(lua_State* L, int first) const = 0;
    // Runs with the arguments from `first` on (self at 1 for methods); returns the count of results.
    virtual int Call(lua_State* L, int first) const = 0;

    // What scripts pass and get back, for the API reference (self not included).
    struct Types {
        std::vector<TypeNameFn> params, results;
        bool variadic = false;
    };
    virtual Types Describe() const = 0;
};

// Pushes a Lua function that dispatches over overloads. `name` appears in error messages; `selfName`
// is the class of self for methods (argument 1, not counted), empty for static functions.
void PushFunction(lua_State* L, std::string name, std::string selfName, std::unique_ptr<Callable> overload);
// Adds an overload when the value at index is a function made by PushFunction under the same name
// (a function inherited from a base class has its own name and is hidden instead); false otherwise.
bool AddOverload(lua_State* L, int index, const std::string& name, std::unique_ptr<Callable>& overload);

// The parameter and result types of a callable.
template <class F> struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... A> struct Signature<R(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A> struct Signature<R (*)(A...)> : Signature<R(A...)> {};
template <class R, class... A> struct Signature<R (*)(A...) noexcept> : Signature<R(A...)> {};
template <class R, class C, class... A> struct Signature<R (C::*)(A...)> : Signature<R(A...)> {};
template <class R, class C, class... A> struct Signature<R (C::*)(A...) const> : Signature<R(A...)> {};
template <class R, class C, class... A> struct Signature<R (C::*)(A...) noexcept> : Signature<R(A...)> {};
template <class R, class C, class... A> struct Signature<R (C::*)(A...) const noexcept> : Signature<R(A...)> {};

template <class A> decltype(auto) GetArg(lua_State* L, int index) {
    return Stack<std::remove_cvref_t<A>>::Get(L, index);
}

// What a Lua nil given for a callback parameter means. A function's callback is refused unless the
// parameter is std::optional (the callee then gets an empty callback and calls nothing); a setter's
// nil clears the slot it sets.
enum class NilCallback { Refused, Clears };

template <class A, NilCallback Nil> decltype(auto) GetParam(lua_State* L, int index) {
    if constexpr (Nil == NilCallback::Refused && detail::IsCallable<std::remove_cvref_t<A>>::value) {
        if (lua_isnoneornil(L, index)) throw ArgError(L, index, "function");
    }
    return GetArg<A>(L, index);
}

template <class... A> int ScoreArgs([[maybe_unused]] lua_State* L, int first) {
    int total = 0;
    int index = first;
    for (int score : {Stack<std::remove_cvref_t<A>>::Score(L, index++)..., 1}) {
        if (score == 0) return 0;
        total += score;
    }
    return total;
}

template <class T> struct IsTuple : std::false_type {};
template <class... T> struct IsTuple<std::tuple<T...>> : std::true_type {};

template <class R, class Fn> int CallAndPush(lua_State* L, Fn&& fn) {
    if constexpr (std::is_void_v<R>) {
        fn();
        return 0;
    } else if constexpr (IsTuple<std::remove_cvref_t<R>>::value) {
        // Several results, one per element.
        return std::apply(
            [L](auto&&... items) {
                (PushValue<decltype(items)>(L, std::forward<decltype(items)>(items)), ...);
                return static_cast<int>(sizeof...(items));
            },
            fn());
    } else {
        PushValue<R>(L, fn());
        return 1;
    }
}

// A function taking every Lua argument.
template <NilCallback Nil, class F, class R, class... A> class StaticCallable final : public Callable {
public:
    explicit StaticCallable(F fn) : fn_(std::move(fn)) {}
    int Arity() const override { return sizeof...(A); }
    int Score(lua_State* L, int first) const override { return ScoreArgs<A...>(L, first); }
    int Call(lua_State* L, int first) const override { return Run(L, first, std::index_sequence_for<A...>{}); }
    Types Describe() const override { return {{&LuaTypeName<A>...}, LuaResultTypes<R>()}; }

private:
    template <size_t... I> int Run(lua_State* L, int first, std::index_sequence<I...>) const {
        return CallAndPush<R>(L, [&]() -> R { return fn_(GetParam<A, Nil>(L, first + static_cast<int>(I))...); });
    }
    F fn_;
};

// A function whose first parameter is the object the method is called on (T&, const T& or T*).
template <class T, NilCallback Nil, class F, class R, class Self, class... A>
class MethodCallable final : public Callable {
public:
    explicit MethodCallable(F fn) : fn_(std::move(fn)) {}
    int Arity() const override { return sizeof...(A); }
    int Score(lua_State* L, int first) const override { return ScoreArgs<A...>(L, first); }
    int Call(lua_State* L, int first) const override { return Run(L, first, std::index_sequence_for<A...>{}); }
    Types Describe() const override { return {{&LuaTypeName<A>...}, LuaResultTypes<R>()}; }

private:
    template <size_t... I> int Run(lua_State* L, int first, std::index_sequence<I...>) const {
        T& self = Stack<T>::Get(L, 1);
        return CallAndPush<R>(L, [&]() -> R {
            if constexpr (std::is_pointer_v<Self>)
                return fn_(&self, GetParam<A, Nil>(L, first + static_cast<int>(I))...);
            else
                return fn_(self, GetParam<A, Nil>(L, first + static_cast<int>(I))...);
        });
    }
    F fn_;
};

// A raw lua_CFunction among the overloads: takes any arguments, works on the stack itself.
class RawCallable final : public Callable {
public:
    explicit RawCallable(lua_CFunction fn) : fn_(fn) {}
    int Arity() const override { return -1; }
    int Score(lua_State*, int) const override { return 1; }
    int Call(lua_State* L, int) const override { return fn_(L); }
    Types Describe() const override { return {{}, {}, true}; }

private:
    lua_CFunction fn_;
};

template <NilCallback Nil, class F, class R, class Tuple> struct StaticFor;
template <NilCallback Nil, class F, class R, class... A> struct StaticFor<Nil, F, R, std::tuple<A...>> {
    using Type = StaticCallable<Nil, F, R, A...>;
};
template <class T, NilCallback Nil, class F, class R, class Tuple> struct MethodFor;
template <class T, NilCallback Nil, class F, class R, class Self, class... A>
struct MethodFor<T, Nil, F, R, std::tuple<Self, A...>> {
    static_assert(std::is_same_v<std::remove_cvref_t<std::remove_pointer_t<Self>>, T> ||
                      std::is_base_of_v<std::remove_cvref_t<std::remove_pointer_t<Self>>, T>,
                  "a method's first parameter must be the object (T&, const T& or T*)");
    using Type = MethodCallable<T, Nil, F, R, Self, A...>;
};

// A member function pointer as a callable taking the object first.
template <class R, class C, class... A> auto WrapMember(R (C::*pm)(A...)) {
    return [pm](C& self, A... args) -> R { return (self.*pm)(std::forward<A>(args)...); };
}
template <class R, class C, class... A> auto WrapMember(R (C::*pm)(A...) const) {
    return [pm](const C& self, A... args) -> R { return (self.*pm)(std::forward<A>(args)...); };
}
template <class R, class C, class... A> auto WrapMember(R (C::*pm)(A...) noexcept) {
    return [pm](C& self, A... args) -> R { return (self.*pm)(std::forward<A>(args)...); };
}
template <class R, class C, class... A> auto WrapMember(R (C::*pm)(A...) const noexcept) {
    return [pm](const C& self, A... args) -> R { return (self.*pm)(std::forward<A>(args)...); };
}

// Wraps a free function, a static member function or a lambda.
template <NilCallback Nil = NilCallback::Refused, class F> std::unique_ptr<Callable> MakeStatic(F fn) {
    using Sig = Signature<std::decay_t<F>>;
    return std::make_unique<typename StaticFor<Nil, std::decay_t<F>, typename Sig::Result, typename Sig::Args>::Type>(
        std::move(fn));
}

// Wraps a member function of T (or of a base of T), or a callable taking the object first.
template <class T, NilCallback Nil = NilCallback::Refused, class F> std::unique_ptr<Callable> MakeMethod(F fn) {
    if constexpr (std::is_member_function_pointer_v<F>) {
        return MakeMethod<T, Nil>(WrapMember(fn));
    } else {
        using Sig = Signature<std::decay_t<F>>;
        return std::make_unique<
            typename MethodFor<T, Nil, std::decay_t<F>, typename Sig::Result, typename Sig::Args>::Type>(std::move(fn));
    }
}

} // namespace halvor::lua
