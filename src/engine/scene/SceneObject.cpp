#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/Player.h"
#include "engine/scene/Routine.h"

namespace engine {

// ---- Component ----

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string empty;
    return owner_ ? owner_->name() : empty;
}

// ---- SceneObject ----

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    Player* player = Player::Current();
    if (!player) throw std::logic_error("SceneObject::Create needs a running Player");
    std::shared_ptr<SceneObject> object(new SceneObject(std::move(name)));
    auto transform = std::make_unique<Transform>();
    object->transform_ = transform.get();
    transform->owner_ = object.get();
    object->components_.push_back(std::move(transform));
    SceneObject* raw = object.get();
    if (parent) {
        object->transform_->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        player->AddRoot(std::move(object));
    }
    return raw;
}

bool SceneObject::activeInHierarchy() const {
    if (!activeSelf_ || destroyed_) return false;
    Transform* p = transform_->parent();
    return p ? p->sceneObject()->activeInHierarchy() : true;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
        Player::Current()->Register(behaviour);
        if (activeInHierarchy()) {
            behaviour->created_ = true;
            behaviour->OnCreate();
            if (behaviour->enabled_ && activeInHierarchy() && !behaviour->enabledCalled_) {
                behaviour->enabledCalled_ = true;
                behaviour->OnEnable();
            }
        }
    }
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> next) {
    Transform* old = transform_;
    next->owner_ = this;
    next->parent_ = old->parent_;
    next->children_ = std::move(old->children_);
    next->localPosition_ = old->localPosition_;
    next->localRotation_ = old->localRotation_;
    next->localScale_ = old->localScale_;
    for (auto& child : next->children_) child->transform_->parent_ = next.get();
    transform_ = next.get();
    old->parent_ = nullptr;
    for (auto& c : components_)
        if (c.get() == old) {
            // Kept, detached, while the object lives: a script may still hold the old transform.
            retired_.push_back(std::move(c));
            c = std::move(next);
        }
}

void SceneObject::RemoveComponent(Component* component) {
    if (!component || component == transform_) return;
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    if (auto* behaviour = dynamic_cast<Behaviour*>(owned.get())) {
        if (behaviour->enabledCalled_) {
            behaviour->enabledCalled_ = false;
            behaviour->OnDisable();
        }
        if (behaviour->created_) behaviour->OnDestroy();
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

void SceneObject::PropagateActive(bool nowActive) {
    // Index loops rather than copies: activation is on the hot path of pooled objects. A notice that
    // adds components or children extends the loops; the shared_ptr keeps a child alive meanwhile.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b) continue;
        if (nowActive) {
            if (!b->created_) {
                b->created_ = true;
                b->OnCreate();
            }
            if (b->enabled_ && !b->enabledCalled_ && activeInHierarchy()) {
                b->enabledCalled_ = true;
                b->OnEnable();
            }
        } else {
            if (b->enabledCalled_) {
                b->enabledCalled_ = false;
                b->OnDisable();
            }
            b->StopAllRoutines();
        }
    }
    for (std::size_t i = 0; i < transform_->children_.size(); ++i) {
        std::shared_ptr<SceneObject> child = transform_->children_[i];
        if (child->activeSelf_) child->PropagateActive(nowActive);
    }
}

bool SceneObject::SendMessage(const std::string& method, const std::string& argument) {
    bool taken = false;
    std::vector<Behaviour*> behaviours = GetComponents<Behaviour>();
    for (Behaviour* b : behaviours) taken = b->ReceiveMessage(method, argument) || taken;
    return taken;
}

namespace {
SceneObject* FindInChildren(SceneObject* object, std::string_view name) {
    for (std::size_t i = 0; i < object->transform()->childCount(); ++i) {
        SceneObject* child = object->transform()->GetChild(i)->sceneObject();
        if (!child->activeInHierarchy()) continue;
        if (child->name() == name) return child;
        if (auto* found = FindInChildren(child, name)) return found;
    }
    return nullptr;
}
} // namespace

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
    Player* player = Player::Current();
    if (!player) return nullptr;
    auto roots = player->RootObjects();
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        auto slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (SceneObject* root : roots) {
            if (root->name() != rootName || !root->activeInHierarchy()) continue;
            Transform* t = root->transform()->Find(path.substr(slash + 1));
            if (t && t->sceneObject()->activeInHierarchy()) return t->sceneObject();
        }
        return nullptr;
    }
    for (SceneObject* root : roots)
        if (root->activeInHierarchy() && root->name() == nameOrPath) return root;
    for (SceneObject* root : roots)
        if (root->activeInHierarchy())
            if (auto* found = FindInChildren(root, nameOrPath)) return found;
    return nullptr;
}

void SceneObject::Destroy(SceneObject* object) {
    if (!object || object->destroyed_ || object->destroyPending_) return;
    object->destroyPending_ = true;
    Player::Current()->QueueDestroy(object);
}

void SceneObject::DestroyImmediate(SceneObject* object) {
    if (!object || object->destroyed_) return;
    auto self = object->shared_from_this(); // alive until the tear-down returns
    object->TearDown(object->activeInHierarchy());
    if (Transform* parent = object->transform_->parent_) {
        auto& siblings = parent->children_;
        std::erase_if(siblings, [&](auto& c) { return c.get() == object; });
        object->transform_->parent_ = nullptr;
    } else if (Player* player = Player::Current()) {
        player->TakeRoot(object);
    }
}

void SceneObject::TearDown(bool wasActive) {
    if (destroyed_) return;
    destroyed_ = true;
    for (auto& child : std::vector<std::shared_ptr<SceneObject>>(transform_->children_))
        child->TearDown(wasActive && child->activeSelf_);
    std::vector<Behaviour*> behaviours = GetComponents<Behaviour>();
    for (Behaviour* b : behaviours) {
        if (wasActive && b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
        b->StopAllRoutines();
    }
    for (Behaviour* b : behaviours)
        if (b->created_) b->OnDestroy();
}

void SceneObject::KeepAcrossSceneLoads(SceneObject* object) {
    if (!object) return;
    while (object->transform_->parent_) object = object->transform_->parent_->sceneObject();
    object->kept_ = true;
}

// ---- Transform ----

Transform* Transform::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index]->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : current->children_)
            if (child->name() == part) {
                next = child->transform();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return; // no cycles
    SceneObject* self = sceneObject();
    bool wasActive = self->activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    std::shared_ptr<SceneObject> owned;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == self; });
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = Player::Current()->TakeRoot(self);
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
    } else {
        Player::Current()->AddRoot(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
        localScale_ = {ps.x ? worldScale.x / ps.x : 0, ps.y ? worldScale.y / ps.y : 0, ps.z ? worldScale.z / ps.z : 0};
    }
    bool nowActive = self->activeInHierarchy();
    if (wasActive != nowActive) self->PropagateActive(nowActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == sceneObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    int from = GetSiblingIndex();
    auto owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0)); }

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) { localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion world) {
    localRotation_ = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 v = rotation().Inverse() * (world - position());
    Vector3 s = lossyScale();
    return {s.x ? v.x / s.x : 0, s.y ? v.y / s.y : 0, s.z ? v.z / s.z : 0};
}

// ---- Behaviour ----

Behaviour::~Behaviour() {
    if (Player* player = Player::Current()) {
        player->StopRoutines(this);
        player->Unregister(this);
    }
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    SceneObject* owner = sceneObject();
    if (!owner || !owner->activeInHierarchy()) return;
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && sceneObject() && sceneObject()->activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!routine || !sceneObject() || !sceneObject()->activeInHierarchy()) return {};
    return Player::Current()->StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (handle) Player::Current()->StopRoutine(handle);
}

void Behaviour::StopAllRoutines() {
    if (Player* player = Player::Current()) player->StopRoutines(this);
}

void Behaviour::RegisterMessage(const std::string& method, MessageHandler handler) {
    messages_[method] = std::move(handler);
}

bool Behaviour::ReceiveMessage(const std::string& method, const std::string& argument) {
    auto it = messages_.find(method);
    if (it == messages_.end()) return false;
    auto handler = it->second;
    handler(argument);
    return true;
}

} // namespace engine
