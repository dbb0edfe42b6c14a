// The engine's one description of each component type: name, base type, factory and properties. Object
// templates, Instantiate's copier of live objects, the scripts' look-up by name and the script classes'
// properties are all built from it:
//
//     engine::TypeTable::Register<Spinner>("Spinner")
//         .Base<Wheel>()                                         // inherits Wheel's properties
//         .Scripts(engine::ScriptAccess::Add)                    // AddComponent("Spinner") from scripts
//         .Field("speed", &Spinner::speed, engine::Everywhere)   // templates, copies and scripts
//         .Property("size", &Spinner::size, &Spinner::SetSize)   // templates and copies, through a setter
//         .ReadOnlyProperty("turns", &Spinner::turns)            // scripts read it
//         .Setter("target", &Spinner::SetTargetPath);            // set from templates only
//
// A name may stand twice when templates and scripts set it differently (one entry Stored | Copied, the
// other Scripted). The engine's own types register on the table's first use; each layer of the shell
// registers its types once per run from its own code. Main thread only.
#pragma once
#include <any>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateValue.h"

namespace engine {

// What a property takes part in.
enum PropertyFlags : unsigned {
    Stored = 1u << 0,   // set from object templates
    Copied = 1u << 1,   // copied by Instantiate of a live object
    Scripted = 1u << 2, // a property of the type's script class
    ReadOnly = 1u << 3, // scripts read it but may not write it
};
constexpr unsigned Everywhere = Stored | Copied | Scripted;

// Values travel as std::any of the property's type; enumerations as their numbers (int).
struct ComponentProperty {
    std::string name;
    unsigned flags = 0;
    const std::type_info* valueType = nullptr;
    std::function<std::any(const Component&)> get; // empty for a property that is only set
    std::function<void(Component&, const std::any&)> set;
    // Sets the value from a template value or, for asset pointers, from the resolved asset.
    std::function<void(Component&, const nlohmann::json&, const AssetPtr&)> load;
    // Whether two values read by get are equal; empty when the value type has no ==.
    std::function<bool(const std::any&, const std::any&)> same;

    bool Has(unsigned flag) const { return (flags & flag) == flag; }
};

template <class T> class ComponentTypeBuilder;

namespace detail {
// std::vector declares == for any element; it compiles only for elements that have one.
template <class U> struct Comparable : std::bool_constant<std::equality_comparable<U>> {};
template <class U> struct Comparable<std::vector<U>> : Comparable<U> {};
} // namespace detail

// Whether scripts find a type by name (GetComponent) and may add it (AddComponent).
enum class ScriptAccess { None, Find, Add };

class ComponentType {
public:
    const std::string& name() const { return name_; }
    const ComponentType* base() const { return base_; }
    ScriptAccess scripts() const { return scripts_; }
    // Abstract types and types without a default constructor have no factory.
    bool canCreate() const { return static_cast<bool>(create_); }
    Component* Create(SceneObject& object) const { return create_(object); }
    // The first component of this type or a type derived from it.
    Component* FindOn(SceneObject& object) const { return find_(object); }

    // Own properties; the base's come from base().
    const std::vector<ComponentProperty>& ownProperties() const { return properties_; }
    // The bases' properties first, then the own ones.
    template <class F> void ForEachProperty(F&& visit) const {
        if (base_) base_->ForEachProperty(visit);
        for (auto& p : properties_) visit(p);
    }
    // An own property with all of flags before a base's of the same name; nothing when neither has it.
    const ComponentProperty* FindProperty(std::string_view name, unsigned flags = 0) const;

private:
    template <class T> friend class ComponentTypeBuilder;
    friend class TypeTable;

    std::string name_;
    const std::type_info* type_ = nullptr;
    const ComponentType* base_ = nullptr;
    ScriptAccess scripts_ = ScriptAccess::None;
    std::function<Component*(SceneObject&)> create_;
    std::function<Component*(SceneObject&)> find_;
    std::vector<ComponentProperty> properties_;
};

class TypeTable {
public:
    // Registering a name again starts its description afresh.
    template <class T> static ComponentTypeBuilder<T> Register(const std::string& name);

    // By name; nothing when unknown.
    static const ComponentType* Find(std::string_view name);
    // The registration of exactly this type (not of a base), or none.
    static const ComponentType* Find(const std::type_info& type);
    static const ComponentType* Find(const Component& component) { return Find(typeid(component)); }
    // Every registered type, by name.
    static std::vector<const ComponentType*> All();
    // Runs a layer's registration of its types the first time it is asked for; later calls do nothing.
    static void Once(void (*registerTypes)());

private:
    template <class T> friend class ComponentTypeBuilder;
    static ComponentType& Entry(const std::string& name, const std::type_info& type);
};

template <class T> class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(&type) {}

    // B is registered already; its properties are inherited.
    template <class B> ComponentTypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        type_->base_ = TypeTable::Find(typeid(B));
        return *this;
    }
    ComponentTypeBuilder& Scripts(ScriptAccess access) {
        type_->scripts_ = access;
        return *this;
    }
    // How the type is made on an object, when not by AddComponent (a type that takes another's place);
    // nullptr for a type templates and copies never make (one its owner makes itself).
    ComponentTypeBuilder& Factory(std::function<Component*(SceneObject&)> create) {
        type_->create_ = std::move(create);
        return *this;
    }

    // A data member of T or of a base. Stored only when templates can hold its type.
    template <class F, class C>
    ComponentTypeBuilder& Field(const std::string& name, F C::*member, unsigned flags = Stored | Copied) {
        static_assert(std::is_base_of_v<C, T>);
        return Add<F>(
            name, flags, [member](const Component& c) -> const F& { return static_cast<const T&>(c).*member; },
            [member](Component& c, F v) { static_cast<T&>(c).*member = std::move(v); });
    }
    // A value read through a getter and written through a setter, for components that react to changes.
    // The getter is a member function or a callable taking the object.
    template <class G, class V, class C>
    ComponentTypeBuilder& Property(const std::string& name, G getter, void (C::*setter)(V),
                                   unsigned flags = Stored | Copied) {
        static_assert(std::is_base_of_v<C, T>);
        using Value = std::remove_cvref_t<V>;
        return Add<Value>(
            name, flags, [getter](const Component& c) -> Value { return Read(getter, c); },
            [setter](Component& c, Value v) { (static_cast<T&>(c).*setter)(std::move(v)); });
    }
    // The same with a callable setter taking the object and the value.
    template <class G, class S>
    ComponentTypeBuilder& Property(const std::string& name, G getter, S setter,
                                   unsigned flags = Stored | Copied) requires(!std::is_member_function_pointer_v<S>) {
        using Value = std::remove_cvref_t<decltype(Read(getter, std::declval<const Component&>()))>;
        return Add<Value>(
            name, flags, [getter](const Component& c) -> Value { return Read(getter, c); },
            [setter](Component& c, Value v) { setter(static_cast<T&>(c), std::move(v)); });
    }
    // A value scripts only read (sizes measured from the content, objects found on the way).
    template <class G> ComponentTypeBuilder& ReadOnlyProperty(const std::string& name, G getter) {
        using Value = std::remove_cvref_t<decltype(Read(getter, std::declval<const Component&>()))>;
        return Add<Value>(
            name, Scripted | ReadOnly, [getter](const Component& c) -> Value { return Read(getter, c); }, nullptr);
    }
    // A value templates set that is never read back (paths to other objects resolved when set).
    template <class V, class C> ComponentTypeBuilder& Setter(const std::string& name, void (C::*setter)(V)) {
        static_assert(std::is_base_of_v<C, T>);
        using Value = std::remove_cvref_t<V>;
        return Add<Value>(name, Stored, nullptr,
                          [setter](Component& c, Value v) { (static_cast<T&>(c).*setter)(std::move(v)); });
    }

private:
    // Getters that are not const are called as scripts call them, on the object itself.
    template <class G> static decltype(auto) Read(const G& getter, const Component& c) {
        if constexpr (std::is_invocable_v<const G&, const T&>)
            return std::invoke(getter, static_cast<const T&>(c));
        else
            return std::invoke(getter, const_cast<T&>(static_cast<const T&>(c)));
    }

    template <class U> struct IsAssetPointer : std::false_type {};
    template <class U> struct IsAssetPointer<std::shared_ptr<U>> : std::is_base_of<Asset, U> {};

    template <class V, class Get, class Set>
    ComponentTypeBuilder& Add(const std::string& name, unsigned flags, Get get, Set set) {
        constexpr bool stored = IsAssetPointer<V>::value || requires(const nlohmann::json& j, V& v) {
            { FromTemplateValue(j, v) } -> std::same_as<bool>;
        };
        using Any = std::conditional_t<std::is_enum_v<V>, int, V>;
        ComponentProperty p;
        p.name = name;
        p.flags = stored ? flags : flags & ~Stored;
        p.valueType = &typeid(Any);
        if constexpr (!std::is_null_pointer_v<Get>)
            p.get = [get](const Component& c) { return std::any(static_cast<Any>(get(c))); };
        if constexpr (!std::is_null_pointer_v<Set>) {
            p.set = [set](Component& c, const std::any& v) { set(c, static_cast<V>(std::any_cast<const Any&>(v))); };
            if constexpr (stored)
                p.load = [set](Component& c, const nlohmann::json& j, const AssetPtr& asset) {
                    if constexpr (IsAssetPointer<V>::value) {
                        set(c, std::dynamic_pointer_cast<typename V::element_type>(asset));
                    } else {
                        V value{};
                        if (FromTemplateValue(j, value)) set(c, std::move(value));
                    }
                };
        }
        if constexpr (detail::Comparable<Any>::value)
            p.same = [](const std::any& a, const std::any& b) {
                return std::any_cast<const Any&>(a) == std::any_cast<const Any&>(b);
            };
        type_->properties_.push_back(std::move(p));
        return *this;
    }

    ComponentType* type_;
};

template <class T> ComponentTypeBuilder<T> TypeTable::Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType& type = Entry(name, typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        type.create_ = [](SceneObject& object) -> Component* { return object.AddComponent<T>(); };
    type.find_ = [](SceneObject& object) -> Component* { return object.GetComponent<T>(); };
    return ComponentTypeBuilder<T>(type);
}

} // namespace engine
