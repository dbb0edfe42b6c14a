/*
 * Finds overlapping boxes in fixed steps and turns the change since the previous step into enter,
 * stay and exit notices. Colliders register themselves in one World; Simulate measures the active
 * ones, sweeps them along x, compares the pairs found with the stored contacts and then dispatches
 * the notices. Listeners may destroy objects or colliders meanwhile, so pairs are carried as ids
 * and looked up again before each call. PhysicsDriver saves up frame time and calls Simulate once
 * per whole fixed step.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

using PairKey = std::pair<std::uint64_t, std::uint64_t>; // collider ids, smaller first

struct Contact {
    bool trigger = false;
    Vector3 point{}, normal{}; // last seen, from the first collider's side
};

struct World {
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, Collider*> colliders; // by id: iteration in creation order
    std::map<PairKey, Contact> contacts;
    bool stepping = false;
};

World& TheWorld() {
    static World world;
    return world;
}

// Ids are handed out once and not reused, so the id of a destroyed collider gives null, not some
// newer collider.
Collider* Live(std::uint64_t id) {
    auto& colliders = TheWorld().colliders;
    auto it = colliders.find(id);
    return it == colliders.end() ? nullptr : it->second;
}

bool Takes(const Collider* c) {
    const SceneObject* object = c->sceneObject();
    return c->enabled() && object && object->activeInHierarchy();
}

// Centre of the overlap, and the axis along which the boxes overlap least (pointing towards a).
Contact Measure(const Bounds& a, const Bounds& b, bool trigger) {
    // For example, a spanning x 0 to 2 and b spanning 1.5 to 3.5 overlap by 0.5; if y and z
    // overlap deeper, the normal is -x, as a's centre lies left of b's. Equal depths favour x,
    // then y.
    Bounds overlap{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y), std::max(a.min.z, b.min.z)},
                   {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y), std::min(a.max.z, b.max.z)}};
    Vector3 depth = overlap.max - overlap.min;
    Vector3 towardsA = a.Center() - b.Center();
    Vector3 normal{};
    if (depth.x <= depth.y && depth.x <= depth.z)
        normal.x = towardsA.x < 0 ? -1.0f : 1.0f;
    else if (depth.y <= depth.z)
        normal.y = towardsA.y < 0 ? -1.0f : 1.0f;
    else
        normal.z = towardsA.z < 0 ? -1.0f : 1.0f;
    return {trigger, overlap.Center(), normal};
}

enum class Notice { Enter, Stay, Exit };

// The record for `self`'s side of a contact measured from the first collider's side.
Collision RecordFor(Collider* self, Collider* other, const Contact& contact, bool selfIsFirst) {
    Collision c;
    c.collider = other;
    c.thisCollider = self;
    c.point = contact.point;
    c.normal = selfIsFirst ? contact.normal : contact.normal * -1.0f;
    c.relativeVelocity = other->velocity() - self->velocity();
    return c;
}

void Tell(ContactListener* l, Notice notice, bool trigger, Collider* other, const Collision& record) {
    if (trigger) {
        if (notice == Notice::Enter)
            l->OnTriggerEnter(other);
        else if (notice == Notice::Stay)
            l->OnTriggerStay(other);
        else
            l->OnTriggerExit(other);
    } else {
        if (notice == Notice::Enter)
            l->OnCollisionEnter(record);
        else if (notice == Notice::Stay)
            l->OnCollisionStay(record);
        else
            l->OnCollisionExit(record);
    }
}

// Compares addresses only and does not follow `listener`, which may point to a component that an
// earlier listener destroyed.
bool Attached(const SceneObject& object, const ContactListener* listener) {
    for (auto& c : object.components())
        if (dynamic_cast<const ContactListener*>(c.get()) == listener) return true;
    return false;
}

// Both sides hear the notice; either side may destroy or change things from inside a listener, so
// every call first checks that both colliders and the listener are still there.
void Dispatch(const PairKey& key, const Contact& contact, Notice notice) {
    for (int side = 0; side < 2; ++side) {
        Collider* self = Live(side == 0 ? key.first : key.second);
        Collider* other = Live(side == 0 ? key.second : key.first);
        if (!self || !other || !self->sceneObject() || !other->sceneObject()) return;
        // These references keep both objects alive until this side's listeners are done, even if
        // one of them destroys an object.
        std::shared_ptr<SceneObject> keepSelf = self->sceneObject()->shared_from_this();
        std::shared_ptr<SceneObject> keepOther = other->sceneObject()->shared_from_this();
        Collision record = RecordFor(self, other, contact, side == 0);
        for (ContactListener* listener : keepSelf->GetComponents<ContactListener>()) {
            if (Live(key.first) == nullptr || Live(key.second) == nullptr) return;
            if (!Attached(*keepSelf, listener)) continue;
            Tell(listener, notice, contact.trigger, other, record);
        }
    }
}

} // namespace

void Physics::Register(Collider* collider) {
    World& w = TheWorld();
    collider->id_ = w.nextId++;
    w.colliders[collider->id_] = collider;
}

void Physics::Unregister(Collider* collider) {
    World& w = TheWorld();
    w.colliders.erase(collider->id_);
    // Dropping the pairs here is why a destroyed collider sends no exit notices: the next step
    // finds nothing to end.
    std::erase_if(w.contacts, [&](auto& entry) {
        return entry.first.first == collider->id_ || entry.first.second == collider->id_;
    });
}

std::size_t Physics::ContactCount() { return TheWorld().contacts.size(); }

void Physics::Simulate(float seconds) {
    World& w = TheWorld();
    if (w.stepping) return; // a listener asking for a step inside a step
    w.stepping = true;
    // Clears the flag on every way out, a listener's exception included; left set, it would block
    // all later steps.
    struct Done {
        World& w;
        ~Done() { w.stepping = false; }
    } done{w};

    struct Entry {
        Collider* collider;
        Bounds bounds;
    };
    std::vector<Entry> live;
    for (auto& [id, c] : w.colliders) {
        if (!Takes(c)) {
            // Forgetting the last centre gives a collider that comes back zero velocity on its
            // first step, not a jump across the time it was away.
            c->measured_ = false;
            c->velocity_ = {};
            continue;
        }
        Bounds b = c->bounds();
        Vector3 centre = b.Center();
        // A centre that moved 0.1 in a step of 0.02 seconds gives a velocity of 5.
        c->velocity_ = c->measured_ && seconds > 0 ? (centre - c->lastCenter_) * (1.0f / seconds) : Vector3{};
        c->lastCenter_ = centre;
        c->measured_ = true;
        live.push_back({c, b});
    }

    // Sweep along x: only boxes whose x ranges meet are compared.
    std::stable_sort(live.begin(), live.end(), [](auto& a, auto& b) { return a.bounds.min.x < b.bounds.min.x; });
    std::map<PairKey, Contact> now;
    for (std::size_t i = 0; i < live.size(); ++i) {
        // The list is sorted by min.x, so the first box starting beyond this one's right end rules
        // out all that follow.
        for (std::size_t j = i + 1; j < live.size() && live[j].bounds.min.x <= live[i].bounds.max.x; ++j) {
            Entry* a = &live[i];
            Entry* b = &live[j];
            if (a->collider->sceneObject() == b->collider->sceneObject()) continue;
            if (!a->bounds.Intersects(b->bounds)) continue;
            // Smaller id first, so a pair has the same key in every step whatever the sort order,
            // and its normal is measured from the same collider's side.
            if (a->collider->id_ > b->collider->id_) std::swap(a, b);
            bool trigger = a->collider->isTrigger() || b->collider->isTrigger();
            now[{a->collider->id_, b->collider->id_}] = Measure(a->bounds, b->bounds, trigger);
        }
    }

    // A contact that turned from trigger to solid (or back) ends as one kind and starts as the other.
    std::vector<std::pair<PairKey, Contact>> ended, started, lasting;
    for (auto& [key, before] : w.contacts) {
        auto it = now.find(key);
        if (it == now.end() || it->second.trigger != before.trigger) ended.emplace_back(key, before);
    }
    for (auto& [key, contact] : now) {
        auto it = w.contacts.find(key);
        if (it == w.contacts.end() || it->second.trigger != contact.trigger)
            started.emplace_back(key, contact);
        else
            lasting.emplace_back(key, contact);
    }
    // Stored before any notice goes out, so a collider destroyed by a listener is erased from the
    // new set; the loops below run over separate lists that this cannot disturb.
    w.contacts = std::move(now);

    for (auto& [key, contact] : ended) Dispatch(key, contact, Notice::Exit);
    for (auto& [key, contact] : started) Dispatch(key, contact, Notice::Enter);
    for (auto& [key, contact] : lasting) Dispatch(key, contact, Notice::Stay);
}

SceneObject* Physics::StartDriver() {
    if (SceneObject* existing = SceneObject::Find("PhysicsDriver"))
        if (existing->GetComponent<PhysicsDriver>()) return existing;
    SceneObject* object = SceneObject::Create("PhysicsDriver");
    object->AddComponent<PhysicsDriver>();
    SceneObject::KeepAcrossSceneLoads(object);
    return object;
}

void PhysicsDriver::OnFrame() {
    float step = Time::fixedDeltaTime();
    if (step <= 0) return;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves about 0.01 for the next
    // frame.
    pending_ += Time::deltaTime();
    int steps = 0;
    while (pending_ >= step && steps < MaxStepsPerFrame) {
        pending_ -= step;
        ++steps;
        Physics::Simulate(step);
    }
    // A frame of 0.5 seconds runs 8 steps of 0.02 and has 0.34 left, which is cut to 0.02; the
    // rest of that time is dropped.
    if (steps == MaxStepsPerFrame) pending_ = std::min(pending_, static_cast<double>(step));
}

} // namespace engine
