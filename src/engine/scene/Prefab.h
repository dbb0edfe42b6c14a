// Object templates and their instantiation. A Prefab holds a tree of template nodes (name, active
// flag, layer, placement, components with field values, children); Instantiate builds a live copy.
// Component types that may stand in a template register once, with a factory and their fields:
//
//     engine::ComponentRegistry::Register<Spinner>("Spinner").Field("speed", &Spinner::speed);
//
// Template format (JSON, one object per node):
//     { "name": "Root", "active": true, "layer": 0,
//       "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],     (rotation: Euler degrees)
//       "components": [ { "type": "Spinner", "enabled": true, "fields": { "speed": 2.5 } } ],
//       "children": [ { ...node... } ] }
// Every key but "name" is optional. Field values are JSON booleans, numbers, strings, arrays of 2, 3 or
// 4 numbers (vectors; colours are r, g, b[, a]) or arrays of strings. A field that names another asset
// holds a reference { "asset": "Logo", "bundle": "base_textures_logo.content", "type": "sprite" }
// ("bundle" left out: the same bundle; "type" left out: any kind), resolved when the template loads.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/scene/Math.h"
#include "engine/resources/Material.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Conversions of template values into field types; false leaves the field unchanged.
bool FromTemplateValue(const nlohmann::json& v, bool& out);
bool FromTemplateValue(const nlohmann::json& v, int& out);
bool FromTemplateValue(const nlohmann::json& v, float& out);
bool FromTemplateValue(const nlohmann::json& v, double& out);
bool FromTemplateValue(const nlohmann::json& v, std::string& out);
bool FromTemplateValue(const nlohmann::json& v, Vector2& out);
bool FromTemplateValue(const nlohmann::json& v, Vector3& out);
bool FromTemplateValue(const nlohmann::json& v, Vector4& out);
bool FromTemplateValue(const nlohmann::json& v, Color& out);
bool FromTemplateValue(const nlohmann::json& v, std::vector<std::string>& out);
// Enumerations are written as their numbers.
template <class E>
requires std::is_enum_v<E>
bool FromTemplateValue(const nlohmann::json& v, E& out) {
    int n = 0;
    if (!FromTemplateValue(v, n)) return false;
    out = static_cast<E>(n);
    return true;
}
// { "asset": name, "bundle": name, "type": kind } with the last two optional.
bool ParseAssetRef(const nlohmann::json& v, AssetRef& out);

class ComponentRegistry {
public:
    // Sets one field from its template value and, for asset references, the resolved asset.
    using FieldSetter = std::function<void(Component&, const nlohmann::json&, const AssetPtr&)>;
    // Copies one field from a live component to its copy.
    using FieldCopier = std::function<void(const Component&, Component&)>;
    struct TypeInfo {
        std::string name;
        std::function<Component*(SceneObject&)> create;
        std::map<std::string, FieldSetter> fields;
        std::vector<FieldCopier> copiers;
    };

    template <class T> class Registration {
    public:
        explicit Registration(TypeInfo& info) : info_(&info) {}
        template <class F, class C> Registration& Field(const std::string& name, F C::*member) {
            static_assert(std::is_base_of_v<C, T>);
            info_->fields[name] = [member](Component& c, const nlohmann::json& v, const AssetPtr& asset) {
                auto& target = static_cast<T&>(c).*member;
                if constexpr (IsAssetPointer<F>::value) {
                    target = std::dynamic_pointer_cast<typename F::element_type>(asset);
                } else {
                    FromTemplateValue(v, target);
                }
            };
            info_->copiers.push_back([member](const Component& from, Component& to) {
                static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
            });
            return *this;
        }
        // A value set through a setter, for components that react to changes (UI layout, graphics).
        template <class V, class C> Registration& Property(const std::string& name, void (C::*setter)(V)) {
            static_assert(std::is_base_of_v<C, T>);
            using Value = std::remove_cvref_t<V>;
            info_->fields[name] = [setter](Component& c, const nlohmann::json& v, const AssetPtr& asset) {
                auto& target = static_cast<T&>(c);
                if constexpr (IsAssetPointer<Value>::value) {
                    (target.*setter)(std::dynamic_pointer_cast<typename Value::element_type>(asset));
                } else {
                    Value value{};
                    if (FromTemplateValue(v, value)) (target.*setter)(value);
                }
            };
            return *this;
        }
        // The same, copied through the getter when a live object is copied.
        template <class G, class V, class C>
        Registration& Property(const std::string& name, G getter, void (C::*setter)(V)) {
            Property(name, setter);
            info_->copiers.push_back([getter, setter](const Component& from, Component& to) {
                (static_cast<T&>(to).*setter)((static_cast<const T&>(from).*getter)());
            });
            return *this;
        }

    private:
        TypeInfo* info_;
    };

    // Registering a name again replaces its factory and forgets its fields.
    template <class T> static Registration<T> Register(const std::string& name) {
        TypeInfo& info = Entry(name);
        info.create = [](SceneObject& object) -> Component* { return object.AddComponent<T>(); };
        info.fields.clear();
        info.copiers.clear();
        NameType(typeid(T), name);
        return Registration<T>(info);
    }
    static const TypeInfo* Find(const std::string& name);
    // The registration of a live component's exact type, or none.
    static const TypeInfo* Find(const Component& component);
    // Replaces how a registered type is made on an object (a type that takes the place of another).
    static void SetFactory(const std::string& name, std::function<Component*(SceneObject&)> create) {
        Entry(name).create = std::move(create);
    }

private:
    template <class F> struct IsAssetPointer : std::false_type {};
    template <class U> struct IsAssetPointer<std::shared_ptr<U>> : std::is_base_of<Asset, U> {};
    static TypeInfo& Entry(const std::string& name);
    static void NameType(const std::type_info& type, const std::string& name);
};

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    std::shared_ptr<const nlohmann::json> fields; // an object, or null
    std::map<std::string, AssetRef> refs;         // fields that name assets
    std::map<std::string, AssetPtr> assets;       // their resolved assets
};

struct TemplateNode {
    std::string name;
    bool active = true;
    int layer = 0;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

// Parses a template; nothing (and the reason in error) when it is malformed, nested deeper than
// MaxTemplateDepth or larger than MaxTemplateNodes.
constexpr int MaxTemplateDepth = 64;
constexpr int MaxTemplateNodes = 100000;
bool ParseTemplate(const nlohmann::json& json, TemplateNode& out, std::string* error = nullptr);
// Looks up every asset reference of the tree once.
void ResolveTemplateReferences(TemplateNode& node, const std::function<AssetPtr(const AssetRef&)>& resolve);

class Prefab : public Asset {
public:
    static constexpr AssetType StaticType = AssetType::Prefab;
    Prefab(std::string name, TemplateNode root) : Asset(AssetType::Prefab, std::move(name)), root_(std::move(root)) {}
    // From template JSON text; nothing when malformed.
    static std::shared_ptr<Prefab> Parse(std::string name, std::string_view json, std::string* error = nullptr);

    const TemplateNode& root() const { return root_; }
    void ResolveReferences(const std::function<AssetPtr(const AssetRef&)>& resolve) {
        ResolveTemplateReferences(root_, resolve);
    }

protected:
    void ReleaseContents() override { root_ = TemplateNode{}; }

private:
    TemplateNode root_;
};

// Builds a live copy of the template under parent (the scene root when none). Fields are applied before
// any behaviour of the copy sees its creation call. Nothing for a missing or destroyed prefab.
SceneObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
SceneObject* Instantiate(const TemplateNode& node, Transform* parent = nullptr);
// Copies a live object and everything below it under parent: its registered components with their
// fields (others are left out), active flags, layers and placement. worldPositionStays keeps the
// original's world placement, otherwise its local values go under the new parent.
SceneObject* Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays);

} // namespace engine
