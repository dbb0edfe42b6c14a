/*
 * Checks JSON text into a tree of template nodes, and builds new scene objects from such a tree or
 * from an existing live object. Parsing only records which fields name assets;
 * ResolveTemplateReferences has to run on the tree before it is instantiated, or those fields load
 * with an empty asset pointer. Both build paths create each object inactive, fill in its
 * components, then its children, and leave the active flag to the caller. The root's flag is set
 * last, so nothing in the new tree goes live half built.
 */
#include "engine/scene/Prefab.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cxxabi.h>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Log.h"

namespace engine {

using nlohmann::json;

// Works on a local reference and moves it out only when every key has passed, so out is unchanged
// on failure. A missing or empty "asset" fails; "bundle" and "type" may be absent, but when
// present with a bad value they reject the whole reference.
bool ParseAssetRef(const json& v, AssetRef& out) {
    if (!v.is_object()) return false;
    AssetRef ref;
    auto asset = v.find("asset");
    if (asset == v.end() || !asset->is_string() || asset->get_ref<const std::string&>().empty()) return false;
    ref.asset = asset->get<std::string>();
    if (auto b = v.find("bundle"); b != v.end() && !FromTemplateValue(*b, ref.bundle)) return false;
    if (auto t = v.find("type"); t != v.end()) {
        if (!t->is_string()) return false;
        ref.type = ParseAssetType(t->get<std::string>());
        if (!ref.type) return false;
    }
    out = std::move(ref);
    return true;
}

// ---- parsing ----

namespace {

// State of one parse: nodes counts over the whole tree, not per level, and error keeps the first
// failure because every caller returns as soon as one is reported.
struct Parser {
    std::string error;
    int nodes = 0;

    // The result is false in every case, so a check can record its reason and leave in one
    // statement.
    bool Fail(std::string text) {
        error = std::move(text);
        return false;
    }

    // May leave out partly filled on failure; ParseTemplate discards it then. The root has depth
    // 0, so a node at depth 64 passes and one at 65 fails before recursing further. The 100000th
    // node passes, the next one fails.
    bool Node(const json& j, TemplateNode& out, int depth) {
        if (depth > MaxTemplateDepth) return Fail("template nested too deeply");
        if (++nodes > MaxTemplateNodes) return Fail("template has too many objects");
        if (!j.is_object()) return Fail("template node is not an object");
        auto name = j.find("name");
        if (name == j.end() || !name->is_string()) return Fail("template node without a name");
        out.name = name->get<std::string>();
        if (auto it = j.find("active"); it != j.end() && !FromTemplateValue(*it, out.active))
            return Fail("bad \"active\"");
        if (auto it = j.find("layer"); it != j.end() && !FromTemplateValue(*it, out.layer))
            return Fail("bad \"layer\"");
        if (auto it = j.find("position"); it != j.end() && !FromTemplateValue(*it, out.position))
            return Fail("bad \"position\"");
        if (auto it = j.find("scale"); it != j.end() && !FromTemplateValue(*it, out.scale))
            return Fail("bad \"scale\"");
        if (auto it = j.find("rotation"); it != j.end()) {
            Vector3 euler;
            if (!FromTemplateValue(*it, euler)) return Fail("bad \"rotation\"");
            out.rotation = Quaternion::Euler(euler.x, euler.y, euler.z);
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) return Fail("\"components\" is not an array");
            for (auto& c : *it)
                if (!Component(c, out.components.emplace_back())) return false;
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) return Fail("\"children\" is not an array");
            // The reference from emplace_back stays valid during the recursion, which grows only
            // the new child's own vector; the next sibling is added after it returns.
            for (auto& c : *it)
                if (!Node(c, out.children.emplace_back(), depth + 1)) return false;
        }
        return true;
    }

    bool Component(const json& j, TemplateComponent& out) {
        if (!j.is_object()) return Fail("component is not an object");
        auto type = j.find("type");
        if (type == j.end() || !type->is_string()) return Fail("component without a type");
        out.type = type->get<std::string>();
        if (auto it = j.find("enabled"); it != j.end() && !FromTemplateValue(*it, out.enabled))
            return Fail("bad \"enabled\"");
        if (auto it = j.find("fields"); it != j.end()) {
            if (!it->is_object()) return Fail("\"fields\" is not an object");
            for (auto& [key, value] : it->items()) {
                // Plain values such as 2.5 are not checked here; they are first interpreted when
                // Build loads them into a property. An object can only mean an asset reference, so
                // a malformed one fails the whole template.
                if (!value.is_object()) continue;
                AssetRef ref;
                if (!ParseAssetRef(value, ref))
                    return Fail("field \"" + key + "\" is an object but no asset reference");
                out.refs[key] = std::move(ref);
            }
            // Keeps the reference objects along with the plain values, since Build walks these
            // keys to find the fields to load. Copies of the node share this one constant object.
            out.fields = std::make_shared<const json>(*it);
        }
        return true;
    }
};

void WarnLeftOut(const std::string& type, const std::string& object) {
    Log::Warning("Instantiate: component type \"" + type + "\" is not registered; left out of " + object);
}

// Returns the object still inactive; the caller applies node.active once the whole subtree stands.
SceneObject* Build(const TemplateNode& node, Transform* parent) {
    SceneObject* object = SceneObject::Create(node.name, parent);
    object->SetActive(false); // behaviours see their creation call only once their fields are set
    object->SetLayer(node.layer);
    Transform* t = object->transform();
    t->SetLocalPosition(node.position);
    t->SetLocalRotation(node.rotation);
    t->SetLocalScale(node.scale);
    for (auto& c : node.components) {
        const ComponentType* type = TypeTable::Find(c.type);
        if (!type || !type->canCreate()) {
            WarnLeftOut(c.type, node.name);
            continue;
        }
        Component* component = type->Create(*object);
        if (c.fields) {
            // Handed to load for a key with no resolved asset, which includes every plain value.
            static const AssetPtr none;
            for (auto& [key, value] : c.fields->items()) {
                const ComponentProperty* property = type->FindProperty(key, Stored);
                // A key that matches no stored property is skipped without a warning.
                if (!property) continue;
                auto asset = c.assets.find(key);
                property->load(*component, value, asset == c.assets.end() ? none : asset->second);
            }
        }
        if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && !c.enabled)
            behaviour->SetEnabled(false);
    }
    // A component may have replaced the transform (UI rectangles).
    for (auto& child : node.children) Build(child, object->transform())->SetActive(child.active);
    return object;
}

} // namespace

// Parses into a local node, so a failure leaves out as it was; error may be null.
bool ParseTemplate(const json& j, TemplateNode& out, std::string* error) {
    Parser parser;
    TemplateNode node;
    if (!parser.Node(j, node, 0)) {
        if (error) *error = parser.error;
        return false;
    }
    out = std::move(node);
    return true;
}

std::shared_ptr<Prefab> Prefab::Parse(std::string name, std::string_view text, std::string* error) {
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "template is not valid JSON";
        return nullptr;
    }
    TemplateNode root;
    if (!ParseTemplate(j, root, error)) return nullptr;
    return std::make_shared<Prefab>(std::move(name), std::move(root));
}

// Calls resolve once per reference and stores whatever it returns, replacing the result of an
// earlier pass.
void ResolveTemplateReferences(TemplateNode& node, const std::function<AssetPtr(const AssetRef&)>& resolve) {
    for (auto& c : node.components)
        for (auto& [field, ref] : c.refs) c.assets[field] = resolve(ref);
    for (auto& child : node.children) ResolveTemplateReferences(child, resolve);
}

// Children flagged active wait for this last call, because their root is inactive until then.
SceneObject* Instantiate(const TemplateNode& node, Transform* parent) {
    SceneObject* root = Build(node, parent);
    root->SetActive(node.active);
    return root;
}

namespace {
// An unregistered type has no name of ours; the compiler's, readable.
std::string TypeName(const Component& c) {
    int status = 0;
    // The demangled name is allocated with malloc, so it is copied before being freed. On failure
    // the pointer is null, which free accepts.
    char* readable = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 ? readable : typeid(c).name();
    std::free(readable);
    return name;
}

SceneObject* Copy(const SceneObject& original, Transform* parent) {
    SceneObject* copy = SceneObject::Create(original.name(), parent);
    copy->SetActive(false); // as for templates: creation calls come once the fields are copied
    copy->SetLayer(original.layer());
    for (auto& c : original.components()) {
        // The new object already has a plain transform, whose values are set below. The exact type
        // test lets a derived transform through to be created and copied like other components.
        if (c.get() == original.transform() && typeid(*c) == typeid(Transform)) continue;
        const ComponentType* type = TypeTable::Find(*c);
        if (!type || !type->canCreate()) {
            WarnLeftOut(TypeName(*c), original.name());
            continue;
        }
        Component* made = type->Create(*copy);
        type->ForEachProperty([&](const ComponentProperty& p) {
            // Values go through the property's getter and setter, and those not marked Copied keep
            // what Create gave them.
            if (p.Has(Copied)) p.set(*made, p.get(*c));
        });
        auto* from = dynamic_cast<const Behaviour*>(c.get());
        if (auto* to = dynamic_cast<Behaviour*>(made); from && to && !from->enabled()) to->SetEnabled(false);
    }
    const Transform* t = original.transform();
    // A transform of another kind (a UI rectangle) placed itself from its copied fields.
    if (typeid(*copy->transform()) == typeid(Transform)) copy->transform()->SetLocalPosition(t->localPosition());
    // Unlike the position, rotation and scale are set for every kind of transform.
    copy->transform()->SetLocalRotation(t->localRotation());
    copy->transform()->SetLocalScale(t->localScale());
    for (std::size_t i = 0; i < t->childCount(); ++i) {
        const SceneObject& child = *t->GetChild(i)->sceneObject();
        Copy(child, copy->transform())->SetActive(child.activeSelf());
    }
    return copy;
}
} // namespace

SceneObject* Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || original->destroyed()) return nullptr;
    SceneObject* copy = Copy(*original, parent);
    if (worldPositionStays && parent) {
        // With the original at world x 5 and an unrotated, unscaled parent at x 10, the copy gets
        // local x -5. Scale stays the local value. This runs before activation, so behaviours
        // start at the final place.
        copy->transform()->SetPosition(original->transform()->position());
        copy->transform()->SetRotation(original->transform()->rotation());
    }
    copy->SetActive(original->activeSelf());
    return copy;
}

SceneObject* Instantiate(const Prefab* prefab, Transform* parent) {
    // A prefab that has released its contents holds only an empty node, which would otherwise
    // build a nameless object.
    if (!prefab || prefab->destroyed()) return nullptr;
    return Instantiate(prefab->root(), parent);
}

} // namespace engine
