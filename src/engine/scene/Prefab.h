// Object templates and their instantiation. A Prefab holds a tree of template nodes (name, active
// flag, layer, placement, components with field values, children); Instantiate builds a live copy.
// Component types that may stand in a template and their fields are those of the type table
// (engine/scene/ComponentType.h).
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
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/scene/Math.h"
#include "engine/scene/TemplateValue.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// { "asset": name, "bundle": name, "type": kind } with the last two optional.
bool ParseAssetRef(const nlohmann::json& v, AssetRef& out);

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
// copied properties (a component of an unregistered type is left out with a warning), active flags,
// layers and placement. worldPositionStays keeps the original's world placement, otherwise its local
// values go under the new parent.
SceneObject* Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays);

} // namespace engine
