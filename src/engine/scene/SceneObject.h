// An object of the scene: a name, an active flag, a transform and components. The player owns every
// scene object; destroying one is deferred to the end of the frame unless it is done at once.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace engine {

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    // A new active object at the root of the scene, or under parent. Needs a live Player.
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    ~SceneObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform* transform() { return transform_; }
    const Transform* transform() const { return transform_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (std::size_t i = 0; i < transform_->childCount(); ++i)
            if (auto* t = transform_->GetChild(i)->sceneObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Swaps the plain transform for a subclass (the UI rectangle), keeping parent, children and
    // placement; the one already there when it is of that kind.
    template <class T> T* UseTransform() {
        static_assert(std::is_base_of_v<Transform, T>);
        if (auto* t = dynamic_cast<T*>(transform_)) return t;
        auto next = std::make_unique<T>();
        T* raw = next.get();
        ReplaceTransform(std::move(next));
        return raw;
    }
    void RemoveComponent(Component* component);

    // Calls the handler registered under method on every behaviour; false when none took it.
    bool SendMessage(const std::string& method, const std::string& argument = "");

    // An active object by name, or by a path "a/b/c" from a root object.
    static SceneObject* Find(std::string_view nameOrPath);
    static void Destroy(SceneObject* object);
    static void DestroyImmediate(SceneObject* object);
    // Kept when another scene loads. Applies to root objects.
    static void KeepAcrossSceneLoads(SceneObject* object);
    bool keptAcrossSceneLoads() const { return kept_; }
    bool destroyed() const { return destroyed_; }
    bool destroyPending() const { return destroyPending_; }

    std::weak_ptr<SceneObject> Weak() { return weak_from_this(); }

private:
    friend class Player;
    friend class Transform;
    explicit SceneObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> next);
    void PropagateActive(bool nowActive);
    // Disable, destroy notices and release of the subtree; `wasActive` is whether this object was active
    // in the hierarchy before the tear-down began (its ancestors are already marked destroyed).
    void TearDown(bool wasActive);

    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool kept_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Component>> retired_; // transforms replaced by a subclass
};

} // namespace engine
