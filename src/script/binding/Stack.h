// Conversions between C++ values and the Lua stack, one Stack<T> per type:
//   Get(L, i)   the argument at i (throws ArgError when it does not fit),
//   Score(L, i) how well it fits for overload choice: 2 exact, 1 convertible, 0 not at all,
//   Push(L, v)  pushes v.
// Classes without a specialisation are bound classes: by value they are copied into a Lua-owned
// object, by pointer or reference they are borrowed (the C++ side keeps them alive), by shared_ptr
// they are shared.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "script/binding/Object.h"
#include "script/binding/Ref.h"

namespace halvor::lua {

// A bad argument; the calling wrapper adds the argument's position and the function's name.
class ArgError : public std::runtime_error {
public:
    // The message is built here, while the offending value is still on the stack, so throw before
    // popping it. The index is kept as given and may be negative.
    ArgError(lua_State* L, int index, std::string_view expected)
        : std::runtime_error(std::string(expected) + " expected, got " + TypeNameAt(L, index)), index_(index) {}
    int Index() const { return index_; }

private:
    int index_;
};

template <class T> const std::string& ClassName() {
    // A class that was never bound has an empty name in its TypeInfo. The name is looked up on
    // each call, so one set later takes effect, and the static fallback keeps the returned
    // reference valid.
    const std::string& name = TypeOf<T>().name;
    if (name.empty()) {
        static const std::string fallback = typeid(T).name();
        return fallback;
    }
    return name;
}

template <class T> void PushBorrowed(lua_State* L, T* ptr);

template <class T, class = void> struct Stack {
    // Types that are not classes and match no specialisation stop the build here instead of being
    // treated as userdata.
    static_assert(std::is_class_v<T>, "no Lua conversion for this type");
    // Returns a reference into the object the userdata points to, not a copy. PushValue recognises
    // bound classes by this T& return type, so changing it would change how references are pushed.
    static T& Get(lua_State* L, int index) {
        void* p = ToObject(L, index, &TypeOf<T>());
        // A nil, a value of another class and a destroyed object all give nullptr and end in the
        // same error; TypeNameAt tells them apart in the message.
        if (!p) throw ArgError(L, index, ClassName<T>());
        return *static_cast<T*>(p);
    }
    static int Score(lua_State* L, int index) { return ObjectScore(L, index, &TypeOf<T>()); }
    template <class V> static void Push(lua_State* L, V&& value) {
        auto owner = std::make_shared<T>(std::forward<V>(value));
        // The pointer is read first because the owner is moved away inside the call below, where
        // the order of evaluating arguments is not fixed.
        T* ptr = owner.get();
        if (!PushObject(L, ptr, &TypeOf<T>(), std::move(owner)))
            throw std::logic_error("class " + ClassName<T>() + " is not bound");
    }
};

template <class T> void PushBorrowed(lua_State* L, T* ptr) {
    if (!ptr) {
        lua_pushnil(L);
        return;
    }
    using U = std::remove_const_t<T>;
    void* raw = const_cast<U*>(ptr);
    // An ObjectBox must point to an object of exactly its type. typeid finds the most derived
    // class and dynamic_cast to void* gives the start of that whole object, which may differ from
    // ptr. If that class is not registered, or not bound in this state, the static type is used
    // with the unadjusted pointer.
    if constexpr (std::is_polymorphic_v<U>) {
        if (const TypeInfo* dynamic = FindDynamicType(typeid(*ptr)))
            if (PushObject(L, dynamic_cast<void*>(const_cast<U*>(ptr)), dynamic, nullptr)) return;
    }
    if (!PushObject(L, raw, &TypeOf<U>(), nullptr)) throw std::logic_error("class " + ClassName<U>() + " is not bound");
}

// Character pointers are kept out so that text is not taken for an object: const char* has its own
// specialisation below, and plain char* fails the static_assert.
template <class T> struct Stack<T*, std::enable_if_t<!std::is_same_v<std::remove_const_t<T>, char>>> {
    using U = std::remove_const_t<T>;
    static T* Get(lua_State* L, int index) {
        // A nil or absent argument becomes nullptr, so the callee has to handle null. A value of
        // the wrong type still throws.
        if (lua_isnoneornil(L, index)) return nullptr;
        return &Stack<U>::Get(L, index);
    }
    // Nil scores only 1 here, so an overload that takes nil as an exact match, such as
    // std::optional with 2, scores higher.
    static int Score(lua_State* L, int index) { return lua_isnoneornil(L, index) ? 1 : Stack<U>::Score(L, index); }
    static void Push(lua_State* L, T* ptr) { PushBorrowed(L, ptr); }
};

template <class T> struct Stack<std::shared_ptr<T>> {
    static std::shared_ptr<T> Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) return nullptr;
        T& object = Stack<T>::Get(L, index);
        ObjectBox* box = ToBox(L, index);
        // A borrowed object has no owner to share, so it is refused even when its class fits. The
        // box is not null here, because the Get above has already accepted the value.
        if (!box->owner) throw ArgError(L, index, "shared " + ClassName<T>());
        // This constructor shares the box's reference count while pointing at the T part, so the
        // whole object lives as long as the result does.
        return std::shared_ptr<T>(box->owner, &object);
    }
    static int Score(lua_State* L, int index) { return lua_isnoneornil(L, index) ? 1 : Stack<T>::Score(L, index); }
    static void Push(lua_State* L, std::shared_ptr<T> ptr) {
        if (!ptr) {
            lua_pushnil(L);
            return;
        }
        using U = std::remove_const_t<T>;
        U* raw = const_cast<U*>(ptr.get());
        if constexpr (std::is_polymorphic_v<U>) {
            // Same choice of class as in PushBorrowed. The owner keeps its original control block,
            // so destruction does not depend on which address is stored. ptr is copied, not moved,
            // because the fallback below may still need it.
            if (const TypeInfo* dynamic = FindDynamicType(typeid(*raw)))
                if (PushObject(L, dynamic_cast<void*>(raw), dynamic, std::const_pointer_cast<U>(ptr))) return;
        }
        if (!PushObject(L, raw, &TypeOf<U>(), std::const_pointer_cast<U>(ptr)))
            throw std::logic_error("class " + ClassName<U>() + " is not bound");
    }
};

template <> struct Stack<bool> {
    static bool Get(lua_State* L, int index) {
        // Lua truthiness is not applied: nil, 0 and "true" are refused.
        if (lua_type(L, index) != LUA_TBOOLEAN) throw ArgError(L, index, "boolean");
        return lua_toboolean(L, index) != 0;
    }
    static int Score(lua_State* L, int index) { return lua_type(L, index) == LUA_TBOOLEAN ? 2 : 0; }
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
};

// A number argument; numeric strings pass too, as with Lua's own luaL_checknumber.
inline lua_Number CheckNumber(lua_State* L, int index) {
    lua_Number value = lua_tonumber(L, index);
    // lua_tonumber returns 0 both for a real zero and for a failed conversion, so only a zero
    // needs the second check: "abc" is refused, while 0 and "0" pass.
    if (value == 0 && !lua_isnumber(L, index)) throw ArgError(L, index, "number");
    return value;
}

// Integers: fractions are cut toward zero (scripts pass computed numbers), values out of range are errors.
template <class T> struct Stack<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T Get(lua_State* L, int index) {
        double value = std::trunc(CheckNumber(L, index));
        // 2^digits and the lowest value of a signed type are exact as doubles.
        constexpr double upper = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
        constexpr double lower = static_cast<double>(std::numeric_limits<T>::lowest());
        // For uint8_t, upper is 2 * (255 / 2 + 1) = 256 and lower is 0: 255.9 was cut to 255 and
        // passes, 256 is refused. The upper bound is exclusive because the maximum of a 64-bit
        // type has no exact double. NaN fails both comparisons, so the negated test refuses it
        // too, before a cast that would be undefined.
        if (!(value >= lower && value < upper)) throw ArgError(L, index, "integer in range");
        return static_cast<T>(value);
    }
    static int Score(lua_State* L, int index) {
        if (lua_type(L, index) != LUA_TNUMBER) return 0;
        double value = lua_tonumber(L, index);
        // 3 scores 2 and 2.5 scores 1, so a floating-point overload, which gives 2 to both, is the
        // better fit for 2.5. The range is not looked at here; Get checks it.
        return value == std::trunc(value) ? 2 : 1;
    }
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

template <class T> struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T Get(lua_State* L, int index) { return static_cast<T>(CheckNumber(L, index)); }
    static int Score(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER ? 2 : 0; }
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

// Enums travel as their numbers.
template <class T> struct Stack<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Under = std::underlying_type_t<T>;
    // Only the range of the underlying type is checked, so the result may match no enumerator.
    static T Get(lua_State* L, int index) { return static_cast<T>(Stack<Under>::Get(L, index)); }
    static int Score(lua_State* L, int index) { return Stack<Under>::Score(L, index); }
    static void Push(lua_State* L, T value) { Stack<Under>::Push(L, static_cast<Under>(value)); }
};

// Strings accept numbers too (Lua's own coercion), but prefer real strings in overload choice.
inline int StringScore(lua_State* L, int index) {
    int type = lua_type(L, index);
    return type == LUA_TSTRING ? 2 : type == LUA_TNUMBER ? 1 : 0;
}

template <> struct Stack<std::string_view> {
    static std::string_view Get(lua_State* L, int index) {
        if (!StringScore(L, index)) throw ArgError(L, index, "string");
        size_t length = 0;
        // A number is converted to a string in its stack slot, so 12 becomes "12" there. The view
        // points into Lua's memory and must not be used after the string can be collected; taking
        // the length keeps embedded zeros.
        const char* text = lua_tolstring(L, index, &length);
        return {text, length};
    }
    static int Score(lua_State* L, int index) { return StringScore(L, index); }
    static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <> struct Stack<std::string> {
    static std::string Get(lua_State* L, int index) { return std::string(Stack<std::string_view>::Get(L, index)); }
    static int Score(lua_State* L, int index) { return StringScore(L, index); }
    static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <> struct Stack<const char*> {
    static const char* Get(lua_State* L, int index) {
        if (!StringScore(L, index)) throw ArgError(L, index, "string");
        // The text ends at the first embedded zero for the C++ side, and the pointer has the same
        // limited lifetime as the string_view above.
        return lua_tostring(L, index);
    }
    static int Score(lua_State* L, int index) { return StringScore(L, index); }
    static void Push(lua_State* L, const char* value) {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
    }
};

// Any Lua value, held from C++.
template <> struct Stack<Ref> {
    static Ref Get(lua_State* L, int index) { return Ref(L, index); }
    // Everything fits, nil included, but only with 1, so an overload naming the exact type scores
    // higher.
    static int Score(lua_State*, int) { return 1; }
    static void Push(lua_State* L, const Ref& ref) { ref.Push(L); }
};

// A Lua function held from C++ where no C++ signature fits (a routine's body); anything else, nil
// included, is refused.
class FunctionRef : public Ref {
public:
    using Ref::Ref;
};
template <> struct Stack<FunctionRef> {
    static FunctionRef Get(lua_State* L, int index) {
        if (!lua_isfunction(L, index)) throw ArgError(L, index, "function");
        return FunctionRef(L, index);
    }
    static int Score(lua_State* L, int index) { return lua_isfunction(L, index) ? 2 : 0; }
    static void Push(lua_State* L, const FunctionRef& ref) { ref.Push(L); }
};

template <class T> struct Stack<std::optional<T>> {
    static std::optional<T> Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) return std::nullopt;
        // Only nil or an absent value means empty; a value of the wrong type throws as it would
        // for a plain T.
        return Stack<T>::Get(L, index);
    }
    static int Score(lua_State* L, int index) { return lua_isnoneornil(L, index) ? 2 : Stack<T>::Score(L, index); }
    static void Push(lua_State* L, const std::optional<T>& value) {
        if (value)
            Stack<T>::Push(L, *value);
        else
            lua_pushnil(L);
    }
};

// Arrays are Lua sequences 1..n.
template <class T> struct Stack<std::vector<T>> {
    static std::vector<T> Get(lua_State* L, int index) {
        if (!lua_istable(L, index)) throw ArgError(L, index, "table");
        // Pushing items shifts relative indices, so the index is made absolute first: with 5
        // values on the stack, -1 becomes 5 + -1 + 1 = 5. Nested vectors arrive here with -1.
        // Pseudo-indices, from LUA_REGISTRYINDEX down, stay as they are.
        index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
        std::vector<T> items;
        size_t count = lua_objlen(L, index);
        items.reserve(count);
        for (size_t i = 1; i <= count; ++i) {
            lua_rawgeti(L, index, static_cast<int>(i));
            try {
                items.push_back(Stack<T>::Get(L, -1));
            } catch (const ArgError& e) {
                lua_pop(L, 1);
                // The error's index is -1, a stack slot and not an argument position, so it is
                // rethrown as a plain runtime_error that names the item instead.
                throw std::runtime_error("item " + std::to_string(i) + ": " + e.what());
            }
            lua_pop(L, 1);
        }
        return items;
    }
    // Items are not inspected, so a table with unsuitable items still scores 1 and fails in Get.
    static int Score(lua_State* L, int index) { return lua_istable(L, index) ? 1 : 0; }
    static void Push(lua_State* L, const std::vector<T>& items) {
        lua_createtable(L, static_cast<int>(items.size()), 0);
        for (size_t i = 0; i < items.size(); ++i) {
            // Items go through Stack<T>::Push, not PushValue, so bound objects held by value are
            // copied into Lua-owned ones and do not point into the vector.
            Stack<T>::Push(L, items[i]);
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
    }
};

// Pushes a value of a C++ parameter or result type: references to bound classes are borrowed.
template <class A, class V> void PushValue(lua_State* L, V&& value) {
    using Raw = std::remove_cvref_t<A>;
    // A result of type T& for a bound class is borrowed, so the object must outlive its use by
    // scripts. A const std::string& is copied instead, since its Get returns a value and not a
    // reference. The Get inside decltype is never run.
    if constexpr (std::is_lvalue_reference_v<A> && std::is_class_v<Raw> &&
                  std::is_same_v<decltype(Stack<Raw>::Get(L, 0)), Raw&>)
        PushBorrowed(L, &value);
    else
        Stack<Raw>::Push(L, std::forward<V>(value));
}

} // namespace halvor::lua
