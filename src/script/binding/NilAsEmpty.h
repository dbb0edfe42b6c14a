// Binds a function whose text parameters take nil as the empty text: for functions that already give
// an empty name its meaning (logged and defaulted, refused with their own message, or a "not found").
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace halvor::lua {

namespace detail {
template <class A> struct NilAsEmptyParam {
    using Type = A;
};
template <> struct NilAsEmptyParam<const std::string&> {
    using Type = const std::optional<std::string>&;
};
template <class A> A&& PassNilAsEmpty(A&& value) { return std::forward<A>(value); }
inline std::string PassNilAsEmpty(const std::optional<std::string>& text) { return text.value_or(std::string()); }
} // namespace detail

// Every `const std::string&` parameter of `fn` accepts nil too, passed on as "".
template <class R, class... A> auto NilAsEmpty(R (*fn)(A...)) {
    return [fn](typename detail::NilAsEmptyParam<A>::Type... args) -> R {
        return fn(detail::PassNilAsEmpty(args)...);
    };
}
template <class R, class C, class... A> auto NilAsEmpty(R (C::*fn)(A...)) {
    return [fn](C& self, typename detail::NilAsEmptyParam<A>::Type... args) -> R {
        return (self.*fn)(detail::PassNilAsEmpty(args)...);
    };
}

} // namespace halvor::lua
