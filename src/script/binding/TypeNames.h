// The Lua type a C++ parameter or result appears as to scripts, for the API reference the binding
// layer writes (integer, number, string, boolean, function, table, a bound class's name, or any).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/scene/Delegate.h"
#include "script/binding/Object.h"

namespace halvor::lua {

// Evaluated when the reference is written, after every class is bound and named.
using TypeNameFn = std::string (*)();

namespace detail {
template <class T> struct Unwrap { using Type = T; };
template <class T> struct Unwrap<std::shared_ptr<T>> { using Type = T; };
template <class T> struct Unwrap<std::weak_ptr<T>> { using Type = T; };
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using Inner = T; };
template <class T> struct IsSequence : std::false_type {};
template <class T, class A> struct IsSequence<std::vector<T, A>> : std::true_type { using Inner = T; };
template <class T> struct IsMapping : std::false_type {};
template <class K, class V, class C, class A> struct IsMapping<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMapping<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class T> struct IsCallable : std::false_type {};
template <class S> struct IsCallable<std::function<S>> : std::true_type {};
template <class S> struct IsCallable<engine::Delegate<S>> : std::true_type {};
} // namespace detail

class Ref;

template <class T> std::string LuaTypeName() {
    using U = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<T>>>;
    using V = typename detail::Unwrap<U>::Type;
    if constexpr (std::is_same_v<V, bool>)
        return "boolean";
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return "integer";
    else if constexpr (std::is_floating_point_v<V>)
        return "number";
    else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view> || std::is_same_v<V, char>)
        return "string";
    else if constexpr (detail::IsOptional<V>::value)
        return LuaTypeName<typename detail::IsOptional<V>::Inner>() + "?";
    else if constexpr (detail::IsSequence<V>::value)
        return LuaTypeName<typename detail::IsSequence<V>::Inner>() + "[]";
    else if constexpr (detail::IsMapping<V>::value)
        return "table";
    else if constexpr (detail::IsCallable<V>::value)
        return "function";
    else if constexpr (std::is_class_v<V> && !std::is_base_of_v<Ref, V>) {
        const std::string& name = TypeOf<V>().name;
        return name.empty() ? "any" : name;
    } else
        return "any";
}

// The result types of R: none for void, one per element of a tuple, otherwise one.
template <class R> std::vector<TypeNameFn> LuaResultTypes() {
    if constexpr (std::is_void_v<R>)
        return {};
    else if constexpr (requires { std::tuple_size<std::remove_cvref_t<R>>::value; }) {
        return []<std::size_t... I>(std::index_sequence<I...>) {
            return std::vector<TypeNameFn>{&LuaTypeName<std::tuple_element_t<I, std::remove_cvref_t<R>>>...};
        }
        (std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<R>>>{});
    } else
        return {&LuaTypeName<R>};
}

} // namespace halvor::lua
