// Builders that make C++ classes, static classes and enums visible to scripts under dotted names
// ("OrinFramework.GameEntry" is the table GameEntry inside the global table OrinFramework):
//
//   lua::Class<Entity>(L, "OrinFramework.Entity")
//       .Base<EntityBase>()                       // bind bases first; their members are inherited
//       .Constructor<int>()                       // Entity.New(1) or Entity(1)
//       .Property("Id", &Entity::GetId)           // read-only property
//       .Property("Name", &Entity::GetName, &Entity::SetName)
//       .Field("m_Speed", &Entity::m_Speed)       // copied in and out
//       .Method("Show", &Entity::Show)            // entity:Show(...)
//       .Method("Show", [](Entity& e, const std::string& s) { ... })  // same name again: an overload
//       .StaticMethod("Count", &Entity::Count);   // Entity.Count()
//
// A method returning std::tuple gives several results. Objects the C++ side may destroy while a
// script still holds them need Watch (see there).
//
// A component class also gets the properties the engine's type table gives scripts
// (engine/scene/ComponentType.h); Property and Field here are for the other classes.
//
// Overloads are chosen by argument count, then by how well the arguments fit (exact types beat
// conversions, the first registered wins a tie). Reading an unknown member gives nil; writing one on
// an object is an error, on a class table it stores a plain Lua value.
#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "script/binding/ComponentProperties.h"
#include "script/binding/Delegate.h"
#include "script/binding/Function.h"

namespace halvor::lua {

namespace detail {
// Leaves the class table at `name` on the stack, with the metatable serving static properties.
void PushClassTable(lua_State* L, const std::string& name);
// Creates the instance metatable of a class (member tables, __index, __newindex) if absent and pushes it.
void PushInstanceMeta(lua_State* L, const TypeInfo* type);
// Adds a function (or an overload of it) to the table at index under `key`.
void AddFunction(lua_State* L, int table, const char* key, const std::string& qualified, const std::string& selfName,
                 std::unique_ptr<Callable> overload);
// Sets table[field][key] = a new function; field is "__methods", "__getters" or "__setters" of a metatable.
void SetAccessor(lua_State* L, int meta, const char* field, const char* key, const std::string& qualified,
                 const std::string& selfName, std::unique_ptr<Callable> accessor);
// Copies the members of a bound base class into the derived class, keeping what the derived one has.
void InheritMembers(lua_State* L, const TypeInfo* base, const TypeInfo* derived);
// Notes a class with instances, and a constant, in the state's API record.
void RecordClass(lua_State* L, const std::string& name, const TypeInfo* type);
void RecordConstant(lua_State* L, const std::string& table, const char* key, TypeNameFn type);
// Makes calling the class table create an object through its "New".
void EnableCallConstructor(lua_State* L, const std::string& name);
} // namespace detail

// Static members of a class table.
template <class Derived> class TableBuilder {
public:
    template <class F> Derived& StaticMethod(const char* name, F fn) {
        PushTable();
        detail::AddFunction(L_, lua_gettop(L_), name, Qualified(name), "", MakeStatic(std::move(fn)));
        lua_pop(L_, 1);
        return Self();
    }
    // A lua_CFunction that reads its own arguments (variable argument lists and the like).
    Derived& RawStaticMethod(const char* name, lua_CFunction fn) {
        PushTable();
        detail::AddFunction(L_, lua_gettop(L_), name, Qualified(name), "", std::make_unique<RawCallable>(fn));
        lua_pop(L_, 1);
        return Self();
    }
    template <class G> Derived& StaticProperty(const char* name, G getter) {
        PushTableMeta();
        detail::SetAccessor(L_, lua_gettop(L_), "__getters", name, Qualified(name), "", MakeStatic(std::move(getter)));
        lua_pop(L_, 1);
        return Self();
    }
    template <class G, class S> Derived& StaticProperty(const char* name, G getter, S setter) {
        StaticProperty(name, std::move(getter));
        PushTableMeta();
        detail::SetAccessor(L_, lua_gettop(L_), "__setters", name, Qualified(name), "",
                            MakeStatic<NilCallback::Clears>(std::move(setter)));
        lua_pop(L_, 1);
        return Self();
    }
    // A static variable, copied in and out; read-only when const.
    template <class V> Derived& StaticField(const char* name, V* field) {
        using Value = std::remove_const_t<V>;
        if constexpr (std::is_const_v<V>)
            return StaticProperty(name, [field]() -> Value { return *field; });
        else
            return StaticProperty(
                name, [field]() -> Value { return *field; }, [field](Value v) { *field = std::move(v); });
    }
    // A value stored in the class table as it is now (objects are copied).
    template <class V> Derived& Constant(const char* name, const V& value) {
        using Value = std::decay_t<V>;
        PushTable();
        PushValue<Value>(L_, Value(value));
        lua_setfield(L_, -2, name);
        lua_pop(L_, 1);
        detail::RecordConstant(L_, name_, name, &LuaTypeName<Value>);
        return Self();
    }

    lua_State* State() const { return L_; }
    const std::string& Name() const { return name_; }

protected:
    TableBuilder(lua_State* L, std::string name) : L_(L), name_(std::move(name)) {
        Attach(L_);
        detail::PushClassTable(L_, name_);
        lua_pop(L_, 1);
    }
    void PushTable() { detail::PushClassTable(L_, name_); }
    void PushTableMeta() {
        PushTable();
        lua_getmetatable(L_, -1);
        lua_remove(L_, -2);
    }
    std::string Qualified(const char* member) const { return name_ + "." + member; }
    Derived& Self() { return static_cast<Derived&>(*this); }

    lua_State* L_;
    std::string name_;
};

// A class with only static members (AppConst, utility classes).
class StaticClass : public TableBuilder<StaticClass> {
public:
    StaticClass(lua_State* L, std::string name) : TableBuilder(L, std::move(name)) {}
};

template <class T> class Class : public TableBuilder<Class<T>> {
    using Base_ = TableBuilder<Class<T>>;
    using Base_::L_;
    using Base_::name_;

public:
    Class(lua_State* L, std::string name) : Base_(L, std::move(name)) {
        TypeOf<T>().name = name_;
        detail::RecordClass(L_, name_, &TypeOf<T>());
        if constexpr (std::is_polymorphic_v<T>) RegisterDynamicType(typeid(T), &TypeOf<T>());
        detail::PushInstanceMeta(L_, &TypeOf<T>());
        lua_pop(L_, 1);
        if constexpr (std::is_base_of_v<engine::Component, T>)
            detail::AddComponentProperties(L_, name_, typeid(T), &TypeOf<T>(),
                                           [](void* p) -> engine::Component* { return static_cast<T*>(p); });
    }

    // Declares B a base of T. B must already be bound in this state; its members so far are inherited.
    template <class B> Class& Base() {
        static_assert(std::is_base_of_v<B, T>, "not a base class");
        auto& bases = TypeOf<T>().bases;
        bool known = false;
        for (const auto& b : bases) known = known || b.type == &TypeOf<B>();
        if (!known)
            bases.push_back({&TypeOf<B>(), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
        detail::InheritMembers(L_, &TypeOf<B>(), &TypeOf<T>());
        return *this;
    }

    // Borrowed objects of T read as destroyed once the weak handle that watch(T&) gives expires
    // (for instance [](engine::SceneObject& o) { return o.Weak(); }). Derived classes inherit it.
    template <class W> Class& Watch(W watch) {
        TypeOf<T>().watch = [watch](void* p) -> std::weak_ptr<void> { return watch(*static_cast<T*>(p)); };
        return *this;
    }

    // T.New(args...) (and T(args...)) makes a Lua-owned object; several constructors are overloads.
    template <class... A> Class& Constructor() {
        this->StaticMethod("New", [](A... args) { return std::make_shared<T>(std::forward<A>(args)...); });
        detail::EnableCallConstructor(L_, name_);
        return *this;
    }

    // A member function of T (or of a base), or a callable taking the object first (T&, const T& or T*).
    template <class F> Class& Method(const char* name, F fn) {
        PushMeta();
        lua_getfield(L_, -1, "__methods");
        detail::AddFunction(L_, lua_gettop(L_), name, this->Qualified(name), name_, MakeMethod<T>(std::move(fn)));
        lua_pop(L_, 2);
        return *this;
    }
    // A lua_CFunction method; the object is its argument 1.
    Class& RawMethod(const char* name, lua_CFunction fn) {
        PushMeta();
        lua_getfield(L_, -1, "__methods");
        detail::AddFunction(L_, lua_gettop(L_), name, this->Qualified(name), name_, std::make_unique<RawCallable>(fn));
        lua_pop(L_, 2);
        return *this;
    }

    // Getter: R (T::*)() const or a callable taking the object; setter: void (T::*)(V) or a callable (T&, V).
    template <class G> Class& Property(const char* name, G getter) {
        static_assert(!std::is_base_of_v<engine::Component, T>, "a component's properties come from the type table");
        PushMeta();
        detail::SetAccessor(L_, lua_gettop(L_), "__getters", name, this->Qualified(name), name_,
                            MakeMethod<T>(std::move(getter)));
        lua_pop(L_, 1);
        return *this;
    }
    template <class G, class S> Class& Property(const char* name, G getter, S setter) {
        Property(name, std::move(getter));
        PushMeta();
        detail::SetAccessor(L_, lua_gettop(L_), "__setters", name, this->Qualified(name), name_,
                            MakeMethod<T, NilCallback::Clears>(std::move(setter)));
        lua_pop(L_, 1);
        return *this;
    }

    // A data member, copied in and out (like a C# field of value type); read-only when const.
    template <class M, class C> Class& Field(const char* name, M C::*field) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        using Value = std::remove_const_t<M>;
        if constexpr (std::is_const_v<M>)
            return Property(name, [field](const T& self) -> Value { return self.*field; });
        else
            return Property(
                name, [field](const T& self) -> Value { return self.*field; },
                [field](T& self, Value v) { self.*field = std::move(v); });
    }
    template <class M, class C> Class& ReadOnlyField(const char* name, M C::*field) {
        using Value = std::remove_const_t<M>;
        return Property(name, [field](const T& self) -> Value { return self.*field; });
    }

private:
    void PushMeta() { detail::PushInstanceMeta(L_, &TypeOf<T>()); }
};

// An enum as a table of named numbers: lua::Enum<Kind>(L, "Net.Kind").Value("Tcp", Kind::Tcp).
template <class E> class Enum {
public:
    Enum(lua_State* L, std::string name) : L_(L), name_(std::move(name)) { Attach(L_); }
    Enum& Value(const char* name, E value) {
        PushTablePath(L_, name_);
        Stack<E>::Push(L_, value);
        lua_setfield(L_, -2, name);
        lua_pop(L_, 1);
        detail::RecordConstant(L_, name_, name, &LuaTypeName<E>);
        return *this;
    }

private:
    lua_State* L_;
    std::string name_;
};

} // namespace halvor::lua
